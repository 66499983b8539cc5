/*
 * Gives the audio tests a common base that starts each test with fresh services and short ways to
 * reach them. SetUp registers the types, creates one object per service and checks that each
 * became the current instance. Tests then change the global or group settings, advance time with
 * Frames and read the outcome from the stream's sound source.
 */
#pragma once

// The three audio services as the boot makes them, on a runtime with the null sound back-end, and a
// short generated clip. A 0.1 s clip played from one frame reads ended after six 1/60 s frames.

#include "core/RegisterNimbraTypes.h"
#include "engine/core/RegisterEngineTypes.h"
#include "core/audio/AudioGroupManager.h"
#include "core/audio/AudioSettingsManager.h"
#include "core/audio/AudioStream.h"
#include "core/audio/AudioStreamManager.h"
#include "core/pools/Pool.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <memory>

namespace AudioTest {

class AudioServices : public ::testing::Test {
protected:
    void SetUp() override
    {
        Engine::RegisterEngineTypes();
        Nimbra::RegisterTypes();
        // Streams waiting in the pool already listen to the global settings layer, and this order
        // has that layer in place before the stream service is made.
        groups = &Engine::SceneObject::Create("AudioGroupManager").AddComponent<Nimbra::AudioGroupManager>();
        settings = &Engine::SceneObject::Create("AudioSettingsManager").AddComponent<Nimbra::AudioSettingsManager>();
        streams = &Engine::SceneObject::Create("AudioStreamManager").AddComponent<Nimbra::AudioStreamManager>();
        // If another instance were still current, the new service would be a duplicate about to
        // remove itself. A failed assertion here keeps the test body from running.
        ASSERT_EQ(Nimbra::AudioGroupManager::Instance(), groups);
        ASSERT_EQ(Nimbra::AudioSettingsManager::Instance(), settings);
        ASSERT_EQ(Nimbra::AudioStreamManager::Instance(), streams);
    }

    void Frames(int count = 1) { runtime.RunHeadless(count); }

    Nimbra::AudioSettingsLayer& Global() { return settings->Settings(); }
    Nimbra::IAudioGroup& Music() { return *groups->MusicGroup(); }
    Nimbra::IAudioGroup& Default() { return *groups->DefaultGroup(); }
    Nimbra::Pool& StreamPool() { return *streams->StreamPool(); }

    // Tests get streams as interface pointers, but callbacks, source and scene object are on the
    // concrete class. The argument has to be a real AudioStream. EXPECT is used because ASSERT
    // macros need a function returning void.
    static Nimbra::AudioStream& AsStream(Nimbra::IAudioStream* stream)
    {
        auto* concrete = dynamic_cast<Nimbra::AudioStream*>(stream);
        EXPECT_NE(concrete, nullptr);
        return *concrete;
    }
    // The source holds the values left after the stream, group and global settings are combined,
    // so this is where tests read what is heard.
    static Engine::SoundSource& SourceOf(Nimbra::IAudioStream* stream) { return *AsStream(stream).Source(); }

    Engine::Runtime runtime;
    Nimbra::AudioGroupManager* groups = nullptr;
    Nimbra::AudioSettingsManager* settings = nullptr;
    Nimbra::AudioStreamManager* streams = nullptr;
    // At 8000 samples a second, 0.1 s makes 800 samples.
    std::shared_ptr<Engine::SoundClip> clip = Engine::SoundClip::Tone("Blip", 440.0f, 0.1f, 0.5f, 8000);
};

} // namespace AudioTest
