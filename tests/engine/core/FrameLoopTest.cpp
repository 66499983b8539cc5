/*
 * Drives whole frames through the runtime and checks what runs, in which order and on which clock.
 * Subsystem, component, coroutine and tween callbacks append names to one shared call list, so a
 * single comparison shows how the phases interleave. The fixture empties that list before each
 * test, and tests clear it again after their own setup.
 */
#include "support/Recorder.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

using Engine::Runtime;
using Engine::SceneObject;
using TestSupport::Calls;
using Strings = std::vector<std::string>;

namespace {

class RenderProbe : public Engine::FrameSubsystem {
public:
    void ReadInput() override { Calls().push_back("input"); }
    void StepPhysics(float) override { Calls().push_back("physics"); }
    void DispatchContacts() override { Calls().push_back("contacts"); }
    void Render() override { Calls().push_back("render"); }
};

class Waiter : public Engine::Component {
public:
    // Taking the wait as a function pointer lets one loop be parked on any phase of the frame.
    Engine::RoutineHandle Run(Engine::Detail::WaitAwaiter (*wait)(), const char* name)
    {
        return StartRoutine(Loop(wait, name));
    }

private:
    // The name is taken by value because the coroutine keeps its own copy across suspensions; a
    // reference would outlive the temporary string made in Run.
    Engine::FrameRoutine Loop(Engine::Detail::WaitAwaiter (*wait)(), std::string name)
    {
        // Logs once per resume and then waits again, so a tick with one fixed step logs each of
        // the three names once.
        for (;;) {
            co_await wait();
            Calls().push_back(name);
        }
    }
};

class FrameLoopTest : public ::testing::Test {
protected:
    void SetUp() override { Calls().clear(); }
    // Built anew for each test; the exact frame and step counts below rely on starting from zero.
    Runtime runtime;
};

} // namespace

TEST_F(FrameLoopTest, OneFrameRunsItsPhasesInOrder)
{
    RenderProbe probe;
    runtime.AddSubsystem(probe);
    SceneObject& object = SceneObject::Create("A");
    object.AddComponent<TestSupport::Recorder>("a");
    Waiter& waiter = object.AddComponent<Waiter>();
    waiter.Run(&Engine::FixedStep, "routine.fixed");
    waiter.Run(&Engine::NextFrame, "routine.frame");
    waiter.Run(&Engine::EndOfFrame, "routine.end");
    Engine::Tweens::DelayedCall(0.0f, [] { Calls().push_back("tween"); });
    Calls().clear();

    runtime.Tick(0.02f);
    EXPECT_EQ(Calls(), (Strings{"input", "a.Start", "a.FixedUpdate", "routine.fixed", "physics", "contacts",
                                "a.Update", "routine.frame", "tween", "a.LateUpdate", "render", "routine.end"}));
}

TEST_F(FrameLoopTest, SixtyHeadlessFramesRunFiftyFixedSteps)
{
    runtime.RunHeadless(60);
    EXPECT_EQ(Engine::Time::FrameCount(), 60u);
    // Sixty frames cover one second, so 50 steps make a step 0.02 s. A frame is shorter than that,
    // so some frames run no step.
    EXPECT_EQ(Engine::Time::FixedStepCount(), 50u);
    EXPECT_NEAR(Engine::Time::TimeSinceStart(), 1.0, 1e-5);
}

TEST_F(FrameLoopTest, DeltaIsCappedAndTimeScaleStopsPhysicsButNotRealTime)
{
    runtime.Tick(2.0f);
    EXPECT_FLOAT_EQ(Engine::Time::DeltaTime(), Engine::Time::MaximumDelta);
    // The cap applies to the scaled delta only; the unscaled one reports the full 2 s.
    EXPECT_FLOAT_EQ(Engine::Time::UnscaledDeltaTime(), 2.0f);
    std::uint64_t steps = Engine::Time::FixedStepCount();
    Engine::Time::SetTimeScale(0.0f);
    runtime.RunHeadless(10);
    EXPECT_EQ(Engine::Time::FixedStepCount(), steps);
    EXPECT_FLOAT_EQ(Engine::Time::DeltaTime(), 0.0f);
    EXPECT_GT(Engine::Time::UnscaledDeltaTime(), 0.0f);
}

TEST_F(FrameLoopTest, DelayedCallInRealTimeRunsWhileTheTimeScaleIsZero)
{
    Engine::Time::SetTimeScale(0.0f);
    bool real = false, scaled = false;
    Engine::Tweens::DelayedCall(0.1f, [&] { real = true; }).SetUnscaled(true);
    Engine::Tweens::DelayedCall(0.1f, [&] { scaled = true; });
    // Ten frames last about 0.17 s, past the 0.1 s delay in real time, while the scaled clock
    // stands still.
    runtime.RunHeadless(10);
    EXPECT_TRUE(real);
    EXPECT_FALSE(scaled);
}

TEST_F(FrameLoopTest, DeferredDestroyOfAComponentHappensAfterTheFrameItWasAskedIn)
{
    SceneObject& object = SceneObject::Create("A");
    auto& r = object.AddComponent<TestSupport::Recorder>("a");
    runtime.Tick(Runtime::HeadlessDelta);
    Calls().clear();
    Engine::Destroy(r);
    // Destroy only queues the component, so a handle to it is still valid until the next tick has
    // run.
    EXPECT_TRUE(Engine::Handle<TestSupport::Recorder>(&r));
    Engine::Handle<TestSupport::Recorder> handle(&r);
    runtime.Tick(Runtime::HeadlessDelta);
    EXPECT_FALSE(handle);
    EXPECT_TRUE(object.Components().empty());
}
