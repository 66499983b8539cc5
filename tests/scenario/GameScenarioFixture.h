#pragma once

// The whole game in this process, booted from InitScene on the shipped content with a seeded random
// source, an in-memory preference store and a fresh events folder. It is played only through the
// scripted pointer: taps on the buttons a player sees, drags, or the autopilot's finger. Results are
// read back from the screens, the stored progress, events.jsonl and the human racer.

#include "app/App.h"
#include "app/ScriptedInput.h"
#include "app/autopilot/Autopilot.h"
#include "app/autopilot/ScreenReader.h"
#include "app/autopilot/TrackReader.h"
#include "core/boot/Initializer.h"
#include "core/boot/NimbraSettings.h"
#include "engine/analytics/EventsJournal.h"
#include "engine/analytics/IAnalyticsSdk.h"
#include "engine/analytics/ISocialSdk.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/input/PointerInput.h"
#include "engine/input/ScriptedPointerBackend.h"
#include "engine/json/JsonSerializer.h"
#include "engine/json/JsonValue.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "flow/ui/UIGameplayPanel.h"
#include "flow/ui/UILosePanel.h"
#include "flow/ui/UIMainMenu.h"
#include "flow/ui/UIPausePanel.h"
#include "flow/ui/UIRespawnTimerPanel.h"
#include "flow/ui/UISettingsPanel.h"
#include "flow/ui/UIWinPanel.h"
#include "racers/Player.h"
#include "spirel/Spirel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace GameScenario {

/// Frames of 1/60 s.
inline constexpr int Seconds(double s) { return static_cast<int>(s * 60.0 + 0.5); }

class GameScenarioTest : public ::testing::Test {
protected:
    /// Everything the runtime must find in place when it is made.
    struct Setup {
        std::filesystem::path dataDir;
        Setup()
        {
            App::RegisterAllTypes();
            Engine::Resources::SetContentRoot(SPIREL_TEST_CONTENT_DIR);
            Engine::Resources::ClearCache();
            Engine::PrefsStore::SetCurrent(Engine::PrefsStore::InMemory());
            std::random_device random;
            dataDir = std::filesystem::temp_directory_path() / ("spirel-game-scenario-" + std::to_string(random()));
            std::filesystem::create_directories(dataDir);
            Engine::SetEventsDirectory(dataDir);
            // A boot earlier in this process leaves its services' statics behind.
            Engine::IAnalyticsSdk::SetCurrent(nullptr);
            Engine::ISocialSdk::SetCurrent(nullptr);
            Nimbra::Initializer::ResetProcessStateForTests();
            Nimbra::NimbraSettings::SetInstance(nullptr);
            Engine::Canvas::SetScreenSize(App::HeadlessScreenSize);
            Engine::Random::Seed(TrackSeed);
        }
        ~Setup()
        {
            Engine::SetEventsDirectory({});
            Engine::PrefsStore::SetCurrent(nullptr);
            Nimbra::NimbraSettings::SetInstance(nullptr);
            Engine::Canvas::SetScreenSize(Engine::Canvas::ReferenceResolution);
            Engine::Resources::ClearCache();
            std::error_code ignored;
            std::filesystem::remove_all(dataDir, ignored);
        }
    };

    static constexpr std::uint32_t TrackSeed = 11;

    Setup setup;
    Engine::Runtime runtime;
    Engine::ScriptedPointerBackend pointer;
    Engine::PointerInput input{pointer};
    std::unique_ptr<App::Autopilot> autopilot;

    GameScenarioTest() { runtime.AddSubsystem(input); }
    ~GameScenarioTest() override { runtime.RemoveSubsystem(input); }

    /// A returning player: the stored level (counted from 0) the boot will read.
    static void StoreLevel(int level) { Engine::PrefsStore::Current().SetInt("Level_d_int", level); }
    static int StoredLevel() { return Engine::PrefsStore::Current().GetInt("Level_d_int", 0); }
    static float StoredCoins() { return Engine::PrefsStore::Current().GetFloat("PlayerCoins_d_float", 0.0f); }

    /// Boots and waits for the main menu's PLAY button.
    void Boot()
    {
        runtime.Scenes().LoadScene("InitScene");
        ASSERT_TRUE(FramesUntil([] { return ButtonSaying("PLAY").has_value(); }, Seconds(10)))
            << "no PLAY button after the boot; screens shown: " << ShownScreens();
    }

    void Frames(int count)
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
            Frames(1);
        }
        return done();
    }

    /// The centre of a pressable button whose text holds `label` (any case).
    static std::optional<Engine::Vec2> ButtonSaying(const std::string& label)
    {
        auto lower = [](std::string s) {
            std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
            return s;
        };
        for (const auto& button : App::ScreenReader::PressableButtons()) {
            if (lower(button.label).find(lower(label)) != std::string::npos) {
                return button.center;
            }
        }
        return std::nullopt;
    }

    /// A finger press and release on the button, as a tap lasts: three frames down, then a few to settle.
    void Click(const std::string& label)
    {
        const auto at = ButtonSaying(label);
        ASSERT_TRUE(at) << "no pressable button saying " << label << "; screens shown: " << ShownScreens();
        pointer.Press(*at).Wait(2).Release();
        Frames(5);
    }

    /// The autopilot's finger from now on.
    void Autoplay(std::uint32_t seed, float skill, App::AutopilotGoal goal = App::AutopilotGoal::Win)
    {
        autopilot = std::make_unique<App::Autopilot>(seed, skill, goal);
        App::Autopilot* pilot = autopilot.get();
        pointer.SetScript([pilot](std::uint64_t) { return pilot->NextSample(); });
    }

    /// The screens showing now, by name: MainMenu, Gameplay, Win, Lose, Respawn, Pause, Settings.
    static std::string ShownScreens()
    {
        std::string out;
        for (UI::UIPanel* panel : Engine::FindObjectsOfType<UI::UIPanel>()) {
            if (!panel->IsShown()) {
                continue;
            }
            const char* name = dynamic_cast<UI::UIMainMenu*>(panel)          ? "MainMenu"
                             : dynamic_cast<UI::UIGameplayPanel*>(panel)     ? "Gameplay"
                             : dynamic_cast<UI::UIWinPanel*>(panel)          ? "Win"
                             : dynamic_cast<UI::UILosePanel*>(panel)         ? "Lose"
                             : dynamic_cast<UI::UIRespawnTimerPanel*>(panel) ? "Respawn"
                             : dynamic_cast<UI::UIPausePanel*>(panel)        ? "Pause"
                             : dynamic_cast<UI::UISettingsPanel*>(panel)     ? "Settings"
                                                                             : "?";
            out += out.empty() ? name : std::string(" ") + name;
        }
        return out;
    }
    static bool Shown(const std::string& screen)
    {
        const std::string shown = " " + ShownScreens() + " ";
        return shown.find(" " + screen + " ") != std::string::npos;
    }

    /// The digit the respawn countdown shows.
    static std::string CountdownDigit()
    {
        for (UI::UIRespawnTimerPanel* panel : Engine::FindObjectsOfType<UI::UIRespawnTimerPanel>()) {
            for (Engine::Text* text : panel->GetSceneObject().GetComponentsInChildren<Engine::Text>()) {
                return text->String();
            }
        }
        return "?";
    }

    static Game::Player& HumanRacer()
    {
        auto players = Engine::FindObjectsOfType<Game::Player>();
        if (players.empty()) {
            throw std::runtime_error("no human racer in the game scene");
        }
        return *players.front();
    }
    static bool PlayerBroken()
    {
        const Game::Spirel* spirel = HumanRacer().GetSpirel();
        return spirel && spirel->SpirelState() == Game::SpirelState::Destroyed;
    }

    /// The events the analytics stand-ins wrote, oldest first.
    std::vector<Engine::JsonValue> Events() const
    {
        std::vector<Engine::JsonValue> out;
        std::ifstream in(setup.dataDir / "events.jsonl");
        for (std::string line; std::getline(in, line);) {
            if (!line.empty()) {
                out.push_back(Engine::JsonSerializer::FromJson(line));
            }
        }
        return out;
    }
    std::vector<Engine::JsonValue> EventsNamed(const std::string& name) const
    {
        std::vector<Engine::JsonValue> out;
        for (const Engine::JsonValue& event : Events()) {
            const Engine::JsonValue* kind = event.Find("event");
            if (kind && kind->AsString() == name) {
                out.push_back(event);
            }
        }
        return out;
    }

    /// A parameter of an analytics event.
    static const Engine::JsonValue& Param(const Engine::JsonValue& event, const std::string& name)
    {
        static const Engine::JsonValue none;
        const Engine::JsonValue* params = event.Find("params");
        const Engine::JsonValue* value = params ? params->Find(name) : nullptr;
        return value ? *value : none;
    }

    /// What the player's lane shows from the start to the far end of the track: one letter a fifth of a
    /// metre (S stair, W wall, V water or nothing, G gem, P puddle, F finish, C crumbling ground).
    static std::string LaneLayout(float length = 200.0f)
    {
        App::TrackReader track;
        const Engine::Vec3 lane = HumanRacer().GetTransform().Position();
        track.Scan(lane.x, lane.y + 20.0f, 0.0f, length, 0.2f);
        std::string out;
        for (float z = 0.0f; z <= length; z += 0.2f) {
            out += "SWVGPFC"[static_cast<int>(track.At(z))];
        }
        return out;
    }
};

} // namespace GameScenario
