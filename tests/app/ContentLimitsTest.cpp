/*
 * Runs the game's executable on its shipped content and on deliberately damaged copies, and judges
 * it by exit code and printed text. Each test gets a fresh fixture, whose SetUp must fill the
 * content root before anything is read or run. The two table-driven tests share one cycle: keep a
 * file's text, damage the file, run, put the text back, and only then judge, so that a failed
 * expectation leaves the next case an intact tree. The first table goes through the content check
 * alone; the second also starts the game on the same damaged files.
 */
#include "support/RunProcess.h"
#include "support/TempContent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>
#include <string>
#include <vector>

using TestSupport::RunProcess;

namespace {

/// The shipped content in a temporary root, one file of it broken per case, checked by the real
/// executable.
class ContentLimitsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests rewrite, delete and relink files, so they work on a copy and leave the source
        // directory as it was. The recursive option is needed to bring the subdirectories along.
        std::filesystem::copy(SPIREL_TEST_CONTENT_DIR, content.Root(), std::filesystem::copy_options::recursive |
                                                                            std::filesystem::copy_options::overwrite_existing);
        // The random suffix keeps tests that run at the same time from sharing a data directory.
        std::random_device random;
        dataDir = std::filesystem::temp_directory_path() / ("spirel-limits-" + std::to_string(random()));
    }
    // Removing a directory that was never made is no error for remove_all, so this also holds for
    // a test that ended before its first run.
    void TearDown() override { std::filesystem::remove_all(dataDir); }

    TestSupport::ProcessResult CheckContent() { return Run("--check-content"); }
    // The mode may be several arguments in one string, as in "--headless --frames 30". Each run
    // within a test gets the same data directory, so whatever the executable stores there carries
    // over from case to case.
    TestSupport::ProcessResult Run(const std::string& mode)
    {
        return RunProcess(std::string(SPIREL_EXECUTABLE) + " " + mode + " --content-dir " + content.Root().string() +
                          " --data-dir " + dataDir.string());
    }

    std::string Read(const std::string& file) const
    {
        // Binary mode keeps the line endings as they are, since this text is also what a case
        // writes back afterwards.
        std::ifstream in(content.Root() / file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TestSupport::TempContent content{{}};
    std::filesystem::path dataDir;
};

TEST_F(ContentLimitsTest, TheShippedContentKeepsEveryTrackLimit)
{
    // The exit code, the closing phrase and the race result are tested separately, so a check that
    // returned 0 without getting through its work would still fail here.
    const auto run = CheckContent();
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Content OK"), std::string::npos) << run.output;
    // The check has played a race to its end.
    EXPECT_NE(run.output.find(R"("result":)"), std::string::npos) << run.output;
}

TEST_F(ContentLimitsTest, EachBrokenLimitFailsTheCheckNamingFileObjectAndField)
{
    struct Case {
        const char* what;
        // Relative to the content root. This is the file to edit, which need not be the one the
        // message names: retiring HardIslands.json too early is reported against scenes/Game.json,
        // whose list refers to that part.
        const char* file;
        /// The first match of this pattern in the file is replaced.
        const char* pattern;
        const char* replacement;
        // Matched as a substring right after "error: ", so it may stop early where the rest of the
        // line is not pinned, as in "asks for -", which accepts whatever negative number follows.
        const char* message;
    };
    // Each edit is meant to break one rule and leave the JSON readable. The bonus thresholds 0,
    // 0.4, 0.2, 0.6, for example, parse well but fall from 0.4 to 0.2. Patterns with [^\]]* take a
    // list up to its first closing bracket, even across lines, so they suit flat lists only; the
    // curve patterns use [^\n]* and need the whole curve on one line.
    const Case cases[] = {
        {"a catalogue with one easy part", "scenes/Game.json", R"("_levelParts": \[[^\]]*\])",
         R"("_levelParts": ["track/parts/First", "track/parts/MediumSteep", "track/parts/HardSteep"])",
         "scenes/Game.json: /Level: Game.Level._levelParts: needs at least two Easy parts"},
        {"a catalogue naming something that is no level part", "scenes/Game.json", R"("track/parts/EasyGems")",
         R"("track/Wall")", "scenes/Game.json: /Level: Game.Level._levelParts[3]: \"track/Wall\" has no Game.LevelPart"},
        {"a part that retires before it opens", "templates/track/parts/HardIslands.json", R"("_unlockLevel": 12)",
         R"("_unlockLevel": 12, "_retireLevel": 12)",
         "scenes/Game.json: /Level: Game.Level._levelParts[20]: \"track/parts/HardIslands\" retires at stored level 12, "
         "no later than it opens at 12: it is never laid"},
        {"a negative progression", "scenes/Game.json", R"("_levelProgressionCurve": \[\[[^\n]*\]\],)",
         R"("_levelProgressionCurve": [[0, 2], [10, -3]],)",
         "scenes/Game.json: /Level: Game.Level._levelProgressionCurve: asks for -"},
        {"a progression that asks for no parts", "scenes/Game.json", R"("_levelProgressionCurve": \[\[[^\n]*\]\],)",
         R"("_levelProgressionCurve": [[0, 0.5], [20, 0.9]],)",
         "scenes/Game.json: /Level: Game.Level._levelProgressionCurve: asks for no parts after the first"},
        {"a level without its walls pool", "scenes/Game.json", R"("_wallsPool": "[^"]*")", R"("_wallsPool": null)",
         "scenes/Game.json: /Level: Game.Level._wallsPool: not set"},
        {"a part missing a point", "templates/track/parts/EasyGems.json", R"("C_PointTr": "C")", R"("C_PointTr": null)",
         "templates/track/parts/EasyGems.json: /EasyGems: Game.LevelPart.C_PointTr: not set"},
        {"a part whose exit is its entry", "templates/track/parts/EasyGems.json", R"("D_PointTr": "D")",
         R"("D_PointTr": "A")",
         "templates/track/parts/EasyGems.json: /EasyGems: Game.LevelPart.D_PointTr: the exit must lie ahead"},
        {"a spawn point with nothing to place", "templates/track/parts/EasyGems.json",
         R"("_generatedObjectType": \[[^\]]*\])", R"("_generatedObjectType": [])",
         "templates/track/parts/EasyGems.json: /EasyGems/Spawn01: Game.ObstaclesSpawnPoint._generatedObjectType: "
         "lists no object type"},
        {"bonus thresholds out of order", "templates/track/BonusSection.json", R"("_bonusValues": \[[^\]]*\])",
         R"("_bonusValues": [0, 0.4, 0.2, 0.6])",
         "templates/track/BonusSection.json: /BonusSection: Game.BonusSection._bonusValues: thresholds out of order"},
        {"no bonus platform to walk onto", "templates/track/BonusSection.json", R"("_maxMult": \d+)",
         R"("_maxMult": 0)", "templates/track/BonusSection.json: /BonusSection: Game.BonusSection._maxMult: is 0"},
        {"themes without colour schemes", "templates/track/ColorSchemes.json", R"("_colorScemes": \[[^\]]*\])",
         R"("_colorScemes": [])",
         "templates/track/ColorSchemes.json: /ColorSchemes: Game.LevelColorScheme._colorScemes: holds no colour scheme"},
        {"themes without scenery", "templates/track/Environment.json", R"("_poolsEnv": \[[^\]]*\])",
         R"("_poolsEnv": [])",
         "templates/track/Environment.json: /Environment: Game.EnvironmentGenerator._poolsEnv: holds no scenery pool"},
        {"a scenery chunk of no length", "templates/track/EnvChunkHills.json",
         R"("name": "B", "position": \[0, 0, 12\])", R"("name": "B", "position": [0, 0, 0])",
         "templates/track/EnvChunkHills.json: /EnvChunkHills: Game.EnvironmentChunk._point_B: lies 0"},
        {"a cloud without shapes", "templates/track/EnvChunkHills.json", R"("_clouds": \[[^\]]*\])",
         R"("_clouds": [])",
         "templates/track/EnvChunkHills.json: /EnvChunkHills/Cloud: Game.Cloud._clouds: holds no cloud shape"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string original = Read(c.file);
        // The replacement is a regex format string, in which a dollar sign has a special meaning;
        // a literal one would have to be doubled.
        const std::string broken =
            std::regex_replace(original, std::regex(c.pattern), c.replacement, std::regex_constants::format_first_only);
        // A pattern that no longer matches would leave the file intact and the case would test
        // nothing. The assertion ends the whole test at that point, before anything is written.
        ASSERT_NE(broken, original) << "the case found nothing to break in " << c.file;
        content.Write(c.file, broken);
        const auto run = CheckContent();
        // Restored before the expectations, so the next case starts from whole content whatever
        // this one shows.
        content.Write(c.file, original);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find(std::string("error: ") + c.message), std::string::npos) << run.output;
    }
}

/// Content that would crash, freeze or exhaust the game: the check refuses it naming file and field,
/// says so once and in a readable length, and a run of the game refuses it too, with the same exit code.
TEST_F(ContentLimitsTest, ContentPastWhatTheGameCanRunIsAnErrorInEveryMode)
{
    // Remove and LoopingLink work on the file itself and ignore pattern and replacement, which
    // their cases leave empty.
    enum class Change { Replace, Remove, LoopingLink };
    struct Case {
        const char* what;
        const char* file;
        Change change;
        /// For Replace: the first match of this pattern is replaced.
        const char* pattern;
        // A string of its own rather than a pointer, because several replacements are put together
        // at run time.
        std::string replacement;
        const char* message;
    };
    const std::string longName(10000, 'x');
    // Repeats the opening of the list and puts seventy colliders in front of the wall's own
    // components. Each one ends in a comma, so the list must already hold at least one entry to
    // stay valid. The expected "holds 7" leaves room for up to nine components of the wall's own.
    std::string manyComponents = R"("components": [)";
    for (int i = 0; i < 70; ++i) {
        manyComponents += R"({ "type": "Engine.BoxCollider" }, )";
    }
    // Some messages end inside a number so that small changes to the shipped files don't matter.
    // The padded settings file gains 5 * 1024 * 1024 = 5242880 spaces, so its size begins with 524
    // as long as everything else in it stays below 7120 bytes.
    const Case cases[] = {
        {"a pool of itself", "templates/track/GemsPool.json", Change::Replace, R"("track/Gem")", R"("track/GemsPool")",
         "templates/track/GemsPool.json: /GemsPool: Nimbra.Pool._template: template cycle: "
         "templates/track/GemsPool.json > templates/track/GemsPool.json"},
        {"a pool count past memory", "templates/track/GemsPool.json", Change::Replace, R"("_initialCount": \d+)",
         R"("_initialCount": 100000000)",
         "templates/track/GemsPool.json: /GemsPool: Nimbra.Pool._initialCount: 100000000 is outside the bounds the "
         "game runs with: 0 to 256"},
        {"a particle count past memory", "templates/spirel/Ring.json", Change::Replace, R"("maxParticles": \d+)",
         R"("maxParticles": 100000000)",
         "templates/spirel/Ring.json: /Ring/Sparkle: Engine.ParticleEffect.maxParticles: 100000000 is outside"},
        {"a bonus multiplier past memory", "templates/track/BonusSection.json", Change::Replace, R"("_maxMult": \d+)",
         R"("_maxMult": 1000000)", "templates/track/BonusSection.json: /BonusSection: Game.BonusSection._maxMult: "
                                   "1000000 is outside the bounds the game runs with: 0 to 50"},
        {"a run-out of platforms a kilometre apart", "templates/track/BonusSection.json", Change::Replace,
         R"("_distBetweenPoints": [\d.]+)", R"("_distBetweenPoints": 1000)",
         "templates/track/BonusSection.json: /BonusSection: Game.BonusSection._distBetweenPoints: 1000 is outside"},
        {"a progression curve past memory", "scenes/Game.json", Change::Replace,
         R"("_levelProgressionCurve": \[\[[^\n]*\]\],)", R"("_levelProgressionCurve": [[0, 100000], [20, 100000]],)",
         "scenes/Game.json: /Level: Game.Level._levelProgressionCurve: takes 100000 at time 0, outside the bounds the "
         "game runs with: at most 1000"},
        {"a progression curve of a thousand keys", "scenes/Game.json", Change::Replace,
         R"("_levelProgressionCurve": \[\[[^\n]*\]\],)",
         "\"_levelProgressionCurve\": [" + [] {
             // Builds "[0, 2], [1, 2]" and so on up to "[999, 2]". Times rise and the value stays
             // at 2, which leaves the number of keys as the thing to refuse.
             std::string keys;
             for (int i = 0; i < 1000; ++i) {
                 keys += (i ? ", [" : "[") + std::to_string(i) + ", 2]";
             }
             return keys;
         }() + "],",
         "scenes/Game.json: /Level: Game.Level._levelProgressionCurve: holds 1000 keys; a curve holds at most 256"},
        {"a longest step past where float steps still add up", "settings/BotSpirelSettings.json", Change::Replace,
         R"("_maxStep": [\d.]+)", R"("_maxStep": 5000000)",
         "settings/BotSpirelSettings.json: Game.SpirelSettings._maxStep: 5000000 is outside the bounds the game runs "
         "with: -1000 to 1000"},
        {"a bot that searches steps zero apart", "scenes/Game.json", Change::Replace, R"("_raycastStep": [\d.]+)",
         R"("_raycastStep": 0)", "scenes/Game.json: /BotRacer: Game.BotPlayer._raycastStep: 0 is outside"},
        {"an object of seventy components", "templates/track/Wall.json", Change::Replace, R"("components": \[)",
         manyComponents,
         "templates/track/Wall.json: /Wall: components: holds 7"},
        {"a list past its bound", "templates/track/BonusSection.json", Change::Replace, R"("_bonusValues": \[)",
         R"("_bonusValues": [)" + [] {
             // Sixty values, each with its comma, go in front of the shipped ones. The 70 in the
             // message therefore counts on ten values in the file's own list, and changes with it.
             std::string values;
             for (int i = 0; i < 60; ++i) {
                 values += std::to_string(i) + ", ";
             }
             return values;
         }(),
         "templates/track/BonusSection.json: /BonusSection: Game.BonusSection._bonusValues: holds 70"},
        {"a component type named by ten kilobytes", "templates/track/Wall.json", Change::Replace,
         R"("type": "[^"]*")", "\"type\": \"" + longName + "\"",
         "templates/track/Wall.json: /Wall: type: unknown component type \"xxxxxxxxxx"},
        {"a file of megabytes", "settings/PlayerSpirelSettings.json", Change::Replace, R"("_minStep")",
         "\"_pad\": \"" + std::string(5 * 1024 * 1024, ' ') + "\", \"_minStep\"",
         "settings/PlayerSpirelSettings.json: is 524"},
        {"a first scene that is the boot scene", "settings/NimbraSettings.json", Change::Replace,
         R"("firstSceneToLoad": "Game")", R"("firstSceneToLoad": "InitScene")",
         "settings/NimbraSettings.json: Nimbra.NimbraSettings.firstSceneToLoad: names the boot scene InitScene"},
        {"no game scene", "scenes/Game.json", Change::Remove, "", "", "scenes/Game.json: no such scene file"},
        {"no boot scene", "scenes/InitScene.json", Change::Remove, "", "", "scenes/InitScene.json: no such scene file"},
        {"no boot settings", "settings/NimbraSettings.json", Change::Remove, "", "",
         "settings/NimbraSettings.json: no such settings asset"},
        {"a link that loops", "templates/track/Wall.json", Change::LoopingLink, "", "",
         "templates/track/Wall.json: a link that cannot be followed: Too many levels of symbolic links"},
    };
    namespace fs = std::filesystem;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = content.Root() / c.file;
        // Read before the file is changed or removed, as this is the only copy the case can
        // restore from.
        const std::string original = Read(c.file);
        if (c.change == Change::Replace) {
            const std::string broken = std::regex_replace(original, std::regex(c.pattern), c.replacement,
                                                          std::regex_constants::format_first_only);
            ASSERT_NE(broken, original) << "the case found nothing to break in " << c.file;
            content.Write(c.file, broken);
        } else {
            fs::remove(path);
            if (c.change == Change::LoopingLink) {
                // The target is a bare file name, which resolves against the link's own directory,
                // so the link points at itself and following it never ends.
                fs::create_symlink(path.filename(), path);
            }
        }
        // Both runs must come before the restore, so that the check and the game meet the same
        // damage.
        const auto check = CheckContent();
        const auto boot = Run("--headless --frames 30");
        // A looping link has to go first, since opening its path for writing would follow the
        // loop. Where the file is already gone, this remove does nothing.
        fs::remove(path);
        content.Write(c.file, original);

        EXPECT_EQ(check.exitCode, 1) << check.output.substr(0, 4000);
        const std::string line = std::string("error: ") + c.message;
        const std::size_t at = check.output.find(line);
        EXPECT_NE(at, std::string::npos) << check.output.substr(0, 4000);
        if (at != std::string::npos) {
            // The second search starts one character past the first hit, so it finds only a
            // further copy of the same line.
            EXPECT_EQ(check.output.find(line, at + 1), std::string::npos) << "told twice:\n" << check.output.substr(0, 4000);
        }
        // Goes through the error lines one by one; the increment moves off the current hit, or the
        // search would find it again forever.
        for (std::size_t from = 0; (from = check.output.find("error: ", from)) != std::string::npos; ++from) {
            const std::size_t end = check.output.find('\n', from);
            // A last line without a newline is measured to the end of the output. The limit of 400
            // characters means the component type of 10000 letters has to be shortened when it is
            // quoted.
            EXPECT_LT((end == std::string::npos ? check.output.size() : end) - from, 400u) << "a line past reading";
        }
        EXPECT_EQ(boot.exitCode, 1) << boot.output.substr(0, 4000);
        // Looks for the message without the "error: " before it, so the game may introduce it
        // differently from the check.
        EXPECT_NE(boot.output.find(c.message), std::string::npos) << boot.output.substr(0, 4000);
    }
}

} // namespace
