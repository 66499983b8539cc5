#pragma once

#include "core/audio/AudioStream.h"

namespace Nimbra {

/// Hands out pooled audio streams, ready to set up.
class IAudioStreamManager {
public:
    virtual ~IAudioStreamManager() = default;

    /// A builder on a reset stream from the pool; the stream goes back to the pool when its sound ends.
    virtual AudioStream::Builder GetStreamBuilder() = 0;
};

} // namespace Nimbra
