#pragma once

#include "engine/content/EnumNames.h"
#include "engine/math/Rgba.h"
#include "engine/scene/Component.h"

namespace Engine {

/// Which way a partly filled image grows from its origin (left or bottom).
enum class ImageFillDirection { Horizontal, Vertical };

/// A coloured rectangle filling its RectTransform, or part of it (progress bars, timers). By default it
/// catches touches, so a panel's background hides the buttons behind it.
class Image : public Component {
public:
    Rgba Color() const { return _color; }
    void SetColor(Rgba color) { _color = color; }
    /// 0..1; values outside are clamped.
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    ImageFillDirection FillDirection() const { return _fillDirection; }
    void SetFillDirection(ImageFillDirection direction) { _fillDirection = direction; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

    /// Content fields: color, fillAmount, fillDirection, raycastTarget.
    void Fields(FieldVisitor& v) override;

private:
    Rgba _color{1.0f, 1.0f, 1.0f, 1.0f};
    float _fillAmount = 1.0f;
    ImageFillDirection _fillDirection = ImageFillDirection::Horizontal;
    bool _raycastTarget = true;
};

} // namespace Engine

SPIREL_ENUM_NAMES(Engine::ImageFillDirection, Horizontal, Vertical)
