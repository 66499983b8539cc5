/*
 * Draws small scenes offscreen through the GLES renderer and checks the pixels that come back. A
 * test fills the shared settings, places a camera and some boxes, calls Draw(), then probes the
 * returned Frame at places worked out with PixelX and PixelY. Those helpers hold just for a camera
 * at the origin looking down +z. The scene lives on between draws within a test, so several tests
 * change one thing and draw again to compare. LastFrame() belongs to the latest Draw(), so its
 * counts have to be read before the next one.
 */
#include "RenderScene.h"

#include "engine/render/ParticleEffect.h"

#include <set>

namespace RenderTest {
namespace {

using Frames = RenderScene;

constexpr Rgba Red{1.0f, 0.0f, 0.0f, 1.0f};
// Three steps of an 8-bit channel, about 0.012: room for rounding when a colour is stored in
// bytes.
constexpr float Tolerance = 3.0f / 255.0f;

// With fov 60 and a square frame, a point at (x, y, z) in front of a camera at the origin looking
// down +z lands at pixel x = (1 + x / (z tan 30°)) / 2 × width, counted from the left; y likewise
// from the top.
constexpr float Tan30 = 0.57735027f;
// PixelX(2, 6) in a 256-wide frame: 2 / (6 × 0.577) = 0.577, and (1 + 0.577) / 2 × 256 = 201.9,
// cut to column 201. Needs z above zero, a point in front of the camera.
int PixelX(float x, float z) { return static_cast<int>((1.0f + x / (z * Tan30)) * 0.5f * Width); }
// The minus turns y over, since rows count downwards: a point above the axis gets a row smaller
// than Height / 2.
int PixelY(float y, float z) { return static_cast<int>((1.0f - y / (z * Tan30)) * 0.5f * Height); }

TEST_F(Frames, SkyRunsFromItsTopColourAtTheTopRowToItsBottomColourAtTheBottomRow)
{
    const Rgba top = *Rgba::FromHex("#1E50B4");
    const Rgba bottom = *Rgba::FromHex("#F0B478");
    settings->skyMaterial = std::make_shared<Material>(ShaderKind::Sky);
    settings->skyMaterial->SetColor("_BgColor1", top);
    settings->skyMaterial->SetColor("_BgColor3", bottom);
    CameraAt({0, 0, 0}, {0, 0, 1});
    Box("Crate", {0, 0, 5}, {1, 1, 1}, LitMaterial(Red));

    const Frame frame = Draw();
    for (int x : {0, Width / 2, Width - 1}) {
        EXPECT_LT(ColorDistance(frame.At(x, 0), top), Tolerance) << x << ": " << Describe(frame.At(x, 0));
        EXPECT_LT(ColorDistance(frame.At(x, Height - 1), bottom), Tolerance) << x << ": " << Describe(frame.At(x, Height - 1));
    }
    // Read at column 0, because the box covers the middle of the frame. Halfway down, the sky must
    // be an even mix of its two colours.
    EXPECT_LT(ColorDistance(frame.At(0, Height / 2), Lerp(top, bottom, 0.5f)), Tolerance) << Describe(frame.At(0, Height / 2));
    // Not blank: the box stands out of the sky in the middle, and the sky itself shades down the frame.
    EXPECT_GT(frame.Center().r, 0.5f) << Describe(frame.Center());
    // Green is what tells box from sky here: halfway down, the sky's red is about 0.53 and would
    // pass the check on red, but its green is about 0.51.
    EXPECT_LT(frame.Center().g, 0.05f) << Describe(frame.Center());
    // Distinct colours down a column left of the box, each packed into 24 bits. A flat sky would
    // give one; every fourth row is sampled, and more than 30 must differ.
    std::set<std::uint32_t> colours;
    for (int y = 0; y < Height; y += 4) {
        const Rgba c = frame.At(Width / 4, y);
        colours.insert(static_cast<std::uint32_t>(c.r * 255) << 16 | static_cast<std::uint32_t>(c.g * 255) << 8 |
                       static_cast<std::uint32_t>(c.b * 255));
    }
    EXPECT_GT(colours.size(), 30u);
    EXPECT_EQ(renderer->LastFrame().drawCalls, 2); // the sky, the box
}

TEST_F(Frames, WithoutASkyMaterialTheFrameKeepsTheCameraClearColour)
{
    const Rgba clear = *Rgba::FromHex("#336699");
    CameraAt({0, 0, 0}, {0, 0, 1}).SetClearColor(clear);
    const Frame frame = Draw();
    for (auto [x, y] : {std::pair{0, 0}, {Width - 1, Height - 1}, {Width / 2, Height / 2}}) {
        EXPECT_LT(ColorDistance(frame.At(x, y), clear), Tolerance) << Describe(frame.At(x, y));
    }
    // Clearing the frame is not counted as a draw.
    EXPECT_EQ(renderer->LastFrame().drawCalls, 0);
}

TEST_F(Frames, ABoxLandsWhereItStandsRelativeToTheCamera)
{
    struct Case {
        const char* where;
        Vec3 position;
        // The pixel it must cover, and the mirrored pixel it must not.
        int x, y, mirroredX, mirroredY;
    };
    const Case cases[] = {
        {"ahead", {0, 0, 5}, Width / 2, Height / 2, Width / 2, Height / 2},
        {"to the right", {2, 0, 6}, PixelX(2, 6), Height / 2, PixelX(-2, 6), Height / 2},
        {"above", {0, 2, 6}, Width / 2, PixelY(2, 6), Width / 2, PixelY(-2, 6)},
    };
    CameraAt({0, 0, 0}, {0, 0, 1}).SetClearColor(Rgba::Black);
    for (const Case& c : cases) {
        MeshRenderer& box = Box(c.where, c.position, {0.8f, 0.8f, 0.8f}, LitMaterial(Red));
        const Frame frame = Draw();
        EXPECT_GT(frame.At(c.x, c.y).r, 0.5f) << c.where << ": " << Describe(frame.At(c.x, c.y));
        EXPECT_LT(frame.At(c.x, c.y).g, 0.1f) << c.where;
        // The box straight ahead is its own mirror image, so there is no second pixel to check for
        // it.
        if (c.mirroredX != c.x || c.mirroredY != c.y) {
            EXPECT_LT(frame.At(c.mirroredX, c.mirroredY).r, 0.1f) << c.where << " also shows mirrored";
        }
        // Each case needs a frame with its own box alone. The reference is dead after this call.
        DestroyImmediate(box.GetSceneObject());
    }
}

TEST_F(Frames, FacesAreLitByTheAmbientAndTheDirectionalLightTheyFace)
{
    struct Case {
        const char* light;
        Vec3 direction; // the way the light travels
        float red;      // ambient 0.2 + light 0.6 × cos(angle to the face's normal)
    };
    // The face seen has the normal (0, 0, -1), so the cosine is the z of the normalised direction.
    // At 60 degrees that is 0.2 + 0.6 × 0.5 = 0.5. From behind the box it is negative and counts
    // as zero, leaving the ambient 0.2. A length of 4 left in would give 0.2 + 2.4 and saturate,
    // not 0.8.
    const Case cases[] = {
        {"from behind the camera", {0, 0, 1}, 0.8f},
        {"from behind the box", {0, 0, -1}, 0.2f},
        {"at 60 degrees", {0, -std::sqrt(3.0f) / 2.0f, 0.5f}, 0.5f},
        {"unnormalised, from behind the camera", {0, 0, 4}, 0.8f},
    };
    settings->ambientColor = {0.2f, 0.2f, 0.2f, 1.0f};
    settings->lightColor = {0.6f, 0.6f, 0.6f, 1.0f};
    CameraAt({0, 0, 0}, {0, 0, 1});
    Box("Crate", {0, 0, 5}, {2, 2, 2}, LitMaterial(Red));
    for (const Case& c : cases) {
        // Only the direction changes between draws, so the renderer has to take up the settings
        // anew for each frame.
        settings->lightDirection = c.direction;
        const Frame frame = Draw();
        EXPECT_NEAR(frame.Center().r, c.red, 2.0f / 255.0f) << c.light;
        EXPECT_LT(frame.Center().g, 1.0f / 255.0f) << c.light;
    }
}

TEST_F(Frames, AFarBoxIsTintedTowardsTheFogColourByItsDistance)
{
    // Same colour, same face to the light; the near one before the fog starts, the far one well in.
    const Rgba fog = *Rgba::FromHex("#C0D8F0");
    settings->fogColor = fog;
    settings->fogStart = 10.0f;
    settings->fogEnd = 80.0f;
    settings->lightDirection = {0, 0, 1};
    CameraAt({0, 0, 0}, {0, 0, 1}).SetClearColor(Rgba::Black);
    const auto green = LitMaterial({0.1f, 0.5f, 0.2f, 1.0f});
    // Its front face is about 5.7 away along the ray, short of fogStart, so its pixel gives the
    // unfogged colour with fog on or off.
    Box("Near", {-1.5f, 0, 6}, {1, 1, 1}, green);
    Box("Far", {15, 0, 60}, {10, 10, 10}, green);
    const int nearX = PixelX(-1.5f, 6);
    const int farX = PixelX(15, 60);
    // The far box's front face is at z = 55; the ray through the pixel reaches it this far away.
    const float farDistance = 55.0f * std::sqrt(1.0f + (15.0f / 60.0f) * (15.0f / 60.0f));
    const float farFog = (farDistance - 10.0f) / 70.0f;

    for (bool fogOn : {true, false}) {
        settings->fogEnabled = fogOn;
        const Frame frame = Draw();
        const Rgba nearColor = frame.At(nearX, Height / 2);
        const Rgba farColor = frame.At(farX, Height / 2);
        const Rgba expected = fogOn ? Lerp(nearColor, fog, farFog) : nearColor;
        EXPECT_LT(ColorDistance(farColor, expected), 6.0f / 255.0f)
            << (fogOn ? "fog on" : "fog off") << ": near " << Describe(nearColor) << ", far " << Describe(farColor)
            << ", expected " << Describe(expected);
        // Keeps the comparison honest: without it, two black pixels would agree when the fog is
        // off.
        EXPECT_GT(nearColor.g, 0.4f);
    }
}

TEST_F(Frames, RenderersSharingAMeshAreOneInstancedDrawEachInItsOwnColour)
{
    struct Case {
        const char* what;
        float x;
        Rgba expected;
    };
    auto material = std::make_shared<Material>(ShaderKind::Unlit);
    material->SetColor("_Color", Red);
    auto baseOnly = std::make_shared<Material>(ShaderKind::Unlit);
    baseOnly->SetColor("_BaseColor", {0, 0, 1, 1});
    auto plain = std::make_shared<Material>(ShaderKind::Unlit);

    CameraAt({0, 0, 0}, {0, 0, 1}).SetClearColor(Rgba::Black);
    const Case cases[] = {
        {"shared material", -3.0f, Red},
        {"own _Color over the material's", -1.0f, {0, 1, 0, 1}},
        {"_BaseColor where there is no _Color", 1.0f, {0, 0, 1, 1}},
        {"white with neither", 3.0f, Rgba::White},
    };
    Box(cases[0].what, {cases[0].x, 0, 10}, {1, 1, 1}, material);
    // The colour is set on this renderer, not on the material it shares with the first box, which
    // must stay red.
    Box(cases[1].what, {cases[1].x, 0, 10}, {1, 1, 1}, material).SetColor("_Color", cases[1].expected);
    Box(cases[2].what, {cases[2].x, 0, 10}, {1, 1, 1}, baseOnly);
    Box(cases[3].what, {cases[3].x, 0, 10}, {1, 1, 1}, plain);
    // A row of thirty more behind them, all the same mesh.
    for (int i = 0; i < 30; ++i) {
        // Three units up at z = 30 puts the row above the middle line where the four boxes are
        // read. It spans x from -15 to 14, inside the view's half-width of about 17 at that depth,
        // so all thirty are in the frame.
        Box("Row", {-15.0f + static_cast<float>(i), 3, 30}, {0.5f, 0.5f, 0.5f}, material);
    }

    const Frame frame = Draw();
    for (const Case& c : cases) {
        // Projected at 9.5, the depth of the front face of a unit box centred at z = 10.
        const Rgba seen = frame.At(PixelX(c.x, 9.5f), Height / 2);
        EXPECT_LT(ColorDistance(seen, c.expected), Tolerance) << c.what << ": " << Describe(seen);
    }
    const RenderStats& stats = renderer->LastFrame();
    EXPECT_EQ(stats.drawCalls, 1);
    // The four boxes plus the row of thirty. Three different materials still share one draw, so
    // colour must not split the batch.
    EXPECT_EQ(stats.meshInstances, 34);
    EXPECT_EQ(stats.meshUploads, 1u);

    Draw();
    // For 1 to mean no second upload, the count has to run on from frame to frame instead of
    // starting at zero.
    EXPECT_EQ(renderer->LastFrame().meshUploads, 1u) << "a mesh already on the GPU is not uploaded again";
}

TEST_F(Frames, SeeThroughSurfacesBlendOverWhatIsBehindThem)
{
    CameraAt({0, 0, 0}, {0, 0, 1}).SetClearColor(Rgba::Black);
    auto red = std::make_shared<Material>(ShaderKind::Unlit);
    red->SetColor("_Color", Red);
    auto glass = std::make_shared<Material>(ShaderKind::Unlit);
    glass->SetColor("_Color", {0, 0, 1, 0.5f});
    // The glass made first, so only sorting puts it after the wall behind it.
    Box("Glass", {0, 0, 4}, {1, 1, 0.1f}, glass);
    Box("Wall", {0, 0, 8}, {4, 4, 0.1f}, red);
    const Frame frame = Draw();
    // Blue at alpha 0.5 over the red wall leaves half of each. Blended over the black clear colour
    // instead, red would be 0.
    EXPECT_NEAR(frame.Center().r, 0.5f, 3.0f / 255.0f) << Describe(frame.Center());
    EXPECT_NEAR(frame.Center().b, 0.5f, 3.0f / 255.0f) << Describe(frame.Center());
    // The frame stays opaque: a written screenshot is not see-through where the glass is.
    EXPECT_EQ(frame.Center().a, 1.0f);
}

TEST_F(Frames, TheFirstEnabledCameraIsTheOneDrawnThrough)
{
    auto unlit = [](Rgba color) {
        auto material = std::make_shared<Material>(ShaderKind::Unlit);
        material->SetColor("_Color", color);
        return material;
    };
    // One box on either side of the cameras, so the colour in the centre tells which camera drew
    // the frame.
    Box("Ahead", {0, 0, 5}, {1, 1, 1}, unlit(Red));
    Box("Behind", {0, 0, -5}, {1, 1, 1}, unlit({0, 1, 0, 1}));
    Camera& forward = CameraAt({0, 0, 0}, {0, 0, 1});
    Camera& backward = CameraAt({0, 0, 0}, {0, 0, -1});

    EXPECT_GT(Draw().Center().r, 0.9f) << "the first camera";
    forward.SetEnabled(false);
    EXPECT_GT(Draw().Center().g, 0.9f) << "the first camera is off: the second";
    // Enabling puts a camera at the end of the order: forward, backward becomes backward alone,
    // then backward, forward. Switching off the second camera's object below leaves forward alone
    // again.
    forward.SetEnabled(true);
    EXPECT_GT(Draw().Center().g, 0.9f) << "enabled again, it now comes after the second";
    backward.GetSceneObject().SetActive(false);
    EXPECT_GT(Draw().Center().r, 0.9f) << "the second's object is inactive";
}

TEST_F(Frames, WithoutACameraTheViewLooksDownTheTrackFromAboveItsStart)
{
    auto unlit = std::make_shared<Material>(ShaderKind::Unlit);
    unlit->SetColor("_Color", Red);
    // The first stairs, down the track from the start.
    Box("Stairs", {1.5f, -2, 10}, {6, 1, 6}, unlit);
    const Frame frame = Draw();
    EXPECT_GT(frame.Center().r, 0.9f) << Describe(frame.Center());
    // No camera means no clear colour of its own, so the empty part of the view shows the default
    // one.
    EXPECT_LT(ColorDistance(frame.At(Width / 2, 2), Camera::DefaultClearColor), Tolerance);
}

TEST_F(Frames, LiveParticlesShowAsBlendedSpotsWhereTheyAre)
{
    CameraAt({0, 0, 0}, {0, 0, 1}).SetClearColor(Rgba::Black);
    SceneObject& sparkle = SceneObject::Create("Sparkle");
    sparkle.GetTransform().SetPosition({0, 0, 5});
    ParticleEffect& effect = sparkle.AddComponent<ParticleEffect>();
    ParticleSettings& s = effect.Settings();
    // One burst, no further emission and no speed keep all twelve particles on the same point, and
    // the lifetime of 10 far outlasts the single tick below.
    s.burst = 12;
    s.rate = 0.0f;
    s.startSpeed = 0.0f;
    s.startSize = s.endSize = 1.0f;
    s.lifetime = 10.0f;
    s.startColor = s.endColor = {1.0f, 0.8f, 0.0f, 0.5f};
    effect.Play();
    runtime->Tick(Runtime::HeadlessDelta);
    ASSERT_EQ(effect.Particles().size(), 12u);

    const Frame frame = Draw();
    // Twelve half-transparent spots on one another: nearly the full colour in the middle, nothing
    // at the spot's corner.
    EXPECT_GT(frame.Center().r, 0.9f) << Describe(frame.Center());
    // Twelve layers at alpha 0.5 let 0.5^12 of the black through, about 0.0002, so green comes
    // close to its full 0.8.
    EXPECT_GT(frame.Center().g, 0.7f) << Describe(frame.Center());
    EXPECT_EQ(frame.Center().a, 1.0f);
    // The corner (0.45, 0.45) is inside the particle's 1 × 1 square but 0.64 from its centre, past
    // the radius of 0.5. A square spot would show here.
    const int corner = PixelX(0.45f, 5);
    EXPECT_LT(frame.At(corner, PixelY(0.45f, 5)).r, 0.05f);
    EXPECT_EQ(renderer->LastFrame().particles, 12);
    // All twelve particles go out in a single draw.
    EXPECT_EQ(renderer->LastFrame().drawCalls, 1);
}

} // namespace
} // namespace RenderTest
