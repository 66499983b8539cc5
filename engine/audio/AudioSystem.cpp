/*
 * Ties sound sources to a back-end through two links that must change together: the list of
 * sources here and each source's _system pointer back. ReadInput and Render both rebuild the voice
 * list from the sources and pass it on, so a source added or removed between them is reflected in
 * the next call. The list does not own its sources, so each has to leave before it is destroyed.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cassert>

namespace Engine {
namespace {
AudioSystem* g_audio = nullptr;
}

AudioSystem::AudioSystem() : AudioSystem(nullptr) {}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
{
    assert(!g_audio && "one audio system at a time");
    SetBackend(std::move(backend));
    g_audio = this;
}

AudioSystem::~AudioSystem()
{
    // Sources may outlive the system; with the back pointer null, a later Add elsewhere does not
    // call Remove on a destroyed object.
    for (SoundSource* source : _sources) {
        source->_system = nullptr;
    }
    _sources.clear();
    _backend.reset();
    g_audio = nullptr;
}

AudioSystem* AudioSystem::Current() { return g_audio; }

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend)
{
    _backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

bool AudioSystem::UseSdl()
{
    std::unique_ptr<SdlAudioBackend> sdl = SdlAudioBackend::Open();
    if (!sdl) {
        return false;
    }
    SetBackend(std::move(sdl));
    return true;
}

void AudioSystem::Add(SoundSource& source)
{
    if (source._system == this) {
        return;
    }
    // Leaving the old system first keeps a source in one list at a time.
    if (source._system) {
        source._system->Remove(source);
    }
    _sources.push_back(&source);
    source._system = this;
}

void AudioSystem::Remove(SoundSource& source)
{
    if (source._system != this) {
        return;
    }
    std::erase(_sources, &source);
    source._system = nullptr;
}

std::span<AudioVoice* const> AudioSystem::SyncVoices()
{
    _voices.clear();
    for (SoundSource* source : _sources) {
        _voices.push_back(&source->SyncVoice());
    }
    // The span views _voices, so it holds until the next call refills the vector.
    return _voices;
}

void AudioSystem::ReadInput() { _backend->Advance(SyncVoices(), Time::UnscaledDeltaTime()); }

void AudioSystem::Render() { _backend->Submit(SyncVoices()); }

} // namespace Engine
