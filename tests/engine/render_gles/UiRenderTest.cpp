/*
 * Draws UI elements into a phone-sized offscreen frame and checks the pixels read back against
 * positions and colours worked out by hand. The fixture adds a black camera and a root canvas to
 * the base scene, and its builders hang rectangles below that canvas. Sizes are given in reference
 * units, two to a pixel, while samples are taken in pixels, counted from the bottom with AtScreen
 * and from the top with At. The tests cover partial fills, group alphas, drawing order, text
 * alignment, and whether a button reacts exactly where it is drawn.
 */
#include "RenderScene.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventSystem.h"

namespace RenderTest {
namespace {

constexpr int PhoneWidth = 540;
constexpr int PhoneHeight = 960;
constexpr Rgba Red{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Rgba Green{0.0f, 1.0f, 0.0f, 1.0f};
constexpr float Tolerance = 3.0f / 255.0f;

// Alpha is not compared, because ColorDistance looks at red, green and blue only.
bool Near(Rgba a, Rgba b) { return ColorDistance(a, b) < Tolerance; }

// A phone-sized frame (half the 1080 × 1920 reference, so one pixel is two reference units) over black.
class UiFrames : public RenderScene {
protected:
    UiFrames() : RenderScene(PhoneWidth, PhoneHeight) {}

    void SetUp() override
    {
        RenderScene::SetUp();
        // A skip inside the base SetUp only returns from that function, so without this check the
        // scene would be built with no runtime.
        if (IsSkipped()) {
            return;
        }
        // The scene holds no meshes, so whatever is not black in a frame was drawn by the UI.
        CameraAt({0, 0, 0}, {0, 0, 1}).SetClearColor(Rgba::Black);
        canvas = &SceneObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>();
    }

    /// A rectangle of `size` reference units centred `offset` from its parent's centre.
    SceneObject& Box(const char* name, SceneObject* parent, Vec2 offset, Vec2 size)
    {
        // A null parent means the root canvas, so its offset counts from the middle of the screen.
        SceneObject& o = SceneObject::Create(name, &(parent ? parent : canvas)->GetTransform());
        auto& rect = o.AddComponent<RectTransform>();
        rect.SetAnchoredPosition(offset);
        rect.SetSize(size);
        return o;
    }

    Image& Panel(const char* name, SceneObject* parent, Vec2 offset, Vec2 size, Rgba color)
    {
        Image& image = Box(name, parent, offset, size).AddComponent<Image>();
        image.SetColor(color);
        return image;
    }

    // Set by SetUp, and still null when the test is skipped.
    SceneObject* canvas = nullptr;
};

TEST_F(UiFrames, APartlyFilledImageCoversThatShareOfItsRectangleFromItsOrigin)
{
    struct Case {
        ImageFillDirection direction;
        float fill;
    };
    const Case cases[] = {
        {ImageFillDirection::Horizontal, 0.5f}, {ImageFillDirection::Vertical, 0.5f},
        {ImageFillDirection::Horizontal, 0.25f}, {ImageFillDirection::Horizontal, 1.0f},
    };
    // 800 × 400 reference units at the centre: 400 × 200 pixels from (70, 380) to (470, 580), y up.
    Image& bar = Panel("Bar", nullptr, {0, 0}, {800, 400}, Red);
    for (const Case& c : cases) {
        bar.SetFillDirection(c.direction);
        bar.SetFillAmount(c.fill);
        const Frame frame = Draw();
        const bool horizontal = c.direction == ImageFillDirection::Horizontal;
        // The filled part ends here, in pixels: a horizontal fill of 0.25 ends at x = 70 + 100 =
        // 170, a vertical one of 0.5 at y = 380 + 100 = 480.
        const float edge = horizontal ? 70.0f + 400.0f * c.fill : 380.0f + 200.0f * c.fill;
        // Sample along the fill axis through the middle, a few pixels clear of every edge.
        const int from = horizontal ? 72 : 382;
        const int to = horizontal ? 468 : 578;
        for (int along = from; along < to; along += 3) {
            // Pixels are judged by their centres, and those within two pixels of the fill edge are
            // skipped, as rounding may colour them either way. For an edge at 170, samples 168 and
            // 171 are passed over, 165 must be red and 174 black.
            if (std::abs(static_cast<float>(along) + 0.5f - edge) < 2.0f) {
                continue;
            }
            const Rgba pixel = horizontal ? frame.AtScreen(along, 480) : frame.AtScreen(270, along);
            const bool filled = static_cast<float>(along) + 0.5f < edge;
            EXPECT_TRUE(Near(pixel, filled ? Red : Rgba::Black))
                << (horizontal ? "horizontal " : "vertical ") << c.fill << " at " << along << ": " << Describe(pixel);
        }
    }
}

TEST_F(UiFrames, NestedGroupAlphasMultiplyIntoTheImageBlendedOverTheFrame)
{
    struct Case {
        float outer;
        float inner;
    };
    const Case cases[] = {{1.0f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, 1.0f}};
    SceneObject& outer = Box("Outer", nullptr, {0, 0}, {1080, 1920});
    CanvasGroup& outerGroup = outer.AddComponent<CanvasGroup>();
    SceneObject& inner = Box("Inner", &outer, {0, 0}, {600, 600});
    CanvasGroup& innerGroup = inner.AddComponent<CanvasGroup>();
    // Half-transparent white on black: the group alphas scale its own alpha.
    Panel("Face", &inner, {0, 0}, {400, 400}, {1.0f, 1.0f, 1.0f, 0.8f});
    for (const Case& c : cases) {
        outerGroup.SetAlpha(c.outer);
        innerGroup.SetAlpha(c.inner);
        const Frame frame = Draw();
        // White over black reads back as its own alpha, so the channel value is the product
        // itself: 0.8 × 0.5 × 0.5 = 0.2.
        const float expected = 0.8f * c.outer * c.inner;
        EXPECT_NEAR(frame.Center().r, expected, 2.5f / 255.0f) << c.outer << " × " << c.inner;
        EXPECT_NEAR(frame.Center().b, expected, 2.5f / 255.0f) << c.outer << " × " << c.inner;
        // This pixel lies inside the outer group's full-screen rectangle but outside the face, so
        // a group must paint nothing of its own.
        EXPECT_TRUE(Near(frame.At(10, 10), Rgba::Black));
    }
}

TEST_F(UiFrames, LaterSiblingsAndChildrenDrawOverEarlierOnes)
{
    // In pixels along the middle row, Back spans x 120 to 420, Child 220 to 320 and Front 320 to
    // 420. Child and Front only touch, so each is tested against Back alone, and x = 170 shows
    // Back uncovered.
    SceneObject& back = Panel("Back", nullptr, {0, 0}, {600, 600}, Red).GetSceneObject();
    Panel("Child", &back, {0, 0}, {200, 200}, Green);
    Panel("Front", nullptr, {200, 0}, {200, 200}, {0.0f, 0.0f, 1.0f, 1.0f});
    const Frame frame = Draw();
    EXPECT_TRUE(Near(frame.Center(), Green)) << Describe(frame.Center());
    EXPECT_TRUE(Near(frame.AtScreen(270 + 100, 480), {0.0f, 0.0f, 1.0f, 1.0f})) << Describe(frame.AtScreen(370, 480));
    EXPECT_TRUE(Near(frame.AtScreen(270 - 100, 480), Red)) << Describe(frame.AtScreen(170, 480));
}

TEST_F(UiFrames, TextShowsItsColourInsideItsRectangleWhereItsAlignmentPutsIt)
{
    struct Case {
        TextAnchor anchor;
        // Which third of the rectangle the ink's centre must fall in: 0 left / top, 1 middle, 2 right / bottom.
        int column;
        int row;
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 0}, {TextAnchor::MiddleCenter, 1, 1}, {TextAnchor::LowerRight, 2, 2},
    };
    // 1000 × 600 reference units: 500 × 300 pixels from x 20 and y 330 from the top.
    SceneObject& box = Box("Label", nullptr, {0, 0}, {1000, 600});
    Text& text = box.AddComponent<Text>();
    text.SetString("Spirel 42");
    text.SetColor(Green);
    text.SetFontSize(100);
    const int x0 = 20, y0 = 330, x1 = 520, y1 = 630;
    // Glyph edges blend into the black, so only pixels more than half green count as ink.
    const auto green = [](Rgba c) { return c.g > 0.5f && c.r < 0.2f && c.b < 0.2f; };
    for (const Case& c : cases) {
        text.SetAlignment(c.anchor);
        const Frame frame = Draw();
        const int inside = frame.Count(x0, y0, x1, y1, green);
        EXPECT_GT(inside, 1000) << "ink of " << static_cast<int>(c.anchor);
        // The first count covers the whole frame, so equality means that no ink lies beyond the
        // rectangle.
        EXPECT_EQ(frame.Count(green), inside) << "no ink outside the rectangle";
        // Ink has gaps: glyphs are drawn, not filled boxes.
        EXPECT_LT(inside, 500 * 60);
        long sumX = 0, sumY = 0;
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                if (green(frame.At(x, y))) {
                    sumX += x;
                    sumY += y;
                    ++n;
                }
            }
        }
        // The averages below divide by n.
        ASSERT_GT(n, 0);
        // The ink's mean position picks the third it falls in: a mean x of 270 gives (270 - 20) /
        // 166.7 = 1.5, so column 1. Rows are 100 pixels high and count from the top, as At does.
        const int column = static_cast<int>((static_cast<float>(sumX) / n - x0) / ((x1 - x0) / 3.0f));
        const int row = static_cast<int>((static_cast<float>(sumY) / n - y0) / ((y1 - y0) / 3.0f));
        EXPECT_EQ(column, c.column) << static_cast<int>(c.anchor);
        EXPECT_EQ(row, c.row) << static_cast<int>(c.anchor);
    }
}

TEST_F(UiFrames, AButtonIsDrawnOnThePixelsWhereItIsHit)
{
    // Anchored to the top right corner and offset from it, so the anchors and the canvas scale both count.
    SceneObject& object = Box("Button", nullptr, {-260, -330}, {300, 140});
    auto& rect = *object.GetComponent<RectTransform>();
    rect.SetAnchorMin({1, 1});
    rect.SetAnchorMax({1, 1});
    object.AddComponent<Image>().SetColor(Green);
    Button& button = object.AddComponent<Button>();
    SceneObject::Create("EventSystem").AddComponent<UIEventSystem>();

    const Frame frame = Draw();
    // Drawn: the green rows and columns through the button's middle.
    int minX = PhoneWidth, maxX = -1, minY = PhoneHeight, maxY = -1;
    for (int y = 0; y < PhoneHeight; ++y) {
        for (int x = 0; x < PhoneWidth; ++x) {
            // Both axes are gathered in screen coordinates with y up, the same ones that are
            // handed to RaycastControl below.
            if (Near(frame.AtScreen(x, y), Green)) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    // With no green pixel found, maxX keeps its starting value of -1.
    ASSERT_GE(maxX, 0) << "the button is not drawn";
    // Where it is drawn, it is hit; a pixel beyond, it is not.
    const Vec2 middle{(minX + maxX + 1) * 0.5f, (minY + maxY + 1) * 0.5f};
    // The bounds are pixel indices, so the drawn area ends at maxX + 1: columns 335 to 484 have
    // their middle at 410, not 409.5.
    EXPECT_EQ(UIEventSystem::RaycastControl(middle), &button);
    const float midX = middle.x, midY = middle.y;
    // Adding a half gives the centres of the outermost drawn pixels, which must still hit.
    for (Vec2 inside : {Vec2{minX + 0.5f, midY}, Vec2{maxX + 0.5f, midY}, Vec2{midX, minY + 0.5f}, Vec2{midX, maxY + 0.5f}}) {
        EXPECT_EQ(UIEventSystem::RaycastControl(inside), &button) << inside.x << ", " << inside.y;
    }
    // Each point lies 1.5 pixels past a drawn edge, which is minX on the left but maxX + 1 on the
    // right, hence the uneven offsets.
    for (Vec2 outside : {Vec2{minX - 1.5f, midY}, Vec2{maxX + 2.5f, midY}, Vec2{midX, minY - 1.5f}, Vec2{midX, maxY + 2.5f}}) {
        EXPECT_EQ(UIEventSystem::RaycastControl(outside), nullptr) << outside.x << ", " << outside.y;
    }
    // And it is where the layout says: 150 × 70 pixels, its centre 130 and 165 pixels in from the top right.
    EXPECT_NEAR(maxX + 1 - minX, 150, 1);
    EXPECT_NEAR(maxY + 1 - minY, 70, 1);
    // The offset of -260 by -330 reference units from the corner halves to 130 and 165 pixels,
    // which puts the centre at (410, 795).
    EXPECT_NEAR(middle.x, PhoneWidth - 130, 1);
    EXPECT_NEAR(middle.y, PhoneHeight - 165, 1);
}

} // namespace
} // namespace RenderTest
