#pragma once

#include "engine/core/Event.h"

#include <cstdint>

namespace Engine {

/// What the platform tells the game about the app beside the pointer.
enum class AppEventKind : std::int32_t {
    /// The window lost the keyboard focus (another window came to the front, the tab was left).
    FocusLost,
    FocusGained,
    /// The window was minimised or hidden; nothing of it shows.
    Hidden,
    Shown,
    /// The player asked to pause or go back: Escape or P on a keyboard, the back key on a phone.
    PauseKey,
};

/// The one place app events are raised: the window back-ends raise them, the game listens, so game
/// code never sees the windowing library. Process-wide; a listener removes itself when it goes.
class AppEvents {
public:
    static Event<AppEventKind>& OnEvent() { return _onEvent; }
    static void Raise(AppEventKind kind) { _onEvent.Raise(kind); }

private:
    static inline Event<AppEventKind> _onEvent;
};

} // namespace Engine
