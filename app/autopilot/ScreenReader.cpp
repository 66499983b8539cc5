#include "app/autopilot/ScreenReader.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventSystem.h"

namespace App {
namespace {

/// Below this a faded screen no longer reads as there.
constexpr float VisibleAlpha = 0.5f;

std::string LabelOf(Engine::SceneObject& object)
{
    for (const Engine::Text* text : object.GetComponents<Engine::Text>()) {
        if (text->IsActiveAndEnabled() && !text->String().empty()) {
            return text->String();
        }
    }
    Engine::Transform& transform = object.GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
        std::string label = LabelOf(transform.GetChild(i).GetSceneObject());
        if (!label.empty()) {
            return label;
        }
    }
    return {};
}

} // namespace

std::vector<ScreenReader::VisibleButton> ScreenReader::PressableButtons()
{
    std::vector<VisibleButton> out;
    for (Engine::Button* button : Engine::FindObjectsOfType<Engine::Button>()) {
        if (!button->IsActiveAndEnabled() || !button->IsInteractableNow()) {
            continue;
        }
        Engine::SceneObject& object = button->GetSceneObject();
        if (Engine::CanvasGroup::Effective(object).alpha < VisibleAlpha) {
            continue;
        }
        const Engine::RectTransform* rect = object.GetComponent<Engine::RectTransform>();
        if (!rect) {
            continue;
        }
        const Engine::Vec2 center = rect->ScreenRect().Center();
        // Covered by something drawn over it, or not catching touches: a press would not reach it.
        if (Engine::UIEventSystem::RaycastControl(center) != button) {
            continue;
        }
        out.push_back({center, LabelOf(object)});
    }
    return out;
}

Engine::Vec2 ScreenReader::FreeSpot(Engine::Vec2 preferred)
{
    const Engine::Vec2 screen = Engine::Canvas::ScreenSize();
    const Engine::Vec2 candidates[] = {
        preferred,
        {preferred.x, screen.y * 0.5f},
        {screen.x * 0.25f, preferred.y},
        {screen.x * 0.75f, preferred.y},
        {screen.x * 0.5f, screen.y * 0.3f},
        {screen.x * 0.5f, screen.y * 0.7f},
    };
    for (const Engine::Vec2 spot : candidates) {
        if (!Engine::UIEventSystem::RaycastControl(spot)) {
            return spot;
        }
    }
    return preferred;
}

} // namespace App
