#include "BotRace.h"

#include "core/pools/Pool.h"
#include "engine/content/ContentValue.h"
#include "engine/content/FieldReader.h"
#include "engine/scene/SceneObject.h"
#include "flow/RaceEvents.h"

#include <gtest/gtest.h>

namespace BotRaceTest {
namespace {

using Game::SpirelState;

/// The bot on a generated level-0 track (no walls of its own) in one checkpoint zone from start to
/// finish, with walls from the level's pool put where its flight in progress comes down.
class BotOnWalls : public ::testing::Test {
protected:
    RaceRunner setup; // content and preference store
    Engine::Runtime runtime;
    Game::BotPlayer* bot = nullptr;
    Nimbra::Pool* walls = nullptr;

    void SetUp() override
    {
        Engine::Random::Seed(4);
        Game::PlayerData::SetLevel(0);
        runtime.Scenes().LoadScene("BotRaceTest");
        bot = &RaceRunner::Racer("BotRacer");
        const Engine::ContentValue oneZone = Engine::ContentValue::Parse(R"({"_levelCheckpoints": [0.95]})", "test");
        Engine::FieldReader reader(oneZone, {"test", "/BotRacer", "Game.BotPlayer"}, {});
        bot->Fields(reader);
        Frame(1);
        for (Nimbra::Pool* pool : Engine::FindObjectsOfType<Nimbra::Pool>()) {
            if (pool->GetSceneObject().Name() == "WallsPool") {
                walls = pool;
            }
        }
        ASSERT_NE(walls, nullptr);
        Game::GameManager::Instance()->SetGameState(Game::GameState::Gameplay);
    }

    void Frame(int count) { runtime.RunHeadless(count); }

    template <class Done>
    bool FramesUntil(Done done, int limit)
    {
        for (int i = 0; i < limit && !done(); ++i) {
            Frame(1);
        }
        return done();
    }

    int Deaths() const
    {
        const auto& used = bot->UsedCheckpoints();
        return std::accumulate(used.begin(), used.end(), 0);
    }

    /// Waits for the next landing, lets the planned step settle, then stands a wall of the level's pool
    /// on the bot's lane where the flight in progress comes down.
    Engine::SceneObject& WallAtTheLanding()
    {
        Game::Spirel& spirel = *bot->GetSpirel();
        const Engine::Vec3 front = spirel.EndPoint();
        EXPECT_TRUE(FramesUntil([&] { return spirel.EndPoint() != front; }, 120)) << "no landing";
        Frame(15);
        const Engine::Vec3 landing = spirel.EndPoint() + Engine::Vec3{0.0f, 0.2f, bot->SpirelSettings()->CurrentStep()};
        Engine::SceneObject& wall = walls->Get();
        wall.GetTransform().SetPosition({-1.0f, landing.y, landing.z});
        return wall;
    }
};

TEST_F(BotOnWalls, AWallBreaksTheBotWhichRespawnsWithItsPlannedStepAndLiesAfterTheThirdBreakInOneZone)
{
    Game::Spirel& spirel = *bot->GetSpirel();
    const auto& settings = *bot->SpirelSettings();
    for (int death = 1; death <= 3; ++death) {
        SCOPED_TRACE(testing::Message() << "wall " << death);
        Engine::SceneObject& wall = WallAtTheLanding();
        ASSERT_TRUE(FramesUntil([&] { return spirel.SpirelState() == SpirelState::Destroyed; }, 120))
            << "the wall did not break the bot";
        EXPECT_EQ(bot->PlayerState(), Game::PlayerState::Standing);
        EXPECT_EQ(bot->GetCurrentCheckpoint(bot->LevelProgress()), 0);
        // Out of the way again, so the plan at the respawn sees open stairs.
        walls->Return(wall);
        if (death == 3) {
            break;
        }
        EXPECT_EQ(Deaths(), death);
        ASSERT_TRUE(FramesUntil([&] { return spirel.SpirelState() == SpirelState::Moving; }, 120));
        // Laid out with the step it planned where it lay, the longest on these open stairs, where the
        // human racer would restart with the shortest.
        EXPECT_GT(settings.CurrentStep(), settings.MinStep() + 1.0f);
        EXPECT_EQ(bot->PlayerState(), Game::PlayerState::Moving);
    }
    // The third break in the zone: no respawn; the Spirel lies where it broke.
    const Engine::Vec3 lying = spirel.EndPoint();
    bool restarted = false;
    for (int frame = 0; frame < 60 * 4; ++frame) {
        Frame(1);
        restarted = restarted || spirel.SpirelState() != SpirelState::Destroyed;
    }
    EXPECT_FALSE(restarted);
    EXPECT_EQ(bot->PlayerState(), Game::PlayerState::Standing);
    EXPECT_EQ(bot->UsedCheckpoints()[0], 2);
    EXPECT_EQ(Deaths(), 2);
    EXPECT_EQ(spirel.EndPoint(), lying);
}

} // namespace
} // namespace BotRaceTest

namespace BotRaceTest {
namespace {

/// Tracks laid of one walled part over and over (each part's wall stands on the stair just past its
/// entry, below the stair it is reached from), raced by two planning racers: neither breaks on a wall.
TEST(BotOnWalledParts, ThePlannerClearsTheWallJustPastAPartsEntry)
{
    const char* const walled[] = {"EasyWall", "HardWallGap", "HardGauntlet", "HardGapWall", "HardSteep"};
    for (const char* part : walled) {
        SCOPED_TRACE(part);
        RaceRunner runner;
        runner.beforeFirstFrame = [part] {
            const std::string json = std::string(R"({"_levelParts": ["track/parts/First", "track/parts/)") + part +
                                     R"("], "_levelProgressionCurve": [[0, 8]]})";
            const Engine::ContentValue value = Engine::ContentValue::Parse(json, "test");
            Engine::FieldReader reader(value, {"test", "/Level", "Game.Level"}, {});
            Engine::FindObjectsOfType<Game::Level>().at(0)->Fields(reader);
        };
        int wallBreaks = 0;
        std::string where;
        const std::uint64_t token = Game::RaceEvents::OnEvent().Add([&](const Game::RaceEvent& event) {
            if (event.kind == Game::RaceEventKind::Broke && event.hitName == "Wall") {
                ++wallBreaks;
                where += " z " + std::to_string(event.position.z);
            }
        });
        for (std::uint32_t seed = 1; seed <= 3; ++seed) {
            const RaceResult race = runner.Run(30, seed);
            EXPECT_EQ(race.bot.outcome, Outcome::Walked) << "seed " << seed << DescribeDeaths(race, race.bot);
            EXPECT_EQ(race.standIn.outcome, Outcome::Walked) << "seed " << seed << DescribeDeaths(race, race.standIn);
        }
        Game::RaceEvents::OnEvent().Remove(token);
        EXPECT_EQ(wallBreaks, 0) << where;
    }
}

} // namespace
} // namespace BotRaceTest
