#pragma once

#include <initializer_list>
#include <vector>

namespace Engine {

/// A float-valued animation curve: key frames joined by cubic Hermite segments. Used for
/// authored response shapes (throttle, camera lag, boost fall-off) sampled every frame.
class EvalCurve {
public:
    /// One key frame. Tangents are slopes in value per unit time (dv/dt), not handle positions.
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
        float inTangent = 0.0f;  ///< Slope arriving at this key from the left.
        float outTangent = 0.0f; ///< Slope leaving this key to the right.
    };

    EvalCurve() = default;
    /// Curve through the given keys, in any order.
    EvalCurve(std::initializer_list<Key> keys);

    /// A flat curve at value over time 0..1.
    static EvalCurve Constant(float value);
    /// Straight line from (t0, v0) to (t1, v1): both keys use the line's slope as tangents.
    static EvalCurve Linear(float t0, float v0, float t1, float v1);
    /// S-shaped ease from (t0, v0) to (t1, v1): flat (zero) tangents at both ends.
    static EvalCurve EaseInOut(float t0, float v0, float t1, float v1);

    /// Inserts key keeping keys sorted by time; a key at an existing time goes after it.
    void AddKey(const Key& key);
    /// Keys sorted by time.
    const std::vector<Key>& Keys() const { return keys_; }

    /// Value at time t. Before the first key / after the last key the end value holds; no key
    /// gives 0, a single key gives its value everywhere.
    float Evaluate(float t) const;

    /// Time of the first key (0 with no keys).
    float MinTime() const;
    /// Time of the last key (0 with no keys).
    float MaxTime() const;

private:
    std::vector<Key> keys_;
};

} // namespace Engine
