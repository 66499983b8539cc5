/*
 * Checks what happens to numbers in content that a field cannot or should not hold. Values too
 * large for a float must fail the load with an error naming the field, while values that fit but
 * lie outside a field's declared range are clamped to the nearer bound and logged as a warning.
 * Both tests write a small settings file per case and load it by name.
 */
#include "support/TempContent.h"

#include "engine/content/ContentError.h"
#include "engine/content/FieldVisitor.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/RegisterEngineTypes.h"
#include "engine/log/LogCapture.h"
#include "engine/render/RenderSettings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// A number past the float range would otherwise arrive as infinity (or, strictly, undefined).
TEST(ContentNumberRangeTest, NumbersPastTheFloatRangeAreErrorsNamingTheField)
{
    Engine::RegisterEngineTypes();
    struct Case {
        const char* fields;
        const char* failingField; ///< null: loads
    };
    // The largest float is about 3.4e38, so 3.0e38 fits and 1e39 does not. The failing values all
    // fit a double, so they go wrong only on the way to a float.
    const Case cases[] = {
        {R"("fogStart": 3.0e38)", nullptr},
        {R"("fogStart": -3.0e38)", nullptr},
        {R"("fogStart": 1e39)", "fogStart"},
        {R"("fogEnd": -1e300)", "fogEnd"},
        {R"("lightDirection": [0, 1e39, 0])", "lightDirection"},
    };
    for (const Case& c : cases) {
        TestSupport::TempContent content(std::map<std::string, std::string>{
            {"settings/Render.json", std::string(R"({ "type": "Engine.RenderSettings", )") + c.fields + " }"}});
        if (!c.failingField) {
            EXPECT_NE(Engine::Resources::Load<Engine::RenderSettings>("Render"), nullptr) << c.fields;
            continue;
        }
        try {
            Engine::Resources::Load<Engine::RenderSettings>("Render");
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "loaded: " << c.fields;
        } catch (const Engine::ContentError& e) {
            EXPECT_EQ(e.File(), "settings/Render.json");
            EXPECT_NE(e.FieldName().find(c.failingField), std::string::npos) << e.what();
        }
    }
}

/// A ring count per unit of step, which the editor keeps within 0 to 100.
class RangedSettings : public Engine::SettingsAsset {
public:
    // The default lies inside the range and equals neither bound, so an absent field can be told
    // from a clamped one.
    float ratio = 5.0f;
    void Fields(Engine::FieldVisitor& v) override { v.Field("ratio", ratio, Engine::FieldRange{0.0f, 100.0f}); }
};

// Content past an editor range is brought to the nearer bound, as the editor would have, and says so.
TEST(ContentNumberRangeTest, RangedNumbersOutsideTheirRangeAreClampedWithAWarningNamingTheField)
{
    Engine::SettingsRegistry::Register<RangedSettings>("Test.RangedSettings");
    struct Case {
        const char* fields;
        float expected;
        bool warns;
    };
    // Both bounds belong to the range: 0 and 100 load without a warning. Each fragment brings its
    // own leading comma, so the empty one leaves the field out.
    const Case cases[] = {
        {"", 5.0f, false},
        {R"(, "ratio": 0)", 0.0f, false},
        {R"(, "ratio": 100)", 100.0f, false},
        {R"(, "ratio": 100000)", 100.0f, true},
        {R"(, "ratio": -3)", 0.0f, true},
    };
    for (const Case& c : cases) {
        TestSupport::TempContent content(std::map<std::string, std::string>{
            {"settings/Ranged.json", std::string(R"({ "type": "Test.RangedSettings")") + c.fields + " }"}});
        // In place before the load and new for each case, so a warning from an earlier row cannot
        // satisfy a later one.
        Engine::LogCapture log;
        auto settings = Engine::Resources::Load<RangedSettings>("Ranged");
        ASSERT_NE(settings, nullptr) << c.fields;
        EXPECT_FLOAT_EQ(settings->ratio, c.expected) << c.fields;
        EXPECT_EQ(log.Contains(Engine::Log::Level::Warning, "settings/Ranged.json: Test.RangedSettings.ratio: "), c.warns)
            << c.fields;
    }
}

} // namespace
