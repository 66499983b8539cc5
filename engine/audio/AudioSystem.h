#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/core/FrameSubsystem.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace Engine {

class SoundSource;

/// The runtime's sound: keeps the enabled sound sources and drives the back-end from the frame loop. At
/// the start of each frame (the input phase) the back-end reports what has been played; after the
/// frame's logic (the render phase) it receives the sources' new state. Starts on the null back-end.
class AudioSystem final : public FrameSubsystem {
public:
    AudioSystem();
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// The runtime's audio system, or null when there is no runtime.
    static AudioSystem* Current();

    AudioBackend& Backend() { return *_backend; }
    /// Replaces the back-end; null means the null back-end. Playing sources go on in the new one.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    /// Switches to the SDL mixer (see SdlAudioBackend::Open); false, keeping the current back-end, when
    /// SDL audio cannot start.
    bool UseSdl();

    /// Sources add themselves when enabled and leave when disabled.
    void Add(SoundSource& source);
    void Remove(SoundSource& source);
    std::size_t SourceCount() const { return _sources.size(); }

    void ReadInput() override;
    void Render() override;

private:
    std::span<AudioVoice* const> SyncVoices();

    std::unique_ptr<AudioBackend> _backend;
    std::vector<SoundSource*> _sources;
    // Kept between frames so a frame with a steady set of sources allocates nothing.
    std::vector<AudioVoice*> _voices;
};

} // namespace Engine
