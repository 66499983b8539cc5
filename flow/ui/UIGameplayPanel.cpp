/*
 * Turns race progress into marker positions along a bar and glides the markers there with tweens.
 * Start measures the bar once, and both resetting and moving rely on the two end positions it
 * stores. The marker tweens share this panel as their target, so a single call ends them all.
 */
#include "flow/ui/UIGameplayPanel.h"

#include "engine/content/FieldVisitor.h"
#include "engine/math/MathUtil.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "racers/PlayerData.h"

#include <string>

namespace UI {
namespace {

// A missing image or rect counts as zero width, so the end positions can still be worked out.
float Width(const Engine::Image* image)
{
    const Engine::RectTransform* rect = image ? image->GetComponent<Engine::RectTransform>() : nullptr;
    return rect ? rect->LayoutRect().size.x : 0.0f;
}

void SetText(Engine::Text* label, int number)
{
    if (label) {
        label->SetString(std::to_string(number));
    }
}

} // namespace

void UIGameplayPanel::Fields(Engine::FieldVisitor& v)
{
    UIPanel::Fields(v);
    v.Field("_parentProgressBarImage", _parentProgressBarImage);
    v.Field("_playerProgressImage", _playerProgressImage);
    v.Field("_botProgressImage", _botProgressImage);
    v.Field("_fillDuration", _fillDuration);
    v.Field("_currentLevel", _currentLevel);
    v.Field("_nextLevel", _nextLevel);
}

void UIGameplayPanel::Start()
{
    UIPanel::Start();
    // Centre to centre between the bar's two ends, the bar centred at 0.
    _minPos = Width(_playerProgressImage.Get()) * 0.5f - Width(_parentProgressBarImage.Get()) * 0.5f;
    // A bar 400 wide with a marker 40 wide gives 20 - 200 = -180, so the ends are -180 and 180.
    // The player's marker sets them for both racers.
    _maxPos = -_minPos;
    ResetProgress();
}

// The marker moves capture this panel; none may outlive it.
void UIGameplayPanel::OnDestroy() { Engine::Tweens::KillTarget(this); }

void UIGameplayPanel::Launch() { SetActive(true); }

void UIGameplayPanel::ResetComponent()
{
    SetActive(false);
    ResetProgress();
    const int level = Game::PlayerData::Level();
    // The stored level counts from 0: level 0 shows as 1, with 2 as the next.
    SetText(_currentLevel.Get(), level + 1);
    SetText(_nextLevel.Get(), level + 2);
}

void UIGameplayPanel::TriggerFail(Game::PlayerType) { SetActive(false); }

void UIGameplayPanel::TriggerWin(Game::PlayerType) { SetActive(false); }

// Null when the marker or its rect is missing; callers then skip that marker.
Engine::RectTransform* UIGameplayPanel::MarkerRect(bool bot) const
{
    const Engine::Image* marker = (bot ? _botProgressImage : _playerProgressImage).Get();
    return marker ? marker->GetComponent<Engine::RectTransform>() : nullptr;
}

void UIGameplayPanel::ResetProgress()
{
    // Must come before the markers are placed, or a move still running would write its own x over
    // the start position.
    Engine::Tweens::KillTarget(this);
    for (bool bot : {false, true}) {
        if (Engine::RectTransform* rect = MarkerRect(bot)) {
            rect->SetAnchoredPosition({_minPos, 0.0f});
        }
    }
}

void UIGameplayPanel::UpdateProgress(float player, float bot)
{
    MoveMarker(false, player);
    MoveMarker(true, bot);
}

void UIGameplayPanel::MoveMarker(bool bot, float progress)
{
    const Engine::RectTransform* rect = MarkerRect(bot);
    if (!rect) {
        return;
    }
    // With ends at -180 and 180, a progress of 0.25 gives -90.
    const float target = Engine::Lerp(_minPos, _maxPos, progress);
    // Each frame starts a move and leaves the earlier ones running, so the marker glides behind the racer.
    // The capture stays within std::function's inline buffer: a race frame allocates nothing.
    Engine::Tweens::To(rect->AnchoredPosition().x, target, _fillDuration,
                       [this, bot](float x) {
                           // Looked up again at each step, as the marker may be gone before the
                           // move ends.
                           if (Engine::RectTransform* moved = MarkerRect(bot)) {
                               moved->SetAnchoredPosition({x, moved->AnchoredPosition().y});
                           }
                       })
        .SetTarget(this);
}

} // namespace UI
