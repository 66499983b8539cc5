#pragma once

#include "core/input/IInputController.h"

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Nimbra {

/// The one pointer the game follows: the first touch or the mouse. Each frame: a press starts a fresh
/// record and raises touched; while down, hold is raised with the record so far and then the pointer's
/// position is folded in (so hold reports movement up to the previous frame); a release raises released
/// with the record and resets it. A second controller removes its own object at once.
class InputController final : public Engine::Component, public IInputController {
public:
    /// The live service, or null before the boot.
    static IInputController* Instance();

    Nimbra::MouseData MouseData() const override { return _mouseData; }

    std::uint64_t SubscribeOnMouseTouchedEvent(MouseHandler handler) override;
    void UnsubscribeOnMouseTouchedEvent(std::uint64_t token) override;
    std::uint64_t SubscribeOnMouseHoldEvent(MouseHandler handler) override;
    void UnsubscribeOnMouseHoldEvent(std::uint64_t token) override;
    std::uint64_t SubscribeOnMouseReleasedEvent(MouseHandler handler) override;
    void UnsubscribeOnMouseReleasedEvent(std::uint64_t token) override;

protected:
    void Awake() override;
    void Update() override;

private:
    Nimbra::MouseData _mouseData = Nimbra::MouseData::GetDefault(0.0f, 0.0f);
    Engine::Event<const IMouseData&> OnMouseTouchedEvent;
    Engine::Event<const IMouseData&> OnMouseHoldEvent;
    Engine::Event<const IMouseData&> OnMouseReleasedEvent;
};

} // namespace Nimbra
