/*
 * Reads the UI as a player would see it, from the live scene objects. PressableButtons filters the
 * scene's buttons by state, group alpha and a hit test at their centre, then stores each
 * survivor's centre and label. FreeSpot uses the same hit test the other way round, to find a
 * point that no control catches. Nothing is kept between calls except the caller's list.
 */
#include "app/autopilot/ScreenReader.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/SnapshotList.h"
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

/// The first text showing on the object or under it, depth first; null when there is none.
const std::string* LabelOf(const Engine::SceneObject& object)
{
    // The object's own texts come before its children's, so a nested caption is used only when the
    // object shows none itself.
    for (const auto& component : object.Components()) {
        const auto* text = component->As<const Engine::Text>();
        if (text && text->IsActiveAndEnabled() && !text->String().empty()) {
            return &text->String();
        }
    }
    const Engine::Transform& transform = object.GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
        if (const std::string* label = LabelOf(transform.GetChild(i).GetSceneObject())) {
            return label;
        }
    }
    return nullptr;
}

} // namespace

std::vector<ScreenReader::VisibleButton> ScreenReader::PressableButtons()
{
    std::vector<VisibleButton> out;
    PressableButtons(out);
    return out;
}

void ScreenReader::PressableButtons(std::vector<VisibleButton>& out)
{
    std::size_t count = 0;
    const Engine::SnapshotList<Engine::Button*> buttons(
        [](std::vector<Engine::Button*>& list) { Engine::FindObjectsOfType(list); });
    for (Engine::Button* button : buttons) {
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
        // Entries below count are this look's; those from count on are left from the last look and
        // are overwritten before the list grows.
        if (count == out.size()) {
            out.emplace_back();
        }
        // Taken after any growth, since emplace_back may move the entries and leave an earlier
        // reference dangling.
        VisibleButton& seen = out[count++];
        seen.center = center;
        const std::string* label = LabelOf(object);
        if (label) {
            seen.label.assign(*label);
        } else {
            // A reused entry still holds the label of whichever button filled it last.
            seen.label.clear();
        }
    }
    // The list keeps its room for the next look.
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(count), out.end());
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
    // Order is preference. On a 1000 by 2000 screen with (500, 720) preferred, the next tries are
    // (500, 1000), (250, 720) and (750, 720).
    for (const Engine::Vec2 spot : candidates) {
        if (!Engine::UIEventSystem::RaycastControl(spot)) {
            return spot;
        }
    }
    return preferred;
}

} // namespace App
