#pragma once

#include "core/audio/IAudioStream.h"
#include "core/audio/OverrideSettingsFlag.h"

#include <concepts>
#include <functional>
#include <string>

// Stream operations on any IAudioStream, each returning the same stream so calls chain (except Stop).
// With no stream each logs the warning "Stream not found." and does nothing else.
namespace Nimbra::AudioStreamExtensions {

namespace Detail {
void SetID(IAudioStream* stream, std::string id);
void SetOnComplete(IAudioStream* stream, std::function<void()> callback);
void SetOverrideGroupFlags(IAudioStream* stream, OverrideSettingsFlag flags);
} // namespace Detail

template <std::derived_from<IAudioStream> S>
S* SetID(S* stream, std::string id)
{
    Detail::SetID(stream, std::move(id));
    return stream;
}

template <std::derived_from<IAudioStream> S>
S* SetOnComplete(S* stream, std::function<void()> callback)
{
    Detail::SetOnComplete(stream, std::move(callback));
    return stream;
}

/// Stores the flags and applies the combination at once.
template <std::derived_from<IAudioStream> S>
S* SetOverrideGroupFlags(S* stream, OverrideSettingsFlag flags)
{
    Detail::SetOverrideGroupFlags(stream, flags);
    return stream;
}

/// Stops the sound and runs its completion callbacks.
void Stop(IAudioStream* stream);

} // namespace Nimbra::AudioStreamExtensions
