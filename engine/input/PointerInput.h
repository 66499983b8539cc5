#pragma once

#include "engine/core/FrameSubsystem.h"
#include "engine/input/PointerBackend.h"
#include "engine/math/Vec2.h"

namespace Engine {

/// The primary pointer as the frame sees it: down, held and up this frame and the position in screen
/// pixels (origin bottom left, y up, so a drag up is positive). The app adds it to the runtime with
/// Runtime::AddSubsystem; its ReadInput polls the back-end once per frame. The newest live one is Current.
class PointerInput final : public FrameSubsystem {
public:
    explicit PointerInput(PointerBackend& backend);
    ~PointerInput() override;
    PointerInput(const PointerInput&) = delete;
    PointerInput& operator=(const PointerInput&) = delete;

    /// The live pointer, or null when none exists (a test without input, say).
    static PointerInput* Current();

    void ReadInput() override;

    /// Went down this frame.
    bool Down() const { return _down; }
    /// Is down now (true in the frame it went down too).
    bool Held() const { return _held; }
    /// Went up this frame.
    bool Up() const { return _up; }
    Vec2 Position() const { return _position; }

    /// Only the first touch ever drives the pointer; the flag records what the game asked for.
    bool MultiTouchEnabled() const { return _multiTouch; }
    void SetMultiTouchEnabled(bool enabled) { _multiTouch = enabled; }

private:
    PointerBackend* _backend;
    PointerInput* _previousCurrent;
    bool _down = false;
    bool _held = false;
    bool _up = false;
    Vec2 _position;
    bool _multiTouch = true;
};

} // namespace Engine
