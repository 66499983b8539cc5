/*
 * Checks 3D text labels and debug shapes by counting the yellow pixels, the ink, in offscreen
 * frames. Everything that should show is drawn in Yellow, while backgrounds, wall and fog are
 * colours Yellowish rejects, so a count says how much is visible and InkColumn says where. Tests
 * move or restyle one label, or switch the shapes on, and draw again, comparing the frames.
 */
#include "RenderScene.h"

#include "engine/render/DebugShapes.h"
#include "engine/render/TextLabel3D.h"

namespace RenderTest {
namespace {

using LabelFrames = RenderScene;

constexpr Rgba Yellow{1.0f, 0.9f, 0.0f, 1.0f};

// Over black, a glyph's edge pixel passes once the ink covers more than about 0.6 of it; the limit
// on blue keeps out the wall and the fog.
bool Yellowish(Rgba c) { return c.r > 0.6f && c.g > 0.5f && c.b < 0.3f; }

/// Mean column of the pixels `pick` holds for, or -1 with none.
template <class Pick>
float InkColumn(const Frame& frame, Pick pick)
{
    long sum = 0;
    int n = 0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            if (pick(frame.At(x, y))) {
                sum += x;
                ++n;
            }
        }
    }
    // The -1 lies below every case's minColumn, even the 0 for Right, so a frame without ink fails
    // the test.
    return n ? static_cast<float>(sum) / n : -1.0f;
}

TEST_F(LabelFrames, ALabelIsInkOfItsColourOnWhichSideItsAlignmentSays)
{
    struct Case {
        TextAlignment alignment;
        // Where the ink's mean column must fall, in pixels from the left of the 256-wide frame.
        float minColumn, maxColumn;
    };
    // The label's object is at x = 0, which lands on column 128. Left-aligned text starts there
    // and runs right, right-aligned text ends there, and centred text may be 10 pixels off.
    const Case cases[] = {
        {TextAlignment::Center, 118.0f, 138.0f},
        {TextAlignment::Left, 138.0f, 256.0f},
        {TextAlignment::Right, 0.0f, 118.0f},
    };
    CameraAt({0, 0, 0}, {0, 0, 1}).SetClearColor(Rgba::Black);
    SceneObject& object = SceneObject::Create("Label");
    object.GetTransform().SetPosition({0, -0.3f, 5});
    TextLabel3D& label = object.AddComponent<TextLabel3D>();
    label.SetText("x2");
    label.SetColor(Yellow);
    label.SetFontSize(1.0f);
    for (const Case& c : cases) {
        label.SetAlignment(c.alignment);
        const Frame frame = Draw();
        const int ink = frame.Count(Yellowish);
        // "x2" one metre high at 5 m is about 40 pixels tall: ink, not a filled box.
        EXPECT_GT(ink, 300) << static_cast<int>(c.alignment);
        EXPECT_LT(ink, 60 * 45) << static_cast<int>(c.alignment);
        const float column = InkColumn(frame, Yellowish);
        EXPECT_GE(column, c.minColumn) << static_cast<int>(c.alignment);
        EXPECT_LE(column, c.maxColumn) << static_cast<int>(c.alignment);
    }
    // Both glyphs of the label go out in one draw.
    EXPECT_EQ(renderer->LastFrame().drawCalls, 1);
}

TEST_F(LabelFrames, ALabelBehindAWallIsHidden)
{
    CameraAt({0, 0, 0}, {0, 0, 1}).SetClearColor(Rgba::Black);
    SceneObject& object = SceneObject::Create("Label");
    object.GetTransform().SetPosition({0, -0.3f, 6});
    TextLabel3D& label = object.AddComponent<TextLabel3D>();
    label.SetText("x5");
    label.SetColor(Yellow);
    // Nearer than the label and made after it, so depth has to decide, not the order of creation.
    Box("Wall", {0, 0, 4}, {4, 4, 0.2f}, LitMaterial({0.2f, 0.2f, 0.8f, 1.0f}));
    EXPECT_EQ(Draw().Count(Yellowish), 0);
}

TEST_F(LabelFrames, ALabelFadesIntoTheFogLikeTheSurfacesAroundIt)
{
    const Rgba fog{0.2f, 0.4f, 0.9f, 1.0f};
    settings->fogEnabled = true;
    settings->fogColor = fog;
    settings->fogStart = 2.0f;
    settings->fogEnd = 4.0f;
    CameraAt({0, 0, 0}, {0, 0, 1}).SetClearColor(Rgba::Black);
    SceneObject& object = SceneObject::Create("Label");
    TextLabel3D& label = object.AddComponent<TextLabel3D>();
    label.SetText("x9");
    label.SetColor(Yellow);
    // Small enough to fit the frame at 1.5 m, where it is about 44 pixels tall; at 5 m it shrinks
    // to about 13, hence the low count asked for there.
    label.SetFontSize(0.3f);
    object.GetTransform().SetPosition({0, 0, 1.5f});
    EXPECT_GT(Draw().Count(Yellowish), 100) << "nearer than the fog";
    object.GetTransform().SetPosition({0, 0, 5.0f});
    const Frame far = Draw();
    EXPECT_EQ(far.Count(Yellowish), 0);
    // The black clear colour takes no fog, so pixels of the fog's colour can only be the label's
    // glyphs.
    EXPECT_GT(far.Count([&](Rgba c) { return ColorDistance(c, fog) < 0.02f; }), 20) << "past the fog's end";
}

TEST_F(LabelFrames, DebugShapesShowOnlyWhileSwitchedOnAndLastOneFrame)
{
    CameraAt({0, 0, 0}, {0, 0, 1}).SetClearColor(Rgba::Black);
    int fed = 0;
    // Counts its own calls: none while the shapes are off, then one for each frame drawn.
    DebugShapes::SetFeeder([&fed] {
        ++fed;
        DebugShapes::AddBox({0, 0, 5}, {2, 2, 2}, Quat::Identity, Yellow);
    });
    EXPECT_EQ(Draw().Count(Yellowish), 0);
    EXPECT_EQ(fed, 0);

    DebugShapes::SetEnabled(true);
    // Reaches x = 2 while the feeder's box ends at x = 1, so the sphere adds pixels of its own and
    // its absence shows as a smaller count in the next frame.
    DebugShapes::AddSphere({1.5f, 0, 5}, 0.5f, Yellow);
    const int withSphere = Draw().Count(Yellowish);
    EXPECT_GT(withSphere, 100);
    EXPECT_EQ(fed, 1);
    // The sphere was for one frame; the feeder's box comes back every frame.
    const int boxOnly = Draw().Count(Yellowish);
    EXPECT_GT(boxOnly, 100);
    EXPECT_LT(boxOnly, withSphere);
    EXPECT_EQ(fed, 2);
}

} // namespace
} // namespace RenderTest
