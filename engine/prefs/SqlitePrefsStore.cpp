#include "engine/prefs/SqlitePrefsStore.h"

#include "engine/core/StorageSync.h"
#include "engine/log/Log.h"

#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <ctime>
#include <optional>
#include <system_error>
#include <variant>

namespace Engine {
namespace {

// Stored in the kind column; never renumber, saved files depend on these.
enum Kind : int { IntKind = 0, FloatKind = 1, StringKind = 2 };

// The one table. SQLite keeps its definition in the schema as "CREATE TABLE " followed by this.
constexpr std::string_view TableShape = "prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)";
constexpr std::string_view TableIndex = "sqlite_autoindex_prefs_1";

std::string ErrorText(sqlite3* db, std::string_view during)
{
    if (!db)
        return std::string(during) + ": out of memory";
    // The extended code tells a shared-memory error from a read error, which share one message.
    const int code = sqlite3_extended_errcode(db);
    return std::string(during) + ": " + sqlite3_errmsg(db) +
           (code != (code & 0xff) ? " (SQLite code " + std::to_string(code) + ")" : std::string());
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

// Only SQLite's own word that the bytes are damaged, or not a database at all, condemns a file. Full
// disks, I/O and shared-memory errors, locks and permissions are conditions of the machine: the file
// itself is the player's progress and stays as it is.
bool ProvesCorrupt(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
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

SqlitePrefsStore::SqlitePrefsStore(std::filesystem::path path) : path_(std::move(path)) {}

SqlitePrefsStore::~SqlitePrefsStore()
{
    // One last try for changes a fault held back: the disk may have room again by now.
    Flush();
    // Closing checkpoints the WAL back into the main file; everything was already durable before.
    Disconnect();
}

bool SqlitePrefsStore::Saved() const { return pending_.empty() && !pendingDeleteAll_; }

std::unique_ptr<PrefsStore> SqlitePrefsStore::OpenOrRecover(const std::filesystem::path& path)
{
    auto store = std::unique_ptr<SqlitePrefsStore>(new SqlitePrefsStore(path));
    const Attempt opened = store->Connect(true);
    if (opened.outcome == Outcome::Corrupt) {
        store->Recover(opened.error, true);
    } else if (opened.outcome == Outcome::Fault) {
        std::error_code ec;
        const bool exists = std::filesystem::exists(path, ec);
        // A file that was read keeps its values in memory; one that could not be read is never
        // overwritten by this run, which started without them.
        store->writeBack_ = !exists || store->LoadReadOnly();
        store->Disconnect();
        store->Faulted(opened.error);
    }
    return store;
}

void SqlitePrefsStore::Disconnect()
{
    for (sqlite3_stmt** statement : {&upsert_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

SqlitePrefsStore::Attempt SqlitePrefsStore::Failed(std::string_view during) const
{
    const int code = db_ ? sqlite3_extended_errcode(db_) : SQLITE_NOMEM;
    return {ProvesCorrupt(code) ? Outcome::Corrupt : Outcome::Fault, ErrorText(db_, during)};
}

SqlitePrefsStore::Attempt SqlitePrefsStore::Connect(bool load)
{
    Disconnect();
    std::error_code ec;
    if (path_.has_parent_path())
        std::filesystem::create_directories(path_.parent_path(), ec); // a failure shows up as the open failing
    // A folder or device where the file belongs can never become the store.
    if (const auto status = std::filesystem::status(path_, ec);
        std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return {Outcome::Corrupt, "not a file"};

    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return Failed("open");
    sqlite3_extended_result_codes(db_, 1);
    // Another connection may hold the write lock for a moment; wait rather than give up.
    sqlite3_busy_timeout(db_, 2000);

    // Opening is lazy: a file of random bytes is only noticed by the first statement that reads it. The
    // full check walks every index too, so an index out of step with its table is found here, once,
    // rather than by every later save.
    {
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db_, "PRAGMA integrity_check(20)", -1, &check, nullptr) != SQLITE_OK) {
            // A plain error here is SQLite refusing the header or schema itself ("unsupported file
            // format"): no run of the game could ever read or write this file, so it counts as corrupt.
            Attempt failed = Failed("integrity check");
            if ((sqlite3_extended_errcode(db_) & 0xff) == SQLITE_ERROR)
                failed.outcome = Outcome::Corrupt;
            return failed;
        }
        int rc = sqlite3_step(check);
        std::string verdict;
        for (; rc == SQLITE_ROW; rc = sqlite3_step(check))
            verdict += (verdict.empty() ? "" : "\n") + ColumnText(check, 0);
        sqlite3_finalize(check);
        if (rc != SQLITE_DONE)
            return Failed("integrity check");
        if (verdict != "ok")
            return {Outcome::Corrupt, "integrity check: " + OneLine(verdict)};
    }

    // Everything that can find the file unusable runs before anything is written to it, so a file moved
    // aside is still the file the player had.
    bool hasTable = false;
    if (Attempt schema = CheckSchema(hasTable); schema.outcome != Outcome::Ok)
        return schema;
    if (load && hasTable)
        if (Attempt loaded = LoadAll(); loaded.outcome != Outcome::Ok)
            return loaded;
    // SQLite opens a file it may not write (its mode, its owner) read-only without a word.
    if (sqlite3_db_readonly(db_, "main") != 0)
        return {Outcome::Fault, "the file is read-only"};

    // In WAL mode a commit is complete once its frames are written to the WAL file, and synchronous=NORMAL
    // skips the fsync on each commit: a killed or crashed process loses nothing it committed, because the
    // data is already in the OS. Only a power cut can drop the last few commits, and even then the file
    // stays consistent. FULL would add an fsync per preference write, which phones pay for in stutter.
    if (sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr) != SQLITE_OK)
        return Failed("journal setup");
    return Prepare();
}

SqlitePrefsStore::Attempt SqlitePrefsStore::CheckSchema(bool& hasTable)
{
    // Only our own table may stand on the name: another shape, an extra index, a trigger or a view could
    // refuse or quietly drop every later write, and the player's progress with it.
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT type, name, sql FROM sqlite_master WHERE tbl_name = 'prefs' COLLATE NOCASE", -1,
                           &query, nullptr) != SQLITE_OK)
        return Failed("schema");
    Attempt problem;
    int rc = SQLITE_OK;
    while (problem.outcome == Outcome::Ok && (rc = sqlite3_step(query)) == SQLITE_ROW) {
        const std::string type = ColumnText(query, 0);
        const std::string name = ColumnText(query, 1);
        const bool table = type == "table" && ColumnText(query, 2) == "CREATE TABLE " + std::string(TableShape);
        hasTable = hasTable || table;
        if (!table && !(type == "index" && name == TableIndex && sqlite3_column_type(query, 2) == SQLITE_NULL))
            problem = {Outcome::Corrupt, "schema: an unexpected " + OneLine(type) + " '" + OneLine(name) +
                                             "' on the preference table"};
    }
    if (problem.outcome == Outcome::Ok && rc != SQLITE_DONE)
        problem = Failed("schema");
    sqlite3_finalize(query);
    return problem;
}

SqlitePrefsStore::Attempt SqlitePrefsStore::Prepare()
{
    const std::string create = "CREATE TABLE IF NOT EXISTS " + std::string(TableShape);
    if (sqlite3_exec(db_, create.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        return Failed("create table");
    const struct {
        sqlite3_stmt** statement;
        const char* sql;
    } statements[] = {
        {&upsert_, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"},
        {&delete_, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM prefs"},
    };
    for (const auto& [statement, sql] : statements) {
        // Persistent: they live as long as the connection and are reused for every write.
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) != SQLITE_OK)
            return Failed("prepare");
    }
    return {};
}

bool SqlitePrefsStore::StoreRow(sqlite3_stmt* row)
{
    const std::string key = ColumnText(row, 0);
    const int kind = sqlite3_column_int(row, 1);
    const int type = sqlite3_column_type(row, 2);
    if (kind == IntKind && type == SQLITE_INTEGER) {
        const sqlite3_int64 value = sqlite3_column_int64(row, 2);
        if (value >= INT_MIN && value <= INT_MAX) {
            Store(key, static_cast<int>(value));
            return true;
        }
    } else if (kind == FloatKind && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
        Store(key, static_cast<float>(sqlite3_column_double(row, 2)));
        return true;
    } else if (kind == StringKind && (type == SQLITE_TEXT || type == SQLITE_BLOB)) {
        Store(key, ColumnText(row, 2));
        return true;
    }
    return false;
}

SqlitePrefsStore::Attempt SqlitePrefsStore::LoadAll()
{
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &select, nullptr) != SQLITE_OK)
        return Failed("read");
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        // A row edited by hand is not worth losing the whole store over.
        if (!StoreRow(select))
            Log::Warning("Preference store '" + path_.string() + "': ignoring key '" + ColumnText(select, 0) +
                         "' with an unreadable value");
    }
    sqlite3_finalize(select);
    return rc == SQLITE_DONE ? Attempt{} : Failed("read");
}

bool SqlitePrefsStore::LoadReadOnly()
{
    // Plain read-only first, so a WAL with the last commits is read too; immutable (no locks, no
    // shared memory) where the folder allows no -shm file beside it.
    for (const std::string& uri :
         {"file:" + path_.string(), "file:" + path_.string() + "?immutable=1"}) {
        Disconnect();
        if (sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK)
            continue;
        sqlite3_extended_result_codes(db_, 1);
        bool hasTable = false;
        if (CheckSchema(hasTable).outcome == Outcome::Ok && (!hasTable || LoadAll().outcome == Outcome::Ok)) {
            Disconnect();
            return true;
        }
    }
    Disconnect();
    return false;
}

void SqlitePrefsStore::SalvageRows(const char* sql)
{
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &select, nullptr) == SQLITE_OK)
        while (sqlite3_step(select) == SQLITE_ROW)
            StoreRow(select);
    sqlite3_finalize(select);
}

void SqlitePrefsStore::Recover(const std::string& why, bool salvage)
{
    if (salvage && db_) {
        // The table itself, not its index, from both ends: a damaged page in the middle stops a scan,
        // not the rows on the far side of it.
        SalvageRows("SELECT key, kind, value FROM prefs NOT INDEXED ORDER BY rowid");
        SalvageRows("SELECT key, kind, value FROM prefs NOT INDEXED ORDER BY rowid DESC");
    }
    Disconnect();
    std::string failure;
    const std::optional<std::filesystem::path> aside = MoveAside(path_, failure);
    if (!aside) {
        writeBack_ = false;
        Faulted("the file is corrupt (" + why + ") and " + failure);
        return;
    }
    // What memory holds now is everything the fresh file is to have.
    pendingDeleteAll_ = true;
    for (const std::string& key : Keys())
        pending_.insert(key);
    Attempt fresh = Connect(false);
    if (fresh.outcome == Outcome::Ok)
        fresh = WritePending();
    const std::string kept = std::to_string(Keys().size()) + " value(s)";
    if (fresh.outcome != Outcome::Ok) {
        Disconnect();
        Faulted("the file was corrupt (" + why + "), moved aside to '" + aside->string() + "'; " + fresh.error);
        return;
    }
    pending_.clear();
    pendingDeleteAll_ = false;
    Log::Warning("Preference store '" + path_.string() + "' is corrupt (" + why + "); moved it aside to '" +
                 aside->string() + "' and kept its " + kept + " in a fresh one");
}

void SqlitePrefsStore::Faulted(const std::string& error)
{
    if (faulted_)
        return;
    faulted_ = true;
    if (writeBack_)
        Log::Warning("Preference store '" + path_.string() + "' cannot be saved (" + error +
                     "); playing on with every change kept in memory, saved once the file takes writes again");
    else
        Log::Warning("Preference store '" + path_.string() + "' cannot be read (" + error +
                     "); it is left as it is and this run's changes last only for this run");
}

SqlitePrefsStore::Attempt SqlitePrefsStore::WritePending()
{
    // One transaction: after a fault, every change held back goes in together or not at all.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return Failed("save");
    const auto step = [](sqlite3_stmt* statement) {
        const int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return rc == SQLITE_DONE;
    };
    bool ok = !pendingDeleteAll_ || step(deleteAll_);
    for (auto key = pending_.begin(); ok && key != pending_.end(); ++key) {
        const Value* value = Lookup(*key);
        if (!value) {
            BindText(delete_, 1, *key);
            ok = step(delete_);
            continue;
        }
        BindText(upsert_, 1, *key);
        if (const int* i = std::get_if<int>(value)) {
            sqlite3_bind_int(upsert_, 2, IntKind);
            sqlite3_bind_int(upsert_, 3, *i);
        } else if (const float* f = std::get_if<float>(value)) {
            sqlite3_bind_int(upsert_, 2, FloatKind);
            sqlite3_bind_double(upsert_, 3, *f);
        } else {
            sqlite3_bind_int(upsert_, 2, StringKind);
            BindText(upsert_, 3, std::get<std::string>(*value));
        }
        ok = step(upsert_);
    }
    ok = ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (ok) {
        StorageSync::Committed();
        return {};
    }
    const Attempt failed = Failed("save");
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return failed;
}

void SqlitePrefsStore::Flush()
{
    if (Saved() || !writeBack_)
        return;
    Attempt attempt;
    // After a fault the connection was dropped: a fresh one sees the file as it is now.
    if (!db_)
        attempt = Connect(false);
    if (attempt.outcome == Outcome::Ok)
        attempt = WritePending();
    if (attempt.outcome == Outcome::Corrupt) {
        Recover(attempt.error, false);
        return;
    }
    if (attempt.outcome == Outcome::Fault) {
        Disconnect();
        Faulted(attempt.error);
        return;
    }
    pending_.clear();
    pendingDeleteAll_ = false;
    if (faulted_) {
        faulted_ = false;
        Log::Info("Preference store '" + path_.string() + "' takes writes again: every change kept in memory is saved");
    }
}

void SqlitePrefsStore::Changed(std::string_view key)
{
    pending_.emplace(key);
    Flush();
}

void SqlitePrefsStore::SetInt(std::string_view key, int value)
{
    MemoryPrefsStore::SetInt(key, value);
    Changed(key);
}

void SqlitePrefsStore::SetFloat(std::string_view key, float value)
{
    MemoryPrefsStore::SetFloat(key, value);
    Changed(key);
}

void SqlitePrefsStore::SetString(std::string_view key, std::string_view value)
{
    MemoryPrefsStore::SetString(key, value);
    Changed(key);
}

void SqlitePrefsStore::DeleteKey(std::string_view key)
{
    MemoryPrefsStore::DeleteKey(key);
    Changed(key);
}

void SqlitePrefsStore::DeleteAll()
{
    MemoryPrefsStore::DeleteAll();
    pending_.clear();
    pendingDeleteAll_ = true;
    Flush();
}

} // namespace Engine
