#pragma once

#include "engine/scene/Component.h"

namespace Nimbra {

/// Time scale and pause for the whole game.
class TimeManager : public Engine::Component {
public:
    /// The live service, or null before the boot.
    static TimeManager* Instance();

protected:
    void Awake() override;
};

} // namespace Nimbra
