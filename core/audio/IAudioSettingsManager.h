#pragma once

#include "core/audio/IAudioSettingsContainer.h"

namespace Nimbra {

/// The global audio settings service: its Settings apply to every stream.
class IAudioSettingsManager : public IAudioSettingsContainer {};

} // namespace Nimbra
