#include "engine/log/Log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <memory>
#include <mutex>
#include <string>

namespace Engine::Log {
namespace {

constexpr const char* Pattern = "[%H:%M:%S.%e] [%l] %v";

spdlog::level::level_enum ToSpdlog(Level level)
{
    switch (level) {
    case Level::Debug: return spdlog::level::debug;
    case Level::Info: return spdlog::level::info;
    case Level::Warning: return spdlog::level::warn;
    case Level::Error: return spdlog::level::err;
    case Level::Off: break;
    }
    return spdlog::level::off;
}

// The logger writes to one fan-out sink; outputs (console, file, captures) come and go inside it,
// because the fan-out locks while changing its list and the logger's own sink list does not.
struct Backend {
    std::shared_ptr<spdlog::sinks::dist_sink_mt> fanout = std::make_shared<spdlog::sinks::dist_sink_mt>();
    std::shared_ptr<spdlog::sinks::sink> console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    std::shared_ptr<spdlog::sinks::sink> file;
    std::shared_ptr<spdlog::logger> logger;
    std::mutex fileMutex;

    Backend()
    {
        console->set_pattern(Pattern);
        console->set_level(spdlog::level::info);
        fanout->add_sink(console);
        logger = std::make_shared<spdlog::logger>("engine", fanout);
        logger->set_level(spdlog::level::trace);
        // Flush every line: the log matters most right before a crash. Volume is low.
        logger->flush_on(spdlog::level::trace);
    }
};

Backend& GetBackend()
{
    // Never destroyed, so code logging from other static destructors at exit stays safe.
    static Backend* backend = new Backend();
    return *backend;
}

} // namespace

// Used by LogCapture.cpp; declared there rather than in Log.h so the header stays free of spdlog.
void AddSink(std::shared_ptr<spdlog::sinks::sink> sink) { GetBackend().fanout->add_sink(std::move(sink)); }
void RemoveSink(const std::shared_ptr<spdlog::sinks::sink>& sink) { GetBackend().fanout->remove_sink(sink); }

void Write(Level level, std::string_view text)
{
    if (level == Level::Off)
        return;
    GetBackend().logger->log(spdlog::source_loc{}, ToSpdlog(level), spdlog::string_view_t(text.data(), text.size()));
}

void Debug(std::string_view text) { Write(Level::Debug, text); }
void Info(std::string_view text) { Write(Level::Info, text); }

void Record(std::string_view text)
{
    Backend& backend = GetBackend();
    std::lock_guard lock(backend.fileMutex);
    if (!backend.file)
        return;
    const spdlog::details::log_msg message(spdlog::source_loc{}, "engine", spdlog::level::info,
                                           spdlog::string_view_t(text.data(), text.size()));
    backend.file->log(message);
    backend.file->flush();
}
void Warning(std::string_view text) { Write(Level::Warning, text); }
void Error(std::string_view text) { Write(Level::Error, text); }

bool SetFile(const std::filesystem::path& path)
{
    constexpr std::size_t MaxFileBytes = 4 * 1024 * 1024;
    Backend& backend = GetBackend();
    std::shared_ptr<spdlog::sinks::sink> opened;
    if (!path.empty()) {
        try {
            // Appends, so the log of a run that crashed is still there at the next start; rotation
            // keeps it bounded (the current file plus two older ones of at most MaxFileBytes each).
            opened = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path.string(), MaxFileBytes, 2);
        } catch (const spdlog::spdlog_ex& e) {
            Error("Cannot open log file '" + path.string() + "': " + e.what());
            return false;
        }
        opened->set_pattern(Pattern);
        opened->set_level(spdlog::level::info);
    }
    std::lock_guard lock(backend.fileMutex);
    if (backend.file)
        backend.fanout->remove_sink(backend.file);
    backend.file = std::move(opened);
    if (backend.file)
        backend.fanout->add_sink(backend.file);
    return true;
}

void SetConsoleLevel(Level minimum) { GetBackend().console->set_level(ToSpdlog(minimum)); }

} // namespace Engine::Log
