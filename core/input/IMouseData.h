#pragma once

#include "engine/math/Vec2.h"

#include <optional>

namespace Nimbra {

/// Read-only view of a touch in progress, as the input events hand it out.
class IMouseData {
public:
    virtual ~IMouseData() = default;

    /// True once the touch has been folded into the record at least once.
    virtual bool IsTouching() const = 0;
    /// Scaled game time when the touch began, seconds.
    virtual float TouchTimeScaled() const = 0;
    /// Unscaled time when the touch began, seconds.
    virtual float TouchTimeUnscaled() const = 0;
    /// Length of the path dragged since the touch began, pixels.
    virtual float SummaryDragDistance() const = 0;
    /// Net displacement since the touch began, pixels.
    virtual Engine::Vec2 SummaryDragDelta() const = 0;
    /// Displacement between the two latest updates, pixels.
    virtual Engine::Vec2 FrameDragDelta() const = 0;
    /// The pointer's position now, read live from the platform; screen pixels, y up.
    virtual Engine::Vec2 Position() const = 0;
    /// Pointer position at the latest update; empty until the first update of a touch.
    virtual std::optional<Engine::Vec2> PrevMousePos() const = 0;
    /// Scaled seconds since the touch began.
    virtual float TouchDurationScaled() const = 0;
    /// Unscaled seconds since the touch began.
    virtual float TouchDurationUnscaled() const = 0;
};

} // namespace Nimbra
