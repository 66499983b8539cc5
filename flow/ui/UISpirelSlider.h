#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/tween/TweenHandle.h"
#include "flow/IBonusSectionTracker.h"
#include "flow/ILaunchable.h"
#include "flow/IResettable.h"

namespace Engine {
class CanvasGroup;
class Slider;
} // namespace Engine

namespace Game {
class Player;
}

namespace UI {

/// Shows where the human racer's step stands between its minimum and maximum after each gem. The slider
/// jumps to the new place one frame after the gem, never through the values between. It shows while a
/// race runs: hidden on the main menu (nothing there to steer), whole when the race starts, fading out
/// when the bonus section opens.
class UISpirelSlider : public Engine::Component,
                       public Game::IResettable,
                       public Game::ILaunchable,
                       public Game::IBonusSectionTracker {
public:
    /// Entering MainMenu: fade and change stopped, value 0, hidden and deaf to touches.
    void ResetComponent() override;
    /// Entering Gameplay: fully visible and interactive.
    void Launch() override;
    /// The human racer reached the finish: no longer interactive, fading out.
    void ActivateBonusSection() override;
    /// Fades the canvas group's alpha to 0 over the fade duration.
    void Hide();

    /// Content fields: _slider, _canvasGroup, _player, _fadeDuration, _sliderValueChangeDuration.
    void Fields(Engine::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    /// Follows the player's step wherever the change came from (a drag, a gem, a respawn), so the
    /// slider always shows where the step stands in its range.
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    /// Any change of the slider's value, whoever made it, ends a running change.
    void ChangePlayerStep(float value);
    /// A gem moved the step's place to `value`, 0..1.
    void ChangeSlider(float value);

    Engine::Handle<Engine::Slider> _slider;
    Engine::Handle<Engine::CanvasGroup> _canvasGroup;
    Engine::Handle<Game::Player> _player;
    float _fadeDuration = 0.5f;
    float _sliderValueChangeDuration = 0.1f;
    Engine::TweenHandle _canvasGroupFadeTween;
    Engine::TweenHandle _sliderValueChangeTween;
};

} // namespace UI
