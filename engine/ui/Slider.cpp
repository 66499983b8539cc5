/*
 * Keeps a value within a range and mirrors it in an optional fill image. Code and pointer input
 * both end in SetValue, which clamps, stores, updates the fill and then raises the event. Loading
 * fields bypasses that path, so Start shows the loaded value.
 */
#include "engine/ui/Slider.h"

#include "engine/content/FieldVisitor.h"
#include "engine/math/MathUtil.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Engine {

void Slider::SetValue(float value)
{
    // The bounds are sorted because std::clamp requires low <= high, and a range may run
    // backwards.
    const float clamped = std::clamp(value, std::min(_min, _max), std::max(_min, _max));
    if (clamped == _value) {
        return;
    }
    _value = clamped;
    // Listeners run last, so they see the new value and fill.
    ShowFill();
    _onValueChanged.Raise(_value);
}

void Slider::SetRange(float min, float max)
{
    _min = min;
    _max = max;
    SetValue(_value);
}

// An empty range would divide by zero. A reversed range works: 4 in 10..0 gives -6 / -10 = 0.6.
float Slider::NormalizedValue() const { return _max == _min ? 0.0f : Clamp01((_value - _min) / (_max - _min)); }

void Slider::SetNormalizedValue(float fraction) { SetValue(_min + (_max - _min) * Clamp01(fraction)); }

void Slider::SetFill(Image* fill)
{
    _fill = Handle<Image>(fill);
    ShowFill();
}

void Slider::ShowFill()
{
    if (Image* fill = _fill.Get()) {
        fill->SetFillAmount(NormalizedValue());
    }
}

void Slider::SetFromPointer(Vec2 position)
{
    if (!IsInteractableNow()) {
        return;
    }
    const RectTransform* rect = GetComponent<RectTransform>();
    if (!rect) {
        return;
    }
    const UIRect screen = rect->ScreenRect();
    const bool horizontal = _direction == SliderDirection::LeftToRight;
    const float span = horizontal ? screen.size.x : screen.size.y;
    const float along = horizontal ? position.x - screen.min.x : position.y - screen.min.y;
    // Pressing at x = 500 on a slider spanning 200 to 600 gives 300 / 400 = 0.75; drags past
    // either end stay at that end.
    SetNormalizedValue(span > 0.0f ? along / span : 0.0f);
}

void Slider::Start() { ShowFill(); }

void Slider::OnPointerDown(Vec2 position) { SetFromPointer(position); }

void Slider::OnPointerDrag(Vec2 position) { SetFromPointer(position); }

void Slider::Fields(FieldVisitor& v)
{
    Selectable::Fields(v);
    v.Field("minValue", _min);
    v.Field("maxValue", _max);
    v.Field("value", _value);
    v.Field("direction", _direction);
    v.Field("fill", _fill);
    // Clamped only after both bounds are visited, and without raising the event.
    _value = std::clamp(_value, std::min(_min, _max), std::max(_min, _max));
}

} // namespace Engine
