#pragma once

#include "engine/content/EnumNames.h"
#include "engine/scene/Component.h"
#include "engine/ui/IPointerClickHandler.h"

#include <cstdint>

namespace UI {

/// Which screen a screen button brings up.
enum class ScreenToOpen : std::int32_t {
    Pause,
    Settings,
};

/// Sits on a button that brings up a screen found anywhere in the scene (the race's pause button, the
/// menus' settings buttons), so a screen and the buttons that open it can live in separate templates.
class UIScreenButton : public Engine::Component, public Engine::IPointerClickHandler {
public:
    void OnPointerClick() override;

    /// Content field: _screen ("Pause" or "Settings").
    void Fields(Engine::FieldVisitor& v) override;

private:
    ScreenToOpen _screen = ScreenToOpen::Pause;
};

} // namespace UI

SPIREL_ENUM_NAMES(UI::ScreenToOpen, Pause, Settings)
