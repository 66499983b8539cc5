#include "app/App.h"

#include "app/AudioRecording.h"
#include "app/AutoplayRun.h"
#include "app/BootChainCheck.h"
#include "app/DataDirectory.h"
#include "app/ExitCode.h"
#include "app/HeadlessReport.h"
#include "app/MomentClock.h"
#include "app/ScreenCues.h"
#include "app/ScriptedInput.h"
#include "core/data/DataManager.h"
#include "core/data/IPrefsManager.h"
#include "core/data/PrefsKey.h"
#include "core/boot/ServiceInstance.h"
#include "core/time/TimeManager.h"
#include "core/util/DebugDrawList.h"
#include "engine/analytics/EventsJournal.h"
#include "engine/content/ContentCheck.h"
#include "engine/content/ContentError.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/PageVisibility.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/PointerInput.h"
#include "engine/input/SdlAppEvents.h"
#include "engine/input/SdlPointerBackend.h"
#include "engine/log/Log.h"
#include "engine/prefs/DataFolderLock.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/DebugShapes.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/render/gles/OffscreenContext.h"
#include "engine/render/gles/PngWriter.h"
#include "engine/render/gles/WindowContext.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Canvas.h"
#include "track/TrackContentCheck.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>

namespace App {
namespace {

constexpr int DemoFrames = 600;
constexpr int ScreenshotFrame = 60;
// How long a run waits for a moment it is to stop at (ten minutes of play) before it gives up.
constexpr int MomentWaitFrames = 60 * 60 * 10;
// The portrait phone frame the game is laid out for.
constexpr int ScreenshotWidth = 540;
constexpr int ScreenshotHeight = 960;

/// --debug-draw: the renderer outlines colliders and projectors and draws the framework's debug shapes,
/// which the game records afresh each frame, so each is drawn once and dropped.
void EnableDebugDraw()
{
    Engine::DebugShapes::SetEnabled(true);
    Engine::DebugShapes::SetFeeder([] {
        for (const Nimbra::DebugShape& shape : Nimbra::DebugDrawList::Shapes()) {
            if (shape.kind == Nimbra::DebugShapeKind::Sphere) {
                Engine::DebugShapes::AddSphere(shape.center, shape.radius, shape.color);
            } else {
                Engine::DebugShapes::AddBox(shape.center, shape.size, shape.rotation, shape.color);
            }
        }
        Nimbra::DebugDrawList::Clear();
    });
}

constexpr const char* BootScene = "InitScene";
// The race the content check plays when --seed names none.
constexpr std::uint32_t CheckRaceSeed = 1;

/// The scene a run starts in: the boot's, unless --scene names another.
std::string FirstScene(const Options& options) { return options.scene.empty() ? BootScene : options.scene; }

/// One seeded race of the autopilot against the bot through the real boot and screens, on a store in
/// memory so no progress is touched: "" when it ran to its end, else what went wrong.
std::string PlayCheckRace(const Options& options)
{
    Options race;
    race.autoplay = true;
    race.headless = true;
    race.races = 1;
    race.seed = options.seed.value_or(CheckRaceSeed);
    Engine::Random::Seed(*race.seed);
    Engine::PrefsStore::SetCurrent(Engine::PrefsStore::InMemory());
    HeadlessReport::Say("Playing one race with seed " + std::to_string(*race.seed));
    const std::string seed = "the race with seed " + std::to_string(*race.seed);
    int exitCode = 0;
    try {
        exitCode = RunAutoplay(race);
    } catch (const std::exception& e) {
        Engine::PrefsStore::SetCurrent(nullptr);
        return seed + " stopped: " + Engine::ContentError::Describe(e);
    }
    Engine::PrefsStore::SetCurrent(nullptr);
    if (exitCode == 0) {
        return {};
    }
    return exitCode == StuckExitCode ? seed + " did not come to its end" : seed + " did not run (see above)";
}

int CheckContent(const Options& options)
{
    std::vector<std::string> errors = Engine::CheckAllContent();
    for (const std::string& error : Game::TrackContentCheck::Run()) {
        Engine::AddOnce(errors, error);
    }
    for (const std::string& error : BootChainCheck::Run(BootScene)) {
        Engine::AddOnce(errors, error);
    }
    // Only whole content is played: broken files would fail the race for reasons told already.
    if (errors.empty()) {
        if (std::string failure = PlayCheckRace(options); !failure.empty()) {
            errors.push_back(std::move(failure));
        }
    }
    for (const std::string& error : errors) {
        std::cerr << "error: " << error << '\n';
    }
    if (!errors.empty()) {
        std::cerr << errors.size() << " content problem(s) in " << Engine::Resources::ContentRoot().string() << '\n';
        return ContentErrorExitCode;
    }
    std::cout << "Content OK: " << Engine::Resources::ContentRoot().string() << '\n';
    return 0;
}

/// A content error met on the way (a scene that failed to load, logged where it failed) decides the
/// exit code whatever else the run did.
int WithContentFailure(int exitCode)
{
    return Engine::SceneLoader::Current().FirstFailure().empty() ? exitCode : ContentErrorExitCode;
}

/// Boots (or loads `firstScene`) and runs fixed 1/60 s frames up to and including `last` (a number, or
/// frames after a moment, which fails if the moment does not come within MomentWaitFrames); with a
/// renderer, the last frame is drawn too (with --debug-draw every frame, whose shapes are the frame's).
/// The pointer is scripted: idle, or the autopilot's with --autoplay, which lets go once a waiting
/// screen named by `last` shows.
int RunHeadless(const Options& options, const FrameMoment& last, const std::string& firstScene,
                Engine::IRenderer* renderer = nullptr, int* framesRan = nullptr)
{
    Engine::Runtime runtime;
    AudioRecording recording(options, runtime);
    ScriptedInput input(options);
    runtime.AddSubsystem(input.Pointer());
    const bool drawsEveryFrame = renderer && options.debugDraw;
    if (drawsEveryFrame) {
        runtime.AddSubsystem(*renderer);
    } else if (!renderer) {
        Engine::Canvas::SetScreenSize(HeadlessScreenSize);
    }
    HeadlessReport report;
    try {
        Engine::SceneLoader::Current().LoadScene(firstScene);
    } catch (const std::exception& e) {
        std::cerr << "error: " << Engine::ContentError::Describe(e) << '\n';
        return ContentErrorExitCode;
    }
    if (firstScene == BootScene) {
        report.AfterBoot();
    } else {
        HeadlessReport::Say("Loaded scene '" + firstScene + "' without the boot");
    }

    const ScreenCues cues(options);
    MomentClock clock(options);
    int ran = 0;
    for (; !runtime.QuitRequested(); ++ran) {
        const std::optional<int> end = clock.FrameOf(last);
        if (end ? ran >= *end : ran >= MomentWaitFrames) {
            break;
        }
        cues.BeforeFrame(ran + 1, clock);
        runtime.Tick(Engine::Runtime::HeadlessDelta);
        clock.AfterFrame(ran + 1);
        report.AfterFrame();
        // A screen to be captured stays as the player sees it: the autopilot would tap it away.
        if (last.IsWaitingScreen() && clock.FrameOf(last)) {
            input.Lift();
        }
    }
    if (renderer && !drawsEveryFrame && ran > 0) {
        renderer->Render();
    }
    HeadlessReport::Say(report.Summary(ran));
    if (framesRan) {
        *framesRan = ran;
    }
    if (!clock.FrameOf(last)) {
        std::cerr << "error: no '" << last.moment << "' came within " << ran << " frames, so there is no frame "
                  << last.Describe() << '\n';
        return recording.Finish(FailureExitCode);
    }
    if (report.SawFailure()) {
        return recording.Finish(ContentErrorExitCode);
    }
    return recording.Finish(WithContentFailure(runtime.ExitCode()));
}

int RunScreenshot(const Options& options)
{
    std::string whyNot;
    // One frame is drawn, the one kept: as a phone's GPU draws it, multisampled, whatever draws it here.
    auto context = Engine::OffscreenContext::Create(ScreenshotWidth, ScreenshotHeight, &whyNot,
                                                    Engine::GraphicsContext::GpuSamples);
    if (!context) {
        std::cerr << "error: cannot render offscreen: " << whyNot << '\n';
        return FailureExitCode;
    }
    Engine::Log::Info("Rendering offscreen with " + context->Describe());
    Engine::GlesRenderer renderer(*context);
    Engine::Canvas::SetScreenSize(
        {static_cast<float>(context->Width()), static_cast<float>(context->Height())});
    const FrameMoment frame = options.frame.value_or(FrameMoment{{}, ScreenshotFrame});
    int ran = 0;
    const int exitCode = RunHeadless(options, frame, FirstScene(options), &renderer, &ran);
    if (exitCode == FailureExitCode) {
        return exitCode; // the frame asked for never came (told), or the run failed otherwise
    }
    // The framebuffer holds the last frame drawn: frame F, or an earlier one if the game quit first.
    if (renderer.FramesRendered() == 0) {
        std::cerr << "error: no frame was drawn, so no screenshot is written to " << options.screenshot << '\n';
        return exitCode != 0 ? exitCode : FailureExitCode;
    }
    if (std::string whyNot; !Engine::WritePng(options.screenshot, context->Width(), context->Height(),
                                              context->ReadPixels(), &whyNot)) {
        std::cerr << "error: cannot write the screenshot to " << options.screenshot << ": " << whyNot << '\n';
        return FailureExitCode;
    }
    HeadlessReport::Say("Wrote frame " + std::to_string(ran) + " (" + std::to_string(context->Width()) + "x" +
                        std::to_string(context->Height()) + ") to " + options.screenshot);
    return exitCode;
}

/// What the game in a window runs on, kept together so the frames can outlive the call that starts
/// them (on a page they do).
struct WindowedGame {
    explicit WindowedGame(const Options& given, std::unique_ptr<Engine::WindowContext> context)
        : options(given), window(std::move(context)), renderer(*window), scripted(options), cues(options), clock(options)
    {
        visibility = Engine::PageVisibility::OnChange().Add([this](bool hidden) { OnPageHidden(hidden); });
    }
    ~WindowedGame() { Engine::PageVisibility::OnChange().Remove(visibility); }
    WindowedGame(const WindowedGame&) = delete;
    WindowedGame& operator=(const WindowedGame&) = delete;

    /// A hidden page pauses the game through the time service; it resumes on showing again only if
    /// the hiding paused it (a pause the player chose stays).
    void OnPageHidden(bool hidden)
    {
        auto* time = Nimbra::ServiceInstance<Nimbra::TimeManager>::Get();
        if (!time) {
            return;
        }
        if (hidden && !time->IsPaused()) {
            time->SetIsPaused(true);
            pausedByHiding = true;
        } else if (!hidden && pausedByHiding) {
            pausedByHiding = false;
            time->SetIsPaused(false);
        }
    }

    /// One frame; false once the player closed the window, the game quit or --frames ran out.
    bool Frame(float deltaSeconds)
    {
        if (window->PollQuit() || runtime.QuitRequested() || (options.frames && ran >= *options.frames)) {
            return false;
        }
        const Engine::Vec2 size{static_cast<float>(window->Width()), static_cast<float>(window->Height())};
        if (size.x != screen.x || size.y != screen.y) {
            screen = size;
            Engine::Canvas::SetScreenSize(screen);
            mouse.SetDrawableSize(window->Width(), window->Height());
        }
        cues.BeforeFrame(ran + 1, clock);
        runtime.Tick(deltaSeconds);
        ++ran;
        clock.AfterFrame(ran);
        return true;
    }

    Options options;
    std::unique_ptr<Engine::WindowContext> window;
    Engine::GlesRenderer renderer;
    Engine::Runtime runtime;
    ScriptedInput scripted;
    Engine::SdlPointerBackend mouse;
    // The pointer the screens follow is the one made last: only the one that plays is made, or the
    // autopilot's finger would never reach the buttons.
    std::optional<Engine::PointerInput> pointer;
    const ScreenCues cues;
    MomentClock clock;
    Engine::Vec2 screen;
    int ran = 0;
    std::uint64_t visibility = 0;
    bool pausedByHiding = false;
};

/// The first contact on a machine without a display: the autopilot plays one race headless, told in a
/// few plain lines, then how to play for real. Each line is said once: the log's copy goes to the file.
int RunWithoutDisplay(const Options& options, const std::string& whyNot)
{
    Engine::Log::SetConsoleLevel(Engine::Log::Level::Warning);
    Engine::Log::Info("No window: " + whyNot);
    std::cout << "No display here, so the autopilot plays one race for you, headless:" << std::endl;
    Options demo = options;
    demo.autoplay = true;
    const int exitCode = RunAutoplayPlain(demo);
    std::cout << "To play it yourself:\n"
                 "  on a machine with a display:  bash tools/play.sh\n"
                 "  in a browser, served locally: bash tools/web.sh --serve\n"
                 "  on a virtual display here:    bash tools/play-xvfb.sh --mouse --seconds 40"
              << std::endl;
    Engine::Log::SetConsoleLevel(Engine::Log::Level::Info);
    return exitCode;
}

/// The game in a window at the target frame rate until the player closes it (or --frames run out).
/// Without a display, the headless demo instead. On a page the frames go on after this returns, and
/// `keptRunning` says so.
int RunWindowed(const Options& options, bool& keptRunning)
{
    keptRunning = false;
    std::string whyNot;
    auto window = Engine::WindowContext::Create(Engine::WindowSettings{}, &whyNot);
    if (!window) {
        return RunWithoutDisplay(options, whyNot);
    }
    Engine::Log::Info("Window on the '" + window->DriverName() + "' video driver, " + window->Describe());
    auto game = std::make_shared<WindowedGame>(options, std::move(window));
    // The mouse and touches drive the pointer through the window's one event pump, unless the
    // autopilot plays.
    game->mouse.SetWindowSize(Engine::WindowSettings{}.width, Engine::WindowSettings{}.height);
    // Focus, minimising and the pause key reach the game either way.
    if (options.autoplay) {
        game->window->SetEventListener([](const void* event) { Engine::SdlAppEvents::HandleEvent(event); });
        game->runtime.AddSubsystem(game->scripted.Pointer());
    } else {
        Engine::SdlPointerBackend& mouse = game->mouse;
        game->window->SetEventListener([&mouse](const void* event) {
            mouse.HandleEvent(event);
            Engine::SdlAppEvents::HandleEvent(event);
        });
        game->pointer.emplace(mouse);
        game->runtime.AddSubsystem(*game->pointer);
    }
    game->runtime.AddSubsystem(game->renderer);
    game->screen = {static_cast<float>(game->window->Width()), static_cast<float>(game->window->Height())};
    Engine::Canvas::SetScreenSize(game->screen);
    game->mouse.SetDrawableSize(game->window->Width(), game->window->Height());
    // A person is listening: mix for real (SDL falls back to its dummy driver without a sound card).
    game->runtime.Audio().UseSdl();
    try {
        Engine::SceneLoader::Current().LoadScene(FirstScene(options));
    } catch (const std::exception& e) {
        std::cerr << "error: " << Engine::ContentError::Describe(e) << '\n';
        return ContentErrorExitCode;
    }

    auto finished = [game] { HeadlessReport::Say("Ran " + std::to_string(game->ran) + " frames in the window"); };
    const bool syncs = game->window->SyncsToDisplay();
    if (!Engine::FrameLoop::Run([game](float delta) { return game->Frame(delta); }, syncs, finished)) {
        keptRunning = true;
        return 0;
    }
    return WithContentFailure(game->runtime.ExitCode());
}

} // namespace

int Run(const Options& options)
{
    try {
        auto dataDir = ResolveDataDirectory(options.dataDir);
        Engine::Log::SetFile((dataDir / "spirel.log").string());
        if (!options.contentDir.empty()) {
            Engine::Resources::SetContentRoot(options.contentDir);
        }
        RegisterAllTypes();
        if (options.debugDraw) {
            EnableDebugDraw();
        }
        if (options.seed) {
            Engine::Random::Seed(*options.seed);
        } else {
            Engine::Random::SeedFromOs();
        }

        if (options.checkContent) {
            return CheckContent(options);
        }
        // A boot that cannot reach a race is refused before it starts, as the check would refuse it.
        if (options.scene.empty()) {
            const std::vector<std::string> errors = BootChainCheck::Run(BootScene);
            for (const std::string& error : errors) {
                std::cerr << "error: " << error << '\n';
            }
            if (!errors.empty()) {
                return ContentErrorExitCode;
            }
        }
        // Two games on one folder would each save their own progress over the other's: the second says
        // so and stops before it reads anything.
        const Engine::DataFolderLock folderLock(dataDir);
        if (!folderLock.Held()) {
            throw std::runtime_error("another game is using this data folder ('" + dataDir.string() +
                                     "'); close it first, or give this one its own --data-dir");
        }
        // Progress and the analytics stand-ins' events live beside the log; the store is open before
        // the boot's preference service first reads it.
        Engine::PrefsStore::SetCurrent(Engine::PrefsStore::OpenFile(dataDir / "prefs.sqlite3"));
        Engine::SetEventsDirectory(dataDir);
        if (options.level) {
            // Written to the store the boot reads, as a won race would have left it.
            Nimbra::DataManager::GetManager(Nimbra::DataManager::DefaultManagerName)
                ->SetInt(Nimbra::PrefsKey::Level_d_int, *options.level);
        }
        int exitCode = 0;
        if (!options.screenshot.empty()) {
            exitCode = RunScreenshot(options);
        } else if (options.headless && options.autoplay) {
            exitCode = RunAutoplay(options);
        } else if (options.headless) {
            exitCode = RunHeadless(options, FrameMoment{{}, options.frames.value_or(DemoFrames)}, FirstScene(options));
        } else {
            bool keptRunning = false;
            exitCode = RunWindowed(options, keptRunning);
            // On a page the game goes on after this returns, with the store open.
            if (keptRunning) {
                return exitCode;
            }
        }
        // Closed here rather than at static destruction, after the log may already be gone.
        Engine::PrefsStore::SetCurrent(nullptr);
        return exitCode;
    } catch (const Engine::ContentError& e) {
        std::cerr << "error: " << e.what() << '\n';
        return ContentErrorExitCode;
    } catch (const std::exception& e) {
        std::cerr << "error: " << Engine::ContentError::Describe(e) << '\n';
        return FailureExitCode;
    }
}

} // namespace App
