#pragma once

#include "core/boot/LoadSceneResult.h"
#include "core/boot/SceneName.h"

namespace Nimbra {

/// For components that follow scene loads: subscribe the handler to the matching event of
/// SceneManager::Instance().
class ISceneLoadStartedListener {
public:
    virtual ~ISceneLoadStartedListener() = default;
    virtual void OnSceneLoadStartedHandler(SceneName sceneName) = 0;
};

} // namespace Nimbra
