#pragma once

#include "engine/scene/Handle.h"
#include "flow/IFailChecker.h"
#include "flow/ILaunchable.h"
#include "flow/ILevelProgressTracker.h"
#include "flow/IResettable.h"
#include "flow/IWinChecker.h"
#include "flow/ui/UIPanel.h"

namespace Engine {
class Image;
class RectTransform;
class Text;
} // namespace Engine

namespace UI {

/// The in-race panel: a progress bar with a marker for each racer, and the numbers of the level being
/// played and the next one. Up from the race start through the bonus walk, gone at a win or a loss.
class UIGameplayPanel : public UIPanel,
                        public Game::ILaunchable,
                        public Game::IResettable,
                        public Game::IFailChecker,
                        public Game::IWinChecker,
                        public Game::ILevelProgressTracker {
public:
    /// Entering Gameplay: show.
    void Launch() override;
    /// Entering MainMenu: hide, markers back to the start, the level numbers of the coming race.
    void ResetComponent() override;
    void TriggerFail(Game::PlayerType playerType) override;
    void TriggerWin(Game::PlayerType playerType) override;
    /// Every frame of the race: each marker glides toward its racer's share of the bar, clamped to its ends.
    void UpdateProgress(float player, float bot) override;

    /// Markers stop their moves and stand at the start of the bar.
    void ResetProgress();

    /// The markers' anchored x at progress 0 and 1, canvas units; set at start from the bar's width.
    float MinPos() const { return _minPos; }
    float MaxPos() const { return _maxPos; }

    /// Content fields: _parentProgressBarImage, _playerProgressImage, _botProgressImage, _fillDuration,
    /// _currentLevel, _nextLevel.
    void Fields(Engine::FieldVisitor& v) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::RectTransform* MarkerRect(bool bot) const;
    void MoveMarker(bool bot, float progress);

    Engine::Handle<Engine::Image> _parentProgressBarImage;
    Engine::Handle<Engine::Image> _playerProgressImage;
    Engine::Handle<Engine::Image> _botProgressImage;
    float _fillDuration = 0.2f;
    Engine::Handle<Engine::Text> _currentLevel;
    Engine::Handle<Engine::Text> _nextLevel;
    float _minPos = 0.0f;
    float _maxPos = 0.0f;
};

} // namespace UI
