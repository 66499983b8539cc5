#pragma once

#include "engine/scene/Component.h"

namespace Nimbra {

/// Volume, mute and pause per audio group.
class AudioGroupManager : public Engine::Component {
public:
    /// The live service, or null before the boot.
    static AudioGroupManager* Instance();

protected:
    void Awake() override;
};

} // namespace Nimbra
