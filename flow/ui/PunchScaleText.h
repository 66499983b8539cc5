#pragma once

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenHandle.h"

namespace UI {

/// An endless scale pulse on the label it sits on, running exactly while enabled; each enable starts
/// afresh from scale 1.
class PunchScaleText : public Engine::Component {
public:
    /// Content fields: _punch (scale added at the pulse's peak), _duration (seconds per pulse).
    void Fields(Engine::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Vec3 _punch{0.0f, 0.0f, 0.0f};
    float _duration = 0.5f;
    Engine::TweenHandle _tween;
};

} // namespace UI
