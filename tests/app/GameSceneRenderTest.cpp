// The real game scene drawn offscreen at the main menu, once per colour theme: the sky, the fog and the
// start control as a player sees them. Frames of failed cases are written to the temp folder.

#include "game/spirel/ContentSetup.h"

#include "core/data/DataManager.h"
#include "core/data/PrefsKey.h"
#include "engine/core/Runtime.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gles/CameraView.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/render/gles/OffscreenContext.h"
#include "engine/render/gles/PngWriter.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventSystem.h"
#include "flow/ui/UIMainMenu.h"
#include "track/ColorScheme.h"

#include "support/ThemeCases.h"

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <ostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int Width = 540;
constexpr int Height = 960;
// Eight-bit rounding, dithering-free gradients and blending leave a few steps of difference.
constexpr float Tolerance = 4.0f / 255.0f;
constexpr int StairsLayer = SpirelTest::Layers::Stairs;

using TestSupport::ThemeCase;
using TestSupport::Themes;

float Distance(Engine::Rgba a, Engine::Rgba b)
{
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

/// One read-back frame, addressed from the top left as a person sees it.
struct Frame {
    std::vector<std::uint8_t> rgba; // bottom row first, as GL reads them

    Engine::Rgba At(int x, int yFromTop) const
    {
        const std::size_t row = static_cast<std::size_t>(Height - 1 - yFromTop);
        const std::uint8_t* p = &rgba[(row * Width + static_cast<std::size_t>(x)) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }
    /// Screen coordinates as the UI counts them: origin bottom left, y up.
    Engine::Rgba AtScreen(float x, float yFromBottom) const
    {
        return At(static_cast<int>(x), Height - 1 - static_cast<int>(yFromBottom));
    }
};

class GameSceneRenderTest : public ::testing::TestWithParam<ThemeCase> {
protected:
    void SetUp() override
    {
        std::string whyNot;
        _context = Engine::OffscreenContext::Create(Width, Height, &whyNot);
        if (!_context) {
            GTEST_SKIP() << "no offscreen GL ES 3.0 context: " << whyNot;
        }
        // The theme is stored progress: it is in the store before the scene reads it.
        auto store = Engine::PrefsStore::InMemory();
        store->SetInt(Nimbra::ToString(Nimbra::PrefsKey::Theme_d_int), GetParam().theme);
        Engine::PrefsStore::SetCurrent(std::move(store));
        Engine::SceneObject::Create("DataManager").AddComponent<Nimbra::DataManager>();
        Engine::Canvas::SetScreenSize({static_cast<float>(Width), static_cast<float>(Height)});
        _runtime.Scenes().LoadScene("Game");
        for (int frame = 0; frame < 10; ++frame) {
            _runtime.Tick(Engine::Runtime::HeadlessDelta);
        }
        _renderer = std::make_unique<Engine::GlesRenderer>(*_context);
        _scheme = Engine::Resources::Load<Game::ColorScheme>(GetParam().scheme);
        ASSERT_NE(_scheme, nullptr);
    }

    void TearDown() override
    {
        if (HasFailure() && !_last.rgba.empty()) {
            const auto path = std::filesystem::temp_directory_path() /
                              ("spirel-GameSceneRender-theme" + std::to_string(GetParam().theme) + ".png");
            if (Engine::WritePng(path, Width, Height, _last.rgba)) {
                std::cout << "Frame of the failed case: " << path.string() << '\n';
            }
        }
        _renderer.reset();
        Engine::Canvas::SetScreenSize(Engine::Canvas::ReferenceResolution);
        Engine::PrefsStore::SetCurrent(nullptr);
    }

    Frame Draw()
    {
        _renderer->Render();
        _last = Frame{_context->ReadPixels()};
        return _last;
    }

    /// Where a world point lands on screen (UI coordinates) and how far it is from the eye.
    static bool Project(glm::vec3 world, glm::vec2& screen, float& distance)
    {
        const Engine::CameraView view =
            Engine::CameraView::From(Engine::Camera::Main(), static_cast<float>(Width) / Height);
        const glm::vec4 clip = view.viewProjection * glm::vec4(world, 1.0f);
        if (clip.w <= 0.0f) {
            return false;
        }
        const glm::vec3 ndc = glm::vec3(clip) / clip.w;
        screen = {(ndc.x * 0.5f + 0.5f) * Width, (ndc.y * 0.5f + 0.5f) * Height};
        distance = glm::length(world - view.position);
        return std::abs(ndc.x) < 0.9f && std::abs(ndc.y) < 0.95f && ndc.z < 1.0f;
    }

    SpirelTest::ContentSetup _content;
    Engine::Runtime _runtime;
    std::unique_ptr<Engine::OffscreenContext> _context;
    std::unique_ptr<Engine::GlesRenderer> _renderer;
    std::shared_ptr<Game::ColorScheme> _scheme;
    Frame _last;
};

TEST_P(GameSceneRenderTest, TheMainMenuIsDrawnInTheThemesSkyAndFogWithThePlayButtonWhereATapFindsIt)
{
    const Frame menu = Draw();

    // Not blank: the sky, the stairs, the racers and the screens make many colours.
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i < menu.rgba.size(); i += 4 * 97) {
        colours.insert(menu.rgba[i] << 16 | menu.rgba[i + 1] << 8 | menu.rgba[i + 2]);
    }
    EXPECT_GT(colours.size(), 50u);

    // The top row is open sky in the theme's first sky colour.
    for (const int x : {2, Width / 4, Width / 2}) {
        EXPECT_LT(Distance(menu.At(x, 0), _scheme->SkyboxColor1()), Tolerance)
            << "x " << x << ": " << menu.At(x, 0).ToHex() << ", scheme " << _scheme->SkyboxColor1().ToHex();
    }

    // The start control is drawn where the hit test finds it.
    const Engine::Button* start = Engine::FindObjectsOfType<UI::UIMainMenu>().front()->StartGameButton();
    ASSERT_NE(start, nullptr);
    const Engine::UIRect rect = start->GetComponent<Engine::RectTransform>()->ScreenRect();
    const Engine::Rgba buttonColour = start->GetComponent<Engine::Image>()->Color();
    ASSERT_EQ(Engine::UIEventSystem::RaycastControl(rect.Center()), start);
    // The label sits on the middle of the centre row, so the row is sampled beside it as well.
    const float cx = rect.Center().x;
    const float cy = rect.Center().y;
    const float w = rect.size.x;
    const float h = rect.size.y;
    const float inside[][2] = {{cx, cy + 0.4f * h}, {cx, cy - 0.4f * h}, {cx - 0.45f * w, cy}, {cx + 0.45f * w, cy}};
    for (const auto& p : inside) {
        ASSERT_EQ(Engine::UIEventSystem::RaycastControl({p[0], p[1]}), start);
        EXPECT_LT(Distance(menu.AtScreen(p[0], p[1]), buttonColour), Tolerance)
            << "inside at " << p[0] << "," << p[1] << ": " << menu.AtScreen(p[0], p[1]).ToHex();
    }
    const float outside[][2] = {{rect.min.x - 3.0f, cy}, {rect.Max().x + 3.0f, cy}, {cx + 0.3f * w, rect.Max().y + 3.0f}};
    for (const auto& p : outside) {
        EXPECT_NE(Engine::UIEventSystem::RaycastControl({p[0], p[1]}), start);
        EXPECT_GT(Distance(menu.AtScreen(p[0], p[1]), buttonColour), 3 * Tolerance)
            << "outside at " << p[0] << "," << p[1] << ": " << menu.AtScreen(p[0], p[1]).ToHex();
    }

    // Without the screens, the stairs: the farthest one in view is nearer the fog colour than the nearest.
    for (Engine::Canvas* canvas : Engine::FindObjectsOfType<Engine::Canvas>()) {
        canvas->GetSceneObject().SetActive(false);
    }
    const Frame track = Draw();
    const Engine::Rgba fog = Engine::RenderSettings::Current().fogColor;
    ASSERT_LT(Distance(fog, _scheme->Fog()), Tolerance);
    struct Seen {
        glm::vec2 screen;
        float distance;
    };
    std::vector<Seen> stairs;
    for (Engine::MeshRenderer* stair : Engine::FindObjectsOfType<Engine::MeshRenderer>()) {
        if (stair->GetSceneObject().Layer() != StairsLayer || !stair->GetSceneObject().ActiveInHierarchy()) {
            continue;
        }
        // The middle of the tread: the top face of the stair's box.
        const Engine::Bounds box = stair->WorldBounds();
        const glm::vec3 tread{box.Center().x, box.max.y, box.Center().z};
        Seen seen{};
        if (Project(tread, seen.screen, seen.distance)) {
            stairs.push_back(seen);
        }
    }
    ASSERT_GE(stairs.size(), 2u);
    std::sort(stairs.begin(), stairs.end(), [](const Seen& a, const Seen& b) { return a.distance < b.distance; });
    const Seen& nearest = stairs.front();
    const Seen& farthest = stairs.back();
    const Engine::Rgba nearColour = track.AtScreen(nearest.screen.x, nearest.screen.y);
    const Engine::Rgba farColour = track.AtScreen(farthest.screen.x, farthest.screen.y);
    EXPECT_LT(Distance(farColour, fog) + 2 * Tolerance, Distance(nearColour, fog))
        << "near " << nearest.distance << " m " << nearColour.ToHex() << ", far " << farthest.distance << " m "
        << farColour.ToHex() << ", fog " << fog.ToHex();

    // Without the scene's meshes, the whole sky: the theme's first sky colour at the top, the fog at the
    // bottom (below the horizon, where the far ground is all fog), and no edge between them: down the
    // frame each row differs from the one above by a few steps at most.
    for (Engine::MeshRenderer* mesh : Engine::FindObjectsOfType<Engine::MeshRenderer>()) {
        mesh->SetEnabled(false);
    }
    const Frame sky = Draw();
    for (const int x : {2, Width / 2, Width - 3}) {
        EXPECT_LT(Distance(sky.At(x, Height - 1), fog), Tolerance)
            << "x " << x << ": " << sky.At(x, Height - 1).ToHex() << ", fog " << fog.ToHex();
        EXPECT_LT(Distance(sky.At(x, 0), _scheme->SkyboxColor1()), Tolerance);
        float steepest = 0.0f;
        for (int y = 1; y < Height; ++y) {
            steepest = std::max(steepest, Distance(sky.At(x, y), sky.At(x, y - 1)));
        }
        EXPECT_LT(steepest, 3.0f / 255.0f + 1e-4f) << "x " << x;
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, GameSceneRenderTest, ::testing::ValuesIn(Themes),
                         TestSupport::ThemeName);

} // namespace
