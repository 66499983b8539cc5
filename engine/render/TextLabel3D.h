#pragma once

#include "engine/content/EnumNames.h"
#include "engine/math/Rgba.h"
#include "engine/scene/Component.h"

#include <string>

namespace Engine {

/// Where a label's text sits relative to its object's position.
enum class TextAlignment { Left, Center, Right };

} // namespace Engine

SPIREL_ENUM_NAMES(Engine::TextAlignment, Left, Center, Right)

namespace Engine {

/// A line of text standing in the world (a racer's name over its head, a score popping off a ring),
/// drawn from the font atlas in the plane of its object, facing along its forward axis.
class TextLabel3D : public Component {
public:
    const std::string& Text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    Rgba GetColor() const { return _color; }
    void SetColor(Rgba color) { _color = color; }
    /// Height of a line in world units (metres), default 0.5.
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    TextAlignment Alignment() const { return _alignment; }
    void SetAlignment(TextAlignment alignment) { _alignment = alignment; }

    /// Content fields: text, color, fontSize, alignment ("Left", "Center", "Right").
    void Fields(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string _text;
    Rgba _color = Rgba::White;
    float _fontSize = 0.5f;
    TextAlignment _alignment = TextAlignment::Center;
};

} // namespace Engine
