#pragma once

#include "engine/math/LayerSet.h"
#include "engine/math/Vec3.h"
#include "engine/routine/FrameRoutine.h"

#include <array>
#include <functional>

namespace Engine {
class Component;
}

namespace Game {

class SpirelSettings;

/// Moves the two ends of a Spirel through one step. The front end (P4) stands on its stair for the
/// whole step while the flipping end arcs from the rear end (P1) over it to one current step beyond
/// P4, then drops onto the stair below; the first ring's landing trigger ends the step (the controller
/// then calls MoveNext). Also holds the curve functions the rings are laid along.
///
/// A plain object owned by the Spirel controller. Its flip routine is hosted by the racer component
/// passed in as `host`, and advances once per rendered frame.
class SpirelMovement {
public:
    /// How far above a landing spot the stair search starts, along the racer's up axis.
    static constexpr float LandingSearchLift = 3.0f;
    /// How far below its start the stair search looks.
    static constexpr float LandingSearchDistance = 10.0f;
    /// How far below the flip target's height a missed landing falls before the routine gives up.
    static constexpr float FallDepth = 10.0f;
    /// The most frames a flight's arc, and then its fall, may take (ten seconds each at 60 frames).
    static constexpr float MaxFlightFrames = 600.0f;
    /// The arc's peak over the straight line, in units of the settings' CurrentMaxHeight.
    static constexpr float ArcHeightMult = 1.8f;

    /// Cubic Bezier point, `time` not clamped.
    static Engine::Vec3 CalculateBezierPoint(Engine::Vec3 p1, Engine::Vec3 p2, Engine::Vec3 p3, Engine::Vec3 p4,
                                             float time);
    /// First derivative of the same cubic.
    static Engine::Vec3 CalculateDerivativeBezierPoint(Engine::Vec3 p1, Engine::Vec3 p2, Engine::Vec3 p3,
                                                       Engine::Vec3 p4, float time);
    /// Quadratic curve through the midpoint of point0..point2 raised by `height`; t clamped to 0..1.
    static Engine::Vec3 CalculateBezierPointTreeKeyPositions(Engine::Vec3 point0, Engine::Vec3 point2, float height,
                                                             float t);
    /// A point of the flip arc: t runs 0..1 (not clamped) from start to end, lifted by `height` at
    /// t = 0.5 and by nothing at both ends.
    static Engine::Vec3 SampleParabola(Engine::Vec3 start, Engine::Vec3 end, float height, float t);

    SpirelMovement();

    /// Flip parameter: 0 at the start of a flip, above 1 once the arc is over and the end falls.
    float Time() const { return _time; }
    /// Where the flipping end is now.
    Engine::Vec3 MovedPoint() const { return _movedPoint; }
    /// The flip target: P4 moved one current step along +z.
    Engine::Vec3 EndPoint() const { return _endPoint; }
    /// Rear end: where the flipping end starts the step.
    Engine::Vec3 P1() const { return _keyPoints[0]; }
    Engine::Vec3 P2() const { return _keyPoints[1]; }
    Engine::Vec3 P3() const { return _keyPoints[2]; }
    /// Front end: stands on its stair during the whole step.
    Engine::Vec3 P4() const { return _keyPoints[3]; }
    /// True while a flip routine runs.
    bool IsMoving() const { return _movedPointAnimationRoutine.IsRunning(); }

    /// A fresh Spirel at `startPos` for a new race: P4 is `step` ahead along world +z at the start's
    /// height, whatever the stair search finds.
    void Reset(Engine::Vec3 startPos, Engine::Vec3 forward, Engine::Vec3 up, float step, float height,
               Engine::Component& host, float ringRadius, Engine::LayerSet layerMask);
    /// The flipping end back on `startPos`; P4 and the flip target stay.
    void Respawn(Engine::Vec3 startPos, Engine::Vec3 forward, Engine::Vec3 up, float step, float height,
                 Engine::Component& host, float ringRadius, Engine::LayerSet layerMask);
    /// After a landing: the end that stood becomes the rear end, and the stair under the spot just
    /// landed on becomes the new front end.
    void MoveNext(float step, float height, Engine::Vec3 forward, Engine::Vec3 up, Engine::Component& host,
                  float ringRadius, Engine::LayerSet layerMask);
    /// Starts the flip routine on `host`; its first pass runs before this returns. `callback` (may be
    /// empty) runs if the routine ends by itself, i.e. the end fell FallDepth without landing.
    /// `deltaTimeMoving` is the racer's physics step (seconds, 0.02), applied once per frame in the fall.
    void MoveStartPoint(Engine::Component& host, float deltaTimeMoving, SpirelSettings& settings,
                        std::function<void()> callback);
    /// Stops the flip routine, if one was started; stopping an ended one does nothing.
    void Stop(Engine::Component& host);

private:
    Engine::FrameRoutine UpdateMovedPoint(float deltaTimeMoving, SpirelSettings& settings,
                                          std::function<void()> callback);
    void UpdateStaticKeyPoints(float step, float height, Engine::Vec3 forward, Engine::Vec3 up,
                               Engine::LayerSet layerMask, float ringRadius);

    static constexpr float MiddleKeyPointsVerticalDisplacementMult = 1.0f;
    static constexpr float MiddleKeyPointsForwardDisplacementMult = 0.35f;

    std::array<Engine::Vec3, 4> _keyPoints{};
    Engine::Vec3 _movedPoint;
    Engine::Vec3 _endPoint;
    Engine::RoutineHandle _movedPointAnimationRoutine;
    float _time = 0.0f;
};

} // namespace Game
