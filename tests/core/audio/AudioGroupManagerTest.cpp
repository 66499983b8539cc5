/*
 * Tests how audio groups are ordered, created on demand and searched for streams, and how a
 * duplicate of each audio service removes itself. Most tests use the services from the shared
 * fixture. The last one builds its own runtime, because there the group manager has to come from a
 * content template instead of being created in SetUp.
 */
#include "AudioServices.h"
#include "engine/core/RegisterEngineTypes.h"

#include "support/TempContent.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/scene/World.h"

#include <string>
#include <vector>

namespace AudioTest {
namespace {

using Nimbra::IAudioStream;
using Strings = std::vector<std::string>;

using AudioGroupManagerTest = AudioServices;

// Lists the ids in the manager's own order, which is also the order in which lookups visit the
// groups.
Strings GroupIds(const Nimbra::AudioGroupManager& manager)
{
    Strings ids;
    for (const auto& group : manager.Groups()) {
        ids.push_back(group->ID());
    }
    return ids;
}

TEST_F(AudioGroupManagerTest, HoldsMusicThenDefaultAndMakesAGroupForANewIdOnce)
{
    EXPECT_EQ(GroupIds(*groups), (Strings{"Music", "Default"}));
    EXPECT_EQ(groups->GetGroup("Music"), groups->MusicGroup());
    EXPECT_EQ(groups->GetGroup("Default"), groups->DefaultGroup());
    // An empty id finds nothing and makes no group either, as the list at the end of the test
    // shows.
    EXPECT_EQ(groups->GetGroup(""), nullptr);

    Nimbra::IAudioGroup* sfx = groups->GetGroup("Sfx");
    ASSERT_NE(sfx, nullptr);
    EXPECT_EQ(sfx->ID(), "Sfx");
    EXPECT_EQ(groups->GetGroup("Sfx"), sfx);
    EXPECT_EQ(groups->GetGroup("sfx")->ID(), "sfx"); // ordinal: another group
    EXPECT_EQ(GroupIds(*groups), (Strings{"Music", "Default", "Sfx", "sfx"}));
}

TEST_F(AudioGroupManagerTest, SecondManagerSwitchesItselfOffAndGoesAtTheEndOfTheFrame)
{
    Engine::SceneObject& copy = Engine::SceneObject::Create("AudioGroupManager");
    copy.AddComponent<Nimbra::AudioGroupManager>();
    EXPECT_FALSE(copy.ActiveSelf());
    EXPECT_EQ(Nimbra::AudioGroupManager::Instance(), groups);
    // The handle is taken while the copy still exists; after the frame only the handle may be
    // used.
    Engine::Handle<Engine::SceneObject> handle(&copy);
    Frames();
    EXPECT_FALSE(handle);

    Engine::SceneObject& globalCopy = Engine::SceneObject::Create("AudioSettingsManager");
    globalCopy.AddComponent<Nimbra::AudioSettingsManager>();
    // A duplicate settings service stays active until it goes, unlike the group manager's copy,
    // which is switched off at once.
    EXPECT_TRUE(globalCopy.ActiveSelf());
    Engine::SceneObject& streamCopy = Engine::SceneObject::Create("AudioStreamManager");
    // A duplicate stream service never builds a pool, so its pool pointer has to be checked for
    // null.
    EXPECT_EQ(streamCopy.AddComponent<Nimbra::AudioStreamManager>().StreamPool(), nullptr);
    Engine::Handle<Engine::SceneObject> globalHandle(&globalCopy), streamHandle(&streamCopy);
    Frames();
    EXPECT_FALSE(globalHandle);
    EXPECT_FALSE(streamHandle);
    EXPECT_EQ(Nimbra::AudioSettingsManager::Instance(), settings);
    EXPECT_EQ(Nimbra::AudioStreamManager::Instance(), streams);
}

TEST_F(AudioGroupManagerTest, StreamLookupsAskTheGroupsInOrder)
{
    // A second clip with another name lets lookups by pointer and by name tell the streams apart.
    auto other = Engine::SoundClip::Tone("Boom", 50.0f, 0.1f);
    Nimbra::IAudioGroup* sfx = groups->GetGroup("Sfx");
    // Puts a stream on a source of its own, outside the pool and without playing it, so it stays
    // in its group however many frames pass. The result is cast to the interface to compare
    // directly with what the lookups return.
    auto streamOn = [&](const char* name, Nimbra::IAudioGroup* group, std::shared_ptr<Engine::SoundClip> c, std::string id) {
        auto& source = Engine::SceneObject::Create(name).AddComponent<Engine::SoundSource>();
        auto& stream = Nimbra::AudioStream::CreateFromSource(source);
        stream.SetGroup(group);
        stream.SetClip(std::move(c));
        stream.SetID(std::move(id));
        return static_cast<IAudioStream*>(&stream);
    };
    // This stream is made first but sits in the third group, so finding the Music stream before it
    // proves that group order decides, not age.
    IAudioStream* sfxBlip = streamOn("a", sfx, clip, "hit");
    IAudioStream* musicBlip = streamOn("b", &Music(), clip, "hit");
    IAudioStream* musicBoom = streamOn("c", &Music(), other, "theme");
    IAudioStream* silent = streamOn("d", &Default(), nullptr, "");

    EXPECT_EQ(groups->GetStream("hit"), musicBlip); // Music is the first group
    EXPECT_EQ(sfx->GetStream("hit"), sfxBlip);
    EXPECT_EQ(groups->GetStreamByClip(other), musicBoom);
    EXPECT_EQ(groups->GetStreamByClip("Blip"), musicBlip);
    // The manager joins the matches of all groups, Music's before those of Sfx.
    EXPECT_EQ(groups->GetStreams("hit"), (std::vector<IAudioStream*>{musicBlip, sfxBlip}));
    EXPECT_EQ(groups->GetStreamsByClip(clip), (std::vector<IAudioStream*>{musicBlip, sfxBlip}));
    EXPECT_EQ(groups->GetStreamsByClip("Boom"), (std::vector<IAudioStream*>{musicBoom}));
    // A group that was asked a valid question but has no match returns an empty list, which
    // differs from the nullopt it gives for an empty argument below.
    EXPECT_EQ(Music().GetStreams("nobody"), std::vector<IAudioStream*>{});
    EXPECT_EQ(Default().GetStreams("theme"), std::vector<IAudioStream*>{});
    // The stream in this group has no clip, yet a null clip must not match it.
    EXPECT_EQ(Default().GetStreamByClip(std::shared_ptr<Engine::SoundClip>()), nullptr);

    // Empty arguments: nothing from a group, an empty list from the manager; a clipless stream has no name.
    EXPECT_EQ(groups->GetStream(""), nullptr);
    EXPECT_EQ(groups->GetStreamByClip(""), nullptr);
    EXPECT_EQ(Music().GetStreams(""), std::nullopt);
    EXPECT_EQ(Music().GetStreamsByClip(""), std::nullopt);
    EXPECT_EQ(Music().GetStreamsByClip(std::shared_ptr<Engine::SoundClip>()), std::nullopt);
    EXPECT_TRUE(groups->GetStreams("").empty());
    EXPECT_TRUE(groups->GetStreamsByClip(std::shared_ptr<Engine::SoundClip>()).empty());
    // Searching by name has to step over the stream without a clip instead of reading a name from
    // it.
    EXPECT_EQ(Default().GetStreamsByClip("Blip"), std::vector<IAudioStream*>{});
    EXPECT_EQ(Default().GetStream(""), nullptr);
    // Confirms that the stream without clip and id really is in the group, so the misses above are
    // not due to an empty group.
    ASSERT_EQ(dynamic_cast<Nimbra::AudioGroup&>(Default()).Streams(), std::vector<IAudioStream*>{silent});
}

TEST(AudioGroupManagerContent, GroupsSetInContentComeFirstWithTheirSettings)
{
    // Types have to be registered before the template is instantiated, since its components are
    // named by type.
    Engine::RegisterEngineTypes();
    Nimbra::RegisterTypes();
    TestSupport::TempContent content{{{"templates/Groups.json", R"({ "name": "Groups", "components": [
        { "type": "Nimbra.AudioGroupManager", "_groups": [
            { "_id": "Sfx", "_settings": { "_volume": 0.3 } },
            { "_id": "Music", "_settings": { "_mute": true } } ] } ] })"}}};
    Engine::Runtime runtime;
    auto& object = Engine::Instantiate(*Engine::Resources::Load<Engine::ObjectTemplate>("Groups"));
    auto& manager = *object.GetComponent<Nimbra::AudioGroupManager>();
    // Only Default is missing from the content, so it alone is added, behind the two that were set
    // there.
    EXPECT_EQ(GroupIds(manager), (Strings{"Sfx", "Music", "Default"}));
    EXPECT_FLOAT_EQ(manager.GetGroup("Sfx")->Settings().Volume(), 0.3f);
    EXPECT_TRUE(manager.MusicGroup()->Settings().Mute());
    // The manager takes the Music group from content as its own, at index 1, instead of adding a
    // second one.
    EXPECT_EQ(manager.MusicGroup(), manager.Groups()[1].get());
}

} // namespace
} // namespace AudioTest
