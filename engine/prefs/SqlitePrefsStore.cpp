#include "engine/prefs/SqlitePrefsStore.h"

#include "engine/core/StorageSync.h"
#include "engine/log/Log.h"

#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <ctime>
#include <optional>
#include <system_error>

namespace Engine {
namespace {

// Stored in the kind column; never renumber, saved files depend on these.
enum Kind : int { IntKind = 0, FloatKind = 1, StringKind = 2 };

// The one table. SQLite keeps its definition in the schema as "CREATE TABLE " followed by this.
constexpr std::string_view TableShape = "prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)";
constexpr std::string_view TableIndex = "sqlite_autoindex_prefs_1";

std::string ErrorText(sqlite3* db, std::string_view during)
{
    return std::string(during) + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
}

int BindText(sqlite3_stmt* statement, int index, std::string_view text)
{
    // An empty view may have a null data pointer, which SQLite would bind as NULL rather than "".
    return sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                             SQLITE_STATIC);
}

std::string ColumnText(sqlite3_stmt* statement, int column)
{
    const auto* text = static_cast<const char*>(sqlite3_column_blob(statement, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

// The integrity report comes as lines; the log wants one short line.
std::string OneLine(std::string text)
{
    for (char& c : text)
        if (c == '\n')
            c = ';';
    return text.size() > 200 ? text.substr(0, 200) + "..." : text;
}

// Busy, locked, full or out of memory say nothing about the file itself: moving it aside would throw
// away a healthy store because of a passing condition.
bool FileIsAtFault(int code)
{
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_FULL:
    case SQLITE_NOMEM:
        return false;
    default:
        return true;
    }
}

std::string Timestamp()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix)
{
    std::filesystem::path result = path;
    result += std::string(suffix);
    return result;
}

// Moves the store and its WAL companions aside together, so the kept copy still opens with every
// committed write and a stale WAL can never be replayed into the fresh store.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, std::string& failure)
{
    const std::string stamp = ".corrupt-" + Timestamp();
    std::filesystem::path aside = WithSuffix(path, stamp);
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(aside, ec)); ++n)
        aside = WithSuffix(path, stamp + "-" + std::to_string(n));

    std::filesystem::rename(path, aside, ec);
    if (ec) {
        failure = "cannot move '" + path.string() + "' aside: " + ec.message();
        return std::nullopt;
    }
    for (const char* companion : {"-wal", "-shm"}) {
        const std::filesystem::path from = WithSuffix(path, companion);
        if (!std::filesystem::exists(std::filesystem::symlink_status(from, ec)))
            continue;
        std::filesystem::rename(from, WithSuffix(aside, companion), ec);
        if (ec) {
            failure = "cannot move '" + from.string() + "' aside: " + ec.message();
            return std::nullopt;
        }
    }
    return aside;
}

} // namespace

struct SqlitePrefsStore::OpenResult {
    std::unique_ptr<SqlitePrefsStore> store;
    std::string error;
    bool fileAtFault = false;
};

SqlitePrefsStore::SqlitePrefsStore(std::filesystem::path path) : path_(std::move(path)) {}

SqlitePrefsStore::~SqlitePrefsStore()
{
    for (sqlite3_stmt* statement : {upsert_, delete_, deleteAll_})
        sqlite3_finalize(statement);
    // Closing checkpoints the WAL back into the main file; everything was already durable before.
    sqlite3_close_v2(db_);
}

std::unique_ptr<PrefsStore> SqlitePrefsStore::OpenOrRecover(const std::filesystem::path& path)
{
    OpenResult opened = TryOpen(path);
    if (opened.store)
        return std::move(opened.store);

    std::string failure = opened.error;
    std::error_code ec;
    if (opened.fileAtFault && std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
        if (const std::optional<std::filesystem::path> aside = MoveAside(path, failure)) {
            Log::Warning("Preference store '" + path.string() + "' is unusable (" + opened.error +
                         "); moved it aside to '" + aside->string() + "' and started a fresh one");
            OpenResult fresh = TryOpen(path);
            if (fresh.store)
                return std::move(fresh.store);
            failure = fresh.error;
        }
    }
    // The game plays on; only this run's preference changes are lost.
    Log::Error("Cannot open preference store '" + path.string() + "' (" + failure +
               "); keeping preferences in memory for this run");
    return PrefsStore::InMemory();
}

SqlitePrefsStore::OpenResult SqlitePrefsStore::TryOpen(const std::filesystem::path& path)
{
    OpenResult result;
    std::error_code ec;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ec); // a failure shows up as the open failing

    auto store = std::unique_ptr<SqlitePrefsStore>(new SqlitePrefsStore(path));
    const auto fail = [&](std::string error) {
        result.fileAtFault = FileIsAtFault(store->db_ ? sqlite3_extended_errcode(store->db_) : SQLITE_NOMEM);
        result.error = std::move(error);
        return std::move(result);
    };

    if (sqlite3_open_v2(path.c_str(), &store->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return fail(ErrorText(store->db_, "open"));
    sqlite3_extended_result_codes(store->db_, 1);
    // Another copy of the game may hold the write lock for a moment; wait rather than give up.
    sqlite3_busy_timeout(store->db_, 2000);

    // Opening is lazy: a file of random bytes is only noticed by the first statement that reads it.
    {
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(store->db_, "PRAGMA quick_check(3)", -1, &check, nullptr) != SQLITE_OK)
            return fail(ErrorText(store->db_, "integrity check"));
        const int rc = sqlite3_step(check);
        const std::string verdict = rc == SQLITE_ROW ? ColumnText(check, 0) : std::string();
        sqlite3_finalize(check);
        if (rc != SQLITE_ROW)
            return fail(ErrorText(store->db_, "integrity check"));
        if (verdict != "ok") {
            result.fileAtFault = true;
            result.error = "integrity check: " + OneLine(verdict);
            return result;
        }
    }

    // Everything that can find the file unusable runs before anything is written to it, so a file moved
    // aside is still the file the player had.
    if (std::string error = store->CheckSchema(); !error.empty())
        return fail(std::move(error));
    if (std::string error = store->Prepare(); !error.empty())
        return fail(std::move(error));
    if (std::string error = store->LoadAll(); !error.empty())
        return fail(std::move(error));

    // In WAL mode a commit is complete once its frames are written to the WAL file, and synchronous=NORMAL
    // skips the fsync on each commit: a killed or crashed process loses nothing it committed, because the
    // data is already in the OS. Only a power cut can drop the last few commits, and even then the file
    // stays consistent. FULL would add an fsync per preference write, which phones pay for in stutter.
    if (sqlite3_exec(store->db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr) !=
        SQLITE_OK)
        return fail(ErrorText(store->db_, "journal setup"));
    // A header that marks the file read-only would make every later write fail for good.
    if (sqlite3_db_readonly(store->db_, "main") != 0)
        return fail("the file opens read-only");
    result.store = std::move(store);
    return result;
}

std::string SqlitePrefsStore::CheckSchema()
{
    // Only our own table may stand on the name: another shape, an extra index, a trigger or a view could
    // refuse or quietly drop every later write, and the player's progress with it.
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT type, name, sql FROM sqlite_master WHERE tbl_name = 'prefs' COLLATE NOCASE", -1,
                           &query, nullptr) != SQLITE_OK)
        return ErrorText(db_, "schema");
    std::string problem;
    int rc = SQLITE_OK;
    while (problem.empty() && (rc = sqlite3_step(query)) == SQLITE_ROW) {
        const std::string type = ColumnText(query, 0);
        const std::string name = ColumnText(query, 1);
        const bool ours = (type == "table" && ColumnText(query, 2) == "CREATE TABLE " + std::string(TableShape)) ||
                          (type == "index" && name == TableIndex && sqlite3_column_type(query, 2) == SQLITE_NULL);
        if (!ours)
            problem = "schema: an unexpected " + OneLine(type) + " '" + OneLine(name) + "' on the preference table";
    }
    if (problem.empty() && rc != SQLITE_DONE)
        problem = ErrorText(db_, "schema");
    sqlite3_finalize(query);
    return problem;
}

std::string SqlitePrefsStore::Prepare()
{
    const std::string create = "CREATE TABLE IF NOT EXISTS " + std::string(TableShape);
    if (sqlite3_exec(db_, create.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        return ErrorText(db_, "create table");
    const struct {
        sqlite3_stmt** statement;
        const char* sql;
    } statements[] = {
        {&upsert_, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"},
        {&delete_, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM prefs"},
    };
    for (const auto& [statement, sql] : statements) {
        // Persistent: they live as long as the store and are reused for every write.
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) != SQLITE_OK)
            return ErrorText(db_, "prepare");
    }
    return {};
}

std::string SqlitePrefsStore::LoadAll()
{
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &select, nullptr) != SQLITE_OK)
        return ErrorText(db_, "read");
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const std::string key = ColumnText(select, 0);
        const int kind = sqlite3_column_int(select, 1);
        const int type = sqlite3_column_type(select, 2);
        if (kind == IntKind && type == SQLITE_INTEGER) {
            const sqlite3_int64 value = sqlite3_column_int64(select, 2);
            if (value >= INT_MIN && value <= INT_MAX) {
                Store(key, static_cast<int>(value));
                continue;
            }
        } else if (kind == FloatKind && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            Store(key, static_cast<float>(sqlite3_column_double(select, 2)));
            continue;
        } else if (kind == StringKind && (type == SQLITE_TEXT || type == SQLITE_BLOB)) {
            Store(key, ColumnText(select, 2));
            continue;
        }
        // A row edited by hand is not worth losing the whole store over.
        Log::Warning("Preference store '" + path_.string() + "': ignoring key '" + key + "' with an unreadable value");
    }
    sqlite3_finalize(select);
    return rc == SQLITE_DONE ? std::string() : ErrorText(db_, "read");
}

void SqlitePrefsStore::Run(sqlite3_stmt* statement, std::string_view what, std::string_view key)
{
    // Autocommit: each statement is its own transaction, durable when step returns.
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE)
        StorageSync::Committed();
    else
        Log::Error("Preference store '" + path_.string() + "': cannot " + std::string(what) +
                   (key.empty() ? std::string() : " '" + std::string(key) + "'") + ": " + sqlite3_errmsg(db_) +
                   "; the change lasts only for this run");
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

void SqlitePrefsStore::Save(std::string_view key, int kind)
{
    // The caller has bound the value (parameter 3).
    BindText(upsert_, 1, key);
    sqlite3_bind_int(upsert_, 2, kind);
    Run(upsert_, "save", key);
}

void SqlitePrefsStore::SetInt(std::string_view key, int value)
{
    sqlite3_bind_int(upsert_, 3, value);
    Save(key, IntKind);
    MemoryPrefsStore::SetInt(key, value);
}

void SqlitePrefsStore::SetFloat(std::string_view key, float value)
{
    sqlite3_bind_double(upsert_, 3, value);
    Save(key, FloatKind);
    MemoryPrefsStore::SetFloat(key, value);
}

void SqlitePrefsStore::SetString(std::string_view key, std::string_view value)
{
    BindText(upsert_, 3, value);
    Save(key, StringKind);
    MemoryPrefsStore::SetString(key, value);
}

void SqlitePrefsStore::DeleteKey(std::string_view key)
{
    BindText(delete_, 1, key);
    Run(delete_, "delete", key);
    MemoryPrefsStore::DeleteKey(key);
}

void SqlitePrefsStore::DeleteAll()
{
    Run(deleteAll_, "delete all keys", {});
    MemoryPrefsStore::DeleteAll();
}

} // namespace Engine
