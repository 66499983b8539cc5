#include "engine/input/PointerInput.h"

namespace Engine {

namespace {
PointerInput* current = nullptr;
}

PointerInput::PointerInput(PointerBackend& backend) : _backend(&backend), _previousCurrent(current)
{
    current = this;
}

PointerInput::~PointerInput()
{
    if (current == this) {
        current = _previousCurrent;
    }
}

PointerInput* PointerInput::Current() { return current; }

void PointerInput::ReadInput()
{
    const PointerSample sample = _backend->Poll();
    // Edges come from the back-end's flags as well as from the state change, so a press and release
    // between two polls still shows up as one down and one up.
    _down = sample.pressedSince || (sample.pressed && !_held);
    _up = sample.releasedSince || (!sample.pressed && _held);
    _held = sample.pressed;
    _position = sample.position;
}

} // namespace Engine
