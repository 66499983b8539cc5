/*
 * Runs the autopilot through a number of races in fixed simulated steps, as fast as the machine
 * allows, and reports each race as it ends. Both public entries share one loop and differ only in
 * the wording of their lines. After each tick RaceLog tells whether a race has just finished, and
 * otherwise how long the current race or screen has lasted. The loop ends on the race count, a
 * quit, the frame limit or a wait that exceeds its bound. A failed scene load outranks being stuck
 * in the exit code.
 */
#include "app/AutoplayRun.h"

#include "app/AudioRecording.h"
#include "app/ExitCode.h"
#include "app/RaceLog.h"
#include "app/ScreenCues.h"
#include "app/ScriptedInput.h"
#include "engine/content/ContentError.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "flow/RaceEvents.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

namespace App {
namespace {

void Print(const std::string& line)
{
    // The flush lets a reader on a pipe see each line as its race ends.
    std::cout << line << std::endl;
    Engine::Log::Record(line);
}

std::string Summary(int races, int wins, int losses, bool stuck, double simulated, double wall)
{
    char line[320];
    // A wall time of zero would divide by zero, so the ratio is then given as 0.0. For example, 90
    // simulated seconds in 3 real ones give 30.0.
    std::snprintf(line, sizeof line,
                  R"({"summary":true,"races":%d,"wins":%d,"losses":%d,"stuck":%s,"simulated_seconds":%.1f,)"
                  R"("wall_seconds":%.2f,"simulated_per_wall_second":%.1f})",
                  races, wins, losses, stuck ? "true" : "false", simulated, wall, wall > 0.0 ? simulated / wall : 0.0);
    return line;
}

std::string Plain(int number, const RaceLog::Race& race, bool lostByBreaks)
{
    char line[240];
    // The cause of a loss is looked at only when the race was not won, so a value left from an
    // earlier race does no harm. The temporary string behind c_str() lives until the whole
    // snprintf call is done.
    std::snprintf(line, sizeof line, "Race %d, level %d: %s in %.1f s, %s, +%.0f coins", number, race.level,
                  race.won       ? "the autopilot won"
                  : lostByBreaks ? "the autopilot lost (three breaks in one zone)"
                                 : "the autopilot lost (the bot got further)",
                  race.seconds,
                  race.deaths == 0   ? "no breaks"
                  : race.deaths == 1 ? "1 break"
                                     : (std::to_string(race.deaths) + " breaks").c_str(),
                  race.coins);
    return line;
}

// Declared ahead because the two public functions below call it; the unnamed namespace reopened
// later is the same one, so this is the same function.
int Run(const Options& options, bool plain);

} // namespace

int RunAutoplay(const Options& options) { return Run(options, false); }

int RunAutoplayPlain(const Options& options) { return Run(options, true); }

namespace {

int Run(const Options& options, bool plain)
{
    const int races = options.races.value_or(1);
    // Declared before the recording and the input so that it is destroyed after them: the
    // recording keeps a pointer to a backend the runtime owns.
    Engine::Runtime runtime;
    AudioRecording recording(options, runtime);
    ScriptedInput input(options);
    runtime.AddSubsystem(input.Pointer());
    Engine::Canvas::SetScreenSize(HeadlessScreenSize);
    try {
        Engine::SceneLoader::Current().LoadScene(options.scene.empty() ? "InitScene" : options.scene);
    } catch (const std::exception& e) {
        std::cerr << "error: " << Engine::ContentError::Describe(e) << '\n';
        // Leaves before Finish, so no sound files are written for a run that never started.
        return ContentErrorExitCode;
    }

    const auto wallStart = std::chrono::steady_clock::now();
    RaceLog log;
    bool lostByBreaks = false;
    // The handler captures a local by reference, so it is removed by its token once the loops are
    // over.
    const std::uint64_t token = Game::RaceEvents::OnEvent().Add([&lostByBreaks](const Game::RaceEvent& event) {
        if (event.kind == Game::RaceEventKind::RaceLost) {
            lostByBreaks = event.lostByBreaks;
        }
    });
    int finished = 0;
    int wins = 0;
    bool stuck = false;
    std::uint64_t frame = 0;
    const ScreenCues cues(options);
    MomentClock clock(options);
    while (finished < races && !runtime.QuitRequested() && (!options.frames || frame < static_cast<std::uint64_t>(*options.frames))) {
        // Frames count from 1: the cues get the number of the frame about to run, and the clock
        // gets the same number once it has run.
        cues.BeforeFrame(static_cast<int>(frame + 1), clock);
        runtime.Tick(Engine::Runtime::HeadlessDelta);
        ++frame;
        clock.AfterFrame(static_cast<int>(frame));
        // Worked out from the frame count rather than summed, so rounding does not build up: at 60
        // frames a second, frame 600 is 10 s.
        const double now = static_cast<double>(frame) * Engine::Runtime::HeadlessDelta;
        if (auto race = log.AfterFrame(now)) {
            ++finished;
            wins += race->won ? 1 : 0;
            Print(plain ? Plain(finished, *race, lostByBreaks) : RaceLog::ToJson(*race));
            continue;
        }
        const double waited = now - log.Since();
        // The bound depends on where the game is: a wait of 61 s is too long on a screen (60 s)
        // but fine within a race (300 s).
        if (log.InRace() ? waited > RaceBoundSeconds : waited > ScreenBoundSeconds) {
            char line[200];
            // The race number is the one being waited for: stuck after two finished races, it says
            // 3.
            std::snprintf(line, sizeof line, R"({"stuck":"%s","after_seconds":%.1f,"race":%d})",
                          log.InRace() ? "race did not end" : "no race started", waited, finished + 1);
            Print(plain ? std::string(log.InRace() ? "The race did not end" : "No race started") + " after " +
                              std::to_string(static_cast<int>(waited)) + " s: the autopilot is stuck"
                        : std::string(line));
            stuck = true;
            break;
        }
    }
    // The end screen's stinger rings on after the race line: a recorded run keeps it.
    for (int tail = stuck ? 0 : recording.TailFrames(); tail > 0 && !runtime.QuitRequested(); --tail) {
        // These ticks are not added to frame, so the summary's simulated time leaves them out
        // while its wall time includes them. A recording run gets 180 of them, a run without
        // recording none.
        runtime.Tick(Engine::Runtime::HeadlessDelta);
    }
    Game::RaceEvents::OnEvent().Remove(token);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double simulated = static_cast<double>(frame) * Engine::Runtime::HeadlessDelta;
    if (!plain) {
        Print(Summary(finished, wins, finished - wins, stuck, simulated, wall));
    }
    // A scene that failed to load on the way (logged where it failed) means the content is broken,
    // whatever else the run did.
    if (!Engine::SceneLoader::Current().FirstFailure().empty()) {
        // Every return from here on goes through Finish, which may replace the code with its own
        // if a file cannot be written.
        return recording.Finish(ContentErrorExitCode);
    }
    if (stuck) {
        return recording.Finish(StuckExitCode);
    }
    return recording.Finish(runtime.ExitCode());
}

} // namespace

} // namespace App
