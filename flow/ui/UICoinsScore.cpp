/*
 * Shows the coin total and counts toward each new one with a tween. The label's own text is the
 * only record of how far a count has got.
 */
#include "flow/ui/UICoinsScore.h"

#include "engine/content/FieldVisitor.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "flow/ui/WholeNumber.h"
#include "racers/PlayerData.h"

namespace UI {

void UICoinsScore::Fields(Engine::FieldVisitor& v)
{
    Component::Fields(v);
    v.Field("_text", _text);
    v.Field("_textUpdateDuration", _textUpdateDuration);
}

void UICoinsScore::OnEnable() { Game::PlayerData::OnCoinsScoreChanged().Add(this, &UICoinsScore::UpdateScore); }

void UICoinsScore::OnDisable()
{
    Game::PlayerData::OnCoinsScoreChanged().Remove(this, &UICoinsScore::UpdateScore);
}

// The tween's callback captures this component, so it must end here; disabling alone lets a
// running count finish.
void UICoinsScore::OnDestroy() { _tween.Kill(); }

// Writes the total outright, so the first display does not count up.
void UICoinsScore::Start()
{
    if (Engine::Text* text = _text.Get()) {
        text->SetString(WholeNumber::Rounded(Game::PlayerData::Coins()));
    }
}

void UICoinsScore::UpdateScore()
{
    // Ended before the label is read, so two counts never write to it in turn.
    _tween.Kill();
    Engine::Text* text = _text.Get();
    if (!text) {
        return;
    }
    const float to = Game::PlayerData::Coins();
    // A label that holds no number (nothing written yet) counts from nothing.
    const float from = WholeNumber::Parse(text->String()).value_or(0.0f);
    _tween = Engine::Tweens::To(from, to, _textUpdateDuration, [this](float coins) {
        if (Engine::Text* shown = _text.Get()) {
            shown->SetString(WholeNumber::Truncated(coins));
        }
    });
}

} // namespace UI
