/*
 * Binds each audio type to a string name in one of two registries: SoundSource and AudioListener
 * as components, SynthPatch and SynthLoop as settings.
 */
#include "engine/audio/RegisterAudioTypes.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/SoundSource.h"
#include "engine/audio/SynthLoop.h"
#include "engine/audio/SynthPatch.h"
#include "engine/content/TypeRegistry.h"

namespace Engine {

void RegisterAudioTypes()
{
    ComponentRegistry::Register<SoundSource>("Engine.SoundSource");
    ComponentRegistry::Register<AudioListener>("Engine.AudioListener");
    SettingsRegistry::Register<SynthPatch>("Engine.SynthPatch");
    SettingsRegistry::Register<SynthLoop>("Engine.SynthLoop");
}

} // namespace Engine
