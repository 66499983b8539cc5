// One frame of the GL ES renderer at the game's portrait 540x960, offscreen on Mesa (its software
// rasteriser where there is no GPU): a stretch of staircase of about 300 boxes (stairs, walls, ground
// platforms) under the sky gradient with fog, and a spirel's 31 rings. The frame time includes waiting
// for the rasteriser to finish. Reported: the median frame, and draw calls per frame.
//
// Beside it, a race frame: the same staircase with two spirels' 62 rings, twenty bonus platform labels,
// the landing marker and the race's HUD canvas (bars, slider, buttons, texts), once with the rings
// instanced (one shared torus) and once with a draw per ring (a torus each). The report
// (tools/bench.sh) holds the instanced race frame to the windowed frame budget.

#include "engine/core/Runtime.h"
#include "engine/physics/Mesh.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Projector.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextLabel3D.h"
#include "engine/render/gles/FontAtlas.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/render/gles/OffscreenContext.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Engine;

std::shared_ptr<Material> Lit(const char* hex)
{
    auto material = std::make_shared<Material>(ShaderKind::Lit);
    material->SetColor("_Color", *Rgba::FromHex(hex));
    return material;
}

void Place(const std::string& name, Vec3 position, Vec3 euler, std::shared_ptr<const Mesh> mesh,
           std::shared_ptr<Material> material)
{
    SceneObject& object = SceneObject::Create(name);
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetLocalEulerAngles(euler);
    MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
    renderer.SetMesh(std::move(mesh));
    renderer.SetSharedMaterial(std::move(material));
}

/// 100 stairs down the track on two lanes, 100 walls and 100 ground platforms beside them, and 31
/// rings standing on the top stair unless asked not to.
void BuildStaircase(bool rings = true)
{
    auto stair = std::make_shared<const Mesh>(Mesh::Box({6.0f, 0.4f, 2.0f}));
    auto wall = std::make_shared<const Mesh>(Mesh::Box({2.0f, 4.0f, 0.3f}));
    auto platform = std::make_shared<const Mesh>(Mesh::Box({1.5f, 0.3f, 1.5f}));
    auto ring = std::make_shared<const Mesh>(Mesh::Torus(0.3f, 0.05f));
    auto light = Lit("#EADBC0FF");
    auto dark = Lit("#C9AF8AFF");
    auto red = Lit("#E0503CFF");
    auto green = Lit("#6CC46CFF");
    for (int i = 0; i < 100; ++i) {
        const float z = 2.0f * static_cast<float>(i);
        const float y = -0.4f * static_cast<float>(i);
        Place("Stair", {1.5f, y, z}, {}, stair, i % 2 ? dark : light);
        Place("Wall", {i % 2 ? 0.0f : 3.0f, y + 2.0f, z + 0.5f}, {}, wall, red);
        Place("Platform", {i % 2 ? -3.0f : 6.0f, y - 0.5f, z}, {}, platform, green);
    }
    auto orange = Lit("#FF6A3DFF");
    for (int i = 0; rings && i < 31; ++i) {
        Place("Ring", {0.0f, 0.3f + 0.03f * static_cast<float>(i), 0.05f * static_cast<float>(i)}, {90, 0, 0}, ring, orange);
    }
    SceneObject& eye = SceneObject::Create("Camera");
    eye.GetTransform().SetPosition({1.5f, 4.0f, -7.0f});
    eye.GetTransform().SetLocalEulerAngles({20, 0, 0});
    eye.AddComponent<Camera>();
}

/// Anchored at (ax, ay) of the screen, `offset` from there, in reference units.
SceneObject& UiBox(const char* name, SceneObject& parent, Vec2 anchor, Vec2 offset, Vec2 size)
{
    SceneObject& object = SceneObject::Create(name, &parent.GetTransform());
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.SetAnchorMin(anchor);
    rect.SetAnchorMax(anchor);
    rect.SetAnchoredPosition(offset);
    rect.SetSize(size);
    return object;
}

Image& UiImage(const char* name, SceneObject& parent, Vec2 anchor, Vec2 offset, Vec2 size, const char* hex)
{
    Image& image = UiBox(name, parent, anchor, offset, size).AddComponent<Image>();
    image.SetColor(*Rgba::FromHex(hex));
    return image;
}

Text& UiText(const char* name, SceneObject& parent, Vec2 anchor, Vec2 offset, Vec2 size, const char* text, float fontSize)
{
    Text& label = UiBox(name, parent, anchor, offset, size).AddComponent<Text>();
    label.SetString(text);
    label.SetFontSize(fontSize);
    return label;
}

/// What a race shows over the track: the level and coins at the top, the progress bar with both
/// racers' markers, the bonus bar, the step slider down the side, a pause button and a hint.
void BuildHud()
{
    SceneObject& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>();
    SceneObject& hud = UiBox("Hud", canvas, {0.5f, 0.5f}, {}, {1080, 1920});
    hud.AddComponent<CanvasGroup>().SetAlpha(0.95f);
    UiText("Level", hud, {0.5f, 1.0f}, {0, -90}, {600, 100}, "LEVEL 12", 72);
    UiImage("CoinsBack", hud, {1.0f, 1.0f}, {-170, -90}, {260, 90}, "#00000066");
    UiText("Coins", hud, {1.0f, 1.0f}, {-150, -90}, {220, 90}, "1250", 60);
    Image& bar = UiImage("Progress", hud, {0.5f, 1.0f}, {0, -200}, {700, 36}, "#FFFFFF88");
    UiImage("PlayerMarker", bar.GetSceneObject(), {0.5f, 0.5f}, {-120, 0}, {44, 44}, "#FF6A3DFF");
    UiImage("BotMarker", bar.GetSceneObject(), {0.5f, 0.5f}, {60, 0}, {44, 44}, "#3D8BFFFF");
    Image& bonus = UiImage("BonusBar", hud, {0.5f, 1.0f}, {0, -270}, {500, 30}, "#FFD23FFF");
    bonus.SetFillAmount(0.6f);
    SceneObject& sliderObject = UiBox("StepSlider", hud, {1.0f, 0.5f}, {-90, 0}, {70, 700});
    Slider& slider = sliderObject.AddComponent<Slider>();
    slider.SetDirection(SliderDirection::BottomToTop);
    UiImage("Track", sliderObject, {0.5f, 0.5f}, {}, {70, 700}, "#FFFFFF66");
    Image& fill = UiImage("Fill", sliderObject, {0.5f, 0.5f}, {}, {70, 700}, "#6CC46CFF");
    fill.SetFillDirection(ImageFillDirection::Vertical);
    slider.SetFill(&fill);
    slider.SetValue(0.4f);
    Image& pause = UiImage("Pause", hud, {0.0f, 1.0f}, {110, -90}, {120, 120}, "#FFFFFFDD");
    pause.GetSceneObject().AddComponent<Button>();
    UiText("PauseLabel", pause.GetSceneObject(), {0.5f, 0.5f}, {}, {120, 120}, "II", 64).SetColor(*Rgba::FromHex("#333333FF"));
    UiText("Hint", hud, {0.5f, 0.0f}, {0, 260}, {900, 100}, "Hold and drag to step", 56);
}

/// Twenty numbered bonus platforms past the stairs, and the landing marker on the second stair.
void BuildLabelsAndMarker()
{
    for (int i = 0; i < 20; ++i) {
        SceneObject& object = SceneObject::Create("BonusLabel");
        object.GetTransform().SetPosition({i % 2 ? 0.0f : 3.0f, 0.25f - 0.1f * static_cast<float>(i / 2), 12.0f + 3.0f * static_cast<float>(i / 2)});
        TextLabel3D& label = object.AddComponent<TextLabel3D>();
        label.SetText("x" + std::to_string(i / 2 + 1));
        label.SetFontSize(1.0f);
    }
    SceneObject& marker = SceneObject::Create("Marker");
    marker.GetTransform().SetPosition({0.0f, 9.6f, 2.0f});
    marker.GetTransform().SetRotation(Quat::LookRotation({0, -1, 0}, {0, 0, 1}));
    Projector& projector = marker.AddComponent<Projector>();
    projector.SetOrthographic(true);
    projector.SetOrthographicSize(0.6f);
    projector.SetFarClip(20.0f);
    auto material = std::make_shared<Material>(ShaderKind::Projector);
    material->SetColor("_Color", *Rgba::FromHex("#FFFFFFCC"));
    projector.SetMaterial(material);
    // The two Spirels' soft shadows, cast down as the marker is.
    auto blob = std::make_shared<Material>(ShaderKind::Projector);
    blob->SetTexture("blob");
    for (int racer = 0; racer < 2; ++racer) {
        SceneObject& shadow = SceneObject::Create("Shadow");
        shadow.GetTransform().SetPosition({racer * 3.0f, 6.0f, 0.8f});
        shadow.GetTransform().SetRotation(Quat::LookRotation({0, -1, 0}, {0, 0, 1}));
        Projector& cast = shadow.AddComponent<Projector>();
        cast.SetOrthographic(true);
        cast.SetOrthographicSize(1.2f);
        cast.SetAspectRatio(0.4f);
        cast.SetFarClip(20.0f);
        cast.SetMaterial(blob);
    }
}

/// Two spirels' 62 rings on the top stairs: one shared torus, or a torus of their own each; drawn as
/// the game's ring template draws them (16 segments of 8 sides).
void BuildRings(bool shared)
{
    auto orange = Lit("#FF6A3DFF");
    auto blue = Lit("#3D8BFFFF");
    auto sharedRing = std::make_shared<const Mesh>(Mesh::Torus(0.3f, 0.05f, 16, 8));
    for (int racer = 0; racer < 2; ++racer) {
        for (int i = 0; i < 31; ++i) {
            auto ring = shared ? sharedRing : std::make_shared<const Mesh>(Mesh::Torus(0.3f, 0.05f, 16, 8));
            Place("Ring", {racer * 3.0f, 0.3f + 0.03f * static_cast<float>(i), 0.05f * static_cast<float>(i)}, {90, 0, 0},
                  ring, racer ? blue : orange);
        }
    }
}

std::shared_ptr<RenderSettings> SkyAndFog()
{
    auto settings = std::make_shared<RenderSettings>();
    settings->skyMaterial = std::make_shared<Material>(ShaderKind::Sky);
    settings->skyMaterial->SetColor("_BgColor1", *Rgba::FromHex("#3F86D8FF"));
    settings->skyMaterial->SetColor("_BgColor3", *Rgba::FromHex("#D6ECFAFF"));
    return settings;
}

/// Times frames of whatever the runtime's world holds, at the phone's 540x960.
void MeasureFrames(benchmark::State& state, const std::function<void()>& build)
{
    std::string whyNot;
    auto context = OffscreenContext::Create(540, 960, &whyNot);
    if (!context) {
        state.SkipWithError(("no offscreen GL ES 3.0 context: " + whyNot).c_str());
        return;
    }
    Runtime runtime;
    RenderSettings::SetCurrent(SkyAndFog());
    build();
    GlesRenderer renderer(*context);
    renderer.Render(); // uploads the meshes and the font atlas and warms the shaders

    std::vector<double> frameMs;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        renderer.Render();
        frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(frameMs.begin(), frameMs.end());
    state.counters["median_ms"] = frameMs[frameMs.size() / 2];
    state.counters["p90_ms"] = frameMs[frameMs.size() * 9 / 10];
    state.counters["draw_calls"] = renderer.LastFrame().drawCalls;
    state.counters["instances"] = renderer.LastFrame().meshInstances;
    RenderSettings::SetCurrent(nullptr);
    Canvas::SetScreenSize(Canvas::ReferenceResolution);
}

void BM_RenderFrame540x960(benchmark::State& state) { MeasureFrames(state, [] { BuildStaircase(); }); }
BENCHMARK(BM_RenderFrame540x960)->Unit(benchmark::kMillisecond)->UseRealTime();

/// A race frame with both spirels' rings sharing one torus: one instanced draw per colour.
void BM_RenderRaceFrame540x960Instanced(benchmark::State& state)
{
    MeasureFrames(state, [] {
        BuildStaircase(false);
        BuildRings(true);
        BuildLabelsAndMarker();
        BuildHud();
    });
}
BENCHMARK(BM_RenderRaceFrame540x960Instanced)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The same frame with a torus per ring, so each ring is a draw of its own.
void BM_RenderRaceFrame540x960Separate(benchmark::State& state)
{
    MeasureFrames(state, [] {
        BuildStaircase(false);
        BuildRings(false);
        BuildLabelsAndMarker();
        BuildHud();
    });
}
BENCHMARK(BM_RenderRaceFrame540x960Separate)->Unit(benchmark::kMillisecond)->UseRealTime();

/// Baking the UI font's distance-field atlas, which the first frame of a run waits for.
void BM_BakeFontAtlas(benchmark::State& state)
{
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto atlas = FontAtlas::Bake("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
        if (!atlas) {
            state.SkipWithError("no DejaVu Sans Bold (fonts-dejavu-core)");
            return;
        }
        bytes = atlas->Pixels().size();
    }
    state.counters["atlas_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_BakeFontAtlas)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
