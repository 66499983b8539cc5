/*
 * Gives stores a commit hook that has nothing to do here.
 */
#include "engine/core/StorageSync.h"

namespace Engine {

void StorageSync::Committed() {}

} // namespace Engine
