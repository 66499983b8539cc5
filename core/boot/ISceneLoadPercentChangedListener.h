#pragma once

#include "core/boot/LoadSceneResult.h"
#include "core/boot/SceneName.h"

namespace Nimbra {

/// For components that follow scene loads: subscribe the handler to the matching event of
/// SceneManager::Instance().
class ISceneLoadPercentChangedListener {
public:
    virtual ~ISceneLoadPercentChangedListener() = default;
    virtual void OnSceneLoadPercentChangedHandler(float percent) = 0;
};

} // namespace Nimbra
