#pragma once

#include "engine/core/BlockCache.h"

#include <cstddef>
#include <limits>
#include <new>
#include <type_traits>

namespace Engine {

/// Standard allocator over the platform's block cache, for lists that are freed and built again at
/// every respawn (an object's components and children), so rebuilding them reuses kept blocks.
/// Stateless: any two compare equal, so lists move and swap storage freely.
template <class T>
class CacheAllocator {
public:
    using value_type = T;
    using is_always_equal = std::true_type;

    CacheAllocator() noexcept = default;
    template <class U>
    CacheAllocator(const CacheAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count)
    {
        if (count > std::numeric_limits<std::size_t>::max() / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        const std::size_t bytes = count * sizeof(T);
        // The cache's blocks are aligned for ordinary types only.
        if constexpr (alignof(T) > BlockCache::Alignment) {
            return static_cast<T*>(::operator new(bytes, std::align_val_t{alignof(T)}));
        } else {
            if (void* block = BlockCache::Allocate(bytes)) {
                return static_cast<T*>(block);
            }
            throw std::bad_alloc();
        }
    }

    void deallocate(T* block, std::size_t) noexcept
    {
        if constexpr (alignof(T) > BlockCache::Alignment) {
            ::operator delete(block, std::align_val_t{alignof(T)});
        } else {
            BlockCache::Release(block);
        }
    }

    template <class U>
    bool operator==(const CacheAllocator<U>&) const noexcept
    {
        return true;
    }
};

} // namespace Engine
