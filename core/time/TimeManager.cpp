/*
 * Keeps the requested time scale apart from the pause switch and writes the engine's scale from
 * the two. Both setters store their state before raising their event, so handlers already read the
 * new values.
 */
#include "core/time/TimeManager.h"

#include "core/boot/ServiceInstance.h"
#include "engine/core/Time.h"

#include <utility>

namespace Nimbra {

ITimeManager* TimeManager::Instance() { return ServiceInstance<TimeManager>::Get(); }

void TimeManager::Awake()
{
    // A rejected duplicate stops here, before it takes over any time state.
    if (!ServiceInstance<TimeManager>::Claim(*this, DuplicateRemoval::Immediate)) {
        return;
    }
    // A service born while time stands still starts paused, and stays at 0 after a resume until
    // someone asks for a scale.
    SetLastTimeScale(Engine::Time::TimeScale());
    _isPaused = _lastTimeScale == 0.0f;
}

float TimeManager::Timescale() const { return Engine::Time::TimeScale(); }

void TimeManager::SetTimescale(float value)
{
    // Asking for 0.5 while paused leaves the engine at 0 and stores 0.5, which the resume then
    // applies; the event is raised at once either way. Asking for 0 does not set the pause switch.
    if (!_isPaused) {
        Engine::Time::SetTimeScale(value);
    }
    SetLastTimeScale(value);
    _onTimescaleChangedEvent.Raise(value);
}

void TimeManager::SetIsPaused(bool value)
{
    _isPaused = value;
    Engine::Time::SetTimeScale(value ? 0.0f : _lastTimeScale);
    _onPauseEvent.Raise(value);
}

std::uint64_t TimeManager::SubscribeOnPauseEvent(std::function<void(bool)> handler)
{
    return _onPauseEvent.Add(std::move(handler));
}
void TimeManager::UnsubscribeOnPauseEvent(std::uint64_t token) { _onPauseEvent.Remove(token); }

std::uint64_t TimeManager::SubscribeOnTimescaleChangedEvent(std::function<void(float)> handler)
{
    return _onTimescaleChangedEvent.Add(std::move(handler));
}
void TimeManager::UnsubscribeOnTimescaleChangedEvent(std::uint64_t token) { _onTimescaleChangedEvent.Remove(token); }

} // namespace Nimbra
