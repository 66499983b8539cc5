#pragma once

#include "engine/scene/Handle.h"
#include "flow/IResettable.h"
#include "flow/IWinChecker.h"
#include "flow/ui/UIPanel.h"

namespace Engine {
class Button;
}

namespace UI {

/// The win screen; its next control goes back to the main menu, which builds the next track.
class UIWinPanel : public UIPanel, public Game::IResettable, public Game::IWinChecker {
public:
    /// Entering MainMenu: hide.
    void ResetComponent() override;
    /// Entering Win: show.
    void TriggerWin(Game::PlayerType playerType) override;
    /// The next control: hide, then back to the main menu.
    void Next();

    Engine::Button* NextButton() const { return _nextButton.Get(); }

    /// Content fields: _nextButton.
    void Fields(Engine::FieldVisitor& v) override;

protected:
    void Initialize() override;
    void OnDestroy() override;

private:
    Engine::Handle<Engine::Button> _nextButton;
};

} // namespace UI
