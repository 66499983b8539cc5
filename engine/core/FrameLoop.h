#pragma once

#include <functional>

namespace Engine {

/// Runs the frames of a game in a window. On the desktop the loop is here: it returns when a frame
/// asks to stop, pacing frames at the target rate where the swap does not wait for the display. On a
/// page the browser calls each frame (one per animation frame) and Run returns at once, before the
/// first: whatever the frames use must outlive the call, and `finished` runs after the last frame.
class FrameLoop {
public:
    /// One frame, given the real seconds since the previous one; false to stop.
    using Frame = std::function<bool(float deltaSeconds)>;

    /// True when the frames ran to the end inside the call (the desktop), false when they go on
    /// after it (a page).
    static bool Run(Frame frame, bool syncsToDisplay, std::function<void()> finished);
};

} // namespace Engine
