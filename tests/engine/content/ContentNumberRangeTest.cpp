#include "support/TempContent.h"

#include "engine/content/ContentError.h"
#include "engine/core/RegisterEngineTypes.h"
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
            ADD_FAILURE() << "loaded: " << c.fields;
        } catch (const Engine::ContentError& e) {
            EXPECT_EQ(e.File(), "settings/Render.json");
            EXPECT_NE(e.FieldName().find(c.failingField), std::string::npos) << e.what();
        }
    }
}

} // namespace
