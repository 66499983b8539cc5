#pragma once

#include "engine/scene/Component.h"

namespace Nimbra {

/// Frame hooks for code that is not a component: one service object that survives scene switches.
class MonoHelpers : public Engine::Component {
public:
    /// The live service, or null before the boot.
    static MonoHelpers* Instance();

protected:
    void Awake() override;
};

} // namespace Nimbra
