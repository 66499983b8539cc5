#pragma once

#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Handle.h"
#include "flow/PlayerType.h"
#include "spirel/SpirelAnimationPoint.h"
#include "spirel/SpirelRing.h"

#include <vector>

namespace Nimbra {
class Pool;
}

namespace Game {

/// Lays a Spirel's rings along a cubic Bezier curve between its two ends, once per physics step: one
/// point per ring, rings taken from or given back to the racer's ring pool until the counts match,
/// ring 0 always at the flipping end. A plain object owned by the Spirel controller.
class SpirelAnimation {
public:
    /// The landing trigger of ring 0 goes live from this flip parameter on.
    static constexpr float TriggerTime = 0.6f;

    SpirelAnimation(Nimbra::Pool& ringsPool, Engine::Rgba color);

    /// The callbacks every ring taken from the pool from now on gets (each may be empty).
    void AddCallbacks(SpirelRingCallback trigger, SpirelRingCallback collision, SpirelRingCallback death,
                      SpirelRingCallback finish, SpirelRingSignal slowDown);

    /// Whether the controller lays the rings.
    bool Enabled() const { return _enabled; }
    /// Stores the flag and, either way, switches off every active ring's landing trigger.
    void SetEnabled(bool value);

    /// Destroys every ring object of the pool, active or not, and forgets the layout.
    void Reset();
    /// Plays every active ring's effect.
    void PlayEfects();
    /// Computes the layout of n + 1 points for flip parameter `spirelTime` and lays the rings on it.
    /// `pointsCount` must be at least 1.
    void UpdatePoints(PlayerType parentType, int pointsCount, float fillPercentage, float maxHeight, float spirelTime,
                      Engine::Vec3 p1Static, Engine::Vec3 p4Static, Engine::Vec3 movedPoint, Engine::Vec3 endPoint);
    /// Reverses the point list.
    void Reverse();
    /// Collapses the Spirel: ring 0 on its own, each further ring hanging on the one before.
    void EnableJoints();

    /// The curve point at parameter 0.5 of the latest layout: the Spirel's position for the racers.
    Engine::Vec3 MiddlePoint() const { return _middlePoint; }
    /// The latest layout; index 0 is the flipping end.
    const std::vector<SpirelAnimationPoint>& Points() const { return _points; }
    /// The laid rings in layout order; index 0 is the flipping end.
    const std::vector<Engine::Handle<SpirelRing>>& ActiveRings() const { return _activeRings; }
    SpirelRing* ActiveRing(std::size_t index) const;

private:
    void UpdateRings(PlayerType parentType, const std::vector<SpirelAnimationPoint>& points, bool enableTrigger);
    void DropLostRings();

    std::vector<SpirelAnimationPoint> _points;
    Engine::Handle<Nimbra::Pool> _ringsPool;
    std::vector<Engine::Handle<SpirelRing>> _activeRings;
    Engine::Rgba _color;
    SpirelRingCallback _onRingTrigger;
    SpirelRingCallback _onRingCollision;
    SpirelRingCallback _onRingDeath;
    SpirelRingCallback _onRingFinish;
    SpirelRingSignal _onRingSlowedDown;
    bool _enabled = false;
    Engine::Vec3 _middlePoint;
};

} // namespace Game
