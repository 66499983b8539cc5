// The bot's step plan at a landing, on a generated track: the racers race, and at each of the bot's
// landings (its front end has moved) the plan it has just made is made again, timed, from the same
// place: ray, sphere and box casts and sphere overlaps against the track's stairs, walls and
// obstacles. Counted per plan: its casts and queries and the candidate steps it looked at; the limit
// is five casts or queries per candidate after the one overlap that picks the search, and a search looks
// at no more candidates than fit between the shortest and the longest step at the probe's increment.
//
// The scene is the two-racer test race when it ships (its bots), else the game scene with the bot
// racer's template placed in it.

#include "bench/support/HeadlessGame.h"
#include "engine/content/Instantiate.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/content/Resources.h"
#include "engine/scene/World.h"
#include "flow/GameManager.h"
#include "racers/BotPlayer.h"
#include "spirel/Spirel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

constexpr int MostFramesBetweenLandings = 600;

class BotRace {
public:
    BotRace() : _scene(Bench::HeadlessGame::SceneExists("BotRaceTest") ? "BotRaceTest" : "InitScene") { Restart(); }

    const std::string& Scene() const { return _scene; }
    Game::BotPlayer* Bot() const { return _bot; }

    /// Runs frames until the bot has landed; false when the race ended first.
    bool ToNextLanding()
    {
        for (int i = 0; i < MostFramesBetweenLandings; ++i) {
            _game->Frame();
            if (!Racing()) {
                return false;
            }
            const Game::Spirel* spirel = _bot->GetSpirel();
            if (spirel && spirel->EndPoint() != _front) {
                _front = spirel->EndPoint();
                return true;
            }
        }
        return false;
    }

    void Restart()
    {
        _game.reset();
        _game = std::make_unique<Bench::HeadlessGame>(_scene);
        for (int i = 0; i < 600 && !Bench::HeadlessGame::AtMainMenu(); ++i) {
            _game->Frame();
        }
        auto bots = Engine::FindObjectsOfType<Game::BotPlayer>();
        if (bots.empty()) {
            // The game scene has no racers of its own yet: the bot's template joins it.
            auto objectTemplate = Engine::Resources::Load<Engine::ObjectTemplate>("racers/BotRacer");
            Engine::Instantiate(*objectTemplate).GetComponent<Game::BotPlayer>()->ResetComponent();
            bots = Engine::FindObjectsOfType<Game::BotPlayer>();
        }
        _bot = bots.front();
        if (Game::GameManager* manager = Game::GameManager::Instance()) {
            manager->SetGameState(Game::GameState::Gameplay);
        }
        _front = _bot->GetSpirel() ? _bot->GetSpirel()->EndPoint() : Engine::Vec3{};
    }

private:
    static bool Racing()
    {
        const Game::GameManager* manager = Game::GameManager::Instance();
        return !manager || manager->GameState() == Game::GameState::Gameplay;
    }

    std::string _scene;
    std::unique_ptr<Bench::HeadlessGame> _game;
    Game::BotPlayer* _bot = nullptr;
    Engine::Vec3 _front;
};

void BotPlanPerLanding(benchmark::State& state)
{
    BotRace race;
    double queries = 0.0;
    double candidates = 0.0;
    double worstPerCandidate = 0.0;
    int mostQueries = 0;
    int mostCandidates = 0;
    int races = 1;
    for (auto _ : state) {
        state.PauseTiming();
        while (!race.ToNextLanding()) {
            race.Restart();
            ++races;
        }
        state.ResumeTiming();
        Game::BotPlayer& bot = *race.Bot();
        benchmark::DoNotOptimize(bot.ChangeNextStepSize());
        const int planQueries = bot.LastPlanQueries();
        const int planCandidates = bot.LastPlanCandidates();
        queries += planQueries;
        candidates += planCandidates;
        mostQueries = std::max(mostQueries, planQueries);
        mostCandidates = std::max(mostCandidates, planCandidates);
        if (planCandidates > 0) {
            // The one overlap that chooses between the two searches is not a candidate's.
            worstPerCandidate = std::max(worstPerCandidate, (planQueries - 1.0) / planCandidates);
        }
    }
    const double plans = static_cast<double>(state.iterations());
    state.counters["queries/plan"] = queries / plans;
    state.counters["candidates/plan"] = candidates / plans;
    state.counters["max_queries/plan"] = mostQueries;
    state.counters["max_queries/candidate"] = worstPerCandidate;
    state.counters["max_candidates/plan"] = mostCandidates;
    state.counters["races"] = races;
    state.SetLabel(race.Scene());
}

// A fixed number of landings: each costs a few dozen untimed race frames to reach.
BENCHMARK(BotPlanPerLanding)->Unit(benchmark::kMicrosecond)->Iterations(400);

} // namespace

BENCHMARK_MAIN();
