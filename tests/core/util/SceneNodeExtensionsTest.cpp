/*
 * Exercises the transform and component helpers on small hierarchies built inside a live Runtime.
 * One test walks up to the root and down to the direct children, one changes world coordinates
 * under a rotated and scaled parent, and one collects components from a subtree. The search
 * results are compared as lists of owner names, so both the objects found and their order are
 * checked.
 */
#include "core/util/SceneNodeExtensions.h"

#include "engine/core/Runtime.h"
#include "engine/math/MathUtil.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using Engine::SceneObject;
using Engine::Transform;
using Engine::Vec2;
using Engine::Vec3;
namespace Nodes = Nimbra::SceneNodeExtensions;

namespace {

/// Knows which object it sits on.
class Mark : public Engine::Component {};
// A second component type, so that the search has something on an object that it must pass over.
class OtherMark : public Engine::Component {};

// Turns the found components into their objects' names, keeping the order, so a failed comparison
// prints something readable.
std::vector<std::string> Owners(const std::vector<Mark*>& marks)
{
    std::vector<std::string> names;
    for (Mark* mark : marks) {
        names.push_back(mark->GetSceneObject().Name());
    }
    return names;
}

// The tolerance absorbs the float rounding from going through the parent's rotation and scale and
// back.
void ExpectNear(Vec3 actual, Vec3 expected, const std::string& label)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << label;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << label;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << label;
}

class SceneNodeExtensionsTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each one starts with its own Runtime.
    Engine::Runtime runtime;
};

} // namespace

TEST_F(SceneNodeExtensionsTest, RootAndChildrenFollowTheHierarchy)
{
    SceneObject& top = SceneObject::Create("Top");
    SceneObject& a = SceneObject::Create("A", &top.GetTransform());
    SceneObject& b = SceneObject::Create("B", &top.GetTransform());
    SceneObject& deep = SceneObject::Create("Deep", &a.GetTransform());

    // Two steps up, from Deep through A to Top; a transform without a parent is its own root.
    EXPECT_EQ(&Nodes::GetRoot(deep.GetTransform()), &top.GetTransform());
    EXPECT_EQ(&Nodes::GetRoot(top.GetTransform()), &top.GetTransform());
    // Direct children in the order they were created; Deep is a grandchild and must not appear.
    EXPECT_EQ(Nodes::GetChildren(top.GetTransform()), (std::vector<Transform*>{&a.GetTransform(), &b.GetTransform()}));
    EXPECT_TRUE(Nodes::GetChildren(deep.GetTransform()).empty());
}

TEST_F(SceneNodeExtensionsTest, SettersAndMoversChangeOneWorldCoordinateUnderATurnedScaledParent)
{
    struct Case {
        const char* name;
        std::function<void(Transform&)> change;
        Vec3 expected;
    };
    const Vec3 start{1.0f, 2.0f, 3.0f};
    // Each case starts from (1, 2, 3). The setters replace a coordinate, the movers add to it:
    // MoveX by -0.5 gives 1 - 0.5 = 0.5, and the other two coordinates must stay as they were.
    const Case cases[] = {
        {"SetX", [](Transform& t) { Nodes::SetX(t, 9.0f); }, {9.0f, 2.0f, 3.0f}},
        {"SetY", [](Transform& t) { Nodes::SetY(t, 9.0f); }, {1.0f, 9.0f, 3.0f}},
        {"SetZ", [](Transform& t) { Nodes::SetZ(t, 9.0f); }, {1.0f, 2.0f, 9.0f}},
        {"MoveX", [](Transform& t) { Nodes::MoveX(t, -0.5f); }, {0.5f, 2.0f, 3.0f}},
        {"MoveY", [](Transform& t) { Nodes::MoveY(t, 0.5f); }, {1.0f, 2.5f, 3.0f}},
        {"MoveZ", [](Transform& t) { Nodes::MoveZ(t, 2.0f); }, {1.0f, 2.0f, 5.0f}},
        {"SetXY", [](Transform& t) { Nodes::SetXY(t, Vec2{7.0f, 8.0f}); }, {7.0f, 8.0f, 3.0f}},
        {"MoveXY", [](Transform& t) { Nodes::MoveXY(t, Vec2{1.0f, -1.0f}); }, {2.0f, 1.0f, 3.0f}},
    };
    SceneObject& parent = SceneObject::Create("Parent");
    parent.GetTransform().SetLocalPosition({10.0f, 0.0f, -4.0f});
    // With this turn and the scale of 2, world axes no longer line up with local ones. A helper
    // that wrote local coordinates would change the wrong axes or move by the wrong distance.
    parent.GetTransform().SetLocalEulerAngles({0.0f, 90.0f, 30.0f});
    parent.GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
    for (const Case& c : cases) {
        SceneObject& node = SceneObject::Create(c.name, &parent.GetTransform());
        // The start is set in world space, and the result is read back in world space below.
        node.GetTransform().SetPosition(start);
        c.change(node.GetTransform());
        ExpectNear(node.GetTransform().Position(), c.expected, c.name);
    }
}

TEST_F(SceneNodeExtensionsTest, RecursiveSearchListsEachSubtreeBeforeItsChild)
{
    SceneObject& top = SceneObject::Create("Top");
    SceneObject& a = SceneObject::Create("A", &top.GetTransform());
    SceneObject& b = SceneObject::Create("B", &a.GetTransform());
    for (SceneObject* o : {&top, &a, &b}) {
        o->AddComponent<Mark>();
    }
    // B lies under A and so comes before it. The object the search starts from is left out by
    // default, although it carries a Mark.
    EXPECT_EQ(Owners(Nodes::GetComponentsInChildrenRecursively<Mark>(top)), (std::vector<std::string>{"B", "A"}));
    // When asked for, the starting object comes first, not after its descendants as the objects
    // below it do.
    EXPECT_EQ(Owners(Nodes::GetComponentsInChildrenRecursively<Mark>(top, true)),
              (std::vector<std::string>{"Top", "B", "A"}));

    // A second child, switched off, with a second Mark that must not count, and a child without one.
    SceneObject& c = SceneObject::Create("C", &top.GetTransform());
    c.AddComponent<OtherMark>();
    c.AddComponent<Mark>();
    c.AddComponent<Mark>();
    c.SetActive(false);
    SceneObject& d = SceneObject::Create("D", &c.GetTransform());
    SceneObject::Create("E", &d.GetTransform()).AddComponent<Mark>();
    // Top's children are taken in order, so A's subtree comes before C's. Within C's, D adds
    // nothing but is still searched through, giving E and then C. C appears once despite its two
    // Marks, and being inactive hides neither it nor E.
    EXPECT_EQ(Owners(Nodes::GetComponentsInChildrenRecursively<Mark>(top)), (std::vector<std::string>{"B", "A", "E", "C"}));
}
