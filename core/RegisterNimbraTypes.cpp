/*
 * Ties the Nimbra layer's component and settings classes to the text names that content uses for
 * them. The one function fills two engine registries and keeps no state of its own. The benchmarks
 * call it after the engine's registration and before the game's, and only then create a runtime
 * and load a scene or template.
 */
#include "core/RegisterNimbraTypes.h"

#include "core/analytics/AnalyticsManager.h"
#include "core/analytics/LogAnalyticsProvider.h"
#include "core/audio/AudioGroupManager.h"
#include "core/audio/AudioSettingsManager.h"
#include "core/audio/AudioStream.h"
#include "core/audio/AudioStreamManager.h"
#include "core/boot/Initializer.h"
#include "core/boot/NimbraSettings.h"
#include "core/boot/SceneManager.h"
#include "core/data/DataManager.h"
#include "core/data/EncryptedPrefsSettings.h"
#include "core/haptics/CrossPlatformTapticButton.h"
#include "core/input/InputController.h"
#include "core/network/NetworkManager.h"
#include "core/pools/Pool.h"
#include "core/pools/PoolableElement.h"
#include "core/pools/PoolsManager.h"
#include "core/time/MonoHelpers.h"
#include "core/time/TimeManager.h"
#include "engine/content/TypeRegistry.h"

namespace Nimbra {

// Runs again for every headless game or ring benchmark set up in the same process, so anything
// added here must tolerate being repeated.
void RegisterTypes()
{
    using Engine::ComponentRegistry;
    // The string is a key of its own, not derived from the class: renaming the C++ type leaves it
    // alone, while changing the string breaks content that still uses the old one.
    ComponentRegistry::Register<Initializer>("Nimbra.Initializer");
    ComponentRegistry::Register<MonoHelpers>("Nimbra.MonoHelpers");
    ComponentRegistry::Register<TimeManager>("Nimbra.TimeManager");
    ComponentRegistry::Register<DataManager>("Nimbra.DataManager");
    ComponentRegistry::Register<SceneManager>("Nimbra.SceneManager");
    ComponentRegistry::Register<AudioGroupManager>("Nimbra.AudioGroupManager");
    ComponentRegistry::Register<AudioSettingsManager>("Nimbra.AudioSettingsManager");
    ComponentRegistry::Register<AudioStreamManager>("Nimbra.AudioStreamManager");
    ComponentRegistry::Register<AudioStream>("Nimbra.AudioStream");
    ComponentRegistry::Register<InputController>("Nimbra.InputController");
    ComponentRegistry::Register<NetworkManager>("Nimbra.NetworkManager");
    ComponentRegistry::Register<AnalyticsManager>("Nimbra.AnalyticsManager");
    ComponentRegistry::Register<LogAnalyticsProvider>("Nimbra.LogAnalyticsProvider");
    ComponentRegistry::Register<Pool>("Nimbra.Pool");
    ComponentRegistry::Register<PoolableElement>("Nimbra.PoolableElement");
    ComponentRegistry::Register<PoolsManager>("Nimbra.PoolsManager");
    ComponentRegistry::Register<CrossPlatformTapticButton>("Nimbra.CrossPlatformTapticButton");

    // Settings types go into a registry separate from the components'.
    Engine::SettingsRegistry::Register<NimbraSettings>("Nimbra.NimbraSettings");
    Engine::SettingsRegistry::Register<EncryptedPrefsSettings>("Nimbra.EncryptedPrefsSettings");
}

} // namespace Nimbra
