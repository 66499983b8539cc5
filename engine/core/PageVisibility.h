#pragma once

#include "engine/core/Event.h"

namespace Engine {

/// Whether the page the game runs in is hidden (another tab, the phone locked, the app switched away).
/// Raised by the web back-end when the browser says so; never on the desktop.
class PageVisibility {
public:
    /// Raised with true when the page is hidden, false when it shows again.
    static Event<bool>& OnChange() { return _onChange; }
    static void Raise(bool hidden) { _onChange.Raise(hidden); }

private:
    static inline Event<bool> _onChange;
};

} // namespace Engine
