#pragma once

#include "engine/scene/Handle.h"
#include "flow/IResettable.h"
#include "flow/ui/UIPanel.h"

namespace Engine {
class Button;
class Text;
} // namespace Engine

namespace UI {

/// The main menu, shown between races; it names the coming level, and its start control begins the race.
class UIMainMenu : public UIPanel, public Game::IResettable {
public:
    /// Entering MainMenu: show.
    void ResetComponent() override;
    /// The start control: hide, then the race starts.
    void StartGame();

    Engine::Button* StartGameButton() const { return _startGameButton.Get(); }

    /// Content fields: _startGameButton, _levelText (shows "LEVEL <n>", n from 1).
    void Fields(Engine::FieldVisitor& v) override;

protected:
    void Initialize() override;
    void OnDestroy() override;

private:
    void ShowLevel();

    Engine::Handle<Engine::Button> _startGameButton;
    Engine::Handle<Engine::Text> _levelText;
};

} // namespace UI
