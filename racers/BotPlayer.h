#pragma once

#include "engine/math/EvalCurve.h"
#include "engine/math/Quat.h"
#include "engine/physics/RaycastHit.h"
#include "racers/PlayerBase.h"

#include <optional>

namespace Game {

/// The computer-controlled racer. At each landing it probes the stairs ahead (ray, sphere and box
/// casts, all in world axes) and picks the longest step that lands on safe ground with a flight that
/// keeps clear of the dangerous objects on its lane; it halts when far ahead of the human racer and
/// moves on once it has come close. Deterministic: the same stairs give the same step.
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
    /// Searches from the longest step down for a landing on safe ground whose flight clears every wall
    /// on the lane; applies and returns the result (the shortest step when none does).
    float StartComputingsNextStepFromMax();
    /// The longest step the search tries.
    float SearchedMaxStep() const;
    /// 0: level enough or a clear rise; 1: a riser blocks the way up; 2: a drop.
    int CheckNextStepHeight(Engine::Vec3 spirelPos, Engine::Vec3 nextStepPos);

    /// Physics casts and queries made by the latest plan, and the candidate steps it looked at.
    int LastPlanQueries() const { return _queries; }
    int LastPlanCandidates() const { return _candidates; }
    void SetPlayer(PlayerBase* player) { _player = player; }

    /// Content fields: the racer's, then _player, _sphereOverlapRadius, _dangerousLayers, _raycastStep,
    /// _heightDiffToCheckStep, _maxDistToPlayer, _minDistToPlayer, _paceByLevel (optional: the bot's
    /// flip pace against the stored level, 1 as its settings say; none keeps 1).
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
    /// The highest dangerous object on the Spirel's lane between the two z and the two heights.
    std::optional<Engine::RaycastHit> DangerOnLaneBetween(float fromZ, float toZ, float topY, float bottomY);
    /// Whether a flip of `step` from the front end onto the landing spot keeps its rings off every
    /// danger: none just around the landing, none standing into the arch the landed Spirel makes.
    bool FlightClears(Engine::Vec3 front, Engine::Vec3 landing, float step);

    Engine::Handle<PlayerBase> _player;
    float _sphereOverlapRadius = 0.3f;
    Engine::LayerSet _dangerousLayers;
    float _raycastStep = 0.2f;
    float _heightDiffToCheckStep = 0.5f;
    float _maxDistToPlayer = 20.0f;
    float _minDistToPlayer = 10.0f;
    Engine::EvalCurve _paceByLevel;

    int _queries = 0;
    int _candidates = 0;
};

} // namespace Game
