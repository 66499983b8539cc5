#include "RenderScene.h"

#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/RegisterEngineTypes.h"

namespace RenderTest {
namespace {

/// The staircase scene of tests/fixtures/render, with its own materials, sky and render settings, in
/// the game's portrait frame.
class ContentScene : public RenderScene {
protected:
    ContentScene() : RenderScene(540, 960) {}

    void SetUp() override
    {
        RenderScene::SetUp();
        if (IsSkipped()) {
            return;
        }
        _previousRoot = Resources::ContentRoot();
        Resources::SetContentRoot(std::filesystem::path(SPIREL_TEST_FIXTURES_DIR) / "render" / "content");
        Resources::ClearCache();
        RegisterEngineTypes();
        Camera::RegisterType();
        // Drawn with the fixture's render settings, not the test's own.
        RenderSettings::SetCurrent(nullptr);
    }

    void TearDown() override
    {
        if (!_previousRoot.empty()) {
            Resources::ClearCache();
            Resources::SetContentRoot(_previousRoot);
        }
        RenderScene::TearDown();
    }

private:
    std::filesystem::path _previousRoot;
};

TEST_F(ContentScene, AStaircaseSceneDrawsThroughItsOwnCameraUnderItsOwnSky)
{
    SceneLoader::Current().LoadScene("RenderFixture");
    const Frame frame = Draw();

    // The camera tilts 20 degrees down with 60 degrees of view: the top row is sky.
    const Rgba skyTop = *Rgba::FromHex("#3F86D8");
    EXPECT_LT(ColorDistance(frame.At(frame.width / 2, 0), skyTop), 3.0f / 255.0f) << Describe(frame.At(frame.width / 2, 0));
    // Straight ahead, ten metres out and nearer than the fog: the unlit gem in its own colour.
    const Rgba gem = *Rgba::FromHex("#FFC83C");
    EXPECT_LT(ColorDistance(frame.Center(), gem), 3.0f / 255.0f) << Describe(frame.Center());

    // The sky, then one draw per distinct mesh text: the top stair, the stairs, the wall, the water,
    // the rings and two sizes of gem.
    const RenderStats& stats = renderer->LastFrame();
    EXPECT_EQ(stats.drawCalls, 8);
    EXPECT_EQ(stats.meshUploads, 7u);
    EXPECT_EQ(stats.meshInstances, 25 + 1 + 1 + 10 + 1 + 5);
}

} // namespace
} // namespace RenderTest
