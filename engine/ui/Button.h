#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine {

/// A press and release on the same button, while it can be used, is a click.
class Button : public Selectable {
public:
    Event<>& OnClick() { return _onClick; }
    /// Raised for every click of any button, before the button's own handlers (a click sound listens
    /// here). Process-wide; a listener removes itself when it goes.
    static Event<>& OnAnyClick() { return _onAnyClick; }

    void OnPointerUp(Vec2 position, bool overSelf) override;

private:
    Event<> _onClick;
    static inline Event<> _onAnyClick;
};

} // namespace Engine
