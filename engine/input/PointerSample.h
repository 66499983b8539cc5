#pragma once

#include "engine/math/Vec2.h"

namespace Engine {

/// What a pointer back-end saw since its last poll. Positions are screen pixels, origin bottom left, y up.
struct PointerSample {
    /// The primary button (or first touch) is down now.
    bool pressed = false;
    /// It went down at some point since the last poll, even if it is up again (a tap inside one frame).
    bool pressedSince = false;
    /// It went up at some point since the last poll, even if it is down again.
    bool releasedSince = false;
    Vec2 position;
};

} // namespace Engine
