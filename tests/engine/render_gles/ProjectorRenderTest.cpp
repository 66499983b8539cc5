#include "RenderScene.h"

#include "engine/render/Projector.h"
#include "engine/scene/World.h"

namespace RenderTest {
namespace {


constexpr Rgba Grey{0.6f, 0.6f, 0.6f, 1.0f};
constexpr Rgba Marker{0.1f, 0.2f, 1.0f, 1.0f};
// The grey floor under ambient 0.5 and the full light from straight above.
constexpr Rgba LitGrey{0.9f, 0.9f, 0.9f, 1.0f};

bool Bluish(Rgba c) { return c.b > c.r + 0.3f; }

// Looking straight down from 10 m onto a grey floor at y = 0; screen up is +z down the track.
class FloorScene : public RenderScene {
protected:
    void SetUp() override
    {
        RenderScene::SetUp();
        if (IsSkipped()) {
            return;
        }
        settings->ambientColor = {0.5f, 0.5f, 0.5f, 1.0f};
        settings->lightDirection = {0.0f, -1.0f, 0.0f};
        SceneObject& eye = SceneObject::Create("Camera");
        eye.GetTransform().SetPosition({0, 10, 0});
        eye.GetTransform().SetRotation(Quat::LookRotation({0, -1, 0}, {0, 0, 1}));
        eye.AddComponent<Camera>().SetClearColor(Rgba::Black);
        Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, LitMaterial(Grey));
    }

    /// A projector `height` above (x, z), casting straight down, picture "landing marker" by default.
    Projector& MarkerAt(float x, float z, float height = 4.0f, const char* picture = "")
    {
        SceneObject& object = SceneObject::Create("Marker");
        object.GetTransform().SetPosition({x, height, z});
        object.GetTransform().SetRotation(Quat::LookRotation({0, -1, 0}, {0, 0, 1}));
        Projector& projector = object.AddComponent<Projector>();
        projector.SetOrthographic(true);
        projector.SetOrthographicSize(1.0f);
        auto material = std::make_shared<Material>(ShaderKind::Projector);
        material->SetColor("_Color", Marker);
        material->SetTexture(picture);
        projector.SetMaterial(material);
        return projector;
    }
};

// With fov 60 from 10 m up, the floor's x maps to pixels (1 + x / (10 tan 30°)) / 2 × 256 from the left
// and z to pixels from the bottom, likewise.
int FloorX(float x) { return static_cast<int>((1.0f + x / 5.7735f) * 0.5f * Width); }
int FloorYFromTop(float z) { return static_cast<int>((1.0f - z / 5.7735f) * 0.5f * Height); }

TEST_F(FloorScene, TheMarkerColoursTheFloorInsideItsFrustumAndNothingOutside)
{
    MarkerAt(2.0f, 0.0f);
    const Frame frame = Draw();
    // The marker's centre dot and its ring, under the projector.
    EXPECT_TRUE(Bluish(frame.At(FloorX(2.0f), FloorYFromTop(0.0f)))) << Describe(frame.At(FloorX(2.0f), FloorYFromTop(0.0f)));
    EXPECT_TRUE(Bluish(frame.At(FloorX(2.8f), FloorYFromTop(0.0f)))) << Describe(frame.At(FloorX(2.8f), FloorYFromTop(0.0f)));
    // The same floor away from it keeps its lit grey: the mirrored spot, and just beyond the frustum's edge.
    for (float x : {-2.0f, 3.3f, 0.5f}) {
        const Rgba pixel = frame.At(FloorX(x), FloorYFromTop(0.0f));
        EXPECT_LT(ColorDistance(pixel, LitGrey), 0.03f) << x << ": " << Describe(pixel);
    }
    // A frustum that does not reach the floor casts nothing.
    MarkerAt(-2.0f, 0.0f).SetFarClip(3.0f);
    const Frame again = Draw();
    EXPECT_LT(ColorDistance(again.At(FloorX(-2.0f), FloorYFromTop(0.0f)), LitGrey), 0.03f);
}

TEST_F(FloorScene, IgnoredLayersAndUnlitSurfacesDoNotTakeThePicture)
{
    struct Case {
        const char* what;
        int layer;
        ShaderKind shader;
        bool takesPicture;
    };
    const Case cases[] = {
        {"lit stair", 9, ShaderKind::Lit, true},
        {"the racer's own rings", 8, ShaderKind::Lit, false},
        {"unlit surface", 9, ShaderKind::Unlit, false},
    };
    MarkerAt(0.0f, 0.0f).SetIgnoreLayers(LayerSet::FromMask(1u << 8));
    MeshRenderer& slab = Box("Slab", {0, 0.5f, 0}, {3, 1, 3}, LitMaterial(Grey));
    for (const Case& c : cases) {
        slab.GetSceneObject().SetLayer(c.layer);
        slab.SharedMaterial()->SetShader(c.shader);
        const Frame frame = Draw();
        EXPECT_EQ(Bluish(frame.Center()), c.takesPicture) << c.what << ": " << Describe(frame.Center());
    }
}

TEST_F(FloorScene, EachPictureCoversItsOwnShape)
{
    struct Case {
        const char* picture;
        bool centre;
        bool ring;
    };
    const Case cases[] = {{"ring", false, true}, {"disc", true, true}, {"", true, true}};
    for (const Case& c : cases) {
        Projector& projector = MarkerAt(0.0f, 0.0f, 4.0f, c.picture);
        const Frame frame = Draw();
        EXPECT_EQ(Bluish(frame.Center()), c.centre) << c.picture << ": " << Describe(frame.Center());
        EXPECT_EQ(Bluish(frame.At(FloorX(0.8f), FloorYFromTop(0.0f))), c.ring) << c.picture;
        DestroyImmediate(projector.GetSceneObject());
    }
}

} // namespace
} // namespace RenderTest
