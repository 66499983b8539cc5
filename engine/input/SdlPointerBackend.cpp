#include "engine/input/SdlPointerBackend.h"

#include <SDL.h>

namespace Engine {

void SdlPointerBackend::SetWindowSize(int width, int height)
{
    _width = width;
    _height = height;
}

void SdlPointerBackend::Press(float x, float yDown)
{
    _sample.pressed = true;
    _sample.pressedSince = true;
    Move(x, yDown);
}

void SdlPointerBackend::Move(float x, float yDown)
{
    // SDL counts rows from the top; the game counts from the bottom.
    _sample.position = {x, static_cast<float>(_height) - yDown};
}

void SdlPointerBackend::Release(float x, float yDown)
{
    _sample.pressed = false;
    _sample.releasedSince = true;
    Move(x, yDown);
}

void SdlPointerBackend::HandleEvent(const void* sdlEvent)
{
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    switch (e.type) {
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
            SetWindowSize(e.window.data1, e.window.data2);
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        // Touches also arrive as synthetic mouse events; the finger events below already cover them.
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID && !_fingerDown) {
            _mouseDown = true;
            Press(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID && _mouseDown) {
            _mouseDown = false;
            Release(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        }
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID && !_fingerDown) {
            Move(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        }
        break;
    case SDL_FINGERDOWN:
        // Only the first finger drives the pointer; later fingers are ignored until it lifts.
        if (!_fingerDown && !_mouseDown) {
            _fingerDown = true;
            _finger = static_cast<std::int64_t>(e.tfinger.fingerId);
            Press(e.tfinger.x * static_cast<float>(_width), e.tfinger.y * static_cast<float>(_height));
        }
        break;
    case SDL_FINGERMOTION:
        if (_fingerDown && static_cast<std::int64_t>(e.tfinger.fingerId) == _finger) {
            Move(e.tfinger.x * static_cast<float>(_width), e.tfinger.y * static_cast<float>(_height));
        }
        break;
    case SDL_FINGERUP:
        if (_fingerDown && static_cast<std::int64_t>(e.tfinger.fingerId) == _finger) {
            _fingerDown = false;
            Release(e.tfinger.x * static_cast<float>(_width), e.tfinger.y * static_cast<float>(_height));
        }
        break;
    default:
        break;
    }
}

PointerSample SdlPointerBackend::Poll()
{
    const PointerSample out = _sample;
    _sample.pressedSince = false;
    _sample.releasedSince = false;
    return out;
}

} // namespace Engine
