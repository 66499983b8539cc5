#pragma once

#include "engine/content/EnumNames.h"
#include "engine/math/Rgba.h"
#include "engine/scene/Component.h"

#include <string>

namespace Engine {

/// Where UI text sits inside its RectTransform (nine ways, unlike the 3D labels' three).
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

/// A line of UI text in its RectTransform. It does not catch touches unless asked.
class Text : public Component {
public:
    const std::string& String() const { return _text; }
    void SetString(std::string text) { _text = std::move(text); }
    Rgba Color() const { return _color; }
    void SetColor(Rgba color) { _color = color; }
    /// Reference units.
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment) { _alignment = alignment; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

    /// Content fields: text, color, fontSize, alignment, raycastTarget.
    void Fields(FieldVisitor& v) override;

private:
    std::string _text;
    Rgba _color{1.0f, 1.0f, 1.0f, 1.0f};
    float _fontSize = 48.0f;
    TextAnchor _alignment = TextAnchor::MiddleCenter;
    bool _raycastTarget = false;
};

} // namespace Engine

SPIREL_ENUM_NAMES(Engine::TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                  LowerLeft, LowerCenter, LowerRight)
