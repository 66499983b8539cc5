#pragma once

#include "engine/input/PointerBackend.h"

#include <cstdint>

namespace Engine {

/// The window's pointer: the mouse's left button and the first touch. It never pumps SDL's queue itself;
/// whoever owns the event pump hands it every event through HandleEvent, before the frame's input phase.
/// The On* calls are what HandleEvent decodes events into; they take SDL's coordinates (rows from the
/// top) and flip them so y grows upwards.
class SdlPointerBackend final : public PointerBackend {
public:
    /// Window size in SDL's window units: mouse positions arrive in them, and y flips against its height.
    void SetWindowSize(int width, int height);
    /// Size of the drawable in pixels, what the frame and the UI are laid out in. On a high-density
    /// display it is larger than the window size; the pointer reports drawable pixels, so clicks land
    /// where things are drawn. Until set, it follows the window size.
    void SetDrawableSize(int width, int height);

    /// Takes one SDL_Event (passed as a pointer so callers need no SDL header).
    void HandleEvent(const void* sdlEvent);

    /// Left mouse button, window pixels. Ignored while a finger drives the pointer.
    void OnMouseButton(bool down, float x, float y);
    void OnMouseMotion(float x, float y);
    /// A finger, positions as fractions of the window. Only the first finger down counts until it lifts.
    void OnFingerDown(std::int64_t finger, float x, float y);
    void OnFingerMotion(std::int64_t finger, float x, float y);
    void OnFingerUp(std::int64_t finger, float x, float y);

    PointerSample Poll() override;

private:
    void Press(float x, float yDown);
    void Move(float x, float yDown);
    void Release(float x, float yDown);

    PointerSample _sample;
    int _width = 1080;
    int _height = 1920;
    int _drawableWidth = 0;
    int _drawableHeight = 0;
    bool _fingerDown = false;
    std::int64_t _finger = 0;
    bool _mouseDown = false;
};

} // namespace Engine
