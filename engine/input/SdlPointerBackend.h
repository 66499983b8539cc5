#pragma once

#include "engine/input/PointerBackend.h"

#include <cstdint>

namespace Engine {

/// The window's pointer: the mouse's left button and the first touch. It never pumps SDL's queue itself;
/// whoever owns the event pump hands it every event through HandleEvent, before the frame's input phase.
class SdlPointerBackend final : public PointerBackend {
public:
    /// Window size in pixels, for events that carry no window (touches) and before the first event.
    void SetWindowSize(int width, int height);

    /// Takes one SDL_Event (passed as a pointer so callers need no SDL header).
    void HandleEvent(const void* sdlEvent);

    PointerSample Poll() override;

private:
    void Press(float x, float yDown);
    void Move(float x, float yDown);
    void Release(float x, float yDown);

    PointerSample _sample;
    int _width = 1080;
    int _height = 1920;
    bool _fingerDown = false;
    std::int64_t _finger = 0;
    bool _mouseDown = false;
};

} // namespace Engine
