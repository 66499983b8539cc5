#include "engine/core/PageVisibility.h"

#include <emscripten.h>

// What the page's own script calls in the game (the page target exports these by name).
extern "C" {

EMSCRIPTEN_KEEPALIVE void spirel_page_visibility(int hidden) { Engine::PageVisibility::Raise(hidden != 0); }

}
