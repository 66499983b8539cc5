/*
 * Drives a service that relays the phases of a frame to subscribers and hosts routines that
 * survive scene changes. Tests create it through CreateService(), subscribe lambdas that record
 * into `calls` or a counter, then tick the runtime and compare what was recorded. Instance()
 * refers to the first service created, and a further one must not replace it.
 */
#include "support/TempContent.h"

#include "core/time/MonoHelpers.h"

#include "engine/content/SceneLoader.h"
#include "engine/core/Runtime.h"
#include "engine/routine/FrameRoutine.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Nimbra::MonoHelpers;
using Strings = std::vector<std::string>;

namespace {

class MonoHelpersTest : public ::testing::Test {
protected:
    MonoHelpers& CreateService()
    {
        // Adding the component sets Instance() at once; no tick is needed in between.
        Engine::SceneObject::Create("MonoHelpers").AddComponent<MonoHelpers>();
        EXPECT_NE(MonoHelpers::Instance(), nullptr);
        return *MonoHelpers::Instance();
    }

    TestSupport::TempContent content{{{"scenes/First.json", R"({ "objects": [ { "name": "Here" } ] })"},
                                      {"scenes/Second.json", R"({ "objects": [ { "name": "There" } ] })"}}};
    Engine::Runtime runtime;
    Strings calls;
};

/// A plain scene component to host a routine on.
class Host : public Engine::Component {};

// The loop never finishes by itself, so it runs until it is stopped or its host goes. `frames` is
// kept by reference, so the counter has to outlive the routine's last pass.
Engine::FrameRoutine CountFrames(int& frames)
{
    for (;;) {
        ++frames;
        co_await Engine::NextFrame();
    }
}

} // namespace

TEST_F(MonoHelpersTest, RaisesEachListInItsPhaseOfTheFrame)
{
    MonoHelpers& helpers = CreateService();
    // Subscribed in the reverse of frame order, so the result can only come from the phases and
    // not from the order of subscription.
    helpers.SubscribeOnLateUpdate([this] { calls.push_back("late"); });
    helpers.SubscribeOnUpdate([this] { calls.push_back("update"); });
    helpers.SubscribeOnFixedUpdate([this] { calls.push_back("fixed"); });

    // 0.045 s holds two whole steps of 0.02 s with 0.005 s left over, so "fixed" comes twice
    // before the single "update" and "late".
    runtime.Tick(0.045f); // two physics steps of 0.02 s
    EXPECT_EQ(calls, (Strings{"fixed", "fixed", "update", "late"}));
}

TEST_F(MonoHelpersTest, SubscribersRunInOrderAndChangesDuringARaiseWaitForTheNext)
{
    MonoHelpers& helpers = CreateService();
    std::uint64_t first = helpers.SubscribeOnUpdate([&] {
        calls.push_back("a");
        helpers.SubscribeOnUpdate([&] { calls.push_back("late joiner"); });
    });
    helpers.SubscribeOnUpdate([&] { calls.push_back("b"); });

    runtime.Tick(Engine::Runtime::HeadlessDelta);
    EXPECT_EQ(calls, (Strings{"a", "b"}));

    // The first callback adds another joiner on each raise. Removing it before the second tick
    // leaves exactly one joiner, which runs after "b" because it subscribed later.
    helpers.UnsubscribeOnUpdate(first);
    calls.clear();
    runtime.Tick(Engine::Runtime::HeadlessDelta);
    EXPECT_EQ(calls, (Strings{"b", "late joiner"}));
}

TEST_F(MonoHelpersTest, DebugDrawingIsRaisedOnlyWhenAskedFor)
{
    MonoHelpers& helpers = CreateService();
    std::uint64_t token = helpers.SubscribeOnDebugDrawEvent([this] { calls.push_back("draw"); });
    // Ordinary frames must not raise this list; only DrawDebugShapes() does.
    runtime.RunHeadless(3);
    EXPECT_TRUE(calls.empty());
    helpers.DrawDebugShapes();
    helpers.UnsubscribeOnDebugDrawEvent(token);
    // The token is already unsubscribed, so this raise adds nothing and a single "draw" remains.
    helpers.DrawDebugShapes();
    EXPECT_EQ(calls, (Strings{"draw"}));
}

TEST_F(MonoHelpersTest, RoutineHostedByTheServiceOutlivesASceneSwitch)
{
    Engine::SceneLoader::Current().LoadScene("First");
    MonoHelpers& helpers = CreateService();
    int serviceFrames = 0;
    int sceneFrames = 0;
    Engine::RoutineHandle routine = helpers.StartRoutine(CountFrames(serviceFrames));
    Engine::World::Current().ActiveScene().Find("/Here")->AddComponent<Host>().StartRoutine(CountFrames(sceneFrames));

    Engine::SceneLoader::Current().LoadScene("Second");
    // Read after the switch, so passes made before or during loading don't affect the count of
    // three frames.
    const int serviceBefore = serviceFrames;
    runtime.RunHeadless(3);
    EXPECT_EQ(serviceFrames, serviceBefore + 3);
    EXPECT_TRUE(routine.IsRunning());
    EXPECT_EQ(sceneFrames, 1) << "a routine on a scene object ends with its scene";

    helpers.StopRoutine(routine);
    runtime.RunHeadless(1);
    EXPECT_EQ(serviceFrames, serviceBefore + 3);
}

TEST_F(MonoHelpersTest, ASecondInstanceSwitchesOffAtOnceAndGoesAtTheEndOfTheFrame)
{
    MonoHelpers& first = CreateService();
    int updates = 0;
    first.SubscribeOnUpdate([&] { ++updates; });

    Engine::SceneObject& extra = Engine::SceneObject::Create("Extra");
    Engine::Handle<Engine::SceneObject> handle(&extra);
    MonoHelpers& second = extra.AddComponent<MonoHelpers>();
    // The rejected instance still accepts a subscription, but its object is inactive, so this
    // callback never runs and `updates` ends at 1 rather than 2.
    second.SubscribeOnUpdate([&] { ++updates; });
    EXPECT_FALSE(extra.ActiveSelf());
    // The object is switched off yet still exists here; the handle becomes empty only after the
    // tick.
    EXPECT_TRUE(handle);
    EXPECT_EQ(MonoHelpers::Instance(), &first);

    runtime.Tick(Engine::Runtime::HeadlessDelta);
    EXPECT_FALSE(handle);
    EXPECT_EQ(updates, 1);
}
