#pragma once

#include "engine/math/Quat.h"
#include "racers/PlayerBase.h"

#include <optional>
#include <vector>

namespace Engine {
class Collider;
struct RaycastHit;
} // namespace Engine

namespace Game {

/// The computer-controlled racer. At each landing it probes the stairs ahead (ray, sphere and box
/// casts, sphere overlaps, all in world axes) and picks a step that lands on safe ground clear of
/// dangerous objects; it halts when far ahead of the human racer and moves on once it has come close.
/// Deterministic: the same stairs give the same step.
class BotPlayer : public PlayerBase {
public:
    BotPlayer();
    ~BotPlayer() override;

    CollectedItemsReceiver GetCollectedItemsReceiver() const override { return CollectedItemsReceiver::Bot; }
    /// The bot Spirel's curve middle point.
    Engine::Vec3 Pos() const { return Position(); }

    void ResetComponent() override;
    void Respawn() override;
    void UpdateSpirelMovement(Engine::SceneObject& other, SpirelRing& ring) override;

    /// Plans the step, applies it with an animated step change and returns it.
    float ChangeNextStepSize();
    /// Searches from the longest step down; applies and returns the result.
    float StartComputingsNextStepFromMax(float overlapRadius);
    /// The longest step the search tries.
    float SearchedMaxStep() const;
    /// Searches from the shortest step up (a wall stands at the current aim); applies and returns it.
    float StartComputingsNextStepFromMin(float overlapRadius);
    /// 0: level enough or a clear rise; 1: a riser blocks the way up; 2: a drop.
    int CheckNextStepHeight(Engine::Vec3 spirelPos, Engine::Vec3 nextStepPos);

    /// Physics casts and queries made by the latest plan, and the candidate steps it looked at.
    int LastPlanQueries() const { return _queries; }
    int LastPlanCandidates() const { return _candidates; }
    void SetPlayer(PlayerBase* player) { _player = player; }

    /// Content fields: the racer's, then _player, _sphereOverlapRadius, _dangerousLayers, _raycastStep,
    /// _heightDiffToCheckStep, _maxDistToPlayer, _minDistToPlayer.
    void Fields(Engine::FieldVisitor& v) override;

protected:
    void Update() override;

private:
    void KeepNearPlayer();
    void BeginPlan();
    /// Where the step in flight is aimed: the front end plus the current step along z.
    Engine::Vec3 AimPoint() const;
    std::optional<Engine::Vec3> RayDown(Engine::Vec3 p, Engine::LayerSet layers);
    std::optional<Engine::Vec3> SphereDown(Engine::Vec3 p, float radius);
    bool AnyDangerNear(Engine::Vec3 point, float radius);
    bool BoxDownHits(Engine::Vec3 center, float halfExtent);

    Engine::Handle<PlayerBase> _player;
    float _sphereOverlapRadius = 0.3f;
    Engine::LayerSet _dangerousLayers;
    float _raycastStep = 0.2f;
    float _heightDiffToCheckStep = 0.5f;
    float _maxDistToPlayer = 20.0f;
    float _minDistToPlayer = 10.0f;

    int _queries = 0;
    int _candidates = 0;
    std::vector<Engine::Collider*> _overlaps;
};

} // namespace Game
