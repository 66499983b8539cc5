#pragma once

#include "core/input/MouseData.h"

#include <cstdint>
#include <functional>

namespace Nimbra {

/// The touch service as game code sees it.
class IInputController {
public:
    using MouseHandler = std::function<void(const IMouseData&)>;

    virtual ~IInputController() = default;

    /// A copy of the current drag record.
    virtual Nimbra::MouseData MouseData() const = 0;

    /// Each Subscribe returns the token its Unsubscribe takes; a handler added while the event is being
    /// raised is first called by the next raise.
    virtual std::uint64_t SubscribeOnMouseTouchedEvent(MouseHandler handler) = 0;
    virtual void UnsubscribeOnMouseTouchedEvent(std::uint64_t token) = 0;
    virtual std::uint64_t SubscribeOnMouseHoldEvent(MouseHandler handler) = 0;
    virtual void UnsubscribeOnMouseHoldEvent(std::uint64_t token) = 0;
    virtual std::uint64_t SubscribeOnMouseReleasedEvent(MouseHandler handler) = 0;
    virtual void UnsubscribeOnMouseReleasedEvent(std::uint64_t token) = 0;
};

} // namespace Nimbra
