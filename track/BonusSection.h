#pragma once

#include "engine/math/ColorGradient.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "flow/IBonusSectionTracker.h"
#include "flow/ICollectedItemsPicker.h"

#include <utility>
#include <vector>

namespace Nimbra {
class Pool;
}

namespace Game {

class BonusPoint;
class BonusProgressBar;

/// The run-out behind the finish: a lane of numbered platforms per racer. The human racer's gems fill
/// the bar; its value when the human racer crosses the finish fixes the highest platform either racer
/// may reach.
class BonusSection : public Engine::Component, public IBonusSectionTracker, public ICollectedItemsPicker {
public:
    /// The most bonus platforms per lane: each is walked one step at the end of every race.
    static constexpr int MaxPlatforms = 50;
    /// Clears the bar and lays _maxMult platforms on each lane, from 1 past the section along +z.
    void GenerateBonusPoints();

    /// Platform `index` of the lane, or null when it lies beyond the reachable one or does not exist.
    BonusPoint* GetBonusPointPosition(int index, PlayerType playerType) const;
    /// The reachable platform `index` dips after _bonusAnimationDelay.
    void PlayAnimation(int index, PlayerType playerType);
    /// The reachable platform `index` plays its step effect once.
    void PlayStepEffect(int index, PlayerType playerType);
    /// The walk ended on platform `index` (reachable or not): its effect loops, and on the human
    /// racer's lane the finish effect plays too.
    void SetLastPoint(int index, PlayerType playerType);

    /// Fixes the highest reachable platform from the bar: the one just below the first threshold past
    /// the first that the bar falls short of, or the last platform when it reaches every threshold.
    void ActivateBonusSection() override;

    CollectedItemsReceiver GetCollectedItemsReceiver() const override { return CollectedItemsReceiver::None; }
    void PickItem(CollectedItemType) override {}
    /// Counts the human racer's gems into the bar; everything else is ignored.
    void UpdateSubscribers(CollectedItemType itemType, PlayerType playerType) override;

    int MaxBonusSectionIndex() const { return _maxBonusSectionIndex; }
    float ProgressBarValue() const { return _progressBarVal; }
    float BonusesOnLevel() const { return _bonusesOnLevel; }
    float CurrentCollectedBonuses() const { return _currentCollectedBonuses; }
    /// Every generated platform with its lane, in generation order.
    const std::vector<std::pair<PlayerType, Engine::Handle<BonusPoint>>>& Positions() const { return _positions; }

    /// Content fields: _bonusPointsPool, _gradient, _xPos, _distBetweenPoints, _maxMult, _bonusValues,
    /// _bonusesProgressBar, _bonusesTextTransforms, _bonusProgressFillDuration, _bonusAnimationDelay.
    void Fields(Engine::FieldVisitor& v) override;

private:
    void ResetAll();
    BonusPoint* Find(int index, PlayerType playerType) const;
    BonusPoint* FindReachable(int index, PlayerType playerType) const;

    Engine::Handle<Nimbra::Pool> _bonusPointsPool;
    Engine::ColorGradient _gradient;
    float _xPos = 0.0f;
    float _distBetweenPoints = 0.0f;
    int _maxMult = 0;
    std::vector<float> _bonusValues;
    Engine::Handle<BonusProgressBar> _bonusesProgressBar;
    std::vector<Engine::Handle<Engine::SceneObject>> _bonusesTextTransforms;
    float _bonusProgressFillDuration = 0.4f;
    float _bonusAnimationDelay = 0.0f;

    int _maxBonusSectionIndex = 0;
    std::vector<bool> _scaledTexts;
    // Each label's scale when its punch began; kept here so the punch's callback captures only an index.
    std::vector<Engine::Vec3> _labelRestScales;
    float _bonusesOnLevel = 0.0f;
    float _currentCollectedBonuses = 0.0f;
    float _progressBarVal = 0.0f;
    std::vector<std::pair<PlayerType, Engine::Handle<BonusPoint>>> _positions;
};

} // namespace Game
