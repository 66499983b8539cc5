#pragma once

#include "core/audio/IAudioStreamManager.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace Nimbra {

class Pool;

/// Pooled sound streams that play clips. At its creation it makes a template object (a non-positional
/// SoundSource with a stream on it) and a pool of ten copies of it, "Pool_AudioStreams", both children
/// of its own object, so they survive scene switches with it. The pool grows when more than ten pooled
/// sounds play at once.
class AudioStreamManager : public Engine::Component, public IAudioStreamManager {
public:
    /// Name of the template object the pooled streams are copies of.
    static constexpr const char* TemplateName = "AudioStream";
    static constexpr int PoolSize = 10;

    /// The live service, or null before the boot.
    static IAudioStreamManager* Instance();

    AudioStream::Builder GetStreamBuilder() override;

    /// The pool of streams, or null on a second copy of the service.
    Pool* StreamPool() const { return _audioStreamPool.Get(); }

protected:
    void Awake() override;

private:
    void CreatePool();

    Engine::Handle<Pool> _audioStreamPool;
};

} // namespace Nimbra
