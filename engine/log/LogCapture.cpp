/*
 * Captures log lines by plugging a private sink into the log's fan-out for the lifetime of a
 * LogCapture. Logging threads append to the sink's list while readers take copies of it, both
 * under the mutex of the spdlog base class.
 */
#include "engine/log/LogCapture.h"

#include <spdlog/sinks/base_sink.h>

#include <algorithm>
#include <mutex>

namespace Engine {

namespace Log {
// Defined in Log.cpp.
void AddSink(std::shared_ptr<spdlog::sinks::sink> sink);
void RemoveSink(const std::shared_ptr<spdlog::sinks::sink>& sink);
} // namespace Log

class LogCapture::Sink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<Line> Lines()
    {
        std::lock_guard lock(mutex_);
        return lines_;
    }

    void Clear()
    {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }

protected:
    // The base class already holds mutex_ when it calls this, so locking here would deadlock. The
    // payload is only a view, hence the copy into a string.
    void sink_it_(const spdlog::details::log_msg& msg) override
    {
        lines_.push_back({FromSpdlog(msg.level), std::string(msg.payload.data(), msg.payload.size())});
    }
    void flush_() override {}

private:
    static Log::Level FromSpdlog(spdlog::level::level_enum level)
    {
        // Critical also lands here as Error, and trace becomes Debug below.
        if (level >= spdlog::level::err)
            return Log::Level::Error;
        if (level == spdlog::level::warn)
            return Log::Level::Warning;
        if (level < spdlog::level::info)
            return Log::Level::Debug;
        return Log::Level::Info;
    }

    std::vector<Line> lines_;
};

LogCapture::LogCapture() : sink_(std::make_shared<Sink>())
{
    sink_->set_level(spdlog::level::trace);
    Log::AddSink(sink_);
}

// The fan-out shares ownership of the sink, so without this it would keep recording after the
// capture is gone.
LogCapture::~LogCapture() { Log::RemoveSink(sink_); }

std::vector<LogCapture::Line> LogCapture::Lines() const { return sink_->Lines(); }

bool LogCapture::Contains(Log::Level level, std::string_view text) const
{
    const std::vector<Line> lines = sink_->Lines();
    return std::any_of(lines.begin(), lines.end(), [&](const Line& line) {
        return line.level == level && line.text.find(text) != std::string::npos;
    });
}

void LogCapture::Clear() { sink_->Clear(); }

} // namespace Engine
