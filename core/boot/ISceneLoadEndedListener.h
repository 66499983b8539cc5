#pragma once

#include "core/boot/LoadSceneResult.h"
#include "core/boot/SceneName.h"

namespace Nimbra {

/// For components that follow scene loads: subscribe the handler to the matching event of
/// SceneManager::Instance().
class ISceneLoadEndedListener {
public:
    virtual ~ISceneLoadEndedListener() = default;
    virtual void OnSceneLoadEndedHandler(LoadSceneResult result, SceneName sceneName) = 0;
};

} // namespace Nimbra
