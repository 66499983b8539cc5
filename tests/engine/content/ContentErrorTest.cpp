/*
 * Loads deliberately broken content and checks that the error names the file, the object and the
 * field at fault. A table holds one broken file per row; the parameterised test writes it to a
 * temporary content root, loads it through the matching loader, and compares the thrown error
 * piece by piece. The same root is then run through the whole-content check, which must report
 * that one message and nothing else. The closing tests cover message formatting and the check on
 * its own, over a clean root, several broken files and a root that does not exist.
 */
#include "ContentTestTypes.h"

#include "engine/content/ContentCheck.h"
#include "engine/content/ContentError.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace ContentTest;
using Engine::ContentError;
using Engine::ObjectTemplate;
using Engine::Resources;

namespace {

// Picks the loader for a case. It has to agree with the folder in the case's file, because the
// loader is handed only the bare name.
enum class Load { Template, Scene, Settings };

struct ErrorCase {
    // Serves as both the temp folder's label and the test's name suffix, so it must be unique and
    // hold only letters, digits and underscores, as GoogleTest requires.
    const char* label;
    const char* file; // written to the temp content root, and the file the message must name
    std::string text;
    Load load;
    // Empty when the fault belongs to no object, as with broken JSON or a settings file.
    const char* objectPath;
    // Either a bare key of the object itself, such as "layer", or the component's type name
    // followed by the path inside it, such as "Test.Everything.springs[1].coils".
    const char* field;
    const char* problem; // the start of the problem text
};

// A template whose root "Ring" has one child "Body" holding the given component entry.
std::string RingWith(const std::string& component)
{
    // The argument is pasted in as it stands, so it must be one complete JSON object. Faults in it
    // are reported at /Ring/Body.
    return R"({ "name": "Ring", "children": [{ "name": "Body", "components": [)" + component + "] }] }";
}

// Each row may contain just one fault, since the test also expects the content check to return
// exactly one message. To add a row, keep everything else in its text valid.
const ErrorCase Cases[] = {
    {"UnknownType", "templates/Ring.json", RingWith(R"({ "type": "Engine.Nope" })"), Load::Template, "/Ring/Body", "type",
     "unknown component type \"Engine.Nope\""},
    {"UnknownField", "templates/Ring.json", RingWith(R"({ "type": "Test.Everything", "bogus": 1 })"), Load::Template, "/Ring/Body", "Test.Everything.bogus",
     "unknown field"},
    {"WrongValueType", "templates/Ring.json", RingWith(R"({ "type": "Test.Everything", "count": "five" })"), Load::Template, "/Ring/Body", "Test.Everything.count",
     "expected an integer, got \"five\""},
    {"BadColour", "templates/Ring.json", RingWith(R"({ "type": "Test.Everything", "tint": "#12345" })"), Load::Template, "/Ring/Body", "Test.Everything.tint",
     "bad colour \"#12345\""},
    {"UnknownEnumName", "templates/Ring.json", RingWith(R"({ "type": "Test.Everything", "mood": "Sleepy" })"), Load::Template, "/Ring/Body", "Test.Everything.mood",
     "unknown name \"Sleepy\" for ContentTest::Mood, expected one of Calm, Eager, Grumpy"},
    {"DanglingReference", "templates/Ring.json", RingWith(R"({ "type": "Test.Everything", "target": "Sparkle" })"), Load::Template, "/Ring/Body", "Test.Everything.target",
     "dangling reference \"Sparkle\""},
    {"ReferenceToAMissingComponent", "templates/Ring.json", RingWith(R"({ "type": "Test.Everything", "target": "..#Test.Pinger" })"), Load::Template, "/Ring/Body",
     "Test.Everything.target", "dangling reference \"..#Test.Pinger\": /Ring has no Test.Pinger"},
    {"DanglingAsset", "templates/Ring.json", RingWith(R"({ "type": "Test.Everything", "settings": "NoSuch" })"), Load::Template, "/Ring/Body", "Test.Everything.settings",
     "dangling reference \"NoSuch\": no such settings asset"},
    {"ErrorInsideARecordInAList", "templates/Ring.json", RingWith(R"({ "type": "Test.Everything", "springs": [{}, { "coils": 2.5 }] })"), Load::Template, "/Ring/Body",
     "Test.Everything.springs[1].coils", "expected an integer"},
    // A reference's field path is kept with it until the tree is built; it must still name the element.
    {"DanglingReferenceInARecordInAList", "templates/Ring.json", RingWith(R"({ "type": "Test.Everything", "springs": [{}, { "anchor": "Gone" }] })"), Load::Template, "/Ring/Body",
     "Test.Everything.springs[1].anchor", "dangling reference \"Gone\""},
    {"DanglingReferenceInARecord", "templates/Ring.json", RingWith(R"({ "type": "Test.Everything", "spring": { "anchor": "../Gone" } })"), Load::Template, "/Ring/Body",
     "Test.Everything.spring.anchor", "dangling reference \"../Gone\": no object \"Gone\" under /Ring"},
    {"LayerOutOfRange", "templates/Ring.json", R"({ "name": "Ring", "children": [{ "name": "Body", "layer": 40 }] })",
     Load::Template, "/Ring/Body", "layer", "layer 40 is outside 0..31"},
    {"LayerSetOutOfRange", "templates/Ring.json", RingWith(R"({ "type": "Test.Everything", "layers": [1, 32] })"), Load::Template, "/Ring/Body", "Test.Everything.layers",
     "layer 32 is outside 0..31"},
    {"BrokenJson", "templates/Ring.json", "{ \"name\": \"Ring\",\n  \"layer\": 3,,\n}", Load::Template, "", "",
     "broken JSON at line 2"},
    {"UnknownObjectKey", "scenes/Level.json", R"({ "objects": [{ "name": "Level", "colour": "#FF0000" }] })",
     Load::Scene, "/Level", "colour", "unknown key"},
    {"MissingTemplate", "scenes/Level.json", R"({ "objects": [{ "template": "templates/Nope", "name": "Copy" }] })",
     Load::Scene, "/Copy", "template", "dangling reference \"templates/Nope\": no such template"},
    {"ComponentsOnATemplateInstance", "scenes/Level.json",
     R"({ "objects": [{ "template": "Leaf", "components": [] }] })", Load::Scene, "/Leaf", "components",
     "not allowed on a template instance"},
    {"UnknownSettingsField", "settings/Tuning.json", R"({ "type": "Test.Settings", "lives": 2, "extra": true })",
     Load::Settings, "", "Test.Settings.extra", "unknown field"},
    {"UnknownSettingsType", "settings/Tuning.json", R"({ "type": "Test.Nope" })", Load::Settings, "", "type",
     "unknown settings type \"Test.Nope\""},
    {"EnumWrittenAsANumber", "settings/Tuning.json", R"({ "type": "Test.Settings", "mood": 2 })",
     Load::Settings, "", "Test.Settings.mood", "expected a name of ContentTest::Mood, got 2"},
};

class ContentErrorTest : public ::testing::TestWithParam<ErrorCase> {
protected:
    // Runs before each case, so within one process the same type names are registered repeatedly.
    void SetUp() override { RegisterTypes(); }
    Engine::Runtime runtime;
};

} // namespace

TEST_P(ContentErrorTest, NamesFileObjectAndField)
{
    const ErrorCase& c = GetParam();
    // Points the content root at a new folder, so it has to come before the writes, the load and
    // the content check below.
    TempContent content(c.label);
    content.Write(c.file, c.text);
    // Referenced by the template-instance cases.
    content.Write("templates/Leaf.json", R"({ "name": "Leaf" })");

    // "templates/Ring.json" becomes "Ring": loaders take the name without folder or extension.
    const std::string name = std::filesystem::path(c.file).stem().string();
    std::function<void()> load = [&] {
        switch (c.load) {
        case Load::Template: Resources::Load<ObjectTemplate>(name); break;
        case Load::Scene: Engine::SceneLoader::Current().LoadScene(name); break;
        case Load::Settings: Resources::Load<TestSettings>(name); break;
        }
    };
    try {
        load();
        // FAIL returns from the test body, so a load that wrongly succeeds is reported here and
        // the checks in the handler are skipped.
        FAIL() << "expected a ContentError";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.File(), c.file);
        EXPECT_EQ(e.ObjectPath(), c.objectPath);
        EXPECT_EQ(e.FieldName(), c.field);
        // Searching backwards from position 0 can match only at the very start, so this is a
        // starts-with test. A row can give "expected an integer" and leave out what follows.
        EXPECT_EQ(e.Problem().rfind(c.problem, 0), 0u) << e.Problem();
        // Rebuilds the full message from the expected pieces and the actual problem, which ties
        // the separate accessors to the single line a user reads.
        EXPECT_EQ(std::string(e.what()), ContentError::Format(c.file, c.objectPath, c.field, e.Problem()));

        // The content check finds the same problem, and only that one.
        EXPECT_EQ(Engine::CheckAllContent(), (std::vector<std::string>{e.what()}));
    }
}

// The label becomes the last part of the test name, as in
// Cases/ContentErrorTest.NamesFileObjectAndField/UnknownType, so one row can be run by filter.
INSTANTIATE_TEST_SUITE_P(Cases, ContentErrorTest, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.label); });

// An empty piece goes together with its separator: without an object path, the file is followed
// directly by the field, with no doubled colon.
TEST(ContentErrorFormat, LeavesOutPiecesThatDoNotApply)
{
    EXPECT_EQ(std::string(ContentError("templates/Ring.json", "/Ring/Body", "Engine.MeshCollider.mesh",
                                       "expected a string, got 5")
                              .what()),
              "templates/Ring.json: /Ring/Body: Engine.MeshCollider.mesh: expected a string, got 5");
    EXPECT_EQ(std::string(ContentError("settings/A.json", "", "Game.A.speed", "expected a number, got \"x\"").what()),
              "settings/A.json: Game.A.speed: expected a number, got \"x\"");
}

// No runtime is created for this check; it needs only the registered types and a content root.
TEST(ContentCheck, TheFixtureContentIsClean)
{
    RegisterTypes();
    Resources::SetContentRoot(FixtureRoot());
    EXPECT_EQ(Engine::CheckAllContent(), std::vector<std::string>{});
}

TEST(ContentCheck, ReportsEveryBrokenFileAndAMissingRoot)
{
    RegisterTypes();
    TempContent content("check-many");
    // A valid file beside the broken ones, which must add no line to the result.
    content.Write("scenes/Good.json", R"({ "objects": [{ "name": "Fine" }] })");
    content.Write("scenes/Bad.json", R"({ "objects": [{ "name": "Bad", "layer": -1 }] })");
    content.Write("settings/Bad.json", R"({ "type": "Test.Settings", "lives": "many" })");
    content.Write("templates/Bad.json", R"({ "name": "Bad", "components": [{ "type": "Test.Nope" }] })");
    // Compares the whole list, so order counts: scenes, settings, then templates. One broken file
    // must not keep the later ones from being checked.
    EXPECT_EQ(Engine::CheckAllContent(),
              (std::vector<std::string>{"scenes/Bad.json: /Bad: layer: layer -1 is outside 0..31",
                                        "settings/Bad.json: Test.Settings.lives: expected an integer, got \"many\"",
                                        "templates/Bad.json: /Bad: type: unknown component type \"Test.Nope\""}));

    // This folder was never created. The check must report it as one error naming the path, as an
    // empty list would pass for valid content.
    Resources::SetContentRoot(content.Root() / "missing");
    auto errors = Engine::CheckAllContent();
    // Stops the test here if the list is empty, because the next line reads its first element.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find((content.Root() / "missing").string()), std::string::npos) << errors[0];
}
