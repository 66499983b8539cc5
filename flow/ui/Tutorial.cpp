#include "flow/ui/Tutorial.h"

#include "engine/content/FieldVisitor.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace UI {

void Tutorial::Fields(Engine::FieldVisitor& v)
{
    Component::Fields(v);
    v.Field("_tutorialRect", _tutorialRect);
    v.Field("_startValue", _startValue);
    v.Field("_endValue", _endValue);
    v.Field("_duration", _duration);
}

void Tutorial::KillTweens()
{
    _tween.Kill();
    _seq.Kill();
}

Engine::TweenHandle Tutorial::SizeTween(Engine::Vec2 from, Engine::Vec2 to, float duration)
{
    // The value runs 0..1 with the default easing; the size follows it between the two ends.
    return Engine::Tweens::To(0.0f, 1.0f, duration, [this, from, to](float u) {
        if (Engine::RectTransform* rect = _tutorialRect.Get()) {
            rect->SetSize(from + (to - from) * u);
        }
    });
}

void Tutorial::OnEnable()
{
    KillTweens();
    _tween = SizeTween(_startValue, _startValue, 0.0f);
    // Both halves name their start size, so the loop does not depend on which tween steps first.
    _seq = Engine::Tweens::Sequence()
               .Append(SizeTween(_startValue, _endValue, _duration))
               .Append(SizeTween(_endValue, _startValue, _duration))
               .SetLoops(-1, Engine::LoopType::Restart)
               .Play();
}

// The loop stops with the widget and never outlives it.
void Tutorial::OnDisable() { KillTweens(); }

} // namespace UI
