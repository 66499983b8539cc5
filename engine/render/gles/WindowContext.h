#pragma once

#include "engine/render/gles/GraphicsContext.h"

#include <functional>
#include <memory>
#include <string>

namespace Engine {

/// What the game window opens as. Portrait like the phones it is made for; the player may resize it.
struct WindowSettings {
    std::string title = "Spirel";
    /// Pixels.
    int width = 540;
    int height = 960;
    bool resizable = true;
    /// Waits for the display's refresh at each swap, where the driver can.
    bool vsync = true;
    /// Samples per pixel of the back buffer, for smooth edges; where the driver offers no multisampled
    /// window the window opens without it. 1 asks for none; AutoSamples chooses by the driver
    /// (GraphicsContext).
    int samples = GraphicsContext::AutoSamples;
};

/// A desktop window through SDL2 with a GL ES 3.0 context drawing into its back buffer.
class WindowContext final : public GraphicsContext {
public:
    /// Null when no window can be opened, with the reason in `whyNot`. A machine without a display
    /// fails here too: SDL would otherwise fall back to a window nobody sees, and the game would run
    /// until killed. Setting SDL_VIDEODRIVER explicitly (offscreen, say) opens that driver's window.
    static std::unique_ptr<WindowContext> Create(const WindowSettings& settings, std::string* whyNot = nullptr);
    ~WindowContext() override;
    WindowContext(const WindowContext&) = delete;
    WindowContext& operator=(const WindowContext&) = delete;

    int Width() const override;
    int Height() const override;
    void MakeCurrent() override;
    void BeginFrame() override;
    void EndFrame() override;

    /// Reads the window's pending events; true once the player has closed it. This is the window's one
    /// event pump: every event also goes to the listener, if one is set.
    bool PollQuit();
    /// Hears every event PollQuit drains, as a pointer to an SDL_Event (the input back-end decodes it).
    void SetEventListener(std::function<void(const void* sdlEvent)> listener) { _listener = std::move(listener); }
    /// Whether the swap waits for the display (vsync was asked for and the driver honoured it).
    bool SyncsToDisplay() const { return _vsync; }
    /// The video driver in use ("x11", "wayland", "offscreen").
    std::string DriverName() const;

private:
    struct Sdl;
    WindowContext();

    std::unique_ptr<Sdl> _sdl;
    bool _vsync = false;
    bool _quit = false;
    std::function<void(const void*)> _listener;
};

} // namespace Engine
