#pragma once

// Private to engine sources: where Bullet's memory comes from.

namespace Engine {

/// Installs the platform's block cache (engine/core/BlockCache) as Bullet's allocator for the whole
/// run, before Bullet allocates anything, so colliders and bodies switching on and off in a race stop
/// reaching the heap once the cache has grown. Counting and tracing the heap requests is the cache's.
class BulletMemory {
public:
    /// Whether Bullet's allocations come from the cache.
    static bool Installed();
};

} // namespace Engine
