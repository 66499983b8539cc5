/*
 * Coordinates a movement object, which advances the flip in a routine on the racer component, with
 * an animation object, which lays the rings from the movement's current points. ResetComponent
 * must come first because it creates both; Launch then starts the first flip, Update re-lays the
 * rings while laying is enabled, and UpdateMovement begins each further step. A collapse goes
 * through Stop with Destroyed, then Respawn, then UpdateMovement. The settings object is shared
 * with its other holders, so a changed step reaches a flip already in progress.
 */
#include "spirel/Spirel.h"

#include "engine/physics/PhysicsWorld.h"
#include "spirel/SpirelAnimation.h"
#include "spirel/SpirelMovement.h"
#include "spirel/SpirelSettings.h"

#include <utility>

namespace Game {

using Engine::Vec3;

Spirel::Spirel(std::shared_ptr<SpirelSettings> settings, Engine::Rgba color)
    : _spirelSettings(std::move(settings)), _color(color)
{
}

Spirel::~Spirel() = default;

// The point getters give zero before the first ResetComponent, which a caller can't tell from a
// real position at the origin. Mind the names: TargetPoint reads the movement's EndPoint, while
// EndPoint here reads P4.
Vec3 Spirel::MovedPoint() const { return _spirelMovement ? _spirelMovement->MovedPoint() : Vec3::Zero; }
Vec3 Spirel::TargetPoint() const { return _spirelMovement ? _spirelMovement->EndPoint() : Vec3::Zero; }
Vec3 Spirel::CurveMiddlePoint() const { return _spirelAnimation ? _spirelAnimation->MiddlePoint() : Vec3::Zero; }
Vec3 Spirel::StartPoint() const { return _spirelMovement ? _spirelMovement->P1() : Vec3::Zero; }
Vec3 Spirel::EndPoint() const { return _spirelMovement ? _spirelMovement->P4() : Vec3::Zero; }

void Spirel::ResetComponent(Vec3 localPosition, Vec3 forward, Vec3 up, Engine::Component& host, Nimbra::Pool& ringsPool,
                            PlayerType spirelParentType, Engine::LayerSet layerMask)
{
    // Comes first because Initialize places the front end from the current step and height.
    _spirelSettings->ResetSpirelSettings();
    Initialize(localPosition, forward, up, host, ringsPool, spirelParentType, layerMask);
    _spirelAnimation->Reset();
    // Laid once from the rear end to one step ahead; the animation stays off until Launch.
    LayRings();
}

void Spirel::Initialize(Vec3 localPosition, Vec3 forward, Vec3 up, Engine::Component& host, Nimbra::Pool& ringsPool,
                        PlayerType spirelParentType, Engine::LayerSet layerMask)
{
    _spirelState = Game::SpirelState::Fixed;
    _parentType = spirelParentType;
    if (!_spirelMovement) {
        _spirelMovement = std::make_unique<SpirelMovement>();
    }
    if (!_spirelAnimation) {
        _spirelAnimation = std::make_unique<SpirelAnimation>(ringsPool, _color);
        _spirelAnimation->AddCallbacks(OnRingTrigger, OnRingCollision, OnRingDeath, OnRingFinish, OnRingSlowDown);
    }
    // Done before Reset, while the rings are still listed, so that their landing triggers are
    // switched off.
    _spirelAnimation->SetEnabled(false);
    _spirelAnimation->Reset();
    const SpirelSettings& settings = *_spirelSettings;
    _spirelMovement->Reset(localPosition, forward, up, settings.CurrentStep(), settings.CurrentMaxHeight(), host,
                           settings.RingRadius(), layerMask);
}

// Starts a flip without stopping an earlier one; it relies on ResetComponent having done that.
// Passing false to StartMoving keeps the two ends where the reset put them.
void Spirel::Launch(float deltaTimeMoving, Vec3 forward, Vec3 up, Engine::LayerSet layerMask,
                    Engine::Component& playerBase, std::function<void()> callback)
{
    _spirelState = Game::SpirelState::Moving;
    if (_spirelAnimation) {
        _spirelAnimation->SetEnabled(true);
    }
    _callback = std::move(callback);
    StartMoving(false, deltaTimeMoving, forward, up, layerMask, playerBase);
}

void Spirel::UpdateMovement(bool playEffects, bool moveNext, float deltaTimeMoving, Vec3 forward, Vec3 up,
                            Engine::LayerSet layerMask, Engine::Component& playerBase)
{
    // The old routine has to end first, or two routines would write the flipping end.
    if (_spirelMovement) {
        _spirelMovement->Stop(playerBase);
    }
    _spirelState = Game::SpirelState::Moving;
    StartMoving(moveNext, deltaTimeMoving, forward, up, layerMask, playerBase);
    // A copy: the callback may replace itself.
    if (std::function<void()> callback = _callback) {
        callback();
    }
    // Runs after the callback, so the effects play on whatever rings the callback leaves active.
    if (playEffects && _spirelAnimation) {
        _spirelAnimation->PlayEfects();
    }
}

void Spirel::StartMoving(bool updateNextPos, float deltaTimeMoving, Vec3 forward, Vec3 up, Engine::LayerSet layerMask,
                         Engine::Component& playerBase)
{
    if (!_spirelMovement) {
        return;
    }
    SpirelSettings& settings = *_spirelSettings;
    // Must precede MoveStartPoint, which puts the flipping end back on the rear end and so loses
    // the landing spot. With ends at z 0 and 1 and a landing at z 2, the new ends are 1 and 2, and
    // a step of 1 aims the next flip at 3.
    if (updateNextPos) {
        _spirelMovement->MoveNext(settings.CurrentStep(), settings.CurrentMaxHeight(), forward, up, playerBase,
                                  settings.RingRadius(), layerMask);
    }
    // The routine keeps a reference to the settings and reads them every frame, so they must
    // outlive it. Its own callback is empty: the step-finished callback is called by
    // UpdateMovement instead.
    _spirelMovement->MoveStartPoint(playerBase, deltaTimeMoving, settings, {});
}

void Spirel::Update(Vec3 /*forward*/, Vec3 /*up*/)
{
    // While laying is off the rings are left alone, so a collapsed Spirel is not pulled back onto
    // its curve.
    if (_spirelAnimation && _spirelAnimation->Enabled()) {
        LayRings();
    }
}

// Needs no running flip: after a reset or respawn the time is 0 and the flipping end lies on the
// rear end, which gives the standing curve.
void Spirel::LayRings()
{
    if (!_spirelAnimation || !_spirelMovement) {
        return;
    }
    const SpirelSettings& settings = *_spirelSettings;
    const SpirelMovement& movement = *_spirelMovement;
    _spirelAnimation->UpdatePoints(_parentType, settings.PointsCount(), settings.FillPercentage(),
                                   settings.CurrentMaxHeight(), movement.Time(), movement.P1(), movement.P4(),
                                   movement.MovedPoint(), movement.EndPoint());
}

void Spirel::Stop(Engine::Component& host, bool stopMovement, Game::SpirelState spirelState)
{
    _spirelState = spirelState;
    if (_spirelAnimation) {
        // Any state but Destroyed turns laying on, even if it was off before. For Destroyed it
        // goes off before the joints are connected, so Update no longer moves the rings.
        _spirelAnimation->SetEnabled(spirelState != Game::SpirelState::Destroyed);
    }
    if (stopMovement && _spirelMovement) {
        _spirelMovement->Stop(host);
    }
    if (spirelState == Game::SpirelState::Destroyed && _spirelAnimation) {
        _spirelAnimation->EnableJoints();
    }
}

void Spirel::Respawn(Vec3 forward, Vec3 up, Engine::Component& playerBase, Engine::LayerSet layerMask, float step)
{
    if (!_spirelAnimation || !_spirelMovement) {
        return;
    }
    SpirelSettings& settings = *_spirelSettings;
    // Back to 1, so that a multiplier set before the collapse does not carry over into the retaken
    // step.
    settings.ChangeDeltaTimeAnimationMult(1.0f);
    _spirelAnimation->Reset();
    _spirelAnimation->SetEnabled(true);
    settings.ChangeCurrentStep(step);
    // Starting from the current P1 retakes the failed step from its own rear end, and the movement
    // keeps its front end. No flip starts here.
    _spirelMovement->Respawn(_spirelMovement->P1(), forward, up, step, step, playerBase, settings.RingRadius(),
                             layerMask);
    LayRings();
}

void Spirel::ChangeStep(float value) { _spirelSettings->ChangeCurrentStep(value); }

void Spirel::ChangeStepFinishedCallback(std::function<void()> callback) { _callback = std::move(callback); }

void Spirel::IncreaseMaxStep(float val)
{
    _spirelSettings->ChangeMaxStep(val);
    if (_spirelAnimation) {
        _spirelAnimation->PlayEfects();
    }
}

// Makes the same settings call as IncreaseMaxStep, only without the effects; val is the new
// maximum, not a difference.
void Spirel::DecreaseMaxStep(float val) { _spirelSettings->ChangeMaxStep(val); }

// An empty result means either no hit or no physics world; callers can't tell which.
std::optional<Vec3> Spirel::CastRay(Vec3 start, float maxDist, Engine::LayerSet layerMask, Vec3 direction)
{
    if (!Engine::PhysicsWorld::Exists()) {
        return std::nullopt;
    }
    const auto hit = Engine::PhysicsWorld::Current().Raycast(start, direction, maxDist, layerMask);
    return hit ? std::optional<Vec3>(hit->point) : std::nullopt;
}

std::optional<Vec3> Spirel::CastSphere(Vec3 start, float maxDist, Engine::LayerSet layerMask, Vec3 direction,
                                       float radius)
{
    if (!Engine::PhysicsWorld::Exists()) {
        return std::nullopt;
    }
    const auto hit = Engine::PhysicsWorld::Current().SphereCast(start, radius, direction, maxDist, layerMask);
    return hit ? std::optional<Vec3>(hit->point) : std::nullopt;
}

} // namespace Game
