// One headless frame of a race: both racers' Spirels flipping, their rings laid and stepped through
// physics, items and obstacles touched, bot plans at the landings, tweens, routines and events, and
// whatever UI the scene carries. Frames run exactly as `spirel --headless` runs them (fixed 1/60 s).
//
// The scene is the two-racer test race when it ships, else the Spirel test staircase; SPIREL_BENCH_SCENE
// names another. A scene with a GameManager is started into Gameplay; when its race ends (win or lose) or
// the window of frames runs out, the next race begins outside the timing, so every timed frame is a
// frame of a running race. Reported beside the mean: the median and 90th percentile of single frames
// and the heap allocations per frame (C++, Bullet and the block cache's own heap requests) after the
// warm-up: over all frames, and apart for the frames that run the race, those that build objects from a
// template (a reset or respawn destroys the Spirel's rings and the frames after it build them again) and
// the frame that ends the race (its journal line and stored coins).
// SPIREL_BENCH_TRACE_ALLOCS=1 also prints the call stacks that allocated in timed frames (slow: a
// diagnosis, not a figure).

#include "app/Options.h"
#include "app/ScriptedInput.h"
#include "app/autopilot/Autopilot.h"
#include "bench/support/AllocationCounter.h"
#include "bench/support/HeadlessGame.h"
#include "engine/analytics/EventsJournal.h"
#include "engine/content/Instantiate.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "flow/GameManager.h"
#include "track/Level.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Frames of each race before timing starts: the racers are under way, past the start's layout.
constexpr int WarmUpFrames = 60;
// Longest stretch timed in one race before the next begins (60 s of play).
constexpr int WindowFrames = 3600;

std::string RaceScene()
{
    if (const char* named = std::getenv("SPIREL_BENCH_SCENE")) {
        return named;
    }
    return Bench::HeadlessGame::SceneExists("BotRaceTest") ? "BotRaceTest" : "SpirelTest";
}

bool Racing()
{
    const Game::GameManager* manager = Game::GameManager::Instance();
    if (!manager) {
        return true; // a test scene without the state machine runs its Spirels from the start
    }
    const Game::GameState state = manager->GameState();
    return state == Game::GameState::Gameplay || state == Game::GameState::BonusSection;
}

/// The race as a player meets it: one game for the whole run, a race after race. With a state machine
/// the first race is the warm-up (pools, lists and Bullet's caches have grown to their working size)
/// and each finished race goes back through the main menu to the next, untimed. A scene without one
/// is loaded afresh after each window of frames instead.
class Race {
public:
    explicit Race(std::string scene) : _scene(std::move(scene))
    {
        _game = std::make_unique<Bench::HeadlessGame>(_scene);
        _game->Frames(2);
        _staged = Game::GameManager::Instance() != nullptr;
        Begin();
        if (_staged) {
            for (int i = 0; i < WindowFrames && Racing(); ++i) {
                _game->Frame();
            }
            Next();
        }
    }

    bool Over() const { return _frames >= WindowFrames || !Racing(); }
    /// The next race, untimed: through the main menu, or a fresh load of a scene without a state machine.
    bool Next()
    {
        _finished += Racing() ? 0 : 1;
        if (_staged) {
            Game::GameManager::Instance()->SetGameState(Game::GameState::MainMenu);
            _game->Frames(2);
        } else {
            _game.reset();
            _game = std::make_unique<Bench::HeadlessGame>(_scene);
            _game->Frames(2);
        }
        Begin();
        return true;
    }
    /// Nothing to do before a frame: the Spirels walk on their own.
    void Prepare() {}
    // Kept out of line so a profiler can collect the timed frames alone (callgrind --toggle-collect).
    [[gnu::noinline]] void Frame()
    {
        _game->Frame();
        ++_frames;
    }
    int Races() const { return _races; }
    int Finished() const { return _finished; }

private:
    void Begin()
    {
        if (Game::GameManager* manager = Game::GameManager::Instance()) {
            manager->SetGameState(Game::GameState::Gameplay);
        }
        _game->Frames(WarmUpFrames);
        _frames = 0;
        ++_races;
    }

    std::string _scene;
    std::unique_ptr<Bench::HeadlessGame> _game;
    bool _staged = false;
    int _frames = 0;
    int _races = 0;
    int _finished = 0;
};

double Percentile(std::vector<double> samples, double fraction)
{
    if (samples.empty()) {
        return 0.0;
    }
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1));
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(at), samples.end());
    return samples[at];
}

/// The stored level the autopilot's races start from: SPIREL_BENCH_LEVEL, else 19 (the first with
/// the longest shipped track, 12 parts).
int StoredLevel()
{
    const char* named = std::getenv("SPIREL_BENCH_LEVEL");
    return named ? std::atoi(named) : 19;
}

/// Parts of the track laid now.
std::size_t TrackParts()
{
    std::size_t parts = 0;
    for (const Game::Level* level : Engine::FindObjectsOfType<Game::Level>()) {
        parts = std::max(parts, level->GeneratedLevelParts().size());
    }
    return parts;
}

/// The game itself, booted from InitScene on a store that has won StoredLevel() levels, with the
/// autopilot's finger on the screen as `spirel --headless --autoplay` plays it: the human racer
/// steered by drags, the bot planning, the HUD and the screens. Only the frames of a race are timed;
/// the menus between races run untimed, and so does the first race (the warm-up). The autopilot's look
/// at the screen comes before each frame and is timed and counted with it, as it is part of every
/// frame of an autoplay run.
class AutoplayRace {
public:
    AutoplayRace()
    {
        App::Options options;
        options.autoplay = true;
        options.seed = 1;
        _input = std::make_unique<App::ScriptedInput>(options);
        _input->Backend().SetScript([this](std::uint64_t) { return _touch; });
        // A data folder as the game has one: the journal's lines go to its file and progress to its
        // store, so the race-end frame writes what it writes in a real run.
        _data = std::filesystem::temp_directory_path() / ("spirel-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(_data);
        Engine::SetEventsDirectory(_data);
        _game = std::make_unique<Bench::HeadlessGame>("InitScene", 1, [this](Engine::Runtime& runtime) {
            runtime.AddSubsystem(_input->Pointer());
            Engine::Canvas::SetScreenSize(App::HeadlessScreenSize);
            Engine::PrefsStore::SetCurrent(Engine::PrefsStore::OpenFile(_data / "prefs.sqlite3"));
            Engine::PrefsStore::Current().SetInt("Level_d_int", StoredLevel());
        });
        for (int i = 0; i < MostFramesBetweenRaces && !Racing(); ++i) {
            Step();
        }
        for (int i = 0; i < MostFramesOfARace && Racing(); ++i) {
            Step();
        }
        Next();
        _races = 0;
        _finished = 0;
    }
    ~AutoplayRace()
    {
        _game.reset();
        Engine::SetEventsDirectory({});
        std::error_code ignored;
        std::filesystem::remove_all(_data, ignored);
    }
    AutoplayRace(const AutoplayRace&) = delete;
    AutoplayRace& operator=(const AutoplayRace&) = delete;
    bool Over() const { return !Racing() || _frames >= MostFramesOfARace; }
    /// Runs the menus untimed until the next race is under way; false if none comes.
    bool Next()
    {
        _finished += Racing() ? 0 : 1;
        for (int i = 0; i < MostFramesOfARace && Racing(); ++i) { // a race that never ends runs out
            Step();
        }
        for (int i = 0; i < MostFramesBetweenRaces && !Racing(); ++i) {
            Step();
        }
        for (int i = 0; i < WarmUpFrames; ++i) {
            Step();
        }
        _frames = 0;
        ++_races;
        return Racing();
    }
    /// Nothing apart: the autopilot looks inside the frame.
    void Prepare() {}
    [[gnu::noinline]] void Frame()
    {
        _touch = _input->GetAutopilot()->NextSample();
        _game->Frame();
        ++_frames;
    }
    int Races() const { return _races; }
    int Finished() const { return _finished; }

private:
    void Step()
    {
        _touch = _input->GetAutopilot()->NextSample();
        _game->Frame();
    }

    static constexpr int MostFramesOfARace = 3 * 3600;
    static constexpr int MostFramesBetweenRaces = 1200;
    std::filesystem::path _data;
    // Destroyed after the game, whose runtime still lists the pointer.
    std::unique_ptr<App::ScriptedInput> _input;
    Engine::PointerSample _touch;
    std::unique_ptr<Bench::HeadlessGame> _game;
    int _frames = 0;
    int _races = 0;
    int _finished = 0;
};

struct FrameKind {
    std::size_t frames = 0;
    std::size_t allocations = 0;
    std::size_t allocating = 0;
    /// The most the heap in use rose over one frame of this kind.
    std::size_t mostGrowth = 0;
};

template <class RaceKind>
void MeasureFrames(benchmark::State& state, RaceKind& race, const std::string& label)
{
    std::vector<double> frameMicros;
    frameMicros.reserve(1 << 16);
    std::size_t allocations = 0;
    std::size_t framesAllocating = 0;
    std::size_t mostInOneFrame = 0;
    // Frames by kind: 0 runs the race, 1 builds objects from a template, 2 ends the race.
    std::array<FrameKind, 3> kinds{};
    using Clock = std::chrono::steady_clock;
    const bool trace = std::getenv("SPIREL_BENCH_TRACE_ALLOCS") != nullptr;
    // The platform's physics steps in the timed frames, and the simulation library's step inside them.
    double stepSeconds = 0.0;
    double simulationSeconds = 0.0;
    std::uint64_t steps = 0;
    std::size_t parts = 0;
    for (auto _ : state) {
        if (race.Over()) {
            state.PauseTiming();
            const bool racing = race.Next();
            state.ResumeTiming();
            if (!racing) {
                state.SkipWithError("no race came after the menus");
                break;
            }
        }
        race.Prepare();
        parts = std::max(parts, TrackParts());
        Engine::PhysicsWorld& physics = Engine::PhysicsWorld::Current();
        physics.MeasureSteps(true);
        const std::uint64_t instancesBefore = Engine::InstancesMade();
        const std::size_t heapBefore = Bench::HeapInUse();
        const std::size_t before = Bench::Allocations();
        Bench::TraceAllocations(trace);
        const auto start = Clock::now();
        race.Frame();
        const auto end = Clock::now();
        Bench::TraceAllocations(false);
        const std::size_t heapAfter = Bench::HeapInUse();
        const Engine::PhysicsWorld::StepTiming timing = physics.Timing();
        physics.MeasureSteps(false);
        stepSeconds += timing.stepSeconds;
        simulationSeconds += timing.simulationSeconds;
        steps += timing.steps;
        // Manual time: the autopilot's look at the screen before the frame is not the game's.
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        const std::size_t made = Bench::Allocations() - before;
        allocations += made;
        framesAllocating += made ? 1 : 0;
        mostInOneFrame = std::max(mostInOneFrame, made);
        FrameKind& kind = kinds[!Racing() ? 2 : Engine::InstancesMade() != instancesBefore ? 1 : 0];
        ++kind.frames;
        kind.allocations += made;
        kind.allocating += made ? 1 : 0;
        kind.mostGrowth = std::max(kind.mostGrowth, heapAfter > heapBefore ? heapAfter - heapBefore : 0);
        if (frameMicros.size() < frameMicros.capacity()) {
            frameMicros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
    }
    const double frames = std::max<double>(1.0, static_cast<double>(state.iterations()));
    state.counters["median_us"] = Percentile(frameMicros, 0.5);
    state.counters["p90_us"] = Percentile(frameMicros, 0.9);
    state.counters["p99_us"] = Percentile(frameMicros, 0.99);
    state.counters["max_us"] = Percentile(frameMicros, 1.0);
    state.counters["allocs/frame"] = static_cast<double>(allocations) / frames;
    state.counters["alloc_frames_pct"] = 100.0 * static_cast<double>(framesAllocating) / frames;
    state.counters["max_allocs_in_frame"] = static_cast<double>(mostInOneFrame);
    const char* names[] = {"running", "building", "ending"};
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        const double n = static_cast<double>(kinds[k].frames);
        state.counters[std::string(names[k]) + "_frames_pct"] = 100.0 * n / frames;
        state.counters[std::string("allocs/") + names[k] + "_frame"] =
            static_cast<double>(kinds[k].allocations) / std::max(1.0, n);
        state.counters[std::string(names[k]) + "_alloc_frames_pct"] =
            100.0 * static_cast<double>(kinds[k].allocating) / std::max(1.0, n);
    }
    state.counters["ending_heap_growth_bytes"] = static_cast<double>(kinds[2].mostGrowth);
    state.counters["running_heap_growth_bytes"] = static_cast<double>(kinds[0].mostGrowth);
    const double perStep = 1e6 / std::max<double>(1.0, static_cast<double>(steps));
    state.counters["physics_step_us"] = stepSeconds * perStep;
    state.counters["bullet_step_us"] = simulationSeconds * perStep;
    state.counters["parts"] = static_cast<double>(parts);
    state.counters["races"] = race.Races();
    state.counters["races_finished"] = race.Finished();
    state.SetLabel(parts > 0 ? label + ", " + std::to_string(parts) + " parts" : label);
    // The benchmark runs this function more than once; the sites add up over all runs.
    static const bool printAtExit = trace && std::atexit([] { Bench::PrintAllocationSites(stderr, 2048); }) == 0;
    (void)printAtExit;
}

void RaceFrame(benchmark::State& state)
{
    const std::string scene = RaceScene();
    Race race(scene);
    MeasureFrames(state, race, scene);
}

void RaceFrameAutoplay(benchmark::State& state)
{
    AutoplayRace race;
    MeasureFrames(state, race, "Game, autopilot");
}

BENCHMARK(RaceFrame)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(RaceFrameAutoplay)->Unit(benchmark::kMicrosecond)->UseManualTime();

} // namespace

BENCHMARK_MAIN();
