#pragma once

#include "core/boot/ISceneManager.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Event.h"
#include "engine/routine/FrameRoutine.h"
#include "engine/scene/Component.h"

namespace Nimbra {

/// The scene service. Loads a scene at once or in the background and raises started, progress and
/// ended for each load; a new change while a background load runs interrupts that load first.
class SceneManager : public Engine::Component, public ISceneManager {
public:
    /// The live service, or null before the boot.
    static ISceneManager* Instance();

    SceneName CurrentScene() const override;

    std::uint64_t SubscribeOnSceneLoadStartedEvent(std::function<void(SceneName)> handler) override;
    void UnsubscribeOnSceneLoadStartedEvent(std::uint64_t token) override;
    std::uint64_t SubscribeOnSceneLoadPercentChangedEvent(std::function<void(float)> handler) override;
    void UnsubscribeOnSceneLoadPercentChangedEvent(std::uint64_t token) override;
    std::uint64_t SubscribeOnSceneLoadEndedEvent(std::function<void(LoadSceneResult, SceneName)> handler) override;
    void UnsubscribeOnSceneLoadEndedEvent(std::uint64_t token) override;

    void ChangeScene(SceneName sceneName, bool async = true) override;
    void ChangeScene(const std::string& sceneName, bool async = true) override;

    /// True while a background load runs.
    bool IsLoading() const { return _loadRoutine.IsRunning(); }

protected:
    void Awake() override;

private:
    Engine::FrameRoutine LoadAsyncScene(SceneName sceneName);

    Engine::Event<SceneName> _onSceneLoadStarted;
    Engine::Event<float> _onSceneLoadPercentChanged;
    Engine::Event<LoadSceneResult, SceneName> _onSceneLoadEnded;
    Engine::RoutineHandle _loadRoutine;
    // The engine's load behind _loadRoutine, so an interruption can abandon it too.
    std::shared_ptr<Engine::AsyncSceneLoad> _loadOperation;
};

} // namespace Nimbra
