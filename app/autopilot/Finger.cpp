/*
 * Keeps one pointer sample that calls edit in place; taking it clears the edge flags but keeps
 * position and pressed state.
 */
#include "app/autopilot/Finger.h"

namespace App {

void Finger::Press(Engine::Vec2 position)
{
    // Pressing again while down moves the finger without a second down edge.
    if (!_sample.pressed) {
        _sample.pressedSince = true;
    }
    _sample.pressed = true;
    _sample.position = position;
}

void Finger::Release()
{
    if (_sample.pressed) {
        _sample.releasedSince = true;
    }
    _sample.pressed = false;
}

Engine::PointerSample Finger::TakeSample()
{
    const Engine::PointerSample out = _sample;
    _sample.pressedSince = false;
    _sample.releasedSince = false;
    return out;
}

} // namespace App
