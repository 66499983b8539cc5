/*
 * Keeps colour keys sorted on insertion so that evaluation can binary-search for the two keys
 * around a time and blend them.
 */
#include "engine/math/ColorGradient.h"

#include <algorithm>

namespace Engine {

ColorGradient::ColorGradient(std::initializer_list<Key> keys)
{
    for (const Key& key : keys)
        AddKey(key);
}

void ColorGradient::AddKey(const Key& key)
{
    const auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                                     [](float time, const Key& k) { return time < k.time; });
    keys_.insert(at, key);
}

Rgba ColorGradient::Evaluate(float t) const
{
    if (keys_.empty())
        return Rgba::White;
    // Written as !(t > first) so a NaN time lands here instead of running off the key list.
    if (!(t > keys_.front().time))
        return keys_.front().color;
    if (t >= keys_.back().time)
        return keys_.back().color;

    // The end checks above guarantee a key on both sides. With keys at 0, 1, 1 and 2, t = 1 picks
    // the later key at 1 and the one at 2, so the divisor is never zero.
    const auto right = std::upper_bound(keys_.begin(), keys_.end(), t,
                                        [](float time, const Key& k) { return time < k.time; });
    const Key& k0 = *(right - 1);
    const Key& k1 = *right;
    return Lerp(k0.color, k1.color, (t - k0.time) / (k1.time - k0.time));
}

} // namespace Engine
