/*
 * Checks a service that controls pausing and time scale on top of the engine's global scale. It
 * remembers the requested scale separately from the engine's, which stays at zero during a pause,
 * and resuming writes the remembered value back. The fixture records both kinds of event as text
 * in one list, so tests can compare their order as well as their values.
 */
#include "core/time/TimeManager.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Nimbra::ITimeManager;
using Nimbra::TimeManager;

namespace {

class TimeManagerTest : public ::testing::Test {
protected:
    /// Creates the service while the engine runs at `engineScale`.
    ITimeManager& CreateService(float engineScale = 1.0f)
    {
        // The service reads the engine's scale when it is created, so the scale must be set before
        // the component is added.
        Engine::Time::SetTimeScale(engineScale);
        Engine::SceneObject::Create("TimeManager").AddComponent<TimeManager>();
        ITimeManager* service = TimeManager::Instance();
        EXPECT_NE(service, nullptr);
        // Subscribing comes after creation, so `events` holds only what the test itself causes.
        service->SubscribeOnPauseEvent([this](bool paused) { events.push_back(paused ? "pause true" : "pause false"); });
        // std::to_string writes six decimals, so cutting to four characters turns 0.500000 into
        // "0.50".
        service->SubscribeOnTimescaleChangedEvent(
            [this](float scale) { events.push_back("scale " + std::to_string(scale).substr(0, 4)); });
        return *service;
    }

    Engine::Runtime runtime;
    std::vector<std::string> events;
};

} // namespace

TEST(TimeManagerCreation, TakesTheEngineScaleAtCreationAndStartsPausedOnlyAtZero)
{
    struct Case {
        float engineScale;
        bool paused;
    };
    for (Case c : {Case{1.0f, false}, Case{0.5f, false}, Case{0.0f, true}}) {
        Engine::Runtime runtime; // the previous case's service goes with its runtime
        Engine::Time::SetTimeScale(c.engineScale);
        Engine::SceneObject::Create("TimeManager").AddComponent<TimeManager>();
        ITimeManager* time = TimeManager::Instance();
        ASSERT_NE(time, nullptr);
        EXPECT_EQ(time->LastTimeScale(), c.engineScale);
        EXPECT_EQ(time->IsPaused(), c.paused) << c.engineScale;
        EXPECT_EQ(time->Timescale(), c.engineScale);
    }
}

TEST_F(TimeManagerTest, ScaleWrittenWhilePausedWaitsForTheResume)
{
    ITimeManager& time = CreateService();
    time.SetIsPaused(true);
    // During a pause the value is only remembered, but its event is raised right away, which is
    // why "scale 0.50" comes before "pause false".
    time.SetTimescale(0.5f);
    EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
    EXPECT_EQ(time.Timescale(), 0.0f) << "the engine's scale, not the requested one";
    EXPECT_EQ(time.LastTimeScale(), 0.5f);

    time.SetIsPaused(false);
    EXPECT_EQ(Engine::Time::TimeScale(), 0.5f);
    EXPECT_FALSE(time.IsPaused());
    EXPECT_EQ(events, (std::vector<std::string>{"pause true", "scale 0.50", "pause false"}));
}

TEST_F(TimeManagerTest, RepeatedWritesSetTheEngineAndRaiseAgain)
{
    ITimeManager& time = CreateService();
    time.SetIsPaused(true);
    // Pausing twice raises the event twice; an unchanged value is not filtered out.
    time.SetIsPaused(true);
    time.SetIsPaused(false);

    time.SetTimescale(2.0f);
    Engine::Time::SetTimeScale(1.0f); // someone else touched the engine's clock
    // The service already remembers 2, but the engine is now at 1. Skipping the write because the
    // value is unchanged would leave the engine at 1.
    time.SetTimescale(2.0f);
    EXPECT_EQ(Engine::Time::TimeScale(), 2.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"pause true", "pause true", "pause false", "scale 2.00", "scale 2.00"}));
}

TEST_F(TimeManagerTest, ServiceBornAtZeroResumesToZeroUntilAScaleIsAskedFor)
{
    ITimeManager& time = CreateService(0.0f);
    // The scale remembered from creation is 0, so resuming writes 0 again. The pause is over,
    // though, so the next SetTimescale() reaches the engine directly.
    time.SetIsPaused(false);
    EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
    time.SetTimescale(1.0f);
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
}

TEST_F(TimeManagerTest, ASecondInstanceIsDestroyedAtOnceAndLeavesTheClockAlone)
{
    ITimeManager& first = CreateService();
    // A scale of 0.25 plus a pause makes interference visible: a second service that took over the
    // engine's current scale would replace 0.25 with 0.
    first.SetTimescale(0.25f);
    first.SetIsPaused(true);

    Engine::SceneObject& extra = Engine::SceneObject::Create("Extra");
    Engine::Handle<Engine::SceneObject> handle(&extra);
    // `extra` dangles after this call, so only the handle may be used from here on.
    extra.AddComponent<TimeManager>();
    EXPECT_FALSE(handle) << "gone within its creation, not at the end of the frame";
    EXPECT_EQ(TimeManager::Instance(), &first);
    EXPECT_TRUE(first.IsPaused());
    EXPECT_EQ(first.LastTimeScale(), 0.25f);
    EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
}

TEST_F(TimeManagerTest, PauseStopsScaledTimeOfTheFrameLoop)
{
    ITimeManager& time = CreateService();
    time.SetIsPaused(true);
    const double before = Engine::Time::TimeSinceStart();
    runtime.RunHeadless(5);
    // Exact equality holds because frames at scale zero add nothing to the time.
    EXPECT_EQ(Engine::Time::TimeSinceStart(), before);
    time.SetIsPaused(false);
    runtime.RunHeadless(5);
    EXPECT_GT(Engine::Time::TimeSinceStart(), before);
}
