#pragma once

#include <cstddef>

namespace Game {

/// The entry of a per-theme array of `count` entries for the stored theme. Each array is indexed on its
/// own, so arrays of different lengths may pick different entries for one theme. Count must be positive.
inline std::size_t ThemeIndex(int theme, std::size_t count)
{
    const int n = static_cast<int>(count);
    const int i = theme % n;
    // The stored theme is never negative; should one be, wrap it rather than index before the array.
    return static_cast<std::size_t>(i < 0 ? i + n : i);
}

} // namespace Game
