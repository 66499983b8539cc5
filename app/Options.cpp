/*
 * Declares the command line to CLI11, parses it and copies the result into an Options. Options
 * with a plain field bind straight to it. Those kept as std::optional bind to a local, which is
 * copied only if the option was given, so "not given" stays distinct from any value. Validators
 * run inside cli.parse, and the rule that ties --audio-out to other options is checked by hand
 * afterwards.
 */
#include "app/Options.h"

#include <algorithm>
#include <cctype>
#include <iostream>

#include <CLI/CLI.hpp>

namespace App {

std::optional<Options> ParseOptions(int argc, const char* const* argv, int& exitCode)
{
    Options options;
    CLI::App cli{"spirel: a spring toy flips down a staircase, racing a bot to the finish."};
    cli.add_flag("--headless", options.headless, "Run without a window, in fixed 1/60 s frames");
    // CLI11 keeps a reference to each bound variable and writes it during cli.parse, so these
    // locals must live until then.
    int frames = 0;
    auto* framesOption = cli.add_option("--frames", frames, "Number of frames to run, then exit")
                             ->check(CLI::Range(1, 100000000));
    std::uint32_t seed = 0;
    // Without a seed, ScriptedInput draws a random one for the autopilot.
    auto* seedOption = cli.add_option("--seed", seed, "Seed of the random source, so a run replays exactly");
    cli.add_option("--data-dir", options.dataDir,
                   "Where progress and logs are kept (default $SPIREL_DATA_DIR, else $XDG_DATA_HOME/spirel)");
    // A missing content folder is refused while parsing, whereas the data folder is created on
    // demand.
    cli.add_option("--content-dir", options.contentDir, "Where the game's content is read from")
        ->check(CLI::ExistingDirectory);
    cli.add_flag("--check-content", options.checkContent, "Load all content, report every problem and exit");
    cli.add_flag("--debug-draw", options.debugDraw,
                 "Draw debug shapes, collider outlines and projector frustums over the frame (window, screenshot)");
    // An empty name would otherwise read as "no screenshot" and quietly run the demo instead.
    const CLI::Validator fileName(
        [](const std::string& name) -> std::string { return name.empty() ? "needs a file name, got ''" : ""; }, "FILE");
    auto* screenshotOption =
        cli.add_option("--screenshot", options.screenshot, "Render offscreen and write one frame to this PNG file")
            ->check(fileName);
    // A frame number, or frames after a moment of the game ("lose+90"), so a capture keeps its moment.
    const CLI::Validator frameMoment(
        [](const std::string& text) -> std::string {
            // A validator accepts by returning an empty string and refuses by returning the
            // message to print, so the reason from Parse is passed straight on.
            std::string error;
            return FrameMoment::Parse(text, error) ? std::string() : error;
        },
        "N|MOMENT+N");
    std::string frame;
    // needs makes --frame without --screenshot a parse error.
    auto* frameOption =
        cli.add_option("--frame", frame,
                       "Which frame --screenshot writes (default 60): a number, or MOMENT+N, N frames after the "
                       "moment first comes (menu, race, break, bonus, win, lose, pause, settings)")
            ->check(frameMoment)
            ->needs(screenshotOption);
    // A scene is named, never pathed: the name must not reach files outside the content's scenes.
    const CLI::Validator sceneName(
        [](const std::string& name) -> std::string {
            // Dots and slashes are not in the set, so "../x" is refused. The empty name needs its
            // own test because all_of is true for an empty range. The unsigned char parameter
            // matters: isalnum is undefined for negative values.
            const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
                return std::isalnum(c) || c == '_' || c == '-';
            });
            // The name is echoed cut short: a pasted kilobyte would bury the message.
            const std::string shown = name.size() > 60 ? name.substr(0, 60) + "..." : name;
            return plain ? std::string() : "a scene name holds only letters, digits, '_' and '-', got '" + shown + "'";
        },
        "NAME");
    cli.add_option("--scene", options.scene,
                   "Start in this scene instead of booting the game, e.g. SpirelTest (no services run)")
        ->check(sceneName);
    cli.add_flag("--autoplay", options.autoplay,
                 "The autopilot plays through the screens with a scripted finger, as a person would");
    int races = 0;
    // needs looks "--autoplay" up by name among the options already declared, so that flag has to
    // be added before --races and --skill.
    auto* racesOption = cli.add_option("--races", races, "Races the headless autopilot plays, then exit (default 1)")
                            ->check(CLI::Range(1, 1000000))
                            ->needs("--autoplay");
    // Binds straight to the field, so leaving the option out keeps the 0.75 set in Options.
    cli.add_option("--skill", options.skill, "How well the autopilot plays, 0 to 1 (default 0.75)")
        ->check(CLI::Range(0.0f, 1.0f))
        ->needs("--autoplay");
    int level = 0;
    auto* levelOption = cli.add_option("--level", level, "Set the stored level (levels won, 0 is the first) before boot")
                            ->check(CLI::Range(0, 100000));
    cli.add_option("--audio-out", options.audioOut,
                   "Write the sound of a --headless or --screenshot run, mixed in simulated time, to this WAV file");
    std::string pauseAt;
    auto* pauseAtOption =
        cli.add_option("--pause-at", pauseAt, "Press the pause key at this frame, N or MOMENT+N (to capture the pause screen)")
            ->check(frameMoment);
    std::string settingsAt;
    auto* settingsAtOption =
        cli.add_option("--settings-at", settingsAt, "Open the settings screen at this frame, N or MOMENT+N (to capture it)")
            ->check(frameMoment);

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help arrives here as an exception too. exit prints the help or the error message and
        // returns the matching code, 0 for help.
        exitCode = cli.exit(e);
        return std::nullopt;
    }
    if (framesOption->count() > 0) {
        options.frames = frames;
    }
    // Parse wants somewhere to put its reason, but frameMoment has already accepted these texts
    // during cli.parse, so there is none to report.
    std::string unused;
    if (frameOption->count() > 0) {
        options.frame = FrameMoment::Parse(frame, unused);
    }
    if (seedOption->count() > 0) {
        options.seed = seed;
    }
    // Level 0 is a valid request, so count() and not the value tells whether the option was given.
    if (levelOption->count() > 0) {
        options.level = level;
    }
    if (racesOption->count() > 0) {
        options.races = races;
    }
    // A window plays its sound on the device, at real time; the mix is kept only where time is simulated.
    if (!options.audioOut.empty() && !options.headless && options.screenshot.empty()) {
        // CLI11 has finished by now, so this error prints its own message and sets its own code,
        // the same number as FailureExitCode.
        std::cerr << "error: --audio-out needs --headless or --screenshot\n";
        exitCode = 2;
        return std::nullopt;
    }
    if (pauseAtOption->count() > 0) {
        options.pauseAt = FrameMoment::Parse(pauseAt, unused);
    }
    if (settingsAtOption->count() > 0) {
        options.settingsAt = FrameMoment::Parse(settingsAt, unused);
    }
    // Each way out of this function sets exitCode, success included.
    exitCode = 0;
    return options;
}

} // namespace App
