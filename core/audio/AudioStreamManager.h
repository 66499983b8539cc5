#pragma once

#include "engine/scene/Component.h"

namespace Nimbra {

/// Pooled sound streams that play clips.
class AudioStreamManager : public Engine::Component {
public:
    /// The live service, or null before the boot.
    static AudioStreamManager* Instance();

protected:
    void Awake() override;
};

} // namespace Nimbra
