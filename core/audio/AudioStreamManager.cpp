#include "core/audio/AudioStreamManager.h"

#include "core/boot/ServiceInstance.h"
#include "core/pools/Pool.h"
#include "core/pools/PoolableElement.h"
#include "engine/audio/SoundSource.h"
#include "engine/content/ContentValue.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/content/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"

#include <limits>
#include <memory>
#include <string>

namespace Nimbra {
namespace {

using Engine::ContentValue;

ContentValue Member(double value) { return ContentValue(value); }
ContentValue Member(bool value) { return ContentValue(value); }
ContentValue Member(const char* value) { return ContentValue(std::string(value)); }

/// The pool copies content templates, so the template object is written down as one: its name, its
/// source's settings and a stream playing through that source.
std::shared_ptr<Engine::ObjectTemplate> TemplateOf(const Engine::SceneObject& object, const Engine::SoundSource& source)
{
    ContentValue::Object sourceEntry{
        {"type", Member("Engine.SoundSource")},
        {"loop", Member(source.Loop())},
        {"volume", Member(static_cast<double>(source.Volume()))},
        {"mute", Member(source.Mute())},
        {"spatialBlend", Member(static_cast<double>(source.SpatialBlend()))},
        {"minDistance", Member(static_cast<double>(source.MinDistance()))},
        {"maxDistance", Member(static_cast<double>(source.MaxDistance()))},
    };
    ContentValue::Object streamEntry{
        {"type", Member("Nimbra.AudioStream")},
        {"_source", Member("#Engine.SoundSource")},
    };
    ContentValue::Object root{
        {"name", ContentValue(object.Name())},
        {"components", ContentValue(ContentValue::Array{ContentValue(std::move(sourceEntry)), ContentValue(std::move(streamEntry))})},
    };
    return std::make_shared<Engine::ObjectTemplate>(std::string("AudioStreamManager/") + object.Name(),
                                                    ContentValue(std::move(root)));
}

} // namespace

IAudioStreamManager* AudioStreamManager::Instance() { return ServiceInstance<AudioStreamManager>::Get(); }

void AudioStreamManager::Awake()
{
    if (!ServiceInstance<AudioStreamManager>::Claim(*this, DuplicateRemoval::Deferred)) {
        return;
    }
    CreatePool();
}

void AudioStreamManager::CreatePool()
{
    // Template and pool live under the service's own object: they survive scene switches with it, and
    // the persistent roots stay the services alone.
    Engine::SceneObject& templateObject = Engine::SceneObject::Create(TemplateName, &GetTransform());
    auto& source = templateObject.AddComponent<Engine::SoundSource>();
    AudioStream::CreateFromSource(source);
    // Pooled streams are heard the same everywhere, so distance never comes into it.
    source.SetSpatialBlend(0.0f);
    source.SetMaxDistance(std::numeric_limits<float>::max());
    source.SetMinDistance(-std::numeric_limits<float>::max());

    Pool& pool = Pool::Create(TemplateOf(templateObject, source), PoolSize, "Pool_AudioStreams");
    pool.GetTransform().SetParent(&GetTransform(), false);
    _audioStreamPool = Engine::Handle<Pool>(&pool);
    Engine::MarkPersistent(pool.GetSceneObject());
    Engine::MarkPersistent(templateObject);
}

AudioStream::Builder AudioStreamManager::GetStreamBuilder()
{
    Pool* pool = _audioStreamPool.Get();
    AudioStream* stream = pool ? pool->Get<AudioStream>() : nullptr;
    if (!stream) {
        Engine::Log::Error("The audio stream pool has no stream to hand out");
        return AudioStream::Builder();
    }
    AudioStream::Builder builder(*stream);
    // Back to its pool through the item's own pool link: one handle, small enough for the callback to
    // be kept without a heap block.
    Engine::Handle<Engine::SceneObject> item(&stream->GetSceneObject());
    stream->SetOnComplete([item] {
        if (Engine::SceneObject* object = item.Get()) {
            if (auto* element = object->GetComponent<PoolableElement>()) {
                element->Return();
            }
        }
    });
    return builder;
}

} // namespace Nimbra
