/*
 * Generates tracks from the whole part catalogue and checks their length, their choice of parts,
 * how the parts join, and how races move the stored level, the theme and the progress values. A
 * test wires a level with MakeLevel, stores a level number in PlayerData, lets ResetComponent
 * build the track and reads it back through Parts or Choices. Once a track stands, ResetComponent
 * builds another only after TriggerWin or TriggerFail, which is why the loops end a race before
 * each reset. The stored level and theme live in an in-memory preferences store that the fixture
 * puts in place and takes away.
 */
#include "TrackFixture.h"

#include "game/spirel/SetFields.h"

#include "core/data/DataManager.h"
#include "engine/content/ContentValue.h"
#include "engine/content/FieldReader.h"
#include "engine/core/Random.h"
#include "engine/prefs/PrefsStore.h"
#include "flow/GameManager.h"
#include "flow/ILevelProgressTracker.h"
#include "racers/PlayerBase.h"
#include "racers/PlayerData.h"
#include "track/BonusSection.h"
#include "track/EnvironmentGenerator.h"
#include "track/Level.h"
#include "track/LevelPart.h"
#include "track/ObstaclesSpawnPoint.h"

#include <cstdio>
#include <map>
#include <set>

namespace TrackTest {
namespace {

using Engine::Vec3;
using Game::Complexity;

/// Catalogue order of the game's level parts.
const char* const Catalogue[] = {"First",       "EasyShallow", "EasyLong",    "EasyGems",    "EasyDrop",
                                 "EasyGap",     "EasySteps",   "MediumSteep", "MediumWide",  "MediumGap",
                                 "MediumRise",  "MediumPuddles", "HardSteep", "HardDeep",    "HardGapWall",
                                 "HardCrumble", "HardSlalom"};

/// Sets fields from JSON as content would, resolving "Name" and "Name#Type" references among `objects`.
template <class T>
void SetFieldsWith(T& target, const std::string& json, const std::map<std::string, Engine::SceneObject*>& objects)
{
    // Fields that the JSON does not name keep their values, which lets a test replace the curve
    // alone on a level that is already wired.
    const Engine::ContentValue value = Engine::ContentValue::Parse(json, "test");
    // The reader only hands out references while it walks the fields. They are gathered here and
    // assigned after Finish, once the whole JSON has been read.
    std::vector<std::pair<std::string, Engine::ReferenceSlot>> references;
    Engine::FieldReader reader(value, {"test", "", "test"}, {},
                               [&](const std::string& path, const Engine::ReferenceSlot& slot, const std::string&) {
                                   references.emplace_back(path, slot);
                               });
    target.Fields(reader);
    reader.Finish();
    for (const auto& [path, slot] : references) {
        // Cuts off the type, so "Walls#Nimbra.Pool" looks up "Walls"; a path without '#' is kept
        // whole because find returns npos. A name that is not in `objects` makes at() throw and
        // stops the test.
        Engine::SceneObject* object = objects.at(path.substr(0, path.find('#')));
        if (slot.wantsObject) {
            slot.assign(slot.handle, object, nullptr);
            continue;
        }
        // The type after '#' is not read here. Each component is offered in turn and the first one
        // the slot accepts wins, which is how "Player#Game.PlayerBase" ends up bound to a
        // StandingRacer. If none is accepted, the slot stays as it was.
        for (Engine::Component* component : object->GetComponents<Engine::Component>()) {
            if (slot.assign(slot.handle, object, component)) {
                break;
            }
        }
    }
}

/// A racer that stands where its object stands: without a Spirel the base measures its own position.
class StandingRacer : public Game::PlayerBase {};

// Keeps each report as a (player, bot) pair in order of arrival, so a test can count the reports
// as well as read the latest one.
class Tracker : public Engine::Component, public Game::ILevelProgressTracker {
public:
    void UpdateProgress(float player, float bot) override { calls.push_back({player, bot}); }
    std::vector<std::pair<float, float>> calls;
};

class LevelScene : public TrackScene {
protected:
    Engine::SceneObject& levelObject = Engine::SceneObject::Create("Level");
    Engine::SceneObject& start = Engine::SceneObject::Create("Start");
    Engine::SceneObject& end = Engine::SceneObject::Create("End");
    Nimbra::Pool& gems = MakePool("track/Gem");
    Nimbra::Pool& walls = MakePool("track/Wall");
    Nimbra::Pool& puddles = MakePool("track/Puddle");
    Engine::SceneObject& environment = Engine::Instantiate(*Template("track/Environment"));
    Engine::SceneObject& bonus = Engine::Instantiate(*Template("track/BonusSection"));
    Engine::SceneObject& player = Engine::SceneObject::Create("Player");
    Engine::SceneObject& bot = Engine::SceneObject::Create("Bot");
    // Null until MakeLevel has run; Parts goes through it, so that call has to come first.
    Game::Level* level = nullptr;

    LevelScene()
    {
        // The store is set before DataManager is added, so that what the tests save stays in
        // memory from the start.
        Engine::PrefsStore::SetCurrent(Engine::PrefsStore::InMemory());
        Engine::SceneObject::Create("DataManager").AddComponent<Nimbra::DataManager>();
        player.AddComponent<StandingRacer>();
        bot.AddComponent<StandingRacer>();
        // Level and Start stand at different places on purpose of the sums below: parts are laid
        // from the level's z = 5, while progress is measured from the start's z = 2. Were both
        // equal, a mix-up of the two would go unseen.
        levelObject.GetTransform().SetPosition({0.5f, 3.0f, 5.0f});
        start.GetTransform().SetPosition({0.0f, 0.0f, 2.0f});
    }
    // Takes the store away with the fixture, so the next test does not begin with this one's level
    // and theme.
    ~LevelScene() override { Engine::PrefsStore::SetCurrent(nullptr); }

    /// A level over the whole catalogue with the given progression curve (content JSON) and extra fields.
    Game::Level& MakeLevel(const std::string& curve, const std::string& extra = "")
    {
        // Each call adds another Level to the same object and points `level` at it. Tests
        // therefore call MakeLevel once and change single fields afterwards with SetFieldsWith.
        level = &levelObject.AddComponent<Game::Level>();
        std::string parts;
        // Keeps the catalogue's order in the JSON list. First has to stay at index 0, the choice
        // every track opens with.
        for (const char* name : Catalogue) {
            parts += std::string(parts.empty() ? "" : ", ") + "\"track/parts/" + name + "\"";
        }
        // `extra` is placed right before the closing brace, so it must bring its own leading
        // comma, as in `, "_finishBlockSize": 7`. The names before '#' are the keys of the map
        // passed last.
        SetFieldsWith(*level,
                      "{\"_playerBase\": \"Player#Game.PlayerBase\", \"_botBase\": \"Bot#Game.PlayerBase\","
                      " \"_startPoint\": \"Start\", \"_endPoint\": \"End\", \"_levelParts\": [" + parts + "],"
                      " \"_levelProgressionCurve\": " + curve + ","
                      " \"_wallsPool\": \"Walls#Nimbra.Pool\", \"_puddlesPool\": \"Puddles#Nimbra.Pool\","
                      " \"_gemsPool\": \"Gems#Nimbra.Pool\", \"_environmentGenerator\": \"Environment\","
                      " \"_bonusSection\": \"Bonus\"" + extra + "}",
                      {{"Player", &player}, {"Bot", &bot}, {"Start", &start}, {"End", &end},
                       {"Walls", &walls.GetSceneObject()}, {"Puddles", &puddles.GetSceneObject()},
                       {"Gems", &gems.GetSceneObject()}, {"Environment", &environment}, {"Bonus", &bonus}});
        return *level;
    }

    // A curve with a single key, which reads the same at every stored level.
    static std::string Constant(float value) { return "[[0, " + std::to_string(value) + "]]"; }

    // Returns plain pointers to the parts of the current track. They go stale when a new track
    // replaces it, so a test that looks beyond that point has to hold handles.
    std::vector<Game::LevelPart*> Parts() const
    {
        std::vector<Game::LevelPart*> parts;
        for (const auto& handle : level->GeneratedLevelParts()) {
            parts.push_back(handle.Get());
        }
        return parts;
    }

    std::size_t ItemsOut() const
    {
        // All three pools are added up because a spawn point draws its kind at random, and a
        // single pool might be empty by chance.
        return gems.ActiveItems().size() + walls.ActiveItems().size() + puddles.ActiveItems().size();
    }
};

TEST_F(LevelScene, PartCountFollowsTheCurveAndTheFirstPartIsFixedAndEmpty)
{
    // The curve's value is rounded down and the first part comes on top: 2.9 gives 2 + 1 = 3 parts
    // and 5.99 gives 6. The sloped curve climbs from 1 at level 0 to 11 at level 10, so stored
    // level 4 reads 5 and also gives 6 parts.
    const struct {
        int storedLevel;
        std::string curve;
        std::size_t parts;
    } cases[] = {
        {0, Constant(0.0f), 1},
        {0, Constant(2.9f), 3},
        {4, "[[0, 1, 1, 1], [10, 11, 1, 1]]", 6},
        {7, Constant(5.99f), 6},
    };
    MakeLevel(Constant(0.0f));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.storedLevel << " curve " << c.curve);
        Game::PlayerData::SetLevel(c.storedLevel);
        // The new curve holds no references, so the object map can be empty.
        SetFieldsWith(*level, "{\"_levelProgressionCurve\": " + c.curve + "}", {});
        // Ending a race makes the next reset build a new track. A lost one is used because a win
        // would raise the stored level that the case has just set.
        level->TriggerFail(Game::PlayerType::Player);
        level->ResetComponent();
        Frame(1);
        const auto parts = Parts();
        ASSERT_EQ(parts.size(), c.parts);
        EXPECT_EQ(parts[0]->GetSceneObject().Name(), "First");
        // The track begins exactly at the level's own position, offset included.
        EXPECT_EQ(parts[0]->GetTransform().Position(), levelObject.GetTransform().Position());
        // The first part carries no items: a track of it alone leaves the pools empty.
        if (c.parts == 1) {
            EXPECT_EQ(ItemsOut(), 0u);
        } else {
            EXPECT_GT(ItemsOut(), 0u);
        }
    }
}

TEST_F(LevelScene, ComplexitiesUnlockWithTheStoredLevel)
{
    // Medium opens at stored level 3 and Hard at 6. The cases stand on both sides of each step: 2
    // and 3, then 5 and 6.
    const struct {
        int storedLevel;
        std::set<Complexity> allowed;
    } cases[] = {
        {0, {Complexity::Easy}},
        {2, {Complexity::Easy}},
        {3, {Complexity::Easy, Complexity::Medium}},
        {5, {Complexity::Easy, Complexity::Medium}},
        {6, {Complexity::Easy, Complexity::Medium, Complexity::Hard}},
        {11, {Complexity::Easy, Complexity::Medium, Complexity::Hard}},
    };
    MakeLevel(Constant(60.0f));
    // A fixed seed repeats the same draws on each run, so a complexity cannot be absent now and
    // then by bad luck.
    Engine::Random::Seed(7);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.storedLevel);
        Game::PlayerData::SetLevel(c.storedLevel);
        level->TriggerFail(Game::PlayerType::Player);
        level->ResetComponent();
        std::set<Complexity> seen;
        // The first part is in this set too, so it has to be Easy for the cases at levels 0 and 2
        // to hold.
        for (Game::LevelPart* part : Parts()) {
            seen.insert(part->Complexity());
        }
        // Sixty random parts over at most seven candidates: every open complexity shows up.
        EXPECT_EQ(seen, c.allowed);
    }
}

TEST_F(LevelScene, PartsLeaveTheTrackFromTheirRetireLevelOn)
{
    // The catalogue's earliest retiring part, seen one level before it retires and never from then on.
    std::string retiring;
    int retireLevel = 0;
    for (const char* name : Catalogue) {
        // Read from the template, without placing the part. 0 stands for a part that never
        // retires, and `retireLevel` uses the same 0 for "none found yet", so the first retiring
        // part is taken whatever its level.
        const int r = Game::Level::TemplateRetireLevel(*Template(std::string("track/parts/") + name));
        if (r != 0 && (retireLevel == 0 || r < retireLevel)) {
            retiring = name;
            retireLevel = r;
        }
    }
    ASSERT_NE(retireLevel, 0) << "no part of the catalogue retires";
    MakeLevel(Constant(60.0f));
    Engine::Random::Seed(7);
    // The retire level itself is already closed: a part that retires at 8 can still be drawn at 7
    // and is gone at 8. The level 20 further on shows that it does not return.
    for (const int storedLevel : {retireLevel - 1, retireLevel, retireLevel + 20}) {
        SCOPED_TRACE(testing::Message() << "level " << storedLevel);
        Game::PlayerData::SetLevel(storedLevel);
        level->TriggerFail(Game::PlayerType::Player);
        level->ResetComponent();
        bool seen = false;
        for (Game::LevelPart* part : Parts()) {
            seen = seen || part->GetSceneObject().Name() == retiring;
            // Holds every part on the track to the rule, not just the one that retires first.
            EXPECT_TRUE(part->RetireLevel() == 0 || storedLevel < part->RetireLevel()) << part->GetSceneObject().Name();
        }
        // Sixty random parts over at most seventeen candidates: an open part shows up.
        EXPECT_EQ(seen, storedLevel < retireLevel) << retiring;
    }
}

TEST_F(LevelScene, NoCandidateStandsMoreThanThreeTimesInARow)
{
    // Enough parts that a run of three turns up among twelve candidates too.
    MakeLevel(Constant(600.0f));
    Engine::Random::Seed(11);
    // Level 0 has seven candidates, level 3 twelve; the first part counts toward the first run.
    for (int storedLevel : {0, 3}) {
        Game::PlayerData::SetLevel(storedLevel);
        level->TriggerFail(Game::PlayerType::Player);
        level->ResetComponent();
        // Choices holds the index drawn for each place on the track, so repeats can be counted
        // without comparing part names.
        const std::vector<int>& choices = level->Choices();
        // 600 from the curve and the first part.
        ASSERT_EQ(choices.size(), 601u);
        EXPECT_EQ(choices[0], 0);
        // The count opens at 1 for the first part, so two more draws of choice 0 right after it
        // already make a run of three.
        int run = 1;
        int longest = 1;
        for (std::size_t i = 1; i < choices.size(); ++i) {
            run = choices[i] == choices[i - 1] ? run + 1 : 1;
            longest = std::max(longest, run);
        }
        // Asks for exactly 3. A longer run would break the limit, and a shorter longest run would
        // mean that the limit steps in too early.
        EXPECT_EQ(longest, 3) << "level " << storedLevel;
        const auto parts = Parts();
        // Switching to a neighbour must not bring in a part that is still locked, so the
        // complexity of each part after the first is checked against the stored level.
        for (std::size_t i = 1; i < parts.size(); ++i) {
            EXPECT_EQ(Game::Level::IsUnlocked(parts[i]->Complexity(), storedLevel), true);
        }
    }
}

TEST_F(LevelScene, EveryPartTemplateHasItsPointsLanesAndStairs)
{
    int easy = 0;
    for (const char* name : Catalogue) {
        SCOPED_TRACE(name);
        Engine::SceneObject& object = Engine::Instantiate(*Template(std::string("track/parts/") + name));
        const auto* part = object.GetComponent<Game::LevelPart>();
        ASSERT_NE(part, nullptr);
        // The checks below read these points without further tests. A and D mark entry and exit
        // along z, and A and B the two sides: B has to lie 4 across from A for a quarter of the
        // width to be 1.
        ASSERT_TRUE(part->A_PointTr() && part->B_PointTr() && part->C_PointTr() && part->D_PointTr());
        // A template's complexity can be read without placing it, and that reading has to agree
        // with the component on the placed part.
        EXPECT_EQ(Game::Level::TemplateComplexity(*Template(std::string("track/parts/") + name)), part->Complexity());
        easy += part->Complexity() == Complexity::Easy;
        // Items go a quarter of the width either side of a spawn point: the lanes at x = -1 and +1.
        EXPECT_FLOAT_EQ((part->B_PointTr()->GetTransform().Position().x - part->A_PointTr()->GetTransform().Position().x) * 0.25f, 1.0f);
        EXPECT_GT(part->D_PointTr()->GetTransform().Position().z, part->A_PointTr()->GetTransform().Position().z);
        for (const Game::ObstaclesSpawnPoint* point : part->ObstaclesSpawnPoints()) {
            EXPECT_FALSE(point->Candidates().empty());
        }
        // Comparing the two conditions works both ways: First must have no spawn points, and each
        // other part must have at least one.
        EXPECT_EQ(part->ObstaclesSpawnPoints().empty(), std::string(name) == "First");
        // Every part both starts and ends on a stair at the level's own height.
        const auto stairs = object.GetTransform().Find("Stair00");
        ASSERT_NE(stairs, nullptr);
        EXPECT_EQ(stairs->GetSceneObject().Layer(), SpirelTest::Layers::Stairs);
        // The two heights start out different, so the comparison after the loop can only pass on
        // heights read from stairs.
        float firstTop = 0.0f;
        float lastTop = 1.0f;
        // Stairs are numbered from Stair00 without gaps. The loop ends at the first number that is
        // not found, so a stair behind a gap in the numbering would not be looked at.
        for (int i = 0;; ++i) {
            char child[16];
            std::snprintf(child, sizeof child, "Stair%02d", i);
            const Engine::Transform* stair = object.GetTransform().Find(child);
            if (!stair) {
                break;
            }
            EXPECT_EQ(stair->GetSceneObject().Layer(), SpirelTest::Layers::Stairs);
            (i == 0 ? firstTop : lastTop) = stair->Position().y;
            // Stair00 sets both heights, so a part with a single stair is compared with itself.
            // Later stairs overwrite `lastTop` only.
            if (i == 0) {
                lastTop = firstTop;
            }
        }
        EXPECT_FLOAT_EQ(firstTop, lastTop);
    }
    // At level 0 only easy parts are open, and the run limit needs a second candidate to switch to
    // after three repeats.
    EXPECT_GE(easy, 2);
}

TEST(LevelRunLimit, ARepeatedDrawSwitchesToTheNeighbourAfterThreeInARow)
{
    // Choice 0 is the first part, so it opens the first run of three.
    const struct {
        // The index that the draw yields each time, the worst case for the limit.
        int drawn;
        // Number of candidates, which the replacement has to stay within: 1 of 2 becomes 0 and 2
        // of 3 becomes 1, while 0 has nothing below it and becomes 1.
        int count;
        std::vector<int> choices;
    } cases[] = {
        {0, 2, {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {1, 2, {1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1}},
        {2, 3, {2, 2, 2, 1, 2, 2, 2, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "always " << c.drawn << " of " << c.count);
        // Stands for the first part. Drawing 0 of 2 therefore allows two more zeros before the 1,
        // and from then on three: 0 0 1 0 0 0 1. Drawing 1 starts a run of its own and gets its
        // full three before the 0.
        int previous = 0;
        int repeats = 0;
        std::vector<int> choices;
        for (std::size_t i = 0; i < c.choices.size(); ++i) {
            // `repeats` is carried from call to call by reference, and the value returned, not the
            // one drawn, becomes the next `previous`. After a switch the drawn choice thus begins
            // a fresh run.
            previous = Game::Level::LimitRun(c.drawn, previous, repeats, c.count);
            choices.push_back(previous);
        }
        EXPECT_EQ(choices, c.choices);
    }
}

TEST_F(LevelScene, EachEntryLiesOnThePreviousExitAndTheFinishFollowsTheLastPart)
{
    MakeLevel(Constant(12.0f), ", \"_finishBlockSize\": 7");
    // At stored level 6 all three complexities are open, so the joins are checked across parts of
    // mixed kinds.
    Game::PlayerData::SetLevel(6);
    // The first reset of a new level builds a track without a race before it.
    level->ResetComponent();
    const auto parts = Parts();
    ASSERT_EQ(parts.size(), 13u);
    const Vec3 origin = levelObject.GetTransform().Position();
    // The first part's exit is 10 ahead of its origin; each later part's entry lies half a stair
    // behind its own origin.
    const float firstExit = parts[0]->D_PointTr()->GetTransform().Position().z - origin.z;
    EXPECT_FLOAT_EQ(firstExit, 10.0f);
    // With the level at z = 5 the first exit lies at 15. The second part is moved so that its A
    // point, not its origin, lands there, which puts the origin ahead of the exit by the distance
    // between the two.
    EXPECT_FLOAT_EQ(parts[1]->GetTransform().Position().z - origin.z,
                    10.0f + (parts[1]->GetTransform().Position().z - parts[1]->A_PointTr()->GetTransform().Position().z));
    for (std::size_t i = 1; i < parts.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "part " << i);
        EXPECT_NEAR(parts[i]->A_PointTr()->GetTransform().Position().z,
                    parts[i - 1]->D_PointTr()->GetTransform().Position().z, 1e-4f);
        // Parts move along z only. Each one ends at the height it began at, so no height has to be
        // carried over to the next.
        EXPECT_FLOAT_EQ(parts[i]->GetTransform().Position().x, origin.x);
        EXPECT_FLOAT_EQ(parts[i]->GetTransform().Position().y, origin.y);
        EXPECT_GT(parts[i]->GetTransform().Position().z, parts[i - 1]->GetTransform().Position().z);
    }
    const Vec3 lastExit = parts.back()->D_PointTr()->GetTransform().Position();
    const Vec3 endAt = end.GetTransform().Position();
    EXPECT_NEAR(endAt.z, lastExit.z, 1e-4f);
    EXPECT_FLOAT_EQ(endAt.x, origin.x);
    EXPECT_FLOAT_EQ(endAt.y, origin.y);
    const Vec3 bonusAt = bonus.GetTransform().Position();
    // The bonus section stands one finish block behind End, here the 7 set above.
    EXPECT_NEAR(bonusAt.z, endAt.z + 7.0f, 1e-4f);
    // The same reset also lays the bonus platforms and chooses the environment's pool.
    EXPECT_FALSE(bonus.GetComponent<Game::BonusSection>()->Positions().empty());
    EXPECT_NE(environment.GetComponent<Game::EnvironmentGenerator>()->CurrentUsedPool(), nullptr);
    // Building a track moves End and the bonus section but leaves Start where the scene put it.
    EXPECT_EQ(start.GetTransform().Position(), (Vec3{0.0f, 0.0f, 2.0f}));
}

TEST_F(LevelScene, ATrackWithOnlyTheFirstPartEndsAtItsExit)
{
    MakeLevel(Constant(0.0f));
    level->ResetComponent();
    ASSERT_EQ(Parts().size(), 1u);
    // The level's z of 5 plus the 10 units to the first part's exit.
    EXPECT_NEAR(end.GetTransform().Position().z, 5.0f + 10.0f, 1e-4f);
    // The second 10 is the finish block size that applies when the JSON does not set
    // `_finishBlockSize`.
    EXPECT_NEAR(bonus.GetTransform().Position().z, 5.0f + 10.0f + 10.0f, 1e-4f);
}

TEST_F(LevelScene, ANewTrackOnlyAfterAFinishedRace)
{
    MakeLevel(Constant(3.0f));
    level->ResetComponent();
    Frame(1);
    const auto first = Parts();
    level->ResetComponent();
    // Compares pointers, so the very same parts have to be standing, not just as many of them.
    EXPECT_EQ(Parts(), first) << "a main menu that follows no race keeps the track";
    // Handles taken while the old parts live: they must read null once the new track replaced them.
    const std::vector<Engine::Handle<Game::LevelPart>> old(first.begin(), first.end());
    level->TriggerWin(Game::PlayerType::Player);
    level->ResetComponent();
    Frame(1);
    for (const auto& part : old) {
        EXPECT_EQ(part.Get(), nullptr);
    }
    // Three from the curve and the first part.
    EXPECT_EQ(Parts().size(), 4u);
}

TEST_F(LevelScene, WinRaisesTheStoredLevelAndEveryRaceCountsTowardTheTheme)
{
    // The theme moves on after every `levelChangeTheme` races, seen from the next race on: (race -
    // 1) / 4 rounded down gives 0 for races 1 to 4, 1 for races 5 to 8 and 2 for race 9. Races 6
    // to 8 are lost and still count. With 0 the theme never changes, and with 1 it changes from
    // the second race on. The level counts wins alone, so six wins give 6.
    const struct {
        int levelChangeTheme;
        std::string races; // W won, L lost
        std::vector<int> themeAfter;
        int levelAfter;
    } cases[] = {
        {4, "WWWWWLLLW", {0, 0, 0, 0, 1, 1, 1, 1, 2}, 6},
        {0, "WLWL", {0, 0, 0, 0}, 2},
        {1, "LLL", {0, 1, 2}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "every " << c.levelChangeTheme << " " << c.races);
        // Both values live in the preferences and outlast the previous case's Level.
        Game::PlayerData::SetLevel(0);
        Game::PlayerData::SetTheme(0);
        // This level gets no parts, pools or racers. It needs none, because the case never calls
        // ResetComponent on it.
        Engine::SceneObject& object = Engine::SceneObject::Create("Level");
        auto& counted = object.AddComponent<Game::Level>();
        SetFieldsWith(counted, "{\"_levelChangeTheme\": " + std::to_string(c.levelChangeTheme) + "}", {});
        for (std::size_t i = 0; i < c.races.size(); ++i) {
            const int before = Game::PlayerData::Level();
            if (c.races[i] == 'W') {
                counted.TriggerWin(Game::PlayerType::Player);
                EXPECT_EQ(Game::PlayerData::Level(), before + 1);
            } else {
                counted.TriggerFail(Game::PlayerType::Player);
                EXPECT_EQ(Game::PlayerData::Level(), before);
            }
            // A win and a loss both leave the level due for a new track.
            EXPECT_TRUE(counted.GenerateNewLevel());
            EXPECT_EQ(Game::PlayerData::Theme(), c.themeAfter[i]) << "race " << i + 1;
        }
        EXPECT_EQ(Game::PlayerData::Level(), c.levelAfter);
        // Removed at once, so that this level is gone before the next case adds its own.
        Engine::DestroyImmediate(object);
    }
}

TEST_F(LevelScene, ProgressIsAFractionOfTheTrackAndNotClamped)
{
    MakeLevel(Constant(2.0f));
    auto& tracker = Engine::SceneObject::Create("Tracker").AddComponent<Tracker>();
    auto& manager = Engine::SceneObject::Create("GameManager").AddComponent<Game::GameManager>();
    Frame(1);
    // Forgets whatever was reported up to here, so the count below covers ResetComponent alone.
    tracker.calls.clear();
    level->ResetComponent();
    ASSERT_EQ(tracker.calls.size(), 1u);
    EXPECT_EQ(tracker.calls[0], (std::pair<float, float>{0.0f, 0.0f}));

    manager.SetGameState(Game::GameState::Gameplay);
    // The track's length runs from Start at z = 2 to End, not from the level's origin.
    const float length = end.GetTransform().Position().z - 2.0f;
    EXPECT_FLOAT_EQ(level->LevelLength(), length);
    // Progress is (z - 2) / length. A player at z = -3 is 5 behind the start and reads -5 /
    // length; a bot 6 past the end reads 1 + 6 / length. Neither value is cut to the range 0 to 1.
    const struct {
        float playerZ, botZ;
        float player, bot;
    } cases[] = {
        {2.0f, 2.0f + length, 0.0f, 1.0f},
        {-3.0f, 2.0f + length * 0.5f, -5.0f / length, 0.5f},
        {2.0f + length * 0.25f, 2.0f + length + 6.0f, 0.25f, 1.0f + 6.0f / length},
    };
    for (const auto& c : cases) {
        player.GetTransform().SetPosition({1.0f, 0.0f, c.playerZ});
        bot.GetTransform().SetPosition({-1.0f, 0.0f, c.botZ});
        // Cleared for each case, so the report that is read must come from the frame after the
        // racers moved.
        tracker.calls.clear();
        Frame(1);
        ASSERT_FALSE(tracker.calls.empty());
        EXPECT_NEAR(tracker.calls.back().first, c.player, 1e-5f);
        EXPECT_NEAR(tracker.calls.back().second, c.bot, 1e-5f);
        EXPECT_NEAR(level->PlayerLevelProgress(), c.player, 1e-5f);
        EXPECT_NEAR(level->BotLevelProgress(), c.bot, 1e-5f);
    }
    // Outside the race the values stand.
    manager.SetGameState(Game::GameState::Pause);
    tracker.calls.clear();
    player.GetTransform().SetPosition({1.0f, 0.0f, 100.0f});
    Frame(2);
    EXPECT_TRUE(tracker.calls.empty());
}

TEST_F(LevelScene, SpawnPointsDrawFromTheirListAndLevelTakesNoPickups)
{
    auto& point = Engine::SceneObject::Create("Point").AddComponent<Game::ObstaclesSpawnPoint>();
    SpirelTest::SetFields(point, R"({"_generatedObjectType": ["Wall", "Gem", "Wall"]})");
    Engine::Random::Seed(3);
    // Counts drawn walls. The name hides the fixture's pool inside this test; MakeLevel still uses
    // the pool.
    int walls = 0;
    for (int i = 0; i < 3000; ++i) {
        const Game::GeneratedObjectType type = point.GeneratedObjectType();
        ASSERT_TRUE(type == Game::GeneratedObjectType::Wall || type == Game::GeneratedObjectType::Gem);
        walls += type == Game::GeneratedObjectType::Wall;
    }
    // Wall fills two of the three entries and each entry is equally likely, so about 2000 of 3000
    // draws are walls. The share scatters by roughly 0.009, which leaves the tolerance of 0.05
    // more than five times as wide.
    EXPECT_NEAR(walls / 3000.0, 2.0 / 3.0, 0.05);

    auto& taker = MakeLevel(Constant(0.0f));
    EXPECT_EQ(taker.GetCollectedItemsReceiver(), Game::CollectedItemsReceiver::None);
    // The level declares itself no receiver, and an item handed to it anyway raises an error
    // instead of being dropped.
    EXPECT_THROW(taker.PickItem(Game::CollectedItemType::Gem), std::logic_error);
}

} // namespace
} // namespace TrackTest
