#pragma once

#include "engine/math/Rgba.h"

#include <initializer_list>
#include <vector>

namespace Engine {

/// Colour over a time range (sky tint over a lap, trail fade): keys blended linearly.
class ColorGradient {
public:
    struct Key {
        float time = 0.0f;
        Rgba color;
    };

    ColorGradient() = default;
    /// Gradient through the given keys, in any order.
    ColorGradient(std::initializer_list<Key> keys);

    /// Inserts key keeping keys sorted by time; a key at an existing time goes after it.
    void AddKey(const Key& key);
    /// Keys sorted by time.
    const std::vector<Key>& Keys() const { return keys_; }

    /// Colour at time t, linear between neighbouring keys, end colours held outside the keys.
    /// No key gives White, so an unset gradient leaves a tint unchanged.
    Rgba Evaluate(float t) const;

private:
    std::vector<Key> keys_;
};

} // namespace Engine
