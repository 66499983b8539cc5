/*
 * Opens a screen on a click by finding the panels of the chosen type in the scene and calling each
 * one directly. A pause click still has no effect unless the panel's own Pause accepts it.
 */
#include "flow/ui/UIScreenButton.h"

#include "engine/content/FieldVisitor.h"
#include "engine/scene/World.h"
#include "flow/ui/UIPausePanel.h"
#include "flow/ui/UISettingsPanel.h"

namespace UI {

void UIScreenButton::Fields(Engine::FieldVisitor& v)
{
    Component::Fields(v);
    v.Field("_screen", _screen);
}

void UIScreenButton::OnPointerClick()
{
    if (_screen == ScreenToOpen::Pause) {
        for (UIPausePanel* pause : Engine::FindObjectsOfType<UIPausePanel>()) {
            pause->Pause();
        }
    } else {
        for (UISettingsPanel* settings : Engine::FindObjectsOfType<UISettingsPanel>()) {
            settings->Open();
        }
    }
}

} // namespace UI
