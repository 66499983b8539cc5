/*
 * Forwards every draw to one process-wide stream, built on first use, so calls of any kind advance
 * the same sequence and adding one shifts all later results.
 */
#include "engine/core/Random.h"

#include "engine/core/RandomStream.h"
#include "engine/math/MathUtil.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace Engine {
namespace {

RandomStream& Stream()
{
    static RandomStream stream;
    return stream;
}

} // namespace

void Random::Seed(std::uint32_t seed) { Stream().Seed(seed); }

std::uint32_t Random::SeedFromOs()
{
    std::random_device device;
    const std::uint32_t seed = device();
    Seed(seed);
    return seed;
}

float Random::Value() { return Stream().Value(); }

int Random::Range(int min, int max) { return Stream().Range(min, max); }

float Random::Range(float min, float max) { return Stream().Range(min, max); }

Quat Random::Rotation()
{
    // Uniform over the unit 3-sphere from three uniform numbers (subgroup algorithm).
    constexpr float twoPi = 2.0f * Pi;
    const float u1 = Value();
    const float u2 = Value();
    const float u3 = Value();
    // The squares of a and b are 1 - u1 and u1, so the quaternion has length 1 without
    // normalising. With u1 = 0.25, a is about 0.866 and b is 0.5.
    const float a = std::sqrt(1.0f - u1);
    const float b = std::sqrt(u1);
    return Quat{a * std::sin(twoPi * u2), a * std::cos(twoPi * u2), b * std::sin(twoPi * u3),
                b * std::cos(twoPi * u3)};
}

} // namespace Engine
