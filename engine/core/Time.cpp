/*
 * Keeps the frame loop's clock in one file-local record that the accessors read. BeginFrame moves
 * it on once per frame. BeginFixedStep and EndFixedStep bracket a physics step, and between them
 * DeltaTime answers with the fixed step instead of the frame's delta.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace Engine {
namespace {

struct Clock {
    float delta = 0.0f;
    float unscaledDelta = 0.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    std::uint64_t frame = 0;
    std::uint64_t fixedSteps = 0;
    float timeScale = 1.0f;
    int targetFrameRate = -1;
    bool inFixedStep = false;
};

Clock g_clock;

} // namespace

float Time::DeltaTime() { return g_clock.inFixedStep ? FixedStep : g_clock.delta; }
float Time::UnscaledDeltaTime() { return g_clock.unscaledDelta; }
float Time::FixedDeltaTime() { return FixedStep; }
double Time::TimeSinceStart() { return g_clock.time; }
double Time::UnscaledTimeSinceStart() { return g_clock.unscaledTime; }
std::uint64_t Time::FrameCount() { return g_clock.frame; }
std::uint64_t Time::FixedStepCount() { return g_clock.fixedSteps; }
float Time::TimeScale() { return g_clock.timeScale; }
// A negative scale becomes 0, so scaled time can stop but not run backwards.
void Time::SetTimeScale(float scale) { g_clock.timeScale = std::max(0.0f, scale); }
int Time::TargetFrameRate() { return g_clock.targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { g_clock.targetFrameRate = fps; }

// Also undoes what game code set: the time scale returns to 1 and the target rate to -1.
void Time::Reset() { g_clock = Clock{}; }

void Time::BeginFrame(float realDelta)
{
    realDelta = std::max(0.0f, realDelta);
    g_clock.frame += 1;
    g_clock.unscaledDelta = realDelta;
    // Capped first, then scaled: a 2 s stall at scale 0.5 gives 1/3 * 0.5, about 0.167 s, while
    // unscaledDelta keeps the full 2 s.
    g_clock.delta = std::min(realDelta, MaximumDelta) * g_clock.timeScale;
    g_clock.time += g_clock.delta;
    g_clock.unscaledTime += realDelta;
}

void Time::BeginFixedStep()
{
    g_clock.inFixedStep = true;
    g_clock.fixedSteps += 1;
}

void Time::EndFixedStep() { g_clock.inFixedStep = false; }
bool Time::InFixedStep() { return g_clock.inFixedStep; }

} // namespace Engine
