#pragma once

#include "engine/prefs/MemoryPrefsStore.h"

#include <filesystem>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

/// The saved store: one SQLite file, every value cached in memory on open, every write committed on its
/// own as it happens, so a crash loses nothing written before it.
class SqlitePrefsStore final : public MemoryPrefsStore {
public:
    /// Opens the store at path, moving an unusable file aside and starting afresh; in-memory as a last
    /// resort. Behind PrefsStore::OpenFile.
    static std::unique_ptr<PrefsStore> OpenOrRecover(const std::filesystem::path& path);

    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

private:
    struct OpenResult;

    explicit SqlitePrefsStore(std::filesystem::path path);
    static OpenResult TryOpen(const std::filesystem::path& path);
    // These return what went wrong, empty on success.
    std::string CheckSchema();
    std::string Prepare();
    std::string LoadAll();
    void Save(std::string_view key, int kind);
    void Run(sqlite3_stmt* statement, std::string_view what, std::string_view key);

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
};

} // namespace Engine
