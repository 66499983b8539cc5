#pragma once

#include "core/time/ITimeManager.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Nimbra {

/// Time scale and pause for the whole game, on the engine's time scale. Writes are not compared with
/// the current value: writing the same value again sets the engine's scale and raises the event again.
class TimeManager : public Engine::Component, public ITimeManager {
public:
    /// The live service, or null before the boot.
    static ITimeManager* Instance();

    float LastTimeScale() const override { return _lastTimeScale; }
    float Timescale() const override;
    void SetTimescale(float value) override;
    bool IsPaused() const override { return _isPaused; }
    void SetIsPaused(bool value) override;

    std::uint64_t SubscribeOnPauseEvent(std::function<void(bool)> handler) override;
    void UnsubscribeOnPauseEvent(std::uint64_t token) override;
    std::uint64_t SubscribeOnTimescaleChangedEvent(std::function<void(float)> handler) override;
    void UnsubscribeOnTimescaleChangedEvent(std::uint64_t token) override;

protected:
    void Awake() override;

private:
    void SetLastTimeScale(float value) { _lastTimeScale = value; }

    bool _isPaused = false;
    float _lastTimeScale = 1.0f;
    Engine::Event<bool> _onPauseEvent;
    Engine::Event<float> _onTimescaleChangedEvent;
};

} // namespace Nimbra
