/*
 * Checks the order of component callbacks, object destruction, type searches and scene changes
 * against a World that the tests step by hand. Recorder components append their callbacks to the
 * shared Calls() list, which is compared with the full expected sequence, so an extra or missing
 * call fails as well. Destruction has separate steps: Destroy only queues, RunDeferredDestroys
 * ends the object and its handles, and ReleaseDestroyed gives the memory back. Searches go by
 * type, including an interface that is not itself a component.
 */
#include "support/Recorder.h"

#include "engine/scene/World.h"

#include <gtest/gtest.h>

using Engine::SceneObject;
using Engine::World;
using TestSupport::Calls;
using TestSupport::Recorder;
using Strings = std::vector<std::string>;

namespace {

class LifecycleTest : public ::testing::Test {
protected:
    // The call list is shared by the tests, so it is emptied here to keep one test's calls out of
    // the next.
    void SetUp() override { Calls().clear(); }
    World world;
};

// Reads its sibling in Awake: the engine must have run Awake inside AddComponent.
class Prober : public Engine::Component {
public:
    bool sawAwakeInsideAdd = false;
protected:
    void Awake() override { sawAwakeInsideAdd = true; }
};

} // namespace

TEST_F(LifecycleTest, AwakeAndOnEnableRunInsideAddComponentOnAnActiveObject)
{
    SceneObject& object = SceneObject::Create("A");
    Prober& prober = object.AddComponent<Prober>();
    EXPECT_TRUE(prober.sawAwakeInsideAdd);
    object.AddComponent<Recorder>("a");
    EXPECT_EQ(Calls(), (Strings{"a.Awake", "a.OnEnable"}));
}

TEST_F(LifecycleTest, AwakeWaitsUntilAnInactiveObjectBecomesActive)
{
    SceneObject& parent = SceneObject::Create("Parent");
    parent.SetActive(false);
    // The child is switched on itself but sits under an inactive parent, so its component must
    // wait for the parent.
    SceneObject& child = SceneObject::Create("Child", &parent.GetTransform());
    child.AddComponent<Recorder>("c");
    EXPECT_TRUE(Calls().empty());
    EXPECT_FALSE(child.ActiveInHierarchy());

    parent.SetActive(true);
    EXPECT_EQ(Calls(), (Strings{"c.Awake", "c.OnEnable"}));
    // A second round of switching adds OnDisable and OnEnable but no second Awake, which runs once
    // per component.
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(Calls(), (Strings{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentWakesButIsNotEnabledUntilSwitchedOn)
{
    SceneObject& object = SceneObject::Create("A");
    object.SetActive(false);
    Recorder& r = object.AddComponent<Recorder>("a");
    // Disabled while the object is still inactive, so the activation below finds the component
    // already off: it wakes but gets no OnEnable.
    r.SetEnabled(false);
    object.SetActive(true);
    EXPECT_EQ(Calls(), (Strings{"a.Awake"}));
    r.SetEnabled(true);
    r.SetEnabled(false);
    EXPECT_EQ(Calls(), (Strings{"a.Awake", "a.OnEnable", "a.OnDisable"}));
}

TEST_F(LifecycleTest, StartRunsOnceBeforeTheFirstUpdate)
{
    SceneObject& object = SceneObject::Create("A");
    object.AddComponent<Recorder>("a");
    // Drops the Awake and OnEnable entries, leaving just what the frame passes add.
    Calls().clear();
    world.RunStarts();
    world.RunUpdate();
    world.RunStarts();
    world.RunUpdate();
    EXPECT_EQ(Calls(), (Strings{"a.Start", "a.Update", "a.Update"}));
}

TEST_F(LifecycleTest, DeferredDestroyWaitsForTheEndOfTheFrameThenHandlesReadGone)
{
    SceneObject& object = SceneObject::Create("A");
    Recorder& r = object.AddComponent<Recorder>("a");
    Engine::Handle<SceneObject> objectHandle(&object);
    Engine::Handle<Recorder> componentHandle(&r);

    Engine::Destroy(object);
    // Destroy has only queued the object, so code later in the same frame can still reach it and
    // its component through handles.
    EXPECT_TRUE(objectHandle.Get());
    EXPECT_TRUE(componentHandle.Get());

    world.RunDeferredDestroys();
    EXPECT_FALSE(objectHandle.Get());
    EXPECT_FALSE(componentHandle.Get());
    EXPECT_EQ(Calls(), (Strings{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy"}));
    // From here on the references object and r must not be used; the handle can still be asked and
    // reads as gone.
    world.ReleaseDestroyed();
    EXPECT_FALSE(objectHandle);
}

TEST_F(LifecycleTest, DestroyImmediateTakesChildrenWithIt)
{
    SceneObject& parent = SceneObject::Create("Parent");
    SceneObject& child = SceneObject::Create("Child", &parent.GetTransform());
    child.AddComponent<Recorder>("c");
    Engine::Handle<SceneObject> childHandle(&child);
    Engine::DestroyImmediate(parent);
    EXPECT_FALSE(childHandle);
    EXPECT_EQ(Calls(), (Strings{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnDestroy"}));
    // The parent was the scene's one root, so an empty list shows that it left the scene at once,
    // without a deferred pass.
    EXPECT_TRUE(world.ActiveScene().Roots().empty());
}

// OnDestroy pairs with Awake: a component whose object was never active has nothing to undo and
// gets neither call.
TEST_F(LifecycleTest, ComponentNeverAwakeGetsNoOnDestroy)
{
    SceneObject& object = SceneObject::Create("A");
    object.SetActive(false);
    object.AddComponent<Recorder>("a");
    Engine::DestroyImmediate(object);
    EXPECT_TRUE(Calls().empty());
}

namespace {
// An interface outside the component hierarchy. The virtual destructor makes it polymorphic, which
// dynamic_cast needs to get from a Role pointer back to the component.
struct Role {
    virtual ~Role() = default;
};
class RoleHolder : public Engine::Component, public Role {};
} // namespace

TEST_F(LifecycleTest, FindObjectsOfTypeSkipsInactiveObjectsButKeepsDisabledComponents)
{
    SceneObject& active = SceneObject::Create("Active");
    RoleHolder& a = active.AddComponent<RoleHolder>();
    SceneObject& disabledHolder = SceneObject::Create("Disabled");
    RoleHolder& d = disabledHolder.AddComponent<RoleHolder>();
    d.SetEnabled(false);
    SceneObject& inactive = SceneObject::Create("Inactive");
    inactive.AddComponent<RoleHolder>();
    inactive.SetActive(false);
    SceneObject& persistent = SceneObject::Create("Persistent");
    RoleHolder& p = persistent.AddComponent<RoleHolder>();
    Engine::MarkPersistent(persistent);

    std::vector<Role*> found = Engine::FindObjectsOfType<Role>();
    // The disabled holder is found because its object is active; the persistent one is found
    // although it was moved out of the active scene.
    EXPECT_EQ(found, (std::vector<Role*>{&a, &d, &p}));
}

namespace {
// The role sits at another place in each of these, so each dynamic type needs its own offset.
class WideRoleHolder : public Engine::Component, public Role {
public:
    double padding[3] = {};
};
class LateRoleHolder : public Engine::Component {
public:
    struct Inner : Role {
        int payload = 0;
    } inner;
};
// The Handle base declared ahead of Role normally pushes Role further from the start of the object
// than in RoleHolder, so an offset learnt from one type would give a wrong pointer for the other.
class DeepRoleHolder : public Engine::Component, public Engine::Handle<Engine::Object>, public Role {};
} // namespace

TEST_F(LifecycleTest, FindObjectsOfTypeKeepsUpWithComponentsAddedAndDestroyedAfterTheFirstSearch)
{
    SceneObject& first = SceneObject::Create("First");
    Role* a = &first.AddComponent<RoleHolder>();
    // This first search comes before the other holder types exist in the world, so anything it
    // remembers must be extended by the additions below.
    EXPECT_EQ(Engine::FindObjectsOfType<Role>(), (std::vector<Role*>{a}));

    SceneObject& second = SceneObject::Create("Second");
    Role* b = &second.AddComponent<WideRoleHolder>();
    second.AddComponent<LateRoleHolder>(); // holds a role but does not implement it
    Role* c = &second.AddComponent<DeepRoleHolder>();
    Role* d = &first.AddComponent<WideRoleHolder>();
    // The order is that in which the components were added, not grouped by object: d sits on the
    // first object but comes last.
    EXPECT_EQ(Engine::FindObjectsOfType<Role>(), (std::vector<Role*>{a, b, c, d}));
    EXPECT_EQ(Engine::FindObjectsOfType<WideRoleHolder>().size(), 2u);
    // One component at a time, the same answers as a cast.
    for (const auto& component : second.Components()) {
        // For the three components of second, the cast to Role gives b, null and c, and the cast
        // to DeepRoleHolder gives null, null and c's component.
        EXPECT_EQ(world.As<Role>(*component), dynamic_cast<Role*>(component.get()));
        EXPECT_EQ(world.As<DeepRoleHolder>(*component), dynamic_cast<DeepRoleHolder*>(component.get()));
    }

    // Destroyed at the end of the frame, immediately, and the memory released: never found again.
    Engine::Destroy(*dynamic_cast<Engine::Component*>(b));
    // Still listed, since the destruction is only queued until RunDeferredDestroys.
    EXPECT_EQ(Engine::FindObjectsOfType<Role>(), (std::vector<Role*>{a, b, c, d}));
    world.RunDeferredDestroys();
    EXPECT_EQ(Engine::FindObjectsOfType<Role>(), (std::vector<Role*>{a, c, d}));
    Engine::DestroyImmediate(second);
    world.ReleaseDestroyed();
    // Destroying second took c with it; a and d remain because both sit on first.
    EXPECT_EQ(Engine::FindObjectsOfType<Role>(), (std::vector<Role*>{a, d}));

    // Built anew after a release: the new component comes last, whatever memory it reuses.
    SceneObject& third = SceneObject::Create("Third");
    Role* e = &third.AddComponent<DeepRoleHolder>();
    first.SetActive(false);
    EXPECT_EQ(Engine::FindObjectsOfType<Role>(), (std::vector<Role*>{e}));
    first.SetActive(true);
    // Switching first off and on again does not move its components to the end: a and d come
    // before the younger e, as before.
    EXPECT_EQ(Engine::FindObjectsOfType<Role>(), (std::vector<Role*>{a, d, e}));
    // Searching for a const type must find the same component as searching for the plain one.
    EXPECT_EQ(Engine::FindObjectsOfType<const DeepRoleHolder>(),
              (std::vector<const DeepRoleHolder*>{dynamic_cast<DeepRoleHolder*>(e)}));
}

namespace {
// However a type overrides its frame hooks, each override is called: the frame loop skips only types
// that override none.
class PrivateHooks : public Engine::Component {
public:
    Strings* calls = nullptr;

private:
    void FixedUpdate() override { calls->push_back("private.FixedUpdate"); }
    void Update() override { calls->push_back("private.Update"); }
};
class LateOnlyBase : public Engine::Component {
public:
    Strings* calls = nullptr;

protected:
    void LateUpdate() override { calls->push_back("inherited.LateUpdate"); }
};
// Declares no hook itself, so a check of the type's own declarations alone would wrongly skip it.
class InheritsLate : public LateOnlyBase {};
// Being final, it cannot be derived from, so finding its overrides must not depend on a helper
// subclass.
class FinalHooks final : public Engine::Component {
public:
    Strings* calls = nullptr;

protected:
    void Update() override { calls->push_back("final.Update"); }
};
class NoHooks : public Engine::Component {};
} // namespace

TEST_F(LifecycleTest, EveryOverriddenFrameHookIsCalledWhereverItIsDeclared)
{
    Strings calls;
    SceneObject& object = SceneObject::Create("A");
    // Types without hooks stand before and after the others, so skipping them must not shift or
    // drop a neighbour.
    object.AddComponent<NoHooks>();
    object.AddComponent<PrivateHooks>().calls = &calls;
    object.AddComponent<InheritsLate>().calls = &calls;
    auto added = std::make_unique<FinalHooks>(); // as the content loader adds them: no static type
    added->calls = &calls;
    object.AddComponent(std::move(added));
    object.AddComponent<NoHooks>();
    world.RunFixedUpdate();
    world.RunUpdate();
    world.RunLateUpdate();
    // Grouped by pass, and within the update pass in the order of adding: the private hook runs
    // before the final one.
    EXPECT_EQ(calls, (Strings{"private.FixedUpdate", "private.Update", "final.Update", "inherited.LateUpdate"}));
}

TEST_F(LifecycleTest, FindObjectsOfTypeIntoAListEmptiesItAndFindsWhatTheFreshListFinds)
{
    SceneObject& first = SceneObject::Create("First");
    first.AddComponent<RoleHolder>();
    SceneObject& inactive = SceneObject::Create("Inactive");
    inactive.AddComponent<RoleHolder>();
    inactive.SetActive(false);
    SceneObject& last = SceneObject::Create("Last");
    last.AddComponent<RoleHolder>();
    last.AddComponent<RoleHolder>();

    Role stale;
    // Eight old entries give the list room for the three results, so filling it needs no new
    // allocation, and a pointer to stale left behind would fail the comparison.
    std::vector<Role*> list(8, &stale);
    Role* const* storage = list.data();
    Engine::FindObjectsOfType(list);
    EXPECT_EQ(list, Engine::FindObjectsOfType<Role>());
    // One holder on first and two on last; the one on the inactive object is skipped.
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(list.data(), storage); // the list's own storage, not a new one

    std::vector<RoleHolder*> own(4, nullptr);
    last.GetComponents(own);
    EXPECT_EQ(own, last.GetComponents<RoleHolder>());
    EXPECT_EQ(own.size(), 2u);
}

TEST_F(LifecycleTest, PersistentObjectsSurviveUnloadingTheActiveScene)
{
    SceneObject& keep = SceneObject::Create("Keep");
    Engine::MarkPersistent(keep);
    SceneObject& drop = SceneObject::Create("Drop");
    Engine::Handle<SceneObject> keepHandle(&keep), dropHandle(&drop);
    Engine::Scene& next = world.CreateScene("Next");
    // Taken before the switch, because afterwards ActiveScene() returns the next scene and the
    // wrong one would be unloaded.
    Engine::Scene& old = world.ActiveScene();
    world.SetActiveScene(next);
    world.UnloadScene(old);
    EXPECT_TRUE(keepHandle);
    // The dropped object is gone as soon as UnloadScene returns; no destroy pass is run in
    // between.
    EXPECT_FALSE(dropHandle);
    EXPECT_EQ(keep.GetScene(), &world.PersistentScene());
}

TEST_F(LifecycleTest, ObjectThatSwitchesItselfOffInAwakeStopsTheActivationPass)
{
    class SelfOff : public Engine::Component {
    protected:
        void Awake() override { GetSceneObject().SetActive(false); }
    };
    SceneObject& parent = SceneObject::Create("Parent");
    parent.SetActive(false);
    // Must be added before the Recorder: it wakes first and switches the object off while the
    // activation is still under way.
    parent.AddComponent<SelfOff>();
    parent.AddComponent<Recorder>("later");
    SceneObject& child = SceneObject::Create("Child", &parent.GetTransform());
    child.AddComponent<Recorder>("child");
    parent.SetActive(true);
    // Neither the later component on the same object nor the child may wake, since the object is
    // off again by the time their turn comes.
    EXPECT_TRUE(Calls().empty());
    EXPECT_FALSE(parent.ActiveSelf());
}

TEST_F(LifecycleTest, ReparentingKeepsTheWorldPlacementAndFollowsTheNewParentsActivity)
{
    SceneObject& parent = SceneObject::Create("Parent");
    parent.GetTransform().SetPosition({1, 2, 3});
    parent.GetTransform().SetRotation(Engine::Quat::Euler({0, 90, 0}));
    parent.SetActive(false);
    SceneObject& child = SceneObject::Create("Child");
    child.GetTransform().SetPosition({1, 2, 13});
    child.AddComponent<Recorder>("c");
    // The child was active until now and has logged Awake and OnEnable; clearing leaves only what
    // reparenting causes.
    Calls().clear();

    child.GetTransform().SetParent(&parent.GetTransform());
    Engine::Vec3 p = child.GetTransform().Position();
    EXPECT_NEAR(p.x, 1, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    EXPECT_NEAR(p.z, 13, 1e-4);
    // The child lies 10 units along world z from the parent (13 - 3). With the parent turned 90
    // degrees about y, that offset becomes -10 on its local x axis.
    EXPECT_NEAR(child.GetTransform().LocalPosition().x, -10, 1e-4); // +z of the world is -x of the turned parent
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_EQ(Calls(), (Strings{"c.OnDisable"}));
    EXPECT_EQ(parent.GetTransform().Find("Child"), &child.GetTransform());
}
