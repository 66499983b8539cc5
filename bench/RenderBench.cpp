// One frame of the GL ES renderer at the game's portrait 540x960, offscreen on Mesa (its software
// rasteriser where there is no GPU): a stretch of staircase of about 300 boxes (stairs, walls, ground
// platforms) under the sky gradient with fog, and a spirel's 31 rings. The frame time includes waiting
// for the rasteriser to finish. Reported: the median frame, and draw calls per frame.

#include "engine/core/Runtime.h"
#include "engine/physics/Mesh.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/render/gles/OffscreenContext.h"
#include "engine/scene/SceneObject.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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
/// rings standing on the top stair.
void BuildStaircase()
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
    for (int i = 0; i < 31; ++i) {
        Place("Ring", {0.0f, 0.3f + 0.03f * static_cast<float>(i), 0.05f * static_cast<float>(i)}, {90, 0, 0}, ring, orange);
    }
    SceneObject& eye = SceneObject::Create("Camera");
    eye.GetTransform().SetPosition({1.5f, 4.0f, -7.0f});
    eye.GetTransform().SetLocalEulerAngles({20, 0, 0});
    eye.AddComponent<Camera>();
}

void BM_RenderFrame540x960(benchmark::State& state)
{
    std::string whyNot;
    auto context = OffscreenContext::Create(540, 960, &whyNot);
    if (!context) {
        state.SkipWithError(("no offscreen GL ES 3.0 context: " + whyNot).c_str());
        return;
    }
    Runtime runtime;
    auto settings = std::make_shared<RenderSettings>();
    settings->skyMaterial = std::make_shared<Material>(ShaderKind::Sky);
    settings->skyMaterial->SetColor("_BgColor1", *Rgba::FromHex("#3F86D8FF"));
    settings->skyMaterial->SetColor("_BgColor3", *Rgba::FromHex("#D6ECFAFF"));
    RenderSettings::SetCurrent(settings);
    BuildStaircase();
    GlesRenderer renderer(*context);
    renderer.Render(); // uploads the meshes and warms the shaders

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
}
BENCHMARK(BM_RenderFrame540x960)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
