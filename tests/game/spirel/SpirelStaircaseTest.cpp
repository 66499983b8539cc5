/*
 * Runs Spirels down the staircase of the test scene with physics on and checks walking, breaking,
 * respawning and missed landings. A test loads the scene, finds a driver by name and makes its
 * adjustments before the first frame, which resets and launches the Spirel. It then steps frames
 * until the movement ends or the driver has recorded a landing, death or respawn, and compares
 * ends, rings and state with the staircase formulas or with values saved earlier.
 */
#include "SetFields.h"
#include "SpirelSceneFixture.h"

#include "core/pools/Pool.h"
#include "engine/core/Time.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "spirel/Spirel.h"
#include "spirel/SpirelAnimation.h"
#include "spirel/SpirelMovement.h"
#include "spirel/SpirelRing.h"
#include "spirel/SpirelSettings.h"

#include <cmath>
#include <vector>

namespace SpirelTest {
namespace {

using Engine::Vec3;
using Game::SpirelState;

// The test staircase: a top platform at y = 0 up to z = 3, then stair k (from 1) from z = 1 + 2k to
// 3 + 2k with its top at -0.4 k. Landing spots of whole steps sit in the middles, z = 2 + 2k.
constexpr float Rise = 0.4f;
constexpr float Depth = 2.0f;
// An edge counts as the stair above it: z = 5 gives ceil(1) = 1 and a top of -0.4, and anything
// just beyond it gives stair 2.
float StairTop(float z) { return z < 3.0f ? 0.0f : -Rise * std::ceil((z - 3.0f) / Depth); }
int StairAt(float z) { return z < 3.0f ? 0 : static_cast<int>(std::ceil((z - 3.0f) / Depth)); }

struct WalkCase {
    float step;
    int stairsPerStep;
};
// GoogleTest finds this by its name and argument type and prints the parameter with it instead of
// as raw bytes.
void PrintTo(const WalkCase& c, std::ostream* os) { *os << "step " << c.step; }

class SpirelWalk : public SpirelScene, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(SpirelWalk, WalksDownTwentyStairsOnItsOwnLandingOnRingZerosTrigger)
{
    const WalkCase c = GetParam();
    LoadScene();
    Game::SpirelTestDriver& driver = Driver("PlayerSpirel");
    driver.SetStep(c.step);
    Frame(); // reset and launch

    Game::Spirel& spirel = *driver.GetSpirel();
    // One more than the settings' count of step * 5: 11 rings for step 2, 21 for step 4.
    const int rings = static_cast<int>(c.step * 5.0f) + 1;
    Vec3 front = spirel.EndPoint();
    std::size_t landings = 0;
    int framesWithoutStep = 0, framesWithStep = 0;
    // At most 40 seconds of frames; the stair check after the loop tells a finished walk from a
    // timeout.
    for (int frame = 0; frame < 60 * 40 && StairAt(front.z) < 21; ++frame) {
        // Taken before the frame, so that the differences after it show whether a physics step ran
        // and whether ring 0 moved.
        const auto steps = Engine::Time::FixedStepCount();
        const Vec3 ringZero = spirel.Animation()->ActiveRing(0)->GetTransform().Position();
        Frame();
        const bool stepped = Engine::Time::FixedStepCount() != steps;
        const bool ringMoved = spirel.Animation()->ActiveRing(0)->GetTransform().Position() != ringZero;
        // The rings follow the physics steps, not the frames.
        if (!stepped) {
            ++framesWithoutStep;
            EXPECT_FALSE(ringMoved) << "frame " << frame;
        } else if (ringMoved) {
            ++framesWithStep;
        }
        if (driver.Landings().size() == landings) {
            continue;
        }
        ASSERT_EQ(driver.Landings().size(), landings + 1) << "one landing per frame at most";
        ++landings;
        SCOPED_TRACE(testing::Message() << "landing " << landings);
        const Game::SpirelTestDriver::Landing& landing = driver.Landings().back();
        EXPECT_EQ(landing.ringIndex, 0);
        EXPECT_GE(landing.time, 0.6f);
        EXPECT_EQ(landing.rings, rings);
        // The next step began from the end that stood, onto the stair under the landing spot.
        EXPECT_EQ(spirel.StartPoint(), front);
        const Vec3 landed = spirel.EndPoint();
        EXPECT_NEAR(landed.y, StairTop(landed.z), 1e-3f);
        // The first landing has only the launch's end to compare with, so the spacing is checked
        // from the second on. A step of 4 advances two stairs of depth 2.
        if (landings > 1) {
            EXPECT_NEAR(landed.z - front.z, c.step, 1e-3f);
            EXPECT_EQ(StairAt(landed.z) - StairAt(front.z), c.stairsPerStep);
        }
        EXPECT_EQ(spirel.SpirelState(), SpirelState::Moving);
        front = landed;
    }
    EXPECT_GE(StairAt(front.z), 21);
    // Without frames of both kinds the ring check in the loop would have proved nothing.
    EXPECT_GT(framesWithoutStep, 0);
    EXPECT_GT(framesWithStep, 0);
    EXPECT_TRUE(driver.Deaths().empty());
    EXPECT_EQ(static_cast<int>(spirel.Animation()->ActiveRings().size()), rings);
}

// Test names take letters and digits, so the step goes in as a whole number: Step2 and Step4.
INSTANTIATE_TEST_SUITE_P(FixedSteps, SpirelWalk, ::testing::Values(WalkCase{2.0f, 1}, WalkCase{4.0f, 2}),
                         [](const auto& info) { return "Step" + std::to_string(static_cast<int>(info.param.step)); });

// The second lane has a wall on stair 8.
class SpirelAtTheWall : public SpirelScene {
protected:
    Game::SpirelTestDriver* bot = nullptr;

    void RunIntoTheWall(const char* driverFields = "{}")
    {
        LoadScene();
        bot = &Driver("BotSpirel");
        // The driver exists once the scene is loaded, and the fields have to be in place before
        // its first frame.
        SetFields(*bot, driverFields);
        ASSERT_TRUE(FramesUntil([&] { return !bot->Deaths().empty(); }, 60 * 10));
    }
    Game::Spirel& Spirel() { return *bot->GetSpirel(); }
    const std::vector<Engine::Handle<Game::SpirelRing>>& Rings() { return Spirel().Animation()->ActiveRings(); }
};

TEST_F(SpirelAtTheWall, WallBreaksItAndTheRingsCollapseChainedUnderGravity)
{
    // The long delay keeps a respawn from replacing the collapsed rings during the 180 frames
    // below.
    RunIntoTheWall(R"({ "_respawnDelay1": 100 })");
    const Game::SpirelTestDriver::Death& death = bot->Deaths().front();
    EXPECT_EQ(death.by, "Wall");
    EXPECT_TRUE(death.ringWasLaid);
    EXPECT_EQ(Spirel().SpirelState(), SpirelState::Destroyed);

    std::vector<Vec3> atDeath;
    for (std::size_t i = 0; i < Rings().size(); ++i) {
        SCOPED_TRACE(i);
        const Game::SpirelRing& ring = *Rings()[i].Get();
        EXPECT_FALSE(ring.Body()->IsKinematic());
        EXPECT_EQ(ring.GetSceneObject().Layer(), 0);
        const auto* joint = ring.GetComponent<Engine::ConfigurableJoint>();
        // Each ring is joined to the one before it; ring 0 has no connected body, so its joint
        // holds it to a point in the world.
        EXPECT_EQ(joint->ConnectedBody().Get(), i == 0 ? nullptr : Rings()[i - 1]->Body());
        atDeath.push_back(ring.GetTransform().Position());
    }
    Frame(180);
    const std::size_t last = Rings().size() - 1;
    float lowest = 0.0f;
    for (std::size_t i = 0; i <= last; ++i) {
        SCOPED_TRACE(i);
        const Vec3 p = Rings()[i]->GetTransform().Position();
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        // Still on the stairs by the wall: none went through them towards the water.
        EXPECT_GT(p.y, StairTop(p.z) - 0.5f);
        if (i > 0) {
            EXPECT_LT(Engine::Distance(p, Rings()[i - 1]->GetTransform().Position()), 1.0f) << "the chain holds";
        }
        // Tracks the largest drop since the break, as a negative number; a single ring that falls
        // more than 0.3 is enough.
        lowest = std::min(lowest, p.y - atDeath[i].y);
    }
    // Ring 0 hangs where it broke; the rest came down on their joints.
    EXPECT_LT(Engine::Distance(Rings()[0]->GetTransform().Position(), atDeath[0]), 0.1f);
    EXPECT_LT(lowest, -0.3f);
    EXPECT_EQ(bot->Respawns(), 0);
}

TEST_F(SpirelAtTheWall, RespawnLaysItOutOnTheRearEndOfTheFailedStepAndRetakesIt)
{
    RunIntoTheWall();
    // Saved as copies, because the respawn lays out new rings and the later checks need the ends
    // and handles of the failed step.
    const Vec3 rear = Spirel().StartPoint(), front = Spirel().EndPoint();
    std::vector<Engine::Handle<Game::SpirelRing>> collapsed = Rings();

    ASSERT_TRUE(FramesUntil([&] { return bot->Respawns() == 1; }, 60));
    // The state stays Destroyed between the respawn and the relaunch, so the new layout can be
    // checked at rest.
    EXPECT_EQ(Spirel().SpirelState(), SpirelState::Destroyed);
    EXPECT_EQ(Spirel().StartPoint(), rear);
    EXPECT_EQ(Spirel().EndPoint(), front);
    EXPECT_EQ(Spirel().MovedPoint(), rear);
    EXPECT_EQ(Spirel().Movement()->Time(), 0.0f);
    EXPECT_FLOAT_EQ(bot->Settings()->CurrentStep(), bot->Settings()->MinStep());
    EXPECT_FLOAT_EQ(bot->Settings()->CurrentDeltaTimeAnimationMult(), 1.0f);
    // The respawn returns to the minimum step: 2 * 5 rings plus one.
    ASSERT_EQ(Rings().size(), 11u);
    EXPECT_LT(Engine::Distance(Rings().front()->GetTransform().Position(), rear), 0.1f);
    EXPECT_LT(Engine::Distance(Rings().back()->GetTransform().Position(), front), 0.1f);
    for (const auto& ring : Rings()) {
        EXPECT_TRUE(ring->Body()->IsKinematic());
        EXPECT_EQ(ring->GetSceneObject().Layer(), Layers::Rings);
    }
    // The old rings are gone after this frame at the latest, and their handles then read as null.
    Frame();
    for (const auto& ring : collapsed) {
        EXPECT_FALSE(ring.Get());
    }

    ASSERT_TRUE(FramesUntil([&] { return Spirel().SpirelState() == SpirelState::Moving; }, 90));
    EXPECT_EQ(Spirel().StartPoint(), rear);
    EXPECT_EQ(Spirel().EndPoint(), front);
    // The same step again, into the same wall.
    ASSERT_TRUE(FramesUntil([&] { return bot->Deaths().size() == 2; }, 60 * 3));
    EXPECT_EQ(bot->Deaths()[1].by, "Wall");
    EXPECT_EQ(Spirel().StartPoint(), rear);
}

TEST_F(SpirelScene, MissedLandingFallsTenUnitsBelowTheTarget)
{
    LoadScene();
    Game::SpirelTestDriver& driver = Driver("PlayerSpirel");
    // Moved before the first frame, which launches the Spirel from here.
    driver.GetTransform().SetLocalPosition({12, 0, 0}); // off the staircase, water 20 units below
    Frame();
    Game::SpirelMovement& movement = *driver.GetSpirel()->Movement();
    ASSERT_TRUE(FramesUntil([&] { return !movement.IsMoving(); }, 60 * 12));
    const float floor = movement.EndPoint().y - Game::SpirelMovement::FallDepth;
    EXPECT_LT(movement.MovedPoint().y, floor);
    EXPECT_GT(movement.MovedPoint().y, floor - 0.1f);
    EXPECT_TRUE(driver.Landings().empty());
    EXPECT_TRUE(driver.Deaths().empty());
    // Reaching the fall depth ends the movement but is neither a landing nor a death, so the state
    // stays as it was.
    EXPECT_EQ(driver.GetSpirel()->SpirelState(), SpirelState::Moving);
}

TEST_F(SpirelScene, DeadlyGroundBreaksItThroughALaidRingsContact)
{
    LoadScene();
    Game::SpirelTestDriver& driver = Driver("PlayerSpirel");
    // On stair 46 of 48: one landing on the last stair, then a step out over the water, 1 unit below.
    driver.GetTransform().SetLocalPosition({0, -Rise * 46, 94});
    // With a step of 2 the ends stand at z = 94 and 96, on stairs 46 and 47. The first flip lands
    // at 98 on stair 48, which ends at 99, and the next aims at 100.
    ASSERT_TRUE(FramesUntil([&] { return !driver.Deaths().empty(); }, 60 * 10));
    EXPECT_EQ(driver.Landings().size(), 1u);
    const Game::SpirelTestDriver::Death& death = driver.Deaths().front();
    EXPECT_EQ(death.by, "Water");
    EXPECT_TRUE(death.ringWasLaid);
    EXPECT_GT(death.ringIndex, 0); // ring 0 is a trigger: the deadly ground answers solid contacts
    EXPECT_EQ(driver.GetSpirel()->SpirelState(), SpirelState::Destroyed);
}

} // namespace
} // namespace SpirelTest
