// The real game scene drawn offscreen in every colour theme, measured the way a player's eye judges
// it: text against whatever is drawn behind it, walls, gems and the landing marker against the stairs
// (relative luminance contrast), the whole Spirel arc inside the play area under the HUD at the
// shortest and the longest step, and a shadow under the Spirel. Each thing is measured by drawing the
// frame with it and without it: the pixels it changes are where it is, and the frame without it is
// what lies behind. Frames of failed cases are written to the temp folder.

#include "game/spirel/ContentSetup.h"

#include "core/data/DataManager.h"
#include "core/data/PrefsKey.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PrefsStore.h"
#include "core/pools/Pool.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Projector.h"
#include "engine/render/gles/CameraView.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/render/gles/OffscreenContext.h"
#include "engine/render/gles/PngWriter.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/GameManager.h"
#include "flow/ui/UIMainMenu.h"
#include "flow/ui/UIRaceFeedback.h"
#include "flow/ui/UIPausePanel.h"
#include "flow/ui/UISettingsPanel.h"
#include "flow/ui/UIWinPanel.h"
#include "racers/BotPlayer.h"
#include "racers/Player.h"
#include "spirel/Spirel.h"
#include "spirel/SpirelAnimation.h"
#include "spirel/SpirelMovement.h"
#include "spirel/SpirelRing.h"
#include "spirel/SpirelSettings.h"
#include "flow/RaceEvents.h"
#include "track/BonusPoint.h"
#include "track/ColorScheme.h"
#include "track/Gem.h"
#include "track/Wall.h"

#include "support/ThemeCases.h"

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int Width = 540;
constexpr int Height = 960;
// What the eye needs: body text 4.5 : 1, shapes one must spot and aim at 3 : 1.
constexpr float TextContrast = 4.5f;
constexpr float ShapeContrast = 3.0f;

float Distance(Engine::Rgba a, Engine::Rgba b)
{
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

/// Relative luminance of an sRGB colour.
float Luminance(Engine::Rgba c)
{
    const auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

float Contrast(Engine::Rgba a, Engine::Rgba b)
{
    const float la = Luminance(a);
    const float lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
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
};

/// How one thing stands out: over the pixels it covers, the median contrast with what lies behind.
struct StandOut {
    int pixels = 0;
    float median = 0.0f;
    int minX = Width, maxX = -1;
};

/// `pick` chooses which of the changed pixels belong to the thing itself (a glyph's core, the marker's
/// paint), not to its soft edge or shadow.
StandOut Measure(const Frame& with, const Frame& without, const std::function<bool(Engine::Rgba)>& pick)
{
    StandOut out;
    std::vector<float> contrasts;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const Engine::Rgba seen = with.At(x, y);
            const Engine::Rgba behind = without.At(x, y);
            if (Distance(seen, behind) < 0.1f || !pick(seen)) {
                continue;
            }
            contrasts.push_back(Contrast(seen, behind));
            out.minX = std::min(out.minX, x);
            out.maxX = std::max(out.maxX, x);
        }
    }
    out.pixels = static_cast<int>(contrasts.size());
    if (!contrasts.empty()) {
        std::nth_element(contrasts.begin(), contrasts.begin() + contrasts.size() / 2, contrasts.end());
        out.median = contrasts[contrasts.size() / 2];
    }
    return out;
}

using TestSupport::ThemeCase;
using TestSupport::Themes;

class RaceFrames : public ::testing::TestWithParam<ThemeCase> {
protected:
    void SetUp() override
    {
        std::string whyNot;
        _context = Engine::OffscreenContext::Create(Width, Height, &whyNot);
        if (!_context) {
            GTEST_SKIP() << "no offscreen GL ES 3.0 context: " << whyNot;
        }
        auto store = Engine::PrefsStore::InMemory();
        store->SetInt(Nimbra::ToString(Nimbra::PrefsKey::Theme_d_int), GetParam().theme);
        // A level far enough on for walls, gems and puddles on every part.
        store->SetInt(Nimbra::ToString(Nimbra::PrefsKey::Level_d_int), 12);
        Engine::PrefsStore::SetCurrent(std::move(store));
        Engine::SceneObject::Create("DataManager").AddComponent<Nimbra::DataManager>();
        Engine::Canvas::SetScreenSize({static_cast<float>(Width), static_cast<float>(Height)});
        // The same track every run: the first level's parts, walls and gems.
        Engine::Random::Seed(6);
        _runtime.Scenes().LoadScene("Game");
        Frames(10);
        _renderer = std::make_unique<Engine::GlesRenderer>(*_context);
        _scheme = Engine::Resources::Load<Game::ColorScheme>(GetParam().scheme);
        ASSERT_NE(_scheme, nullptr);
    }

    void TearDown() override
    {
        if (HasFailure() && !_last.rgba.empty()) {
            const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
            std::string name = std::string("spirel-") + test->name() + ".png";
            std::replace(name.begin(), name.end(), '/', '-');
            const auto path = std::filesystem::temp_directory_path() / name;
            if (Engine::WritePng(path, Width, Height, _last.rgba)) {
                std::cout << "Frame of the failed case: " << path.string() << '\n';
            }
        }
        _renderer.reset();
        Engine::Canvas::SetScreenSize(Engine::Canvas::ReferenceResolution);
        Engine::PrefsStore::SetCurrent(nullptr);
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            _runtime.Tick(Engine::Runtime::HeadlessDelta);
        }
    }

    Frame Draw(const char* what = nullptr)
    {
        _renderer->Render();
        _last = Frame{_context->ReadPixels()};
        if (const char* dir = std::getenv("SPIREL_TEST_FRAMES_DIR"); dir && what) {
            std::filesystem::create_directories(dir);
            Engine::WritePng(std::filesystem::path(dir) / ("theme" + std::to_string(GetParam().theme) + "-" + what + ".png"),
                             Width, Height, _last.rgba);
        }
        return _last;
    }

    /// PLAY, as a tap on it starts the race.
    void StartRace()
    {
        Engine::FindObjectsOfType<UI::UIMainMenu>().front()->StartGameButton()->OnClick().Raise();
        Frames(2);
    }

    static Game::Player& Human() { return *Engine::FindObjectsOfType<Game::Player>().front(); }

    /// Where a world point lands on screen, in pixels from the top left; false behind the eye.
    static bool Project(glm::vec3 world, glm::vec2& pixel)
    {
        const Engine::CameraView view =
            Engine::CameraView::From(Engine::Camera::Main(), static_cast<float>(Width) / Height);
        const glm::vec4 clip = view.viewProjection * glm::vec4(world, 1.0f);
        if (clip.w <= 0.0f) {
            return false;
        }
        const glm::vec3 ndc = glm::vec3(clip) / clip.w;
        pixel = {(ndc.x * 0.5f + 0.5f) * Width, (0.5f - ndc.y * 0.5f) * Height};
        return true;
    }

    /// The lowest edge, in pixels from the top, of what the HUD draws along the top of the screen.
    static float HudBottom()
    {
        float bottom = 0.0f;
        for (Engine::RectTransform* rect : Engine::FindObjectsOfType<Engine::RectTransform>()) {
            const Engine::SceneObject& object = rect->GetSceneObject();
            const Engine::Text* text = object.GetComponent<Engine::Text>();
            // An empty text (a banner between its shows) draws nothing.
            if (!object.GetComponent<Engine::Image>() && (!text || text->String().empty())) {
                continue;
            }
            float alpha = 1.0f;
            for (const Engine::Transform* t = &object.GetTransform(); t; t = t->Parent()) {
                for (const Engine::CanvasGroup* group : t->GetSceneObject().GetComponents<Engine::CanvasGroup>()) {
                    alpha *= group->Alpha();
                }
            }
            if (alpha <= 0.0f) {
                continue; // a screen faded out
            }
            const Engine::UIRect r = rect->ScreenRect();
            const float top = Height - r.Max().y;
            const float low = Height - r.min.y;
            // Things hung from the top of the screen, not the full-screen panels that hold them.
            if (top < Height * 0.25f && low < Height * 0.4f && r.size.x < Width * 0.95f) {
                bottom = std::max(bottom, low);
            }
        }
        return bottom;
    }

    /// Puts the game camera where it stands when the player's Spirel is `ahead` metres before `z`.
    void LookAt(float z, float ahead)
    {
        Engine::Transform& camera = Engine::Camera::Main()->GetTransform();
        const Engine::Vec3 eye = camera.Position();
        camera.SetPosition({eye.x, eye.y, z - ahead - _cameraBehind});
        Frames(1);
    }

    SpirelTest::ContentSetup _content;
    Engine::Runtime _runtime;
    std::unique_ptr<Engine::OffscreenContext> _context;
    std::unique_ptr<Engine::GlesRenderer> _renderer;
    std::shared_ptr<Game::ColorScheme> _scheme;
    float _cameraBehind = 0.0f;
    Frame _last;
};

TEST_P(RaceFrames, TextStandsOutFromWhatIsBehindItOnEveryScreen)
{
    Game::GameManager& game = *Game::GameManager::Instance();
    for (const std::string screen : {"menu", "settings", "race", "pause", "win", "lose"}) {
        if (screen == "settings") {
            Engine::FindObjectsOfType<UI::UISettingsPanel>().front()->Open();
            Frames(2);
        } else if (screen == "race") {
            Engine::FindObjectsOfType<UI::UISettingsPanel>().front()->Close();
            StartRace();
            Frames(120); // the menu has faded out
        } else if (screen == "pause") {
            // Shown as the pause key shows it (the time service that stops the race is not booted here).
            Engine::FindObjectsOfType<UI::UIPausePanel>().front()->SetActive(true);
            Frames(2);
        } else if (screen == "win") {
            Engine::FindObjectsOfType<UI::UIPausePanel>().front()->SetActive(false);
            game.SetGameState(Game::GameState::BonusSection);
            game.SetGameState(Game::GameState::Win);
            Frames(60); // the reward has counted up
        } else if (screen == "lose") {
            // The next level's menu, its race, and a race lost.
            Engine::FindObjectsOfType<UI::UIWinPanel>().front()->NextButton()->OnClick().Raise();
            Frames(2);
            StartRace();
            game.SetGameState(Game::GameState::Lose);
            Frames(60);
        }
        ASSERT_EQ(game.GameState() == Game::GameState::Win, screen == "win") << screen;
        ASSERT_EQ(game.GameState() == Game::GameState::Lose, screen == "lose") << screen;
        const Frame all = Draw(screen.c_str());
        int measured = 0;
        for (Engine::Text* text : Engine::FindObjectsOfType<Engine::Text>()) {
            const std::string& words = text->String();
            // A glyph drawn as a shape (the hint's fingertip) is a picture, not words to read.
            if (!text->IsActiveAndEnabled() ||
                std::none_of(words.begin(), words.end(), [](unsigned char c) { return std::isalnum(c) != 0; })) {
                continue;
            }
            text->SetEnabled(false);
            const Frame without = Draw();
            text->SetEnabled(true);
            const Engine::Rgba ink = text->Color();
            // The glyphs' cores: the text's own colour, not the soft edges and shadows round them.
            const StandOut seen = Measure(all, without, [&](Engine::Rgba c) { return Distance(c, ink) < 0.12f; });
            if (seen.pixels < 40) {
                continue; // hidden behind a screen that is faded out
            }
            ++measured;
            std::cout << screen << " text \"" << text->String() << "\": " << seen.median << " : 1\n";
            EXPECT_GE(seen.median, TextContrast)
                << screen << " text \"" << text->String() << "\" " << ink.ToHex() << ": " << seen.pixels << " pixels";
        }
        EXPECT_GE(measured, 2) << screen;
    }
}

TEST_P(RaceFrames, WallsGemsAndTheLandingMarkerStandOutFromTheStairs)
{
    Game::Player& human = Human();
    _cameraBehind = human.Position().z - Engine::Camera::Main()->GetTransform().Position().z;
    StartRace();
    Frames(20);

    // The landing marker: its paint is the theme's marker colour, wide enough to aim with.
    Engine::Projector* marker = human.Projector();
    ASSERT_NE(marker, nullptr);
    const Frame withMarker = Draw("marker");
    marker->SetEnabled(false);
    const Frame withoutMarker = Draw();
    marker->SetEnabled(true);
    const Engine::Rgba paint = _scheme->Marker();
    const StandOut mark = Measure(withMarker, withoutMarker, [&](Engine::Rgba c) { return Distance(c, paint) < 0.06f; });
    EXPECT_GE(mark.pixels, 150) << "marker " << paint.ToHex();
    EXPECT_GE(mark.maxX - mark.minX, 36) << "the marker is " << mark.maxX - mark.minX << " pixels wide";
    EXPECT_GE(mark.median, ShapeContrast) << "marker " << paint.ToHex();
    std::cout << "marker: " << mark.median << " : 1, " << mark.maxX - mark.minX << " px wide\n";

    // The nearest walls and gems on the player's lane, each seen as the player comes up to it.
    const float lane = human.GetTransform().Position().x;
    const float start = human.Position().z;
    const auto nearest = [&](auto items) {
        std::sort(items.begin(), items.end(), [](auto* a, auto* b) {
            return a->GetTransform().Position().z < b->GetTransform().Position().z;
        });
        std::vector<Engine::MeshRenderer*> out;
        for (auto* item : items) {
            const Engine::Vec3 at = item->GetTransform().Position();
            if (std::abs(at.x - lane) < 1.0f && at.z > start + 4.0f && out.size() < 3) {
                out.push_back(item->GetSceneObject().template GetComponentsInChildren<Engine::MeshRenderer>().front());
            }
        }
        return out;
    };
    if (nearest(Engine::FindObjectsOfType<Game::Wall>()).empty()) {
        // A track without a wall on this lane: stand one from the level's pool on a stair ahead.
        Nimbra::Pool* walls = nullptr;
        for (Nimbra::Pool* pool : Engine::FindObjectsOfType<Nimbra::Pool>()) {
            walls = pool->GetSceneObject().Name() == "WallsPool" ? pool : walls;
        }
        ASSERT_NE(walls, nullptr);
        Engine::SceneObject& wall = walls->Get();
        const float z = start + 12.0f;
        const auto stair = Engine::PhysicsWorld::Current().Raycast({lane, 20.0f, z}, {0.0f, -1.0f, 0.0f}, 60.0f,
                                                                   Engine::LayerSet::FromLayers({SpirelTest::Layers::Stairs}));
        ASSERT_TRUE(stair) << "no stair 12 m ahead of the start";
        wall.GetTransform().SetPosition({lane, stair->point.y + 0.6f, z});
        Frames(1);
    }
    const struct {
        const char* what;
        std::vector<Engine::MeshRenderer*> items;
    } kinds[] = {{"wall", nearest(Engine::FindObjectsOfType<Game::Wall>())},
                 {"gem", nearest(Engine::FindObjectsOfType<Game::Gem>())}};
    for (const auto& kind : kinds) {
        ASSERT_FALSE(kind.items.empty()) << "no " << kind.what << " on the player's lane of this track";
        for (Engine::MeshRenderer* item : kind.items) {
            LookAt(item->GetTransform().Position().z, 3.0f);
            const Frame with = Draw(kind.what);
            item->SetEnabled(false);
            const Frame without = Draw();
            item->SetEnabled(true);
            const StandOut seen = Measure(with, without, [](Engine::Rgba) { return true; });
            EXPECT_GE(seen.pixels, 60) << kind.what << " at z " << item->GetTransform().Position().z;
            EXPECT_GE(seen.median, ShapeContrast) << kind.what << " at z " << item->GetTransform().Position().z;
            std::cout << kind.what << " at z " << item->GetTransform().Position().z << ": " << seen.median << " : 1\n";
        }
    }
}

TEST_P(RaceFrames, EachBonusPlatformTheRacerReachesLightsUpOnTheTrack)
{
    Game::Player& human = Human();
    StartRace();
    Frames(20);
    // The banner names the multiplier too; here the track itself is looked at.
    for (UI::UIRaceFeedback* feedback : Engine::FindObjectsOfType<UI::UIRaceFeedback>()) {
        feedback->SetEnabled(false);
    }
    // The first two platforms of the human racer's lane.
    const float lane = human.GetTransform().Position().x;
    std::vector<Game::BonusPoint*> platforms;
    for (Game::BonusPoint* point : Engine::FindObjectsOfType<Game::BonusPoint>()) {
        if (point->ID < 2 && std::abs(point->GetTransform().Position().x - lane) < 1.0f) {
            platforms.push_back(point);
        }
    }
    ASSERT_EQ(platforms.size(), 2u);
    std::sort(platforms.begin(), platforms.end(), [](auto* a, auto* b) { return a->ID < b->ID; });
    const Engine::Vec3 first = platforms[0]->GetTransform().Position();
    // The camera as it follows the racer standing just before the platform; no frame runs from here on,
    // so it stays there.
    Engine::Transform& camera = Engine::Camera::Main()->GetTransform();
    const Engine::Vec3 offset = camera.Position() - human.Position();
    camera.SetPosition(first + offset - Engine::Vec3{0.0f, 0.0f, 1.0f});
    const Frame before = Draw("bonus-platform");
    Game::RaceEvent reached;
    reached.kind = Game::RaceEventKind::BonusPlatformReached;
    reached.position = first;
    reached.value = platforms[0]->Mult();
    Game::RaceEvents::Raise(reached);
    const Frame after = Draw("bonus-platform-reached");
    // The reached platform's top, against itself before: its label and the next platform stay as they were.
    glm::vec2 centre;
    ASSERT_TRUE(Project({first.x, first.y, first.z}, centre));
    const StandOut lit = Measure(after, before, [](Engine::Rgba) { return true; });
    EXPECT_GE(lit.pixels, 800) << "the reached platform changed too little of the frame";
    EXPECT_GE(lit.median, 1.5f) << "reached platform against itself before";
    EXPECT_LE(std::abs(0.5f * (lit.minX + lit.maxX) - centre.x), 60.0f) << "what lit up is not the reached platform";
    std::cout << "bonus platform reached: " << lit.median << " : 1 over " << lit.pixels << " pixels\n";
    // The bot reaching the next one lights nothing.
    reached.racer = Game::PlayerType::Bot;
    reached.position = platforms[1]->GetTransform().Position();
    Game::RaceEvents::Raise(reached);
    EXPECT_EQ(Measure(Draw(), after, [](Engine::Rgba) { return true; }).pixels, 0);
}

INSTANTIATE_TEST_SUITE_P(Themes, RaceFrames, ::testing::ValuesIn(Themes),
                         TestSupport::ThemeName);

/// The first theme only: the camera and the shadow do not change with the colours.
class RaceCamera : public RaceFrames {};

TEST_P(RaceCamera, TheWholeArcStaysInThePlayAreaBelowTheHudAtTheShortestAndTheLongestStep)
{
    Game::Player& human = Human();
    Game::SpirelSettings& settings = *human.SpirelSettings();
    // The HUD as it stands in a race, once the menu has faded out.
    StartRace();
    Frames(120);
    const float hud = HudBottom();
    ASSERT_GT(hud, 40.0f) << "no HUD along the top of the screen";
    for (const float step : {settings.MinStep(), settings.MaxStep()}) {
        SCOPED_TRACE(testing::Message() << "step " << step);
        Game::GameManager::Instance()->SetGameState(Game::GameState::MainMenu);
        Frames(2);
        StartRace();
        Game::Spirel& spirel = *human.GetSpirel();
        // Two whole flips at this step (the camera settles on it during the first), or up to the break
        // when the second lands on a wall or in the water.
        float highest = Height;
        float lowest = 0.0f;
        float left = Width;
        float right = 0.0f;
        int landings = 0;
        for (int frame = 0; landings < 2 && frame < 240; ++frame) {
            settings.ChangeCurrentStep(step);
            const float startZ = spirel.StartPoint().z;
            Frames(1);
            if (spirel.StartPoint().z != startZ) {
                ++landings;
            }
            if (spirel.SpirelState() != Game::SpirelState::Moving) {
                break;
            }
            for (const auto& handle : spirel.Animation()->ActiveRings()) {
                const Game::SpirelRing* ring = handle.Get();
                if (!ring) {
                    continue;
                }
                for (const Engine::MeshRenderer* mesh :
                     ring->GetSceneObject().GetComponentsInChildren<Engine::MeshRenderer>()) {
                    const Engine::Bounds box = mesh->WorldBounds();
                    for (int corner = 0; corner < 8; ++corner) {
                        const glm::vec3 p{corner & 1 ? box.max.x : box.min.x, corner & 2 ? box.max.y : box.min.y,
                                          corner & 4 ? box.max.z : box.min.z};
                        glm::vec2 pixel;
                        ASSERT_TRUE(Project(p, pixel)) << "a ring behind the camera";
                        highest = std::min(highest, pixel.y);
                        lowest = std::max(lowest, pixel.y);
                        left = std::min(left, pixel.x);
                        right = std::max(right, pixel.x);
                    }
                }
            }
            if (frame == 20) {
                Draw(step == settings.MinStep() ? "shortest-step" : "longest-step");
            }
        }
        ASSERT_GE(landings, 1) << "not one whole flip at this step";
        EXPECT_GT(highest, hud) << "the arc reaches " << highest << " px from the top, the HUD ends at " << hud;
        EXPECT_LT(lowest, static_cast<float>(Height));
        EXPECT_GT(left, 0.0f);
        EXPECT_LT(right, static_cast<float>(Width));
        std::cout << "step " << step << ": rings from " << highest << " to " << lowest << " px down, " << left
                  << " to " << right << " px across; HUD ends at " << hud << " px\n";
    }
}

TEST_P(RaceCamera, ASoftShadowDarkensTheStairsUnderTheSpirel)
{
    Game::Player& human = Human();
    StartRace();
    Frames(12);
    Engine::Projector* shadow = nullptr;
    for (Engine::Projector* projector : human.GetSceneObject().GetComponentsInChildren<Engine::Projector>()) {
        if (projector != human.Projector()) {
            shadow = projector;
        }
    }
    ASSERT_NE(shadow, nullptr) << "the player's Spirel casts no shadow";
    // Rings hidden: the ground under them is what the shadow falls on.
    for (const auto& handle : human.GetSpirel()->Animation()->ActiveRings()) {
        if (const Game::SpirelRing* ring = handle.Get()) {
            for (Engine::MeshRenderer* mesh : ring->GetSceneObject().GetComponentsInChildren<Engine::MeshRenderer>()) {
                mesh->SetEnabled(false);
            }
        }
    }
    const Frame with = Draw("shadow");
    shadow->SetEnabled(false);
    const Frame without = Draw();
    // The stair straight under the middle of the Spirel, and a hand's width beside the lane.
    const Engine::Vec3 standing = human.GetSpirel()->EndPoint();
    const Engine::Vec3 middle = human.GetSpirel()->CurveMiddlePoint();
    glm::vec2 under;
    glm::vec2 beside;
    ASSERT_TRUE(Project({middle.x, standing.y, middle.z}, under));
    ASSERT_TRUE(Project({middle.x + 0.9f, standing.y, middle.z}, beside));
    const auto at = [](const Frame& f, glm::vec2 p) { return f.At(static_cast<int>(p.x), static_cast<int>(p.y)); };
    EXPECT_LT(Luminance(at(with, under)), 0.8f * Luminance(at(without, under)))
        << at(with, under).ToHex() << " with the shadow, " << at(without, under).ToHex() << " without";
    EXPECT_LT(Distance(at(with, beside), at(without, beside)), 4.0f / 255.0f)
        << "beside the lane " << at(with, beside).ToHex() << " against " << at(without, beside).ToHex();
}

INSTANTIATE_TEST_SUITE_P(FirstTheme, RaceCamera, ::testing::Values(Themes[0]),
                         [](const ::testing::TestParamInfo<ThemeCase>&) { return std::string("Theme0"); });

} // namespace
