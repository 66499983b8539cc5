/*
 * Checks where UI rects land on differently shaped screens and inside nested parents. Tests build
 * boxes through the shared scene, then compare the resulting rects with hand-worked numbers. The
 * screen size is static state on Canvas, and rects read after a change follow the new size without
 * being rebuilt. The fixture's TearDown puts the reference size back, so one test's screen doesn't
 * leak into the next.
 */
#include "UITestScene.h"

namespace Engine {
namespace {

void ExpectRect(UIRect actual, UIRect expected)
{
    EXPECT_NEAR(actual.min.x, expected.min.x, 1e-3f);
    EXPECT_NEAR(actual.min.y, expected.min.y, 1e-3f);
    EXPECT_NEAR(actual.size.x, expected.size.x, 1e-3f);
    EXPECT_NEAR(actual.size.y, expected.size.y, 1e-3f);
}

struct ScreenCase {
    const char* label;
    Vec2 screen;
    float scale;
    Vec2 layoutSize;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in ScreenCase's namespace;
// failures then print the label instead of raw bytes.
void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.label; }

class CanvasScalingTest : public UITestScene, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(CanvasScalingTest, ScalesByTheSmallerRatioAndCornerAnchorsFollowTheScreen)
{
    const ScreenCase& c = GetParam();
    Canvas::SetScreenSize(c.screen);
    EXPECT_NEAR(Canvas::ScaleFactor(), c.scale, 1e-5f);
    ExpectRect(canvas->GetComponent<RectTransform>()->ScreenRect(), {{0, 0}, c.screen});
    ExpectRect(Canvas::LayoutRect(), {{0, 0}, c.layoutSize});

    // A 100×50 badge pinned into the top-right corner keeps its reference size times the scale.
    auto& badge = *Box("Badge", nullptr, {0, 0}, {100, 50}).GetComponent<RectTransform>();
    badge.SetAnchorMin({1, 1});
    badge.SetAnchorMax({1, 1});
    badge.SetPivot({1, 1});
    const Vec2 size{100 * c.scale, 50 * c.scale};
    ExpectRect(badge.ScreenRect(), {c.screen - size, size});
}

// The scale is the smaller of width / 1080 and height / 1920. For landscape that is min(1.7778,
// 0.5625), and dividing 1920×1080 by 0.5625 gives the 3413.33×1920 layout.
INSTANTIATE_TEST_SUITE_P(Screens, CanvasScalingTest,
                         ::testing::Values(ScreenCase{"reference", {1080, 1920}, 1.0f, {1080, 1920}},
                                           ScreenCase{"half_size", {540, 960}, 0.5f, {1080, 1920}},
                                           ScreenCase{"taller_phone", {1080, 2400}, 1.0f, {1080, 2400}},
                                           ScreenCase{"landscape", {1920, 1080}, 0.5625f, {3413.3333f, 1920}}));

TEST_F(UITestScene, RectFollowsAnchorsPivotAndItsParent)
{
    // A panel stretched over the canvas with a 50-unit margin, and a label in its top-right corner.
    SceneObject& panel = Box("Panel", nullptr, {0, 0}, {-100, -100});
    auto& panelRect = *panel.GetComponent<RectTransform>();
    panelRect.SetAnchorMin({0, 0});
    panelRect.SetAnchorMax({1, 1});
    SceneObject& label = Box("Label", &panel, {-10, -10}, {200, 100});
    auto& labelRect = *label.GetComponent<RectTransform>();
    labelRect.SetAnchorMin({1, 1});
    labelRect.SetAnchorMax({1, 1});
    labelRect.SetPivot({1, 1});

    // The panel's top-right corner is (1030, 1870). The label's pivot sits 10 inside it at (1020,
    // 1860), and taking off its 200×100 size gives (820, 1760).
    ExpectRect(panelRect.ScreenRect(), {{50, 50}, {980, 1820}});
    ExpectRect(labelRect.ScreenRect(), {{820, 1760}, {200, 100}});

    Canvas::SetScreenSize({540, 960});
    ExpectRect(labelRect.ScreenRect(), {{410, 880}, {100, 50}});

    // Moving the parent carries the child.
    panelRect.SetAnchoredPosition({30, -20});
    // The screen is still half size, so this compares layout units, which stay unscaled: (820 +
    // 30, 1760 - 20).
    ExpectRect(labelRect.LayoutRect(), {{850, 1740}, {200, 100}});
}

TEST_F(UITestScene, PlainObjectsBetweenRectsAreSkipped)
{
    SceneObject& panel = Box("Panel", nullptr, {100, 0}, {400, 400});
    SceneObject& plain = SceneObject::Create("Holder", &panel.GetTransform());
    SceneObject& box = Box("Box", &plain, {0, 0}, {10, 10});
    // Holder has no RectTransform, so the box is centred on Panel at (640, 960); half of 10 off
    // each axis gives (635, 955).
    ExpectRect(box.GetComponent<RectTransform>()->ScreenRect(), {{635, 955}, {10, 10}});
}

} // namespace
} // namespace Engine
