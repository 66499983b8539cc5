// The shipped sound set and music, synthesised from content as the game does, judged as a listener
// would: no click at either end, the set's one loudness, variants that really rise or fall, loops that
// join without a seam, and a bright variant that is brighter.

#include "engine/audio/Loudness.h"
#include "engine/audio/RegisterAudioTypes.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SynthLoop.h"
#include "engine/audio/SynthPatch.h"
#include "engine/content/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

class SynthSoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Engine::RegisterAudioTypes();
        Engine::Resources::SetContentRoot(SPIREL_TEST_CONTENT_DIR);
    }
};

/// Zero crossings per second: a plain measure of how high a sound sits.
double CrossingRate(const Engine::SoundClip& clip)
{
    const auto& s = clip.Samples();
    int crossings = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        crossings += (s[i - 1] < 0.0f) != (s[i] < 0.0f) ? 1 : 0;
    }
    return crossings / std::max(1e-6, static_cast<double>(clip.Duration()));
}

/// The largest jump between neighbouring samples within [from, to).
float LargestStep(const std::vector<float>& s, std::size_t from, std::size_t to)
{
    float largest = 0.0f;
    for (std::size_t i = std::max<std::size_t>(from, 1); i < std::min(to, s.size()); ++i) {
        largest = std::max(largest, std::abs(s[i] - s[i - 1]));
    }
    return largest;
}

struct EffectCase {
    const char* path;
    /// How the variants move: +1 rising, -1 falling, 0 one variant.
    int direction;
    float longestSeconds;
};

TEST_F(SynthSoundTest, EveryEffectIsShortCleanAtTheSetsLoudnessAndItsVariantsMoveTheirWay)
{
    const EffectCase cases[] = {
        {"audio/Landing", -1, 0.2f},      {"audio/Gem", +1, 0.5f},       {"audio/Puddle", 0, 0.4f},
        {"audio/WallBreak", 0, 0.5f},     {"audio/WaterFall", 0, 1.0f},  {"audio/Countdown", +1, 0.3f},
        {"audio/Finish", 0, 1.0f},        {"audio/BonusPlatform", +1, 0.3f}, {"audio/Win", 0, 2.0f},
        {"audio/Lose", 0, 2.0f},          {"audio/Click", 0, 0.1f},
    };
    const auto window = static_cast<std::size_t>(Engine::SynthPatch::LoudnessWindowSeconds * Engine::SynthPatch::SampleRate);
    for (const EffectCase& c : cases) {
        SCOPED_TRACE(c.path);
        auto patch = Engine::Resources::Load<Engine::SynthPatch>(c.path);
        ASSERT_NE(patch, nullptr);
        EXPECT_EQ(patch->VariantCount() > 1, c.direction != 0);
        double lastRate = 0.0;
        for (int variant = 0; variant < patch->VariantCount(); ++variant) {
            SCOPED_TRACE("variant " + std::to_string(variant));
            auto clip = patch->Clip(variant);
            ASSERT_NE(clip, nullptr);
            const auto& s = clip->Samples();
            ASSERT_GT(s.size(), 100u);
            EXPECT_LE(clip->Duration(), c.longestSeconds);
            // Starts and ends at silence: no click when it begins or stops.
            EXPECT_LT(std::abs(s.front()), 1e-3f);
            EXPECT_LT(std::abs(s.back()), 1e-3f);
            const float peak = Engine::Loudness::Peak(s);
            EXPECT_LE(peak, Engine::SynthPatch::PeakLimit * 1.001f);
            // At the set's loudness, unless its peak held it lower.
            const float rms = Engine::Loudness::LoudestRms(s, window);
            const float target = Engine::SynthPatch::TargetRms * patch->level;
            if (peak < Engine::SynthPatch::PeakLimit * patch->level * 0.999f) {
                EXPECT_NEAR(rms, target, target * 0.02f);
            } else {
                EXPECT_LE(rms, target * 1.02f);
                EXPECT_GT(rms, target * 0.4f) << "so spiky it is much quieter than the rest";
            }
            const double rate = CrossingRate(*clip);
            if (variant > 0) {
                EXPECT_GT(rate * c.direction, lastRate * c.direction);
            }
            lastRate = rate;
        }
    }
}

TEST_F(SynthSoundTest, EveryThemeLoopIsSampleExactJoinsWithoutASeamAndHasABrighterVariant)
{
    for (const char* path : {"audio/MusicLagoon", "audio/MusicSunset", "audio/MusicMint", "audio/MusicNight"}) {
        SCOPED_TRACE(path);
        auto loop = Engine::Resources::Load<Engine::SynthLoop>(path);
        ASSERT_NE(loop, nullptr);
        const auto plain = loop->Clip(false);
        const auto bright = loop->Clip(true);
        ASSERT_TRUE(plain && bright);
        // A whole number of steps to the sample, the same for both, so they play in step.
        EXPECT_EQ(plain->FrameCount(), loop->LoopFrames());
        EXPECT_EQ(bright->FrameCount(), loop->LoopFrames());
        EXPECT_EQ(loop->LoopFrames() % loop->StepFrames(), 0u);
        for (const auto& clip : {plain, bright}) {
            const auto& s = clip->Samples();
            const std::size_t n = s.size();
            // The jump from the last sample back to the first is no bigger than a jump anywhere else.
            const float seam = std::abs(s.front() - s.back());
            EXPECT_LE(seam, LargestStep(s, 0, n));
            // And the sound goes on across the join: no gap at either end.
            const std::size_t edge = Engine::SynthLoop::SampleRate / 20;
            EXPECT_GT(Engine::Loudness::LoudestRms({s.data() + n - edge, edge}, edge), 0.005f);
            EXPECT_GT(Engine::Loudness::LoudestRms({s.data(), edge}, edge), 0.005f);
            EXPECT_LE(Engine::Loudness::Peak(s), Engine::SynthLoop::PeakLimit * 1.001f);
        }
        EXPECT_GT(CrossingRate(*bright), CrossingRate(*plain) * 1.2);
    }
}

} // namespace
