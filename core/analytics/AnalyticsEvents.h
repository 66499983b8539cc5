#pragma once

namespace Nimbra {

/// Event names a provider may report its calls under.
struct AnalyticsEvents {
    static constexpr const char* APP_LAUNCH = "App Launch";
    static constexpr const char* APP_FIRST_LAUNCH = "First Launch";
    /// {0} is the level number.
    static constexpr const char* APP_LEVEL_EVENT_FORMAT_STRING = "Level {0}";
};

} // namespace Nimbra
