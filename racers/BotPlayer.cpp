#include "racers/BotPlayer.h"

#include "engine/content/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "flow/GameManager.h"
#include "racers/IWall.h"
#include "spirel/Spirel.h"
#include "spirel/SpirelSettings.h"
#include "track/Wall.h"

#include <algorithm>
#include <cmath>

namespace Game {

namespace {

// Every downward probe starts this far above the probed point and reaches this far down.
constexpr float CastHeight = 20.0f;
constexpr float CastReach = 200.0f;
const Engine::Vec3 Down{0.0f, -1.0f, 0.0f};
const Engine::Vec3 Ahead{0.0f, 0.0f, 1.0f};

Engine::Vec3 Above(Engine::Vec3 p) { return p + Engine::Vec3{0.0f, CastHeight, 0.0f}; }
Engine::Vec3 MovedZ(Engine::Vec3 p, float dz) { return p + Engine::Vec3{0.0f, 0.0f, dz}; }

bool IsWall(const Engine::SceneObject& object)
{
    return object.GetComponent<Wall>() || object.GetComponent<IWall>();
}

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

bool BotPlayer::AnyDangerNear(Engine::Vec3 point, float radius)
{
    ++_queries;
    if (!Engine::PhysicsWorld::Exists()) {
        return false;
    }
    Engine::PhysicsWorld::Current().OverlapSphere(point, radius, _dangerousLayers, _overlaps);
    return !_overlaps.empty();
}

bool BotPlayer::BoxDownHits(Engine::Vec3 center, float halfExtent)
{
    ++_queries;
    if (!Engine::PhysicsWorld::Exists()) {
        return false;
    }
    const Engine::Vec3 half{halfExtent, halfExtent, halfExtent};
    return Engine::PhysicsWorld::Current()
        .BoxCast(center, half, Down, Engine::Quat::Identity, CastReach, _dangerousLayers)
        .has_value();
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
    const Engine::Vec3 q = AimPoint() + Engine::Vec3{0.0f, 1.0f, 0.0f};
    bool wall = false;
    ++_queries;
    if (Engine::PhysicsWorld::Exists()) {
        Engine::PhysicsWorld::Current().OverlapSphere(q, _sphereOverlapRadius * 0.5f, _dangerousLayers, _overlaps);
        for (Engine::Collider* collider : _overlaps) {
            if (collider && IsWall(collider->GetSceneObject())) {
                wall = true;
                break;
            }
        }
    }
    return wall ? StartComputingsNextStepFromMin(_sphereOverlapRadius)
                : StartComputingsNextStepFromMax(_sphereOverlapRadius);
}

float BotPlayer::SearchedMaxStep() const
{
    // The longest step grows with each bonus and may be set far out: the search stays within the
    // step range, so it ends after (range / _raycastStep) candidates at most.
    return std::min(_spirelSettings->CurrentMaxStep(), SpirelSettings::StepLimit);
}

float BotPlayer::StartComputingsNextStepFromMax(float overlapRadius)
{
    if (!_spirel) {
        return 0.0f;
    }
    const float minStep = _spirelSettings->MinStep();
    const float maxStep = SearchedMaxStep();
    const Engine::Vec3 front = _spirel->EndPoint();
    const Engine::Vec3 rear = _spirel->StartPoint();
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
        if (AnyDangerNear(*h1, overlapRadius)) {
            if (RayDown(MovedZ(p, -_raycastStep), _ringSafeSurfaceLayerMask)) {
                a -= _raycastStep;
                continue;
            }
            result = a;
            found = true;
            break;
        }
        const Engine::Vec3 center{-1.0f, rear.y + CastHeight, (rear.z + p.z) * 0.5f};
        if (BoxDownHits(center, (a + front.z - rear.z) * 0.5f)) {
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

float BotPlayer::StartComputingsNextStepFromMin(float overlapRadius)
{
    if (!_spirel) {
        return 0.0f;
    }
    const float minStep = _spirelSettings->MinStep();
    const float maxStep = SearchedMaxStep();
    const Engine::Vec3 front = _spirel->EndPoint();
    const Engine::Vec3 target = AimPoint();
    float a = minStep + _raycastStep;
    while (a < maxStep) {
        ++_candidates;
        const Engine::Vec3 p = MovedZ(front, a);
        const std::optional<Engine::Vec3> hit = RayDown(p, _ringSafeSurfaceLayerMask);
        if (!hit) {
            a -= _raycastStep;
            break;
        }
        if (AnyDangerNear(*hit, overlapRadius)) {
            a += _raycastStep;
            continue;
        }
        const int h = CheckNextStepHeight(target, *hit);
        if (h != 0) {
            a += a <= minStep + 7.0f * _raycastStep ? _raycastStep : -_raycastStep;
        }
        break;
    }
    ChangeStep(true, a);
    return a;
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
    const float r = StartComputingsNextStepFromMax(_sphereOverlapRadius);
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
