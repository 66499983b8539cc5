#pragma once

#include <cstdint>

namespace Game {

/// The result reported with the level-finish event; the member names are the reported text.
enum class LevelResult : std::int32_t {
    lose = 0,
    win = 1,
};

} // namespace Game
