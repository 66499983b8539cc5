#pragma once

#include "engine/input/PointerBackend.h"

#include <cstdint>
#include <deque>
#include <functional>

namespace Engine {

/// A pointer for tests and headless runs. Each queued step is one frame's state; when the queue runs out
/// the last state holds (a held finger stays down where it was). A per-frame callback, when set, decides
/// instead of the queue.
class ScriptedPointerBackend final : public PointerBackend {
public:
    /// Callback argument: the poll count, starting at 1.
    using FrameScript = std::function<PointerSample(std::uint64_t poll)>;

    /// Next frame: the pointer goes down at `position`.
    ScriptedPointerBackend& Press(Vec2 position);
    /// Next frame: the pointer is at `position`, its button as it was.
    ScriptedPointerBackend& Move(Vec2 position);
    /// Next frame: the pointer goes up where it is.
    ScriptedPointerBackend& Release();
    /// Next frame: down and up again inside that frame.
    ScriptedPointerBackend& Tap(Vec2 position);
    /// The next `frames` frames keep the last state.
    ScriptedPointerBackend& Wait(int frames);

    void SetScript(FrameScript script) { _script = std::move(script); }

    PointerSample Poll() override;

private:
    PointerSample Last() const { return _queue.empty() ? _state : _queue.back(); }

    std::deque<PointerSample> _queue;
    PointerSample _state;
    FrameScript _script;
    std::uint64_t _polls = 0;
};

} // namespace Engine
