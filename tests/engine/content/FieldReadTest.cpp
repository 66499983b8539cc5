/*
 * Builds objects from fixture templates and checks what each field holds after reading, from plain
 * numbers to colours, curves, nested records and references. The fixture registers the types and
 * sets the content root before anything loads, and its runtime lives for the whole test. Expected
 * values mirror the content files, so the two must change together. The last test reads a settings
 * asset directly and builds no object.
 */
#include "ContentTestTypes.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

using namespace ContentTest;
using Engine::Resources;
using Engine::SceneObject;

namespace {

class FieldReadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterTypes();
        Resources::SetContentRoot(FixtureRoot());
        TestSupport::Calls().clear();
    }

    // The reference belongs to the component on the live root object, so it outlasts the local
    // template pointer. The null check is an EXPECT because ASSERT returns without a value and
    // would not compile here.
    Everything& Build(const std::string& templatePath)
    {
        auto objectTemplate = Resources::Load<Engine::ObjectTemplate>(templatePath);
        EXPECT_NE(objectTemplate, nullptr);
        SceneObject& root = Engine::Instantiate(*objectTemplate);
        return *root.GetComponent<Everything>();
    }

    Engine::Runtime runtime;
};

// Works channel by channel with a tolerance, since fractions such as 128 / 255 have no exact float
// form.
void ExpectColour(Engine::Rgba actual, Engine::Rgba expected)
{
    EXPECT_NEAR(actual.r, expected.r, 1e-6f);
    EXPECT_NEAR(actual.g, expected.g, 1e-6f);
    EXPECT_NEAR(actual.b, expected.b, 1e-6f);
    EXPECT_NEAR(actual.a, expected.a, 1e-6f);
}

} // namespace

TEST_F(FieldReadTest, ReadsAValueOfEveryKind)
{
    Everything& e = Build("Everything");
    EXPECT_TRUE(e.flag);
    EXPECT_EQ(e.count, -4);
    EXPECT_FLOAT_EQ(e.speed, 2.5f);
    EXPECT_DOUBLE_EQ(e.precise, 0.125);
    EXPECT_EQ(e.label, "hello");
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(e.v2, (Engine::Vec2{1, 2}));
    EXPECT_EQ(e.v3, (Engine::Vec3{1, 2, 3}));
    EXPECT_EQ(e.v4, (Engine::Vec4{1, 2, 3, 4}));
    // Rotations are compared by the angle between them, so rounding in single components does not
    // matter.
    EXPECT_LT(Engine::Angle(e.turn, Engine::Quat::Euler({0, 90, 0})), 0.01f);
    // The divisor is a float: 64 / 255.0f gives about 0.251, where integer division would give 0.
    ExpectColour(e.tint, {1.0f, 128 / 255.0f, 0.0f, 64 / 255.0f});
    ExpectColour(e.opaque, {0.0f, 1.0f, 0.0f, 1.0f});
    EXPECT_EQ(e.layers, Engine::LayerSet::FromLayers({0, 8, 31}));

    // Keys come sorted by time whatever the file's order; a key without tangents gets flat ones.
    ASSERT_EQ(e.curve.Keys().size(), 2u);
    EXPECT_FLOAT_EQ(e.curve.Keys()[0].time, 0.0f);
    EXPECT_FLOAT_EQ(e.curve.Keys()[0].outTangent, 0.0f);
    EXPECT_FLOAT_EQ(e.curve.Keys()[1].value, 2.0f);
    EXPECT_FLOAT_EQ(e.curve.Keys()[1].inTangent, 0.5f);
    EXPECT_FLOAT_EQ(e.curve.Keys()[1].outTangent, 0.25f);
    ASSERT_EQ(e.gradient.Keys().size(), 2u);
    ExpectColour(e.gradient.Keys()[1].color, {1.0f, 1.0f, 1.0f, 128 / 255.0f});

    EXPECT_EQ(e.mood, Mood::Grumpy);
    EXPECT_EQ(e.numbers, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(e.switches, (std::vector<bool>{true, false, true}));
    EXPECT_FLOAT_EQ(e.spring.stiffness, 4.0f);
    EXPECT_EQ(e.spring.coils, 3) << "a key the record leaves out keeps its default";
    EXPECT_EQ(e.spring.points, (std::vector<Engine::Vec2>{{1, 1}, {2, 3}}));
    // ASSERT ends the test on a wrong count, before the indexing below could run past the end.
    ASSERT_EQ(e.springs.size(), 2u);
    EXPECT_EQ(e.springs[0].coils, 9);
    EXPECT_FLOAT_EQ(e.springs[1].stiffness, 1.0f);

    // "#Test.Probe" skips the Pinger that comes first on Child; without it the first component wins.
    SceneObject& child = e.GetTransform().GetChild(0).GetSceneObject();
    EXPECT_EQ(e.target.Get(), child.GetComponent<Probe>());
    EXPECT_EQ(e.object.Get(), &child);
    ASSERT_NE(e.settings, nullptr);
    // Pointer equality shows that the field holds the shared cached asset and not a copy of it.
    EXPECT_EQ(e.settings, Resources::Load<TestSettings>("Shared"));
    ASSERT_NE(e.spawn, nullptr);
    EXPECT_EQ(e.spawn->Name(), "Leaf");

    const SceneObject& holder = e.GetSceneObject();
    EXPECT_EQ(holder.Layer(), 3);
    EXPECT_EQ(holder.GetTransform().LocalPosition(), (Engine::Vec3{1, 2, 3}));
    EXPECT_NEAR(holder.GetTransform().LocalEulerAngles().y, 90.0f, 0.01f);
    EXPECT_EQ(holder.GetTransform().LocalScale(), (Engine::Vec3{2, 2, 2}));
}

TEST_F(FieldReadTest, FieldsTheFileLeavesOutKeepTheirConstructorValues)
{
    Everything& e = Build("Defaults");
    const Everything fresh;
    EXPECT_EQ(e.flag, fresh.flag);
    EXPECT_EQ(e.count, fresh.count);
    EXPECT_EQ(e.label, fresh.label);
    EXPECT_EQ(e.v3, fresh.v3);
    EXPECT_EQ(e.tint, fresh.tint);
    EXPECT_EQ(e.layers, fresh.layers);
    // The curve is judged by what it yields at 0.5, not key by key against the fresh object.
    EXPECT_FLOAT_EQ(e.curve.Evaluate(0.5f), 5.0f);
    EXPECT_EQ(e.mood, fresh.mood);
    EXPECT_EQ(e.numbers, fresh.numbers);
    EXPECT_FALSE(e.target);
    EXPECT_EQ(e.settings, nullptr);
}

TEST_F(FieldReadTest, ASettingsAssetReadsItsOwnFieldsAfterItsBase)
{
    auto loud = Resources::Load<LoudSettings>("Loud");
    ASSERT_NE(loud, nullptr);
    EXPECT_EQ(loud->lives, 1);
    EXPECT_FLOAT_EQ(loud->volume, 0.75f);
    EXPECT_EQ(loud->mood, Mood::Calm);
    // A derived asset serves where its base type is asked for.
    EXPECT_EQ(Resources::Load<TestSettings>("Loud"), loud);
}
