/*
 * Folds mouse and touch events into one pointer sample that Poll hands out once per frame.
 * HandleEvent filters SDL's events and passes them to the On* methods, which decide whether the
 * mouse or a finger drives the pointer. Those go through Press, Move and Release, where positions
 * are scaled and flipped. State and position last from poll to poll, while the edge flags last
 * until the next one.
 */
#include "engine/input/SdlPointerBackend.h"

#include <SDL.h>

namespace Engine {

void SdlPointerBackend::SetWindowSize(int width, int height)
{
    _width = width;
    _height = height;
}

void SdlPointerBackend::SetDrawableSize(int width, int height)
{
    _drawableWidth = width;
    _drawableHeight = height;
}

void SdlPointerBackend::Press(float x, float yDown)
{
    _sample.pressed = true;
    // Stays set until Poll, so a release before then does not hide the press.
    _sample.pressedSince = true;
    Move(x, yDown);
}

void SdlPointerBackend::Move(float x, float yDown)
{
    // SDL counts rows from the top; the game counts from the bottom.
    const float scaleX = _drawableWidth > 0 && _width > 0 ? static_cast<float>(_drawableWidth) / _width : 1.0f;
    // An unset or zero size gives a scale of 1, which also avoids dividing by zero.
    const float scaleY = _drawableHeight > 0 && _height > 0 ? static_cast<float>(_drawableHeight) / _height : 1.0f;
    // With a 1080x1920 window and a 2160x3840 drawable, (100, 200) from the top left becomes (200,
    // (1920 - 200) * 2) = (200, 3440).
    _sample.position = {x * scaleX, (static_cast<float>(_height) - yDown) * scaleY};
}

void SdlPointerBackend::Release(float x, float yDown)
{
    _sample.pressed = false;
    _sample.releasedSince = true;
    Move(x, yDown);
}

void SdlPointerBackend::OnMouseButton(bool down, float x, float y)
{
    if (_fingerDown) {
        return;
    }
    // Acting only on a change keeps presses and releases paired: a button-up whose button-down was
    // ignored during a touch releases nothing.
    if (down && !_mouseDown) {
        _mouseDown = true;
        Press(x, y);
    } else if (!down && _mouseDown) {
        _mouseDown = false;
        Release(x, y);
    }
}

void SdlPointerBackend::OnMouseMotion(float x, float y)
{
    if (!_fingerDown) {
        Move(x, y);
    }
}

void SdlPointerBackend::OnFingerDown(std::int64_t finger, float x, float y)
{
    // With the same test in OnMouseButton, this keeps _fingerDown and _mouseDown from both being
    // true. A finger refused here stays ignored until it lifts and touches again.
    if (_fingerDown || _mouseDown) {
        return;
    }
    _fingerDown = true;
    _finger = finger;
    // Fractions become window units first, because Move expects those: x 0.5 in a 1080 wide window
    // is 540.
    Press(x * static_cast<float>(_width), y * static_cast<float>(_height));
}

void SdlPointerBackend::OnFingerMotion(std::int64_t finger, float x, float y)
{
    if (_fingerDown && finger == _finger) {
        Move(x * static_cast<float>(_width), y * static_cast<float>(_height));
    }
}

void SdlPointerBackend::OnFingerUp(std::int64_t finger, float x, float y)
{
    // Another finger lifting must not end the press of the one being followed.
    if (_fingerDown && finger == _finger) {
        _fingerDown = false;
        Release(x * static_cast<float>(_width), y * static_cast<float>(_height));
    }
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
    // Touches also arrive as synthetic mouse events; the finger events already cover them.
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
            OnMouseButton(e.type == SDL_MOUSEBUTTONDOWN, static_cast<float>(e.button.x),
                          static_cast<float>(e.button.y));
        }
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) {
            OnMouseMotion(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        }
        break;
    case SDL_FINGERDOWN:
        OnFingerDown(static_cast<std::int64_t>(e.tfinger.fingerId), e.tfinger.x, e.tfinger.y);
        break;
    case SDL_FINGERMOTION:
        OnFingerMotion(static_cast<std::int64_t>(e.tfinger.fingerId), e.tfinger.x, e.tfinger.y);
        break;
    case SDL_FINGERUP:
        OnFingerUp(static_cast<std::int64_t>(e.tfinger.fingerId), e.tfinger.x, e.tfinger.y);
        break;
    default:
        break;
    }
}

PointerSample SdlPointerBackend::Poll()
{
    // Copied before the flags are cleared, so each edge is reported by exactly one poll.
    const PointerSample out = _sample;
    _sample.pressedSince = false;
    _sample.releasedSince = false;
    return out;
}

} // namespace Engine
