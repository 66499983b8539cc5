/*
 * Keeps one list of handles to the enabled listeners, in the order they were enabled, and answers
 * from its back. OnEnable appends, OnDisable removes, and both OnDisable and Current prune handles
 * that no longer lead to a listener.
 */
#include "engine/audio/AudioListener.h"

#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <vector>

namespace Engine {
namespace {

std::vector<Handle<AudioListener>>& Listeners()
{
    static std::vector<Handle<AudioListener>> listeners;
    return listeners;
}

} // namespace

AudioListener* AudioListener::Current()
{
    auto& listeners = Listeners();
    // Pruned before back() is read, so when the newest listener is gone the one enabled before it
    // takes over.
    std::erase_if(listeners, [](const Handle<AudioListener>& h) { return !h.Get(); });
    return listeners.empty() ? nullptr : listeners.back().Get();
}

Vec3 AudioListener::Position()
{
    const AudioListener* listener = Current();
    return listener ? listener->GetTransform().Position() : Vec3::Zero;
}

void AudioListener::OnEnable() { Listeners().emplace_back(this); }

void AudioListener::OnDisable()
{
    std::erase_if(Listeners(), [this](const Handle<AudioListener>& h) { return !h.Get() || h.Get() == this; });
}

} // namespace Engine
