// Boot to the main menu, headless, as a fresh process would: the boot scene creates the framework's
// services, switches to the game scene, and the state machine's first MainMenu entry lays the first
// track. Content is read from disk each time (the resource cache is emptied first); each frame is a
// fixed 1/60 s frame run back to back, so the figure is the work, not the frames' pacing.

#include "bench/support/HeadlessGame.h"
#include "engine/content/Resources.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int MostFrames = 600;

void BootToMainMenu(benchmark::State& state)
{
    int frames = 0;
    bool reached = true;
    for (auto _ : state) {
        Engine::Resources::ClearCache();
        auto game = std::make_unique<Bench::HeadlessGame>("InitScene");
        frames = 0;
        while (!Bench::HeadlessGame::AtMainMenu() && frames < MostFrames) {
            game->Frame();
            ++frames;
        }
        reached = reached && frames < MostFrames;
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
    if (!reached) {
        state.SkipWithError("the main menu never came");
    }
}

BENCHMARK(BootToMainMenu)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
