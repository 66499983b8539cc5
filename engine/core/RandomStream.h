#pragma once

#include <cstdint>
#include <random>

namespace Engine {

/// A seeded source of random numbers that gives the same numbers for a seed on every machine and
/// standard library: mt19937's raw draws are fixed by the standard, the std distributions are not, so
/// every mapping from raw draws to numbers is done here. Random is the game's shared one; a part that
/// must not change the game's draws (the autopilot) keeps its own.
class RandomStream {
public:
    explicit RandomStream(std::uint32_t seed = std::mt19937::default_seed) : _generator(seed) {}

    /// Restarts the sequence from seed.
    void Seed(std::uint32_t seed) { _generator.seed(seed); }
    /// One raw 32-bit draw.
    std::uint32_t Draw() { return static_cast<std::uint32_t>(_generator()); }

    /// Uniform float in [0, 1], both ends included (24-bit resolution).
    float Value();
    /// Uniform int in [min, max), max excluded; min when max <= min.
    int Range(int min, int max);
    /// Uniform float in [min, max], both ends included.
    float Range(float min, float max);
    /// Normally distributed float (Box-Muller over two draws); `mean` when deviation <= 0.
    float Normal(float mean, float deviation);

private:
    std::mt19937 _generator;
};

} // namespace Engine
