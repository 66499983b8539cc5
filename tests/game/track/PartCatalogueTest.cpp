/*
 * Checks the part templates one by one, without generating a track. The list of parts comes from
 * the Game scene's JSON, so a part added there is covered by both tests with no list to edit here.
 * The first test compares that list with the templates on disk; the second places each part,
 * reduces its stairs to z ranges and top heights, and measures walls and climbs against the limits
 * below.
 */
#include "TrackFixture.h"

#include "engine/content/ContentValue.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Transform.h"
#include "track/Level.h"
#include "track/LevelPart.h"
#include "track/ObstaclesSpawnPoint.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

namespace TrackTest {
namespace {

using Game::Complexity;
using Game::GeneratedObjectType;

// What the bot's planner lives with, measured in whole races on the test scene: before a wall it
// shortens to the minimum step, which clears the wall only from the top of a drop this deep with the wall
// standing just past the riser; several rises within one long step break its flight.
constexpr float LeastDropUnderAWall = 1.2f;
// Distance from the near edge of the stair that the wall stands on; both bounds are allowed.
constexpr float WallPastRiserMin = 0.3f;
constexpr float WallPastRiserMax = 0.6f;
// Measured from the wall to the far edge of that same stair, so a following stair at equal height
// does not count.
constexpr float GroundBeyondAWall = 4.0f;
constexpr float LongStep = 6.0f;
// A limit on the sum, not on a single rise: two rises of 0.4 within one step just fit, a third
// does not.
constexpr float MostClimbWithinALongStep = 0.8f;

/// One stair of a part, along the track.
struct Stair {
    // Near edge, far edge and surface height, with both edges as z positions.
    float from, to, top;
};

class PartCatalogue : public TrackScene {
protected:
    /// The Game scene's catalogue, as its Level lists it.
    static std::vector<std::string> SceneCatalogue()
    {
        const Engine::ContentValue scene =
            Engine::ContentValue::Parse(Engine::Resources::ReadText("scenes/Game.json"), "scenes/Game.json");
        for (const Engine::ContentValue& object : scene.Find("objects")->Items()) {
            const Engine::ContentValue* components = object.Find("components");
            // An object without components yields an empty array, so the loop passes over it.
            for (const Engine::ContentValue& component : components ? components->Items() : Engine::ContentValue::Array{}) {
                if (const Engine::ContentValue* parts = component.Find("_levelParts")) {
                    std::vector<std::string> names;
                    // The names are copied because `scene`, which `parts` points into, is gone on
                    // return.
                    for (const Engine::ContentValue& part : parts->Items()) {
                        names.push_back(part.AsString());
                    }
                    return names;
                }
            }
        }
        // Records the failure and carries on, so the function can still return a value; the fatal
        // FAIL cannot be used in a function that returns one.
        ADD_FAILURE() << "the Game scene has no level";
        return {};
    }

    /// The stairs of a placed part, in track order.
    static std::vector<Stair> Stairs(const Engine::SceneObject& part)
    {
        std::vector<Stair> stairs;
        const Engine::Transform& root = part.GetTransform();
        for (std::size_t i = 0; i < root.ChildCount(); ++i) {
            const Engine::Transform& child = root.GetChild(i);
            const auto* box = child.GetSceneObject().GetComponent<Engine::BoxCollider>();
            // rfind from position 0 matches at the start of the name only. The collider is
            // required because its size gives the stair's edges.
            if (!box || child.GetSceneObject().Name().rfind("Stair", 0) != 0) {
                continue;
            }
            const Engine::Vec3 at = child.Position();
            // Takes the box as centred on the child: at z = 10 and y = 0, a box 4 long and 1 high
            // spans 8 to 12 with its top at 0.5.
            stairs.push_back({at.z - box->Size().z * 0.5f, at.z + box->Size().z * 0.5f, at.y + box->Size().y * 0.5f});
        }
        // Neighbours in the list must be neighbours on the track, since the wall and climb checks
        // compare adjacent entries.
        std::sort(stairs.begin(), stairs.end(), [](const Stair& a, const Stair& b) { return a.from < b.from; });
        return stairs;
    }
};

TEST_F(PartCatalogue, TheGameSceneListsEveryPartWithTheFixedFirstPartFirst)
{
    const std::vector<std::string> catalogue = SceneCatalogue();
    ASSERT_FALSE(catalogue.empty());
    EXPECT_EQ(catalogue.front(), "track/parts/First");
    std::set<std::string> onDisk;
    for (const auto& entry :
         std::filesystem::directory_iterator(Engine::Resources::ContentRoot() / "templates" / "track" / "parts")) {
        onDisk.insert("track/parts/" + entry.path().stem().string());
    }
    // Equal sets mean that no template is left out of the scene and no entry lacks its file. A set
    // swallows duplicates, so the sizes are compared next.
    EXPECT_EQ(std::set<std::string>(catalogue.begin(), catalogue.end()), onDisk);
    EXPECT_EQ(std::set<std::string>(catalogue.begin(), catalogue.end()).size(), catalogue.size()) << "a part twice";
    std::map<Complexity, int> count;
    // Starts at 1 so that First does not count toward the easy parts.
    for (std::size_t i = 1; i < catalogue.size(); ++i) {
        ++count[Game::Level::TemplateComplexity(*Template(catalogue[i]))];
    }
    EXPECT_GE(count[Complexity::Easy], 5);
    EXPECT_GE(count[Complexity::Medium], 4);
    EXPECT_GE(count[Complexity::Hard], 4);
}

TEST_F(PartCatalogue, WallsStandOnlyInPartsOfLevelThreeOnAtTheFootOfDeepDropsAndClimbsStayGentle)
{
    for (const std::string& name : SceneCatalogue()) {
        SCOPED_TRACE(name);
        Engine::SceneObject& object = Engine::Instantiate(*Template(name));
        const Game::LevelPart& part = *object.GetComponent<Game::LevelPart>();
        const std::vector<Stair> stairs = Stairs(object);
        ASSERT_FALSE(stairs.empty());

        for (const Game::ObstaclesSpawnPoint* point : part.ObstaclesSpawnPoints()) {
            const auto& candidates = point->Candidates();
            // Only points that may draw a wall are held to the rules below.
            if (std::find(candidates.begin(), candidates.end(), GeneratedObjectType::Wall) == candidates.end()) {
                continue;
            }
            SCOPED_TRACE(point->GetSceneObject().Name());
            // Stored level 2 is the third level the screen shows.
            EXPECT_GE(Game::Level::TemplateUnlockLevel(*Template(name)), 2);
            const float z = point->GetTransform().Position().z;
            // The far edge is excluded, so a wall exactly on a shared edge belongs to the stair
            // that begins there. Over a gap nothing is found.
            const auto under = std::find_if(stairs.begin(), stairs.end(), [&](const Stair& s) { return s.from <= z && z < s.to; });
            ASSERT_NE(under, stairs.end());
            ASSERT_NE(under, stairs.begin()) << "a wall on the first stair has no drop before it";
            // Stepping back is valid only because the first stair was ruled out just before.
            const Stair& above = *(under - 1);
            EXPECT_FLOAT_EQ(above.to, under->from) << "a gap before the wall";
            // The small slack absorbs float rounding in the difference of two heights.
            EXPECT_GE(above.top - under->top, LeastDropUnderAWall - 1e-4f);
            EXPECT_GE(z - under->from, WallPastRiserMin);
            EXPECT_LE(z - under->from, WallPastRiserMax);
            EXPECT_GE(under->to - z, GroundBeyondAWall);
        }

        // Every rise between two stairs, and the climb within a long step from each riser on.
        std::vector<std::pair<float, float>> rises; // riser z, height
        // Drops and level joins are left out; a rise across a gap still counts.
        for (std::size_t i = 1; i < stairs.size(); ++i) {
            if (stairs[i].top > stairs[i - 1].top) {
                rises.emplace_back(stairs[i].from, stairs[i].top - stairs[i - 1].top);
            }
        }
        for (const auto& [at, height] : rises) {
            float climb = 0.0f;
            for (const auto& [other, otherHeight] : rises) {
                // The window includes its own riser and excludes one exactly 6 ahead. With rises
                // of 0.4 at z 2, 5 and 8, the sums are 0.8, 0.8 and 0.4, so all three pass.
                climb += other >= at && other < at + LongStep ? otherHeight : 0.0f;
            }
            EXPECT_LE(climb, MostClimbWithinALongStep + 1e-4f) << "climb from the riser at z " << at;
        }
        // Clears the part away before the next one is placed in the same scene.
        Engine::DestroyImmediate(object);
    }
}

} // namespace
} // namespace TrackTest
