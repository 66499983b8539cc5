#include "app/autopilot/RaceSteering.h"

#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using App::AutopilotGoal;
using App::RaceSteering;
using Engine::Vec3;

constexpr float LaneX = 1.0f;
constexpr float Aim = 10.0f;

/// What lies on the lane besides the stairs, relative to where the step is aimed.
struct Thing {
    int layer;
    const char* name;
    float fromAim;
    float length;
};

struct Case {
    const char* what;
    AutopilotGoal goal;
    std::vector<Thing> lane;
    /// Where the landing should be wished for, relative to the aim, give or take `within`.
    float wishFromAim;
    float within;
};

// The stairs run under the whole lane except where a case opens a water gap.
class RaceSteeringTest : public ::testing::TestWithParam<Case> {
protected:
    Engine::SceneObject& Block(const std::string& name, int layer, Vec3 center, Vec3 size, bool trigger = false)
    {
        Engine::SceneObject& o = Engine::SceneObject::Create(name);
        o.SetLayer(layer);
        o.GetTransform().SetPosition(center);
        auto& box = o.AddComponent<Engine::BoxCollider>();
        box.SetSize(size);
        box.SetIsTrigger(trigger);
        return o;
    }
    /// Stairs from z 0 to 40, with a gap over [gapFrom, gapTo).
    void Stairs(float gapFrom, float gapTo)
    {
        if (gapFrom > 0.0f) {
            Block("Stair", 9, {LaneX, -0.2f, gapFrom * 0.5f}, {2.0f, 0.4f, gapFrom});
        }
        const float from = gapFrom > 0.0f ? gapTo : 0.0f;
        Block("Stair", 9, {LaneX, -0.2f, (from + 40.0f) * 0.5f}, {2.0f, 0.4f, 40.0f - from});
        Block("Water", 14, {LaneX, -3.0f, 20.0f}, {4.0f, 0.4f, 80.0f});
    }

    Engine::Runtime runtime;
    Engine::RandomStream random{3};
};

TEST_P(RaceSteeringTest, TheWishedLandingAvoidsDangerTakesGemsAndStretchesTheStep)
{
    const Case& c = GetParam();
    float gapFrom = 0.0f;
    float gapTo = 0.0f;
    for (const Thing& t : c.lane) {
        if (t.layer == 14) {
            gapFrom = Aim + t.fromAim;
            gapTo = gapFrom + t.length;
        } else if (t.layer == 12) {
            Block(t.name, 12, {LaneX, 0.6f, Aim + t.fromAim}, {1.6f, 1.2f, t.length});
        } else {
            Block(t.name, t.layer, {LaneX, 0.3f, Aim + t.fromAim}, {0.5f, 0.6f, t.length}, true);
        }
    }
    Stairs(gapFrom, gapTo);
    runtime.Tick(Engine::Runtime::HeadlessDelta);

    RaceSteering steering(App::AutopilotSkill::FromLevel(1.0f), c.goal, random);
    float firstDrag = 0.0f;
    for (int frame = 0; frame < 20; ++frame) {
        const float drag = steering.Frame({LaneX, 10.0f, Aim});
        if (firstDrag == 0.0f) {
            firstDrag = drag;
        }
    }
    ASSERT_TRUE(steering.Target()) << c.what;
    EXPECT_NEAR(*steering.Target() - Aim, c.wishFromAim, c.within) << c.what;
    // Drag up to land further, down to land shorter.
    if (std::abs(c.wishFromAim) >= 0.5f) {
        EXPECT_GT(firstDrag * c.wishFromAim, 0.0f) << c.what << ": first drag " << firstDrag;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lanes, RaceSteeringTest,
    ::testing::Values(
        Case{"a clear lane: as long a step as the eye reaches", AutopilotGoal::Win, {}, 3.0f, 0.01f},
        Case{"a wall on the aim and water beyond it: back off short of the wall",
             AutopilotGoal::Win, {{12, "Wall", 0.0f, 0.3f}, {14, "Gap", 0.8f, 4.0f}}, -0.8f, 0.3f},
        Case{"water under the aim and beyond: back onto the stairs before it",
             AutopilotGoal::Win, {{14, "Gap", -0.5f, 5.0f}}, -0.8f, 0.3f},
        // Touching is enough: half the gem's length and a ring's radius.
        Case{"a gem just ahead with water past it: land on the gem",
             AutopilotGoal::Win, {{13, "Gem", 0.6f, 0.5f}, {14, "Gap", 1.4f, 4.0f}}, 0.6f, 0.45f},
        Case{"a puddle just ahead of a gap: land short of it rather than wade in",
             AutopilotGoal::Win, {{13, "Puddle", 0.8f, 1.2f}, {14, "Gap", 1.8f, 4.0f}}, -0.3f, 0.31f},
        Case{"crumbling ground on the aim and water beyond: land on the stairs short of it",
             AutopilotGoal::Win, {{10, "Crumbling", 0.0f, 1.0f}, {14, "Gap", 0.5f, 4.0f}}, -0.9f, 0.35f},
        Case{"crashing on purpose: straight at the wall",
             AutopilotGoal::Crash, {{12, "Wall", 1.6f, 0.3f}}, 1.6f, 0.21f}));

} // namespace

namespace {

/// A lane of stairs long enough for a few hundred metres of racing, over water.
class RaceSteeringRaces : public ::testing::Test {
protected:
    void SetUp() override
    {
        Engine::SceneObject& stairs = Engine::SceneObject::Create("Stair");
        stairs.SetLayer(9);
        stairs.GetTransform().SetPosition({LaneX, -0.2f, 200.0f});
        stairs.AddComponent<Engine::BoxCollider>().SetSize({2.0f, 0.4f, 400.0f});
        runtime.Tick(Engine::Runtime::HeadlessDelta);
    }

    /// One race as the marker shows it: every 45 frames the Spirel flips and the marker glides to the
    /// new aim; a pixel of drag lengthens the step by `metresPerPixel`. The drags the steering made.
    static std::vector<float> Race(RaceSteering& steering, float metresPerPixel)
    {
        steering.Reset();
        std::vector<float> drags;
        float front = 5.0f;
        float step = 3.0f;
        float shown = front + step;
        for (int frame = 0; frame < 900; ++frame) {
            const float drag = steering.Frame({LaneX, 10.0f, shown});
            drags.push_back(drag);
            step = std::clamp(step + drag * metresPerPixel, 2.0f, 6.0f);
            if (frame % 45 == 44) {
                front += step;
            }
            shown += (front + step - shown) * 0.3f;
        }
        return drags;
    }

    Engine::Runtime runtime;
};

TEST_F(RaceSteeringRaces, TheFifthRaceInARowPlaysAsAFreshPlayersFirst)
{
    // Four races on a touchy drag teach a drag scale, glide and flip length the fifth must not inherit.
    Engine::RandomStream random{5};
    RaceSteering steering(App::AutopilotSkill::FromLevel(0.75f), AutopilotGoal::Win, random);
    for (int race = 0; race < 4; ++race) {
        Race(steering, 0.15f);
    }
    Engine::RandomStream fresh = random;
    RaceSteering newcomer(App::AutopilotSkill::FromLevel(0.75f), AutopilotGoal::Win, fresh);
    const std::vector<float> fifth = Race(steering, 0.02f);
    const std::vector<float> first = Race(newcomer, 0.02f);
    ASSERT_EQ(fifth.size(), first.size());
    int dragged = 0;
    for (std::size_t frame = 0; frame < first.size(); ++frame) {
        ASSERT_EQ(fifth[frame], first[frame]) << "frame " << frame;
        dragged += first[frame] != 0.0f ? 1 : 0;
    }
    EXPECT_GT(dragged, 20) << "the race was steered at all";
}

} // namespace
