/*
 * Checks that a tracked value stores a write before telling its listeners, and that content files
 * can fill such values in. The second test writes a temporary scene, loads it through the scene
 * loader and reads the values off the component it created.
 */
#include "support/TempContent.h"

#include "core/util/TrackedValue.h"
#include "engine/content/SceneLoader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// A component with editor-set tracked values.
class Scoreboard : public Engine::Component {
public:
    Nimbra::TrackedInt score;
    Nimbra::TrackedColor tint;
    Nimbra::TrackedDateTime since;
    // Names the content keys under which the loader finds the values. The since member is not
    // visited, so content leaves it at its default.
    void Fields(Engine::FieldVisitor& v) override
    {
        Component::Fields(v);
        v.Field("_score", score);
        v.Field("_tint", tint);
    }
};

} // namespace

TEST(TrackedValue, EveryWriteIsAnnouncedAfterTheValueIsStoredEvenWhenUnchanged)
{
    Nimbra::TrackedInt score;
    EXPECT_EQ(score.Value(), 0);
    std::vector<std::string> seen;
    // Records the announced value next to the one read back during the callback; announcing before
    // storing would give "3/0" first.
    score.OnValueChanged().Add([&](int v) { seen.push_back(std::to_string(v) + "/" + std::to_string(score.Value())); });
    score.SetValue(3);
    score.SetValue(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"3/3", "3/3"}));

    Nimbra::TrackedString name;
    EXPECT_EQ(name.Value(), "");
    int raised = 0;
    name.OnValueChanged().Add([&](const std::string&) { ++raised; });
    name.SetValue("");
    EXPECT_EQ(raised, 1);
}

TEST(TrackedValue, ContentSetsTheValueAsARecordField)
{
    // The scene names the component by this string, so it has to be registered before the scene is
    // loaded.
    Engine::ComponentRegistry::Register<Scoreboard>("TrackedTest.Scoreboard");
    TestSupport::TempContent content{{{"scenes/Board.json", R"({ "objects": [ { "name": "Board", "components": [
        { "type": "TrackedTest.Scoreboard", "_score": { "_value": 7 }, "_tint": { "_value": "#FF000080" } } ] } ] })"}}};
    Engine::Runtime runtime;
    Engine::SceneLoader::Current().LoadScene("Board");
    auto* board = Engine::World::Current().ActiveScene().Find("/Board")->GetComponent<Scoreboard>();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->score.Value(), 7);
    EXPECT_EQ(board->tint.Value().r, 1.0f);
    // The last two hex digits are alpha: 0x80 is 128, so 128/255, about 0.502.
    EXPECT_NEAR(board->tint.Value().a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(board->since.Value().time_since_epoch().count(), 0);
}
