#pragma once

#include "core/boot/LoadSceneResult.h"
#include "core/boot/SceneName.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Nimbra {

/// The scene service: switches scenes and reports each load's start, progress and end.
class ISceneManager {
public:
    virtual ~ISceneManager() = default;

    /// The active scene; throws std::invalid_argument if its name is no SceneName.
    virtual SceneName CurrentScene() const = 0;

    virtual std::uint64_t SubscribeOnSceneLoadStartedEvent(std::function<void(SceneName)> handler) = 0;
    virtual void UnsubscribeOnSceneLoadStartedEvent(std::uint64_t token) = 0;
    /// Progress is a fraction from 0 to 1.
    virtual std::uint64_t SubscribeOnSceneLoadPercentChangedEvent(std::function<void(float)> handler) = 0;
    virtual void UnsubscribeOnSceneLoadPercentChangedEvent(std::uint64_t token) = 0;
    virtual std::uint64_t SubscribeOnSceneLoadEndedEvent(
        std::function<void(LoadSceneResult, SceneName)> handler) = 0;
    virtual void UnsubscribeOnSceneLoadEndedEvent(std::uint64_t token) = 0;

    virtual void ChangeScene(SceneName sceneName, bool async = true) = 0;
    /// Throws std::invalid_argument if the text names no SceneName.
    virtual void ChangeScene(const std::string& sceneName, bool async = true) = 0;
};

} // namespace Nimbra
