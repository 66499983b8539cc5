/*
 * Checks which button, if any, receives a click. Most tests place buttons around the screen
 * centre, send press, hold and release straight to the event system, and compare click counters.
 * They cover overlapping buttons, group flags, canvas order and buttons that change while pressed.
 * The last test leaves the event system to the frame loop and feeds it a scripted pointer instead.
 */
#include "UITestScene.h"

#include "engine/input/PointerInput.h"
#include "engine/input/ScriptedPointerBackend.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIEventSystem.h"

namespace Engine {
namespace {

class UIEventSystemTest : public UITestScene {
protected:
    // The listener keeps a reference to the caller's counter, so the counter must outlive any
    // click on the button. The Image gives the button a surface for the pointer to hit.
    Button& MakeButton(const char* name, SceneObject* parent, Vec2 offset, Vec2 size, int& clicks)
    {
        SceneObject& o = Box(name, parent, offset, size);
        o.AddComponent<Image>();
        Button& button = o.AddComponent<Button>();
        button.OnClick().Add([&clicks] { ++clicks; });
        return button;
    }

    // The reference screen maps one to one, so canvas centre offsets become screen points around (540, 960).
    static Vec2 At(Vec2 offset) { return Vec2{540, 960} + offset; }

    // Spreads one click over three frames: pressed at the first point, held at the second, then
    // released there. Passing two different points makes a slide.
    void Click(Vec2 downAt, Vec2 upAt)
    {
        events.Process(true, true, false, At(downAt));
        events.Process(false, true, false, At(upAt));
        events.Process(false, false, true, At(upAt));
    }

    // The base class, and with it the runtime, is constructed before this initializer runs, so the
    // object has a world to be created in. The canvas comes later, in SetUp.
    UIEventSystem& events = SceneObject::Create("EventSystem").AddComponent<UIEventSystem>();
};

TEST_F(UIEventSystemTest, ClickNeedsDownAndUpOnTheSameButton)
{
    int a = 0, b = 0;
    MakeButton("A", nullptr, {-200, 0}, {100, 100}, a);
    MakeButton("B", nullptr, {200, 0}, {100, 100}, b);

    // A covers offsets -250 to -150 across and -50 to 50 up, so a small slide inside it still
    // counts.
    Click({-200, 0}, {-180, 20});
    EXPECT_EQ(a, 1);
    Click({-200, 0}, {200, 0}); // slid off onto B
    Click({200, 0}, {0, 0});    // released over nothing
    Click({0, 0}, {200, 0});    // pressed on nothing
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
}

TEST_F(UIEventSystemTest, TopmostButtonTakesTheClick)
{
    int back = 0, front = 0, parent = 0, child = 0;
    MakeButton("Back", nullptr, {0, 0}, {300, 300}, back);
    MakeButton("Front", nullptr, {50, 0}, {300, 300}, front); // later sibling: drawn over Back
    Button& holder = MakeButton("Parent", nullptr, {0, 600}, {300, 300}, parent);
    MakeButton("Child", &holder.GetSceneObject(), {0, 0}, {100, 100}, child);

    // Back spans -150 to 150 across and Front -100 to 200. Offset 0 lies in both and goes to
    // Front, while -140 lies only in Back.
    Click({0, 0}, {0, 0});
    Click({-140, 0}, {-140, 0}); // only Back is there
    Click({0, 600}, {0, 600});
    Click({120, 600}, {120, 600}); // outside the child, inside the parent
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 1);
    EXPECT_EQ(child, 1);
    EXPECT_EQ(parent, 1);
}

TEST_F(UIEventSystemTest, TapInsideOneFrameClicks)
{
    int clicks = 0;
    MakeButton("A", nullptr, {0, 0}, {100, 100}, clicks);
    events.Process(true, false, true, At({0, 0}));
    EXPECT_EQ(clicks, 1);
}

// A button behind a full-screen overlay with one group, and a button inside the overlay.
struct GroupCase {
    const char* label;
    float alpha;
    bool interactable;
    bool blocks;
    bool overlayImage;
    int behindClicks;
    int insideClicks;
};

void PrintTo(const GroupCase& c, std::ostream* out) { *out << c.label; }

// The scene fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class CanvasGroupGateTest : public UIEventSystemTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(CanvasGroupGateTest, GroupsGateTouches)
{
    const GroupCase& c = GetParam();
    int behind = 0, inside = 0;
    MakeButton("Behind", nullptr, {0, 0}, {200, 200}, behind);
    SceneObject& overlay = Box("Overlay", nullptr, {0, 0}, {1080, 1920});
    if (c.overlayImage) {
        overlay.AddComponent<Image>();
    }
    auto& group = overlay.AddComponent<CanvasGroup>();
    group.SetAlpha(c.alpha);
    group.SetInteractable(c.interactable);
    group.SetBlocksRaycasts(c.blocks);
    // Inside covers heights 400 to 600 and Behind -100 to 100, so they never overlap. The first
    // click tells whether the overlay shields Behind, the second whether the group lets its own
    // child be clicked.
    MakeButton("Inside", &overlay, {0, 500}, {200, 200}, inside);

    Click({0, 0}, {0, 0});
    Click({0, 500}, {0, 500});
    EXPECT_EQ(behind, c.behindClicks);
    EXPECT_EQ(inside, c.insideClicks);
}

// The last two numbers are the clicks expected on Behind and Inside. Without blocking, touches
// pass through the overlay and its child alike. A blocking group that isn't interactable still
// swallows them, so both counts are 0. In the last case the overlay has no image to hit, so Behind
// is reached even though the group blocks.
INSTANTIATE_TEST_SUITE_P(
    Groups, CanvasGroupGateTest,
    ::testing::Values(GroupCase{"hidden_lets_nothing_in_and_passes_through", 0, false, false, true, 1, 0},
                      GroupCase{"blocking_panel_shields_what_is_behind", 1, true, true, true, 0, 1},
                      GroupCase{"blocking_but_not_interactable", 1, false, true, true, 0, 0},
                      GroupCase{"interactable_but_not_blocking", 1, true, false, true, 1, 0},
                      GroupCase{"no_panel_image_catches_nothing_itself", 1, true, true, false, 1, 1}));

TEST_F(UIEventSystemTest, NestedGroupsMultiplyAlphaAndAndTheFlags)
{
    SceneObject& outer = Box("Outer", nullptr, {0, 0}, {500, 500});
    auto& outerGroup = outer.AddComponent<CanvasGroup>();
    outerGroup.SetAlpha(0.5f);
    outerGroup.SetInteractable(false);
    SceneObject& inner = Box("Inner", &outer, {0, 0}, {200, 200});
    auto& innerGroup = inner.AddComponent<CanvasGroup>();
    innerGroup.SetAlpha(0.5f);
    innerGroup.SetBlocksRaycasts(true);
    int clicks = 0;
    MakeButton("Button", &inner, {0, 0}, {100, 100}, clicks);

    // Alpha is 0.5 × 0.5 = 0.25. The outer group alone turns interactable off, and turning it back
    // on below is enough to make the button clickable.
    const auto state = CanvasGroup::Effective(inner);
    EXPECT_FLOAT_EQ(state.alpha, 0.25f);
    EXPECT_FALSE(state.interactable);
    Click({0, 0}, {0, 0});
    EXPECT_EQ(clicks, 0);
    outerGroup.SetInteractable(true);
    Click({0, 0}, {0, 0});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIEventSystemTest, HigherCanvasSortOrderIsOnTop)
{
    int under = 0, over = 0;
    SceneObject& top = SceneObject::Create("TopCanvas");
    top.AddComponent<Canvas>().SetSortOrder(5);
    top.AddComponent<RectTransform>();
    MakeButton("Over", &top, {0, 0}, {100, 100}, over);
    canvas->GetComponent<Canvas>()->SetSortOrder(1);
    MakeButton("Under", nullptr, {0, 0}, {100, 100}, under);
    // Both buttons cover the same square, so this one click must go to the canvas with sort order
    // 5 rather than 1.
    Click({0, 0}, {0, 0});
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
}

TEST_F(UIEventSystemTest, PressedButtonThatGoesAwayOrLocksBeforeReleaseDoesNotClick)
{
    int locked = 0, gone = 0;
    Button& lockMe = MakeButton("Lock", nullptr, {-200, 0}, {100, 100}, locked);
    Button& removeMe = MakeButton("Gone", nullptr, {200, 0}, {100, 100}, gone);

    events.Process(true, true, false, At({-200, 0}));
    // The lock falls between press and release, and the release is still over the button, so only
    // the changed flag can stop the click.
    lockMe.SetInteractable(false);
    events.Process(false, false, true, At({-200, 0}));

    events.Process(true, true, false, At({200, 0}));
    // removeMe dangles from here on. The held and released frames that follow check that the event
    // system copes with a pressed button that no longer exists.
    DestroyImmediate(removeMe.GetSceneObject());
    events.Process(false, true, false, At({200, 0}));
    events.Process(false, false, true, At({200, 0}));
    EXPECT_EQ(locked, 0);
    EXPECT_EQ(gone, 0);
}

TEST_F(UIEventSystemTest, FrameLoopFeedsTheScriptedPointerToButtons)
{
    int clicks = 0;
    MakeButton("Play", nullptr, {0, -300}, {400, 150}, clicks);
    ScriptedPointerBackend script;
    // Both points lie inside the 400×150 button, so the movement doesn't cancel the click.
    script.Press(At({0, -300})).Move(At({10, -290})).Release();
    PointerInput pointer(script);
    runtime.AddSubsystem(pointer);
    runtime.RunHeadless(4);
    // The pointer is a local while the runtime belongs to the fixture and outlives it, so it has
    // to be unregistered before the test returns.
    runtime.RemoveSubsystem(pointer);
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace Engine
