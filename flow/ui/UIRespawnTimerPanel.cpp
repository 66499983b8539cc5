/*
 * Counts a respawn delay down on a label, started by the player's OnRespawn with the delay in
 * seconds. StartTimer runs one linear tween from 3 to 0 over that time, and its callback calls
 * ShowDigit when the digit drops. ShowDigit raises a CountdownTick race event, writes the text and
 * starts a short pulse tween. ResetData kills both tweens, and it comes first in every start,
 * reset, fail and destroy.
 */
#include "flow/ui/UIRespawnTimerPanel.h"

#include "engine/content/FieldVisitor.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "flow/RaceEvents.h"
#include "flow/ui/WholeNumber.h"
#include "racers/Player.h"

#include <cmath>

namespace UI {
namespace {

constexpr int FirstDigit = 3;
constexpr float PulseFrom = 0.7f;
constexpr float PulseTo = 1.3f;
constexpr float PulseDuration = 0.3f;

} // namespace

void UIRespawnTimerPanel::Fields(Engine::FieldVisitor& v)
{
    UIPanel::Fields(v);
    v.Field("_player", _player);
    v.Field("_text", _text);
}

void UIRespawnTimerPanel::OnEnable()
{
    UIPanel::OnEnable();
    if (Game::Player* player = _player.Get()) {
        // Once only, however often the panel is enabled.
        player->OnRespawn.Remove(this, &UIRespawnTimerPanel::StartTimer);
        player->OnRespawn.Add(this, &UIRespawnTimerPanel::StartTimer);
    }
}

void UIRespawnTimerPanel::OnDestroy()
{
    // Both tweens have callbacks that capture this, so they are killed before the component goes.
    ResetData();
    if (Game::Player* player = _player.Get()) {
        player->OnRespawn.Remove(this, &UIRespawnTimerPanel::StartTimer);
    }
}

void UIRespawnTimerPanel::ResetComponent() { ResetData(); }

void UIRespawnTimerPanel::TriggerFail(Game::PlayerType) { ResetData(); }

void UIRespawnTimerPanel::ResetData()
{
    _textTween.Kill();
    _tween.Kill();
    if (Engine::Text* text = _text.Get()) {
        text->SetString("");
    }
    SetActive(false);
}

void UIRespawnTimerPanel::StartTimer(float time)
{
    ResetData();
    // The first digit is shown by hand: a tween value of 3 gives floor 3 plus 1, or 4, which is
    // not below 3 and is ignored.
    ShowDigit(FirstDigit);
    SetActive(true);
    _tween = Engine::Tweens::To(static_cast<float>(FirstDigit), 0.0f, time,
                                [this](float x) {
                                    // With a delay of 1.5 seconds, x is 1.8 after 0.6 seconds,
                                    // which gives digit 2. The final x of 0 gives 1, so a 0 is
                                    // never shown.
                                    const int digit = static_cast<int>(std::floor(x)) + 1;
                                    // Each digit ticks and pulses once, however many frames it
                                    // lasts. One long frame can skip a digit: x falling from 2.1
                                    // to 0.9 goes from 3 straight to 1.
                                    if (digit < _shownDigit) {
                                        ShowDigit(digit);
                                    }
                                })
                 .SetEase(Engine::Ease::Linear)
                 .OnComplete([this] {
                     // Only the text is emptied; the panel's canvas group is left as it is until
                     // ResetData hides it.
                     if (Engine::Text* text = _text.Get()) {
                         text->SetString("");
                     }
                 });
}

void UIRespawnTimerPanel::ShowDigit(int digit)
{
    _shownDigit = digit;
    Game::RaceEvent tick;
    tick.kind = Game::RaceEventKind::CountdownTick;
    tick.count = digit;
    Game::RaceEvents::Raise(tick);
    if (Engine::Text* text = _text.Get()) {
        text->SetString(WholeNumber::Rounded(static_cast<float>(digit)));
    }
    PulseDigit();
}

void UIRespawnTimerPanel::PulseDigit()
{
    // A pulse still running from the previous digit would keep writing the scale, out of reach of a reset.
    _textTween.Kill();
    // The scale starts small at once, without waiting for the tween's first update.
    if (Engine::Text* text = _text.Get()) {
        text->GetTransform().SetLocalScale(Engine::Vec3::One * PulseFrom);
    }
    _textTween = Engine::Tweens::To(PulseFrom, PulseTo, PulseDuration,
                                    [this](float scale) {
                                        if (Engine::Text* text = _text.Get()) {
                                            text->GetTransform().SetLocalScale(Engine::Vec3::One * scale);
                                        }
                                    })
                     .OnComplete([this] { _textTween = {}; });
}

} // namespace UI
