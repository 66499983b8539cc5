/*
 * Forwards calls made on the IAudioStream interface to the concrete AudioStream, with one shared
 * lookup that handles failure.
 */
#include "core/audio/AudioStreamExtensions.h"

#include "core/audio/AudioStream.h"
#include "engine/log/Log.h"

#include <utility>

namespace Nimbra::AudioStreamExtensions {
namespace {

AudioStream* Found(IAudioStream* stream)
{
    // The cast gives null both for a null pointer and for another kind of IAudioStream, so both
    // end in the same warning.
    auto* found = dynamic_cast<AudioStream*>(stream);
    if (!found) {
        Engine::Log::Warning("Stream not found.");
    }
    return found;
}

} // namespace

void Detail::SetID(IAudioStream* stream, std::string id)
{
    if (AudioStream* found = Found(stream)) {
        found->SetID(std::move(id));
    }
}

void Detail::SetOnComplete(IAudioStream* stream, std::function<void()> callback)
{
    if (AudioStream* found = Found(stream)) {
        found->SetOnComplete(std::move(callback));
    }
}

void Detail::SetOverrideGroupFlags(IAudioStream* stream, OverrideSettingsFlag flags)
{
    if (AudioStream* found = Found(stream)) {
        found->SetOverrideGroupFlags(flags);
    }
}

void Stop(IAudioStream* stream)
{
    if (AudioStream* found = Found(stream)) {
        // A pooled stream has been given back when this returns, so the pointer may soon serve
        // another sound.
        found->Stop();
    }
}

} // namespace Nimbra::AudioStreamExtensions
