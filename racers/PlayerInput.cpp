#include "racers/PlayerInput.h"

#include "core/input/InputController.h"
#include "engine/ui/Canvas.h"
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
    if (!_inputSettings) {
        return;
    }
    // The change follows the finger's path alone, whatever the frame rate: the rate per frame was tuned
    // at a steady 60 frames a second, so one pixel asks for a sixtieth of the multiplier, measured on a
    // screen of the tuned height so a taller screen needs a proportionally longer drag.
    const float screenHeight = Engine::Canvas::ScreenSize().y;
    const float tunedHeight = _inputSettings->TunedScreenHeight();
    const float pixels = data.FrameDragDelta().y * (screenHeight > 0.0f && tunedHeight > 0.0f ? tunedHeight / screenHeight : 1.0f);
    ChangePlayerStep(pixels * _inputSettings->InputMult() / InputSettings::TunedFrameRate);
}

void PlayerInput::ChangePlayerStep(float value)
{
    if (!OnHold.Empty()) {
        OnHold.Raise(value);
    }
}

} // namespace Game
