#pragma once

#include "engine/scene/Handle.h"
#include "engine/tween/TweenHandle.h"
#include "flow/IFailChecker.h"
#include "flow/IResettable.h"
#include "flow/ui/UIPanel.h"

namespace Engine {
class Text;
}

namespace Game {
class Player;
}

namespace UI {

/// The respawn countdown: after each respawn of the human racer it counts 3, 2, 1, each digit a third of
/// the restart delay and appearing with a pulse, and ends with an empty label as the racer moves again.
/// A reset or a lost race cuts it short.
class UIRespawnTimerPanel : public UIPanel, public Game::IResettable, public Game::IFailChecker {
public:
    /// Entering MainMenu: countdown stopped, label empty, hidden.
    void ResetComponent() override;
    /// Entering Lose: as a reset, at once.
    void TriggerFail(Game::PlayerType playerType) override;
    /// A respawn of the human racer; `time` is the restart delay, seconds. Restarts from 3 when a
    /// countdown runs.
    void StartTimer(float time);

    /// Content fields: _player, _text.
    void Fields(Engine::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    void ResetData();
    void ShowDigit(int digit);
    void PulseDigit();

    Engine::Handle<Game::Player> _player;
    Engine::Handle<Engine::Text> _text;
    Engine::TweenHandle _tween;
    Engine::TweenHandle _textTween;
    int _shownDigit = 0;
};

} // namespace UI
