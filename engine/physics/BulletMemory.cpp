#include "engine/physics/BulletMemory.h"

#include "engine/core/BlockCache.h"

#include <LinearMath/btAlignedAllocator.h>

namespace Engine {
namespace {

bool g_installed = false;

// Before any Bullet allocation, so every block Bullet frees came from the cache.
struct InstallCache {
    InstallCache()
    {
        btAlignedAllocSetCustom(&BlockCache::Allocate, &BlockCache::Release);
        g_installed = true;
    }
};
__attribute__((init_priority(101))) InstallCache g_install;

} // namespace

bool BulletMemory::Installed() { return g_installed; }

} // namespace Engine
