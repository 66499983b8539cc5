#pragma once

#include "engine/input/PointerSample.h"
#include "engine/math/Vec2.h"

namespace App {

/// The autopilot's one finger on the screen. Each frame the autopilot moves it, and TakeSample hands the
/// scripted pointer back-end what the screen felt during that frame.
class Finger {
public:
    bool IsDown() const { return _sample.pressed; }
    Engine::Vec2 Position() const { return _sample.position; }

    /// Puts the finger down at `position` (screen pixels, origin bottom left).
    void Press(Engine::Vec2 position);
    /// Slides a finger that is down, or hovers one that is up.
    void MoveTo(Engine::Vec2 position) { _sample.position = position; }
    void MoveBy(Engine::Vec2 delta) { _sample.position = _sample.position + delta; }
    /// Lifts the finger where it is; nothing if it is up.
    void Release();

    /// This frame's pointer state; the down and up edges are reported once.
    Engine::PointerSample TakeSample();

private:
    Engine::PointerSample _sample;
};

} // namespace App
