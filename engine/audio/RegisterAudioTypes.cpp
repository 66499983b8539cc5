#include "engine/audio/RegisterAudioTypes.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/SoundSource.h"
#include "engine/content/TypeRegistry.h"

namespace Engine {

void RegisterAudioTypes()
{
    ComponentRegistry::Register<SoundSource>("Engine.SoundSource");
    ComponentRegistry::Register<AudioListener>("Engine.AudioListener");
}

} // namespace Engine
