#pragma once

#include "engine/json/JsonValue.h"

#include <chrono>
#include <filesystem>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// Where the analytics and social stand-ins put their events: one JSON object per line appended to
/// `events.jsonl` in a directory (usually the data directory), or, with no directory, kept in memory
/// for tests. Safe to use from any thread.
class EventsJournal {
public:
    /// Keeps events in memory until SetDirectory.
    EventsJournal() = default;
    explicit EventsJournal(std::filesystem::path directory);
    EventsJournal(const EventsJournal&) = delete;
    EventsJournal& operator=(const EventsJournal&) = delete;

    /// The journal the default stand-ins write to; never destroyed.
    static EventsJournal& Shared();

    /// Later lines go to `directory/events.jsonl` (folders created as needed); empty means memory.
    void SetDirectory(std::filesystem::path directory);
    /// The file lines are appended to; empty when in memory.
    std::filesystem::path FilePath() const;

    /// Appends the lines and flushes them. A failed write is logged as a warning and the lines are
    /// dropped: losing analytics must never stop the game.
    void Append(const std::vector<std::string>& lines);
    void Append(std::span<const std::string> lines);
    /// Lines appended while in memory, oldest first.
    std::vector<std::string> Events() const;

    /// `{"event":name,"params":{...},"time":"2024-06-11T10:15:00.123Z"}`; params is left out when null.
    static std::string EventLine(std::string_view name, const JsonValue& params,
                                 std::chrono::system_clock::time_point when);

private:
    mutable std::mutex mutex_;
    std::filesystem::path directory_;
    /// directory_/events.jsonl, made when the directory is set.
    std::filesystem::path file_;
    std::vector<std::string> memory_;
};

/// Points the shared journal at directory: what the app calls once it knows the data directory.
void SetEventsDirectory(const std::filesystem::path& directory);

} // namespace Engine
