#pragma once

#include <cstdint>

namespace Engine {

/// The clock of the frame loop. Values are seconds. Read anywhere; written by the frame loop, except for
/// the time scale and the target frame rate, which game code sets.
class Time {
public:
    /// Scaled seconds of this frame (capped at MaximumDelta before scaling); inside the physics loop, the
    /// fixed step.
    static float DeltaTime();
    /// Real seconds of this frame, ignoring the time scale.
    static float UnscaledDeltaTime();
    /// Length of one physics step: 0.02 s.
    static float FixedDeltaTime();
    /// Scaled seconds since the start of the run.
    static double TimeSinceStart();
    /// Real seconds since the start of the run.
    static double UnscaledTimeSinceStart();
    /// Frames begun so far; the first frame is 1.
    static std::uint64_t FrameCount();
    /// Physics steps run so far.
    static std::uint64_t FixedStepCount();

    /// 1 is normal speed, 0 stops scaled time (and with it physics).
    static float TimeScale();
    static void SetTimeScale(float scale);

    /// Frames per second the window aims for; headless runs use fixed 1/60 s frames whatever it says.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);

    /// A frame's delta never exceeds this (seconds), so a stall does not explode the physics loop.
    static constexpr float MaximumDelta = 1.0f / 3.0f;
    static constexpr float FixedStep = 0.02f;

    // Used by the frame loop only.
    static void Reset();
    static void BeginFrame(float realDelta);
    static void BeginFixedStep();
    static void EndFixedStep();
    static bool InFixedStep();
};

} // namespace Engine
