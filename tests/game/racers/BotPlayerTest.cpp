#include "RacerFixture.h"

#include "spirel/SpirelAnimation.h"
#include "spirel/SpirelRing.h"
#include "track/Wall.h"

namespace RacerTest {
namespace {

using Engine::Vec3;
using Game::PlayerState;
using Game::SpirelState;

class BotScene : public RacerScene {
protected:
    /// The bot, on x -1 unless told, with probe spheres of 0.3 against the wall layer.
    TestBot& Bot(Vec3 position = {-1.0f, 0.0f, 0.0f}, Game::PlayerBase* player = nullptr)
    {
        return AddRacer<TestBot>("Bot", position, {.type = Game::PlayerType::Bot}, [player](TestBot& bot) {
            SpirelTest::SetFields(bot, R"({"_sphereOverlapRadius": 0.3, "_dangerousLayers": [12]})");
            bot.SetPlayer(player);
        });
    }
    /// Level ground on both lanes from z `from` to `to`, top at y 0.
    static void Ground(float from, float to)
    {
        Box("Ground", Stairs, {0.0f, -0.2f, (from + to) * 0.5f}, {6.0f, 0.4f, to - from});
    }
};

struct PlanCase {
    const char* name;
    std::function<void(BotScene&)> build;
    float step;
    int candidates;
};
void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.name; }

class BotPlan : public BotScene, public ::testing::WithParamInterface<PlanCase> {
public:
    // Lets the table reach the fixture's builders.
    static void Flat(BotScene&) { Ground(-10.0f, 100.0f); }
    static void Gap(BotScene&) { Ground(-10.0f, 7.1f); }
    static void WallAtAim(BotScene&)
    {
        Ground(-10.0f, 100.0f);
        Wall({-1.0f, 1.0f, 4.0f}, {1.8f, 2.0f, 0.3f});
    }
    static void TrackWallBehindTheLongestLanding(BotScene&)
    {
        Ground(-10.0f, 100.0f);
        Box("TrackWall", Walls, {-1.0f, 0.6f, 7.5f}, {1.6f, 1.2f, 0.3f}).AddComponent<Game::Wall>();
    }
    static void WallOnTheOtherLane(BotScene&)
    {
        Ground(-10.0f, 100.0f);
        Wall({1.0f, 0.6f, 7.5f}, {1.6f, 1.2f, 0.3f});
    }
    static void Stairs(BotScene&) { Staircase(); }
};

// The bot stands with its rear end on z 0 and its front end on z 2, aiming one minimum step (2) ahead.
TEST_P(BotPlan, PlansFromTheFrontEndWithAtMostFiveQueriesPerCandidate)
{
    const PlanCase& c = GetParam();
    c.build(*this);
    TestBot& bot = Bot();
    StartGame(); // the reset plans once
    const auto& settings = *bot.SpirelSettings();
    ASSERT_FLOAT_EQ(settings.CurrentStep(), settings.MinStep());

    const float step = bot.ChangeNextStepSize();
    EXPECT_NEAR(step, c.step, 1e-3f);
    EXPECT_EQ(bot.LastPlanCandidates(), c.candidates);
    // At least one cast and at most five casts or queries per candidate.
    EXPECT_LE(bot.LastPlanQueries(), 5 * bot.LastPlanCandidates());
    EXPECT_GE(bot.LastPlanQueries(), bot.LastPlanCandidates());
    // The plan goes through the delayed step change.
    Frame(15);
    EXPECT_NEAR(settings.CurrentStep(), c.step, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Tracks, BotPlan,
    ::testing::Values(PlanCase{"LevelGroundTakesTheMaximumAtOnce", BotPlan::Flat, 6.0f, 1},
                      PlanCase{"GapShrinksTheStepUntilTheRayFindsGround", BotPlan::Gap, 5.0f, 6},
                      // The longest step's arch stands well over a 2 m wall two metres on.
                      PlanCase{"WallAtTheAimIsClearedByTheLongestStepsArch", BotPlan::WallAtAim, 6.0f, 1},
                      // The falling end would clip a wall less than a metre behind the landing spot.
                      PlanCase{"WallJustBehindTheLongestLandingShortensTheStepClearOfIt",
                               BotPlan::TrackWallBehindTheLongestLanding, 4.8f, 7},
                      PlanCase{"WallOnTheOtherLaneIsNone", BotPlan::WallOnTheOtherLane, 6.0f, 1},
                      PlanCase{"StaircaseDownTakesTheMaximum", BotPlan::Stairs, 6.0f, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BotScene, WalksDownTheStaircaseWithItsPlannedStepsWithoutBreaking)
{
    Staircase();
    TestBot& bot = Bot();
    StartGame();
    StartRace();
    Game::Spirel& spirel = *bot.GetSpirel();
    std::vector<Vec3> landings{spirel.EndPoint()};
    FramesUntil(
        [&] {
            if (spirel.EndPoint() != landings.back()) {
                landings.push_back(spirel.EndPoint());
            }
            return spirel.EndPoint().z > 30.0f || spirel.SpirelState() == SpirelState::Destroyed;
        },
        60 * 30);
    EXPECT_NE(spirel.SpirelState(), SpirelState::Destroyed);
    EXPECT_GT(spirel.EndPoint().z, 30.0f);
    EXPECT_TRUE(bot.respawnedAt.empty());
    for (std::size_t i = 1; i < landings.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "landing " << i << " at z " << landings[i].z);
        // Each landing stands on a stair top, one planned step (between the minimum and the maximum) on.
        const float z = landings[i].z;
        const float top = z < 3.0f ? 0.0f : -0.4f * std::ceil((z - 3.0f) / 2.0f);
        EXPECT_NEAR(landings[i].y, top, 1e-3f);
        EXPECT_GE(z - landings[i - 1].z, bot.SpirelSettings()->MinStep() - 1e-3f);
        EXPECT_LE(z - landings[i - 1].z, bot.SpirelSettings()->CurrentMaxStep() + 1e-3f);
    }
}

TEST_F(BotScene, RespawnsWithItsPlannedStepAndIsLeftLyingAfterTheThirdFailure)
{
    Ground(-10.0f, 200.0f);
    TestBot& bot = Bot();
    StartGame();
    StartRace();
    Game::Spirel& spirel = *bot.GetSpirel();
    // Far off the track, clear of the planner's path box.
    Engine::SceneObject& wall = Wall({50.0f, -30.0f, 0.0f});
    const auto& settings = *bot.SpirelSettings();
    for (int death = 1; death <= 3; ++death) {
        SCOPED_TRACE(testing::Message() << "death " << death);
        Frame(20);
        bot.StopSpirel(wall, *spirel.Animation()->ActiveRing(0));
        EXPECT_EQ(spirel.SpirelState(), SpirelState::Destroyed);
        EXPECT_EQ(bot.PlayerState(), PlayerState::Standing);
        if (death == 3) {
            break;
        }
        ASSERT_TRUE(FramesUntil([&] { return bot.respawnedAt.size() == static_cast<std::size_t>(death); }, 60));
        // Laid out with the step planned from where it lay: the maximum on level ground, not the minimum.
        EXPECT_NEAR(settings.CurrentStep(), settings.CurrentMaxStep(), 1e-3f);
        ASSERT_TRUE(FramesUntil([&] { return bot.PlayerState() == PlayerState::Moving; }, 120));
        EXPECT_EQ(spirel.SpirelState(), SpirelState::Moving);
    }
    const Vec3 lying = spirel.EndPoint();
    Frame(60 * 3);
    EXPECT_EQ(bot.respawnedAt.size(), 2u);
    EXPECT_EQ(spirel.SpirelState(), SpirelState::Destroyed);
    EXPECT_EQ(bot.PlayerState(), PlayerState::Standing);
    EXPECT_EQ(spirel.EndPoint(), lying);
}

TEST_F(BotScene, HaltsFarAheadWaitsBetweenTheThresholdsAndMovesOnWhenTheRacerComesClose)
{
    Ground(-60.0f, 300.0f);
    TestRacer& player = AddRacer<TestRacer>("Player", {1.0f, 0.0f, -30.0f}, {});
    player.launchable = false;
    TestBot& bot = Bot({-1.0f, 0.0f, 0.0f}, &player);
    StartGame();
    StartRace();
    Game::Spirel& spirel = *bot.GetSpirel();
    const auto lead = [&] { return spirel.CurveMiddlePoint().z - player.Position().z; };
    ASSERT_GE(lead(), 20.0f);

    // Halted at the landing that ends the flight in progress.
    Frame(60 * 3);
    EXPECT_EQ(spirel.SpirelState(), SpirelState::Fixed);
    EXPECT_EQ(bot.PlayerState(), PlayerState::Moving);
    const Vec3 halted = spirel.EndPoint();
    EXPECT_LE(halted.z, 2.0f + 6.0f + 1e-3f);

    // {lead wanted, whether the bot steps on}
    struct Case {
        float lead;
        bool moves;
    };
    const Case cases[] = {{15.0f, false}, {10.5f, false}, {10.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "lead " << c.lead);
        const float middle = spirel.CurveMiddlePoint().z;
        // Lay the human racer's Spirel out so that its middle point sits `lead` behind the bot's.
        const float offset = player.Position().z - player.GetTransform().Position().z;
        player.GetTransform().SetPosition({1.0f, 0.0f, middle - c.lead - offset});
        player.ResetComponent();
        ASSERT_NEAR(lead(), c.lead, 1e-3f);
        Frame(30);
        EXPECT_EQ(spirel.SpirelState() == SpirelState::Moving, c.moves);
        EXPECT_EQ(spirel.EndPoint() == halted, !c.moves);
    }
}

TEST_F(BotScene, KeepsNoDistanceOutsideGameplay)
{
    Ground(-60.0f, 300.0f);
    TestRacer& player = AddRacer<TestRacer>("Player", {1.0f, 0.0f, -30.0f}, {});
    player.launchable = false;
    TestBot& bot = Bot({-1.0f, 0.0f, 0.0f}, &player);
    StartGame();
    StartRace();
    game->SetGameState(Game::GameState::Pause);
    Frame(60 * 3);
    EXPECT_EQ(bot.GetSpirel()->SpirelState(), SpirelState::Moving);
    EXPECT_GT(bot.GetSpirel()->EndPoint().z, 14.0f);
}

} // namespace
} // namespace RacerTest

namespace RacerTest {
namespace {

TEST_F(BotScene, NextStepHeightTellsARiserARiseAndADrop)
{
    Ground(-10.0f, 100.0f);
    // A riser 0.3 ahead of the point at z 10, rising to y 1.
    Box("Riser", Stairs, {-1.0f, 0.5f, 10.5f}, {1.0f, 1.0f, 0.4f});
    TestBot& bot = Bot();
    StartGame();
    struct Case {
        Engine::Vec3 spirel, next;
        int expected;
    };
    const Case cases[] = {
        {{-1.0f, 0.0f, 10.0f}, {-1.0f, 1.0f, 11.0f}, 1},  // up, the riser blocks the way
        {{-1.0f, 0.0f, 20.0f}, {-1.0f, 1.0f, 21.0f}, 0},  // up, nothing in the way
        {{-1.0f, 0.0f, 20.0f}, {-1.0f, 0.5f, 21.0f}, 0},  // exactly the threshold up, clear
        {{-1.0f, 0.0f, 20.0f}, {-1.0f, -0.5f, 21.0f}, 2}, // exactly the threshold down
        {{-1.0f, 0.0f, 20.0f}, {-1.0f, -0.4f, 21.0f}, 0}, // too small to count
        {{-1.0f, 0.0f, 10.0f}, {-1.0f, 0.4f, 11.0f}, 0},  // too small to look for the riser
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bot.CheckNextStepHeight(c.spirel, c.next), c.expected)
            << "from y " << c.spirel.y << " z " << c.spirel.z << " to y " << c.next.y;
    }
}

} // namespace
} // namespace RacerTest

namespace RacerTest {
namespace {

TEST_F(BotScene, TemplateMakesABotOnItsLaneThatStepsDownTheStaircase)
{
    Staircase();
    Engine::SceneObject& object =
        Engine::Instantiate(*Engine::Resources::Load<Engine::ObjectTemplate>("racers/BotRacer"));
    Game::BotPlayer& bot = *object.GetComponent<Game::BotPlayer>();
    EXPECT_EQ(bot.PlayerType(), Game::PlayerType::Bot);
    EXPECT_EQ(bot.GetCollectedItemsReceiver(), Game::CollectedItemsReceiver::Bot);
    ASSERT_NE(bot.RingsPool(), nullptr);
    ASSERT_NE(bot.GetSpirel(), nullptr);
    StartGame();
    EXPECT_EQ(bot.UsedCheckpoints(), (std::vector<int>{0, 0}));
    StartRace();
    ASSERT_TRUE(FramesUntil([&] { return bot.GetSpirel()->EndPoint().z > 20.0f; }, 60 * 20));
    EXPECT_NE(bot.GetSpirel()->SpirelState(), Game::SpirelState::Destroyed);
    EXPECT_FLOAT_EQ(bot.GetSpirel()->EndPoint().x, -1.0f);
}

} // namespace
} // namespace RacerTest
