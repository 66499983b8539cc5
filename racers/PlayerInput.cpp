#include "racers/PlayerInput.h"

#include "core/input/InputController.h"
#include "racers/InputSettings.h"

namespace Game {

PlayerInput::PlayerInput(std::shared_ptr<InputSettings> inputSettings) : _inputSettings(std::move(inputSettings))
{
    Nimbra::IInputController* input = Nimbra::InputController::Instance();
    if (!input) {
        return;
    }
    _input = input;
    _holdToken = input->SubscribeOnMouseHoldEvent([this](const Nimbra::IMouseData& data) { OnMouseHold(data); });
    _releasedToken = input->SubscribeOnMouseReleasedEvent([](const Nimbra::IMouseData&) {});
    _touchedToken = input->SubscribeOnMouseTouchedEvent([](const Nimbra::IMouseData&) {});
}

PlayerInput::~PlayerInput()
{
    // The touch service outlives the game scene, but at shutdown it may already be gone.
    if (!_input || Nimbra::InputController::Instance() != _input) {
        return;
    }
    _input->UnsubscribeOnMouseHoldEvent(_holdToken);
    _input->UnsubscribeOnMouseReleasedEvent(_releasedToken);
    _input->UnsubscribeOnMouseTouchedEvent(_touchedToken);
}

void PlayerInput::OnMouseHold(const Nimbra::IMouseData& data)
{
    const float mult = _inputSettings ? _inputSettings->InputMult() : 0.0f;
    ChangePlayerStep(data.FrameDragDelta().y * mult);
}

void PlayerInput::ChangePlayerStep(float value)
{
    if (!OnHold.Empty()) {
        OnHold.Raise(value);
    }
}

} // namespace Game
