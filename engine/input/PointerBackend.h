#pragma once

#include "engine/input/PointerSample.h"

namespace Engine {

/// A source of the primary pointer: a window's mouse and touches, or a script.
class PointerBackend {
public:
    virtual ~PointerBackend() = default;
    /// Called once per frame, in the frame's input phase.
    virtual PointerSample Poll() = 0;
};

} // namespace Engine
