/*
 * Plays a clip through the real SDL mixer to check the loudness it mixes and that the stream
 * returns to its pool at the end. The fixture starts the usual services, then switches the runtime
 * to SDL and restores the environment afterwards. As the mixer runs in real time, the test ticks
 * the runtime with measured time instead of fixed frames.
 */
#include "AudioServices.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioBackend.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

namespace AudioTest {
namespace {

using Clock = std::chrono::steady_clock;

/// The services over SDL's mixer on the dummy driver: frames tick with the real time that passed.
class AudioStreamSdlTest : public AudioServices {
protected:
    void SetUp() override
    {
        AudioServices::SetUp();
        // The old value is copied into a string, because the pointer from getenv may no longer
        // hold it after setenv.
        if (const char* previous = std::getenv("SDL_AUDIODRIVER")) {
            _previousDriver = previous;
        }
        // SDL reads this variable when audio starts, so it has to be set before UseSdl. The dummy
        // driver needs no sound hardware.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(runtime.Audio().UseSdl());
        mixer = dynamic_cast<Engine::SdlAudioBackend*>(&runtime.Audio().Backend());
        ASSERT_NE(mixer, nullptr);
    }
    void TearDown() override
    {
        // The SDL back-end is let go before the variable changes back. A variable that was not set
        // before is removed, not left empty.
        runtime.Audio().SetBackend(nullptr);
        if (_previousDriver) {
            setenv("SDL_AUDIODRIVER", _previousDriver->c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }

    Engine::SdlAudioBackend* mixer = nullptr;

private:
    std::optional<std::string> _previousDriver;
};

TEST_F(AudioStreamSdlTest, PlayedClipIsMixedUntilItCompletesAndTheStreamGoesBack)
{
    Global().SetVolume(0.5f);
    int completions = 0;
    Nimbra::IAudioStream* stream = Nimbra::AudioStream::Play(Engine::SoundClip::Tone("Chime", 660.0f, 0.2f, 0.8f, 44100),
                                                              {.volume = 0.5f, .onComplete = [&] { ++completions; }});
    ASSERT_NE(stream, nullptr);

    float loudest = 0.0f;
    auto last = Clock::now();
    // The clip lasts 0.2 s, so two seconds leave ample room on a slow machine and still end the
    // loop if no completion comes.
    const auto giveUp = last + std::chrono::seconds(2);
    while (completions == 0 && Clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto now = Clock::now();
        runtime.Tick(std::chrono::duration<float>(now - last).count());
        last = now;
        // One mix shows only the latest stretch of sound and falls silent after the clip, so the
        // highest peak seen is kept.
        loudest = std::max(loudest, mixer->LastMixPeak());
    }
    EXPECT_EQ(completions, 1) << "the sound never completed";
    // That is 0.8 × 0.5 × 0.5 = 0.2; the group adds no factor as its volume is still 1.
    EXPECT_NEAR(loudest, 0.8f * 0.5f * 0.5f, 0.02f); // tone peak × stream × global
    EXPECT_TRUE(StreamPool().ActiveItems().empty());
}

} // namespace
} // namespace AudioTest
