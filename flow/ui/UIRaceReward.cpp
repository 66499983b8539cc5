/*
 * Shows what the human player's race earned once a won or lost event arrives. OnRaceEvent works
 * out the sum, writes the multiplier text, then starts a tween that counts the coin text up to
 * that sum. It only displays: the player data is read here, not changed.
 */
#include "flow/ui/UIRaceReward.h"

#include "engine/content/FieldVisitor.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "flow/RaceEvents.h"
#include "flow/ui/WholeNumber.h"
#include "racers/PlayerData.h"

#include <cstdio>

namespace UI {

void UIRaceReward::Fields(Engine::FieldVisitor& v)
{
    Component::Fields(v);
    v.Field("_coinsText", _coinsText);
    v.Field("_multText", _multText);
    v.Field("_countDuration", _countDuration);
    v.Field("_multPrefix", _multPrefix);
}

void UIRaceReward::OnEnable() { Game::RaceEvents::OnEvent().Add(this, &UIRaceReward::OnRaceEvent); }

void UIRaceReward::OnDisable() { Game::RaceEvents::OnEvent().Remove(this, &UIRaceReward::OnRaceEvent); }

// The tween's callback captures this, so it must not outlive the component.
void UIRaceReward::OnDestroy() { _tween.Kill(); }

void UIRaceReward::OnRaceEvent(const Game::RaceEvent& event)
{
    const bool ended = event.kind == Game::RaceEventKind::RaceWon || event.kind == Game::RaceEventKind::RaceLost;
    if (!ended || event.racer != Game::PlayerType::Player) {
        return;
    }
    // The same sum the stored coins just grew by: coins per finished level times the platform's multiplier.
    const Game::PlayerData* data = Game::PlayerData::Instance();
    // A loss by breaks makes the multiplier 0, which zeroes the sum and empties the multiplier
    // text. With 10 coins per level and a value of 2, the texts end at +20 and, with the default
    // prefix, BONUS x2.
    const float mult = event.lostByBreaks ? 0.0f : event.value;
    const float earned = data ? data->CoinsDefaultForWin() * mult : 0.0f;
    if (Engine::Text* multText = _multText.Get()) {
        char shown[32] = "";
        if (mult > 0.0f) {
            std::snprintf(shown, sizeof shown, "%g", static_cast<double>(mult));
        }
        multText->SetString(mult > 0.0f ? _multPrefix + shown : std::string{});
    }
    // An earlier count must stop before the text returns to +0, or it would keep writing its own
    // numbers.
    _tween.Kill();
    if (Engine::Text* coins = _coinsText.Get()) {
        coins->SetString("+0");
    }
    _tween = Engine::Tweens::To(0.0f, earned, _countDuration, [this](float value) {
        if (Engine::Text* coins = _coinsText.Get()) {
            coins->SetString("+" + WholeNumber::Truncated(value));
        }
    });
}

} // namespace UI
