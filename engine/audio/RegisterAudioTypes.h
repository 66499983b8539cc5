#pragma once

namespace Engine {

/// Registers the sound components ("Engine.SoundSource", "Engine.AudioListener").
void RegisterAudioTypes();

} // namespace Engine
