#pragma once

// Runs content/scenes/SpirelTest.json (a staircase with a wall on the second lane and deadly water
// underneath) through a real Runtime with real physics, 1/60 s frames.

#include "ContentSetup.h"

#include "engine/content/SceneLoader.h"
#include "engine/core/Runtime.h"
#include "engine/scene/World.h"
#include "spirel/SpirelTestDriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace SpirelTest {

class SpirelScene : public ::testing::Test {
protected:
    ContentSetup content;
    Engine::Runtime runtime;

    void Frame(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            runtime.Tick(Engine::Runtime::HeadlessDelta);
        }
    }

    /// Frames until `done` holds, at most `limit`; true when it held.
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

    void LoadScene() { runtime.Scenes().LoadScene("SpirelTest"); }

    static Game::SpirelTestDriver& Driver(const std::string& name)
    {
        for (Game::SpirelTestDriver* driver : Engine::FindObjectsOfType<Game::SpirelTestDriver>()) {
            if (driver->GetSceneObject().Name() == name) {
                return *driver;
            }
        }
        throw std::runtime_error("no driver " + name);
    }
};

} // namespace SpirelTest
