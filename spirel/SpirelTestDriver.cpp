/*
 * Drives one Spirel on its own and records what happens to it. Awake builds it and hooks up its
 * reports, then Start resets it and may launch it. From there each landing during movement is
 * recorded and answered with the next step, while a death is recorded, collapses the rings and
 * starts a routine that respawns the Spirel and sets it stepping again. Landing and respawn share
 * _stepStartedAt, the clock that flips are timed by.
 */
#include "spirel/SpirelTestDriver.h"

#include "core/pools/Pool.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "spirel/Spirel.h"
#include "spirel/SpirelAnimation.h"
#include "spirel/SpirelMovement.h"
#include "spirel/SpirelRing.h"
#include "spirel/SpirelSettings.h"

#include <cstdio>
#include <string>

namespace Game {

SpirelTestDriver::SpirelTestDriver() = default;
SpirelTestDriver::~SpirelTestDriver() = default;

void SpirelTestDriver::Fields(Engine::FieldVisitor& v)
{
    Component::Fields(v);
    v.Field("_spirelSettings", _spirelSettings);
    v.Field("_ringsPool", _ringsPool);
    v.Field("_isBot", _isBot);
    v.Field("_color", _color);
    v.Field("_ringSafeSurfaceLayerMask", _ringSafeSurfaceLayerMask);
    v.Field("_step", _step);
    v.Field("_launchOnStart", _launchOnStart);
    v.Field("_respawnDelay1", _respawnDelay1);
    v.Field("_respawnDelay", _respawnDelay);
    v.Field("_logLandings", _logLandings);
}

// Without settings _spirel stays null, and Start, the reset, the launch and both updates then
// return without doing anything.
void SpirelTestDriver::Awake()
{
    if (!_spirelSettings) {
        Engine::Log::Error("SpirelTestDriver on '" + GetSceneObject().Name() + "' has no Spirel settings");
        return;
    }
    _spirel = std::make_unique<Game::Spirel>(_spirelSettings, _color);
    _spirel->OnRingTrigger = [this](Engine::SceneObject& other, SpirelRing& ring) { OnLanding(other, ring); };
    _spirel->OnRingDeath = [this](Engine::SceneObject& other, SpirelRing& ring) { OnDeath(other, ring); };
}

void SpirelTestDriver::Start()
{
    if (!_spirel || !_ringsPool) {
        return;
    }
    ResetSpirel();
    if (_launchOnStart) {
        LaunchSpirel();
    }
}

void SpirelTestDriver::ResetSpirel()
{
    Nimbra::Pool* pool = _ringsPool.Get();
    if (!_spirel || !pool) {
        return;
    }
    // A respawn still waiting from an earlier death would otherwise restart the fresh Spirel in
    // the middle of its run.
    StopRoutine(_respawnRoutine);
    const Engine::Transform& t = GetTransform();
    _spirel->ResetComponent(t.LocalPosition(), t.Forward(), t.Up(), *this, *pool, _isBot ? PlayerType::Bot : PlayerType::Player,
                            _ringSafeSurfaceLayerMask);
    // Zero or a negative _step means no override, leaving the step as the reset set it.
    if (_step > 0.0f) {
        _spirel->ChangeStep(_step);
    }
}

void SpirelTestDriver::LaunchSpirel()
{
    if (!_spirel) {
        return;
    }
    const Engine::Transform& t = GetTransform();
    _stepStartedAt = Engine::Time::TimeSinceStart();
    _spirel->Launch(Engine::Time::FixedDeltaTime(), t.Forward(), t.Up(), _ringSafeSurfaceLayerMask, *this);
}

void SpirelTestDriver::Update()
{
    if (_spirel && _spirel->SpirelState() == SpirelState::Moving) {
        // Recomputed per frame so that a changed step, maximum or slow-down factor takes effect
        // during a flip. With a minimum of 2, a maximum of 6 and a step of 4, the curve is read at
        // (4 - 2) / (6 - 2) = 0.5.
        _spirelSettings->SetAnimationTimeDeltaValue();
    }
}

// Runs in whatever state the Spirel is, unlike Update, which waits for Moving.
void SpirelTestDriver::FixedUpdate()
{
    if (_spirel) {
        const Engine::Transform& t = GetTransform();
        _spirel->Update(t.Forward(), t.Up());
    }
}

// Compares addresses, so it has to run while the ring is still among the active ones; -1 means it
// is not.
int SpirelTestDriver::IndexOf(const SpirelRing& ring) const
{
    const auto& rings = _spirel->Animation()->ActiveRings();
    for (std::size_t i = 0; i < rings.size(); ++i) {
        if (rings[i].Get() == &ring) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void SpirelTestDriver::OnLanding(Engine::SceneObject& /*other*/, SpirelRing& ring)
{
    const Engine::Transform& t = GetTransform();
    // A landing outside Moving is not recorded and starts no further step; the Spirel just ends up
    // Fixed.
    if (_spirel->SpirelState() != SpirelState::Moving) {
        _spirel->Stop(*this, true, SpirelState::Fixed);
        return;
    }
    Landing landing;
    const double now = Engine::Time::TimeSinceStart();
    landing.flipSeconds = static_cast<float>(now - _stepStartedAt);
    // Read before UpdateMovement asks for the next step, since these values describe the flip that
    // just ended. A time above 1 means the end landed while falling, after its arc was over.
    landing.time = _spirel->Movement()->Time();
    landing.point = _spirel->MovedPoint();
    landing.rings = static_cast<int>(_spirel->Animation()->ActiveRings().size());
    landing.ringIndex = IndexOf(ring);
    _landings.push_back(landing);
    // The same reading ends this flip and starts the next, so consecutive flip times add up
    // without gaps.
    _stepStartedAt = now;
    if (_logLandings) {
        char line[160];
        // snprintf cuts the text at 159 characters, so a long object name shortens the line
        // instead of overrunning the buffer.
        std::snprintf(line, sizeof line, "%s landed: flip %.3f s, t %.3f, ring %d of %d, at (%.2f, %.2f, %.2f)",
                      GetSceneObject().Name().c_str(), landing.flipSeconds, landing.time, landing.ringIndex,
                      landing.rings, landing.point.x, landing.point.y, landing.point.z);
        Engine::Log::Info(line);
    }
    _spirel->UpdateMovement(false, true, Engine::Time::FixedDeltaTime(), t.Forward(), t.Up(),
                            _ringSafeSurfaceLayerMask, *this);
}

void SpirelTestDriver::OnDeath(Engine::SceneObject& other, SpirelRing& ring)
{
    const Engine::Transform& t = GetTransform();
    Death death;
    death.by = other.Name();
    death.ringIndex = IndexOf(ring);
    // Has to be read before Stop collapses the rings, because ConnectTo makes their bodies
    // dynamic.
    death.ringWasLaid = ring.Body() && ring.Body()->IsKinematic();
    _deaths.push_back(death);
    if (_logLandings) {
        Engine::Log::Info(GetSceneObject().Name() + " broke on '" + other.Name() + "'");
    }
    // A second death during the wait starts the delays over instead of leaving two respawns
    // running.
    StopRoutine(_respawnRoutine);
    // Set ahead of Update and Stop so that both find the minimum step in the settings; with the
    // class defaults that is 2 * 5 = 10 rings.
    _spirelSettings->ChangeCurrentStep(_spirelSettings->MinStep());
    _spirel->Update(t.Forward(), t.Up());
    _spirel->Stop(*this, true, SpirelState::Destroyed);
    _respawnRoutine = StartRoutine(RespawnAfterDelays());
}

// The first delay leaves the broken rings lying, the second leaves the respawned Spirel standing
// at the minimum step before _step is applied and movement resumes.
Engine::FrameRoutine SpirelTestDriver::RespawnAfterDelays()
{
    co_await Engine::RealSeconds(_respawnDelay1);
    const Engine::Transform& t = GetTransform();
    _spirel->Respawn(t.Forward(), t.Up(), *this, _ringSafeSurfaceLayerMask, _spirelSettings->MinStep());
    ++_respawns;
    co_await Engine::RealSeconds(_respawnDelay);
    if (_step > 0.0f) {
        _spirel->ChangeStep(_step);
    }
    // Restarts the clock, or the first flip after a respawn would count both delays as flight
    // time.
    _stepStartedAt = Engine::Time::TimeSinceStart();
    _spirel->UpdateMovement(true, false, Engine::Time::FixedDeltaTime(), t.Forward(), t.Up(), _ringSafeSurfaceLayerMask,
                            *this);
}

} // namespace Game
