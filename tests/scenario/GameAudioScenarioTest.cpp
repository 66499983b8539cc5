// The game's sound follows the player's switches and the game's pause while it runs: in the real game,
// booted in this process and mixed offline, the music stops the frame its switch goes off and starts
// again when it comes back on, and the game's pause holds every sound until the game goes on.

#include "GameScenarioFixture.h"

#include "core/time/TimeManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixdownAudioBackend.h"
#include "flow/audio/GameMusic.h"

#include <cmath>

namespace GameScenario {
namespace {

class GameAudioScenarioTest : public GameScenarioTest {
protected:
    GameAudioScenarioTest()
    {
        auto mix = std::make_unique<Engine::MixdownAudioBackend>();
        backend = mix.get();
        runtime.Audio().SetBackend(std::move(mix));
    }

    /// Peak of the left channel over the last `frames` frames.
    float RecentPeak(int frames) const
    {
        const auto& s = backend->Samples();
        const std::size_t count = static_cast<std::size_t>(frames) * 800 * 2;
        float peak = 0.0f;
        for (std::size_t i = s.size() > count ? s.size() - count : 0; i < s.size(); i += 2) {
            peak = std::max(peak, std::abs(s[i]));
        }
        return peak;
    }

    static Game::GameMusic* Music()
    {
        auto all = Engine::FindObjectsOfType<Game::GameMusic>();
        return all.empty() ? nullptr : all.front();
    }

    Engine::MixdownAudioBackend* backend = nullptr;
};

TEST_F(GameAudioScenarioTest, TheMusicFollowsItsStoredSwitchAndEverySoundHoldsThroughThePause)
{
    Boot();
    Frames(30);
    ASSERT_NE(Music(), nullptr);
    EXPECT_EQ(Music()->PlayingTheme(), 0) << "a fresh player hears the first theme";
    EXPECT_GT(RecentPeak(30), 0.02f) << "the menu has music";

    // The settings screen writes the key; the music stops at once and stays stopped.
    Engine::PrefsStore::Current().SetFloat("MusicVolume_d_float", 0.0f);
    Frames(3);
    EXPECT_EQ(Music()->PlayingTheme(), -1);
    Frames(30);
    EXPECT_EQ(RecentPeak(30), 0.0f);
    Engine::PrefsStore::Current().SetFloat("MusicVolume_d_float", 1.0f);
    Frames(30);
    EXPECT_EQ(Music()->PlayingTheme(), 0);
    EXPECT_GT(RecentPeak(25), 0.02f);
    // Half volume is heard at half level; each peak is taken over a whole loop (8.6 s), the same music.
    constexpr int Loop = 515;
    Frames(Loop + 10);
    const float full = RecentPeak(Loop);
    Engine::PrefsStore::Current().SetFloat("MusicVolume_d_float", 0.5f);
    Frames(Loop + 10);
    EXPECT_NEAR(RecentPeak(Loop), full * 0.5f, full * 0.01f);
    Engine::PrefsStore::Current().SetFloat("MusicVolume_d_float", 1.0f);

    // The game's pause: silence within a frame or two (a 5 ms fade), the music held where it was.
    Nimbra::ITimeManager* time = Nimbra::TimeManager::Instance();
    ASSERT_NE(time, nullptr);
    Frames(10);
    time->SetIsPaused(true);
    Frames(3);
    Frames(60);
    EXPECT_EQ(RecentPeak(60), 0.0f) << "sound while paused";
    time->SetIsPaused(false);
    Frames(10);
    EXPECT_GT(RecentPeak(8), 0.01f) << "the music goes on after the pause";
}

} // namespace
} // namespace GameScenario
