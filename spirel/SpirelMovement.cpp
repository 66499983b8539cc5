#include "spirel/SpirelMovement.h"

#include "engine/math/MathUtil.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Component.h"
#include "spirel/SpirelSettings.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Game {

using Engine::Vec3;

Vec3 SpirelMovement::CalculateBezierPoint(Vec3 p1, Vec3 p2, Vec3 p3, Vec3 p4, float time)
{
    const float u = 1.0f - time;
    return u * u * u * p1 + 3.0f * u * u * time * p2 + 3.0f * u * time * time * p3 + time * time * time * p4;
}

Vec3 SpirelMovement::CalculateDerivativeBezierPoint(Vec3 p1, Vec3 p2, Vec3 p3, Vec3 p4, float time)
{
    const float u = 1.0f - time;
    return 3.0f * u * u * (p2 - p1) + 6.0f * u * time * (p3 - p2) + 3.0f * time * time * (p4 - p3);
}

Vec3 SpirelMovement::CalculateBezierPointTreeKeyPositions(Vec3 point0, Vec3 point2, float height, float t)
{
    const Vec3 middle = point0 + (point2 - point0) / 2.0f + Vec3{0.0f, height, 0.0f};
    return Engine::Lerp(Engine::Lerp(point0, middle, t), Engine::Lerp(middle, point2, t), t);
}

Vec3 SpirelMovement::SampleParabola(Vec3 start, Vec3 end, float height, float t)
{
    const float p = 2.0f * t - 1.0f;
    const float lift = (1.0f - p * p) * height;
    if (std::fabs(start.y - end.y) < 0.01f) {
        Vec3 r = start + t * (end - start);
        r.y += lift;
        return r;
    }
    const Vec3 travel = end - start;
    const Vec3 level = end - Vec3{start.x, end.y, start.z};
    const Vec3 right = Engine::Cross(travel, level);
    Vec3 upDir = Engine::Cross(right, level);
    if (end.y > start.y) {
        upDir = -upDir;
    }
    return start + t * travel + lift * upDir.Normalized();
}

SpirelMovement::SpirelMovement() = default;

void SpirelMovement::Reset(Vec3 startPos, Vec3 forward, Vec3 up, float step, float height, Engine::Component& host,
                           float ringRadius, Engine::LayerSet layerMask)
{
    Stop(host);
    _keyPoints[0] = startPos;
    _movedPoint = startPos;
    UpdateStaticKeyPoints(step, height, forward, up, layerMask, ringRadius);
    // A new race starts on level ground one step long, whatever lies under it.
    _keyPoints[3] = _keyPoints[0] + Vec3{0.0f, 0.0f, step};
    _time = 0.0f;
}

void SpirelMovement::Respawn(Vec3 startPos, Vec3 forward, Vec3 up, float step, float height, Engine::Component& host,
                             float ringRadius, Engine::LayerSet layerMask)
{
    Stop(host);
    const Vec3 standing = _keyPoints[3];
    _keyPoints[0] = startPos;
    _movedPoint = startPos;
    UpdateStaticKeyPoints(step, height, forward, up, layerMask, ringRadius);
    _keyPoints[3] = standing;
    _time = 0.0f;
}

void SpirelMovement::MoveNext(float step, float height, Vec3 forward, Vec3 up, Engine::Component& host,
                              float ringRadius, Engine::LayerSet layerMask)
{
    Stop(host);
    _keyPoints[0] = _keyPoints[3];
    UpdateStaticKeyPoints(step, height, forward, up, layerMask, ringRadius);
}

void SpirelMovement::MoveStartPoint(Engine::Component& host, float deltaTimeMoving, SpirelSettings& settings,
                                    std::function<void()> callback)
{
    _movedPointAnimationRoutine = host.StartRoutine(UpdateMovedPoint(deltaTimeMoving, settings, std::move(callback)));
}

void SpirelMovement::Stop(Engine::Component& host)
{
    if (!_movedPointAnimationRoutine) {
        return;
    }
    // The handle is kept: stopping it again later is harmless.
    Engine::RoutineHandle routine = _movedPointAnimationRoutine;
    host.StopRoutine(routine);
}

Engine::FrameRoutine SpirelMovement::UpdateMovedPoint(float deltaTimeMoving, SpirelSettings& settings,
                                                      std::function<void()> callback)
{
    _time = 0.0f;
    _movedPoint = _keyPoints[0];

    // The step and the arc height are read afresh each frame: a drag or a step tween in flight moves
    // the target at once.
    while (_time <= 1.0f) {
        _endPoint = _keyPoints[3];
        _endPoint.z = _keyPoints[3].z + settings.CurrentStep();
        _movedPoint = SampleParabola(_keyPoints[0], _endPoint, ArcHeightMult * settings.CurrentMaxHeight(), _time);
        // A flight ends within MaxFlightFrames, whatever the curve says.
        _time += std::max(settings.DeltaTimeAnimation(), 1.0f / MaxFlightFrames);
        co_await Engine::EndOfFrame();
    }

    // The arc is over without a landing: drop straight down onto whatever is below the target.
    const float fallFloor = _endPoint.y - FallDepth;
    _movedPoint.z = _endPoint.z;
    while (_movedPoint.y >= fallFloor) {
        // Without rings or fall speed the end would hang in the air: it falls FallDepth within
        // MaxFlightFrames at the least.
        _movedPoint.y -= std::max(deltaTimeMoving * settings.StepMovingDownPerRing() *
                                      static_cast<float>(settings.PointsCount()),
                                  FallDepth / MaxFlightFrames);
        co_await Engine::EndOfFrame();
    }

    _movedPointAnimationRoutine = {};
    if (callback) {
        callback();
    }
}

void SpirelMovement::UpdateStaticKeyPoints(float step, float height, Vec3 forward, Vec3 up, Engine::LayerSet layerMask,
                                           float ringRadius)
{
    // The stair under the landing end, searched from above so that a spot that sank into the stair
    // still finds its top.
    if (Engine::PhysicsWorld::Exists()) {
        const auto hit = Engine::PhysicsWorld::Current().SphereCast(_movedPoint + LandingSearchLift * up, ringRadius,
                                                                    Vec3::Down, LandingSearchDistance, layerMask);
        if (hit) {
            _movedPoint.y = hit->point.y - 0.1f;
        }
    }
    _keyPoints[3] = _movedPoint + Vec3{0.0f, 0.1f, 0.0f};
    _keyPoints[1] = _keyPoints[0] + forward * (MiddleKeyPointsForwardDisplacementMult * step) +
                    up * (MiddleKeyPointsVerticalDisplacementMult * height);
    _keyPoints[2] = _keyPoints[3] - forward * (MiddleKeyPointsForwardDisplacementMult * step) +
                    up * (MiddleKeyPointsVerticalDisplacementMult * height);
    _movedPoint = _keyPoints[0];
}

} // namespace Game
