#pragma once

// Whole races on the BotRaceTest scene: the game's track setup with two planning racers, the bot on
// x -1 and a stand-in for the human racer on x +1, each keeping its distance to the other. The race
// is driven the way the state machine and the human racer drive it: MainMenu lays the track, Gameplay
// starts it, the stand-in's finish opens the bonus section for both lanes.

#include "game/spirel/ContentSetup.h"

#include "engine/content/SceneLoader.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/World.h"
#include "flow/GameManager.h"
#include "flow/IBonusSectionTracker.h"
#include "racers/BotPlayer.h"
#include "racers/PlayerData.h"
#include "spirel/Spirel.h"
#include "spirel/SpirelSettings.h"
#include "track/Level.h"
#include "track/LevelPart.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace BotRaceTest {

/// How one racer's race ended.
enum class Outcome {
    Racing, ///< still on its way when the race was called (the other racer's end decided it)
    Walked, ///< crossed the finish and walked its bonus lane to the last reachable platform
    Lying,  ///< a third fatal contact in one checkpoint zone left it lying
    Stuck,  ///< neither, within the time bound
};

inline const char* Describe(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Racing: return "racing";
    case Outcome::Walked: return "walked";
    case Outcome::Lying: return "lying";
    case Outcome::Stuck: return "stuck";
    }
    return "?";
}

struct RacerResult {
    Outcome outcome = Outcome::Racing;
    /// Simulated seconds from the start to the end of the bonus walk or to the final fall.
    double seconds = 0.0;
    /// Fatal contacts: the respawns used plus the one that left it lying.
    int deaths = 0;
    /// The bonus platform the walk ended on.
    int lastPlatform = -1;
    float finishZ = 0.0f;
    /// Where the front end stood at each fatal contact.
    std::vector<float> deathZ;
};

struct RaceResult {
    RacerResult bot;
    RacerResult standIn;
    int parts = 0;
    float trackLength = 0.0f;
    /// Name and origin z of each part of the track, in track order.
    std::vector<std::pair<std::string, float>> partsAt;
};

/// Seconds a Spirel must lie broken, past every respawn delay, to count as given up.
inline constexpr double LyingSeconds = 3.0;

/// One race per call, each in a fresh runtime with the stored level and the seed given.
class RaceRunner {
public:
    SpirelTest::ContentSetup content;

    RaceRunner() { Engine::PrefsStore::SetCurrent(Engine::PrefsStore::InMemory()); }
    ~RaceRunner() { Engine::PrefsStore::SetCurrent(nullptr); }

    /// Called after the scene has loaded, before its first frame.
    std::function<void()> beforeFirstFrame;

    RaceResult Run(int storedLevel, std::uint32_t seed, double limitSeconds = 300.0)
    {
        Engine::Runtime runtime;
        Engine::Random::Seed(seed);
        Game::PlayerData::SetLevel(storedLevel);
        runtime.Scenes().LoadScene("BotRaceTest");
        if (beforeFirstFrame) {
            beforeFirstFrame();
        }
        runtime.Tick(Engine::Runtime::HeadlessDelta); // MainMenu: the track is laid, the racers reset
        Game::GameManager& manager = *Game::GameManager::Instance();
        Game::BotPlayer& bot = Racer("BotRacer");
        Game::BotPlayer& standIn = Racer("TestRacer");
        Game::Level& level = *Engine::FindObjectsOfType<Game::Level>().at(0);

        RaceResult result;
        result.parts = static_cast<int>(level.GeneratedLevelParts().size());
        for (const auto& part : level.GeneratedLevelParts()) {
            result.partsAt.emplace_back(part.Get()->GetSceneObject().Name(), part.Get()->GetTransform().Position().z);
        }
        manager.SetGameState(Game::GameState::Gameplay);
        result.trackLength = level.LevelLength();
        const double start = Engine::Time::TimeSinceStart();
        Watch watchBot{bot, result.bot};
        Watch watchStandIn{standIn, result.standIn};
        while (Engine::Time::TimeSinceStart() - start < limitSeconds) {
            runtime.Tick(Engine::Runtime::HeadlessDelta);
            const double now = Engine::Time::TimeSinceStart() - start;
            // What the human racer does at its finish line: the bonus section opens for both lanes.
            if (standIn.Finished() && manager.GameState() == Game::GameState::Gameplay) {
                manager.SetGameState(Game::GameState::BonusSection);
                for (Game::IBonusSectionTracker* tracker :
                     Game::GameManager::GetObjectsOfType<Game::IBonusSectionTracker>()) {
                    tracker->ActivateBonusSection();
                }
            }
            watchBot.Update(now);
            watchStandIn.Update(now);
            // The human racer's third failure in a zone loses the level.
            if (result.standIn.outcome == Outcome::Lying && manager.GameState() == Game::GameState::Gameplay) {
                manager.SetGameState(Game::GameState::Lose);
            }
            if (watchBot.Done() && (watchStandIn.Done() || result.bot.outcome == Outcome::Lying)) {
                return result;
            }
        }
        for (RacerResult* racer : {&result.bot, &result.standIn}) {
            if (racer->outcome == Outcome::Racing) {
                racer->outcome = Outcome::Stuck;
            }
        }
        return result;
    }

    static Game::BotPlayer& Racer(const std::string& name)
    {
        for (Game::BotPlayer* racer : Engine::FindObjectsOfType<Game::BotPlayer>()) {
            if (racer->GetSceneObject().Name() == name) {
                return *racer;
            }
        }
        throw std::runtime_error("no racer " + name);
    }

private:
    /// Follows one racer frame by frame and fills in its result when its race is over.
    struct Watch {
        Game::BotPlayer& racer;
        RacerResult& result;
        std::optional<double> brokenSince{};
        bool done = false;

        bool Done() const { return done; }

        void Update(double now)
        {
            if (done) {
                return;
            }
            const Game::Spirel& spirel = *racer.GetSpirel();
            const auto& used = racer.UsedCheckpoints();
            const int respawns = std::accumulate(used.begin(), used.end(), 0);
            if (racer.Finished() && result.finishZ == 0.0f) {
                result.finishZ = spirel.EndPoint().z;
            }
            if (racer.Finished() && spirel.SpirelState() == Game::SpirelState::Fixed && racer.LastBonusPoint() &&
                racer.PlayerState() == Game::PlayerState::AutomaticMovement && WalkEnded()) {
                Finish(Outcome::Walked, now, respawns);
                result.lastPlatform = racer.LastBonusPoint()->ID;
                return;
            }
            if (spirel.SpirelState() == Game::SpirelState::Destroyed) {
                if (!brokenSince) {
                    brokenSince = now;
                    result.deathZ.push_back(spirel.EndPoint().z);
                } else if (now - *brokenSince >= LyingSeconds) {
                    Finish(Outcome::Lying, *brokenSince, respawns + 1);
                    return;
                }
            } else {
                brokenSince.reset();
            }
            result.deaths = respawns;
        }

        /// The last platform reached stands still: the walk asks for no further step.
        bool WalkEnded()
        {
            const Game::Spirel& spirel = *racer.GetSpirel();
            const float z = spirel.EndPoint().z;
            const bool settled = lastZ && *lastZ == z;
            lastZ = z;
            return settled;
        }
        std::optional<float> lastZ{};

        void Finish(Outcome outcome, double at, int deaths)
        {
            done = true;
            result.outcome = outcome;
            result.seconds = at;
            result.deaths = deaths;
        }
    };
};

/// "Part@local z" for each fatal contact, the z taken from the part's origin.
inline std::string DescribeDeaths(const RaceResult& race, const RacerResult& racer)
{
    std::string text;
    for (float z : racer.deathZ) {
        std::string part = "?";
        float origin = 0.0f;
        for (const auto& [name, at] : race.partsAt) {
            // A part reaches a little behind its origin (its entry lies half a stair back).
            if (at - 2.5f <= z) {
                part = name;
                origin = at;
            }
        }
        text += " " + part + "@" + std::to_string(z - origin).substr(0, 5);
    }
    return text;
}

inline double Median(std::vector<double> values)
{
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

} // namespace BotRaceTest
