/*
 * Drives a sound source through play, loop, pause, stop and gain, with time moved on by hand. Each
 * test gets its own runtime from the fixture, creates a scene object carrying a source with a 0.1
 * s tone, and steps the runtime in 0.01 s frames, so a playback position follows directly from the
 * number of ticks. Gain is read straight from the source after placing it and the listener, with
 * no ticks between.
 */
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

namespace {

using Engine::SoundClip;
using Engine::SoundSource;

/// Sources on the runtime's default (null) back-end, which moves playback on by each frame's real time.
class SoundSourceTest : public ::testing::Test {
protected:
    // Declared before the clip, so it is built first and destroyed last.
    Engine::Runtime runtime;
    // 0.1 s at 1 kHz: exactly 100 frames, so a 1/100 s tick plays one tenth of it.
    std::shared_ptr<SoundClip> clip = SoundClip::Tone("Blip", 100.0f, 0.1f, 0.5f, 1000);

    SoundSource& Source(const char* name = "Speaker")
    {
        SoundSource& source = Engine::SceneObject::Create(name).AddComponent<SoundSource>();
        source.SetClip(clip);
        return source;
    }
    void Ticks(int count)
    {
        for (int i = 0; i < count; ++i) {
            runtime.Tick(0.01f);
        }
    }
};

TEST_F(SoundSourceTest, ClipThatRunsOutReadsNotPlayingFromTheFrameItEnded)
{
    SoundSource& source = Source();
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    Ticks(9);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.09f, 1e-4f);
    // The tenth tick reaches the clip's full 0.1 s. The position then reads 0, not 0.1, so a
    // finished source looks rewound.
    Ticks(1);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.Time(), 0.0f);
}

TEST_F(SoundSourceTest, LoopPauseAndStopFollowTheUsualRules)
{
    SoundSource& source = Source();
    source.SetLoop(true);
    source.Play();
    Ticks(13);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.03f, 1e-4f); // wrapped once

    source.Pause();
    // Five ticks would carry the position from 0.03 to 0.08 if the pause did not hold it.
    Ticks(5);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.IsPaused());
    EXPECT_NEAR(source.Time(), 0.03f, 1e-4f);
    source.UnPause();
    Ticks(2);
    EXPECT_NEAR(source.Time(), 0.05f, 1e-4f);

    source.Play(); // starts over
    EXPECT_FLOAT_EQ(source.Time(), 0.0f);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FALSE(source.IsPaused());
}

TEST_F(SoundSourceTest, OnlyAnEnabledSourceWithAClipPlays)
{
    SoundSource& source = Source();
    EXPECT_EQ(runtime.Audio().SourceCount(), 1u);
    source.Play();
    // Deactivating the object both stops the source and takes it out of the audio system's count,
    // and a later Play has no effect until it is active again.
    source.GetSceneObject().SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(runtime.Audio().SourceCount(), 0u);
    source.Play();
    EXPECT_FALSE(source.IsPlaying());

    source.GetSceneObject().SetActive(true);
    source.Play();
    source.SetClip(SoundClip::Tone("Other", 200.0f, 0.1f));
    EXPECT_FALSE(source.IsPlaying()); // another clip stops it
    source.SetClip(nullptr);
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(SoundSourceTest, GainFollowsVolumeMuteAndDistanceToTheListener)
{
    Engine::SceneObject& ears = Engine::SceneObject::Create("Ears");
    ears.AddComponent<Engine::AudioListener>();
    // The listener sits away from the origin, so a gain measured from the origin would fail: a row
    // with distance 8 puts the source at z 18.
    ears.GetTransform().SetPosition({0, 0, 10});
    SoundSource& source = Source();

    const struct {
        float volume;
        bool mute;
        float spatialBlend;
        float minDistance;
        float maxDistance;
        float distance;
        float gain;
    } cases[] = {
        {0.8f, false, 0.0f, 1.0f, 500.0f, 50.0f, 0.8f},  // not positional: distance does not count
        {0.8f, true, 0.0f, 1.0f, 500.0f, 50.0f, 0.0f},   // muted
        {1.0f, false, 1.0f, 2.0f, 500.0f, 8.0f, 0.25f},  // min / distance
        {1.0f, false, 1.0f, 2.0f, 500.0f, 1.0f, 1.0f},   // inside the minimum
        {1.0f, false, 1.0f, 2.0f, 4.0f, 8.0f, 0.5f},     // held at the maximum
        {1.0f, false, 0.5f, 2.0f, 500.0f, 8.0f, 0.625f}, // half way between 1 and 0.25
        {1.0f, false, 1.0f, -1e30f, 1e30f, 8.0f, 1.0f},  // no minimum: never fades
    };
    // One source serves all rows, so each row sets every input again and nothing carries over from
    // the row before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gain);
        source.SetVolume(c.volume);
        source.SetMute(c.mute);
        source.SetSpatialBlend(c.spatialBlend);
        source.SetMinDistance(c.minDistance);
        source.SetMaxDistance(c.maxDistance);
        source.GetTransform().SetPosition({0, 0, 10 + c.distance});
        EXPECT_NEAR(source.EffectiveGain(), c.gain, 1e-5f);
    }
    // Volume is held to at most 1.
    source.SetVolume(3.0f);
    EXPECT_FLOAT_EQ(source.Volume(), 1.0f);
}

} // namespace
