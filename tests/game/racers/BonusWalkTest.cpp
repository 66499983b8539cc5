#include "RacerFixture.h"

#include "spirel/SpirelAnimation.h"
#include "spirel/SpirelRing.h"
#include "track/BonusPoint.h"
#include "track/BonusSection.h"

namespace RacerTest {
namespace {

using Engine::Vec3;
using Game::PlayerState;
using Game::SpirelState;

class BonusWalk : public RacerScene {
protected:
    FakeBonusSection bonus;

    TestRacer& Racer(float z)
    {
        Box("Ground", Stairs, {0.0f, -0.2f, 45.0f}, {6.0f, 0.4f, 110.0f});
        TestRacer& racer = AddRacer<TestRacer>("Player", {1.0f, 0.0f, z}, {});
        racer.SetBonusPlatforms(&bonus);
        return racer;
    }
};

// {front end z, further step starts planned, step}; minimum step 2, platform 0 on z 20.
struct PlanCase {
    float front;
    int steps;
    float step;
};
void PrintTo(const PlanCase& c, std::ostream* os) { *os << "front " << c.front; }

class BonusPlan : public BonusWalk, public ::testing::WithParamInterface<PlanCase> {};

TEST_P(BonusPlan, PlansTheStepsBeforePlatformZeroFromTheFrontEnd)
{
    const PlanCase& c = GetParam();
    bonus.platformZ = {20.0f};
    TestRacer& racer = Racer(c.front - 2.0f);
    StartGame();
    ASSERT_NEAR(racer.GetSpirel()->EndPoint().z, c.front, 1e-4f);
    racer.SpirelFinishStepCallback(true);
    EXPECT_EQ(racer.StepsToBonusSection(), c.steps);
    EXPECT_EQ(racer.FinishedStepsToBonusSection(), 1);
    Frame(15);
    EXPECT_NEAR(racer.SpirelSettings()->CurrentStep(), c.step, 1e-4f);
}

// a = (20 - 2 - front) / 2: 4.25 plans three and a step of 2.5; 4 exactly plans four at the minimum.
// Within two shortest steps of platform 0, or past it, the next step goes onto the platform (at least
// the shortest step long).
INSTANTIATE_TEST_SUITE_P(Fronts, BonusPlan,
                         ::testing::Values(PlanCase{9.5f, 3, 2.5f}, PlanCase{10.0f, 4, 2.0f},
                                           PlanCase{8.7f, 3, 3.3f}, PlanCase{16.5f, 0, 3.5f},
                                           PlanCase{19.0f, 0, 2.0f}, PlanCase{21.0f, 0, 2.0f}));

struct WalkCase {
    int reachable;
    float lastZ;
    std::vector<std::string> calls;
};
void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.reachable << " reachable"; }

class BonusWalkTo : public BonusWalk, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(BonusWalkTo, WalksOntoEachReachablePlatformAndStandsOnTheLast)
{
    const WalkCase& c = GetParam();
    bonus.platformZ = {20.0f, 24.0f, 28.0f};
    bonus.reachable = c.reachable;
    TestRacer& racer = Racer(0.0f);
    StartGame();
    StartRace();
    Game::Spirel& spirel = *racer.GetSpirel();
    Engine::SceneObject& finish = Engine::SceneObject::Create("Finish");
    Game::SpirelRing& ring = *spirel.Animation()->ActiveRing(0);
    ring.CallFinish(finish); // as the finish trigger reports it
    EXPECT_TRUE(racer.Finished());
    EXPECT_EQ(racer.PlayerState(), PlayerState::AutomaticMovement);
    EXPECT_EQ(spirel.SpirelState(), SpirelState::Moving);

    ASSERT_TRUE(FramesUntil([&] { return !bonus.calls.empty() && bonus.calls.back().rfind("last", 0) == 0; },
                            60 * 30));
    // A second finish contact changes nothing.
    const int planned = racer.StepsToBonusSection();
    ring.CallFinish(finish); // as the finish trigger reports it
    EXPECT_EQ(racer.StepsToBonusSection(), planned);
    Frame(60 * 2);
    EXPECT_EQ(bonus.calls, c.calls);
    EXPECT_EQ(spirel.SpirelState(), SpirelState::Fixed);
    EXPECT_EQ(racer.PlayerState(), PlayerState::AutomaticMovement);
    // The landing ring touches the platform a little before its arc ends (more so in a long, slow flip),
    // so the front end stands just short of the platform's middle, well on it.
    EXPECT_NEAR(spirel.EndPoint().z, c.lastZ, 0.25f);
    ASSERT_TRUE(racer.LastBonusPoint().has_value());
    EXPECT_EQ(racer.LastBonusPoint()->ID, c.reachable - 1);
}

INSTANTIATE_TEST_SUITE_P(Lanes, BonusWalkTo,
                         ::testing::Values(WalkCase{1, 20.0f, {"last 0"}},
                                           WalkCase{2, 24.0f, {"effect 0", "last 1"}},
                                           WalkCase{3, 28.0f, {"effect 0", "animation 0", "effect 1", "last 2"}}),
                         [](const auto& info) { return std::to_string(info.param.reachable) + "Reachable"; });

TEST_F(BonusWalk, AFinishLandingJustShortOfPlatformZeroStillEndsTheWalkOnIt)
{
    // The step that crosses the line lands 1 short of platform 0, less than one shortest step (2).
    bonus.platformZ = {20.0f, 24.0f};
    bonus.reachable = 1;
    TestRacer& racer = Racer(15.0f);
    StartGame();
    StartRace();
    Game::Spirel& spirel = *racer.GetSpirel();
    Engine::SceneObject& finish = Engine::SceneObject::Create("Finish");
    spirel.Animation()->ActiveRing(0)->CallFinish(finish);
    ASSERT_TRUE(FramesUntil([&] { return !bonus.calls.empty(); }, 60 * 30))
        << "the walk never reached the platforms; front end at " << spirel.EndPoint().z;
    EXPECT_EQ(bonus.calls, std::vector<std::string>{"last 0"});
    // The shortest step carries it past the platform's middle, still on it (a platform is 3 long).
    EXPECT_NEAR(spirel.EndPoint().z, 20.0f, 1.5f);
}

TEST_F(BonusWalk, WalksTheTracksBonusSectionOnItsOwnLane)
{
    Engine::SceneObject& object =
        Engine::Instantiate(*Engine::Resources::Load<Engine::ObjectTemplate>("track/BonusSection"));
    Game::BonusSection& section = *object.GetComponent<Game::BonusSection>();
    object.GetTransform().SetPosition({0.0f, 0.0f, 30.0f});
    section.GenerateBonusPoints();
    section.ActivateBonusSection(); // no gems: platform 0 is the highest reachable
    Box("Ground", Stairs, {0.0f, -0.2f, 45.0f}, {6.0f, 0.4f, 110.0f});
    TestRacer& racer = AddRacer<TestRacer>("Player", {1.0f, 0.0f, 0.0f}, {.bonusSection = &section});
    StartGame();
    Game::IBonusPlatforms& lane = *racer.BonusPlatforms();
    Game::BonusPoint& first = *section.GetBonusPointPosition(0, Game::PlayerType::Player);
    const std::optional<Game::BonusPlatform> platform = lane.GetBonusPointPosition(0, Game::PlayerType::Player);
    ASSERT_TRUE(platform.has_value());
    EXPECT_EQ(platform->ID, 0);
    EXPECT_EQ(platform->position, first.GetTransform().Position());
    EXPECT_FLOAT_EQ(platform->Mult, first.Mult());
    EXPECT_FALSE(lane.GetBonusPointPosition(1, Game::PlayerType::Player).has_value());

    racer.MakeBonusStep();
    ASSERT_TRUE(racer.LastBonusPoint().has_value());
    EXPECT_EQ(racer.LastBonusPoint()->ID, 0);
    EXPECT_FALSE(first.LoopingEffects());
    racer.MakeBonusStep(); // nothing beyond platform 0: the walk ends there
    EXPECT_EQ(racer.GetSpirel()->SpirelState(), Game::SpirelState::Fixed);
    EXPECT_TRUE(first.LoopingEffects()) << "the last platform reached loops its effect";
}

} // namespace
} // namespace RacerTest
