#include "racers/BotPlayer.h"
#include "racers/PlayerData.h"

#include "engine/content/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "flow/GameManager.h"
#include "spirel/Spirel.h"
#include "spirel/SpirelMovement.h"
#include "spirel/SpirelSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Game {

namespace {

// Every downward probe starts this far above the probed point and reaches this far down.
constexpr float CastHeight = 20.0f;
constexpr float CastReach = 200.0f;
const Engine::Vec3 Down{0.0f, -1.0f, 0.0f};
const Engine::Vec3 Ahead{0.0f, 0.0f, 1.0f};

Engine::Vec3 Above(Engine::Vec3 p) { return p + Engine::Vec3{0.0f, CastHeight, 0.0f}; }
Engine::Vec3 MovedZ(Engine::Vec3 p, float dz) { return p + Engine::Vec3{0.0f, 0.0f, dz}; }

// The stretch of lane around a landing spot that must be free of walls, metres along z, and how far
// below the landing ground a danger still counts (a crumbling lane's top, a wall's foot).
constexpr float ClearBehindLanding = 1.0f;
constexpr float ClearAheadOfLanding = 0.5f;
constexpr float BelowLanding = 0.5f;
// Half the width of the lane a flip sweeps, metres: the rings are 0.4 across.
constexpr float LaneHalfWidth = 0.3f;
// The arch a landed Spirel makes: its control points stand this far in from its ends (the animation's
// curve), sampled this often; a danger's top must stay this far under it, past the ring's radius, over
// this far either side of where the sweep met it (a wall is 0.3 deep).
constexpr float ArchEndInset = 0.2f;
constexpr int ArchSamples = 48;
constexpr float ArchClearance = 0.2f;
constexpr float WallHalfDepthReach = 0.3f;

} // namespace

BotPlayer::BotPlayer()
{
    _playerType = Game::PlayerType::Bot;
}

BotPlayer::~BotPlayer() = default;

void BotPlayer::Fields(Engine::FieldVisitor& v)
{
    PlayerBase::Fields(v);
    v.Field("_player", _player);
    v.Field("_sphereOverlapRadius", _sphereOverlapRadius);
    v.Field("_dangerousLayers", _dangerousLayers);
    // The step candidates are searched _raycastStep apart over the step range: bounded both ways.
    v.Field("_raycastStep", _raycastStep, Engine::FieldLimit{0.01, 10});
    v.Field("_heightDiffToCheckStep", _heightDiffToCheckStep);
    v.Field("_maxDistToPlayer", _maxDistToPlayer);
    v.Field("_minDistToPlayer", _minDistToPlayer);
    v.Field("_paceByLevel", _paceByLevel);
}

// Probes: each counts as one query of the plan.

std::optional<Engine::Vec3> BotPlayer::RayDown(Engine::Vec3 p, Engine::LayerSet layers)
{
    ++_queries;
    if (!Engine::PhysicsWorld::Exists()) {
        return std::nullopt;
    }
    const auto hit = Engine::PhysicsWorld::Current().Raycast(Above(p), Down, CastReach, layers);
    return hit ? std::optional<Engine::Vec3>(hit->point) : std::nullopt;
}

std::optional<Engine::Vec3> BotPlayer::SphereDown(Engine::Vec3 p, float radius)
{
    ++_queries;
    if (!Engine::PhysicsWorld::Exists()) {
        return std::nullopt;
    }
    const auto hit =
        Engine::PhysicsWorld::Current().SphereCast(Above(p), radius, Down, CastReach, _ringSafeSurfaceLayerMask);
    return hit ? std::optional<Engine::Vec3>(hit->point) : std::nullopt;
}

Engine::Vec3 BotPlayer::AimPoint() const
{
    // The movement only refreshes its target while a step is in flight; a plan made at a reset or a
    // respawn would read a stale one. Worked out here it is the same point in flight and fresh otherwise.
    return MovedZ(_spirel->EndPoint(), _spirelSettings->CurrentStep());
}

void BotPlayer::BeginPlan()
{
    _queries = 0;
    _candidates = 0;
}

int BotPlayer::CheckNextStepHeight(Engine::Vec3 spirelPos, Engine::Vec3 nextStepPos)
{
    if (nextStepPos.y - spirelPos.y >= _heightDiffToCheckStep) {
        ++_queries;
        if (!Engine::PhysicsWorld::Exists()) {
            return 0;
        }
        const Engine::Vec3 from = spirelPos + Engine::Vec3{0.0f, 0.1f, 0.0f};
        const auto hit = Engine::PhysicsWorld::Current().Raycast(from, Ahead, 2.0f * _spirelSettings->RingRadius(),
                                                                  _ringSafeSurfaceLayerMask);
        return hit ? 1 : 0;
    }
    if (spirelPos.y - nextStepPos.y >= _heightDiffToCheckStep) {
        return 2;
    }
    return 0;
}

float BotPlayer::ChangeNextStepSize()
{
    BeginPlan();
    if (!_spirel) {
        return 0.0f;
    }
    return StartComputingsNextStepFromMax();
}

float BotPlayer::SearchedMaxStep() const
{
    // The longest step grows with each bonus and may be set far out: the search stays within the
    // step range, so it ends after (range / _raycastStep) candidates at most.
    return std::min(_spirelSettings->CurrentMaxStep(), SpirelSettings::StepLimit);
}

std::optional<Engine::RaycastHit> BotPlayer::DangerOnLaneBetween(float fromZ, float toZ, float topY, float bottomY)
{
    ++_queries;
    if (!Engine::PhysicsWorld::Exists() || toZ <= fromZ || bottomY >= topY) {
        return std::nullopt;
    }
    // A thin slab as wide as the Spirel's lane, swept down from `topY` to `bottomY`: the other lane's
    // walls and anything outside the span do not count; the first hit is the highest danger in it.
    const Engine::Vec3 half{LaneHalfWidth, 0.05f, (toZ - fromZ) * 0.5f};
    const Engine::Vec3 centre{_spirel->EndPoint().x, topY, (fromZ + toZ) * 0.5f};
    return Engine::PhysicsWorld::Current().BoxCast(centre, half, Down, Engine::Quat::Identity, topY - bottomY,
                                                   _dangerousLayers);
}

bool BotPlayer::FlightClears(Engine::Vec3 front, Engine::Vec3 landing, float step)
{
    const float top = std::max(front.y, landing.y) + CastHeight;
    // The falling end comes down steeply from high above: nothing dangerous just behind the landing
    // spot, nor on it, nor just ahead, where the next flip rises.
    if (DangerOnLaneBetween(landing.z - ClearBehindLanding, landing.z + ClearAheadOfLanding, top,
                            landing.y - BelowLanding)) {
        return false;
    }
    const std::optional<Engine::RaycastHit> hit =
        DangerOnLaneBetween(front.z, landing.z - ClearBehindLanding, top, std::min(front.y, landing.y) - BelowLanding);
    if (!hit) {
        return true;
    }
    // Further back the landed Spirel arches from the front end to the landing spot, as high as its
    // rings make it (the curve it lies in between two flips): a danger there must stay under that arch.
    const float height = step * _spirelSettings->PointsRatio() * _spirelSettings->HeightMultPerRing();
    const Engine::Vec3 lift{0.0f, height, 0.0f};
    const Engine::Vec3 rise = front + lift + Engine::Vec3{0.0f, 0.0f, ArchEndInset};
    const Engine::Vec3 fall = landing + lift - Engine::Vec3{0.0f, 0.0f, ArchEndInset};
    float lowest = std::numeric_limits<float>::max();
    for (int i = 0; i <= ArchSamples; ++i) {
        const Engine::Vec3 point =
            SpirelMovement::CalculateBezierPoint(front, rise, fall, landing, static_cast<float>(i) / ArchSamples);
        if (std::abs(point.z - hit->point.z) <= WallHalfDepthReach) {
            lowest = std::min(lowest, point.y);
        }
    }
    return hit->point.y + _spirelSettings->RingRadius() + ArchClearance < lowest;
}

float BotPlayer::StartComputingsNextStepFromMax()
{
    if (!_spirel) {
        return 0.0f;
    }
    const float minStep = _spirelSettings->MinStep();
    const float maxStep = SearchedMaxStep();
    const Engine::Vec3 front = _spirel->EndPoint();
    const Engine::Vec3 target = AimPoint();
    const float climb = 2.0f * _heightDiffToCheckStep;
    const auto landingOnRise = [&](Engine::Vec3 h1, Engine::Vec3 p) -> std::optional<float> {
        const std::optional<Engine::Vec3> h = SphereDown(p, 2.0f * _sphereOverlapRadius);
        if (!h || h->y - h1.y <= climb) {
            return std::nullopt;
        }
        return std::abs(h->z - target.z);
    };

    float a = maxStep;
    float result = a;
    bool found = false;
    while (a > minStep) {
        ++_candidates;
        const Engine::Vec3 p = MovedZ(front, a);
        const std::optional<Engine::Vec3> h1 = RayDown(p, _ringSafeSurfaceLayerMask);
        if (!h1) {
            a -= _raycastStep;
            continue;
        }
        if (CheckNextStepHeight(target, *h1) == 2) {
            const std::optional<float> g = landingOnRise(*h1, p);
            if (g && minStep <= *g && *g <= maxStep) {
                result = *g;
                found = true;
                break;
            }
        }
        if (!FlightClears(front, *h1, a)) {
            a -= _raycastStep;
            continue;
        }
        const std::optional<float> g = landingOnRise(*h1, p);
        result = (g && minStep <= *g && *g <= maxStep) ? *g : a;
        found = true;
        break;
    }
    if (!found) {
        result = a;
    }
    ChangeStep(true, result);
    return result;
}

void BotPlayer::UpdateSpirelMovement(Engine::SceneObject& other, SpirelRing& ring)
{
    PlayerBase::UpdateSpirelMovement(other, ring);
    if (!_finished) {
        ChangeNextStepSize();
    }
}

void BotPlayer::ResetComponent()
{
    if (!_paceByLevel.Keys().empty() && _spirelSettings) {
        _spirelSettings->SetPace(_paceByLevel.Evaluate(static_cast<float>(PlayerData::Level())));
    }
    PlayerBase::ResetComponent();
    ChangeNextStepSize();
}

void BotPlayer::Respawn()
{
    Kill(_respawnDelayTween);
    if (Engine::ParticleEffect* effect = _particleSystem.Get()) {
        effect->Stop();
    }
    StopSlowDown();
    if (!_spirel) {
        return;
    }
    const float r = StartComputingsNextStepFromMax();
    const Engine::Transform& t = GetTransform();
    _spirel->Respawn(t.Forward(), t.Up(), *this, _ringSafeSurfaceLayerMask, r);
    _respawnDelayTween = DelayedRealCall(_respawnDelay, [this] { Restart(); });
}

void BotPlayer::Update()
{
    PlayerBase::Update();
    KeepNearPlayer();
}

void BotPlayer::KeepNearPlayer()
{
    const GameManager* manager = GameManager::Instance();
    PlayerBase* player = _player.Get();
    if (!manager || manager->GameState() != GameState::Gameplay || _playerState != Game::PlayerState::Moving ||
        !player || !_spirel) {
        return;
    }
    const float lead = _spirel->CurveMiddlePoint().z - player->Position().z;
    if (_spirel->SpirelState() == SpirelState::Moving && lead >= _maxDistToPlayer) {
        _spirel->Stop(*this, false, SpirelState::Fixed);
        return;
    }
    if (_spirel->SpirelState() == SpirelState::Fixed && lead <= _minDistToPlayer) {
        _playerState = Game::PlayerState::Moving;
        const Engine::Transform& t = GetTransform();
        _spirel->UpdateMovement(false, true, Engine::Time::FixedDeltaTime(), t.Forward(), t.Up(),
                                _ringSafeSurfaceLayerMask, *this);
    }
}

} // namespace Game
