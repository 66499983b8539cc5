/*
 * Gives each UI test a small live scene: SetUp registers the component types, swaps in a fresh
 * store and adds the data and pointer objects, and Build then adds the template under test. Tests
 * look up components with Part, act through Tap or direct calls, and let time pass with Frame or
 * RunFor. A derived SetUp must call this one first, because templates name types that are
 * registered here. The store, the screen size and the coin event are shared by the whole process,
 * so TearDown resets them.
 */
#pragma once

// Screens and widgets built from templates written in the test, on a reference-sized screen, with the
// stored progress on an in-memory store and the pointer routing, through a real Runtime at 1/60 s frames.

#include "support/TempContent.h"

#include "core/RegisterNimbraTypes.h"
#include "core/data/DataManager.h"
#include "engine/content/Instantiate.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/content/Resources.h"
#include "engine/core/RegisterEngineTypes.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Tweens.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventSystem.h"
#include "flow/GameManager.h"
#include "flow/RegisterGameTypes.h"
#include "racers/PlayerData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace UITest {

class UIFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Engine::RegisterEngineTypes();
        Nimbra::RegisterTypes();
        Game::RegisterTypes();
        // The store is replaced before the data components are created, so stored progress from an
        // earlier test, such as a play count, does not reach this one.
        Engine::PrefsStore::SetCurrent(Engine::PrefsStore::InMemory());
        Engine::SceneObject::Create("DataManager").AddComponent<Nimbra::DataManager>();
        Engine::SceneObject::Create("PlayerData").AddComponent<Game::PlayerData>();
        Engine::Canvas::SetScreenSize(Engine::Canvas::ReferenceResolution);
        events = &Engine::SceneObject::Create("EventSystem").AddComponent<Engine::UIEventSystem>();
    }
    void TearDown() override
    {
        // The event is static and outlives the test, so handlers left on it would still be there
        // when the next test changes the coins.
        Game::PlayerData::OnCoinsScoreChanged().Clear();
        Engine::PrefsStore::SetCurrent(nullptr);
        Engine::Canvas::SetScreenSize(Engine::Canvas::ReferenceResolution);
    }

    /// Builds `json`, an object template, under a fresh content root.
    Engine::SceneObject& Build(const std::string& json)
    {
        // Assigning alone would create the new content first and destroy the old one afterwards,
        // and the old one's restoring would then undo the new root.
        content.reset(); // it puts the previous content root back
        content = std::make_unique<TestSupport::TempContent>(std::map<std::string, std::string>{{"templates/T.json", json}});
        const std::shared_ptr<Engine::ObjectTemplate> built = Engine::Resources::Load<Engine::ObjectTemplate>("T");
        EXPECT_NE(built, nullptr);
        return Engine::Instantiate(*built);
    }

    /// A component on the object at `path` below `root`.
    template <class T>
    static T& Part(Engine::SceneObject& root, const char* path)
    {
        Engine::Transform* found = root.GetTransform().Find(path);
        T* component = found ? found->GetSceneObject().GetComponent<T>() : nullptr;
        if (!component) {
            // Throwing ends the test at a wrong path or type, so callers can use the reference
            // without checking it.
            throw std::runtime_error(std::string("nothing fitting at ") + path);
        }
        return *component;
    }

    /// A tap in the middle of a control, through the pointer routing.
    void Tap(const Engine::Component& control)
    {
        const Engine::Vec2 at = control.GetComponent<Engine::RectTransform>()->ScreenRect().Center();
        // The control supplies just a position; whatever the routing finds there takes the tap,
        // which may be another control or none.
        events->Process(true, false, true, at);
    }

    void Frame() { runtime.Tick(Engine::Runtime::HeadlessDelta); }
    void RunFor(float seconds)
    {
        // The small subtraction keeps rounding from adding a frame: 0.25 s at 1/60 s could come
        // out just above 15 and be raised to 16. Other durations still round up, so at least the
        // asked time passes.
        const int frames = static_cast<int>(std::ceil(seconds / Engine::Runtime::HeadlessDelta - 1e-3f));
        for (int i = 0; i < frames; ++i) {
            Frame();
        }
    }

    // Shown and Hidden are not opposites: during a fade both are false. The panel must have its
    // CanvasGroup on the same object.
    static bool Shown(const Engine::Component& panel)
    {
        const Engine::CanvasGroup& group = *panel.GetComponent<Engine::CanvasGroup>();
        return group.Alpha() == 1.0f && group.Interactable() && group.BlocksRaycasts();
    }
    static bool Hidden(const Engine::Component& panel)
    {
        const Engine::CanvasGroup& group = *panel.GetComponent<Engine::CanvasGroup>();
        return group.Alpha() == 0.0f && !group.Interactable() && !group.BlocksRaycasts();
    }

    Engine::Runtime runtime;
    std::unique_ptr<TestSupport::TempContent> content;
    Engine::UIEventSystem* events = nullptr;
};

} // namespace UITest
