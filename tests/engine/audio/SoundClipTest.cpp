/*
 * Checks how sound clips are loaded from WAV files, named in content and generated as tones. The
 * fixture writes a small content folder with a good WAV built byte by byte, a broken one and two
 * templates that use clips. Loading the same file under different names must give the same clip
 * object, which the tests check by comparing pointers. A bad path gives no clip when loaded
 * directly, but an error when a template names it.
 */
#include "support/TempContent.h"

#include "engine/audio/RegisterAudioTypes.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSource.h"
#include "engine/content/ContentError.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/log/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Engine::SoundClip;

/// A RIFF/WAVE file of 16-bit PCM samples, as bytes.
std::string Wav16(int sampleRate, int channels, const std::vector<std::int16_t>& samples)
{
    std::string bytes;
    // WAV numbers are little-endian; shifting writes the low byte first whatever the host's byte
    // order. 22050 is 0x5622 and becomes 22 56 00 00.
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
    };
    auto put16 = [&](std::uint16_t v) {
        bytes.push_back(static_cast<char>(v & 0xFF));
        bytes.push_back(static_cast<char>(v >> 8));
    };
    // Two bytes per sample: the 8 samples of the Beep file give 16.
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    bytes += "RIFF";
    // The RIFF size leaves out its own 8-byte header. The 36 are 4 for "WAVE", 24 for the format
    // chunk and 8 for the data chunk's header; with 16 bytes of data that makes 52.
    put32(36 + dataSize);
    bytes += "WAVEfmt ";
    // The length of the format chunk's body for plain PCM; the 1 after it is the PCM format tag.
    put32(16);
    put16(1);
    put16(static_cast<std::uint16_t>(channels));
    put32(static_cast<std::uint32_t>(sampleRate));
    // Bytes per second: 22050 × 2 channels × 2 bytes = 88200.
    put32(static_cast<std::uint32_t>(sampleRate * channels * 2));
    // Bytes per frame, 4 for stereo.
    put16(static_cast<std::uint16_t>(channels * 2));
    put16(16);
    bytes += "data";
    put32(dataSize);
    for (std::int16_t s : samples) {
        // The cast keeps the two's-complement bits: -8192 is written as 0xE000.
        put16(static_cast<std::uint16_t>(s));
    }
    return bytes;
}

class SoundClipTest : public ::testing::Test {
protected:
    // The templates name Engine.SoundSource, so the type has to be registered before they are
    // loaded.
    void SetUp() override { Engine::RegisterAudioTypes(); }

    // Stereo, 4 frames: left rises, right is its negative.
    TestSupport::TempContent content{{
        {"audio/Beep.wav", Wav16(22050, 2, {0, 0, 8192, -8192, 16384, -16384, 24576, -24576})},
        {"audio/Broken.wav", "RIFF this is no sound"},
        {"templates/Speaker.json",
         R"({ "name": "Speaker", "components": [ { "type": "Engine.SoundSource", "clip": "audio/Beep", "loop": true, "volume": 0.5 } ] })"},
        {"templates/Mute.json", R"({ "name": "Mute", "components": [ { "type": "Engine.SoundSource", "clip": "audio/Nope" } ] })"},
    }};
};

TEST_F(SoundClipTest, WavFileBecomesANamedFloatClipAtItsOwnRate)
{
    auto clip = SoundClip::Load("audio/Beep");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "Beep");
    EXPECT_EQ(clip->SampleRate(), 22050);
    EXPECT_EQ(clip->Channels(), 2);
    ASSERT_EQ(clip->FrameCount(), 4u);
    EXPECT_FLOAT_EQ(clip->Duration(), 4.0f / 22050.0f);
    for (std::size_t frame = 0; frame < 4; ++frame) {
        // 16-bit samples are scaled by about 1/32768: 8192 becomes 0.25, and frame 3 with 24576
        // becomes 0.75.
        EXPECT_NEAR(clip->Sample(frame, 0), 0.25f * static_cast<float>(frame), 1e-3f);
        EXPECT_NEAR(clip->Sample(frame, 1), -clip->Sample(frame, 0), 1e-3f);
    }
    // One file, one clip, whichever way it is named: lookups compare clips by identity.
    EXPECT_EQ(SoundClip::Load("Beep"), clip);
    EXPECT_EQ(SoundClip::Load("audio/Beep.wav"), clip);
}

TEST_F(SoundClipTest, MissingBrokenOrEscapingPathsGiveNoClip)
{
    Engine::LogCapture log;
    EXPECT_FALSE(SoundClip::Load("audio/Nope"));
    // This path and the absolute one below point out of the content root or around it, so they are
    // refused even though a Beep file exists.
    EXPECT_FALSE(SoundClip::Load("../audio/Beep"));
    EXPECT_FALSE(SoundClip::Load((content.Root() / "audio/Beep").string()));
    // A path that finds nothing is not worth a warning, but a file that is there and can't be
    // decoded is, as the next check shows.
    EXPECT_FALSE(log.Contains(Engine::Log::Level::Warning, "Beep"));
    EXPECT_FALSE(SoundClip::Load("audio/Broken"));
    EXPECT_TRUE(log.Contains(Engine::Log::Level::Warning, "Broken.wav"));
}

TEST_F(SoundClipTest, SourceInContentNamesItsClipByPath)
{
    Engine::Runtime runtime;
    auto& speaker = Engine::Instantiate(*Engine::Resources::Load<Engine::ObjectTemplate>("Speaker"));
    const auto* source = speaker.GetComponent<Engine::SoundSource>();
    ASSERT_NE(source, nullptr);
    // Compares pointers, so it holds only because loading the same path again returns the same
    // clip.
    EXPECT_EQ(source->Clip(), SoundClip::Load("audio/Beep"));
    EXPECT_TRUE(source->Loop());
    EXPECT_FLOAT_EQ(source->Volume(), 0.5f);
    // Content that names a missing clip fails on loading the template, before an object is made
    // from it.
    EXPECT_THROW(Engine::Resources::Load<Engine::ObjectTemplate>("Mute"), Engine::ContentError);
}

TEST(SoundClip, ToneIsAMonoSineOfTheAskedLengthAndPeak)
{
    auto tone = SoundClip::Tone("A", 440.0f, 0.5f, 0.25f, 8000);
    EXPECT_EQ(tone->Name(), "A");
    EXPECT_EQ(tone->Channels(), 1);
    // 0.5 s at 8000 samples per second is 4000 frames.
    EXPECT_EQ(tone->FrameCount(), 4000u);
    float peak = 0.0f;
    for (float s : tone->Samples()) {
        peak = std::max(peak, std::abs(s));
    }
    // 440 Hz at this rate runs through 200 different phases before it repeats, so some sample
    // falls close enough to the crest for this tolerance.
    EXPECT_NEAR(peak, 0.25f, 1e-3f);
}

} // namespace
