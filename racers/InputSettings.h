#pragma once

#include "engine/content/SettingsAsset.h"

namespace Game {

/// How hard the human racer's drag pulls on its step length.
class InputSettings : public Engine::SettingsAsset {
public:
    /// Units of step length per second asked for by one pixel of vertical drag per frame.
    float InputMult() const { return _inputMult; }

    void Fields(Engine::FieldVisitor& v) override;

private:
    float _inputMult = 0.0f;
};

} // namespace Game
