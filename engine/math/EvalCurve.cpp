#include "engine/math/EvalCurve.h"

#include <algorithm>

namespace Engine {

EvalCurve::EvalCurve(std::initializer_list<Key> keys)
{
    for (const Key& key : keys)
        AddKey(key);
}

EvalCurve EvalCurve::Constant(float value) { return {{0.0f, value, 0.0f, 0.0f}, {1.0f, value, 0.0f, 0.0f}}; }

EvalCurve EvalCurve::Linear(float t0, float v0, float t1, float v1)
{
    const float slope = t1 == t0 ? 0.0f : (v1 - v0) / (t1 - t0);
    return {{t0, v0, slope, slope}, {t1, v1, slope, slope}};
}

EvalCurve EvalCurve::EaseInOut(float t0, float v0, float t1, float v1)
{
    return {{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}};
}

void EvalCurve::AddKey(const Key& key)
{
    const auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                                     [](float time, const Key& k) { return time < k.time; });
    keys_.insert(at, key);
}

float EvalCurve::Evaluate(float t) const
{
    if (keys_.empty())
        return 0.0f;
    // Written as !(t > first) so a NaN time lands here instead of running off the key list.
    if (!(t > keys_.front().time))
        return keys_.front().value;
    if (t >= keys_.back().time)
        return keys_.back().value;

    // First key strictly after t; its left neighbour is at or before t, so the span is never empty.
    const auto right = std::upper_bound(keys_.begin(), keys_.end(), t,
                                        [](float time, const Key& k) { return time < k.time; });
    const Key& k0 = *(right - 1);
    const Key& k1 = *right;

    const float span = k1.time - k0.time;
    const float s = (t - k0.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are per unit time; the Hermite basis works in segment-normalised time, hence * span.
    return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
}

float EvalCurve::MinTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }

float EvalCurve::MaxTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

} // namespace Engine
