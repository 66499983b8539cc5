#pragma once

#include "engine/scene/Handle.h"
#include "flow/IFailChecker.h"
#include "flow/IResettable.h"
#include "flow/ui/UIPanel.h"

namespace Engine {
class Button;
}

namespace UI {

/// The lose screen; its restart control goes back to the main menu, which builds a new track.
class UILosePanel : public UIPanel, public Game::IResettable, public Game::IFailChecker {
public:
    /// Entering MainMenu: hide.
    void ResetComponent() override;
    /// Entering Lose: show.
    void TriggerFail(Game::PlayerType playerType) override;
    /// The restart control: hide, then back to the main menu.
    void Restart();

    Engine::Button* RestartButton() const { return _restartButton.Get(); }

    /// Content fields: _restartButton.
    void Fields(Engine::FieldVisitor& v) override;

protected:
    void Initialize() override;
    void OnDestroy() override;

private:
    Engine::Handle<Engine::Button> _restartButton;
};

} // namespace UI
