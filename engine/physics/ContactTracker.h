#pragma once

// Private to engine sources.

#include "engine/math/Vec3.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Engine {

/// One touching pair of colliders seen in a step: `first` and `second` are collider slots, ordered by
/// their presence tokens so the same pair always makes the same key.
struct ContactSample {
    std::uint64_t key = 0;
    int first = -1;
    int second = -1;
    Vec3 point;
    /// From `second` towards `first`.
    Vec3 normal;
    float distance = 0.0f;
};

/// Remembers which collider pairs touched at the previous step, so a step reports only the pairs that
/// began touching. A pair is named by the two colliders' presence tokens: a collider that leaves the
/// world and comes back has a new token, so its pairs start again.
class ContactTracker {
public:
    /// Starts gathering a step's contacts.
    void Begin() { _current.clear(); }

    /// A contact between collider slots a and b (tokens ta, tb); `normal` points from b towards a.
    void Add(std::uint32_t ta, int a, std::uint32_t tb, int b, Vec3 point, Vec3 normal, float distance)
    {
        ContactSample s;
        if (ta < tb) {
            s = {Key(ta, tb), a, b, point, normal, distance};
        } else {
            s = {Key(tb, ta), b, a, point, -normal, distance};
        }
        _current.push_back(s);
    }

    /// Ends the step: keeps the deepest contact of each pair, calls started(sample) for each pair that
    /// did not touch at the previous step, and remembers this step's pairs.
    template <class F>
    void Finish(F&& started)
    {
        std::sort(_current.begin(), _current.end(), [](const ContactSample& x, const ContactSample& y) {
            return x.key != y.key ? x.key < y.key : x.distance < y.distance;
        });
        _keys.clear();
        auto previous = _previous.begin();
        for (std::size_t i = 0; i < _current.size(); ++i) {
            const ContactSample& s = _current[i];
            if (!_keys.empty() && _keys.back() == s.key) {
                continue;
            }
            _keys.push_back(s.key);
            while (previous != _previous.end() && *previous < s.key) {
                ++previous;
            }
            if (previous == _previous.end() || *previous != s.key) {
                started(s);
            }
        }
        _previous.swap(_keys);
    }

    /// Forgets every pair, as if nothing had touched before.
    void Reset()
    {
        _current.clear();
        _previous.clear();
    }

private:
    static std::uint64_t Key(std::uint32_t low, std::uint32_t high) { return (std::uint64_t{low} << 32) | high; }

    std::vector<ContactSample> _current;
    std::vector<std::uint64_t> _previous;
    std::vector<std::uint64_t> _keys;
};

} // namespace Engine
