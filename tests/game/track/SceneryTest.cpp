/*
 * Checks that the scenery around the track follows the player's theme. A test stores a theme
 * number through PlayerData, then calls ResetComponent on the colour scheme or Generate on the
 * environment generator, which turn that number into material colours or a strip of pooled chunks.
 * Preferences and render settings are shared through static "current" objects, so the fixture
 * installs its own and clears them afterwards. The remaining tests hand out chunks or activate
 * single parts and look at what the activation changed.
 */
#include "TrackFixture.h"

#include "game/spirel/SetFields.h"

#include "core/data/DataManager.h"
#include "engine/core/Random.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "racers/PlayerData.h"
#include "track/Cloud.h"
#include "track/ColorScheme.h"
#include "track/EnvChunkPart.h"
#include "track/EnvironmentChunk.h"
#include "track/EnvironmentGenerator.h"
#include "track/LevelColorScheme.h"

namespace TrackTest {
namespace {

using Engine::Vec3;

// The base class is built first, so content and runtime already exist when this constructor
// creates the data manager object. Preferences live in memory, which keeps themes set here out of
// any stored ones.
class Scenery : public TrackScene {
protected:
    Scenery()
    {
        Engine::PrefsStore::SetCurrent(Engine::PrefsStore::InMemory());
        Engine::SceneObject::Create("DataManager").AddComponent<Nimbra::DataManager>();
    }
    ~Scenery() override
    {
        // Both settings are static and would outlive the fixture, so a following test would start
        // with this one's theme or sky. This body runs before the base class tears down the
        // runtime and content.
        Engine::PrefsStore::SetCurrent(nullptr);
        Engine::RenderSettings::SetCurrent(nullptr);
    }
};

TEST_F(Scenery, EachThemeRecoloursWaterSkyFogAndTheThemedMaterials)
{
    auto& colors = *Engine::Instantiate(*Template("track/ColorSchemes")).GetComponent<Game::LevelColorScheme>();
    // Water and sky are loaded once, before any theme is applied, and read again after each reset.
    // The checks therefore need the scheme to recolour the shared material in place, not to swap
    // in a copy.
    const auto water = Engine::Material::Load("materials/Water");
    const auto sky = Engine::Material::Load("materials/Sky");
    const char* schemes[] = {"colors/Lagoon", "colors/Sunset", "colors/Mint", "colors/Night"};
    // Theme 5 of four schemes is scheme 1; the schemes' colours all differ from one another.
    const struct {
        // The scheme is the theme modulo four: theme 4 wraps to 0, and theme 10 is two full rounds
        // plus 2, which gives Mint.
        int theme;
        int scheme;
    } cases[] = {{0, 0}, {1, 1}, {3, 3}, {4, 0}, {5, 1}, {10, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "theme " << c.theme);
        Game::PlayerData::SetTheme(c.theme);
        // Something else drew with other settings in between: the theme puts its own back.
        Engine::RenderSettings::Current().skyMaterial = nullptr;
        // The reset is the step that applies the stored theme, so it has to come after SetTheme
        // and before the colours are read.
        colors.ResetComponent();
        const auto scheme = Engine::Resources::Load<Game::ColorScheme>(schemes[c.scheme]);
        ASSERT_TRUE(scheme);
        EXPECT_EQ(water->GetColor("_BaseColor"), scheme->Water());
        EXPECT_EQ(sky->GetColor("_BgColor1"), scheme->SkyboxColor1());
        // The numbers differ on purpose: the scheme's second sky colour goes into the material's
        // third background slot.
        EXPECT_EQ(sky->GetColor("_BgColor3"), scheme->SkyboxColor2());
        EXPECT_EQ(Engine::RenderSettings::Current().fogColor, scheme->Fog());
        EXPECT_EQ(Engine::RenderSettings::Current().skyMaterial, sky);
        // Stairs, hazards, gems, the marker and the scenery follow the theme too.
        const struct {
            const char* material;
            Game::ThemeColor color;
        } themed[] = {{"materials/StairLight", Game::ThemeColor::Ground}, {"materials/StairDark", Game::ThemeColor::GroundAlt},
                      {"materials/Wall", Game::ThemeColor::Warning},      {"materials/Gem", Game::ThemeColor::Gem},
                      {"materials/Puddle", Game::ThemeColor::Puddle},     {"materials/Crumble", Game::ThemeColor::Crumble},
                      {"materials/LandingMarker", Game::ThemeColor::Marker}, {"materials/Scenery1", Game::ThemeColor::Scenery1},
                      {"materials/Scenery2", Game::ThemeColor::Scenery2}, {"materials/Scenery3", Game::ThemeColor::Scenery3}};
        for (const auto& t : themed) {
            EXPECT_EQ(Engine::Material::Load(t.material)->GetColor("_Color"), scheme->Color(t.color)) << t.material;
        }
    }
    // If two schemes shared a colour, the equality checks above could pass on a material that was
    // never recoloured. This confirms that at least Lagoon and Sunset can be told apart by their
    // water.
    EXPECT_NE(Engine::Resources::Load<Game::ColorScheme>("colors/Lagoon")->Water(),
              Engine::Resources::Load<Game::ColorScheme>("colors/Sunset")->Water());
}

// The members are initialised after the Scenery constructor, so the environment is instantiated
// with preferences and data manager in place. The generator is fetched from the environment and
// must stay declared after it.
class ChunkStrip : public Scenery {
protected:
    Engine::SceneObject& environment = Engine::Instantiate(*Template("track/Environment"));
    Game::EnvironmentGenerator& generator = *environment.GetComponent<Game::EnvironmentGenerator>();

    // The name must belong to an existing child that carries a pool, since both lookups are
    // dereferenced without a check.
    Nimbra::Pool& PoolNamed(const char* name)
    {
        return *environment.GetTransform().Find(name)->GetSceneObject().GetComponent<Nimbra::Pool>();
    }

    /// Start marks of the chunks handed out, in hand-out order.
    static std::vector<float> ChunkStarts(const Nimbra::Pool& pool)
    {
        std::vector<float> starts;
        for (const auto& item : pool.ActiveItems()) {
            starts.push_back(item->GetComponent<Game::EnvironmentChunk>()->Position_A().z);
        }
        return starts;
    }
};

TEST_F(ChunkStrip, ChunksLineTheTrackEndToEndPastItsLength)
{
    // The offset shows that the limit, length plus additive length, is measured from the strip's
    // start and not in world z. Three isles end at world z 35, already past 30, yet they cover
    // just 30, so a fourth is laid.
    environment.GetTransform().SetPosition({0, 0, 5});
    // Hills are 12 long (theme 0), isles 10 long (theme 1), spires 11 long (theme 2); theme 3 is hills again.
    const struct {
        int theme;
        float additive;
        float length;
        const char* pool;
        std::vector<float> starts;
    } cases[] = {
        {0, 20, 10, "Hills", {5, 17, 29}},             // 36 > 30
        {1, 20, 10, "Isles", {5, 15, 25, 35}},         // 30 is not beyond 30: a fourth
        {3, 40, 100, "Hills", {5, 17, 29, 41, 53, 65, 77, 89, 101, 113, 125, 137}}, // 144 > 140
        {2, 20, 10, "Spires", {5, 16, 27}},            // 33 > 30
        {1, 0, 0, "Isles", {5}},                       // a zero limit still lays one chunk
        {0, 20, -21, "Hills", {}},                     // a negative limit lays nothing
    };
    // The cases share one generator with no clean-up in between, so Generate itself has to take
    // back the strip of the case before, also when it goes back to a pool used earlier.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "theme " << c.theme << ", length " << c.length);
        Game::PlayerData::SetTheme(c.theme);
        SpirelTest::SetFields(generator, "{\"_additiveLength\": " + std::to_string(c.additive) + "}");
        generator.Generate(c.length);
        // This holds for the empty strip too: the theme picks the pool even when no chunk is taken
        // from it.
        EXPECT_EQ(generator.CurrentUsedPool(), &PoolNamed(c.pool));
        EXPECT_EQ(ChunkStarts(PoolNamed(c.pool)), c.starts);
        // The other themes' chunks went back.
        for (const char* other : {"Hills", "Isles", "Spires"}) {
            if (std::string(other) != c.pool) {
                EXPECT_TRUE(PoolNamed(other).ActiveItems().empty()) << other;
            }
        }
        // Chunks keep the height and side of their template.
        const float height = std::string(c.pool) == "Hills" ? -6.0f : std::string(c.pool) == "Isles" ? -7.0f : -8.0f;
        for (const auto& item : PoolNamed(c.pool).ActiveItems()) {
            EXPECT_EQ(item->GetTransform().Position().x, 0.0f);
            EXPECT_EQ(item->GetTransform().Position().y, height);
        }
    }
}

TEST_F(ChunkStrip, ACloudShowsExactlyOneShapeEachTimeAndPartsRerollTheirLooks)
{
    // A fixed seed makes the thirty rolls the same on every run, so the checks that depend on
    // variety cannot fail by chance.
    Engine::Random::Seed(7);
    Nimbra::Pool& hills = PoolNamed("Hills");
    std::vector<int> shown(3, 0);
    std::vector<float> scales;
    for (int round = 0; round < 30; ++round) {
        // Returning the chunk and getting it again is what triggers a new roll. No frame is ticked
        // in this loop, so the new looks must be in place as soon as Get returns.
        hills.ReturnAll();
        Engine::SceneObject& chunk = hills.Get();
        Engine::Transform& cloud = *chunk.GetTransform().Find("Cloud");
        int active = 0;
        for (std::size_t i = 0; i < 3; ++i) {
            if (cloud.GetChild(i).GetSceneObject().ActiveSelf()) {
                ++active;
                ++shown[i];
            }
        }
        // A count of two would mean that the shape from an earlier round was not hidden, and zero
        // that the cloud came up empty.
        ASSERT_EQ(active, 1) << "round " << round;
        const float s = chunk.GetTransform().Find("HillRight")->LocalScale().x;
        EXPECT_GE(s, 0.5f);
        EXPECT_LE(s, 1.2f);
        scales.push_back(s);
    }
    // With three equally likely shapes, a given one would be missing from thirty rounds about five
    // times in a million, so a zero here points to a shape that is never chosen.
    for (int count : shown) {
        EXPECT_GT(count, 0) << "every shape comes up";
    }
    EXPECT_NE(scales.front(), scales.back());
}

TEST_F(Scenery, APartWithBothFlagsOffIsLeftAsAuthored)
{
    // The rock is inactive while it is set up, so its final scale and angles are in place when
    // activation gives the part its chance to change them.
    Engine::SceneObject& object = Engine::SceneObject::Create("Rock");
    object.SetActive(false);
    object.GetTransform().SetLocalScale({2, 3, 4});
    object.GetTransform().SetLocalEulerAngles({0, 30, 0});
    object.AddComponent<Game::EnvChunkPart>();
    object.SetActive(true);
    EXPECT_EQ(object.GetTransform().LocalScale(), (Vec3{2, 3, 4}));
    EXPECT_NEAR(object.GetTransform().LocalEulerAngles().y, 30.0f, 1e-3f);

    // A cloud without shapes shows nothing and does not fail.
    Engine::SceneObject& cloud = Engine::SceneObject::Create("Cloud");
    cloud.SetActive(false);
    // The component is added with no shapes assigned and then activated. There is no expectation
    // after that: getting through the activation is the check.
    cloud.AddComponent<Game::Cloud>();
    cloud.SetActive(true);
}

} // namespace
} // namespace TrackTest
