/*
 * Opens an SDL window with a GL ES 3.0 context, frames the drawing into its back buffer and pumps
 * its events. Create fills in the handles step by step, and the destructor releases those that
 * were obtained, so a failure halfway cleans up through the same path as a normal close. In use,
 * BeginFrame makes the context current and targets the window, EndFrame shows the result, and
 * PollQuit drains the event queue.
 */
#include "engine/render/gles/WindowContext.h"

#include "engine/render/gles/GlesApi.h"

#include <SDL.h>

#include <algorithm>
#include <string_view>

namespace Engine {

// Keeps SDL's types out of the header. A handle stays null, or the flag false, until its step has
// succeeded, and the destructor relies on that.
struct WindowContext::Sdl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool videoStarted = false;
};

WindowContext::WindowContext() : _sdl(std::make_unique<Sdl>()) {}

namespace {

/// The sample count AutoSamples stands for on this machine's driver, asked of a hidden single-sampled
/// window's context: which rasteriser draws is known only once a context exists, and the real window
/// must be made with its count (nobody sees this one come and go).
int ProbeSamples(Uint32 flags)
{
#ifdef __EMSCRIPTEN__
    // A page has one canvas, and WebGL does not name the rasteriser behind it.
    (void)flags;
    return GraphicsContext::GpuSamples;
#endif
    // GL attributes are global to SDL and act on the next window made, so the probe inherits the
    // ES profile that Create has set, and Create must set its own sample count afterwards.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    SDL_Window* probe = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1, 1,
                                         (flags & ~SDL_WINDOW_RESIZABLE) | SDL_WINDOW_HIDDEN);
    if (!probe) {
        return GraphicsContext::GpuSamples;
    }
    int samples = GraphicsContext::GpuSamples;
    if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
        // Creating a context also makes it current, which lets SamplesFor question the driver
        // here. If the window or context cannot be made, the GPU count stands.
        samples = GraphicsContext::SamplesFor(GraphicsContext::AutoSamples);
        SDL_GL_MakeCurrent(probe, nullptr);
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(probe);
    return samples;
}

} // namespace

std::unique_ptr<WindowContext> WindowContext::Create(const WindowSettings& settings, std::string* whyNot)
{
    std::unique_ptr<WindowContext> window(new WindowContext());
    // Returning null destroys the half-built window and so undoes the steps already taken. The SDL
    // error is copied into the text before that clean-up can overwrite it.
    auto fail = [&](std::string text) -> std::unique_ptr<WindowContext> {
        if (whyNot) {
            *whyNot = std::move(text);
        }
        return nullptr;
    };
    const bool driverChosen = SDL_getenv("SDL_VIDEODRIVER") != nullptr;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) < 0) {
        return fail(std::string("SDL video: ") + SDL_GetError());
    }
    // Noted at once so that each later failure also shuts video down; SDL counts these starts, and
    // each needs one matching quit.
    window->_sdl->videoStarted = true;
    // With no display SDL quietly picks a driver whose windows nobody sees; unless asked for, that
    // is no window at all.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string_view driverName = driver ? driver : "";
    if (!driverChosen && (driverName == "offscreen" || driverName == "dummy" || driverName.empty())) {
        return fail("no display to open a window on");
    }

    // These must be set before the window is created, since its pixel format is chosen then.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    // Multisampled first; a driver that has no such visual or context gets a plain one.
    const bool chooses = settings.samples == GraphicsContext::AutoSamples;
    const int askedSamples = chooses ? ProbeSamples(flags) : std::max(settings.samples, 1);
    // Asking for 4 tries 4 and then 1; asking for 1 ends in the first round.
    for (int samples : {askedSamples, 1}) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
        window->_sdl->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                                SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
        if (window->_sdl->window) {
            window->_sdl->context = SDL_GL_CreateContext(window->_sdl->window);
            if (window->_sdl->context || samples == 1) {
                break;
            }
            // The window goes too, because its pixel format is fixed at creation and the plain
            // attempt needs another.
            SDL_DestroyWindow(window->_sdl->window);
            window->_sdl->window = nullptr;
        }
        if (samples == 1) {
            break;
        }
    }
    if (!window->_sdl->window) {
        return fail(std::string("SDL window: ") + SDL_GetError());
    }
    if (!window->_sdl->context) {
        return fail(std::string("GL ES 3.0 context: ") + SDL_GetError());
    }
    // The driver may grant a different count from the one asked for, so the real one is read back.
    int gotSamples = 0;
    if (SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &gotSamples) != 0) {
        gotSamples = 1;
    }
    window->SetSampling(gotSamples, chooses);
    // The swap interval belongs to the current context, so this follows its creation. With vsync
    // off the call is skipped and the interval is set to 0 explicitly, as a driver's default may
    // be to wait.
    window->_vsync = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!settings.vsync) {
        SDL_GL_SetSwapInterval(0);
    }
    return window;
}

WindowContext::~WindowContext()
{
    // Released in reverse order of creation: the context needs its window, and both need the video
    // subsystem.
    if (_sdl->context) {
        SDL_GL_DeleteContext(_sdl->context);
    }
    if (_sdl->window) {
        SDL_DestroyWindow(_sdl->window);
    }
    if (_sdl->videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

int WindowContext::Width() const
{
    int width = 0;
    // The drawable size is in pixels and can exceed the window size on high-density displays: 540
    // units at double density are 1080 pixels.
    SDL_GL_GetDrawableSize(_sdl->window, &width, nullptr);
    return width;
}

int WindowContext::Height() const
{
    int height = 0;
    SDL_GL_GetDrawableSize(_sdl->window, nullptr, &height);
    return height;
}

void WindowContext::MakeCurrent()
{
    if (SDL_GL_GetCurrentContext() != _sdl->context) {
        SDL_GL_MakeCurrent(_sdl->window, _sdl->context);
    }
}

void WindowContext::BeginFrame()
{
    MakeCurrent();
    // Offscreen passes may leave their own framebuffer bound; 0 is the window's. The viewport is
    // set anew because the window may have been resized.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, Width(), Height());
}

void WindowContext::EndFrame() { SDL_GL_SwapWindow(_sdl->window); }

bool WindowContext::PollQuit()
{
    SDL_Event event;
    // The queue is emptied even after a close event, so the listener misses nothing. The quit flag
    // is not reset, and later calls keep returning true.
    while (SDL_PollEvent(&event)) {
        if (_listener) {
            _listener(&event);
        }
        if (event.type == SDL_QUIT ||
            (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
            _quit = true;
        }
    }
    return _quit;
}

std::string WindowContext::DriverName() const
{
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL returns null while video is not running, and a std::string must not be built from null.
    return driver ? driver : "";
}

} // namespace Engine
