#pragma once

#include <cstdint>
#include <functional>

namespace Nimbra {

/// The time service: the time scale the app asked for, kept apart from a pause switch.
class ITimeManager {
public:
    virtual ~ITimeManager() = default;

    /// The time scale last asked for through SetTimescale (or found at creation); survives a pause.
    virtual float LastTimeScale() const = 0;

    /// The engine's time scale now: 0 while paused.
    virtual float Timescale() const = 0;
    /// Asks for a time scale (1 is normal speed). While paused it is kept for the resume.
    virtual void SetTimescale(float value) = 0;

    virtual bool IsPaused() const = 0;
    /// Pausing stops scaled time; resuming restores LastTimeScale.
    virtual void SetIsPaused(bool value) = 0;

    /// Raised at every write of the pause switch with the value written.
    virtual std::uint64_t SubscribeOnPauseEvent(std::function<void(bool)> handler) = 0;
    virtual void UnsubscribeOnPauseEvent(std::uint64_t token) = 0;
    /// Raised at every time scale write with the value written.
    virtual std::uint64_t SubscribeOnTimescaleChangedEvent(std::function<void(float)> handler) = 0;
    virtual void UnsubscribeOnTimescaleChangedEvent(std::uint64_t token) = 0;
};

} // namespace Nimbra
