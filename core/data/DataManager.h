#pragma once

#include "engine/scene/Component.h"

namespace Nimbra {

/// Stored preferences: the typed managers and the data container live here.
class DataManager : public Engine::Component {
public:
    /// The live service, or null before the boot.
    static DataManager* Instance();

protected:
    void Awake() override;
};

} // namespace Nimbra
