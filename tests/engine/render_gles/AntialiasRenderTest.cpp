// A ring's edge as the offscreen renderer draws it: multisampled, or single-sampled with its edges
// smoothed (as the driver chooses when asked for no count: smoothed on a software rasteriser), the
// pixels the edge crosses take colours between the ring's and the background's, as on a phone's
// screen; single-sampled as such, every pixel is one or the other, the jagged staircase a player sees
// on a stair's edge.

#include "RenderScene.h"

#include "engine/render/MeshCache.h"

namespace RenderTest {
namespace {

struct EdgeCase {
    int samples;
    bool smooth;
    friend void PrintTo(const EdgeCase& c, std::ostream* os) { *os << Name(c); }
    static std::string Name(const EdgeCase& c)
    {
        return c.samples == OffscreenContext::AutoSamples ? "AutoSamples" : std::to_string(c.samples) + "Samples";
    }
};

class RingEdge : public ::testing::TestWithParam<EdgeCase> {};

/// Pixels whose colour lies on the way from the background to the ring, clearly neither of the two.
int BlendedPixels(const Frame& frame, Rgba background, Rgba ring)
{
    return frame.Count([&](Rgba c) {
        const float a = (c.g - background.g) / (ring.g - background.g);
        if (a < 0.15f || a > 0.85f) {
            return false;
        }
        return ColorDistance(c, Lerp(background, ring, a)) < 6.0f / 255.0f;
    });
}

TEST_P(RingEdge, PixelsAlongTheEdgeBlendTheRingIntoTheBackgroundOnlyWhenAntialiased)
{
    std::string whyNot;
    auto context = OffscreenContext::Create(Width, Height, &whyNot, GetParam().samples);
    if (!context) {
        GTEST_SKIP() << "no offscreen GL ES 3.0 context: " << whyNot;
    }
    if (GetParam().samples > 1 && context->Samples() < 2) {
        GTEST_SKIP() << "the driver offers no multisampled framebuffer";
    }
    {
        Runtime runtime;
        GlesRenderer renderer(*context);
        auto settings = std::make_shared<RenderSettings>();
        settings->fogEnabled = false;
        RenderSettings::SetCurrent(settings);
        const Rgba background = *Rgba::FromHex("#F4E9DC");
        const Rgba ring = *Rgba::FromHex("#FF6A3D");
        SceneObject& cameraObject = SceneObject::Create("Camera");
        cameraObject.GetTransform().SetPosition({0, 0, -2});
        Camera& camera = cameraObject.AddComponent<Camera>();
        camera.SetClearColor(background);
        // A ring seen at a slant, as a Spirel's rings are: its outline curves through every angle.
        SceneObject& ringObject = SceneObject::Create("Ring");
        ringObject.GetTransform().SetRotation(Quat::Euler({60.0f, 0.0f, 20.0f}));
        MeshRenderer& mesh = ringObject.AddComponent<MeshRenderer>();
        mesh.SetMesh(MeshCache::Get("torus(0.6,0.12)"));
        auto material = std::make_shared<Material>(ShaderKind::Unlit);
        material->SetColor("_Color", ring);
        mesh.SetSharedMaterial(material);

        renderer.Render();
        const Frame frame{Width, Height, context->ReadPixels()};
        const int ringPixels = frame.Count([&](Rgba c) { return ColorDistance(c, ring) < 3.0f / 255.0f; });
        ASSERT_GT(ringPixels, 2000) << "the ring is not in the frame";
        const int blended = BlendedPixels(frame, background, ring);
        if (GetParam().smooth) {
            // The outline is several hundred pixels long; most of them are crossed part way.
            EXPECT_GT(blended, 300) << "of " << ringPixels << " ring pixels";
        } else {
            EXPECT_EQ(blended, 0);
        }
        if (HasFailure()) {
            WritePng(std::filesystem::temp_directory_path() /
                         ("spirel-RingEdge-" + EdgeCase::Name(GetParam()) + ".png"),
                     Width, Height, frame.rgba);
        }
        RenderSettings::SetCurrent(nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, RingEdge,
                         ::testing::Values(EdgeCase{4, true}, EdgeCase{OffscreenContext::AutoSamples, true},
                                           EdgeCase{1, false}),
                         [](const ::testing::TestParamInfo<EdgeCase>& info) { return EdgeCase::Name(info.param); });

} // namespace
} // namespace RenderTest
