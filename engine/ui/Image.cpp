/*
 * Keeps the fill amount within 0..1 both when set by code and when visited as a content field.
 */
#include "engine/ui/Image.h"

#include "engine/content/FieldVisitor.h"
#include "engine/math/MathUtil.h"

namespace Engine {

void Image::SetFillAmount(float amount) { _fillAmount = Clamp01(amount); }

void Image::Fields(FieldVisitor& v)
{
    Component::Fields(v);
    v.Field("color", _color);
    v.Field("fillAmount", _fillAmount);
    v.Field("fillDirection", _fillDirection);
    v.Field("raycastTarget", _raycastTarget);
    // The visitor gets the member itself, bypassing SetFillAmount's clamp.
    _fillAmount = Clamp01(_fillAmount);
}

} // namespace Engine
