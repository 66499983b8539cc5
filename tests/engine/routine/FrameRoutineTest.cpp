/*
 * Drives coroutine routines through a headless runtime and checks in which frame each one resumes
 * and what ends it. The routines are members of a component that append to a log, so the log's
 * content after a number of ticks tells how far a body got. A routine starts through StartRoutine,
 * runs on at ticks, and its handle tells whether it is still running.
 */
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Engine::Runtime;
using Engine::SceneObject;

namespace {

class Host : public Engine::Component {
public:
    std::vector<std::string> log;

    Engine::FrameRoutine Steps()
    {
        log.push_back("first");
        co_await Engine::NextFrame();
        log.push_back("second");
        co_await Engine::Seconds(0.5);
        log.push_back("after half a second");
    }

    Engine::FrameRoutine Forever()
    {
        for (;;) {
            log.push_back("tick");
            co_await Engine::NextFrame();
        }
    }

    // Takes a pointer because the caller's handle is assigned after StartRoutine returns, when the
    // first pass has already run. The wait before StopRoutine lets that assignment happen; without
    // it, *self would still be the empty handle.
    Engine::FrameRoutine StopsItself(Engine::RoutineHandle* self)
    {
        co_await Engine::NextFrame();
        log.push_back("before");
        StopRoutine(*self);
        co_await Engine::NextFrame();
        log.push_back("never");
    }

    Engine::FrameRoutine RealTime()
    {
        co_await Engine::RealSeconds(0.1);
        log.push_back("real");
    }
};

class FrameRoutineTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so the runtime must stay first: creating the object
    // and adding the host come after it.
    Runtime runtime;
    SceneObject& object = SceneObject::Create("Host");
    Host& host = object.AddComponent<Host>();
};

} // namespace

TEST_F(FrameRoutineTest, FirstPassRunsInsideTheStartCallThenOnePassPerWait)
{
    Engine::RoutineHandle handle = host.StartRoutine(host.Steps());
    EXPECT_EQ(host.log, (std::vector<std::string>{"first"}));
    runtime.Tick(Runtime::HeadlessDelta);
    EXPECT_EQ(host.log.back(), "second");
    // The half second starts at the tick that logged "second". It is still pending 29 ticks later
    // and over after 31, so the test accepts an end on either the 30th or the 31st.
    runtime.RunHeadless(29);
    EXPECT_EQ(host.log.back(), "second");
    runtime.RunHeadless(2);
    EXPECT_EQ(host.log.back(), "after half a second");
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(FrameRoutineTest, DeactivatingTheHostObjectEndsTheRoutineButDisablingTheComponentDoesNot)
{
    Engine::RoutineHandle handle = host.StartRoutine(host.Forever());
    host.SetEnabled(false);
    runtime.Tick(Runtime::HeadlessDelta);
    // One entry from the start call and one from the tick, which ran although the component was
    // disabled.
    EXPECT_EQ(host.log.size(), 2u);
    EXPECT_TRUE(handle.IsRunning());

    object.SetActive(false);
    EXPECT_FALSE(handle.IsRunning());
    object.SetActive(true);
    runtime.RunHeadless(3);
    EXPECT_EQ(host.log.size(), 2u);
}

TEST_F(FrameRoutineTest, DestroyingTheHostEndsItsRoutines)
{
    Engine::RoutineHandle handle = host.StartRoutine(host.Forever());
    Engine::Destroy(host);
    runtime.Tick(Runtime::HeadlessDelta);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(runtime.GetWorld().Routines().RunningCount(), 0u);
}

TEST_F(FrameRoutineTest, StoppingIsHarmlessWhenEndedAndSafeFromInsideTheRoutine)
{
    Engine::RoutineHandle self;
    self = host.StartRoutine(host.StopsItself(&self));
    runtime.RunHeadless(3);
    EXPECT_FALSE(self.IsRunning());
    EXPECT_EQ(host.log, (std::vector<std::string>{"before"}));
    Engine::RoutineHandle ended = host.StartRoutine(host.Steps());
    runtime.RunHeadless(60);
    host.StopRoutine(ended);
    host.StopRoutine(ended);
    Engine::RoutineHandle empty;
    host.StopRoutine(empty);
}

TEST_F(FrameRoutineTest, RealSecondsIgnoreTheTimeScale)
{
    Engine::Time::SetTimeScale(0.0f);
    host.StartRoutine(host.RealTime());
    runtime.RunHeadless(5);
    EXPECT_TRUE(host.log.empty());
    runtime.RunHeadless(5);
    EXPECT_EQ(host.log, (std::vector<std::string>{"real"}));
}

TEST_F(FrameRoutineTest, EndOfFrameAwaitedDuringTheEndOfFramePassWaitsForTheNextFrame)
{
    int passes = 0;
    struct Counter {
        // As a parameter, the reference is stored in the coroutine's own frame; a lambda's
        // captures would stay in the lambda object.
        static Engine::FrameRoutine Run(int& passes)
        {
            for (;;) {
                co_await Engine::EndOfFrame();
                ++passes;
            }
        }
    };
    host.StartRoutine(Counter::Run(passes));
    runtime.RunHeadless(4);
    // Resuming the new wait within the same pass would loop without end instead of counting one
    // per frame.
    EXPECT_EQ(passes, 4);
}
