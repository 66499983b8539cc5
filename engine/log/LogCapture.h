#pragma once

#include "engine/log/Log.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// Records every log line written while it lives, for tests asserting on warnings and errors.
/// Captures may nest; each one sees every line. Lines still reach the console and file as usual.
class LogCapture {
public:
    struct Line {
        Log::Level level = Log::Level::Info;
        std::string text; ///< The text as passed to Log, without time stamp or level prefix.
        bool operator==(const Line&) const = default;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Lines captured so far, oldest first.
    std::vector<Line> Lines() const;
    /// Whether a line at exactly this level has text containing `text` (substring match).
    bool Contains(Log::Level level, std::string_view text) const;
    /// Forgets the lines captured so far; capturing continues.
    void Clear();

private:
    class Sink;
    std::shared_ptr<Sink> sink_;
};

} // namespace Engine
