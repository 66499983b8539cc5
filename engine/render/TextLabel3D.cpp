/*
 * Lists a label's content fields after the base component's, and keeps the label in its type's
 * render list from OnEnable until OnDisable.
 */
#include "engine/render/TextLabel3D.h"

#include "engine/content/FieldVisitor.h"
#include "engine/render/RenderList.h"

namespace Engine {

void TextLabel3D::Fields(FieldVisitor& v)
{
    Component::Fields(v);
    v.Field("text", _text);
    v.Field("color", _color);
    v.Field("fontSize", _fontSize);
    v.Field("alignment", _alignment);
}

void TextLabel3D::OnEnable() { RenderList<TextLabel3D>::Add(*this); }

void TextLabel3D::OnDisable() { RenderList<TextLabel3D>::Remove(*this); }

} // namespace Engine
