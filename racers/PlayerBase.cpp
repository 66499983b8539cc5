/*
 * Runs one racer's race, from launch to the last bonus platform. Awake builds the Spirel and hooks
 * its ring callbacks, and from then on control mostly comes back through them: a landing asks for
 * the next step, a break leads to Respawn and then Restart through two delayed calls, and the
 * finish starts the bonus walk. That walk moves on by replacing the Spirel's step-finished
 * callback at each stage. Step length is kept in the settings object, which ChangeStep writes
 * directly or through a tween. ResetComponent prepares the checkpoint counters and the walk's
 * counters, and until it has run a break is final.
 */
#include "racers/PlayerBase.h"

#include "flow/RaceEvents.h"

#include "core/pools/Pool.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "flow/GameManager.h"
#include "racers/PlayerTypeNames.h"
#include "spirel/Spirel.h"
#include "spirel/SpirelRing.h"
#include "spirel/SpirelSettings.h"
#include "track/BonusPoint.h"
#include "track/BonusSection.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Game {

namespace {

// The shortest step and the most steps of the walk from the finish to the first bonus platform.
constexpr float RunOutStep = 0.1f;
constexpr float MaxRunOutSteps = 1000.0f;

// False as well when there is no GameManager, so Update then leaves the animation delta alone.
bool InState(GameState state)
{
    const GameManager* manager = GameManager::Instance();
    return manager && manager->GameState() == state;
}

// The level's bonus section as the walk sees it.
class BonusSectionLane final : public IBonusPlatforms {
public:
    explicit BonusSectionLane(const Engine::Handle<BonusSection>& section) : _section(section) {}

    // An empty result covers both a missing section and an index without a platform; MakeBonusStep
    // takes either as the end of the walk.
    std::optional<BonusPlatform> GetBonusPointPosition(int index, PlayerType playerType) override
    {
        const BonusSection* section = _section.Get();
        const BonusPoint* point = section ? section->GetBonusPointPosition(index, playerType) : nullptr;
        if (!point) {
            return std::nullopt;
        }
        return BonusPlatform{point->ID, point->GetTransform().Position(), point->Mult()};
    }
    void PlayAnimation(int index, PlayerType playerType) override
    {
        if (BonusSection* section = _section.Get()) {
            section->PlayAnimation(index, playerType);
        }
    }
    void PlayStepEffect(int index, PlayerType playerType) override
    {
        if (BonusSection* section = _section.Get()) {
            section->PlayStepEffect(index, playerType);
        }
    }
    void SetLastPoint(int index, PlayerType playerType) override
    {
        if (BonusSection* section = _section.Get()) {
            section->SetLastPoint(index, playerType);
        }
    }

private:
    // A reference to the racer's own handle, not a copy: the lane is built in the constructor,
    // before Fields fills _bonusSection, and must see the later value.
    const Engine::Handle<BonusSection>& _section;
};

} // namespace

// _bonusSection is declared before _bonusSectionLane, so the handle exists when the lane binds to
// it and is destroyed after it.
PlayerBase::PlayerBase() : _bonusSectionLane(std::make_unique<BonusSectionLane>(_bonusSection)) {}

PlayerBase::~PlayerBase()
{
    // Pending delayed calls hold this racer; they must not outlive it.
    Kill(_respawnDelayTween);
    Kill(_stepChangeTween);
}

// Visits only what content sets. Run state such as _usedCheckpoints and _finished comes from
// ResetComponent, and the Spirel from Awake.
void PlayerBase::Fields(Engine::FieldVisitor& v)
{
    Component::Fields(v);
    v.Field("_spirelSettings", _spirelSettings);
    v.Field("_ringsPool", _ringsPool);
    v.Field("_playerType", _playerType);
    v.Field("_slowDownTime", _slowDownTime);
    v.Field("_bonusSection", _bonusSection);
    v.Field("_stepChangeDuration", _stepChangeDuration);
    v.Field("_delayBeforeStepChangeAnimation", _delayBeforeStepChangeAnimation);
    v.Field("_deltaTimeLossMult", _deltaTimeLossMult);
    v.Field("_levelCheckpoints", _levelCheckpoints);
    v.Field("_particleSystem", _particleSystem);
    v.Field("_color", _color);
    v.Field("_ringSafeSurfaceLayerMask", _ringSafeSurfaceLayerMask);
    v.Field("_respawnDelay", _respawnDelay);
    v.Field("_respawnDelay1", _respawnDelay1);
}

Engine::Vec3 PlayerBase::Position() const
{
    return _spirel ? _spirel->CurveMiddlePoint() : GetTransform().Position();
}

IBonusPlatforms* PlayerBase::BonusPlatforms() const
{
    // Platforms set by hand win over the level's section, even when both are present.
    if (_bonusPlatformsOverride) {
        return _bonusPlatformsOverride;
    }
    return _bonusSection ? _bonusSectionLane.get() : nullptr;
}

void PlayerBase::Kill(Engine::TweenHandle& handle)
{
    handle.Kill(false);
    handle = {};
}

// The call is dropped once the link reports false, which happens when the handle no longer finds
// this racer. That is why callers may capture a plain `this` in `fn`.
Engine::TweenHandle PlayerBase::DelayedRealCall(float delay, std::function<void()> fn)
{
    const Engine::Handle<PlayerBase> self(this);
    Engine::TweenHandle handle = Engine::Tweens::DelayedCall(delay, std::move(fn));
    handle.SetUnscaled(true).SetLink([self] { return static_cast<bool>(self); });
    return handle;
}

void PlayerBase::StopSlowDown()
{
    if (_slowDownRoutine) {
        StopRoutine(_slowDownRoutine);
    }
}

void PlayerBase::Awake()
{
    // Without settings no Spirel is made, so methods that can be called from outside test _spirel
    // first. The ring callback handlers use it unchecked, because it is the Spirel that calls
    // them.
    if (!_spirelSettings) {
        return;
    }
    // The callbacks below capture a plain `this`; the racer is the Spirel's only owner, so the
    // Spirel goes no later than the racer does.
    _spirel = std::make_unique<Game::Spirel>(_spirelSettings, _color);
    // Virtual calls, so each reaches the most derived racer.
    _spirel->OnRingDeath = [this](Engine::SceneObject& other, SpirelRing& ring) { StopSpirel(other, ring); };
    _spirel->OnRingFinish = [this](Engine::SceneObject& other, SpirelRing& ring) { OpenBonusSection(other, ring); };
    _spirel->OnRingTrigger = [this](Engine::SceneObject& other, SpirelRing& ring) { UpdateSpirelMovement(other, ring); };
    _spirel->OnRingSlowDown = [this] { SlowDownMovement(); };
}

void PlayerBase::UpdateProgress(float passedPercentagePlayer, float passedPercentageBot)
{
    // The caller passes both percentages and the racer keeps its own; a type other than Bot takes
    // the player's. StopSpirel later turns this value into a checkpoint zone.
    _levelProgress = _playerType == Game::PlayerType::Bot ? passedPercentageBot : passedPercentagePlayer;
}

CollectedItemsReceiver PlayerBase::GetCollectedItemsReceiver() const
{
    throw std::logic_error("PlayerBase::CollectedItemsReceiver is not implemented");
}

void PlayerBase::Update()
{
    if (!_spirelSettings) {
        return;
    }
    if (InState(GameState::Gameplay)) {
        _spirelSettings->SetAnimationTimeDeltaValue();
    }
    // The bonus walk passes a fixed value of 1, while gameplay leaves the value to the settings.
    // In other states neither call is made.
    if (InState(GameState::BonusSection)) {
        _spirelSettings->SetAnimationTimeDeltaValue(1.0f);
    }
}

void PlayerBase::FixedUpdate()
{
    if (_spirel) {
        const Engine::Transform& t = GetTransform();
        _spirel->Update(t.Forward(), t.Up());
    }
}

// Ends everything still pending before the new state is written, so that a delayed Respawn,
// Restart or step change from the previous run cannot act on the racer afterwards.
void PlayerBase::ResetComponent()
{
    if (Engine::ParticleEffect* effect = _particleSystem.Get()) {
        effect->Stop();
    }
    Kill(_respawnDelayTween);
    Kill(_stepChangeTween);
    _levelProgress = 0.0f;
    // One counter per checkpoint, all at zero. StopSpirel indexes this list with a zone number, so
    // its size has to match _levelCheckpoints.
    _usedCheckpoints.assign(_levelCheckpoints.size(), 0);
    _playerState = Game::PlayerState::Standing;
    _lastBonusPoint.reset();
    _stepsToBonusSection = 0;
    _finishedStepsToBonusSection = 0;
    _finished = false;
    _gemsSinceBreak = 0;
    StopSlowDown();
    // The rings go back to the pool before the Spirel is reset with that same pool.
    Nimbra::Pool* pool = _ringsPool.Get();
    if (pool) {
        pool->ReturnAll();
    }
    // The racer's own state is already reset here, even if there is no Spirel or pool to go on
    // with.
    if (!_spirel || !pool) {
        return;
    }
    _spirelSettings->ChangeCurrentStep(_spirelSettings->MinStep());
    const Engine::Transform& t = GetTransform();
    _spirel->ResetComponent(t.LocalPosition(), t.Forward(), t.Up(), *this, *pool, _playerType,
                            _ringSafeSurfaceLayerMask);
}

void PlayerBase::Launch()
{
    _playerState = Game::PlayerState::Moving;
    if (!_spirel) {
        return;
    }
    const Engine::Transform& t = GetTransform();
    _spirel->Launch(Engine::Time::FixedDeltaTime(), t.Forward(), t.Up(), _ringSafeSurfaceLayerMask, *this, {});
}

void PlayerBase::PickItem(CollectedItemType itemType)
{
    if (itemType == CollectedItemType::Gem) {
        CollectGem();
    }
}

void PlayerBase::UpdateSubscribers(CollectedItemType /*itemType*/, Game::PlayerType /*playerType*/)
{
    throw std::logic_error("PlayerBase::UpdateSubscribers is not implemented");
}

// Second stage after a break. StopSpirel waits _respawnDelay1 before calling this, and this waits
// _respawnDelay before Restart: with the defaults 0.3 + 1.2 = 1.5 seconds of real time from break
// to movement.
void PlayerBase::Respawn()
{
    Kill(_respawnDelayTween);
    if (Engine::ParticleEffect* effect = _particleSystem.Get()) {
        effect->Stop();
    }
    StopSlowDown();
    if (!_spirel) {
        return;
    }
    const Engine::Transform& t = GetTransform();
    _spirel->Respawn(t.Forward(), t.Up(), *this, _ringSafeSurfaceLayerMask, _spirelSettings->MinStep());
    // Both stages share one handle, so a single Kill cancels whichever is waiting.
    _respawnDelayTween = DelayedRealCall(_respawnDelay, [this] { Restart(); });
}

// Uses _spirel unchecked, since Respawn schedules this call only when there is one. The two flags
// are the reverse of those a landing passes in UpdateSpirelMovement.
void PlayerBase::Restart()
{
    _playerState = Game::PlayerState::Moving;
    const Engine::Transform& t = GetTransform();
    _spirel->UpdateMovement(true, false, Engine::Time::FixedDeltaTime(), t.Forward(), t.Up(),
                            _ringSafeSurfaceLayerMask, *this);
}

void PlayerBase::CollectGem()
{
    // Counts gems since the last break or reset; the event carries the count with this gem
    // included.
    ++_gemsSinceBreak;
    RaiseRaceEvent(RaceEventKind::GemTaken, Position(), 0.0f, _gemsSinceBreak);
    if (_spirel) {
        // Raises the limit from its current value, so gems add up: with a limit of 3 and a delta
        // of 0.5, two gems ask for 3.5 and then 4, provided the settings take each value as given.
        _spirel->IncreaseMaxStep(_spirelSettings->CurrentMaxStep() + _spirelSettings->MaxStepDeltaPerBonus());
    }
}

void PlayerBase::Stop(bool stopMovement, SpirelState spirelState)
{
    // A stop that keeps the Spirel moving, as at the finish line, also leaves a running slow-down
    // alone.
    if (stopMovement) {
        StopSlowDown();
    }
    if (_spirel) {
        _spirel->Stop(*this, stopMovement, spirelState);
    }
}

void PlayerBase::StopSpirel(Engine::SceneObject& other, SpirelRing& ring)
{
    // Has to come before the counter below is raised: the event reports whether the zone's
    // allowance was already used up when the ring broke.
    RaiseBreak(other, ring);
    _gemsSinceBreak = 0;
    Kill(_respawnDelayTween);
    _playerState = Game::PlayerState::Standing;
    _spirelSettings->ChangeCurrentStep(_spirelSettings->MinStep());
    const Engine::Transform& t = GetTransform();
    // Updated by hand, because the next FixedUpdate would come only after the Stop below.
    _spirel->Update(t.Forward(), t.Up());
    Stop(true, SpirelState::Destroyed);
    if (_usedCheckpoints.empty()) {
        // Never reset: nothing to count against; the racer stays down like one whose zone is used up.
        CurrentPlayerFail();
        return;
    }
    // The zone must be a valid index into _usedCheckpoints. The base method returns 0 to n - 1,
    // and an override has to keep to that range.
    const int k = GetCurrentCheckpoint(_levelProgress);
    // A zone allows two respawns: its counter goes from 0 to 1 to 2 on the first two breaks, and
    // the third finds 2 and fails the racer. RaiseBreak repeats this test, so the two must change
    // together.
    if (_usedCheckpoints[static_cast<std::size_t>(k)] == 2) {
        CurrentPlayerFail();
        return;
    }
    ++_usedCheckpoints[static_cast<std::size_t>(k)];
    _respawnDelayTween = DelayedRealCall(_respawnDelay1, [this] { Respawn(); });
}

void PlayerBase::CurrentPlayerFail() {}

// Expects the checkpoints in ascending order. Progress before the first gives 0, and progress at
// or past the last gives n - 1.
int PlayerBase::GetCurrentCheckpoint(float progress) const
{
    const std::vector<float>& c = _levelCheckpoints;
    const int n = static_cast<int>(c.size());
    if (n == 0 || progress < c[0]) {
        return 0;
    }
    if (progress >= c[static_cast<std::size_t>(n - 1)]) {
        return n - 1;
    }
    if (n < 4) {
        return 1;
    }
    // With checkpoints 0.2, 0.4, 0.6 and 0.8, a progress of 0.5 matches at k = 1, as 0.4 <= 0.5 <
    // 0.6.
    for (int k = 1; k <= n - 2; ++k) {
        if (c[static_cast<std::size_t>(k)] <= progress && progress < c[static_cast<std::size_t>(k + 1)]) {
            return k;
        }
    }
    // Reached for progress between c[0] and c[1], which the loop does not test: 0.3 in the example
    // above gives 0.
    return 0;
}

void PlayerBase::UpdateSpirelMovement(Engine::SceneObject& /*other*/, SpirelRing& /*ring*/)
{
    // A ring that lands while the Spirel is not moving fixes it in place, and no landing event or
    // effect follows.
    if (_spirel->SpirelState() != SpirelState::Moving) {
        _spirel->Stop(*this, true, SpirelState::Fixed);
        return;
    }
    const Engine::Transform& t = GetTransform();
    // Step and end point are read before UpdateMovement starts the next step, so the event
    // describes the landing itself.
    const float landedStep = _spirelSettings ? _spirelSettings->CurrentStep() : 0.0f;
    RaiseRaceEvent(RaceEventKind::Landed, _spirel->EndPoint(), landedStep, 0);
    _spirel->UpdateMovement(false, true, Engine::Time::FixedDeltaTime(), t.Forward(), t.Up(),
                            _ringSafeSurfaceLayerMask, *this);
    PlayStepEffect();
}

void PlayerBase::PlayStepEffect()
{
    Engine::ParticleEffect* effect = _particleSystem.Get();
    if (!effect || !_spirel) {
        return;
    }
    // Stopped before it is moved, so that the effect starts afresh at the new landing point, 0.3
    // above the Spirel's end.
    effect->Stop();
    effect->GetTransform().SetPosition(_spirel->EndPoint() + Engine::Vec3{0.0f, 0.3f, 0.0f});
    effect->Play();
}

void PlayerBase::SlowDownMovement()
{
    RaiseRaceEvent(RaceEventKind::PuddleHit, Position(), 0.0f, 0);
    _slowDownRoutine = StartRoutine(SlowDownCorutine(_slowDownTime));
}

// `time` is taken by value, so it lives in the coroutine's frame across the wait. If StopSlowDown
// ends the routine during the wait, the last line does not run.
Engine::FrameRoutine PlayerBase::SlowDownCorutine(float time)
{
    _spirelSettings->ChangeDeltaTimeAnimationMult(_deltaTimeLossMult);
    co_await Engine::Seconds(time);
    _spirelSettings->ChangeDeltaTimeAnimationMult(1.0f);
}

void PlayerBase::ChangeStep(bool useAnimation, float step)
{
    if (!_spirelSettings) {
        return;
    }
    if (!useAnimation) {
        _spirelSettings->ChangeCurrentStep(step);
        return;
    }
    // _stepChangeTween first holds the delay and then the tween that replaces it, so Kill reaches
    // the stage under way. With the defaults the step starts to change after 0.1 seconds and takes
    // another 0.08. The start value is read when the delay ends, not when the change was asked
    // for.
    _stepChangeTween = DelayedRealCall(_delayBeforeStepChangeAnimation, [this, step] {
        Game::SpirelSettings* settings = _spirelSettings.get();
        if (!settings) {
            return;
        }
        const Engine::Handle<PlayerBase> self(this);
        // Two plain pointers fit the callback's inline buffer, so a step change allocates nothing. The
        // link runs before every update, so `this` is alive there; the settings are used only while the
        // player still holds them, which keeps them alive too.
        _stepChangeTween = Engine::Tweens::To(settings->CurrentStep(), step, _stepChangeDuration,
                                              [this, settings](float value) {
                                                  if (_spirelSettings.get() == settings) {
                                                      settings->ChangeCurrentStep(value);
                                                  }
                                              });
        _stepChangeTween.SetLink([self] { return static_cast<bool>(self); });
    });
}

// Stops the Spirel as a break does, but raises no event, counts no checkpoint and schedules no
// respawn.
void PlayerBase::Lose()
{
    Stop(true, SpirelState::Destroyed);
}

// The bonus walk.

void PlayerBase::OpenBonusSection(Engine::SceneObject& /*other*/, SpirelRing& /*ring*/)
{
    // Lets only the first ring contact with the finish start the walk; a second would plan it
    // again. ResetComponent clears the flag.
    if (_finished) {
        return;
    }
    _finished = true;
    RaiseRaceEvent(RaceEventKind::FinishCrossed, Position(), 0.0f, 0);
    _playerState = Game::PlayerState::AutomaticMovement;
    _spirel->ChangeStepFinishedCallback([this] { SpirelFinishStepCallback(true); });
    // Movement goes on, because the walk is driven by the steps the Spirel finishes from here.
    Stop(false, SpirelState::Moving);
}

// Called with true to plan the walk, then with false for each later step until the count is
// reached.
void PlayerBase::SpirelFinishStepCallback(bool changeStep)
{
    IBonusPlatforms* bonus = BonusPlatforms();
    if (!bonus || !_spirel) {
        return;
    }
    const auto zOfPlatformZero = [&]() -> std::optional<float> {
        const std::optional<BonusPlatform> first = bonus->GetBonusPointPosition(0, _playerType);
        return first ? std::optional<float>(first->position.z) : std::nullopt;
    };
    if (changeStep) {
        const std::optional<float> z0 = zOfPlatformZero();
        // Returning here keeps the planning callback in place, so the next finished step tries
        // again.
        if (!z0) {
            return;
        }
        // A shortest step of 0 would count no steps at all (x / 0, then a cast of infinity): the walk
        // to the platforms is made in steps of at least RunOutStep, and of no more than MaxRunOutSteps.
        // A landing closer to platform 0 than two shortest steps (or past it) plans no step before the
        // one onto the platform: a count below zero would never be reached and the walk would go on
        // for ever.
        const float m = std::max(_spirelSettings->MinStep(), RunOutStep);
        const float e = _spirel->EndPoint().z;
        // With m = 1, platform 0 at z = 10 and the end point at 2.5, a = (10 - 1 - 2.5) / 1 = 6.5.
        // One m is taken off for the step onto the platform.
        const float a = std::clamp((*z0 - m - e) / m, 0.0f, MaxRunOutSteps);
        _stepsToBonusSection = static_cast<int>(std::trunc(a));
        const float f = std::fmod(a, 1.0f);
        float s = m;
        // A fraction is turned into longer steps, one fewer of them: 6.5 gives 6 and f = 0.5,
        // which becomes 5 steps of 1 + 1 * 0.5 = 1.5. A whole number keeps its count and the step
        // m.
        if (f != 0.0f && _stepsToBonusSection > 0) {
            --_stepsToBonusSection;
            s = m + m * f;
        }
        // With no step before the platform the step onto it follows at once: two step changes under
        // way together would end on whichever tween happens to run last.
        if (_stepsToBonusSection > 0) {
            ChangeStep(true, s);
        }
        _spirel->ChangeStepFinishedCallback([this] { SpirelFinishStepCallback(false); });
    }
    // The finished count starts at 0 and rises after this test, so with 5 planned steps the sixth
    // call gets in here. With 0 planned, the planning call itself does.
    if (_stepsToBonusSection == _finishedStepsToBonusSection) {
        const std::optional<float> z0 = zOfPlatformZero();
        if (z0) {
            ChangeStep(true, *z0 - _spirel->EndPoint().z);
        }
        // Without a last point MakeBonusStep aims for platform 0. The call below makes that first
        // jump, and the callback makes the later ones.
        _lastBonusPoint.reset();
        _spirel->ChangeStepFinishedCallback([this] { MakeBonusStep(); });
        MakeBonusStep();
    }
    ++_finishedStepsToBonusSection;
}

void PlayerBase::MakeBonusStep()
{
    IBonusPlatforms* bonus = BonusPlatforms();
    if (!bonus || !_spirel) {
        return;
    }
    // The next index comes from the last platform's ID, so IDs have to equal the indices the
    // platforms are asked for by.
    const int i = _lastBonusPoint ? _lastBonusPoint->ID + 1 : 0;
    // Called as each bonus step lands: the racer now stands on the platform it was aiming for.
    if (_lastBonusPoint) {
        RaiseRaceEvent(RaceEventKind::BonusPlatformReached, _lastBonusPoint->position, _lastBonusPoint->Mult,
                       _lastBonusPoint->ID);
    }
    const std::optional<BonusPlatform> p = bonus->GetBonusPointPosition(i, _playerType);
    // The last platform has already been reported above, so ending here loses no event.
    if (!p) {
        _spirel->Stop(*this, true, SpirelState::Fixed);
        FinishBonusSection();
        return;
    }
    // The step is the distance still to cover along z: a platform at 14 with the end point at 12
    // gives 2.
    ChangeStep(true, p->position.z - _spirel->EndPoint().z);
    _lastBonusPoint = p;
    // Aiming for platform i means standing on i - 1, with i - 2 just left behind. For i = 3,
    // platform 1 plays its animation and platform 2 its step effect; for i = 0 there is neither.
    if (i >= 2) {
        bonus->PlayAnimation(i - 2, _playerType);
        bonus->PlayStepEffect(i - 1, _playerType);
    } else if (i == 1) {
        bonus->PlayStepEffect(0, _playerType);
    }
}

void PlayerBase::FinishBonusSection()
{
    if (IBonusPlatforms* bonus = BonusPlatforms()) {
        // Falls back to 0 if the walk ended before any platform was found.
        bonus->SetLastPoint(_lastBonusPoint ? _lastBonusPoint->ID : 0, _playerType);
    }
    if (_spirel) {
        // Cleared so that a step finishing later cannot call MakeBonusStep again.
        _spirel->ChangeStepFinishedCallback({});
    }
    Stop(true, SpirelState::Fixed);
}

void PlayerBase::MoveToStartBonusSection() {}

// What `value` and `count` mean depends on the kind: Landed sends the step length as value,
// GemTaken the gem count, and BonusPlatformReached the multiplier and platform ID.
void PlayerBase::RaiseRaceEvent(RaceEventKind kind, Engine::Vec3 position, float value, int count) const
{
    RaceEvent event;
    event.kind = kind;
    event.racer = _playerType;
    event.position = position;
    event.value = value;
    event.count = count;
    RaceEvents::Raise(event);
}

void PlayerBase::RaiseBreak(const Engine::SceneObject& other, SpirelRing& ring) const
{
    RaceEvent event;
    event.kind = RaceEventKind::Broke;
    event.racer = _playerType;
    // The place of the ring that broke, not the curve middle that Position gives for most other
    // events.
    event.position = ring.GetTransform().Position();
    event.hitName = other.Name();
    event.hitLayer = other.Layer();
    if (!_usedCheckpoints.empty()) {
        event.count = GetCurrentCheckpoint(_levelProgress);
        event.lastChance = _usedCheckpoints[static_cast<std::size_t>(event.count)] == 2;
    } else {
        // Without counters StopSpirel fails the racer at once, so this break is the last one too.
        event.lastChance = true;
    }
    RaceEvents::Raise(event);
}

} // namespace Game
