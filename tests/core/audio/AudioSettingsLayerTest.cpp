/*
 * Tests one layer of audio settings: which writes raise events, how a volume tween is ended or
 * replaced, and how the container helpers pass calls on to it. The fixture turns each event into a
 * short text, so a test can compare kinds, values and order in one list. Tweens move only while
 * the runtime runs frames, at 60 frames to the second.
 */
#include "core/audio/AudioContainerExtensions.h"
#include "core/audio/AudioGroup.h"
#include "core/audio/AudioSettingsLayer.h"
#include "engine/core/Runtime.h"
#include "engine/log/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Nimbra::AudioSettingsLayer;
using Strings = std::vector<std::string>;

class AudioSettingsLayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The volume is cut to four characters, so 1.0 is noted as "volume 1.00" instead of with
        // six decimals.
        layer.SubscribeOnVolumeChangedEvent([this](float v) { events.push_back("volume " + std::to_string(v).substr(0, 4)); });
        layer.SubscribeOnMuteEvent([this](bool m) { events.push_back(m ? "mute true" : "mute false"); });
        layer.SubscribeOnPauseEvent([this](bool p) { events.push_back(p ? "pause true" : "pause false"); });
    }

    Engine::Runtime runtime; // the volume tween needs the frame loop's tweens
    AudioSettingsLayer layer;
    Strings events;
};

TEST_F(AudioSettingsLayerTest, MuteAndPauseRaiseOnlyOnChangeWhileVolumeRaisesOnEveryWrite)
{
    EXPECT_FLOAT_EQ(layer.Volume(), 1.0f);
    EXPECT_FALSE(layer.Mute());
    EXPECT_FALSE(layer.Pause());
    layer.SetMute(false);
    layer.SetPause(false);
    // Writing the value it already has still raises the volume event, while the two writes before
    // it change nothing and stay silent.
    layer.SetVolume(1.0f);
    EXPECT_EQ(events, (Strings{"volume 1.00"}));

    layer.SetMute(true);
    layer.SetMute(true);
    layer.SetPause(true);
    EXPECT_EQ(events, (Strings{"volume 1.00", "mute true", "pause true"}));
}

TEST_F(AudioSettingsLayerTest, ResetRaisesVolumeThenMuteThenPause)
{
    layer.SetVolume(0.3f);
    layer.SetMute(true);
    layer.SetPause(true);
    // Clearing here leaves only the events raised by Reset itself.
    events.clear();
    layer.Reset();
    EXPECT_EQ(events, (Strings{"volume 1.00", "mute false", "pause false"}));
    EXPECT_FLOAT_EQ(layer.Volume(), 1.0f);
}

TEST_F(AudioSettingsLayerTest, WritingTheVolumeEndsARunningTween)
{
    Engine::TweenHandle tween = layer.TweenVolume(0.0f, 2.0f);
    // Sixty frames are 1 s of a 2 s tween, so the volume has to be strictly between its start and
    // its target.
    runtime.RunHeadless(60);
    EXPECT_TRUE(tween.IsPlaying());
    EXPECT_GT(layer.Volume(), 0.0f);
    EXPECT_LT(layer.Volume(), 1.0f);
    EXPECT_FALSE(events.empty());

    layer.SetVolume(0.5f);
    EXPECT_FALSE(tween.IsActive());
    events.clear();
    // Two more seconds are longer than the tween had left, so if it were still running it would
    // move the volume or raise events.
    runtime.RunHeadless(120);
    EXPECT_FLOAT_EQ(layer.Volume(), 0.5f);
    EXPECT_TRUE(events.empty());
}

TEST_F(AudioSettingsLayerTest, StopTweenKeepsTheVolumeReachedAndANewTweenReplacesTheOld)
{
    Engine::TweenHandle first = layer.TweenVolume(0.0f, 1.0f);
    runtime.RunHeadless(30);
    // The new tween starts while the first is half done, at whatever volume that one had reached.
    Engine::TweenHandle second = layer.TweenVolume(1.0f, 1.0f);
    EXPECT_FALSE(first.IsActive());
    runtime.RunHeadless(30);
    layer.StopTween();
    const float reached = layer.Volume();
    EXPECT_FALSE(second.IsActive());
    // The limits are wide on purpose: they show that the volume was on its way up without fixing
    // the curve of the tween.
    EXPECT_GT(reached, 0.2f);
    EXPECT_LT(reached, 1.0f);
    runtime.RunHeadless(60);
    EXPECT_FLOAT_EQ(layer.Volume(), reached);

    layer.TweenVolume(0.25f, 0.5f);
    // Half a second is 30 frames, so 40 are enough to finish, and the tween runs although nobody
    // kept its handle.
    runtime.RunHeadless(40);
    EXPECT_FLOAT_EQ(layer.Volume(), 0.25f);
}

TEST_F(AudioSettingsLayerTest, ContainerOperationsForwardToTheLayerAndChain)
{
    namespace Ext = Nimbra::AudioContainerExtensions;
    Nimbra::AudioGroup group("Sfx");
    Engine::TweenHandle handed;
    // The innermost call runs first: volume, mute, pause, then the tween. Each returns the
    // container for chaining, which is why the tween's handle comes out through a callback.
    Nimbra::AudioGroup* same = Ext::TweenVolume(Ext::SetPause(Ext::SetMute(Ext::SetVolume(&group, 0.4f), true), true),
                                                0.0f, 1.0f, [&](Engine::TweenHandle t) { handed = t; });
    EXPECT_EQ(same, &group);
    EXPECT_TRUE(group.Settings().Mute());
    EXPECT_TRUE(group.Settings().Pause());
    EXPECT_TRUE(handed.IsPlaying());
    runtime.RunHeadless(10);
    Ext::StopTween(&group);
    EXPECT_FALSE(handed.IsActive());
    // The volume fell from 0.4 although the group is paused, so pausing the sound does not hold
    // its volume tween.
    EXPECT_LT(group.Settings().Volume(), 0.4f);

    Engine::LogCapture log;
    Nimbra::AudioGroup* none = nullptr;
    EXPECT_EQ(Ext::SetVolume(none, 0.5f), nullptr);
    // With no container the callback must not run, as there is no tween to hand over.
    EXPECT_EQ(Ext::TweenVolume(none, 0.5f, 1.0f, [&](Engine::TweenHandle) { FAIL() << "no container, no tween"; }), nullptr);
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& line : lines) {
        EXPECT_EQ(line, (Engine::LogCapture::Line{Engine::Log::Level::Warning, "Container not found."}));
    }
}

} // namespace
