/*
 * Ties each of the component's values to its content name, after the base class has visited its
 * own.
 */
#include "engine/ui/Text.h"

#include "engine/content/FieldVisitor.h"

namespace Engine {

void Text::Fields(FieldVisitor& v)
{
    Component::Fields(v);
    v.Field("text", _text);
    v.Field("color", _color);
    v.Field("fontSize", _fontSize);
    v.Field("alignment", _alignment);
    v.Field("raycastTarget", _raycastTarget);
}

} // namespace Engine
