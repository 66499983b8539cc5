#pragma once

// Racers on tracks built in the test, through a real Runtime with real physics and a GameManager,
// 1/60 s frames. Lanes: the human racer on x 1, the bot on x -1 (where the planner's path box sits).

#include "../spirel/ContentSetup.h"
#include "../spirel/SetFields.h"

#include "core/pools/Pool.h"
#include "engine/content/Instantiate.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/content/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "flow/GameManager.h"
#include "racers/BotPlayer.h"
#include "racers/IBonusPlatforms.h"
#include "racers/PlayerBase.h"
#include "spirel/Spirel.h"
#include "spirel/SpirelSettings.h"
#include "spirel/SpirelTestHazard.h"
#include "track/BonusSection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace RacerTest {

using SpirelTest::Layers::DeadlyGround;
using SpirelTest::Layers::Stairs;
using SpirelTest::Layers::Walls;

inline const Engine::LayerSet SafeLayers = Engine::LayerSet::FromLayers({9, 10, 11});

/// Lays a racer's base fields out the way the content would.
struct RacerSetup {
    std::shared_ptr<Game::SpirelSettings> settings{};
    Nimbra::Pool* pool = nullptr;
    Game::PlayerType type = Game::PlayerType::Player;
    std::vector<float> checkpoints{0.5f};
    float slowDownTime = 1.0f;
    Game::BonusSection* bonusSection = nullptr;
};

template <class Base>
class Configured : public Base {
public:
    explicit Configured(const RacerSetup& setup)
    {
        this->_spirelSettings = setup.settings;
        this->_ringsPool = Engine::Handle<Nimbra::Pool>(setup.pool);
        this->_playerType = setup.type;
        this->_levelCheckpoints = setup.checkpoints;
        this->_slowDownTime = setup.slowDownTime;
        this->_ringSafeSurfaceLayerMask = SafeLayers;
        this->_bonusSection = Engine::Handle<Game::BonusSection>(setup.bonusSection);
    }
};

/// The smallest racer: what the human racer adds is not needed here. It notes each respawn and
/// each give-up, and can be told to stay where it was laid out.
class TestRacer : public Configured<Game::PlayerBase> {
public:
    using Configured::Configured;
    std::vector<double> respawnedAt;
    int fails = 0;
    bool launchable = true;

    Game::CollectedItemsReceiver GetCollectedItemsReceiver() const override
    {
        return Game::CollectedItemsReceiver::Player;
    }
    void UpdateSubscribers(Game::CollectedItemType, Game::PlayerType) override {}
    void Launch() override
    {
        if (launchable) {
            PlayerBase::Launch();
        }
    }
    void Respawn() override
    {
        respawnedAt.push_back(Engine::Time::UnscaledTimeSinceStart());
        PlayerBase::Respawn();
    }
    void CurrentPlayerFail() override { ++fails; }
};

class TestBot : public Configured<Game::BotPlayer> {
public:
    using Configured::Configured;
    std::vector<double> respawnedAt;
    void Respawn() override
    {
        respawnedAt.push_back(Engine::Time::UnscaledTimeSinceStart());
        BotPlayer::Respawn();
    }
};

/// A lane of bonus platforms along z, the first `reachable` of them reachable; it notes every call.
class FakeBonusSection : public Game::IBonusPlatforms {
public:
    std::vector<float> platformZ;
    int reachable = 1;
    std::vector<std::string> calls;

    std::optional<Game::BonusPlatform> GetBonusPointPosition(int index, Game::PlayerType) override
    {
        if (index < 0 || index >= reachable || index >= static_cast<int>(platformZ.size())) {
            return std::nullopt;
        }
        return Game::BonusPlatform{index, Engine::Vec3{1.0f, 0.0f, platformZ[static_cast<std::size_t>(index)]}, 1.0f};
    }
    void PlayAnimation(int index, Game::PlayerType) override { calls.push_back("animation " + std::to_string(index)); }
    void PlayStepEffect(int index, Game::PlayerType) override { calls.push_back("effect " + std::to_string(index)); }
    void SetLastPoint(int index, Game::PlayerType) override { calls.push_back("last " + std::to_string(index)); }
};

class RacerScene : public ::testing::Test {
protected:
    SpirelTest::ContentSetup content;
    Engine::Runtime runtime;
    Game::GameManager* game = nullptr;

    void Frame(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            runtime.Tick(Engine::Runtime::HeadlessDelta);
        }
    }

    template <class Done>
    bool FramesUntil(Done done, int limit)
    {
        for (int i = 0; i < limit; ++i) {
            if (done()) {
                return true;
            }
            Frame();
        }
        return done();
    }

    static Engine::SceneObject& Box(const std::string& name, int layer, Engine::Vec3 center, Engine::Vec3 size)
    {
        Engine::SceneObject& object = Engine::SceneObject::Create(name);
        object.SetLayer(layer);
        object.GetTransform().SetPosition(center);
        object.AddComponent<Engine::BoxCollider>().SetSize(size);
        return object;
    }

    /// A top platform at y 0 up to z 3, then `count` stairs 2 deep and 0.4 lower each, across both lanes.
    static void Staircase(int count = 40)
    {
        Box("Top", Stairs, {0.0f, -0.2f, -2.0f}, {6.0f, 0.4f, 10.0f});
        for (int k = 1; k <= count; ++k) {
            Box("Stair" + std::to_string(k), Stairs, {0.0f, -0.2f - 0.4f * k, 2.0f + 2.0f * k}, {6.0f, 0.4f, 2.0f});
        }
    }

    /// A wall that breaks rings, on the wall layer the planner keeps clear of.
    static Engine::SceneObject& Wall(Engine::Vec3 center, Engine::Vec3 size = {1.8f, 4.0f, 0.3f})
    {
        Engine::SceneObject& wall = Box("Wall", Walls, center, size);
        wall.AddComponent<Game::SpirelTestHazard>();
        return wall;
    }

    static Nimbra::Pool& RingsPool(const std::string& name)
    {
        Engine::SceneObject& object =
            Engine::Instantiate(*Engine::Resources::Load<Engine::ObjectTemplate>("spirel/" + name));
        return *object.GetComponent<Nimbra::Pool>();
    }

    template <class Racer>
    Racer& AddRacer(const std::string& name, Engine::Vec3 position, RacerSetup setup,
                    const std::function<void(Racer&)>& configure = {})
    {
        if (!setup.settings) {
            setup.settings = Engine::Resources::Load<Game::SpirelSettings>(
                setup.type == Game::PlayerType::Bot ? "BotSpirelSettings" : "PlayerSpirelSettings");
        }
        if (!setup.pool) {
            setup.pool = &RingsPool(setup.type == Game::PlayerType::Bot ? "BotRingsPool" : "PlayerRingsPool");
        }
        Engine::SceneObject& object = Engine::SceneObject::Create(name);
        object.GetTransform().SetPosition(position);
        object.SetActive(false);
        Racer& racer = object.AddComponent<Racer>(setup);
        if (configure) {
            configure(racer);
        }
        object.SetActive(true);
        return racer;
    }

    /// The state machine enters MainMenu at its start (every racer is reset).
    void StartGame()
    {
        game = &Engine::SceneObject::Create("GameManager").AddComponent<Game::GameManager>();
        Frame();
    }
    void StartRace() { game->SetGameState(Game::GameState::Gameplay); }
};

} // namespace RacerTest
