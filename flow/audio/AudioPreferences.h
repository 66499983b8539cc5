#pragma once

#include "engine/scene/Component.h"

#include <cstdint>

namespace Game {

/// Makes the framework's audio groups follow the player's choices: the stored MasterVolume is the sound
/// effects' volume (the Default group), MusicVolume the music's (the Music group), each 0..1 and 1 when
/// never stored; at 0 the group is muted. The stored keys are read again every frame, so a switch of the
/// settings screen is heard at once. The game's pause (the time service's pause switch) pauses both
/// groups.
class AudioPreferences : public Engine::Component {
public:
    /// The volume a stored value stands for: 1 when never stored, not a number or negative values 0,
    /// others held within [0, 1].
    static float VolumeOf(float stored);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Apply();
    void ApplyPause(bool paused);

    float _effects = -1.0f;
    float _music = -1.0f;
    std::uint64_t _pauseToken = 0;
};

} // namespace Game
