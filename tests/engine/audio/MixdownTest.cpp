// The software mixer as a listener hears it, offline: exactly one frame's worth of sound per frame, a
// sum that never reaches full scale, a cut-off sound that fades instead of clicking; and the WAV file
// the mix is written to, which either holds the whole mix or is not there.

#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixdownAudioBackend.h"
#include "engine/audio/SoftwareMixer.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSource.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

constexpr float Frame = 1.0f / 60.0f;

class MixdownTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto mix = std::make_unique<Engine::MixdownAudioBackend>();
        backend = mix.get();
        runtime.Audio().SetBackend(std::move(mix));
    }
    void TearDown() override { runtime.Audio().SetBackend(nullptr); }

    Engine::SoundSource& Speaker(float frequency, float seconds, float amplitude)
    {
        auto& source = Engine::SceneObject::Create("Speaker").AddComponent<Engine::SoundSource>();
        source.SetClip(Engine::SoundClip::Tone("Tone", frequency, seconds, amplitude));
        return source;
    }

    /// Left channel of the mix from `from` seconds on.
    std::vector<float> Left(double from = 0.0) const
    {
        std::vector<float> left;
        const auto& s = backend->Samples();
        for (auto i = static_cast<std::size_t>(from * backend->Rate()) * 2; i < s.size(); i += 2) {
            left.push_back(s[i]);
        }
        return left;
    }

    Engine::Runtime runtime;
    Engine::MixdownAudioBackend* backend = nullptr;
};

TEST_F(MixdownTest, EachFrameMixesExactlyItsLengthAndASoundStartsAtTheFrameItWasPlayedIn)
{
    auto& source = Speaker(1000.0f, 0.1f, 0.5f);
    std::uint64_t playedAt = 0;
    for (int i = 0; i < 600; ++i) {
        runtime.Tick(Frame);
        if (i == 29) {
            // Between two frames: the next frame hands it over at its end, and it is heard from there.
            source.Play();
            playedAt = backend->FramesMixed();
        }
    }
    // 600 frames of 1/60 s at 48 kHz: 800 frames each, none lost or gained to float rounding.
    EXPECT_EQ(backend->FramesMixed(), 600u * 800u);
    EXPECT_EQ(backend->Samples().size(), 600u * 800u * 2u);
    EXPECT_EQ(playedAt, 30u * 800u);
    // Heard from the end of the frame that handed it over (the tone's first sample is its zero).
    const std::vector<float> left = Left();
    const auto first = static_cast<std::size_t>(std::find_if(left.begin(), left.end(), [](float s) { return s != 0.0f; }) -
                                                left.begin());
    EXPECT_GE(first, playedAt + 800);
    EXPECT_LE(first, playedAt + 801);
}

TEST_F(MixdownTest, TenLoudSoundsAtOnceStayBelowFullScale)
{
    std::vector<Engine::SoundSource*> sources;
    for (int i = 0; i < 10; ++i) {
        sources.push_back(&Speaker(200.0f + 50.0f * i, 0.5f, 0.9f));
        sources.back()->SetLoop(true);
        sources.back()->Play();
    }
    for (int i = 0; i < 30; ++i) {
        runtime.Tick(Frame);
    }
    const std::vector<float> left = Left(0.05);
    float peak = 0.0f;
    for (float s : left) {
        peak = std::max(peak, std::abs(s));
    }
    EXPECT_GT(peak, 0.95f) << "the sum is loud enough to need the knee";
    EXPECT_LT(peak, 1.0f);
}

TEST_F(MixdownTest, StoppingPausingOrMutingMidSoundFadesInsteadOfClicking)
{
    // A steady 100 Hz tone, cut three ways; the largest jump between samples stays what the tone
    // itself makes (2π·100/48000 × 0.8 ≈ 0.0105), where a hard cut would jump by up to 0.8.
    const std::array<const char*, 3> cuts = {"stop", "pause", "mute"};
    for (const char* cut : cuts) {
        SCOPED_TRACE(cut);
        auto& source = Speaker(100.0f, 2.0f, 0.8f);
        source.Play();
        const std::size_t from = backend->Samples().size();
        for (int i = 0; i < 20; ++i) {
            runtime.Tick(Frame);
            if (i == 10) {
                std::string_view c = cut;
                if (c == "stop") {
                    source.Stop();
                } else if (c == "pause") {
                    source.Pause();
                } else {
                    source.SetMute(true);
                }
            }
        }
        const auto& s = backend->Samples();
        float largest = 0.0f;
        float tail = 0.0f;
        for (std::size_t i = from + 2; i < s.size(); i += 2) {
            largest = std::max(largest, std::abs(s[i] - s[i - 2]));
        }
        for (std::size_t i = s.size() - 800 * 2; i < s.size(); ++i) {
            tail = std::max(tail, std::abs(s[i]));
        }
        EXPECT_LT(largest, 0.012f);
        EXPECT_EQ(tail, 0.0f) << "silent once faded";
        source.GetSceneObject().SetActive(false);
    }
}

TEST(WavWriter, WritesTheWholeMixOrLeavesNoFile)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "spirel-wav-test";
    std::filesystem::create_directories(dir);
    std::vector<float> samples(48000 * 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = 0.5f * static_cast<float>(std::sin(static_cast<double>(i / 2) * 0.05));
    }
    const std::filesystem::path good = dir / "good.wav";
    std::string whyNot;
    ASSERT_TRUE(Engine::WriteWav(good, 48000, 2, samples, &whyNot)) << whyNot;
    // Read back by SDL, as any player would read it.
    auto clip = Engine::SoundClip::LoadWav(good, "Good");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->SampleRate(), 48000);
    EXPECT_EQ(clip->Channels(), 2);
    ASSERT_EQ(clip->FrameCount(), 48000u);
    EXPECT_NEAR(clip->Sample(1234, 1), samples[1234 * 2 + 1], 1.0f / 32767.0f);

    // No such folder: said, no file.
    EXPECT_FALSE(Engine::WriteWav(dir / "missing" / "x.wav", 48000, 2, samples, &whyNot));
    EXPECT_NE(whyNot.find("No such file"), std::string::npos) << whyNot;

    // Past the file-size limit the write stops short: the cut-off file is not left looking written.
    const std::filesystem::path cut = dir / "cut.wav";
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = Engine::WriteWav(cut, 48000, 2, samples, &whyNot);
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_NE(whyNot.find("file-size limit"), std::string::npos) << whyNot;
    EXPECT_FALSE(std::filesystem::exists(cut));
    std::filesystem::remove_all(dir);
}

} // namespace
