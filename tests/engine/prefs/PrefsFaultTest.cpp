// The store under the faults a player's machine has: a full disk, shared memory that cannot grow, a file
// it may not write, a file of another user, a damaged index. Progress is never thrown away, and what was
// played while the fault lasted is saved once it ends.
#include "engine/prefs/FaultVfs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/prefs/SqlitePrefsStore.h"

#include "engine/log/LogCapture.h"
#include "support/ReadWholeFile.h"
#include "support/RunProcess.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace Engine {
namespace {

namespace fs = std::filesystem;
using Log::Level;
using TestSupport::ReadWholeFile;

int CountAt(const LogCapture& capture, Level level)
{
    const auto lines = capture.Lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const auto& l) { return l.level == level; }));
}

/// A record big enough that no few kilobytes of free space can take it.
const std::string Record = std::string(64 * 1024, 'r');

class PrefsFault : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = test->name();
        std::replace(name.begin(), name.end(), '/', '_');
        dir_ = fs::temp_directory_path() / ("spirel_prefs_fault_" + name + "_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const auto store = PrefsStore::OpenFile(Path());
        store->SetInt("Level_d_int", 40);
        store->SetInt("LevelCount_d_int", 39);
        store->SetString("Record", "best 12.5");
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::permissions(Path(), fs::perms::owner_read | fs::perms::owner_write, ec);
        fs::remove_all(dir_);
    }

    fs::path Path() const { return dir_ / "prefs.sqlite3"; }
    /// Every file in the folder but the store's own: nothing may be moved aside for a passing fault.
    std::vector<std::string> Others() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (name != "prefs.sqlite3" && name != "prefs.sqlite3-wal" && name != "prefs.sqlite3-shm")
                names.push_back(name);
        }
        return names;
    }
    void ExpectProgressSavedAfterTheFault(int level)
    {
        LogCapture capture;
        const auto store = PrefsStore::OpenFile(Path());
        EXPECT_EQ(store->GetInt("Level_d_int", 0), level);
        EXPECT_EQ(store->GetString("Record"), Record);
        EXPECT_EQ(store->GetInt("Coins_d_int", 0), 1300);
        EXPECT_EQ(store->GetInt("LevelCount_d_int", 0), 39);
        EXPECT_TRUE(capture.Lines().empty());
        EXPECT_TRUE(Others().empty());
    }

    fs::path dir_;
};

struct FaultCase {
    const char* name;
    std::int64_t freeBytes = -1;
    bool shmFails = false;
    bool readOnly = false;
    /// The fault starts while the game plays rather than before it opens the store.
    bool midRun = false;
};

class PrefsFaults : public PrefsFault, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(PrefsFaults, ProgressIsKeptAndSavedOnceTheFaultEnds)
{
    const FaultCase& c = GetParam();
    Testing::FaultVfs vfs;
    const auto fault = [&] {
        vfs.freeBytes = c.freeBytes;
        vfs.shmFails = c.shmFails;
        vfs.readOnly = c.readOnly;
    };
    const std::string before = ReadWholeFile(Path());
    LogCapture capture;
    if (!c.midRun)
        fault();
    auto store = PrefsStore::OpenFile(Path());
    if (c.midRun)
        fault();
    EXPECT_EQ(store->GetInt("Level_d_int", 0), 40);
    // A few races' worth of writes while the fault lasts.
    store->SetInt("Level_d_int", 41);
    store->SetString("Record", Record);
    store->SetInt("LevelCount_d_int", 40);
    store->DeleteKey("LevelCount_d_int");
    store->SetInt("LevelCount_d_int", 39);
    EXPECT_EQ(store->GetInt("Level_d_int", 0), 41);
    EXPECT_EQ(store->GetString("Record"), Record);
    EXPECT_GT(vfs.refused, 0) << "the fault never bit";
    EXPECT_FALSE(dynamic_cast<SqlitePrefsStore&>(*store).Saved());
    EXPECT_EQ(CountAt(capture, Level::Warning), 1);
    EXPECT_TRUE(capture.Contains(Level::Warning, Path().string()));
    EXPECT_EQ(CountAt(capture, Level::Error), 0);
    EXPECT_TRUE(Others().empty());
    if (!c.midRun && c.freeBytes < 0) {
        EXPECT_EQ(ReadWholeFile(Path()), before); // not a byte written
    }

    vfs.Heal();
    store->SetInt("Coins_d_int", 1300);
    EXPECT_TRUE(dynamic_cast<SqlitePrefsStore&>(*store).Saved());
    EXPECT_TRUE(capture.Contains(Level::Info, "takes writes again"));
    store.reset();
    ExpectProgressSavedAfterTheFault(41);
}

INSTANTIATE_TEST_SUITE_P(Faults, PrefsFaults,
                         ::testing::Values(FaultCase{"disk_full_nothing_free", 0},
                                           FaultCase{"disk_full_1KiB_free", 1024},
                                           FaultCase{"disk_full_30KiB_free", 30 * 1024},
                                           FaultCase{"disk_fills_while_playing", 4096, false, false, true},
                                           FaultCase{"shared_memory_cannot_grow", -1, true},
                                           FaultCase{"under_32KiB_free_so_shared_memory_cannot_grow", 16 * 1024, true},
                                           FaultCase{"read_only_file", -1, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A real full disk, where the machine lets a test make one: a 1 MiB tmpfs in a mount namespace of its
// own (root), filled to leave a few KiB. Under 32 KiB SQLite cannot even grow its shared memory.
TEST_F(PrefsFault, ARealFullDiskAtSeveralFreeSizesKeepsProgressAndSavesOnceThereIsRoom)
{
    if (::geteuid() != 0 || TestSupport::RunProcess("unshare -m --propagation private true").exitCode != 0)
        GTEST_SKIP() << "needs root to mount a small file system of its own";
    const struct {
        int freeKiB;
        bool heldBack; ///< whether the fault bit: the 64 KiB record does not fit
    } cases[] = {{0, true}, {4, true}, {16, true}, {31, true}, {48, true}, {512, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.freeKiB) + " KiB free");
        const fs::path mount = dir_ / ("disk-" + std::to_string(c.freeKiB));
        fs::create_directories(mount);
        const std::string store = (mount / "prefs.sqlite3").string();
        const std::string writer = std::string(SPIREL_PREFS_CRASH_WRITER) + " " + store;
        const auto run = TestSupport::RunProcess(
            "unshare -m --propagation private sh -c 'mount -t tmpfs -o size=1m tmpfs " + mount.string() + " && " +
            writer + " set Level_d_int 40 >/dev/null && " + writer + " fill " + std::to_string(c.freeKiB) + "'");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("held_back=" + std::to_string(c.heldBack) +
                                  " saved=1 level=41 coins=1300 record=65536 aside=0"),
                  std::string::npos)
            << run.output;
        EXPECT_EQ(run.output.find("corrupt"), std::string::npos) << run.output;
    }
}

// The real thing, where the machine can show it: a file of mode 0444 for a user, and a file of another
// user for root (the writer runs as nobody).
TEST_F(PrefsFault, AFileTheGameMayNotWriteIsLeftAsItIsAndSavedOnceItMay)
{
    const std::string before = ReadWholeFile(Path());
    if (::geteuid() != 0) {
        fs::permissions(Path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        {
            LogCapture capture;
            const auto store = PrefsStore::OpenFile(Path());
            EXPECT_EQ(store->GetInt("Level_d_int", 0), 40);
            store->SetInt("Level_d_int", 41);
            store->SetString("Record", Record);
            EXPECT_EQ(CountAt(capture, Level::Warning), 1);
            EXPECT_TRUE(capture.Contains(Level::Warning, "read-only"));
            EXPECT_EQ(ReadWholeFile(Path()), before);
            EXPECT_TRUE(Others().empty());
            fs::permissions(Path(), fs::perms::owner_read | fs::perms::owner_write);
            store->SetInt("Coins_d_int", 1300);
        }
        ExpectProgressSavedAfterTheFault(41);
        return;
    }
    // Root: the file and its folder belong to root, the game runs as nobody.
    const std::string writer = std::string("setpriv --reuid=65534 --regid=65534 --clear-groups ") +
                               SPIREL_PREFS_CRASH_WRITER + " " + Path().string() + " set Level_d_int 41";
    if (TestSupport::RunProcess("setpriv --reuid=65534 --regid=65534 --clear-groups true").exitCode != 0)
        GTEST_SKIP() << "setpriv cannot switch to nobody here";
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    const auto refused = TestSupport::RunProcess(writer);
    EXPECT_EQ(refused.exitCode, 0) << refused.output;
    EXPECT_NE(refused.output.find("Level_d_int=41"), std::string::npos) << refused.output;
    EXPECT_NE(refused.output.find("cannot be saved"), std::string::npos) << refused.output;
    EXPECT_EQ(ReadWholeFile(Path()), before);
    EXPECT_TRUE(Others().empty());

    // Handed over to that user, the same game saves.
    ASSERT_EQ(::chown(dir_.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chown(Path().c_str(), 65534, 65534), 0);
    const auto saved = TestSupport::RunProcess(writer);
    EXPECT_EQ(saved.exitCode, 0) << saved.output;
    EXPECT_EQ(saved.output.find("cannot"), std::string::npos) << saved.output;
    EXPECT_EQ(PrefsStore::OpenFile(Path())->GetInt("Level_d_int", 0), 41);
}

// An index out of step with its table passes a quick check, and then fails every save.
TEST_F(PrefsFault, ACorruptIndexIsFoundAtOpenAndEveryReadableValueKept)
{
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(Path().c_str(), &db), SQLITE_OK);
        sqlite3_stmt* root = nullptr;
        sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_prefs_1'", -1, &root,
                           nullptr);
        ASSERT_EQ(sqlite3_step(root), SQLITE_ROW);
        const int page = sqlite3_column_int(root, 0);
        sqlite3_finalize(root);
        sqlite3_close(db);
        // The index's copy of one key changes; the table's stays.
        std::string bytes = ReadWholeFile(Path());
        const std::size_t at = bytes.find("Level_d_int", static_cast<std::size_t>(page - 1) * 4096);
        ASSERT_NE(at, std::string::npos);
        ASSERT_LT(at, static_cast<std::size_t>(page) * 4096);
        bytes[at + 10] = 'x';
        std::ofstream(Path(), std::ios::binary | std::ios::trunc) << bytes;
    }
    const std::string damaged = ReadWholeFile(Path());
    {
        LogCapture capture;
        const auto store = PrefsStore::OpenFile(Path());
        EXPECT_TRUE(capture.Contains(Level::Warning, "corrupt"));
        EXPECT_TRUE(capture.Contains(Level::Warning, "kept its 3 value(s)"));
        EXPECT_EQ(store->GetInt("Level_d_int", 0), 40);
        EXPECT_EQ(store->GetString("Record"), "best 12.5");
        capture.Clear();
        store->SetInt("Level_d_int", 41);
        store->SetString("Record", Record);
        store->SetInt("Coins_d_int", 1300);
        EXPECT_TRUE(dynamic_cast<SqlitePrefsStore&>(*store).Saved());
        EXPECT_TRUE(capture.Lines().empty());
    }
    const std::vector<std::string> aside = Others();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadWholeFile(dir_ / aside[0]), damaged);
    fs::remove(dir_ / aside[0]);
    ExpectProgressSavedAfterTheFault(41);
}

} // namespace
} // namespace Engine
