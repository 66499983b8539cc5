#pragma once

// A bare world with real physics for the track's pieces: rings from the game's ring template, moved by
// hand into items and obstacles, and small pickers that record what the item dispatch tells them.

#include "game/spirel/ContentSetup.h"

#include "core/pools/Pool.h"
#include "engine/content/Instantiate.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/content/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "flow/ICollectedItemsPicker.h"
#include "spirel/SpirelRing.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace TrackTest {

/// What a picker heard: "Pick <type>" or "Update <type> <racer>", with the picker's name in front.
using CallLog = std::vector<std::string>;

inline std::string Describe(Game::CollectedItemType type)
{
    return type == Game::CollectedItemType::Gem ? "Gem" : "Puddle";
}
inline std::string Describe(Game::PlayerType type) { return type == Game::PlayerType::Bot ? "Bot" : "Player"; }

class TestPicker : public Engine::Component, public Game::ICollectedItemsPicker {
public:
    TestPicker(Game::CollectedItemsReceiver receiver, CallLog& log) : _receiver(receiver), _log(log) {}
    Game::CollectedItemsReceiver GetCollectedItemsReceiver() const override { return _receiver; }
    void PickItem(Game::CollectedItemType type) override
    {
        _log.push_back(GetSceneObject().Name() + " Pick " + Describe(type));
    }
    void UpdateSubscribers(Game::CollectedItemType type, Game::PlayerType racer) override
    {
        _log.push_back(GetSceneObject().Name() + " Update " + Describe(type) + " " + Describe(racer));
    }

private:
    Game::CollectedItemsReceiver _receiver;
    CallLog& _log;
};

/// What a ring reported to its racer.
struct RingReports {
    std::vector<std::string> deaths;   // names of the objects that killed it
    std::vector<std::string> finishes; // names of the finish objects
    int slowDowns = 0;
};

class TrackScene : public ::testing::Test {
protected:
    SpirelTest::ContentSetup content;
    Engine::Runtime runtime;

    void Frame(int count = 2)
    {
        for (int i = 0; i < count; ++i) {
            runtime.Tick(Engine::Runtime::HeadlessDelta);
        }
    }

    static std::shared_ptr<Engine::ObjectTemplate> Template(const std::string& path)
    {
        auto objectTemplate = Engine::Resources::Load<Engine::ObjectTemplate>(path);
        EXPECT_TRUE(objectTemplate) << path;
        return objectTemplate;
    }

    static Nimbra::Pool& MakePool(const std::string& path) { return Nimbra::Pool::Create(Template(path), 0, path); }

    /// A laid ring of `racer`, parked well away from everything; its reports go to `reports`.
    Game::SpirelRing& MakeRing(Game::PlayerType racer, RingReports& reports, Engine::Vec3 at = {0, 50, -50})
    {
        Engine::SceneObject& object = Engine::Instantiate(*Template("spirel/Ring"));
        object.GetTransform().SetPosition(at);
        auto& ring = *object.GetComponent<Game::SpirelRing>();
        ring.Initialize(
            Engine::Rgba::White, racer, nullptr, nullptr,
            [&reports](Engine::SceneObject& other, Game::SpirelRing&) { reports.deaths.push_back(other.Name()); },
            [&reports](Engine::SceneObject& other, Game::SpirelRing&) { reports.finishes.push_back(other.Name()); },
            [&reports] { ++reports.slowDowns; });
        return ring;
    }

    /// Moves a ring onto `to` and lets physics see it.
    void MoveInto(Game::SpirelRing& ring, Engine::Vec3 to)
    {
        Frame(1);
        ring.GetTransform().SetPosition(to);
        Frame(3);
    }

    TestPicker& MakePicker(const std::string& name, Game::CollectedItemsReceiver receiver, CallLog& log)
    {
        return Engine::SceneObject::Create(name).AddComponent<TestPicker>(receiver, log);
    }
};

} // namespace TrackTest
