/*
 * Checks what happens when a ring meets the things lying on the track. ItemsGenerator draws gems,
 * walls and puddles from three pools and sets them on both lanes, while platforms, ground and
 * finish are built by hand. A test moves a ring into one of them and ticks frames so that physics
 * finds the contact. Pickups then show up in the pickers' shared call log, and deaths, finishes
 * and slow-downs in the ring's own RingReports. Items are looked up by their index in placing
 * order, left lane first.
 */
#include "TrackFixture.h"

#include "game/spirel/SetFields.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "track/Finish.h"
#include "track/Gem.h"
#include "track/Ground.h"
#include "track/GroundPlatform.h"
#include "track/ItemsGenerator.h"
#include "track/Puddle.h"
#include "track/Wall.h"

#include <algorithm>
#include <cmath>

namespace TrackTest {
namespace {

using Engine::Vec3;
using Game::CollectedItemsReceiver;
using Game::CollectedItemType;
using Game::GeneratedObjectType;
using Game::PlayerType;

constexpr int DeadlyGround = 14;
// Both platform templates must come up on this layer and return to it on a reset, so it has to
// agree with the content.
constexpr int GroundLayer = 10;

class TrackItems : public TrackScene {
protected:
    Nimbra::Pool& gems = MakePool("track/Gem");
    Nimbra::Pool& walls = MakePool("track/Wall");
    Nimbra::Pool& puddles = MakePool("track/Puddle");
    // The generator is built from the three pools, and members are initialised in declaration
    // order, so it must stay below them.
    Game::ItemsGenerator generator{gems, walls, puddles};
    CallLog log;

    // All four write to the same log, so the order between them is tested too. Level must be made
    // before Bonus, because the expected logs list them in that order. The two with receiver None
    // stand for listeners that are not racers.
    void MakeEveryPicker()
    {
        MakePicker("PlayerRacer", CollectedItemsReceiver::Player, log);
        MakePicker("BotRacer", CollectedItemsReceiver::Bot, log);
        MakePicker("Level", CollectedItemsReceiver::None, log);
        MakePicker("Bonus", CollectedItemsReceiver::None, log);
    }

    /// Every placed item's position, in placing order.
    std::vector<Vec3> ItemPositions() const
    {
        std::vector<Vec3> positions;
        for (const auto& item : generator.CollectedItems()) {
            positions.push_back(item->GetTransform().Position());
        }
        return positions;
    }
};

void ExpectNear(const std::vector<Vec3>& actual, const std::vector<Vec3>& expected)
{
    // A fatal failure leaves just this helper, not the test that called it. It is needed here
    // because the loop indexes both lists by the expected size.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-4f) << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-4f) << i;
        EXPECT_NEAR(actual[i].z, expected[i].z, 1e-4f) << i;
    }
}

TEST_F(TrackItems, CreatePlacesOneSetOnEachLane)
{
    // The last argument is the lanes' distance from the middle, so 1 gives x -1 and 1. The row is
    // a small arch along z: the outer gems lie 0.6 before and behind the centre and 0.25 lower,
    // and the middle gem is placed last.
    generator.Create(GeneratedObjectType::GemsSingleRow, {0, 1, 10}, 1);
    ExpectNear(ItemPositions(), {{-1, 0.75f, 9.4f}, {-1, 0.75f, 10.6f}, {-1, 1, 10},
                                 {1, 0.75f, 9.4f}, {1, 0.75f, 10.6f}, {1, 1, 10}});

    generator.ResetAll();
    // The grid is a diamond of four around the centre: 0.475 above and below, then 0.4 before and
    // behind.
    generator.Create(GeneratedObjectType::GemsGrid, {0, 1, 10}, 1);
    ExpectNear(ItemPositions(), {{-1, 1.475f, 10}, {-1, 0.525f, 10}, {-1, 1, 9.6f}, {-1, 1, 10.4f},
                                 {1, 1.475f, 10}, {1, 0.525f, 10}, {1, 1, 9.6f}, {1, 1, 10.4f}});

    generator.ResetAll();
    generator.Create(GeneratedObjectType::Puddle, {0, 0, 4}, 2);
    generator.Create(GeneratedObjectType::Gem, {0, 0, 6}, 2);
    // None is accepted and places nothing, so the list stays at the two puddles and two gems.
    generator.Create(GeneratedObjectType::None, {0, 0, 8}, 2);
    ExpectNear(ItemPositions(), {{-2, 0, 4}, {2, 0, 4}, {-2, 0, 6}, {2, 0, 6}});
    EXPECT_EQ(generator.CollectedItems()[0]->CollectedItemType(), CollectedItemType::Puddle);
    EXPECT_EQ(generator.CollectedItems()[2]->CollectedItemType(), CollectedItemType::Gem);
    // Six and then eight gems were placed before, so a total of 2 shows that ResetAll takes items
    // out of the pool altogether and does not keep them as spares.
    EXPECT_EQ(gems.AllItems().size(), 2u);
}

TEST_F(TrackItems, WallsAreNotListedButResetAllRemovesThemWithEverythingElse)
{
    generator.Create(GeneratedObjectType::Wall, {0, 0, 10}, 1.5f);
    generator.Create(GeneratedObjectType::GemsGrid, {0, 0, 14}, 1.5f);
    // Four grid gems on each of two lanes make 8; the two walls are missing from the list and have
    // to be looked up in their pool.
    EXPECT_EQ(generator.CollectedItems().size(), 8u);
    ASSERT_EQ(walls.ActiveItems().size(), 2u);
    EXPECT_EQ(walls.ActiveItems()[0]->GetTransform().Position(), (Vec3{-1.5f, 0, 10}));
    EXPECT_EQ(walls.ActiveItems()[1]->GetTransform().Position(), (Vec3{1.5f, 0, 10}));

    generator.ResetAll();
    // The checks wait one frame and then search the scene as well as the pools, so an object that
    // was dropped from its pool but still exists would be noticed.
    Frame(1);
    EXPECT_TRUE(generator.CollectedItems().empty());
    EXPECT_TRUE(walls.AllItems().empty());
    EXPECT_TRUE(gems.AllItems().empty());
    EXPECT_TRUE(Engine::FindObjectsOfType<Game::Wall>().empty());
    EXPECT_TRUE(Engine::FindObjectsOfType<Game::Gem>().empty());
}

// One pickup and all it should cause: the complete log in calling order, and how often the ring is
// told to slow down.
struct PickCase {
    GeneratedObjectType placed;
    PlayerType racer;
    CallLog expected;
    int slowDowns;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PickCase. Without it, a failing case would be printed as raw bytes.
void PrintTo(const PickCase& c, std::ostream* os)
{
    *os << static_cast<int>(c.placed) << " by " << Describe(c.racer);
}

// TrackItems already derives from the GoogleTest base class, so the parameter comes in through the
// interface alone; TestWithParam would bring in a second base.
class TrackItemPickup : public TrackItems, public ::testing::WithParamInterface<PickCase> {};

TEST_P(TrackItemPickup, ReachesTheTouchingRacerAndEveryListenerOnce)
{
    const PickCase c = GetParam();
    MakeEveryPicker();
    generator.Create(c.placed, {0, 0, 10}, 2);
    // Both rings belong to the same racer type but report separately, so a second slow-down would
    // be seen whichever ring received it.
    RingReports reports, secondReports;
    Game::SpirelRing& ring = MakeRing(c.racer, reports);
    Game::SpirelRing& second = MakeRing(c.racer, secondReports);
    Frame();

    MoveInto(ring, {-2, 0, 10});
    // The whole log is compared, so this also proves that the other racer's picker heard nothing.
    EXPECT_EQ(log, c.expected);
    EXPECT_EQ(reports.slowDowns, c.slowDowns);
    Game::CollectedItem& taken = *generator.CollectedItems()[0].Get();
    EXPECT_FALSE(taken.Active());
    // A pickup by a ring switches the collider off as well. Contact with something that is no ring
    // leaves it on, as a later test shows.
    EXPECT_FALSE(taken.CurrentCollider()->Enabled());

    // Another ring of the same Spirel on the taken item, then away and back again: nothing more.
    MoveInto(second, {-2, 0, 10});
    MoveInto(ring, {-2, 5, 10});
    MoveInto(ring, {-2, 0, 10});
    EXPECT_EQ(log, c.expected);
    // The sum over both rings must still be the single slow-down, or none for a gem.
    EXPECT_EQ(reports.slowDowns + secondReports.slowDowns, c.slowDowns);
    // The item on the other lane is still there to be taken.
    EXPECT_TRUE(generator.CollectedItems()[1]->Active());
    EXPECT_TRUE(reports.deaths.empty());
}

// Whatever the item, the touching racer's picker gets PickItem, and then the None receivers get
// UpdateSubscribers with the racer's type. Just the puddle slows the ring.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrackItemPickup,
    ::testing::Values(
        PickCase{GeneratedObjectType::Gem, PlayerType::Bot,
                 {"BotRacer Pick Gem", "Level Update Gem Bot", "Bonus Update Gem Bot"}, 0},
        PickCase{GeneratedObjectType::Gem, PlayerType::Player,
                 {"PlayerRacer Pick Gem", "Level Update Gem Player", "Bonus Update Gem Player"}, 0},
        PickCase{GeneratedObjectType::Puddle, PlayerType::Bot,
                 {"BotRacer Pick Puddle", "Level Update Puddle Bot", "Bonus Update Puddle Bot"}, 1},
        PickCase{GeneratedObjectType::Puddle, PlayerType::Player,
                 {"PlayerRacer Pick Puddle", "Level Update Puddle Player", "Bonus Update Puddle Player"}, 1}));

TEST_F(TrackItems, GemHidesWhenPickedAndStopsBobbing)
{
    MakeEveryPicker();
    generator.Create(GeneratedObjectType::Gem, {0, 0, 10}, 2);
    RingReports reports;
    Game::SpirelRing& ring = MakeRing(PlayerType::Player, reports);
    // Ten frames let the gem bob away from where it was placed, which is why the ring is later
    // sent to its current position.
    Frame(10);
    auto& gem = dynamic_cast<Game::Gem&>(*generator.CollectedItems()[0].Get());
    Engine::Transform* bodyTransform = gem.GetTransform().Find("Body");
    ASSERT_NE(bodyTransform, nullptr);
    EXPECT_TRUE(bodyTransform->GetSceneObject().ActiveSelf());

    MoveInto(ring, gem.GetTransform().Position());
    EXPECT_FALSE(bodyTransform->GetSceneObject().ActiveSelf());
    // The position is taken after the pickup and compared exactly ten frames later, so even a
    // slight further bob would fail.
    const Vec3 restingAt = gem.GetTransform().Position();
    Frame(10);
    EXPECT_EQ(gem.GetTransform().Position(), restingAt);
}

TEST_F(TrackItems, GemsBobInStepAroundTheirOwnSpotsAndSpin)
{
    generator.Create(GeneratedObjectType::Gem, {0, 1, 10}, 2);
    // The first pair gets a head start of seven frames. If the bob were timed from each gem's own
    // placing, the later pair would lag behind and the comparison in the loop would fail.
    Frame(7);
    generator.Create(GeneratedObjectType::Gem, {0, 4, 30}, 0.5f); // taken from the pool later
    const Engine::Quat startRotation = generator.CollectedItems()[2]->GetTransform().Rotation();
    float low = 1e9f, high = -1e9f;
    for (int i = 0; i < 90; ++i) {
        Frame(1);
        // Each gem's own base height, 1 and 4, is taken off, which leaves the bare bob. Index 2 is
        // the left gem of the second pair.
        const float first = generator.CollectedItems()[0]->GetTransform().Position().y - 1.0f;
        const float late = generator.CollectedItems()[2]->GetTransform().Position().y - 4.0f;
        EXPECT_NEAR(late, first, 1e-4f) << "frame " << i;
        low = std::min(low, first);
        high = std::max(high, first);
    }
    // The template's bob is 0.1 either way.
    EXPECT_NEAR(low, -0.1f, 0.01f);
    // The height is sampled once a frame and may just miss the turning point, hence the wider
    // tolerance.
    EXPECT_NEAR(high, 0.1f, 0.01f);
    EXPECT_NE(generator.CollectedItems()[2]->GetTransform().Rotation(), startRotation);
    EXPECT_EQ(generator.CollectedItems()[2]->GetTransform().Position().z, 30.0f);
}

TEST_F(TrackItems, AnythingButARingSpendsAnItemWithoutAPickup)
{
    MakeEveryPicker();
    generator.Create(GeneratedObjectType::Gem, {0, 0, 10}, 2);
    Engine::SceneObject& box = Engine::SceneObject::Create("Box");
    box.GetTransform().SetPosition({-2, 0, 5});
    auto& body = box.AddComponent<Engine::Rigidbody>();
    // Kinematic, so that gravity does not pull the box off its spot between the frames.
    body.SetIsKinematic(true);
    box.AddComponent<Engine::BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
    Frame();
    box.GetTransform().SetPosition({-2, 0, 10});
    Frame(3);
    Game::CollectedItem& gem = *generator.CollectedItems()[0].Get();
    EXPECT_FALSE(gem.Active());
    // The gem is spent, but its collider stays on. The ring sent there next still gets no pickup,
    // so being inactive is enough to refuse one.
    EXPECT_TRUE(gem.CurrentCollider()->Enabled());

    RingReports reports;
    MoveInto(MakeRing(PlayerType::Player, reports), {-2, 0, 10});
    EXPECT_TRUE(log.empty());
}

/// A static box at the origin with one obstacle component.
template <class T>
T& MakeBlock(const std::string& name, int layer, bool trigger = false)
{
    Engine::SceneObject& object = Engine::SceneObject::Create(name);
    object.SetLayer(layer);
    auto& collider = object.AddComponent<Engine::BoxCollider>();
    // The box reaches from y -0.5 to 0.5, so a ring moved to 0.3 is inside it, 0.2 below the top
    // face.
    collider.SetSize({4, 1, 4});
    collider.SetIsTrigger(trigger);
    // The obstacle is added last and so finds the layer and collider already set.
    return object.AddComponent<T>();
}

struct GroundCase {
    int objectLayer;
    int deadlyLayer;
    bool kills;
};

TEST_F(TrackItems, GroundKillsOnlyOnItsDeadlyLayer)
{
    // A kill needs the object's own layer to equal the deadly one. The last case makes the
    // ordinary ground layer deadly, which shows that the number is taken from the field and is not
    // fixed.
    const GroundCase cases[] = {{DeadlyGround, DeadlyGround, true},
                                {GroundLayer, DeadlyGround, false},
                                {9, DeadlyGround, false},
                                {GroundLayer, GroundLayer, true}};
    for (const GroundCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "layer " << c.objectLayer << ", deadly " << c.deadlyLayer);
        auto& ground = MakeBlock<Game::Ground>("Water", c.objectLayer);
        SpirelTest::SetFields(ground, R"({"_layer": )" + std::to_string(c.deadlyLayer) + "}");
        RingReports reports;
        Game::SpirelRing& ring = MakeRing(PlayerType::Player, reports);
        MoveInto(ring, {0, 0.3f, 0});
        // Comparing whole lists also catches a contact that is reported twice.
        EXPECT_EQ(reports.deaths, c.kills ? std::vector<std::string>{"Water"} : std::vector<std::string>{});
        // The next case builds its block at the same origin, so this one must be gone at once. The
        // ring has to go too, because its callbacks refer to reports, which ends with this round.
        Engine::DestroyImmediate(ground.GetSceneObject());
        Engine::DestroyImmediate(ring.GetSceneObject());
        Frame();
    }
}

TEST_F(TrackItems, WallsKillThroughTheRingContactSolidOrTrigger)
{
    for (bool trigger : {false, true}) {
        SCOPED_TRACE(trigger ? "trigger" : "solid");
        auto& wall = MakeBlock<Game::Wall>("Wall", 12, trigger);
        RingReports reports;
        Game::SpirelRing& ring = MakeRing(PlayerType::Bot, reports);
        MoveInto(ring, {0, 0.3f, 0});
        EXPECT_EQ(reports.deaths, std::vector<std::string>{"Wall"});
        Engine::DestroyImmediate(wall.GetSceneObject());
        Engine::DestroyImmediate(ring.GetSceneObject());
        Frame();
    }
    // The pooled wall from the template kills as well.
    generator.Create(GeneratedObjectType::Wall, {0, 0, 10}, 2);
    RingReports reports;
    MoveInto(MakeRing(PlayerType::Player, reports), {2, 0, 10});
    // The count alone is checked, as the test does not name the pooled wall itself. The ring went
    // to x 2, the right lane's wall.
    ASSERT_EQ(reports.deaths.size(), 1u);
}

TEST_F(TrackItems, GroundPlatformsAndCrumblingLanesAreSafeAtTheFirstTouchAndDeadlyAfterUntilReset)
{
    // Touches at the height of each one's top face: the crumbling lane is a thin slab.
    struct Case {
        const char* templatePath;
        float top;
    };
    const std::vector<Case> cases = {{"track/GroundPlatform", 0.5f}, {"track/CrumblingLane", 0.2f}};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.templatePath);
        // Each case well away from the rings the one before left lying.
        const Vec3 at{0, 0, 30.0f * static_cast<float>(i)};
        Engine::SceneObject& object = Engine::Instantiate(*Template(c.templatePath));
        // The death reports carry object names, so the instance gets a known one, the same for
        // both templates.
        object.SetName("Platform");
        object.GetTransform().SetPosition(at);
        auto& ground = *object.GetComponent<Game::Ground>();
        auto& platform = *object.GetComponent<Game::GroundPlatform>();
        EXPECT_EQ(object.Layer(), GroundLayer);
        RingReports first, second, afterReset;
        Game::SpirelRing& firstRing = MakeRing(PlayerType::Player, first);
        // The ring goes 0.2 below the top face: y 0.3 for the platform with its top at 0.5, and y
        // 0 for the lane with its top at 0.2.
        MoveInto(firstRing, at + Vec3{0, c.top - 0.2f, 0});
        EXPECT_TRUE(first.deaths.empty()) << "the first touch is safe";
        EXPECT_EQ(object.Layer(), ground.Layer()) << "touched, it stands on its deadly layer";

        Game::SpirelRing& secondRing = MakeRing(PlayerType::Player, second);
        // This ring lands on a different spot, so the first touch must have turned the whole
        // platform deadly and not just the place that was hit.
        MoveInto(secondRing, at + Vec3{0.5f, c.top - 0.2f, 1});
        EXPECT_EQ(second.deaths, std::vector<std::string>{"Platform"}) << "a later contact breaks the ring";

        // Both rings lifted off before the reset, as racers have moved on by the next race.
        MoveInto(firstRing, {0, 50, -50});
        // Parked 10 further back than the first ring, so the two do not lie inside each other.
        MoveInto(secondRing, {0, 50, -60});
        platform.ResetComponent();
        EXPECT_EQ(object.Layer(), GroundLayer);
        MoveInto(MakeRing(PlayerType::Player, afterReset), at + Vec3{0, c.top - 0.2f, -1});
        EXPECT_TRUE(afterReset.deaths.empty()) << "a reset lane is safe to touch once again";
    }
}

// The box goes through the finish first and must be ignored. It is still there when the ring
// arrives, and the list may then hold one entry, the ring's.
TEST_F(TrackItems, FinishTellsTheRingOnlyForRings)
{
    auto& finish = MakeBlock<Game::Finish>("Finish", 15, true);
    Engine::SceneObject& box = Engine::SceneObject::Create("Box");
    box.GetTransform().SetPosition({0, 5, 0});
    box.AddComponent<Engine::Rigidbody>().SetIsKinematic(true);
    box.AddComponent<Engine::BoxCollider>();
    Frame();
    box.GetTransform().SetPosition({0, 0, 0});
    Frame(3);
    RingReports reports;
    MoveInto(MakeRing(PlayerType::Bot, reports), {0, 0.3f, 0});
    EXPECT_EQ(reports.finishes, std::vector<std::string>{"Finish"});
    EXPECT_TRUE(reports.deaths.empty());
    (void)finish;
}

} // namespace
} // namespace TrackTest
