/*
 * Checks a key-value preference store through its public calls, both held in memory and backed by
 * a file. The slot tests run once for each kind of store, while the file tests close a store and
 * open the same path again, so what the second one reads must have come from disk. The damage
 * tests put bytes at that path before opening it, then look for a renamed copy and for captured
 * log lines. The last test works on the process-wide current store, which outlives a test, and
 * ends by resetting it with null.
 */
#include "engine/prefs/PrefsStore.h"

#include "engine/log/LogCapture.h"
#include "support/ReadWholeFile.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <unistd.h>
#include <variant>
#include <vector>

namespace Engine {
namespace {

namespace fs = std::filesystem;
using Log::Level;
using TestSupport::ReadWholeFile;

// The stream is a temporary, so it is flushed and closed when the statement ends, before a caller
// opens the same path. Binary mode keeps the bytes exact.
void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The standard fixes the output of mt19937 for a given seed, so the same garbage comes back on
// each run and a failure can be repeated.
std::string RandomBytes(std::size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random() & 0xff);
    return bytes;
}

class TempDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process id keep tests that run side by side in separate folders.
        dir_ = fs::temp_directory_path() /
               ("spirel_prefs_" + std::string(test->name()) + "_" + std::to_string(::getpid()));
        // A run that was killed skips TearDown, and process ids are reused, so old content may be
        // waiting here.
        fs::remove_all(dir_);
        // A parameterised test's name contains a slash, as in "/File", which adds a folder level;
        // the parents have to be created too.
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path StorePath() const { return dir_ / "prefs.sqlite3"; }

    // Matches on the full "prefs.sqlite3.corrupt-" prefix, so the store itself and SQLite's "-wal"
    // and "-shm" companions are not counted.
    std::vector<fs::path> AsideFiles() const
    {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_))
            if (entry.path().filename().string().starts_with("prefs.sqlite3.corrupt-"))
                found.push_back(entry.path());
        return found;
    }

    fs::path dir_;
};

// Slot semantics hold for both stores alike.
class PrefsStoreSlots : public TempDir, public ::testing::WithParamInterface<bool> {
protected:
    std::unique_ptr<PrefsStore> Open() { return GetParam() ? PrefsStore::OpenFile(StorePath()) : PrefsStore::InMemory(); }
};

TEST_P(PrefsStoreSlots, AKeyLivesInTheSlotItWasLastWrittenThrough)
{
    const auto store = Open();
    enum Slot { Int, Float, String };
    // Int comes twice so that the walk also returns to a slot the key has already left, with a
    // stale value being the risk.
    for (const Slot written : {Int, Float, String, Int}) {
        SCOPED_TRACE(written);
        switch (written) {
        case Int: store->SetInt("volume", 7); break;
        case Float: store->SetFloat("volume", 0.25f); break;
        case String: store->SetString("volume", "loud"); break;
        }
        // A getter for another slot yields its fallback and does not convert: after the float step
        // GetInt gives -1, not 0 from 0.25.
        EXPECT_EQ(store->GetInt("volume", -1), written == Int ? 7 : -1);
        EXPECT_EQ(store->GetFloat("volume", -1.0f), written == Float ? 0.25f : -1.0f);
        EXPECT_EQ(store->GetString("volume", "none"), written == String ? "loud" : "none");
        EXPECT_TRUE(store->HasKey("volume"));
        EXPECT_EQ(store->Keys(), std::vector<std::string>{"volume"});
    }
    EXPECT_FALSE(store->HasKey("Volume"));
    EXPECT_EQ(store->GetInt("missing", 3), 3);
}

TEST_P(PrefsStoreSlots, DeleteKeyAndDeleteAllForgetValues)
{
    const auto store = Open();
    store->SetInt("coins", 120);
    store->SetFloat("sensitivity", 1.5f);
    store->SetString("name", "Ada");
    store->DeleteKey("sensitivity");
    store->DeleteKey("never-written");
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"coins", "name"}));
    EXPECT_FALSE(store->HasKey("sensitivity"));
    EXPECT_EQ(store->GetFloat("sensitivity", 9.0f), 9.0f);
    store->DeleteAll();
    EXPECT_TRUE(store->Keys().empty());
    EXPECT_EQ(store->GetInt("coins", 0), 0);
    store->SetInt("coins", 5); // still usable after DeleteAll
    EXPECT_EQ(store->GetInt("coins", 0), 5);
}

INSTANTIATE_TEST_SUITE_P(Stores, PrefsStoreSlots, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "File" : "Memory"; });

using PrefsFile = TempDir;

TEST_F(PrefsFile, ValuesSurviveReopeningTheFile)
{
    using Value = std::variant<int, float, std::string>;
    // Chosen for the edges of storage: 1.0e-38f lies below the smallest normal float, -3.4e38f is
    // close to the largest magnitude, and 0.1f has no exact binary form, yet all are compared
    // exactly later. The "nul" value passes its length, 3, because a plain literal would end at
    // the zero byte.
    const std::vector<std::pair<std::string, Value>> cases = {
        {"int_min", INT_MIN},
        {"int_max", INT_MAX},
        {"tenth", 0.1f},
        {"tiny", 1.0e-38f},
        {"huge", -3.4e38f},
        {"", std::string("empty key")},
        {"empty_value", std::string()},
        {"it's'); DROP TABLE prefs; --", std::string("quote \" and ' inside")},
        {"nul", std::string("a\0b", 3)},
        {"unicode_\xC3\xA9", std::string("\xE2\x9C\x93 done")},
        {"record", std::string(R"({"best":12.5,"levels":[1,2]})")},
    };
    {
        // The inner scope destroys this store before the path is opened again.
        const auto store = PrefsStore::OpenFile(StorePath());
        for (const auto& [key, value] : cases) {
            if (const int* i = std::get_if<int>(&value))
                store->SetInt(key, *i);
            else if (const float* f = std::get_if<float>(&value))
                store->SetFloat(key, *f);
            else
                store->SetString(key, std::get<std::string>(value));
        }
        store->SetInt("overwritten", 1);
        store->SetString("overwritten", "now a string");
        store->SetInt("deleted", 1);
        store->DeleteKey("deleted");
    }
    const auto store = PrefsStore::OpenFile(StorePath());
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE(key);
        if (const int* i = std::get_if<int>(&value))
            EXPECT_EQ(store->GetInt(key, 0), *i);
        else if (const float* f = std::get_if<float>(&value))
            EXPECT_EQ(store->GetFloat(key, 0.0f), *f);
        else
            EXPECT_EQ(store->GetString(key, "default"), std::get<std::string>(value));
    }
    EXPECT_EQ(store->GetString("overwritten"), "now a string");
    EXPECT_EQ(store->GetInt("overwritten", -1), -1);
    EXPECT_FALSE(store->HasKey("deleted"));
    // Eleven cases plus "overwritten" make 12 keys; "deleted" must not add a thirteenth.
    EXPECT_EQ(store->Keys().size(), cases.size() + 1);

    // Bytes 18 and 19 of the header are 2 once the file is in WAL mode.
    const std::string header = ReadWholeFile(StorePath()).substr(0, 20);
    // Must stop the test on a short read, since the next lines index bytes 18 and 19.
    ASSERT_EQ(header.size(), 20u);
    EXPECT_EQ(header[18], 2);
    EXPECT_EQ(header[19], 2);

    store->DeleteAll();
    // Opens a second store while the first is still alive, so the deletion has to be visible
    // without waiting for a close.
    EXPECT_TRUE(PrefsStore::OpenFile(StorePath())->Keys().empty());
}

TEST_F(PrefsFile, CorruptFileIsMovedAsideAndAFreshStoreTakesItsPlace)
{
    // Builds a genuine database and then ruins bytes 4096 to 8191 only. Page 1 with the file
    // header stays intact, so checking the header alone would not reveal the damage.
    const auto smashedStore = [this] {
        {
            const auto store = PrefsStore::OpenFile(StorePath());
            for (int i = 0; i < 300; ++i)
                store->SetString("level_" + std::to_string(i), std::string(40, 'x'));
        }
        // Read after the store is gone: in WAL mode, recent writes can sit in the side file until
        // the last connection closes.
        std::string bytes = ReadWholeFile(StorePath());
        // Page 2 holds the root of the prefs table; the default page size is 4096.
        bytes.replace(4096, 4096, RandomBytes(4096, 7));
        return bytes;
    };
    // The header literal needs its explicit length of 16 to keep the zero byte; with 8176 random
    // bytes it comes to 8192, two pages of 4096.
    const struct {
        const char* name;
        std::function<std::string()> bytes;
    } cases[] = {
        {"random bytes", [] { return RandomBytes(8192, 1); }},
        {"header then garbage", [] { return std::string("SQLite format 3\0", 16) + RandomBytes(8176, 2); }},
        {"smashed table page", smashedStore},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the folder so that the single aside file expected below belongs to this case.
        for (const auto& entry : fs::directory_iterator(dir_))
            fs::remove_all(entry.path());
        const std::string original = c.bytes();
        ASSERT_GT(original.size(), 8000u);
        WriteBytes(StorePath(), original);

        LogCapture capture;
        {
            const auto store = PrefsStore::OpenFile(StorePath());
            EXPECT_TRUE(store->Keys().empty());
            store->SetInt("coins", 42);
        }
        const std::vector<fs::path> aside = AsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        // The damaged file must be kept byte for byte, so that its content could still be
        // recovered.
        EXPECT_EQ(ReadWholeFile(aside[0]), original);
        EXPECT_TRUE(capture.Contains(Level::Warning, StorePath().string()));
        EXPECT_TRUE(capture.Contains(Level::Warning, aside[0].string()));

        capture.Clear();
        // The second open must find a healthy file: the value is there, nothing is logged and no
        // further copy is set aside.
        EXPECT_EQ(PrefsStore::OpenFile(StorePath())->GetInt("coins", 0), 42);
        EXPECT_TRUE(capture.Lines().empty());
        EXPECT_EQ(AsideFiles().size(), 1u);
    }
}

TEST_F(PrefsFile, UnopenablePathFallsBackToMemoryWithAWarning)
{
    // A regular file stands where the parent folder would be, so neither the folder nor the
    // database can be created.
    WriteBytes(dir_ / "blocker", "a file where a folder should be");
    const fs::path path = dir_ / "blocker" / "prefs.sqlite3";
    LogCapture capture;
    const auto store = PrefsStore::OpenFile(path);
    EXPECT_TRUE(capture.Contains(Level::Warning, path.string()));
    store->SetInt("coins", 3);
    EXPECT_EQ(store->GetInt("coins", 0), 3);
    EXPECT_EQ(ReadWholeFile(dir_ / "blocker"), "a file where a folder should be");
}

TEST(PrefsCurrent, StartsInMemoryAndCanBeReplaced)
{
    PrefsStore::Current().SetInt("coins", 9);
    EXPECT_EQ(PrefsStore::Current().GetInt("coins", 0), 9);

    auto replacement = PrefsStore::InMemory();
    // The raw pointer is taken before the move, which leaves the unique_ptr null.
    PrefsStore* const expected = replacement.get();
    PrefsStore::SetCurrent(std::move(replacement));
    EXPECT_EQ(&PrefsStore::Current(), expected);
    EXPECT_FALSE(PrefsStore::Current().HasKey("coins"));

    // Null is a valid argument: Current must still return a usable store afterwards.
    PrefsStore::SetCurrent(nullptr);
    EXPECT_FALSE(PrefsStore::Current().HasKey("coins"));
}

} // namespace
} // namespace Engine
