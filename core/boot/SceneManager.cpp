/*
 * Switches scenes and tells subscribers how each switch goes. ChangeScene cuts short a background
 * load still running, raises started, then either loads on the spot or starts LoadAsyncScene,
 * which polls the engine's load once a frame. _loadRoutine and _loadOperation describe the one
 * background load, and a set _loadRoutine is how the next ChangeScene knows there is something to
 * interrupt.
 */
#include "core/boot/SceneManager.h"

#include "core/boot/ServiceInstance.h"
#include "engine/content/ContentError.h"
#include "engine/content/SceneLoader.h"
#include "engine/log/Log.h"

#include <exception>

namespace Nimbra {

ISceneManager* SceneManager::Instance() { return ServiceInstance<SceneManager>::Get(); }

void SceneManager::Awake() { ServiceInstance<SceneManager>::Claim(*this, DuplicateRemoval::Deferred); }

SceneName SceneManager::CurrentScene() const
{
    return ParseSceneName(Engine::SceneLoader::Current().ActiveSceneName());
}

std::uint64_t SceneManager::SubscribeOnSceneLoadStartedEvent(std::function<void(SceneName)> handler)
{
    return _onSceneLoadStarted.Add(std::move(handler));
}
void SceneManager::UnsubscribeOnSceneLoadStartedEvent(std::uint64_t token) { _onSceneLoadStarted.Remove(token); }

std::uint64_t SceneManager::SubscribeOnSceneLoadPercentChangedEvent(std::function<void(float)> handler)
{
    return _onSceneLoadPercentChanged.Add(std::move(handler));
}
void SceneManager::UnsubscribeOnSceneLoadPercentChangedEvent(std::uint64_t token)
{
    _onSceneLoadPercentChanged.Remove(token);
}

std::uint64_t SceneManager::SubscribeOnSceneLoadEndedEvent(std::function<void(LoadSceneResult, SceneName)> handler)
{
    return _onSceneLoadEnded.Add(std::move(handler));
}
void SceneManager::UnsubscribeOnSceneLoadEndedEvent(std::uint64_t token) { _onSceneLoadEnded.Remove(token); }

void SceneManager::ChangeScene(const std::string& sceneName, bool async)
{
    // Parsing comes first, so an unknown name throws before the running load is touched or an
    // event is raised.
    ChangeScene(ParseSceneName(sceneName), async);
}

void SceneManager::ChangeScene(SceneName sceneName, bool async)
{
    if (_loadRoutine) {
        // Stopping the routine alone would leave the engine's load going, so the operation is
        // cancelled too, once nothing polls it any more.
        StopRoutine(_loadRoutine);
        _loadRoutine = {};
        if (_loadOperation) {
            Engine::SceneLoader::Current().Cancel(_loadOperation);
            _loadOperation.reset();
        }
        _onSceneLoadEnded.Raise(LoadSceneResult::Interrupted, sceneName);
    }
    _onSceneLoadStarted.Raise(sceneName);

    if (async) {
        Engine::RoutineHandle routine = StartRoutine(LoadAsyncScene(sceneName));
        // The first pass may already have ended the routine (a load that could not start).
        _loadRoutine = routine.IsRunning() ? routine : Engine::RoutineHandle{};
        return;
    }

    try {
        // ToString sits inside the try, so a SceneName value without a scene also ends as Failed
        // instead of throwing to the caller.
        Engine::SceneLoader::Current().LoadScene(ToString(sceneName));
    } catch (const std::exception& e) {
        Engine::Log::Error(Engine::ContentError::Describe(e));
        _onSceneLoadEnded.Raise(LoadSceneResult::Failed, sceneName);
        return;
    }
    _onSceneLoadEnded.Raise(LoadSceneResult::Success, sceneName);
}

Engine::FrameRoutine SceneManager::LoadAsyncScene(SceneName sceneName)
{
    std::shared_ptr<Engine::AsyncSceneLoad> operation;
    try {
        operation = Engine::SceneLoader::Current().LoadSceneAsync(ToString(sceneName));
    } catch (const std::exception& e) {
        Engine::Log::Error(Engine::ContentError::Describe(e));
        _onSceneLoadEnded.Raise(LoadSceneResult::Failed, sceneName);
        _loadRoutine = {};
        co_return;
    }
    _loadOperation = operation;

    for (;;) {
        if (operation->IsDone()) {
            // Both members are cleared before the ended event, so a handler that calls ChangeScene
            // gets no Interrupted for this finished load. The local operation keeps the load alive
            // for Failed() and Error().
            _loadRoutine = {};
            _loadOperation.reset();
            // A load that broke half-way is a failure, not a success.
            if (operation->Failed()) {
                Engine::Log::Error(operation->Error());
                _onSceneLoadEnded.Raise(LoadSceneResult::Failed, sceneName);
            } else {
                _onSceneLoadEnded.Raise(LoadSceneResult::Success, sceneName);
            }
            co_return;
        }
        // Raised only while the load is unfinished: one that is done at the first check reports no
        // progress at all.
        _onSceneLoadPercentChanged.Raise(operation->Progress());
        co_await Engine::NextFrame();
    }
}

} // namespace Nimbra
