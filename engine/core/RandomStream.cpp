#include "engine/core/RandomStream.h"

#include "engine/math/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace Engine {

float RandomStream::Value()
{
    // The top 24 bits fit a float mantissa exactly, so every step is equally likely and 1 is reachable.
    return static_cast<float>(Draw() >> 8) * (1.0f / 16777215.0f);
}

int RandomStream::Range(int min, int max)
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

float RandomStream::Range(float min, float max)
{
    // Rounding in min + (max - min) * u can land one ulp outside; clamp so both ends hold.
    const float value = min + (max - min) * Value();
    return std::clamp(value, std::min(min, max), std::max(min, max));
}

float RandomStream::Normal(float mean, float deviation)
{
    // Two draws every time, so the sequence after a normal draw does not depend on its value. The
    // first is kept off 0, where the logarithm has no value.
    const double u1 = (static_cast<double>(Draw()) + 1.0) / 4294967296.0;
    const double u2 = static_cast<double>(Draw()) / 4294967296.0;
    if (deviation <= 0.0f)
        return mean;
    const double z = std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * static_cast<double>(Pi) * u2);
    return mean + deviation * static_cast<float>(z);
}

} // namespace Engine
