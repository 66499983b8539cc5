/*
 * Tests the life of an audio stream: taken from the pool or put on a caller's source, played under
 * combined settings, completed or stopped, then reset and given back. Three layers decide what is
 * heard, namely the stream's own settings, its group's and the global ones, and each change is
 * pushed to the sound source through events. Completion callbacks carry both the pool's give-back
 * and the caller's notice, so several tests count callbacks and event handlers to show that none
 * are lost or left behind when streams are reused.
 */
#include "AudioServices.h"

#include "core/audio/AudioStreamExtensions.h"
#include "core/pools/PoolableElement.h"
#include "engine/log/LogCapture.h"
#include "engine/scene/World.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace AudioTest {
namespace {

using Nimbra::AudioStream;
using Nimbra::IAudioStream;
using Nimbra::OverrideSettingsFlag;

using AudioStreamTest = AudioServices;

/// Sounds that end at once: a clip one sample long.
std::shared_ptr<Engine::SoundClip> Click() { return Engine::SoundClip::Tone("Click", 1000.0f, 1.0f / 8000.0f, 0.5f, 8000); }

TEST_F(AudioStreamTest, VolumeIsOwnTimesGlobalTimesGroupUnlessTheStreamIgnoresItsGroup)
{
    // With all layers followed, 0.5 × 0.5 × 0.8 = 0.2. Ignoring the group's volume leaves 0.5 ×
    // 0.8 = 0.4. The mute and pause flags do not touch the volume, so the third row is 0.2 again.
    const struct {
        float global, group, own;
        OverrideSettingsFlag flags;
        float heard;
    } cases[] = {
        {0.5f, 0.5f, 0.8f, OverrideSettingsFlag::None, 0.2f},
        {0.5f, 0.5f, 0.8f, OverrideSettingsFlag::Volume, 0.4f},
        {0.5f, 0.5f, 0.8f, OverrideSettingsFlag::Mute | OverrideSettingsFlag::Pause, 0.2f},
        {1.0f, 0.25f, 1.0f, OverrideSettingsFlag::None, 0.25f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.flags));
        // Both layers are set anew for each row, because the steps below leave them at 1.
        Global().SetVolume(c.global);
        Music().Settings().SetVolume(c.group);
        IAudioStream* stream = AudioStream::Play(clip, {.volume = c.own, .group = &Music(), .loop = true, .overrideGroupFlags = c.flags});
        EXPECT_NEAR(SourceOf(stream).Volume(), c.heard, 1e-6f);
        // It loops and is never stopped, so a stream that follows the group stays active beside
        // the measured one, in later rows too.
        AudioStream::Play(clip, {.volume = c.own, .group = &Music(), .loop = true}); // one that follows the group
        // Each layer's change reaches the sources at once.
        Music().Settings().SetVolume(1.0f);
        // With the group at 1, following and ignoring it give the same result: the first row rises
        // from 0.2 to 0.4 and the second stays at 0.4.
        EXPECT_NEAR(SourceOf(stream).Volume(), c.global * c.own, 1e-6f);
        Global().SetVolume(1.0f);
        EXPECT_NEAR(SourceOf(stream).Volume(), c.own, 1e-6f);
        stream->Settings().SetVolume(0.1f);
        // Group and global volume are both 1 by now, so the stream's own value is heard unscaled.
        EXPECT_NEAR(SourceOf(stream).Volume(), 0.1f, 1e-6f);
        Nimbra::AudioStreamExtensions::Stop(stream);
    }
}

TEST_F(AudioStreamTest, GroupMuteAndPauseSpareStreamsThatIgnoreThemButGlobalOnesReachEveryStream)
{
    IAudioStream* follows = AudioStream::Play(clip, {.group = &Music(), .loop = true});
    IAudioStream* ignores = AudioStream::Play(clip, {.group = &Music(), .loop = true,
                                                     .overrideGroupFlags = OverrideSettingsFlag::Mute | OverrideSettingsFlag::Pause});
    Music().Settings().SetMute(true);
    EXPECT_TRUE(SourceOf(follows).Mute());
    EXPECT_FALSE(SourceOf(ignores).Mute());
    Global().SetMute(true);
    // The group is unmuted while the global mute holds, so the follower has to stay muted: one
    // muted layer is enough.
    Music().Settings().SetMute(false);
    EXPECT_TRUE(SourceOf(follows).Mute());
    EXPECT_TRUE(SourceOf(ignores).Mute());
    Global().SetMute(false);
    // The follower is heard again only now, when no layer mutes it any more.
    EXPECT_FALSE(SourceOf(follows).Mute());

    Music().Settings().SetPause(true);
    EXPECT_TRUE(SourceOf(follows).IsPaused());
    // The stream that ignores the group plays on, until the global pause below holds it as well.
    EXPECT_TRUE(SourceOf(ignores).IsPlaying());
    Global().SetPause(true);
    EXPECT_TRUE(SourceOf(ignores).IsPaused());
    Global().SetPause(false);
    Music().Settings().SetPause(false);
    EXPECT_TRUE(SourceOf(follows).IsPlaying());

    // Taking the flag away applies the group again at once.
    Music().Settings().SetMute(true);
    Nimbra::AudioStreamExtensions::SetOverrideGroupFlags(ignores, OverrideSettingsFlag::None);
    EXPECT_TRUE(SourceOf(ignores).Mute());
}

TEST_F(AudioStreamTest, PooledStreamWhoseClipEndsIsBackInThePoolResetOnTheNextFrame)
{
    int completions = 0;
    IAudioStream* stream = AudioStream::Play(clip, {.volume = 0.3f, .id = "blip", .onComplete = [&] { ++completions; }});
    ASSERT_NE(stream, nullptr);
    // A pooled stream is switched off, not destroyed, when it goes back, so this reference can
    // still be read after the sound has ended.
    AudioStream& pooled = AsStream(stream);
    EXPECT_EQ(stream->Group(), &Default()); // no group given
    EXPECT_EQ(Default().GetStream("blip"), stream);
    EXPECT_EQ(StreamPool().ActiveItems().size(), 1u);
    EXPECT_EQ(pooled.GetSceneObject().GetTransform().Parent(), &StreamPool().GetTransform());

    int frames = 0;
    // The limit of 60 frames keeps a clip that never ends from hanging the test.
    while (SourceOf(stream).IsPlaying() && frames < 60) {
        Frames();
        ++frames;
    }
    // The frame the clip read ended in gave the stream back.
    EXPECT_EQ(frames, 6);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(StreamPool().ActiveItems().empty());
    EXPECT_FALSE(pooled.GetSceneObject().ActiveSelf());
    EXPECT_FLOAT_EQ(pooled.Settings().Volume(), 1.0f);
    EXPECT_EQ(pooled.Group(), nullptr);
    EXPECT_EQ(pooled.ID(), "");
    EXPECT_EQ(pooled.Clip(), nullptr);
    // Both the pool's callback and the test's are gone, so the next user of the stream starts with
    // none.
    EXPECT_EQ(pooled.CompletionCallbackCount(), 0u);
    EXPECT_EQ(Default().GetStream("blip"), nullptr);

    // More frames on the waiting stream must not report the completion again.
    Frames(10);
    EXPECT_EQ(completions, 1);
}

TEST_F(AudioStreamTest, ElevenSoundsAtOnceGrowThePool)
{
    ASSERT_EQ(StreamPool().AllItems().size(), 10u);
    std::vector<IAudioStream*> playing;
    for (int i = 0; i < 11; ++i) {
        playing.push_back(AudioStream::Play(clip));
    }
    // The eleventh play finds none of the ten streams free and adds one, which the pool keeps
    // afterwards.
    EXPECT_EQ(StreamPool().AllItems().size(), 11u);
    EXPECT_EQ(StreamPool().ActiveItems().size(), 11u);
    EXPECT_EQ(Default().GetStreamsByClip(clip)->size(), 11u);
    Frames(6);
    EXPECT_EQ(StreamPool().InactiveItems().size(), 11u);
}

TEST_F(AudioStreamTest, ManySoundsOnOnePooledStreamLeaveOneHandlerOfItOnTheGlobalLayer)
{
    // Every waiting stream listens to the global layer once; the template listens to nothing.
    const std::size_t items = StreamPool().AllItems().size();
    // This count is the baseline for the end of the test, when it has to be the same in spite of
    // all the plays.
    EXPECT_EQ(Global().OnVolumeChangedEvent().Count(), items);
    Engine::SceneObject* first = nullptr;
    for (int i = 0; i < 25; ++i) {
        IAudioStream* stream = AudioStream::Play(Click(), {.group = &Music()});
        Engine::SceneObject* object = &AsStream(stream).GetSceneObject();
        first = first ? first : object;
        EXPECT_EQ(object, first); // the pool hands the same stream out again
        // One or two frames are enough for a one-sample clip to end, so the stream is back in the
        // pool before the next round.
        Frames(1 + i % 2);
        // In every third round Stop reaches a stream that has already gone back. That must not
        // return it twice or change its handlers.
        if (i % 3 == 0) {
            Nimbra::AudioStreamExtensions::Stop(stream);
        }
    }
    EXPECT_EQ(Global().OnVolumeChangedEvent().Count(), items);
    // The stream's own layer has one handler as well, however often the stream was reused.
    EXPECT_EQ(first->GetComponent<AudioStream>()->Settings().OnVolumeChangedEvent().Count(), 1u);
    EXPECT_EQ(Global().OnMuteEvent().Count(), items);
    EXPECT_EQ(Global().OnPauseEvent().Count(), items);
    // Only streams in a group listen to it, so after the last sound it has neither handlers nor
    // members.
    EXPECT_EQ(Music().Settings().OnVolumeChangedEvent().Count(), 0u);
    EXPECT_EQ(dynamic_cast<Nimbra::AudioGroup&>(Music()).Streams().size(), 0u);
}

TEST_F(AudioStreamTest, BuilderDroppedWithoutPlayGivesItsStreamBack)
{
    {
        AudioStream::Builder builder = AudioStream::GetBuilder();
        builder.SetClip(clip).SetGroup(&Music()).SetVolume(0.5f);
        // Asking for the builder already took a stream from the pool, before anything is played.
        EXPECT_EQ(StreamPool().ActiveItems().size(), 1u);
    }
    EXPECT_TRUE(StreamPool().ActiveItems().empty());

    AudioStream::Builder disposed = AudioStream::GetBuilder();
    // The raw pointer is kept because the builder forgets its stream on Dispose, while the pooled
    // object itself lives on.
    AudioStream* stream = disposed.Stream();
    disposed.Dispose();
    EXPECT_EQ(disposed.Stream(), nullptr);
    EXPECT_TRUE(StreamPool().ActiveItems().empty());
    EXPECT_EQ(stream->Group(), nullptr);
    // This also covers the first builder, whose stream had joined the Music group before it was
    // dropped.
    EXPECT_EQ(dynamic_cast<Nimbra::AudioGroup&>(Music()).Streams().size(), 0u);

    AudioStream::Builder played = AudioStream::GetBuilder();
    // Play hands the stream over, so the Dispose that follows has nothing to give back and the
    // sound stays active.
    played.SetClip(clip).Play();
    played.Dispose(); // started streams are no longer the builder's
    EXPECT_EQ(StreamPool().ActiveItems().size(), 1u);
}

TEST_F(AudioStreamTest, StreamOnTheCallersSourceStaysThereAndCompletesOnce)
{
    Engine::SceneObject& speaker = Engine::SceneObject::Create("Speaker");
    auto& source = speaker.AddComponent<Engine::SoundSource>();
    int completions = 0;
    IAudioStream* stream = AudioStream::Play(clip, {.source = &source, .onComplete = [&] { ++completions; }});
    EXPECT_EQ(&SourceOf(stream), &source);
    EXPECT_EQ(stream->Group(), &Default());
    EXPECT_TRUE(StreamPool().ActiveItems().empty());
    // Twenty frames are over three times the length of the clip, so a second completion would show
    // up.
    Frames(20);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(AsStream(stream).CompletionCallbackCount(), 0u);
    // The speaker is the caller's object and is not switched off at the end, as a pooled one would
    // be.
    EXPECT_TRUE(speaker.ActiveSelf());

    AudioStream::Play(clip, {.source = &source});
    EXPECT_EQ(speaker.GetComponents<AudioStream>().size(), 2u); // every play adds a stream

    // A destroyed stream stops listening.
    const std::size_t listening = Global().OnVolumeChangedEvent().Count();
    Engine::DestroyImmediate(speaker);
    EXPECT_EQ(Global().OnVolumeChangedEvent().Count(), listening - 2);
    EXPECT_EQ(dynamic_cast<Nimbra::AudioGroup&>(Default()).Streams().size(), 0u);
}

TEST_F(AudioStreamTest, PausedAndLoopingSoundsDoNotCompleteButStopDoes)
{
    std::vector<std::string> done;
    IAudioStream* looping = AudioStream::Play(clip, {.loop = true, .onComplete = [&] { done.push_back("loop"); }});
    IAudioStream* paused = AudioStream::Play(clip, {.pause = true, .onComplete = [&] { done.push_back("paused"); }});
    // Half a second is five times the clip, enough for a sound that is neither looped nor paused
    // to end.
    Frames(30);
    EXPECT_TRUE(done.empty());

    Nimbra::AudioStreamExtensions::Stop(looping);
    // Stop runs the callback before it returns; no frame is needed in between.
    EXPECT_EQ(done, (std::vector<std::string>{"loop"}));
    paused->Settings().SetPause(false);
    Frames(1);
    EXPECT_EQ(done, (std::vector<std::string>{"loop"})); // unpaused, the clip plays on from where it was held
    // The sound was paused from its start, so all 0.1 s, or six frames, are left to play. One
    // frame is too few and seven in total are enough.
    Frames(6);
    EXPECT_EQ(done, (std::vector<std::string>{"loop", "paused"}));
    EXPECT_TRUE(StreamPool().ActiveItems().empty());
}

TEST_F(AudioStreamTest, SoundStartedFromACompletionCallbackKeepsItsWayBackToThePool)
{
    int second = 0;
    // The pool's give-back runs before the caller's callback, so the inner Play can receive the
    // very stream that is just completing. Finishing the first completion must then not wipe the
    // callbacks of the new sound, or it would never go back.
    AudioStream::Play(Click(), {.onComplete = [&] { AudioStream::Play(Click(), {.onComplete = [&] { ++second; }}); }});
    Frames(1);
    EXPECT_EQ(StreamPool().ActiveItems().size(), 1u); // the follow-up took the stream just given back
    Frames(2);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(StreamPool().ActiveItems().empty());
}

TEST_F(AudioStreamTest, FailingCallbackGoesToTheCallerAndKeepsTheList)
{
    // On a source of its own the stream has no give-back callback from the pool, so the counts
    // below concern only the failing one.
    auto& source = Engine::SceneObject::Create("Speaker").AddComponent<Engine::SoundSource>();
    int calls = 0;
    auto& stream = AsStream(AudioStream::Play(clip, {.source = &source, .onComplete = [&] {
        if (++calls == 1) {
            throw std::runtime_error("callback failed");
        }
    }}));
    EXPECT_THROW(stream.Stop(), std::runtime_error);
    // The throwing callback stays on the list, so the second Stop calls it again; once it returns
    // normally, the list is emptied.
    EXPECT_EQ(stream.CompletionCallbackCount(), 1u);
    stream.Stop();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(stream.CompletionCallbackCount(), 0u);
}

TEST_F(AudioStreamTest, StreamOperationsOnNoStreamOnlyWarn)
{
    namespace Ext = Nimbra::AudioStreamExtensions;
    Engine::LogCapture log;
    IAudioStream* none = nullptr;
    EXPECT_EQ(Ext::SetID(none, "x"), nullptr);
    EXPECT_EQ(Ext::SetOnComplete(none, [] {}), nullptr);
    EXPECT_EQ(Ext::SetOverrideGroupFlags(none, OverrideSettingsFlag::Volume), nullptr);
    // Stop returns nothing, so its warning is the only trace of the missing stream; that makes
    // four lines for four calls.
    Ext::Stop(none);
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 4u);
    for (const auto& line : lines) {
        EXPECT_EQ(line, (Engine::LogCapture::Line{Engine::Log::Level::Warning, "Stream not found."}));
    }

    IAudioStream* stream = AudioStream::Play(clip);
    // Setting a completion callback adds to the list instead of replacing it. Otherwise the pool's
    // own callback would be lost and the stream would never return.
    EXPECT_EQ(Ext::SetID(Ext::SetOnComplete(stream, [] {}), "named"), stream);
    EXPECT_EQ(groups->GetStream("named"), stream);
    EXPECT_EQ(AsStream(stream).CompletionCallbackCount(), 2u); // the pool's give-back, then this one
}

} // namespace
} // namespace AudioTest
