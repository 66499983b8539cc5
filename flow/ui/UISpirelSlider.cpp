/*
 * Keeps a slider in step with a player's place between minimum and maximum step, and fades the
 * widget out when the bonus section opens. Control comes from two sides: LateUpdate polls the
 * player's settings, while OnMaxStepChanged starts a short tween through ChangeSlider. While that
 * tween plays, LateUpdate stands back, and the slider's own change event ends it. The fade tween
 * works on the canvas group alone, so each method that sets the alpha kills it first.
 */
#include "flow/ui/UISpirelSlider.h"

#include "engine/content/FieldVisitor.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "racers/Player.h"
#include "spirel/SpirelSettings.h"

#include <algorithm>
#include <cmath>

namespace UI {

void UISpirelSlider::Fields(Engine::FieldVisitor& v)
{
    Component::Fields(v);
    v.Field("_slider", _slider);
    v.Field("_canvasGroup", _canvasGroup);
    v.Field("_player", _player);
    v.Field("_fadeDuration", _fadeDuration);
    v.Field("_sliderValueChangeDuration", _sliderValueChangeDuration);
}

void UISpirelSlider::OnEnable()
{
    if (Engine::Slider* slider = _slider.Get()) {
        slider->OnValueChanged().Add(this, &UISpirelSlider::ChangePlayerStep);
    }
    if (Game::Player* player = _player.Get()) {
        player->OnMaxStepChanged.Add(this, &UISpirelSlider::ChangeSlider);
    }
}

// Mirrors OnEnable pair for pair, so that enabling the widget again does not subscribe it twice.
void UISpirelSlider::OnDisable()
{
    if (Engine::Slider* slider = _slider.Get()) {
        slider->OnValueChanged().Remove(this, &UISpirelSlider::ChangePlayerStep);
    }
    if (Game::Player* player = _player.Get()) {
        player->OnMaxStepChanged.Remove(this, &UISpirelSlider::ChangeSlider);
    }
}

// Both tweens capture this widget.
void UISpirelSlider::OnDestroy()
{
    _canvasGroupFadeTween.Kill();
    _sliderValueChangeTween.Kill();
}

void UISpirelSlider::ResetComponent()
{
    // Both tweens stop before the values are set, since a later step would overwrite them.
    _canvasGroupFadeTween.Kill();
    _sliderValueChangeTween.Kill();
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->SetAlpha(0.0f);
        group->SetInteractable(false);
        group->SetBlocksRaycasts(false);
    }
    if (Engine::Slider* slider = _slider.Get()) {
        slider->SetValue(0.0f);
    }
}

void UISpirelSlider::Launch()
{
    _canvasGroupFadeTween.Kill();
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->SetAlpha(1.0f);
        group->SetInteractable(true);
        group->SetBlocksRaycasts(true);
    }
}

void UISpirelSlider::ActivateBonusSection()
{
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        // Touches are cut off at once, while the alpha is still on its way down.
        group->SetInteractable(false);
        group->SetBlocksRaycasts(false);
    }
    Hide();
}

void UISpirelSlider::Hide()
{
    // Every ring entering the finish opens the bonus section again: one fade, from wherever it stands, so
    // the widget neither flashes back nor keeps a fade that a reset could not stop.
    _canvasGroupFadeTween.Kill();
    const Engine::CanvasGroup* group = _canvasGroup.Get();
    const float from = group ? group->Alpha() : 1.0f;
    _canvasGroupFadeTween = Engine::Tweens::To(from, 0.0f, _fadeDuration, [this](float alpha) {
        // The handle is resolved again on each step, because the group may be gone before the fade
        // ends.
        if (Engine::CanvasGroup* faded = _canvasGroup.Get()) {
            faded->SetAlpha(alpha);
        }
    });
}

void UISpirelSlider::ChangeSlider(float value)
{
    _sliderValueChangeTween.Kill();
    const Engine::Slider* slider = _slider.Get();
    if (!slider) {
        return;
    }
    // Each step sets the end value itself; the first one changes the slider, which ends the tween.
    _sliderValueChangeTween = Engine::Tweens::To(slider->Value(), value, _sliderValueChangeDuration,
                                                 [this, value](float) {
                                                     if (Engine::Slider* changed = _slider.Get()) {
                                                         changed->SetValue(value);
                                                     }
                                                 });
}

// Ignores the value and leaves the player's step alone; ending the tween lets LateUpdate place the
// slider again.
void UISpirelSlider::ChangePlayerStep(float) { _sliderValueChangeTween.Kill(); }

void UISpirelSlider::LateUpdate()
{
    const Game::Player* player = _player.Get();
    Engine::Slider* slider = _slider.Get();
    if (!player || !slider || !player->SpirelSettings() || _sliderValueChangeTween.IsPlaying()) {
        return;
    }
    const Game::SpirelSettings& settings = *player->SpirelSettings();
    const float min = settings.MinStep();
    const float range = settings.CurrentMaxStep() - min;
    const float step = settings.CurrentStep();
    // With a minimum of 2, a maximum of 6 and a step of 3, the place is (3 - 2) / 4 = 0.25. An
    // empty range would divide by zero, so it shows full when the step is above the minimum and
    // empty otherwise.
    const float place = range > 0.0f ? std::clamp((step - min) / range, 0.0f, 1.0f) : (step > min ? 1.0f : 0.0f);
    // Rounding noise must not set the slider, and so raise its change event, every frame.
    if (std::abs(place - slider->Value()) > 1e-4f) {
        slider->SetValue(place);
    }
}

} // namespace UI
