#pragma once

#include <cstddef>

namespace Engine {

/// Where frame routines keep their coroutine frames. A Spirel starts a routine for every step and
/// every slow-down, so frames are handed back to a free list by size (rounded up to 64 bytes) and
/// reused, and a running race allocates none once its routines have run once. Frames above 4 KiB go
/// straight to the heap. Under AddressSanitizer every frame goes to the heap, so a use after the end
/// of a routine is still caught.
class RoutineFramePool {
public:
    RoutineFramePool() = delete;

    static void* Allocate(std::size_t size);
    /// `size` as given to Allocate.
    static void Release(void* frame, std::size_t size) noexcept;
};

} // namespace Engine
