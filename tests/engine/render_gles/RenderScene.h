#pragma once

// A real offscreen GL ES context (Mesa's software rasteriser on a machine without a GPU), a runtime
// and a GL ES renderer, with builders for boxes and cameras. Frames of failed tests are written as PNGs
// (and every frame, when SPIREL_TEST_FRAMES_DIR names a folder) so a person can look at them.

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/DebugShapes.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/render/gles/OffscreenContext.h"
#include "engine/render/gles/PngWriter.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace RenderTest {

using namespace Engine;

/// One read-back frame. Pixels are addressed from the top left, as a person sees the picture.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // bottom row first, as GL reads them

    Rgba At(int x, int yFromTop) const
    {
        const std::size_t row = static_cast<std::size_t>(height - 1 - yFromTop);
        const std::uint8_t* p = &rgba[(row * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }
    Rgba Center() const { return At(width / 2, height / 2); }
    /// The pixel at screen coordinates as the UI counts them: origin bottom left, y up.
    Rgba AtScreen(int x, int yFromBottom) const { return At(x, height - 1 - yFromBottom); }

    /// Pixels of [x0, x1) × [y0, y1) (from the top) for which `pick` holds.
    template <class Pick>
    int Count(int x0, int y0, int x1, int y1, Pick&& pick) const
    {
        int count = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, height); ++y) {
            for (int x = std::max(x0, 0); x < std::min(x1, width); ++x) {
                count += pick(At(x, y)) ? 1 : 0;
            }
        }
        return count;
    }
    template <class Pick>
    int Count(Pick&& pick) const { return Count(0, 0, width, height, pick); }
};

/// Largest per-channel difference of the colour channels.
inline float ColorDistance(Rgba a, Rgba b)
{
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

inline std::string Describe(Rgba c) { return c.ToHex(); }

/// Frame size of the tests: square, so both axes see the same 60 degrees.
inline constexpr int Width = 256;
inline constexpr int Height = 256;

class RenderScene : public ::testing::Test {
protected:
    explicit RenderScene(int width = Width, int height = Height) : _width(width), _height(height) {}

    void SetUp() override
    {
        std::string whyNot;
        context = OffscreenContext::Create(_width, _height, &whyNot);
        if (!context) {
            std::cout << "No offscreen GL ES 3.0 context: " << whyNot << '\n';
            GTEST_SKIP() << "no offscreen GL ES 3.0 context: " << whyNot;
        }
        runtime = std::make_unique<Runtime>();
        renderer = std::make_unique<GlesRenderer>(*context);
        settings = std::make_shared<RenderSettings>();
        // No fog unless a test asks, so colours read back as they were set.
        settings->fogEnabled = false;
        RenderSettings::SetCurrent(settings);
    }

    void TearDown() override
    {
        KeepLastFrameIfFailed();
        RenderSettings::SetCurrent(nullptr);
        Canvas::SetScreenSize(Canvas::ReferenceResolution);
        DebugShapes::SetEnabled(false);
        DebugShapes::SetFeeder(nullptr);
        renderer.reset();
        runtime.reset();
        context.reset();
    }

    /// Renders one frame and reads it back.
    Frame Draw()
    {
        renderer->Render();
        Frame frame{_width, _height, context->ReadPixels()};
        Keep(frame);
        return frame;
    }

    /// A unit box mesh shared by every box of the test, so the mesh cache sees one mesh.
    static std::shared_ptr<const Mesh> BoxMesh()
    {
        static const auto mesh = std::make_shared<const Mesh>(Mesh::Box());
        return mesh;
    }

    static std::shared_ptr<Material> LitMaterial(Rgba color)
    {
        auto material = std::make_shared<Material>(ShaderKind::Lit);
        material->SetColor("_Color", color);
        return material;
    }

    static MeshRenderer& Box(const std::string& name, Vec3 position, Vec3 size, std::shared_ptr<Material> material)
    {
        SceneObject& object = SceneObject::Create(name);
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetLocalScale(size);
        MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
        renderer.SetMesh(BoxMesh());
        renderer.SetSharedMaterial(std::move(material));
        return renderer;
    }

    static Camera& CameraAt(Vec3 position, Vec3 target, float fieldOfView = 60.0f)
    {
        SceneObject& object = SceneObject::Create("Camera");
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetRotation(Quat::LookRotation(target - position));
        Camera& camera = object.AddComponent<Camera>();
        camera.SetFieldOfView(fieldOfView);
        return camera;
    }

    std::unique_ptr<OffscreenContext> context;
    std::unique_ptr<Runtime> runtime;
    std::unique_ptr<GlesRenderer> renderer;
    std::shared_ptr<RenderSettings> settings;

private:
    void Keep(const Frame& frame)
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string name = std::string(test->test_suite_name()) + "." + test->name() + ".png";
        if (const char* dir = std::getenv("SPIREL_TEST_FRAMES_DIR")) {
            std::filesystem::create_directories(dir);
            WritePng(std::filesystem::path(dir) / name, frame.width, frame.height, frame.rgba);
        }
        _last = frame;
    }

    /// A failed test's last frame goes to the temp folder, named after the test.
    void KeepLastFrameIfFailed()
    {
        if (!HasFailure() || _last.rgba.empty()) {
            return;
        }
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const auto path = std::filesystem::temp_directory_path() /
                          (std::string("spirel-") + test->test_suite_name() + "." + test->name() + ".png");
        if (WritePng(path, _last.width, _last.height, _last.rgba)) {
            std::cout << "Frame of the failed test: " << path.string() << '\n';
        }
    }

    int _width;
    int _height;
    Frame _last;
};

} // namespace RenderTest
