#pragma once

#include "engine/math/Quat.h"

#include <cstdint>

namespace Engine {

/// The one shared random source. A seeded run replays the same draws on every machine and
/// standard library, so replays and ghost races can rely on it. Not thread-safe: draw from the
/// game thread only, since replays depend on the order of draws.
/// Until Seed or SeedFromOs is called the source starts from a fixed default seed.
class Random {
public:
    Random() = delete;

    /// Restarts the sequence from seed.
    static void Seed(std::uint32_t seed);
    /// Seeds from the OS entropy source and returns the seed used, so it can be logged and replayed.
    static std::uint32_t SeedFromOs();

    /// Uniform float in [0, 1], both ends included (24-bit resolution).
    static float Value();
    /// Uniform int in [min, max), max excluded (Range(0, 4) gives 0..3); min when max <= min.
    static int Range(int min, int max);
    /// Uniform float in [min, max], both ends included.
    static float Range(float min, float max);
    /// Uniformly distributed random orientation.
    static Quat Rotation();
};

} // namespace Engine
