/*
 * Drives a racer through a simulated scene frame by frame and checks the rules of the base racer:
 * launching, dying on walls, counting deaths per zone, respawning, slowing down and changing its
 * step. Scene tests build the track, add the racer, call StartGame, after which it stands, and
 * call StartRace where motion matters. Some let a wall in the lane break the Spirel; others call
 * StopSpirel or UpdateProgress directly to pick an exact progress. TestRacer records respawns and
 * failures, which the tests read back. The zone lookup and progress tests build a bare racer
 * without a scene.
 */
#include "RacerFixture.h"

#include "spirel/SpirelAnimation.h"
#include "spirel/SpirelRing.h"

namespace RacerTest {
namespace {

using Engine::Vec3;
using Game::PlayerState;
using Game::SpirelState;

// Expected height of the stairs at depth z: 0 up to z 3, then 0.4 lower for each started stretch
// of 2. At z 6, (6 - 3) / 2 = 1.5 rounds up to 2 and gives -0.8. At exactly z 5 the quotient is 1
// and gives -0.4, so an edge belongs to the higher stair.
float StairTop(float z) { return z < 3.0f ? 0.0f : -0.4f * std::ceil((z - 3.0f) / 2.0f); }

TEST_F(RacerScene, RacerStepsDownTheStaircaseWithItsSpirelOnceLaunched)
{
    Staircase();
    TestRacer& racer = AddRacer<TestRacer>("Player", {1.0f, 0.0f, 0.0f}, {});
    StartGame();
    Game::Spirel& spirel = *racer.GetSpirel();
    EXPECT_EQ(racer.PlayerState(), PlayerState::Standing);
    EXPECT_EQ(spirel.SpirelState(), SpirelState::Fixed);
    const Vec3 start = spirel.EndPoint();

    StartRace();
    EXPECT_EQ(racer.PlayerState(), PlayerState::Moving);
    // Six units of travel carry the end point past z 3, where the stairs start to fall. The cap of
    // 600 frames turns a stuck racer into a failed assertion instead of an endless loop.
    ASSERT_TRUE(FramesUntil([&] { return spirel.EndPoint().z >= start.z + 6.0f - 1e-3f; }, 60 * 10));
    const Vec3 front = spirel.EndPoint();
    EXPECT_NEAR(front.y, StairTop(front.z), 1e-3f);
    EXPECT_LT(front.y, start.y);
    EXPECT_EQ(spirel.SpirelState(), SpirelState::Moving);
    // The level measures progress with the Spirel's middle point.
    EXPECT_EQ(racer.Position(), spirel.CurveMiddlePoint());
    EXPECT_EQ(racer.CurrentPosition(), spirel.CurveMiddlePoint());
}

struct DeathCase {
    const char* name;
    float timeScale;
};
void PrintTo(const DeathCase& c, std::ostream* os) { *os << c.name; }

class RacerDeath : public RacerScene, public ::testing::WithParamInterface<DeathCase> {};

// A wall across the player's lane at z 7: the flip from the rear end at 4 onto 8 breaks on it every time.
TEST_P(RacerDeath, WallKillsRespawnsAfterUnscaledDelaysTwiceThenGivesUp)
{
    Staircase();
    Wall({1.0f, -1.0f, 7.0f});
    TestRacer& racer = AddRacer<TestRacer>("Player", {1.0f, 0.0f, 0.0f}, {});
    StartGame();
    // Set before the race starts, so the flips run at the scaled speed while both respawn delays
    // are still measured on the unscaled clock.
    Engine::Time::SetTimeScale(GetParam().timeScale);
    StartRace();
    Game::Spirel& spirel = *racer.GetSpirel();

    // Deaths one and two go through the whole cycle of break, respawn and relaunch; the third
    // checks only the break and leaves the loop.
    for (int death = 1; death <= 3; ++death) {
        SCOPED_TRACE(testing::Message() << "death " << death);
        ASSERT_TRUE(FramesUntil([&] { return spirel.SpirelState() == SpirelState::Destroyed; }, 60 * 20));
        const double diedAt = Engine::Time::UnscaledTimeSinceStart();
        EXPECT_EQ(racer.PlayerState(), PlayerState::Standing);
        EXPECT_FLOAT_EQ(racer.SpirelSettings()->CurrentStep(), racer.SpirelSettings()->MinStep());
        // The zone counter stays at 2 on the third death, so comparing it with the death number
        // would fail here, and no respawn would come to wait for.
        if (death == 3) {
            break;
        }
        EXPECT_EQ(racer.UsedCheckpoints()[0], death);
        ASSERT_TRUE(FramesUntil([&] { return racer.respawnedAt.size() == static_cast<std::size_t>(death); }, 60));
        // Unscaled: 0.3 s of real time whatever the time scale, within a frame.
        EXPECT_NEAR(racer.respawnedAt.back() - diedAt, 0.3, 1.5 / 60.0);
        // Laid out again on the start point of the failed step, with the minimum step, still down.
        EXPECT_NEAR(spirel.StartPoint().z, 4.0f, 1e-3f); // the rear end of the step 4 -> 8 that broke
        EXPECT_NEAR(spirel.EndPoint().z - spirel.StartPoint().z, racer.SpirelSettings()->MinStep(), 1e-3f);
        EXPECT_EQ(racer.PlayerState(), PlayerState::Standing);
        const double respawnedAt = racer.respawnedAt.back();
        // The respawn lays the Spirel out but does not launch it. The relaunch follows 1.2 s
        // later, about 72 frames, so 120 frames are enough.
        ASSERT_TRUE(FramesUntil([&] { return racer.PlayerState() == PlayerState::Moving; }, 120));
        EXPECT_NEAR(Engine::Time::UnscaledTimeSinceStart() - respawnedAt, 1.2, 1.5 / 60.0);
        EXPECT_EQ(spirel.SpirelState(), SpirelState::Moving);
    }
    // The third failure in the zone gives up: no respawn follows.
    EXPECT_EQ(racer.fails, 1);
    // Three seconds is longer than the 0.3 s and 1.2 s delays together, so a respawn that was
    // still pending would have shown up by now.
    Frame(60 * 3);
    EXPECT_EQ(racer.respawnedAt.size(), 2u);
    EXPECT_EQ(spirel.SpirelState(), SpirelState::Destroyed);
    EXPECT_EQ(racer.PlayerState(), PlayerState::Standing);
    // The time scale is global, so it goes back to 1 for the tests that run after this one.
    Engine::Time::SetTimeScale(1.0f);
}

// GoogleTest accepts only letters, digits and underscores in generated names. The case names
// contain a space, so the suffix is picked by index instead.
INSTANTIATE_TEST_SUITE_P(TimeScales, RacerDeath,
                         ::testing::Values(DeathCase{"full speed", 1.0f}, DeathCase{"half speed", 0.5f}),
                         [](const auto& info) { return info.index == 0 ? "FullSpeed" : "HalfSpeed"; });

TEST_F(RacerScene, ResetDuringPendingRespawnKillsIt)
{
    Staircase();
    Wall({1.0f, -1.0f, 7.0f});
    TestRacer& racer = AddRacer<TestRacer>("Player", {1.0f, 0.0f, 0.0f}, {});
    StartGame();
    StartRace();
    ASSERT_TRUE(FramesUntil([&] { return racer.GetSpirel()->SpirelState() == SpirelState::Destroyed; }, 60 * 20));
    // Called while the respawn delay of the death is still running. The reset has to cancel that
    // delay and also bring the zone's death count back to 0.
    racer.ResetComponent();
    Frame(60 * 3);
    EXPECT_TRUE(racer.respawnedAt.empty());
    EXPECT_EQ(racer.PlayerState(), PlayerState::Standing);
    EXPECT_EQ(racer.UsedCheckpoints(), std::vector<int>{0});
}

TEST_F(RacerScene, ZonesCountDeathsApartAndPastTheLastThresholdCountsAgainstTheLastZone)
{
    Staircase();
    TestRacer& racer = AddRacer<TestRacer>("Player", {1.0f, 0.0f, 0.0f}, {.checkpoints = {0.3f, 0.6f}});
    StartGame();
    StartRace();
    Game::SpirelRing& ring = *racer.GetSpirel()->Animation()->ActiveRing(0);
    // Stands away from the racer's lane at x 1. It serves only as the obstacle passed to
    // StopSpirel, so deaths come from the loop below.
    Engine::SceneObject& wall = Wall({5.0f, -30.0f, 0.0f});
    // {progress, used counts after the death, fails so far}
    struct Step {
        float progress;
        std::vector<int> used;
        int fails;
    };
    // The third death in a zone adds a fail and leaves the count at 2. Progress 0.25 is the third
    // in zone 0, giving one fail. Progress 0.4 and 1.7 fill zone 1, and 0.5 is its third, giving
    // the second fail.
    const Step steps[] = {
        {0.1f, {1, 0}, 0}, {0.2f, {2, 0}, 0}, {0.25f, {2, 0}, 1}, {0.4f, {2, 1}, 1}, {1.7f, {2, 2}, 1}, {0.5f, {2, 2}, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "progress " << s.progress);
        racer.UpdateProgress(s.progress, -1.0f);
        racer.StopSpirel(wall, ring);
        EXPECT_EQ(racer.UsedCheckpoints(), s.used);
        EXPECT_EQ(racer.fails, s.fails);
    }
}

TEST(RacerCheckpoints, ZoneOfProgress)
{
    struct Case {
        std::vector<float> thresholds;
        float progress;
        int zone;
    };
    // The zone is not simply the number of thresholds passed. Progress 0.3 lies between the first
    // two thresholds of both longer sets, yet it gives zone 1 with three thresholds and zone 0
    // with four. Progress past the last threshold stays in the last zone.
    const Case cases[] = {
        {{0.5f}, 0.2f, 0},
        {{0.5f}, 0.7f, 0},
        {{0.3f, 0.6f}, 0.1f, 0},
        {{0.3f, 0.6f}, 0.4f, 1},
        {{0.3f, 0.6f}, 0.9f, 1},
        {{0.2f, 0.5f, 0.8f}, 0.3f, 1},
        {{0.2f, 0.5f, 0.8f}, 0.6f, 1},
        {{0.2f, 0.4f, 0.6f, 0.8f}, 0.1f, 0},
        {{0.2f, 0.4f, 0.6f, 0.8f}, 0.3f, 0},
        {{0.2f, 0.4f, 0.6f, 0.8f}, 0.5f, 1},
        {{0.2f, 0.4f, 0.6f, 0.8f}, 0.7f, 2},
        {{0.2f, 0.4f, 0.6f, 0.8f}, 0.8f, 3},
        {{0.2f, 0.4f, 0.6f, 0.8f}, 1.4f, 3},
    };
    for (const Case& c : cases) {
        TestRacer racer({.checkpoints = c.thresholds});
        EXPECT_EQ(racer.GetCurrentCheckpoint(c.progress), c.zone)
            << c.thresholds.size() << " thresholds, progress " << c.progress;
    }
}

TEST(RacerProgress, KeepsItsOwnFractionUnclamped)
{
    struct Case {
        Game::PlayerType type;
        float player, bot, expected;
    };
    // Each row gives the other racer a different value, so reading the wrong argument fails.
    // Values below 0 and above 1 must come through unchanged.
    const Case cases[] = {
        {Game::PlayerType::Player, 1.25f, 0.5f, 1.25f},
        {Game::PlayerType::Player, -0.1f, 0.5f, -0.1f},
        {Game::PlayerType::Bot, 0.5f, 1.4f, 1.4f},
        {Game::PlayerType::Bot, 0.5f, -0.3f, -0.3f},
    };
    for (const Case& c : cases) {
        TestRacer racer({.type = c.type});
        racer.UpdateProgress(c.player, c.bot);
        EXPECT_FLOAT_EQ(racer.LevelProgress(), c.expected);
    }
}

TEST_F(RacerScene, PuddleSlowsTheFlipsForItsTimeAndAnOverlappingOneEndsLater)
{
    Staircase();
    TestRacer& racer = AddRacer<TestRacer>("Player", {1.0f, 0.0f, 0.0f}, {.slowDownTime = 1.0f});
    StartGame();
    StartRace();
    const auto& settings = *racer.SpirelSettings();
    const auto mult = [&] { return settings.CurrentDeltaTimeAnimationMult(); };
    // {seconds after the first puddle, multiplier}: the second puddle comes at 0.5 s, and the first
    // routine restores full speed at 1 s although the second still runs until 1.5 s.
    racer.SlowDownMovement();
    const double t0 = Engine::Time::TimeSinceStart();
    EXPECT_FLOAT_EQ(mult(), 0.7f);
    Frame(30);
    racer.SlowDownMovement();
    struct Check {
        double at;
        float mult;
    };
    // The times ascend because the loop only runs the clock forward. They keep 0.1 s away from the
    // ends at 1 s and 1.5 s, so frame rounding cannot change a result.
    const Check checks[] = {{0.9, 0.7f}, {1.1, 1.0f}, {1.4, 1.0f}, {1.6, 1.0f}};
    for (const Check& c : checks) {
        FramesUntil([&] { return Engine::Time::TimeSinceStart() - t0 >= c.at; }, 200);
        EXPECT_FLOAT_EQ(mult(), c.mult) << "at " << c.at << " s";
    }
}

TEST_F(RacerScene, PuddleReportedByARingMakesTheFlipSlower)
{
    Staircase();
    // A slowdown of 100 s cannot run out during the few frames of this test.
    TestRacer& racer = AddRacer<TestRacer>("Player", {1.0f, 0.0f, 0.0f}, {.slowDownTime = 100.0f});
    StartGame();
    StartRace();
    Frame();
    const float full = racer.SpirelSettings()->DeltaTimeAnimation();
    racer.GetSpirel()->Animation()->ActiveRing(0)->CallSlowDown(); // as a ring reports a puddle
    Frame();
    EXPECT_NEAR(racer.SpirelSettings()->DeltaTimeAnimation(), full * 0.7f, 1e-6f);
}

TEST_F(RacerScene, GemRaisesTheMaximumStepAndTheBaseAnswersNoReceiver)
{
    Staircase();
    TestRacer& racer = AddRacer<TestRacer>("Player", {1.0f, 0.0f, 0.0f}, {});
    StartGame();
    const float max = racer.SpirelSettings()->CurrentMaxStep();
    racer.PickItem(Game::CollectedItemType::Gem);
    EXPECT_FLOAT_EQ(racer.SpirelSettings()->CurrentMaxStep(), max + racer.SpirelSettings()->MaxStepDeltaPerBonus());
    // A puddle passed as a picked item must leave the maximum where the gem put it.
    racer.PickItem(Game::CollectedItemType::Puddle);
    EXPECT_FLOAT_EQ(racer.SpirelSettings()->CurrentMaxStep(), max + racer.SpirelSettings()->MaxStepDeltaPerBonus());
    Game::PlayerBase& base = racer;
    // The qualified call bypasses virtual dispatch, so the base class body runs even on a derived
    // racer.
    EXPECT_THROW(base.PlayerBase::GetCollectedItemsReceiver(), std::logic_error);
    EXPECT_THROW(base.PlayerBase::UpdateSubscribers(Game::CollectedItemType::Gem, Game::PlayerType::Player),
                 std::logic_error);
}

TEST_F(RacerScene, AnimatedStepChangeWaitsThenTweensInScaledTime)
{
    Staircase();
    TestRacer& racer = AddRacer<TestRacer>("Player", {1.0f, 0.0f, 0.0f}, {});
    StartGame();
    const auto& settings = *racer.SpirelSettings();
    racer.ChangeStep(true, 4.0f);
    Frame(5); // 0.083 s: still waiting
    EXPECT_FLOAT_EQ(settings.CurrentStep(), 2.0f);
    // Fifteen frames make 0.25 s, which is past the 0.1 s wait and the 0.08 s tween together.
    Frame(10); // past 0.1 + 0.08 s
    EXPECT_FLOAT_EQ(settings.CurrentStep(), 4.0f);
    // Without animation the new step applies within the call, so no frame is run before the check.
    racer.ChangeStep(false, 3.0f);
    EXPECT_FLOAT_EQ(settings.CurrentStep(), 3.0f);
}

} // namespace
} // namespace RacerTest
