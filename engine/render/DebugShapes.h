#pragma once

#include "engine/math/Quat.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"

#include <functional>
#include <span>

namespace Engine {

/// Wireframe debug shapes for one frame, drawn over the 3D scene by the renderer when switched on
/// (`spirel --debug-draw`), then forgotten. Switched off, adding costs nothing and keeps nothing. While
/// on, the renderer also outlines the box and sphere colliders (triggers in another colour) and the
/// projectors' frustums.
class DebugShapes {
public:
    struct Line {
        Vec3 from;
        Vec3 to;
        Rgba color;
    };

    static bool Enabled();
    static void SetEnabled(bool enabled);

    static void AddLine(Vec3 from, Vec3 to, Rgba color);
    /// A box of edge lengths `size` centred at `center`, turned by `rotation`.
    static void AddBox(Vec3 center, Vec3 size, Quat rotation, Rgba color);
    /// Three great circles, one about each world axis.
    static void AddSphere(Vec3 center, float radius, Rgba color);

    /// Runs before the renderer draws the shapes each frame: where a layer above the platform (the
    /// framework's own debug-draw list) hands its shapes over. Empty: none.
    static void SetFeeder(std::function<void()> feeder);
    /// Calls the feeder; the renderer does this once a frame.
    static void Feed();

    static std::span<const Line> Lines();
    static void Clear();
};

} // namespace Engine
