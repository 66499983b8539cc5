#pragma once

#include "engine/scene/Component.h"

namespace Nimbra {

/// Whether the network can be reached, checked about once a second.
class NetworkManager : public Engine::Component {
public:
    /// The live service, or null before the boot.
    static NetworkManager* Instance();

protected:
    void Awake() override;
};

} // namespace Nimbra
