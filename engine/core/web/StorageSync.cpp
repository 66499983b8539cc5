#include "engine/core/StorageSync.h"

#include <emscripten.h>

namespace Engine {
namespace {

// The page's loader mounts the data folder on IndexedDB and owns the copying (one sync at a time, a
// change during a sync starts another after it). Without that loader (the suites under node) the
// folder is the real disk and needs nothing.
EM_JS(void, AskPageToSyncData, (), {
    if (typeof Module !== 'undefined' && Module['spirelDataCommitted']) {
        Module['spirelDataCommitted']();
    }
});

} // namespace

void StorageSync::Committed() { AskPageToSyncData(); }

} // namespace Engine
