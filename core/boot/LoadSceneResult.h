#pragma once

#include <cstdint>

namespace Nimbra {

/// How a scene load ended.
enum class LoadSceneResult : std::int32_t {
    Success = 0,
    Failed = 1,
    /// A newer ChangeScene cut it short.
    Interrupted = 2,
};

} // namespace Nimbra
