#pragma once

#include "engine/scene/Component.h"

namespace Nimbra {

/// The one pointer the game follows: the first touch or the mouse.
class InputController : public Engine::Component {
public:
    /// The live service, or null before the boot.
    static InputController* Instance();

protected:
    void Awake() override;
};

} // namespace Nimbra
