/*
 * Boots the app once per process. The first Initializer to wake creates the framework services,
 * then runs a routine that starts the service loaders and polls them until each has finished or is
 * gone. Only then does it unload unused assets, send the launch event and ask for the first scene.
 * The services must exist before the routine starts, since it ends by calling
 * SceneManager::Instance().
 */
#include "core/boot/Initializer.h"

#include "core/analytics/AnalyticsManager.h"
#include "core/audio/AudioGroupManager.h"
#include "core/audio/AudioSettingsManager.h"
#include "core/audio/AudioStreamManager.h"
#include "core/boot/NimbraSettings.h"
#include "core/boot/SceneManager.h"
#include "core/boot/ServiceInitializer.h"
#include "core/data/DataManager.h"
#include "core/input/InputController.h"
#include "core/network/NetworkManager.h"
#include "core/time/MonoHelpers.h"
#include "core/time/TimeManager.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"

#include <vector>

namespace Nimbra {
namespace {

// Each service wakes inside AddComponent, so it has claimed its Instance before the next one exists.
template <class T>
T& CreateService(const char* name)
{
    return Engine::SceneObject::Create(name).AddComponent<T>();
}

} // namespace

void Initializer::Awake()
{
    // Destroy acts at the end of the frame, so a later copy is switched off first to keep it inert
    // until then.
    if (_isInitialized) {
        GetSceneObject().SetActive(false);
        Engine::Destroy(GetSceneObject());
        return;
    }
    Initialize();
}

void Initializer::Initialize()
{
    // Set before any service is created, so another Initializer waking from here on removes
    // itself.
    _isInitialized = true;
    Engine::Time::SetTargetFrameRate(60);

    CreateService<MonoHelpers>("MonoHelpers");
    CreateService<TimeManager>("TimeManager");
    CreateService<DataManager>("DataManager");
    CreateService<SceneManager>("SceneManager");
    CreateService<AudioGroupManager>("AudioGroupManager");
    CreateService<AudioSettingsManager>("AudioSettingsManager");
    CreateService<AudioStreamManager>("AudioStreamManager");
    CreateService<InputController>("InputController");
    CreateService<NetworkManager>("NetworkManager");
    // Kept as a handle because the service may be destroyed while the loaders run; Get() then
    // returns null.
    _analyticsManager = Engine::Handle<AnalyticsManager>(&CreateService<AnalyticsManager>("AnalyticsManager"));

    StartRoutine(LoadRoutine());
}

Engine::FrameRoutine Initializer::LoadRoutine()
{
    std::vector<Engine::Handle<ServiceInitializer>> pending;
    for (const auto& loaderTemplate : Engine::Resources::LoadAllTemplatesWith<ServiceInitializer>()) {
        Engine::SceneObject& copy = Engine::Instantiate(*loaderTemplate);
        if (auto* loader = copy.GetComponent<ServiceInitializer>()) {
            pending.emplace_back(loader);
            loader->StartLoad(*this);
        }
    }

    // With no loaders the loop is skipped and the boot goes on without waiting a frame.
    while (!pending.empty()) {
        for (std::size_t i = 0; i < pending.size();) {
            ServiceInitializer* loader = pending[i].Get();
            // A loader destroyed while pending can never report; it no longer holds the boot up.
            if (!loader || loader->IsLoaded()) {
                // The next loader slides into slot i, so i stays put: with [A, B] and A done, B is
                // checked next at 0.
                pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
        co_await Engine::EndOfFrame();
    }

    Engine::SceneLoader::Current().UnloadUnusedAssets();
    if (AnalyticsManager* analytics = _analyticsManager.Get()) {
        analytics->SendAppLaunchEvent();
    }
    SceneManager::Instance()->ChangeScene(NimbraSettings::Instance()->firstSceneToLoad, true);
}

} // namespace Nimbra
