#pragma once

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace Game {

/// Where one ring of a Spirel's layout goes, in world space.
struct SpirelAnimationPoint {
    Engine::Vec3 Position;
    Engine::Quat Rotation;
};

} // namespace Game
