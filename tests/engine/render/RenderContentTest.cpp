/*
 * Checks that rendering components, materials and scene-wide render settings load from JSON
 * content and behave as the files say. Temporary content is written first, the render types are
 * registered, and templates are then loaded and instantiated under a live Runtime. Materials are
 * shared objects, so the tests change one and look for the effect on several renderers, with a
 * per-renderer block taking precedence. Broken content has to name its file and field, as an
 * exception for templates and as a log entry for render settings. The current settings and the
 * resource cache are process-wide, so the settings tests reset them explicitly.
 */
#include "support/TempContent.h"

#include "engine/content/ContentError.h"
#include "engine/content/Instantiate.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/content/Resources.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/log/LogCapture.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Projector.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextLabel3D.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Engine {
namespace {

using TestSupport::TempContent;

// Its shader, colour and texture are the values the first test reads back, and its red colour is
// what the sharing test replaces.
constexpr const char* RingMaterial =
    R"({ "type": "Engine.Material", "shader": "lit", "colors": { "_Color": "#FF0000FF" }, "texture": "Ring" })";
constexpr const char* MarkerMaterial = R"({ "type": "Engine.Material", "shader": "projector" })";

// Two renderers naming one mesh and one material in different spellings, an effect, a label, a projector.
constexpr const char* RingTemplate = R"json({
  "name": "Ring",
  "components": [ { "type": "Engine.Projector", "orthographic": true, "orthographicSize": 0.5,
                    "material": "materials/Marker", "ignoreLayers": [8] } ],
  "children": [
    { "name": "Body", "components": [
        { "type": "Engine.MeshRenderer", "mesh": "torus(0.3,0.05)", "material": "materials/Ring", "castShadows": false } ] },
    { "name": "Glow", "components": [
        { "type": "Engine.MeshRenderer", "mesh": "torus(0.3, 0.05)", "material": "Ring" } ] },
    { "name": "Sparkle", "components": [
        { "type": "Engine.ParticleEffect", "loop": false, "burst": 12, "rate": 0, "duration": 0.2, "lifetime": 0.5, "startColor": "#FFFF00FF" } ] },
    { "name": "Label", "components": [
        { "type": "Engine.TextLabel3D", "text": "+1", "alignment": "Right", "fontSize": 0.25 } ] } ] })json";

class RenderContentTest : public ::testing::Test {
protected:
    RenderContentTest()
        : content({{"materials/Ring.json", RingMaterial},
                   {"materials/Marker.json", MarkerMaterial},
                   {"templates/Ring.json", RingTemplate}})
    {
        // Must come before the first Spawn, because the template names its components by type
        // strings such as "Engine.MeshRenderer".
        RegisterRenderTypes();
        Random::Seed(5);
    }

    // Every call makes a separate object tree, while the materials that the trees refer to are
    // shared between them.
    SceneObject& Spawn() { return Instantiate(*Resources::Load<ObjectTemplate>("Ring")); }
    // Dereferences each step without a check, so the path and the component must exist in the
    // template; after a rename there, a test would crash here and not report a failure.
    template <class T>
    static T& Part(SceneObject& root, const char* path)
    {
        return *root.GetTransform().Find(path)->GetSceneObject().GetComponent<T>();
    }

    // Declared before runtime, so the files exist before the runtime starts and are removed only
    // after it and its objects are gone.
    TempContent content;
    Runtime runtime;
};

TEST_F(RenderContentTest, TemplateWithRenderersAndEffectsLoadsAndInstantiates)
{
    SceneObject& ring = Spawn();
    auto& body = Part<MeshRenderer>(ring, "Body");
    auto& glow = Part<MeshRenderer>(ring, "Glow");

    ASSERT_TRUE(body.GetMesh());
    EXPECT_GT(body.GetMesh()->TriangleCount(), 0u);
    EXPECT_EQ(body.GetMesh(), glow.GetMesh()) << "equal short forms build one mesh";
    // The ring's radius of 0.3 plus the tube's 0.05 gives the outer edge at 0.35.
    EXPECT_NEAR(body.LocalBounds().max.x, 0.35f, 1e-4f);
    ASSERT_TRUE(body.SharedMaterial());
    EXPECT_EQ(body.SharedMaterial(), glow.SharedMaterial()) << "\"materials/Ring\" and \"Ring\" are one asset";
    EXPECT_EQ(body.SharedMaterial(), Material::Load("Ring"));
    EXPECT_EQ(body.SharedMaterial()->Shader(), ShaderKind::Lit);
    EXPECT_EQ(body.SharedMaterial()->Texture(), "Ring");
    EXPECT_FALSE(body.CastShadows());
    EXPECT_TRUE(glow.CastShadows());
    const auto& drawn = RenderList<MeshRenderer>::Items();
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), &body), drawn.end());
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), &glow), drawn.end());

    auto& sparkle = Part<ParticleEffect>(ring, "Sparkle");
    // Instantiating does not start the effect; it waits for Play.
    EXPECT_FALSE(sparkle.IsPlaying());
    sparkle.Play();
    EXPECT_EQ(sparkle.Particles().size(), 12u);
    EXPECT_EQ(sparkle.Particles()[0].color, *Rgba::FromHex("#FFFF00FF"));
    // 31 frames are just over the 0.5 s lifetime, and the 0.2 s cycle has long ended without
    // looping.
    runtime.RunHeadless(31);
    EXPECT_FALSE(sparkle.IsPlaying()) << "half-second particles of a one-off burst are gone";

    const auto& label = Part<TextLabel3D>(ring, "Label");
    EXPECT_EQ(label.Text(), "+1");
    EXPECT_EQ(label.Alignment(), TextAlignment::Right);
    EXPECT_FLOAT_EQ(label.FontSize(), 0.25f);

    const auto& projector = *ring.GetComponent<Projector>();
    EXPECT_TRUE(projector.Orthographic());
    EXPECT_FLOAT_EQ(projector.OrthographicSize(), 0.5f);
    // The template's ignoreLayers lists 8 alone, so layer 0 still receives the projection.
    EXPECT_FALSE(projector.ProjectsOnto(8));
    EXPECT_TRUE(projector.ProjectsOnto(0));
    ASSERT_TRUE(projector.GetMaterial());
    EXPECT_EQ(projector.GetMaterial()->Shader(), ShaderKind::Projector);
}

TEST_F(RenderContentTest, SharedMaterialReachesEveryRendererWhileABlockOverridesOnlyItsOwn)
{
    SceneObject& first = Spawn();
    SceneObject& second = Spawn();
    // Two renderers from one instance and one from another, so sharing is tested both within a
    // tree and across trees.
    MeshRenderer* renderers[] = {&Part<MeshRenderer>(first, "Body"), &Part<MeshRenderer>(first, "Glow"),
                                 &Part<MeshRenderer>(second, "Body")};
    const Rgba blue{0, 0, 1, 1}, green{0, 1, 0, 1}, grey{0.5f, 0.5f, 0.5f, 1};

    // Load returns the shared object itself and not a copy, so this one call recolours all three.
    Material::Load("Ring")->SetColor("_Color", blue);
    for (const MeshRenderer* r : renderers) {
        EXPECT_EQ(r->EffectiveColor("_Color"), blue);
    }

    // Sets an override on this renderer alone. The material is changed after it, to show that the
    // override holds against later changes as well.
    renderers[0]->SetColor("_Color", green);
    Material::Load("Ring")->SetColor("_Color", grey);
    EXPECT_EQ(renderers[0]->EffectiveColor("_Color"), green);
    EXPECT_EQ(renderers[1]->EffectiveColor("_Color"), grey);
    EXPECT_EQ(renderers[2]->EffectiveColor("_Color"), grey);
    EXPECT_EQ(renderers[0]->SharedMaterial()->GetColor("_Color"), grey) << "the block never writes the material";

    // Assigning an empty block drops the override, so the colour falls back to the material's grey
    // and not to the earlier blue.
    renderers[0]->SetPropertyBlock(MaterialPropertyBlock{});
    EXPECT_EQ(renderers[0]->EffectiveColor("_Color"), grey);
    // Neither the block nor the material has this colour, so white is the last step of the lookup,
    // and asking for it must not add an entry to the material.
    EXPECT_EQ(renderers[0]->EffectiveColor("_BaseColor"), Rgba::White) << "a colour nobody set";
    EXPECT_FALSE(renderers[0]->SharedMaterial()->HasColor("_BaseColor"));
}

struct BrokenCase {
    const char* label;
    const char* material;     // content of materials/Bad.json
    const char* rendererKeys; // extra keys of the template's renderer
    // The file expected in the error: the material's own when its content is bad, the template's
    // when the template refers to something that does not exist or cannot be built.
    const char* file;
    // The path starts at the component or asset type, not at the position in the object tree,
    // although the bad renderer sits in a child object.
    const char* field;
};

void PrintTo(const BrokenCase& c, std::ostream* out) { *out << c.label; }

// The mesh rows need the R"x( delimiter, because their text contains a closing parenthesis
// followed by a quote, which would end a plain raw string. Rows with "{}" as material never refer
// to that file.
const BrokenCase BrokenCases[] = {
    {"bad_colour", R"({ "type": "Engine.Material", "colors": { "_Color": "#FF00ZZFF" } })", R"("material": "Bad")",
     "materials/Bad.json", "Engine.Material.colors._Color"},
    {"colour_no_shader_reads", R"({ "type": "Engine.Material", "colors": { "_Colour": "#FF0000FF" } })",
     R"("material": "Bad")", "materials/Bad.json", "Engine.Material.colors._Colour"},
    {"unknown_shader", R"({ "type": "Engine.Material", "shader": "shiny" })", R"("material": "Bad")",
     "materials/Bad.json", "Engine.Material.shader"},
    {"unknown_material", "{}", R"("material": "materials/Nope")", "templates/T.json", "Engine.MeshRenderer.material"},
    {"unknown_mesh", "{}", R"x("mesh": "donut(1)")x", "templates/T.json", "Engine.MeshRenderer.mesh"},
    {"gem_with_two_facets", "{}", R"x("mesh": "gem(0.2,0.3,2)")x", "templates/T.json", "Engine.MeshRenderer.mesh"},
};

class BrokenRenderContentTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenRenderContentTest, IsAContentErrorNamingFileAndField)
{
    RegisterRenderTypes();
    const BrokenCase& c = GetParam();
    TempContent content({{"materials/Bad.json", c.material},
                         {"templates/T.json", std::string(R"({ "name": "T", "children": [ { "name": "Body", )") +
                                                  R"("components": [ { "type": "Engine.MeshRenderer", )" +
                                                  c.rendererKeys + " } ] } ] }"}});
    Runtime runtime;
    // Caught by hand and not with EXPECT_THROW because the exception's fields are examined. FAIL
    // returns from the test without throwing, so it cannot land in the handler.
    try {
        Resources::Load<ObjectTemplate>("T");
        FAIL() << "the broken content loaded";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.File(), c.file) << e.what();
        EXPECT_EQ(e.FieldName(), c.field) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenRenderContentTest, ::testing::ValuesIn(BrokenCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(RenderSettings, ComeFromTheirFileAndCanBeSwappedAtRunTime)
{
    RegisterRenderTypes();
    // Drops settings that an earlier test may have left, so that the Current call below has to
    // load from this test's file.
    RenderSettings::SetCurrent(nullptr);
    TempContent content(
        {{"settings/render.json",
          R"({ "type": "Engine.RenderSettings", "fogColor": "#102030FF", "fogEnd": 60, "skyMaterial": "Sky" })"},
         {"materials/Sky.json", R"({ "type": "Engine.Material", "shader": "sky",
                                     "colors": { "_BgColor1": "#0000FFFF", "_BgColor3": "#FFFFFFFF" } })"}});

    RenderSettings& loaded = RenderSettings::Current();
    EXPECT_EQ(loaded.fogColor, *Rgba::FromHex("#102030FF"));
    EXPECT_FLOAT_EQ(loaded.fogEnd, 60.0f);
    EXPECT_FLOAT_EQ(loaded.fogStart, 20.0f) << "a field the file leaves out keeps its default";
    ASSERT_TRUE(loaded.skyMaterial);
    EXPECT_EQ(loaded.skyMaterial->Shader(), ShaderKind::Sky);
    EXPECT_EQ(loaded.skyMaterial->GetColor("_BgColor1"), (Rgba{0, 0, 1, 1}));

    // A theme recolours the fog in place, or swaps in settings of its own.
    loaded.fogColor = Rgba::Black;
    // Current hands out the same object each time, so a change made through the first reference is
    // seen here.
    EXPECT_EQ(RenderSettings::Current().fogColor, Rgba::Black);
    auto theme = std::make_shared<RenderSettings>();
    RenderSettings::SetCurrent(theme);
    EXPECT_EQ(&RenderSettings::Current(), theme.get());

    // A broken file is an error in the log, not a crash; drawing goes on with defaults.
    content.Write("settings/render.json", R"({ "type": "Engine.RenderSettings", "fogEnd": "far" })");
    // Both resets are needed: clearing only the current settings could bring back the cached good
    // file, and clearing only the cache would keep the theme in place.
    Resources::ClearCache();
    RenderSettings::SetCurrent(nullptr);
    // Starts before Current is called, since that call does the loading and logs the error.
    LogCapture log;
    // The default of 80 differs from the 60 in the earlier file, so a stale value would be
    // noticed.
    EXPECT_FLOAT_EQ(RenderSettings::Current().fogEnd, 80.0f);
    EXPECT_TRUE(log.Contains(Log::Level::Error, "settings/render.json: Engine.RenderSettings.fogEnd"));
    // Keeps the defaults that stood in for the broken file from being seen by later tests.
    RenderSettings::SetCurrent(nullptr);
}

TEST(RenderSettings, ShippedSettingsAndMaterialsLoad)
{
    RegisterRenderTypes();
    RenderSettings::SetCurrent(nullptr);
    // Points loading at the content folder given by the build, so this test fails when a shipped
    // file is broken or missing.
    Resources::SetContentRoot(SPIREL_TEST_CONTENT_DIR);

    const RenderSettings& settings = RenderSettings::Current();
    ASSERT_TRUE(settings.skyMaterial);
    EXPECT_EQ(settings.skyMaterial->Shader(), ShaderKind::Sky);
    EXPECT_TRUE(settings.skyMaterial->HasColor("_BgColor1"));
    EXPECT_TRUE(settings.skyMaterial->HasColor("_BgColor3"));
    const struct {
        const char* name;
        const char* color;
    } shipped[] = {{"Default", "_Color"}, {"Ring", "_Color"}, {"Water", "_BaseColor"}};
    // The colour key goes with the material: Water is checked for "_BaseColor", the other two for
    // "_Color".
    for (const auto& m : shipped) {
        const auto material = Material::Load(m.name);
        ASSERT_TRUE(material) << m.name;
        EXPECT_TRUE(material->HasColor(m.color)) << m.name;
    }
    RenderSettings::SetCurrent(nullptr);
    // Removes the shipped assets from the cache, where a later test's "Ring" could otherwise find
    // them in place of its own.
    Resources::ClearCache();
}

} // namespace
} // namespace Engine
