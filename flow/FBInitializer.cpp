/*
 * Brings up the social SDK once and reports activation. Awake claims the instance, then
 * ActivateOrInit either activates at once or starts Init, whose completion callback activates
 * later.
 */
#include "flow/FBInitializer.h"

#include "engine/analytics/ISocialSdk.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"

namespace Game {

void FBInitializer::Awake()
{
    if (_instance && _instance.Get() != this) {
        Engine::Destroy(*this);
        return;
    }
    _instance = Engine::Handle<FBInitializer>(this);
    ActivateOrInit();
    Engine::MarkPersistent(GetSceneObject());
}

void FBInitializer::ActivateOrInit()
{
    Engine::ISocialSdk& sdk = Engine::ISocialSdk::Current();
    if (sdk.IsInitialized()) {
        sdk.ActivateApp();
        return;
    }
    // Both callbacks are static, so they need no live FBInitializer.
    sdk.Init(&FBInitializer::OnInitComplete, &FBInitializer::OnHideApp);
}

void FBInitializer::OnInitComplete()
{
    Engine::ISocialSdk& sdk = Engine::ISocialSdk::Current();
    // Completion alone does not mean success, so the SDK is asked again before activation.
    if (!sdk.IsInitialized()) {
        Engine::Log::Info(InitFailedText);
        return;
    }
    sdk.ActivateApp();
    Engine::Log::Info(InitSucceededText);
}

void FBInitializer::OnHideApp(bool isGameShown) { Engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f); }

} // namespace Game
