#include "engine/content/ContentError.h"
#include "engine/content/ContentValue.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ParseCase {
    const char* what;
    std::string text;
    const char* problem; ///< null: parses
};

std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Hostile files are errors naming the file, never a crash: every reader of the tree recurses, and a
// number past a double has no value to give.
TEST(ContentParseLimitsTest, HostileTextIsAnErrorNamingTheFile)
{
    const ParseCase cases[] = {
        {"nesting at the limit", Nested(Engine::ContentValue::MaximumDepth), nullptr},
        {"nesting past the limit", Nested(Engine::ContentValue::MaximumDepth + 1), "nested deeper than 256 levels"},
        {"nesting deep enough to exhaust the stack", Nested(300000), "nested deeper than 256 levels"},
        {"a number past a double", R"({"speed": 1e400})", "number overflow"},
        {"an integer past a double", "[" + std::string(400, '9') + "]", "number overflow"},
    };
    for (const ParseCase& c : cases) {
        try {
            Engine::ContentValue::Parse(c.text, "scenes/Hostile.json");
            EXPECT_EQ(c.problem, nullptr) << c.what << " parsed";
        } catch (const Engine::ContentError& e) {
            ASSERT_NE(c.problem, nullptr) << c.what << ": " << e.what();
            EXPECT_EQ(e.File(), "scenes/Hostile.json") << c.what;
            EXPECT_NE(e.Problem().find(c.problem), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

} // namespace
