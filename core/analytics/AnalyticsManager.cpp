/*
 * Copies each provider template found among the resources into the scene when the service wakes,
 * then passes launch and level events on to those copies. The three public level calls narrow to
 * SendGameStateEvent, which like the launch call goes through ForEachProvider and so depends on
 * the list LoadProviders filled. Events sent before Awake has run reach nobody, because that list
 * is still empty.
 */
#include "core/analytics/AnalyticsManager.h"

#include "core/boot/ServiceInstance.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/World.h"

namespace Nimbra {

IAnalyticsManager* AnalyticsManager::Instance() { return ServiceInstance<AnalyticsManager>::Get(); }

void AnalyticsManager::Awake()
{
    // Loading waits for a successful claim, so a duplicate service leaves before it can make a
    // second set of provider copies.
    if (!ServiceInstance<AnalyticsManager>::Claim(*this, DuplicateRemoval::DeactivateThenDeferred)) {
        return;
    }
    LoadProviders();
}

void AnalyticsManager::LoadProviders()
{
    for (const auto& providerTemplate : Engine::Resources::LoadAllTemplatesWith<AnalyticsProvider>()) {
        Engine::SceneObject& copy = Engine::Instantiate(*providerTemplate);
        Engine::MarkPersistent(copy);
        if (auto* provider = copy.GetComponent<AnalyticsProvider>()) {
            _providers.emplace_back(provider);
        }
    }
}

template <class Call>
void AnalyticsManager::ForEachProvider(Call call)
{
    // A copy: a provider that adds or drops providers while called does not upset the walk.
    const std::vector<Engine::Handle<AnalyticsProvider>> providers = _providers;
    for (const auto& handle : providers) {
        // A provider destroyed since loading reads as null here and is skipped; its handle stays
        // in the list.
        if (AnalyticsProvider* provider = handle.Get()) {
            call(*provider);
        }
    }
}

void AnalyticsManager::SendAppLaunchEvent()
{
    Engine::PrefsStore& store = Engine::PrefsStore::Current();
    // A missing entry reads as 0, so a fresh store takes this branch, while later launches find 1
    // and go straight to SendAppLaunch.
    if (store.GetInt(FirstLaunchKey, 0) == 0) {
        ForEachProvider([](AnalyticsProvider& provider) { provider.SendFirstLaunch(); });
        store.SetInt(FirstLaunchKey, 1);
    }
    ForEachProvider([](AnalyticsProvider& provider) { provider.SendAppLaunch(); });
}

void AnalyticsManager::SendGameStateEvent(AnalyticsGameStateEvent stateEvent, int level)
{
    ForEachProvider([&](AnalyticsProvider& provider) { provider.SendGameStateEvent(stateEvent, level); });
}

void AnalyticsManager::SendLevelCompleteEvent(int level) { SendGameStateEvent(AnalyticsGameStateEvent::Complete, level); }
void AnalyticsManager::SendLevelStartEvent(int level) { SendGameStateEvent(AnalyticsGameStateEvent::Start, level); }
void AnalyticsManager::SendLevelFailEvent(int level) { SendGameStateEvent(AnalyticsGameStateEvent::Fail, level); }

} // namespace Nimbra
