#pragma once

#include "engine/content/SettingsAsset.h"

namespace Game {

/// How hard the human racer's drag pulls on its step length.
class InputSettings : public Engine::SettingsAsset {
public:
    /// The frame rate the multiplier was tuned at: one pixel of drag asks for InputMult / 60 units.
    static constexpr float TunedFrameRate = 60.0f;

    /// Units of step length per second asked for by one pixel of vertical drag per frame at the tuned
    /// frame rate; at 1 the whole range of 4 units takes a quarter of the tuned screen height.
    float InputMult() const { return _inputMult; }
    /// The screen height in pixels the multiplier was tuned on (the portrait window, 960); the drag is
    /// measured in pixels of that screen, so the same share of any screen makes the same change.
    float TunedScreenHeight() const { return _tunedScreenHeight; }

    void Fields(Engine::FieldVisitor& v) override;

private:
    float _inputMult = 0.0f;
    float _tunedScreenHeight = 960.0f;
};

} // namespace Game
