/*
 * Polls the pointer once per frame and turns its state into touched, hold and released events
 * around one drag record. Update tests press, hold and release in that order, so a single frame
 * can raise more than one of them.
 */
#include "core/input/InputController.h"

#include "core/boot/ServiceInstance.h"

#include "engine/input/PointerInput.h"

namespace Nimbra {

IInputController* InputController::Instance() { return ServiceInstance<InputController>::Get(); }

void InputController::Awake()
{
    if (!ServiceInstance<InputController>::Claim(*this, DuplicateRemoval::Immediate)) {
        return;
    }
    if (Engine::PointerInput* pointer = Engine::PointerInput::Current()) {
        pointer->SetMultiTouchEnabled(false);
    }
    _mouseData = Nimbra::MouseData::GetDefaultFromUpdate();
}

void InputController::Update()
{
    Engine::PointerInput* pointer = Engine::PointerInput::Current();
    if (!pointer) {
        return;
    }
    // The pointer may have been set up after the boot.
    pointer->SetMultiTouchEnabled(false);

    // Handlers get copies: the record they see never changes under them.
    if (pointer->Down()) {
        // Reset before raising, so a handler that calls MouseData() already sees the new touch.
        _mouseData = Nimbra::MouseData::GetDefaultFromUpdate();
        const Nimbra::MouseData copy = _mouseData;
        OnMouseTouchedEvent.Raise(copy);
    }
    // In a frame that reports both press and hold, handlers still get IsTouching false and no
    // previous position, since the first fold comes after the raise.
    if (pointer->Held()) {
        const Nimbra::MouseData copy = _mouseData;
        OnMouseHoldEvent.Raise(copy);
        _mouseData = Nimbra::MouseData(_mouseData, pointer->Position());
    }
    // Without a hold in the same frame, the last movement before the release is not in this
    // record.
    if (pointer->Up()) {
        const Nimbra::MouseData copy = _mouseData;
        OnMouseReleasedEvent.Raise(copy);
        // Cleared after the raise, so released handlers can still read the finished drag through
        // MouseData().
        _mouseData = Nimbra::MouseData::GetDefaultFromUpdate();
    }
}

std::uint64_t InputController::SubscribeOnMouseTouchedEvent(MouseHandler handler)
{
    return OnMouseTouchedEvent.Add(std::move(handler));
}

void InputController::UnsubscribeOnMouseTouchedEvent(std::uint64_t token) { OnMouseTouchedEvent.Remove(token); }

std::uint64_t InputController::SubscribeOnMouseHoldEvent(MouseHandler handler)
{
    return OnMouseHoldEvent.Add(std::move(handler));
}

void InputController::UnsubscribeOnMouseHoldEvent(std::uint64_t token) { OnMouseHoldEvent.Remove(token); }

std::uint64_t InputController::SubscribeOnMouseReleasedEvent(MouseHandler handler)
{
    return OnMouseReleasedEvent.Add(std::move(handler));
}

void InputController::UnsubscribeOnMouseReleasedEvent(std::uint64_t token) { OnMouseReleasedEvent.Remove(token); }

} // namespace Nimbra
