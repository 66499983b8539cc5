// Level generation of a 12-part track (the fixed first part and 11 drawn ones) in the game scene
// after a real boot: the previous track's parts and items go, the new parts are instantiated from
// their templates and placed, their spawn points fill both lanes with items from the pools, the
// scenery is generated to the new length and the bonus section is laid behind the finish. The
// previous track's deferred destruction runs in an untimed frame between generations.

#include "bench/support/AllocationCounter.h"
#include "bench/support/HeadlessGame.h"
#include "engine/scene/World.h"
#include "flow/PlayerType.h"
#include "racers/PlayerData.h"
#include "track/Level.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr std::size_t Parts = 12;

void LevelGeneration12(benchmark::State& state)
{
    Bench::HeadlessGame game("InitScene");
    for (int i = 0; i < 600 && !Bench::HeadlessGame::AtMainMenu(); ++i) {
        game.Frame();
    }
    const auto levels = Engine::FindObjectsOfType<Game::Level>();
    if (levels.empty()) {
        state.SkipWithError("the game scene has no Level");
        return;
    }
    Game::Level& level = *levels.front();
    const auto generate = [&] {
        level.TriggerFail(Game::PlayerType::Player); // a finished race asks for a new track
        level.ResetComponent();
    };
    // The first stored level whose progression curve gives at least 11 parts after the first (the curve
    // may step past 12; the row names the count).
    int stored = 0;
    for (; stored < 100; ++stored) {
        Game::PlayerData::SetLevel(stored);
        generate();
        game.Frame();
        if (level.GeneratedLevelParts().size() >= Parts) {
            break;
        }
    }
    if (level.GeneratedLevelParts().size() < Parts) {
        state.SkipWithError("no stored level gives a track of 12 parts or more");
        return;
    }
    std::size_t allocations = 0;
    for (auto _ : state) {
        const std::size_t before = Bench::Allocations();
        generate();
        allocations += Bench::Allocations() - before;
        state.PauseTiming();
        game.Frame();
        state.ResumeTiming();
    }
    state.counters["parts"] = static_cast<double>(level.GeneratedLevelParts().size());
    state.counters["stored_level"] = stored;
    state.counters["allocs/generation"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

BENCHMARK(LevelGeneration12)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
