#pragma once

#include "engine/audio/AudioBackend.h"

namespace Engine {

/// Plays nothing, but moves every playing voice on by the frame's real time, so clips end (and loop)
/// when they would on a device. The runtime's default, for headless runs and tests.
class NullAudioBackend final : public AudioBackend {
public:
    std::string_view Name() const override { return "null"; }
    void Advance(std::span<AudioVoice* const> voices, float realDelta) override;
    void Submit(std::span<AudioVoice* const>) override {}
};

} // namespace Engine
