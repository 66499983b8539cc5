#pragma once

#include "engine/prefs/MemoryPrefsStore.h"

#include <filesystem>
#include <memory>
#include <set>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

/// The saved store: one SQLite file, every value cached in memory on open, every write committed on its
/// own as it happens, so a crash loses nothing written before it.
///
/// Only a file SQLite proves corrupt (a failing integrity check, or a corrupt / not-a-database answer)
/// is moved aside, its readable values carried into a fresh file. Anything else that stops a write (a
/// full disk, an I/O or shared-memory error, a read-only file) leaves the file as it is: the game plays
/// on from memory with one warning, and every change since is written through at the next write once
/// the file takes writes again.
class SqlitePrefsStore final : public MemoryPrefsStore {
public:
    /// Opens the store at path, recovering a corrupt file. Behind PrefsStore::OpenFile.
    static std::unique_ptr<PrefsStore> OpenOrRecover(const std::filesystem::path& path);

    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    /// Whether every change so far is in the file.
    bool Saved() const;

private:
    enum class Outcome { Ok, Corrupt, Fault };
    struct Attempt {
        Outcome outcome = Outcome::Ok;
        std::string error;
    };

    explicit SqlitePrefsStore(std::filesystem::path path);
    /// Opens and checks the file; with load, its values become the store's.
    Attempt Connect(bool load);
    void Disconnect();
    Attempt Failed(std::string_view during) const;
    Attempt CheckSchema(bool& hasTable);
    Attempt Prepare();
    Attempt LoadAll();
    /// Stores the row a statement stands on (key, kind, value); false if its value is unreadable.
    bool StoreRow(sqlite3_stmt* row);
    /// Best effort for a file the game cannot open for writing: its values, read-only.
    bool LoadReadOnly();
    /// Every row a scan can reach before it runs into damage.
    void SalvageRows(const char* sql);
    void Recover(const std::string& why, bool salvage);
    void Changed(std::string_view key);
    void Flush();
    Attempt WritePending();
    void Faulted(const std::string& error);

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    /// Keys changed since the last write that went through.
    std::set<std::string, std::less<>> pending_;
    bool pendingDeleteAll_ = false;
    /// The warning is out; cleared once a write goes through again.
    bool faulted_ = false;
    /// False when the file exists but could not be read: nothing this run holds may replace its values.
    bool writeBack_ = true;
};

} // namespace Engine
