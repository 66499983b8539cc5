#pragma once

#include "engine/math/LayerSet.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"
#include "engine/routine/FrameRoutine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/tween/TweenHandle.h"
#include "flow/ICollectedItemsPicker.h"
#include "flow/ILaunchable.h"
#include "flow/ILevelProgressTracker.h"
#include "flow/IResettable.h"
#include "flow/PlayerType.h"
#include "flow/RaceEvents.h"
#include "racers/IBonusPlatforms.h"
#include "racers/PlayerState.h"
#include "spirel/SpirelState.h"

#include <memory>
#include <optional>
#include <vector>

namespace Engine {
class ParticleEffect;
}

namespace Nimbra {
class Pool;
}

namespace Game {

class BonusSection;
class Spirel;
class SpirelRing;
class SpirelSettings;

/// The racer shared by the human player and the bot: owns one Spirel and drives it through a level.
/// Launches it at the race start, answers its rings' contacts (a landing steps on, a fatal contact
/// breaks it and respawns it within the checkpoint zone's allowance, the finish starts the bonus walk,
/// a puddle slows it), changes the step with a short delayed tween and keeps the level progress.
/// Abstract: only the human racer and the bot are placed in scenes.
class PlayerBase : public Engine::Component,
                   public IResettable,
                   public ILaunchable,
                   public ICollectedItemsPicker,
                   public ILevelProgressTracker {
public:
    PlayerBase();
    ~PlayerBase() override;

    /// The Spirel's curve middle point; the level measures progress with it.
    Engine::Vec3 Position() const;
    Engine::Vec3 CurrentPosition() const { return Position(); }
    const std::shared_ptr<Game::SpirelSettings>& SpirelSettings() const { return _spirelSettings; }
    Nimbra::Pool* RingsPool() const { return _ringsPool.Get(); }
    /// Null when the racer has no settings.
    Game::Spirel* GetSpirel() const { return _spirel.get(); }
    Game::PlayerState PlayerState() const { return _playerState; }
    Game::PlayerType PlayerType() const { return _playerType; }
    float LevelProgress() const { return _levelProgress; }
    const std::vector<int>& UsedCheckpoints() const { return _usedCheckpoints; }
    bool Finished() const { return _finished; }
    int StepsToBonusSection() const { return _stepsToBonusSection; }
    int FinishedStepsToBonusSection() const { return _finishedStepsToBonusSection; }
    const std::optional<BonusPlatform>& LastBonusPoint() const { return _lastBonusPoint; }
    /// The bonus platforms walked at the finish: those set here, else the level's bonus section set in
    /// `_bonusSection`; null with neither.
    IBonusPlatforms* BonusPlatforms() const;
    void SetBonusPlatforms(IBonusPlatforms* platforms) { _bonusPlatformsOverride = platforms; }

    // Role interfaces and the overridable steps, in slot order.
    void UpdateProgress(float passedPercentagePlayer, float passedPercentageBot) override;
    /// Answered by the subclasses; the base raises std::logic_error.
    CollectedItemsReceiver GetCollectedItemsReceiver() const override;
    void ResetComponent() override;
    void Launch() override;
    void PickItem(CollectedItemType itemType) override;
    /// Not supported by the base: raises std::logic_error.
    void UpdateSubscribers(CollectedItemType itemType, Game::PlayerType playerType) override;
    virtual void Respawn();
    virtual void CollectGem();
    virtual void Stop(bool stopMovement, SpirelState spirelState);
    /// A ring touched a wall or the deadly ground.
    virtual void StopSpirel(Engine::SceneObject& other, SpirelRing& ring);
    /// The checkpoint zone is used up; nothing in the base.
    virtual void CurrentPlayerFail();
    virtual int GetCurrentCheckpoint(float progress) const;
    /// A ring entered the finish: the bonus walk begins.
    virtual void OpenBonusSection(Engine::SceneObject& other, SpirelRing& ring);
    /// A ring landed on a surface it stands on.
    virtual void UpdateSpirelMovement(Engine::SceneObject& other, SpirelRing& ring);
    virtual void PlayStepEffect();
    virtual void FinishBonusSection();
    /// Empty; nothing calls it.
    virtual void MoveToStartBonusSection();

    /// A ring picked a puddle: a new slow-down routine, earlier ones run on to their own end.
    void SlowDownMovement();
    /// Without animation at once; with it after a short unscaled delay, tweened in scaled time.
    void ChangeStep(bool useAnimation, float step);
    /// One bonus platform further, or the end of the walk.
    void MakeBonusStep();
    /// Counts the step starts after the finish line and jumps onto bonus platform 0 when they are done.
    void SpirelFinishStepCallback(bool changeStep);
    void Lose();

    /// Content fields: _spirelSettings, _ringsPool, _playerType, _slowDownTime, _bonusSection,
    /// _stepChangeDuration, _delayBeforeStepChangeAnimation, _deltaTimeLossMult, _levelCheckpoints,
    /// _particleSystem, _color, _ringSafeSurfaceLayerMask, _respawnDelay, _respawnDelay1.
    void Fields(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

    Engine::FrameRoutine SlowDownCorutine(float time);
    /// Kills a handle without completing it.
    static void Kill(Engine::TweenHandle& handle);
    /// Runs `fn` after `delay` seconds of unscaled time, never after this racer is gone.
    Engine::TweenHandle DelayedRealCall(float delay, std::function<void()> fn);
    void StopSlowDown();
    /// Tells the race's listeners (sound, feedback, journal) what this racer just did.
    void RaiseRaceEvent(RaceEventKind kind, Engine::Vec3 position, float value, int count) const;
    void RaiseBreak(const Engine::SceneObject& other, SpirelRing& ring) const;
    /// Moving again after a respawn: the Spirel retakes the laid-out step.
    void Restart();

    std::shared_ptr<Game::SpirelSettings> _spirelSettings;
    Engine::Handle<Nimbra::Pool> _ringsPool;
    Game::PlayerType _playerType = Game::PlayerType::Player;
    float _slowDownTime = 0.0f;
    Engine::Handle<Game::BonusSection> _bonusSection;
    float _stepChangeDuration = 0.08f;
    float _delayBeforeStepChangeAnimation = 0.1f;
    float _deltaTimeLossMult = 0.7f;
    std::vector<float> _levelCheckpoints;
    Engine::Handle<Engine::ParticleEffect> _particleSystem;
    Engine::Rgba _color = Engine::Rgba::White;
    Engine::LayerSet _ringSafeSurfaceLayerMask;
    float _respawnDelay = 1.2f;
    float _respawnDelay1 = 0.3f;
    int _gemsSinceBreak = 0;

    std::unique_ptr<Game::Spirel> _spirel;
    std::vector<int> _usedCheckpoints;
    float _levelProgress = 0.0f;
    Game::PlayerState _playerState = Game::PlayerState::Standing;
    bool _finished = false;
    Engine::TweenHandle _stepChangeTween;
    Engine::TweenHandle _respawnDelayTween;
    Engine::RoutineHandle _slowDownRoutine;
    int _stepsToBonusSection = 0;
    int _finishedStepsToBonusSection = 0;
    std::optional<BonusPlatform> _lastBonusPoint;
    IBonusPlatforms* _bonusPlatformsOverride = nullptr;
    /// Speaks for `_bonusSection`.
    std::unique_ptr<IBonusPlatforms> _bonusSectionLane;
};

} // namespace Game
