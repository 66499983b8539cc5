#pragma once

#include "engine/content/EnumNames.h"
#include "engine/core/Event.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class Image;

/// Which way the value grows across the slider's rectangle.
enum class SliderDirection { LeftToRight, BottomToTop };

/// A value in [min, max], set by code or by pressing and dragging across the slider. Every change,
/// whoever made it, raises the value-changed listeners once with the new value; setting the same value
/// again raises nothing. An optional fill image shows the value as its fill amount.
class Slider : public Selectable {
public:
    float Value() const { return _value; }
    /// Clamped to [min, max].
    void SetValue(float value);
    float MinValue() const { return _min; }
    float MaxValue() const { return _max; }
    /// Re-clamps the value, which may raise the listeners.
    void SetRange(float min, float max);
    /// Value as a fraction of the range, 0..1.
    float NormalizedValue() const;
    void SetNormalizedValue(float fraction);
    SliderDirection Direction() const { return _direction; }
    void SetDirection(SliderDirection direction) { _direction = direction; }
    void SetFill(Image* fill);

    Event<float>& OnValueChanged() { return _onValueChanged; }

    void OnPointerDown(Vec2 position) override;
    void OnPointerDrag(Vec2 position) override;

    /// Content fields: minValue, maxValue, value, direction, fill, and the base's.
    void Fields(FieldVisitor& v) override;

protected:
    /// A slider loaded from content shows its value before the first frame's updates.
    void Start() override;

private:
    void SetFromPointer(Vec2 position);
    void ShowFill();

    float _min = 0.0f;
    float _max = 1.0f;
    float _value = 0.0f;
    SliderDirection _direction = SliderDirection::LeftToRight;
    Handle<Image> _fill;
    Event<float> _onValueChanged;
};

} // namespace Engine

SPIREL_ENUM_NAMES(Engine::SliderDirection, LeftToRight, BottomToTop)
