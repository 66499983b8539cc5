#pragma once

namespace Engine {

/// Decodes the window's SDL events that concern the app rather than the pointer (focus, minimising,
/// the pause and back keys) into AppEvents. Whoever owns the event pump hands it every event.
class SdlAppEvents {
public:
    SdlAppEvents() = delete;

    /// Takes one SDL_Event (passed as a pointer so callers need no SDL header).
    static void HandleEvent(const void* sdlEvent);
};

} // namespace Engine
