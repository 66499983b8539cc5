/*
 * Translates SDL window and key events into AppEvents, raising each one at once from inside
 * HandleEvent. It keeps no state of its own, so repeated events are passed on as they come, apart
 * from key repeats.
 */
#include "engine/input/SdlAppEvents.h"

#include "engine/core/AppEvents.h"

#include <SDL.h>

namespace Engine {

void SdlAppEvents::HandleEvent(const void* sdlEvent)
{
    const auto& event = *static_cast<const SDL_Event*>(sdlEvent);
    if (event.type == SDL_WINDOWEVENT) {
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: AppEvents::Raise(AppEventKind::FocusLost); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: AppEvents::Raise(AppEventKind::FocusGained); break;
        case SDL_WINDOWEVENT_MINIMIZED:
        // Minimising and hiding count as the same thing, as do restoring and showing below.
        case SDL_WINDOWEVENT_HIDDEN: AppEvents::Raise(AppEventKind::Hidden); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: AppEvents::Raise(AppEventKind::Shown); break;
        default: break;
        }
        return;
    }
    // A held key repeats; one press is one request.
    if (event.type == SDL_KEYDOWN && !event.key.repeat) {
        // The keycode follows the keyboard layout, so P is the key that types p.
        const SDL_Keycode key = event.key.keysym.sym;
        if (key == SDLK_ESCAPE || key == SDLK_p || key == SDLK_AC_BACK || key == SDLK_PAUSE) {
            AppEvents::Raise(AppEventKind::PauseKey);
        }
    }
}

} // namespace Engine
