#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// Small saved values by key: settings, progress, first-launch flags. Each key lives in exactly one
/// slot (int, float or string): writing a key through one slot replaces whatever it held in another,
/// and reading it through a slot it is not in gives the default. Reads come from memory; writes are
/// saved at once. Use from the game thread only.
class PrefsStore {
public:
    virtual ~PrefsStore() = default;

    /// The store saved in the SQLite file at path (usually `<data dir>/prefs.sqlite3`), created with
    /// any missing folders. A corrupt file is moved aside to `<path>.corrupt-<timestamp>` with a
    /// warning and its readable values carried into a fresh one. A file that cannot be written for now
    /// (full disk, I/O error, read-only) is left as it is: the store plays on from memory with one
    /// warning and saves every change once the file takes writes again. Never null.
    static std::unique_ptr<PrefsStore> OpenFile(const std::filesystem::path& path);
    /// A store that forgets everything when destroyed; for tests and for runs without a data folder.
    static std::unique_ptr<PrefsStore> InMemory();

    /// The store the framework reads and writes. Until SetCurrent is called, an in-memory one.
    static PrefsStore& Current();
    /// Replaces the current store (usually once at boot, with OpenFile). A null store means in-memory.
    static void SetCurrent(std::unique_ptr<PrefsStore> store);

    virtual void SetInt(std::string_view key, int value) = 0;
    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    /// Any bytes, embedded NULs included; usually UTF-8 text or a JSON record.
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;

    /// Whether key holds a value in any slot.
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    /// Every key held, sorted.
    virtual std::vector<std::string> Keys() const = 0;
};

} // namespace Engine
