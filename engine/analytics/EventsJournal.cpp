#include "engine/analytics/EventsJournal.h"

#include "engine/core/StorageSync.h"
#include "engine/json/JsonSerializer.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <system_error>

namespace Engine {
namespace {

/// `when` as 2024-06-11T10:15:00.123Z into `text`; its length.
std::size_t IsoUtc(std::chrono::system_clock::time_point when, char (&text)[40])
{
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count() % 1000;
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    const int more =
        std::snprintf(text + length, sizeof text - length, ".%03dZ", static_cast<int>(millis < 0 ? millis + 1000 : millis));
    return length + static_cast<std::size_t>(std::max(more, 0));
}

std::string IsoUtc(std::chrono::system_clock::time_point when)
{
    char text[40];
    return std::string(text, IsoUtc(when, text));
}

} // namespace

EventsJournal::EventsJournal(std::filesystem::path directory) { SetDirectory(std::move(directory)); }

EventsJournal& EventsJournal::Shared()
{
    // Leaked on purpose: stand-ins flushing from static destructors at exit still find it.
    static EventsJournal* shared = new EventsJournal();
    return *shared;
}

void EventsJournal::SetDirectory(std::filesystem::path directory)
{
    std::lock_guard lock(mutex_);
    directory_ = std::move(directory);
    file_ = directory_.empty() ? std::filesystem::path() : directory_ / "events.jsonl";
}

std::filesystem::path EventsJournal::FilePath() const
{
    std::lock_guard lock(mutex_);
    return directory_.empty() ? std::filesystem::path() : directory_ / "events.jsonl";
}

void EventsJournal::Append(const std::vector<std::string>& lines) { Append(std::span<const std::string>(lines)); }

void EventsJournal::Append(std::span<const std::string> lines)
{
    if (lines.empty())
        return;
    std::lock_guard lock(mutex_);
    if (directory_.empty()) {
        memory_.insert(memory_.end(), lines.begin(), lines.end());
        return;
    }
    const std::filesystem::path& path = file_;
    std::unique_ptr<std::FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "a+b"), &std::fclose);
    if (!file) {
        // Folders made only when the file cannot be opened: a failure shows up as the open failing again.
        std::error_code ec;
        std::filesystem::create_directories(directory_, ec);
        file.reset(std::fopen(path.c_str(), "a+b"));
    }
    bool written = file != nullptr;
    // A write cut short (a full disk, a kill) leaves a last line without its end; the next line would
    // run on into it and both would be lost to every reader. End it first.
    if (written && std::fseek(file.get(), -1, SEEK_END) == 0) {
        const int last = std::fgetc(file.get());
        std::fseek(file.get(), 0, SEEK_END); // a read must not run straight into a write
        if (last != '\n') {
            Log::Warning("Events journal '" + path.string() + "' ended in a cut-off line; ended it before appending");
            written = std::fputc('\n', file.get()) != EOF;
        }
    }
    for (const std::string& line : lines) {
        if (!written)
            break;
        written = std::fwrite(line.data(), 1, line.size(), file.get()) == line.size() && std::fputc('\n', file.get()) != EOF;
    }
    // Flushed at once: these lines are what a crash report or a scenario test reads afterwards.
    written = written && std::fflush(file.get()) == 0;
    if (written)
        StorageSync::Committed();
    else
        Log::Warning("Cannot write " + std::to_string(lines.size()) + " event(s) to '" + path.string() +
                     "': " + std::strerror(errno) + "; they are dropped");
}

std::vector<std::string> EventsJournal::Events() const
{
    std::lock_guard lock(mutex_);
    return memory_;
}

std::string EventsJournal::EventLine(std::string_view name, const JsonValue& params,
                                     std::chrono::system_clock::time_point when)
{
    JsonValue line;
    line["event"] = name;
    if (!params.IsNull())
        line["params"] = params;
    line["time"] = IsoUtc(when);
    return JsonSerializer::ToJson(line);
}

void SetEventsDirectory(const std::filesystem::path& directory) { EventsJournal::Shared().SetDirectory(directory); }

} // namespace Engine
