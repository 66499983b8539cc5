#pragma once

#include "engine/core/Event.h"

#include <cstdint>
#include <memory>

namespace Nimbra {
class IInputController;
class IMouseData;
} // namespace Nimbra

namespace Game {

class InputSettings;

/// Turns the touch service's hold events into step-change requests: the frame's vertical drag in
/// pixels (up is positive) times the input multiplier over the tuned frame rate, so the same drag
/// asks for the same change at any frame rate. Owned by the human racer.
class PlayerInput {
public:
    /// Subscribes at once to the touch service's hold, released and touched events, when it exists.
    explicit PlayerInput(std::shared_ptr<InputSettings> inputSettings);
    ~PlayerInput();
    PlayerInput(const PlayerInput&) = delete;
    PlayerInput& operator=(const PlayerInput&) = delete;

    /// Raises OnHold with the value when anyone listens.
    void ChangePlayerStep(float value);

    /// One request per hold event: the change of step length it asks for, units.
    Engine::Event<float> OnHold;

private:
    void OnMouseHold(const Nimbra::IMouseData& data);

    std::shared_ptr<InputSettings> _inputSettings;
    /// The touch service subscribed to, or null when there was none.
    Nimbra::IInputController* _input = nullptr;
    std::uint64_t _holdToken = 0;
    std::uint64_t _releasedToken = 0;
    std::uint64_t _touchedToken = 0;
};

} // namespace Game
