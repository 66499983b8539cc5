#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine {

/// A press and release on the same button, while it can be used, is a click.
class Button : public Selectable {
public:
    Event<>& OnClick() { return _onClick; }

    void OnPointerUp(Vec2 position, bool overSelf) override;

private:
    Event<> _onClick;
};

} // namespace Engine
