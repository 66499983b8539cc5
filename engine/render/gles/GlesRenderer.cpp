#include "engine/render/gles/GlesRenderer.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gles/CameraView.h"
#include "engine/render/gles/DebugPass.h"
#include "engine/render/gles/EdgeSmoothPass.h"
#include "engine/render/gles/FontAtlas.h"
#include "engine/render/gles/GlesApi.h"
#include "engine/render/gles/GraphicsContext.h"
#include "engine/render/gles/LabelPass.h"
#include "engine/render/gles/MeshPass.h"
#include "engine/render/gles/ParticlePass.h"
#include "engine/render/gles/QuadBatch.h"
#include "engine/render/gles/SkyPass.h"
#include "engine/render/gles/UiPass.h"
#include "engine/ui/Canvas.h"

#include <future>

namespace Engine {
namespace {

// A page without shared memory has no threads: there the font bakes when the first frame asks for it.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr std::launch FontBakeLaunch = std::launch::deferred;
#else
constexpr std::launch FontBakeLaunch = std::launch::async;
#endif

} // namespace

struct GlesRenderer::Passes {
    // The font bakes on a worker while the game loads its first scene; the first frame with text
    // waits for it.
    std::future<void> fontBake = std::async(FontBakeLaunch, [] { FontAtlas::Default(); });
    SkyPass sky;
    MeshPass meshes;
    ParticlePass particles;
    DebugPass debug;
    // Made on the first frame that smooths its edges.
    std::unique_ptr<EdgeSmoothPass> edges;
    QuadBatch quads;
    LabelPass labels;
    UiPass ui;
};

GlesRenderer::GlesRenderer(GraphicsContext& context) : _context(context)
{
    _context.MakeCurrent();
    _passes = std::make_unique<Passes>();
}

GlesRenderer::~GlesRenderer()
{
    // The passes free GPU objects, which needs their context current.
    _context.MakeCurrent();
    _passes.reset();
}

void GlesRenderer::Render()
{
    _context.BeginFrame();
    const int width = _context.Width();
    const int height = _context.Height();
    _stats = {};

    const CameraView view =
        CameraView::From(Camera::Main(), height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f);
    const RenderSettings& settings = RenderSettings::Current();

    // Without multisampling the scene is drawn into the edge pass's picture, smoothed into the frame
    // below; the UI, already smooth, is drawn straight into the frame.
    // A minimised window has no pixels to smooth.
    const bool smooth = _context.SmoothsEdges() && width > 0 && height > 0;
    if (smooth) {
        if (!_passes->edges) {
            _passes->edges = std::make_unique<EdgeSmoothPass>();
        }
        _passes->edges->Begin(width, height);
    }
    glDepthMask(GL_TRUE);
    glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, 1.0f);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (settings.skyMaterial) {
        _passes->sky.Draw(*settings.skyMaterial, view, settings, _stats);
    }
    _passes->meshes.Draw(view, settings, _stats);
    const FontAtlas* font = FontAtlas::Default();
    _passes->labels.Draw(view, settings, _passes->quads, font, _stats, smooth);
    _passes->particles.Draw(view, settings, _stats);
    _passes->debug.Draw(view, _stats);
    if (smooth) {
        _context.BeginFrame();
        _passes->edges->Draw();
    }
    // The UI is laid out for the frame it is drawn in, so touches are hit-tested where they are seen.
    Canvas::SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
    _passes->ui.Draw(width, height, _passes->quads, font, _stats);

    _context.EndFrame();
    ++_frames;
}

} // namespace Engine
