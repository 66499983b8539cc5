/*
 * Runs the bonus run-out: it lays numbered platforms on two lanes, turns gem pickups into a
 * progress value and answers which platforms a racer may reach. GenerateBonusPoints starts a level
 * and must run before any pickup is reported, because it sizes the per-label state and sets the
 * gem count that pickups are divided by. UpdateSubscribers then raises _progressBarVal at once,
 * while the visible bar and labels follow through tweens. ActivateBonusSection turns that value
 * into one index shared by both lanes, and the platform calls are checked against it, except
 * SetLastPoint, which ignores the limit.
 */
#include "track/BonusSection.h"

#include "core/pools/Pool.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Random.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "track/BonusPoint.h"
#include "track/BonusProgressBar.h"
#include "track/CollectedItem.h"

namespace Game {

namespace {
// Added to every axis at punch factor 1, so a label resting at scale 1 peaks at 1.1 there.
constexpr float LabelPunch = 0.1f;
constexpr float LabelPunchDuration = 0.6f;
} // namespace

void BonusSection::Fields(Engine::FieldVisitor& v)
{
    Component::Fields(v);
    v.Field("_bonusPointsPool", _bonusPointsPool);
    v.Field("_gradient", _gradient);
    v.Field("_xPos", _xPos);
    // The run-out: _maxMult platforms _distBetweenPoints apart per lane, walked one step each.
    v.Field("_distBetweenPoints", _distBetweenPoints, Engine::FieldLimit{0, 100});
    v.Field("_maxMult", _maxMult, Engine::FieldLimit{0, MaxPlatforms});
    // One entry more than the platforms, because platform i is tested against entry i + 1: 50
    // platforms need entries up to index 50, which makes 51.
    v.Field("_bonusValues", _bonusValues, static_cast<std::size_t>(MaxPlatforms) + 1);
    v.Field("_bonusesProgressBar", _bonusesProgressBar);
    v.Field("_bonusesTextTransforms", _bonusesTextTransforms);
    v.Field("_bonusProgressFillDuration", _bonusProgressFillDuration);
    v.Field("_bonusAnimationDelay", _bonusAnimationDelay);
}

// Puts the section back to an empty bar with no platforms out. Both label vectors get the length
// of _bonusesTextTransforms here, and UpdateSubscribers indexes them on the strength of that.
void BonusSection::ResetAll()
{
    _bonusesOnLevel = 0.0f;
    _currentCollectedBonuses = 0.0f;
    _maxBonusSectionIndex = 0;
    _progressBarVal = 0.0f;
    if (BonusProgressBar* bar = _bonusesProgressBar.Get()) {
        // The tween is killed before the fill is zeroed; one left running would write the previous
        // level's value over it.
        Engine::Tweens::KillTarget(bar);
        bar->SetFillAmount(0.0f);
    }
    _scaledTexts.assign(_bonusesTextTransforms.size(), false);
    _labelRestScales.assign(_bonusesTextTransforms.size(), Engine::Vec3::One);
    for (const auto& handle : _bonusesTextTransforms) {
        if (Engine::SceneObject* label = handle.Get()) {
            Engine::Tweens::KillTarget(label);
            label->GetTransform().SetLocalScale(Engine::Vec3::One);
        }
    }
    if (Nimbra::Pool* pool = _bonusPointsPool.Get()) {
        pool->ReturnAll();
    }
    _positions.clear();
}

void BonusSection::GenerateBonusPoints()
{
    ResetAll();
    Nimbra::Pool* pool = _bonusPointsPool.Get();
    if (pool) {
        const Engine::Vec3 base = GetTransform().Position() + Engine::Vec3{0.0f, 0.0f, 1.0f};
        for (int i = 0; i < _maxMult; ++i) {
            // With the section at z 100 and a spacing of 2, platforms stand at z 101, 103, 105 and
            // so on.
            const float z = base.z + static_cast<float>(i) * _distBetweenPoints;
            for (PlayerType lane : {PlayerType::Player, PlayerType::Bot}) {
                BonusPoint* point = pool->Get<BonusPoint>();
                if (!point) {
                    // When the pool has nothing to give, the lane keeps a gap at this index and
                    // Find returns null for it.
                    continue;
                }
                // IDs count from 0 while the value passed to Initialize counts from 1: the first
                // platform has ID 0 and value 1.
                point->ID = i;
                const float at = static_cast<float>(i) / static_cast<float>(_bonusValues.size());
                point->Initialize(static_cast<float>(i + 1), _gradient.Evaluate(at));
                // The lanes mirror each other around world x = 0; the section's own x plays no
                // part.
                const float x = lane == PlayerType::Player ? _xPos : -_xPos;
                point->GetTransform().SetPosition({x, base.y, z});
                _positions.emplace_back(lane, Engine::Handle<BonusPoint>(point));
            }
        }
    }
    // The gems are counted once, here, so they must already be on the track when this runs.
    int gems = 0;
    for (const CollectedItem* item : Engine::FindObjectsOfType<CollectedItem>()) {
        if (item->CollectedItemType() == CollectedItemType::Gem) {
            ++gems;
        }
    }
    // Only part of the gems is needed for a full bar: with 20 on the level the target lies between
    // 10 and 14. Gems beyond the target push _progressBarVal above 1.
    _bonusesOnLevel = Engine::Random::Range(0.5f, 0.7f) * static_cast<float>(gems);
}

void BonusSection::UpdateSubscribers(CollectedItemType itemType, PlayerType playerType)
{
    if (itemType != CollectedItemType::Gem || playerType != PlayerType::Player) {
        return;
    }
    _currentCollectedBonuses += 1.0f;
    _progressBarVal = _currentCollectedBonuses / _bonusesOnLevel;
    // Punches the labels up to the bar's current step, each once per generated level. With values
    // 0, 0.25, 0.5 and the bar at 0.3, label 0 is passed since 0.3 reaches 0.25, label 1 is
    // punched too, and the loop stops because 0.3 is below 0.5. Label 0 therefore goes off with
    // the first gem.
    for (std::size_t i = 0; i + 1 < _bonusValues.size(); ++i) {
        if (i < _bonusesTextTransforms.size() && !_scaledTexts[i]) {
            if (Engine::SceneObject* label = _bonusesTextTransforms[i].Get()) {
                const Engine::Handle<BonusSection> self(this);
                _labelRestScales[i] = label->GetTransform().LocalScale();
                // Only this and an index: the capture fits std::function's inline buffer, so a gem
                // taken mid-race allocates nothing. The link guards this; the label is looked up each time.
                Engine::Tweens::Punch(LabelPunchDuration, 0, 0.0f,
                                      [this, i](float factor) {
                                          if (Engine::SceneObject* target = _bonusesTextTransforms[i].Get()) {
                                              target->GetTransform().SetLocalScale(
                                                  _labelRestScales[i] + Engine::Vec3::One * (LabelPunch * factor));
                                          }
                                      })
                    .SetTarget(label)
                    .SetLink([self] { return static_cast<bool>(self); });
            }
            // Marked even when the label object is gone, so later gems skip this slot.
            _scaledTexts[i] = true;
        }
        if (_progressBarVal < _bonusValues[i + 1]) {
            break;
        }
    }
    if (BonusProgressBar* bar = _bonusesProgressBar.Get()) {
        const Engine::Handle<BonusProgressBar> handle(bar);
        // Starts from the fill on display, which may still lag behind _progressBarVal, so a gem
        // taken during the animation does not make the bar jump. SetTarget is what lets ResetAll
        // find and kill this tween.
        Engine::Tweens::To(bar->FillAmount(), _progressBarVal, _bonusProgressFillDuration,
                           [handle](float value) {
                               if (BonusProgressBar* target = handle.Get()) {
                                   target->SetFillAmount(value);
                               }
                           })
            .SetTarget(bar)
            .SetLink([handle] { return static_cast<bool>(handle); });
    }
}

void BonusSection::ActivateBonusSection()
{
    // Takes the first i whose next threshold is still ahead: with values 0, 0.25, 0.5 and the bar
    // at 0.3, i = 0 fails and i = 1 holds, so platforms 0 and 1 are open. Entry 0 is never
    // compared. Writing i + 1 < size() also keeps an empty list from wrapping around the unsigned
    // size.
    for (std::size_t i = 0; i + 1 < _bonusValues.size(); ++i) {
        if (_progressBarVal < _bonusValues[i + 1]) {
            _maxBonusSectionIndex = static_cast<int>(i);
            return;
        }
    }
    // The bar reached every threshold: the whole lane is open.
    _maxBonusSectionIndex = _maxMult > 0 ? _maxMult - 1 : 0;
}

// Searches by lane and ID rather than by position in the list, since gaps left by the pool would
// shift positions. Platforms whose handle has gone null are passed over.
BonusPoint* BonusSection::Find(int index, PlayerType playerType) const
{
    for (const auto& [lane, handle] : _positions) {
        BonusPoint* point = handle.Get();
        if (lane == playerType && point && point->ID == index) {
            return point;
        }
    }
    return nullptr;
}

// Until ActivateBonusSection runs the limit is 0, so only the first platform of each lane is
// found. A negative index passes the limit test but matches no ID and still gives null.
BonusPoint* BonusSection::FindReachable(int index, PlayerType playerType) const
{
    return index > _maxBonusSectionIndex ? nullptr : Find(index, playerType);
}

BonusPoint* BonusSection::GetBonusPointPosition(int index, PlayerType playerType) const
{
    return FindReachable(index, playerType);
}

void BonusSection::PlayAnimation(int index, PlayerType playerType)
{
    if (BonusPoint* point = FindReachable(index, playerType)) {
        point->PlayAnimation(_bonusAnimationDelay);
    }
}

void BonusSection::PlayStepEffect(int index, PlayerType playerType)
{
    if (BonusPoint* point = FindReachable(index, playerType)) {
        point->PlayStepEffect();
    }
}

void BonusSection::SetLastPoint(int index, PlayerType playerType)
{
    // Uses Find, not FindReachable, so the walk's end is marked even on a platform above the
    // limit.
    if (BonusPoint* point = Find(index, playerType)) {
        point->SetLoopingEffects(true);
        point->ShowEffects(playerType == PlayerType::Player);
    }
}

} // namespace Game
