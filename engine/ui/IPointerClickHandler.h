#pragma once

namespace Engine {

/// A component that hears clicks on its object without being a control itself (a vibration, a sound).
/// The event system calls it when a press and release land on the same object, the nearest one at or
/// above the touched element that holds a control or a click handler, while every control there can
/// be used.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick() = 0;
};

} // namespace Engine
