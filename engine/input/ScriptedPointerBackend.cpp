/*
 * Plays back a pointer script one state per poll. Each step method copies the last planned state,
 * changes what it is about and queues the result, so chained calls build on one another. Poll then
 * takes from the callback, the queue or the held state, in that order.
 */
#include "engine/input/ScriptedPointerBackend.h"

namespace Engine {

namespace {
// Clears the edge flags so that a copied state does not repeat an earlier tap.
PointerSample Settled(PointerSample s)
{
    s.pressedSince = false;
    s.releasedSince = false;
    return s;
}
} // namespace

ScriptedPointerBackend& ScriptedPointerBackend::Press(Vec2 position)
{
    PointerSample s = Settled(Last());
    s.pressed = true;
    s.position = position;
    _queue.push_back(s);
    return *this;
}

ScriptedPointerBackend& ScriptedPointerBackend::Move(Vec2 position)
{
    PointerSample s = Settled(Last());
    s.position = position;
    _queue.push_back(s);
    return *this;
}

ScriptedPointerBackend& ScriptedPointerBackend::Release()
{
    PointerSample s = Settled(Last());
    s.pressed = false;
    _queue.push_back(s);
    return *this;
}

ScriptedPointerBackend& ScriptedPointerBackend::Tap(Vec2 position)
{
    PointerSample s = Settled(Last());
    s.pressed = false;
    // The button ends up, so the flags alone carry the tap.
    s.pressedSince = true;
    s.releasedSince = true;
    s.position = position;
    _queue.push_back(s);
    return *this;
}

ScriptedPointerBackend& ScriptedPointerBackend::Wait(int frames)
{
    const PointerSample s = Settled(Last());
    for (int i = 0; i < frames; ++i) {
        _queue.push_back(s);
    }
    return *this;
}

PointerSample ScriptedPointerBackend::Poll()
{
    ++_polls;
    if (_script) {
        // Stored as well as returned, so steps queued later on an empty queue continue from it.
        _state = _script(_polls);
        return _state;
    }
    if (!_queue.empty()) {
        _state = _queue.front();
        _queue.pop_front();
        return _state;
    }
    return Settled(_state);
}

} // namespace Engine
