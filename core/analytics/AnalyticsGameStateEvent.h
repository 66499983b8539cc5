#pragma once

#include <cstdint>

namespace Nimbra {

/// What happened to a level, as the providers are told.
enum class AnalyticsGameStateEvent : std::int32_t {
    Start = 0,
    Fail = 1,
    Complete = 2,
};

} // namespace Nimbra
