#pragma once

#include "engine/scene/Handle.h"
#include "flow/IResettable.h"
#include "flow/ui/UIPanel.h"

namespace Engine {
class Button;
}

namespace UI {

/// The main menu, shown between races; its start control begins the race.
class UIMainMenu : public UIPanel, public Game::IResettable {
public:
    /// Entering MainMenu: show.
    void ResetComponent() override;
    /// The start control: hide, then the race starts.
    void StartGame();

    Engine::Button* StartGameButton() const { return _startGameButton.Get(); }

    /// Content fields: _startGameButton.
    void Fields(Engine::FieldVisitor& v) override;

protected:
    void Initialize() override;
    void OnDestroy() override;

private:
    Engine::Handle<Engine::Button> _startGameButton;
};

} // namespace UI
