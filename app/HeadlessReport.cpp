/*
 * Reports a run's progress as lines on standard output and in the log. The lines come from three
 * sources: a race event subscription held for the object's lifetime, a scene load callback
 * registered by AfterBoot, and the game state polled in AfterFrame. A missing scene service or a
 * failed load sets _failed, which stays set for SawFailure().
 */
#include "app/HeadlessReport.h"

#include "core/boot/SceneManager.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "flow/GameManager.h"
#include "flow/RaceEvents.h"

#include <iostream>

namespace App {
namespace {

// There is no default label, so a compiler that warns about unhandled enum values points at a
// state added later.
const char* StateName(Game::GameState state)
{
    switch (state) {
    case Game::GameState::MainMenu: return "MainMenu";
    case Game::GameState::Gameplay: return "Gameplay";
    case Game::GameState::Pause: return "Pause";
    case Game::GameState::Lose: return "Lose";
    case Game::GameState::Win: return "Win";
    case Game::GameState::BonusSection: return "BonusSection";
    }
    return "?";
}

} // namespace

HeadlessReport::HeadlessReport()
{
    // The token lets the destructor take this listener off again. Other racers' events are
    // dropped, so the bot's breaks do not appear as the player's.
    _raceEventsToken = Game::RaceEvents::OnEvent().Add([](const Game::RaceEvent& event) {
        if (event.racer != Game::PlayerType::Player) {
            return;
        }
        const std::string at = " at frame " + std::to_string(Engine::Time::FrameCount());
        if (event.kind == Game::RaceEventKind::Broke) {
            Say("The player's Spirel broke on '" + std::string(event.hitName) + "'" + at);
        } else if (event.kind == Game::RaceEventKind::FinishCrossed) {
            Say("The player crossed the finish" + at);
        }
    });
}

HeadlessReport::~HeadlessReport() { Game::RaceEvents::OnEvent().Remove(_raceEventsToken); }

void HeadlessReport::Say(const std::string& line)
{
    // std::endl flushes, so each line shows at once even when the output goes to a pipe.
    std::cout << line << std::endl;
    Engine::Log::Record(line);
}

void HeadlessReport::AfterBoot()
{
    Say("Booted scene '" + Engine::SceneLoader::Current().ActiveSceneName() + "'");
    std::string services;
    int count = 0;
    // count++ is 0 only for the first root, so the comma goes in front of each later one.
    for (const auto& root : Engine::World::Current().PersistentScene().Roots()) {
        services += (count++ ? ", " : "") + root->Name();
    }
    Say("Services (" + std::to_string(count) + ", in order of creation): " + services);

    // The cast gives null both for a missing instance and for one of another type.
    auto* sceneManager = dynamic_cast<Nimbra::SceneManager*>(Nimbra::SceneManager::Instance());
    if (!sceneManager) {
        Say("No scene service was created");
        _failed = true;
        return;
    }
    if (sceneManager->IsLoading()) {
        Say("Switching to the first scene in the background");
    }
    // The callback holds this, so the report must stay alive for as long as the scene service can
    // call it.
    sceneManager->SubscribeOnSceneLoadEndedEvent([this](Nimbra::LoadSceneResult result, Nimbra::SceneName name) {
        const char* text = result == Nimbra::LoadSceneResult::Success ? "loaded"
                         : result == Nimbra::LoadSceneResult::Failed  ? "failed to load"
                                                                      : "interrupted";
        Say("Scene '" + Nimbra::ToString(name) + "' " + text + " at frame " +
            std::to_string(Engine::Time::FrameCount()));
        // An interrupted load is printed but does not count as a failure.
        if (result == Nimbra::LoadSceneResult::Failed) {
            _failed = true;
        }
    });
}

void HeadlessReport::AfterFrame()
{
    Game::GameManager* game = Game::GameManager::Instance();
    if (!game) {
        return;
    }
    int state = static_cast<int>(game->GameState());
    // An empty _lastState differs from any number, so the first frame with a game manager prints
    // its state. If the state changes twice within one frame, only the later one is seen.
    if (_lastState != state) {
        _lastState = state;
        Say(std::string("Game state: ") + StateName(game->GameState()) + " at frame " +
            std::to_string(Engine::Time::FrameCount()));
    }
}

std::string HeadlessReport::Summary(int frames) const
{
    std::string state = "none";
    if (Game::GameManager* game = Game::GameManager::Instance()) {
        state = StateName(game->GameState());
    }
    return "Ran " + std::to_string(frames) + " headless frames: scene '" +
           Engine::SceneLoader::Current().ActiveSceneName() + "', game state " + state;
}

} // namespace App
