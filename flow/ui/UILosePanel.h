#pragma once

#include "engine/scene/Handle.h"
#include "flow/IFailChecker.h"
#include "flow/IResettable.h"
#include "flow/ui/UIPanel.h"

#include <string>

namespace Engine {
class Button;
class Text;
} // namespace Engine

namespace Game {
struct RaceEvent;
}

namespace UI {

/// The lose screen; it names why the race was lost (three breaks in one zone, or the bot further), and
/// its restart control goes back to the main menu, which builds a new track.
class UILosePanel : public UIPanel, public Game::IResettable, public Game::IFailChecker {
public:
    /// Entering MainMenu: hide.
    void ResetComponent() override;
    /// Entering Lose: show.
    void TriggerFail(Game::PlayerType playerType) override;
    /// The restart control: hide, then back to the main menu.
    void Restart();

    Engine::Button* RestartButton() const { return _restartButton.Get(); }

    /// Content fields: _restartButton, _reasonText and the two reasons _breaksReason, _botReason.
    void Fields(Engine::FieldVisitor& v) override;

protected:
    void Initialize() override;
    void OnDestroy() override;

private:
    void OnRaceEvent(const Game::RaceEvent& event);

    Engine::Handle<Engine::Button> _restartButton;
    Engine::Handle<Engine::Text> _reasonText;
    std::string _breaksReason = "Three breaks in one zone";
    std::string _botReason = "The bot got further";
};

} // namespace UI
