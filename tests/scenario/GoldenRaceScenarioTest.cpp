#include "support/RunProcess.h"

#include "engine/json/JsonSerializer.h"
#include "engine/json/JsonValue.h"
#include "engine/prefs/PrefsStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using Engine::JsonSerializer;
using Engine::JsonValue;
using TestSupport::RunProcess;

// Seeded races replayed in the real executable on a frozen copy of the content, against the race lines
// and journal lines they gave when the golden file was written: work on speed must leave every race as
// it was. Only what the golden file holds is compared (the keys of each golden line, the journal's
// event types that appear in it), so lines and events added later do not break it.
//
// Regenerate after a change that is meant to change races:
//   SPIREL_UPDATE_GOLDEN=1 build/default/tests/scenario_tests --gtest_filter='*GoldenRaces*'
namespace {

const std::filesystem::path Fixtures = SPIREL_TEST_FIXTURES_DIR;
const std::filesystem::path GoldenContent = Fixtures / "golden-content";
const std::filesystem::path GoldenDir = Fixtures / "golden-races";

struct RaceCase {
    const char* name;
    int seed;
    /// Levels already won when the race starts (the screens show one more).
    int storedLevel;
    const char* skill;
};

// One race per fresh process: what one race carries into the next is no part of a race.
const RaceCase Cases[] = {
    {"first_race_seed1", 1, 0, "0.75"},
    {"beginner_level4_seed7", 7, 3, "0"},
    {"middling_level13_seed4", 4, 12, "0.5"},
    {"level19_seed7", 7, 18, "0.75"},
    {"sharp_level19_seed19", 19, 18, "1"},
    {"level31_seed3", 3, 30, "0.75"},
    {"beginner_level19_seed11", 11, 18, "0"},
    {"clumsy_level2_seed2", 2, 1, "0.3"},
};

void PrintTo(const RaceCase& c, std::ostream* out) { *out << c.name; }

bool Updating()
{
    const char* flag = std::getenv("SPIREL_UPDATE_GOLDEN");
    return flag && std::string(flag) == "1";
}

/// The wall clock leaks into the journal (when a line was written, the level's time on the clock): not
/// part of a race, so never kept in the golden file.
JsonValue WithoutWallClock(JsonValue line)
{
    auto drop = [](JsonValue& object) {
        if (object.GetType() == JsonValue::Type::Object) {
            std::erase_if(object.AsObject(), [](const JsonValue::Member& m) { return m.first == "time"; });
        }
    };
    drop(line);
    if (JsonValue* params = const_cast<JsonValue*>(line.Find("params"))) {
        drop(*params);
    }
    return line;
}

/// Whether `actual` has every key of `golden` with the same value, objects compared the same way.
bool Covers(const JsonValue& golden, const JsonValue& actual, std::string& where)
{
    if (golden.GetType() != JsonValue::Type::Object) {
        return golden == actual;
    }
    if (actual.GetType() != JsonValue::Type::Object) {
        return false;
    }
    for (const auto& [key, value] : golden.AsObject()) {
        const JsonValue* other = actual.Find(key);
        if (!other || !Covers(value, *other, where)) {
            where = key + (where.empty() ? "" : "." + where);
            return false;
        }
    }
    return true;
}

std::vector<JsonValue> JsonLines(std::istream& in)
{
    std::vector<JsonValue> out;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.front() == '{') {
            out.push_back(JsonSerializer::FromJson(line));
        }
    }
    return out;
}

struct Played {
    std::vector<JsonValue> races;
    std::vector<JsonValue> events;
    std::string output;
    int exitCode = -1;
};

Played Play(const RaceCase& c)
{
    std::random_device random;
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("spirel-golden-" + std::string(c.name) + "-" + std::to_string(random()));
    if (c.storedLevel > 0) {
        Engine::PrefsStore::OpenFile(data / "prefs.sqlite3")->SetInt("Level_d_int", c.storedLevel);
    }
    const auto run = RunProcess("(" + std::string(SPIREL_EXECUTABLE) + " --headless --autoplay --races 1 --seed " +
                                std::to_string(c.seed) + " --skill " + c.skill + " --content-dir " +
                                GoldenContent.string() + " --data-dir " + data.string() + " 2>/dev/null)");
    Played played;
    played.output = run.output;
    played.exitCode = run.exitCode;
    std::istringstream out(run.output);
    for (JsonValue& line : JsonLines(out)) {
        if (!line.Find("summary")) {
            played.races.push_back(std::move(line));
        }
    }
    std::ifstream journal(data / "events.jsonl");
    played.events = JsonLines(journal);
    std::filesystem::remove_all(data);
    return played;
}

/// A case's golden lines, {"race": line} and {"event": line}, and the event types of every case's file.
Played ReadGolden(const std::string& name, std::set<std::string>& eventTypes)
{
    Played golden;
    for (const auto& file : std::filesystem::directory_iterator(GoldenDir)) {
        std::ifstream in(file.path());
        for (const JsonValue& entry : JsonLines(in)) {
            const bool mine = file.path().stem() == name;
            if (const JsonValue* race = entry.Find("race"); race && mine) {
                golden.races.push_back(*race);
            } else if (const JsonValue* event = entry.Find("event")) {
                eventTypes.insert(event->Find("event")->AsString());
                if (mine) {
                    golden.events.push_back(*event);
                }
            }
        }
    }
    return golden;
}

std::vector<JsonValue> OfTypes(const std::vector<JsonValue>& events, const std::set<std::string>& types)
{
    std::vector<JsonValue> kept;
    for (const JsonValue& e : events) {
        const JsonValue* type = e.Find("event");
        if (type && type->GetType() == JsonValue::Type::String && types.contains(type->AsString())) {
            kept.push_back(e);
        }
    }
    return kept;
}

void ExpectLinesCovered(const std::vector<JsonValue>& golden, const std::vector<JsonValue>& actual, const char* what)
{
    ASSERT_EQ(actual.size(), golden.size()) << what;
    for (std::size_t i = 0; i < golden.size(); ++i) {
        std::string where;
        EXPECT_TRUE(Covers(golden[i], actual[i], where))
            << what << " line " << i << " differs at '" << where << "'\n  golden: " << JsonSerializer::ToJson(golden[i])
            << "\n  now:    " << JsonSerializer::ToJson(actual[i]);
    }
}

} // namespace

class GoldenRaces : public ::testing::TestWithParam<RaceCase> {};

TEST_P(GoldenRaces, PlayAsTheGoldenFileSays)
{
    const RaceCase& c = GetParam();
    ASSERT_TRUE(std::filesystem::is_directory(GoldenContent)) << GoldenContent;
    const std::filesystem::path file = GoldenDir / (std::string(c.name) + ".jsonl");
    if (Updating()) {
        const Played played = Play(c);
        ASSERT_EQ(played.exitCode, 0) << played.output;
        ASSERT_EQ(played.races.size(), 1u) << played.output;
        std::filesystem::create_directories(GoldenDir);
        std::ofstream out(file, std::ios::trunc);
        for (const JsonValue& race : played.races) {
            out << JsonSerializer::ToJson(JsonValue(JsonValue::Object{{"race", race}})) << '\n';
        }
        for (const JsonValue& event : played.events) {
            out << JsonSerializer::ToJson(JsonValue(JsonValue::Object{{"event", WithoutWallClock(event)}})) << '\n';
        }
        GTEST_SKIP() << "wrote " << file;
    }

    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    std::set<std::string> eventTypes;
    const Played golden = ReadGolden(c.name, eventTypes);
    ASSERT_FALSE(golden.races.empty()) << file;
    const Played played = Play(c);
    ASSERT_EQ(played.exitCode, 0) << played.output;
    ExpectLinesCovered(golden.races, played.races, "race");
    ExpectLinesCovered(golden.events, OfTypes(played.events, eventTypes), "journal");
}

INSTANTIATE_TEST_SUITE_P(SeedsAndLevels, GoldenRaces, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<RaceCase>& info) { return std::string(info.param.name); });
