#include "engine/analytics/EventsJournal.h"
#include "engine/analytics/IAnalyticsSdk.h"
#include "engine/analytics/ISocialSdk.h"
#include "engine/analytics/JsonLinesAnalyticsSdk.h"
#include "engine/analytics/JsonLinesSocialSdk.h"
#include "engine/json/JsonSerializer.h"
#include "engine/log/LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

namespace Engine {
namespace {

namespace fs = std::filesystem;
using Log::Level;

class EventsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process id keep tests that run at the same time out of each other's
        // folders.
        dir_ = fs::temp_directory_path() /
               ("spirel_events_" + std::string(test->name()) + "_" + std::to_string(::getpid()));
        // Clears what an earlier run with the same process id may have left behind.
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The journal's lines, from the file or from memory.
    static std::vector<std::string> Lines(const EventsJournal& journal)
    {
        // An empty path means that the journal has no directory and holds its lines in memory.
        if (journal.FilePath().empty())
            return journal.Events();
        std::vector<std::string> lines;
        std::ifstream in(journal.FilePath());
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // The line without its time, after checking the time is an ISO UTC stamp.
    static std::string WithoutTime(const std::string& line)
    {
        JsonValue value = JsonSerializer::FromJson(line);
        const JsonValue* time = value.Find("time");
        // ADD_FAILURE does not end the test, so the unchanged line is returned and the caller's
        // comparison goes on.
        if (!time) {
            ADD_FAILURE() << "no time in " << line;
            return line;
        }
        EXPECT_TRUE(std::regex_match(time->AsString(), std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")))
            << line;
        // A reference into value, so erasing the member here changes what is serialized below.
        JsonValue::Object& members = value.AsObject();
        std::erase_if(members, [](const JsonValue::Member& member) { return member.first == "time"; });
        return JsonSerializer::ToJson(value);
    }

    fs::path dir_;
};

TEST_F(EventsFile, SentEventsAppendOneLineEachInOrderWithParametersAsReported)
{
    for (const bool toFile : {false, true}) {
        SCOPED_TRACE(toFile ? "file" : "memory");
        EventsJournal journal;
        if (toFile) {
            // The directory is set first because FilePath depends on it; the folder is then made
            // by hand so that a line can be put there before the SDK writes.
            journal.SetDirectory(dir_ / "data");
            fs::create_directories(dir_ / "data");
            std::ofstream(journal.FilePath()) << R"({"event":"from_an_earlier_run"})" << '\n';
        }
        JsonLinesAnalyticsSdk sdk(journal);
        sdk.ReportEvent("level_start", {{"level_number", 1}, {"level_count", 1}});
        sdk.ReportEvent("level_end", {{"result", "win"}, {"zone", 3}, {"coins", -12}});
        // Counted after two reports but before the first send: 0 in memory, 1 in the file. If
        // reporting wrote at once, those two lines would already be counted and the total of
        // before + 3 would not be reached.
        const std::size_t before = Lines(journal).size();
        sdk.SendEventsBuffer();
        sdk.ReportEvent("app_launch", {});
        sdk.SendEventsBuffer();
        sdk.SendEventsBuffer(); // nothing queued: nothing written

        std::vector<std::string> lines = Lines(journal);
        ASSERT_EQ(lines.size(), before + 3);
        EXPECT_EQ(WithoutTime(lines[before]), R"({"event":"level_start","params":{"level_number":1,"level_count":1}})");
        EXPECT_EQ(WithoutTime(lines[before + 1]),
                  R"({"event":"level_end","params":{"result":"win","zone":3,"coins":-12}})");
        EXPECT_EQ(WithoutTime(lines[before + 2]), R"({"event":"app_launch","params":{}})");
        if (toFile) {
            // The earlier run's line is still first, so the journal appends and does not truncate.
            EXPECT_EQ(lines[0], R"({"event":"from_an_earlier_run"})");
        }
    }
}

TEST_F(EventsFile, ActivationLineFollowsInitAndLandsInTheSameFile)
{
    EventsJournal journal(dir_); // the folder does not exist yet: the first write makes it
    JsonLinesAnalyticsSdk analytics(journal);
    JsonLinesSocialSdk social(journal);

    LogCapture capture;
    // The refused call must leave no line behind either; the count of two lines at the end depends
    // on that.
    social.ActivateApp(); // before Init: refused
    EXPECT_TRUE(capture.Contains(Level::Warning, "before Init"));
    EXPECT_FALSE(social.IsInitialized());

    int completions = 0;
    // The completion callback runs before Init returns, as the count is checked right after it.
    social.Init([&] { ++completions; }, [](bool) { ADD_FAILURE() << "the stand-in has no overlay"; });
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(social.IsInitialized());
    analytics.ReportEvent("app_launch", {{"first", 1}});
    // Sent before ActivateApp, so that the queued event lands ahead of the activation line.
    analytics.SendEventsBuffer();
    social.ActivateApp();

    const std::vector<std::string> lines = Lines(journal);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(WithoutTime(lines[0]), R"({"event":"app_launch","params":{"first":1}})");
    EXPECT_EQ(WithoutTime(lines[1]), R"({"event":"activate_app"})");
}

TEST_F(EventsFile, UnwritableFileLogsAWarningAndTheGameGoesOn)
{
    // A plain file now occupies the folder's path, so neither the folder nor the journal file
    // inside it can be created.
    std::ofstream(dir_.string()) << "a file where the data folder should be";
    EventsJournal journal(dir_);
    JsonLinesAnalyticsSdk sdk(journal);
    LogCapture capture;
    sdk.ReportEvent("level_start", {{"level_number", 1}});
    sdk.SendEventsBuffer();
    // The warning has to name the full path, so that whoever reads the log knows which file
    // failed.
    EXPECT_TRUE(capture.Contains(Level::Warning, (dir_ / "events.jsonl").string()));
    fs::remove(dir_);
}

TEST_F(EventsFile, ACutOffLastLineIsEndedBeforeTheNextLineSoEveryWholeLineStillParses)
{
    const std::string whole = R"({"event":"level_start","time":"2024-06-11T10:15:00.123Z"})";
    // In the first case one whole line, a 20-character fragment and the new line make 3 lines. The
    // fragment stays in the file as a line of its own; it is neither repaired nor removed.
    const struct {
        const char* name;
        std::string before;
        std::size_t lines; ///< lines in the file afterwards, the new one included
        bool warned;
    } cases[] = {
        {"cut off mid-line", whole + "\n" + whole.substr(0, 20), 3, true},
        {"only a cut-off line", whole.substr(0, 5), 2, true},
        {"whole lines", whole + "\n", 2, false},
        {"empty file", "", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh folder, or the file would still be there from the case before.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::ofstream(dir_ / "events.jsonl", std::ios::binary) << c.before;
        EventsJournal journal(dir_);
        LogCapture capture;
        // Goes straight to the journal, without an SDK's queue in between.
        journal.Append({EventsJournal::EventLine("level_end", JsonValue(), {})});
        EXPECT_EQ(capture.Contains(Level::Warning, "cut-off line"), c.warned);
        const std::vector<std::string> lines = Lines(journal);
        ASSERT_EQ(lines.size(), c.lines);
        // Without a line break after the fragment, the new event would be glued to it and this
        // parse would fail.
        EXPECT_EQ(JsonSerializer::FromJson(lines.back()).Find("event")->AsString(), "level_end");
        if (c.lines > 1) {
            // With no line break in the earlier text, find returns npos and substr takes all of
            // it, so the fragment itself is expected as the first line.
            EXPECT_EQ(lines.front(), c.before.substr(0, c.before.find('\n')));
        }
    }
}

TEST(EventsCurrent, DefaultStandInsWriteToTheSharedJournal)
{
    // The lines are read from memory below, which works only while the shared journal has no
    // directory.
    ASSERT_TRUE(EventsJournal::Shared().FilePath().empty()) << "no directory set in this test binary";
    // The shared journal outlives single tests, so lines are counted from what it already holds.
    const std::size_t before = EventsJournal::Shared().Events().size();
    IAnalyticsSdk::Current().ReportEvent("level_start", {{"level_number", 2}});
    IAnalyticsSdk::Current().SendEventsBuffer();
    // Both callbacks are empty here, and Init must still get far enough for the activation line to
    // be written.
    ISocialSdk::Current().Init({}, {});
    ISocialSdk::Current().ActivateApp();
    const std::vector<std::string> lines = EventsJournal::Shared().Events();
    ASSERT_EQ(lines.size(), before + 2);
    EXPECT_EQ(JsonSerializer::FromJson(lines[before]).Find("event")->AsString(), "level_start");
    EXPECT_EQ(JsonSerializer::FromJson(lines[before + 1]).Find("event")->AsString(), "activate_app");

    struct Silent final : IAnalyticsSdk {
        void ReportEvent(std::string_view, const Parameters&) override {}
        void SendEventsBuffer() override {}
    };
    auto silent = std::make_unique<Silent>();
    // Taken before the move, which leaves the unique_ptr empty.
    IAnalyticsSdk* const expected = silent.get();
    IAnalyticsSdk::SetCurrent(std::move(silent));
    EXPECT_EQ(&IAnalyticsSdk::Current(), expected);
    IAnalyticsSdk::SetCurrent(nullptr);
    EXPECT_NE(dynamic_cast<JsonLinesAnalyticsSdk*>(&IAnalyticsSdk::Current()), nullptr);
}

} // namespace
} // namespace Engine
