#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace Engine {
namespace {

// mt19937's output sequence is fixed by the standard; the std distributions are not, so every
// mapping from raw 32-bit draws to numbers below is done here by hand.
std::mt19937& Generator()
{
    static std::mt19937 generator;
    return generator;
}

std::uint32_t Draw() { return static_cast<std::uint32_t>(Generator()()); }

} // namespace

void Random::Seed(std::uint32_t seed) { Generator().seed(seed); }

std::uint32_t Random::SeedFromOs()
{
    std::random_device device;
    const std::uint32_t seed = device();
    Seed(seed);
    return seed;
}

float Random::Value()
{
    // The top 24 bits fit a float mantissa exactly, so every step is equally likely and 1 is reachable.
    return static_cast<float>(Draw() >> 8) * (1.0f / 16777215.0f);
}

int Random::Range(int min, int max)
{
    if (max <= min)
        return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Reject the top sliver of draws that would make low results more likely than high ones.
    const std::uint64_t limit = (std::uint64_t{1} << 32) / span * span;
    std::uint64_t draw = Draw();
    while (draw >= limit)
        draw = Draw();
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(draw % span));
}

float Random::Range(float min, float max)
{
    // Rounding in min + (max - min) * u can land one ulp outside; clamp so both ends hold.
    const float value = min + (max - min) * Value();
    return std::clamp(value, std::min(min, max), std::max(min, max));
}

Quat Random::Rotation()
{
    // Uniform over the unit 3-sphere from three uniform numbers (subgroup algorithm).
    constexpr float twoPi = 2.0f * Pi;
    const float u1 = Value();
    const float u2 = Value();
    const float u3 = Value();
    const float a = std::sqrt(1.0f - u1);
    const float b = std::sqrt(u1);
    return Quat{a * std::sin(twoPi * u2), a * std::cos(twoPi * u2), b * std::sin(twoPi * u3),
                b * std::cos(twoPi * u3)};
}

} // namespace Engine
