/*
 * Plays sources through the real SDL backend and measures how loud the mix gets. The fixture
 * selects SDL's dummy driver through the environment, opens the backend and restores the
 * environment afterwards. RunUntil drives the runtime by wall-clock time and returns the loudest
 * peak it saw. Because sound is consumed at its own pace, the tests wait for mixed buffers to go
 * by instead of counting frames.
 */
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

/// The SDL mixer on the dummy driver, which consumes sound at real time with no sound card. Frames
/// are ticked with the real time that passed, as the app's loop does.
class SdlAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* previous = std::getenv("SDL_AUDIODRIVER");
        // Copied into a string, because the pointer from getenv may not survive the setenv below.
        // An empty optional records that the variable was not set at all.
        _previousDriver = previous ? std::optional<std::string>(previous) : std::nullopt;
        // Has to come before UseSdl, as SDL reads the variable when it starts its audio.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(runtime.Audio().UseSdl());
        backend = dynamic_cast<Engine::SdlAudioBackend*>(&runtime.Audio().Backend());
        ASSERT_NE(backend, nullptr);
    }
    void TearDown() override
    {
        runtime.Audio().SetBackend(nullptr);
        if (_previousDriver) {
            setenv("SDL_AUDIODRIVER", _previousDriver->c_str(), 1);
        } else {
            // Removes the variable again, which is not the same as leaving it set to an empty
            // string.
            unsetenv("SDL_AUDIODRIVER");
        }
    }

    /// Ticks real-time frames until `done` or `limit` seconds have passed; the loudest mix heard meanwhile.
    float RunUntil(const std::function<bool()>& done, double limit = 2.0)
    {
        // Stays 0 if done is already true on entry, since then nothing is ticked.
        float loudest = 0.0f;
        auto last = Clock::now();
        const auto end = last + std::chrono::duration<double>(limit);
        // The time limit keeps a condition that is never met from hanging the test; callers check
        // for themselves whether it was met.
        while (!done() && Clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            const auto now = Clock::now();
            runtime.Tick(std::chrono::duration<float>(now - last).count());
            last = now;
            loudest = std::max(loudest, backend->LastMixPeak());
        }
        return loudest;
    }

    Engine::Runtime runtime;
    Engine::SdlAudioBackend* backend = nullptr;

private:
    std::optional<std::string> _previousDriver;
};

TEST_F(SdlAudioBackendTest, PlayingClipIsMixedAtItsGainAndEndsOnItsOwn)
{
    EXPECT_EQ(backend->DriverName(), "dummy");
    auto& source = Engine::SceneObject::Create("Speaker").AddComponent<Engine::SoundSource>();
    source.SetClip(Engine::SoundClip::Tone("Hum", 440.0f, 0.25f, 0.8f, 22050));
    source.SetVolume(0.5f);
    source.Play();

    // The clip lasts 0.25 s, well within the default limit of 2 s.
    const float loudest = RunUntil([&] { return !source.IsPlaying(); });
    EXPECT_FALSE(source.IsPlaying()) << "the clip never ended";
    EXPECT_NEAR(loudest, 0.4f, 0.02f); // tone peak × volume

    // Nothing plays now: the next buffers are silent.
    const std::uint64_t mixed = backend->MixedBuffers();
    // Waiting for three more buffers makes sure the last peak belongs to one mixed after the clip
    // ended.
    RunUntil([&] { return backend->MixedBuffers() >= mixed + 3; });
    EXPECT_EQ(backend->LastMixPeak(), 0.0f);
}

TEST_F(SdlAudioBackendTest, PausedAndMutedSourcesAreSilentAndALoopKeepsGoing)
{
    auto& source = Engine::SceneObject::Create("Speaker").AddComponent<Engine::SoundSource>();
    source.SetClip(Engine::SoundClip::Tone("Hum", 440.0f, 0.05f, 0.8f, 22050));
    source.SetLoop(true);
    source.Play();
    // The condition is never true, so this runs the full 0.2 s, four times the clip's 0.05 s;
    // still playing afterwards shows that it loops.
    EXPECT_GT(RunUntil([] { return false; }, 0.2), 0.7f);
    EXPECT_TRUE(source.IsPlaying());

    for (int silent = 0; silent < 2; ++silent) {
        if (silent == 0) {
            source.Pause();
        } else {
            // Unpaused first, so that the silence in this round comes from the mute and not from
            // the pause before it.
            source.UnPause();
            source.SetMute(true);
        }
        runtime.Tick(0.0f); // hand the change over
        const std::uint64_t mixed = backend->MixedBuffers();
        // Two buffers are let go by without checking their peak, as they may still carry sound
        // from before the change. The three after them must be exactly silent.
        RunUntil([&] { return backend->MixedBuffers() >= mixed + 2; });
        const std::uint64_t settled = backend->MixedBuffers();
        EXPECT_EQ(RunUntil([&] { return backend->MixedBuffers() >= settled + 3; }), 0.0f) << silent;
    }
}

} // namespace
