#pragma once

#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/tween/TweenHandle.h"

namespace Engine {
class RectTransform;
}

namespace UI {

/// The hint graphic grows from the start size to the end size and back, without end, exactly while
/// enabled; each enable snaps it to the start size and begins one loop afresh.
class Tutorial : public Engine::Component {
public:
    /// Content fields: _tutorialRect, _startValue, _endValue (canvas units), _duration (seconds per half).
    void Fields(Engine::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void KillTweens();
    Engine::TweenHandle SizeTween(Engine::Vec2 from, Engine::Vec2 to, float duration);

    Engine::Handle<Engine::RectTransform> _tutorialRect;
    Engine::Vec2 _startValue;
    Engine::Vec2 _endValue;
    float _duration = 0.5f;
    Engine::TweenHandle _tween;
    Engine::TweenHandle _seq;
};

} // namespace UI
