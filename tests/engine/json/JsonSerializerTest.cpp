/*
 * Pins down the JSON text format and the value type behind it. Parsing and writing are checked as
 * a pair: compact text must come back unchanged, and a value built in code must survive being
 * written and read again. Malformed or too deeply nested text must throw an error that carries the
 * exact place, and so must reading a value as a type that cannot represent it, though there only
 * the throw is checked.
 */
#include "engine/json/JsonSerializer.h"

#include <gtest/gtest.h>

#include <string>

namespace Engine {
namespace {

using Type = JsonValue::Type;

TEST(JsonSerializer, CompactTextRoundTripsUnchanged)
{
    // Each text is already in the writer's own form, with no spaces between tokens and exponents
    // spelled as in 1e+300; any other spelling would not come back the same.
    const char* const texts[] = {
        R"({"zebra":1,"apple":{"b":true,"a":null},"mango":[]})", // key order as written, not sorted
        R"([0,-2,9223372036854775807,-9223372036854775808,1.0,0.1,-2.5e-07,1e+300,-0.0])",
        R"("quote \" backslash \\ newline \n tab \t control \u0001 accent é check ✓")",
        R"({"":"","nested":[[{}],{"x":[1,"two",3.5]}]})",
        "true",
        "null",
    };
    for (const char* text : texts)
        EXPECT_EQ(JsonSerializer::ToJson(JsonSerializer::FromJson(text)), text);
}

TEST(JsonSerializer, IntegersStayIntegersAndDoublesStayDoubles)
{
    const struct {
        const char* text;
        // A fraction or an exponent makes a Double even when the value is whole, as in 1e2.
        Type type;
    } cases[] = {
        {"3", Type::Int},       {"-0", Type::Int},     {"3.0", Type::Double},
        {"1e2", Type::Double},  {"0.5", Type::Double},
        {"18446744073709551615", Type::Double}, // beyond int64
    };
    for (const auto& c : cases)
        EXPECT_EQ(JsonSerializer::FromJson(c.text).GetType(), c.type) << c.text;
    // This is 2^53 + 1, the first positive integer a double cannot hold; a detour through double
    // would give 9007199254740992.
    EXPECT_EQ(JsonSerializer::FromJson("9007199254740993").AsInt(), 9007199254740993); // not rounded via double
}

TEST(JsonSerializer, MalformedTextThrowsWithThePosition)
{
    const struct {
        const char* text;
        std::size_t offset, line, column;
    } cases[] = {
        {"", 0, 1, 1},
        {"{", 1, 1, 2},
        {"[1,]", 3, 1, 4},
        {"{\"a\" 1}", 5, 1, 6},
        {"{\"a\":1,}", 7, 1, 8},
        {"tru", 3, 1, 4},
        {"\"unterminated", 13, 1, 14},
        {"[1, 2]\n  x", 9, 2, 3}, // trailing garbage
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            JsonSerializer::FromJson(c.text);
            // Reached only if the text was accepted, which would otherwise let the case pass
            // unnoticed.
            ADD_FAILURE() << "parsed";
        } catch (const JsonError& e) {
            EXPECT_EQ(e.Offset(), c.offset) << e.what();
            EXPECT_EQ(e.Line(), c.line);
            EXPECT_EQ(e.Column(), c.column);
            EXPECT_NE(std::string(e.what()).find("line " + std::to_string(c.line)), std::string::npos) << e.what();
        }
    }
}

TEST(JsonSerializer, DeepNestingIsRefusedAtTheFirstLevelTooMany)
{
    const int limit = JsonSerializer::MaximumDepth;
    // Nesting of exactly the limit is still allowed, both in reading and in writing.
    const std::string deepest = std::string(limit, '[') + std::string(limit, ']');
    EXPECT_EQ(JsonSerializer::ToJson(JsonSerializer::FromJson(deepest)), deepest);
    const std::string prefix = R"({"a":"[[[","b":)"; // the brackets inside the string do not count
    try {
        // The error must come at the limit, long before the 100000 brackets are used up, and not
        // as a complaint about the missing closing ones at the end.
        JsonSerializer::FromJson(prefix + std::string(100000, '['));
        ADD_FAILURE() << "parsed";
    } catch (const JsonError& e) {
        // The object is level 1, so the array opening level limit + 1 is limit - 1 brackets in.
        EXPECT_EQ(e.Offset(), prefix.size() + limit - 1) << e.what();
    }
}

TEST(JsonValue, BuiltValuesKeepInsertionOrderAndWriteAsJson)
{
    // A default value becomes an object at its first key, just as levels becomes an array at its
    // first PushBack.
    JsonValue record;
    record["name"] = "Ada";
    record["best"] = 12.5;
    record["levels"].PushBack(1);
    record["levels"].PushBack(std::uint64_t{2});
    record["name"] = "Grace"; // replaced in place
    record["flags"] = JsonValue::Object{{"sound", true}, {"hint", nullptr}};
    EXPECT_EQ(JsonSerializer::ToJson(record),
              R"({"name":"Grace","best":12.5,"levels":[1,2],"flags":{"sound":true,"hint":null}})");
    EXPECT_EQ(JsonSerializer::FromJson(JsonSerializer::ToJson(record)), record);
    ASSERT_NE(record.Find("best"), nullptr);
    EXPECT_EQ(record.Find("best")->AsDouble(), 12.5);
    EXPECT_EQ(record.Find("missing"), nullptr);
}

TEST(JsonValue, ReadingAsTheWrongTypeThrows)
{
    const JsonValue value = JsonSerializer::FromJson(R"({"count":3,"whole":4.0,"half":4.5,"name":"x"})");
    EXPECT_EQ(value.Find("count")->AsDouble(), 3.0);
    EXPECT_EQ(value.Find("whole")->AsInt(), 4);
    // Numbers convert only without loss: 3 reads as 3.0 and 4.0 as 4, but 4.5 has no exact
    // integer.
    EXPECT_THROW(value.Find("half")->AsInt(), JsonError);
    EXPECT_THROW(value.Find("name")->AsInt(), JsonError);
    EXPECT_THROW(value.Find("count")->AsString(), JsonError);
    EXPECT_THROW(value.AsArray(), JsonError);
    EXPECT_THROW(JsonValue(1)["key"], JsonError);
    // Equality includes the type, so these differ although each can be read as the other.
    EXPECT_NE(JsonValue(3), JsonValue(3.0));
}

} // namespace
} // namespace Engine
