#include "engine/routine/RoutineFramePool.h"

#include <array>
#include <new>

namespace Engine {
namespace {

constexpr std::size_t Granule = 64;
constexpr std::size_t Classes = 64; // frames up to 4 KiB

#if defined(__SANITIZE_ADDRESS__)
constexpr bool Pooling = false;
#else
constexpr bool Pooling = true;
#endif

// A released frame holds the link to the next one of its size.
struct FreeFrame {
    FreeFrame* next;
};

// Routines run on the main thread; per thread all the same, so a stray one elsewhere stays safe.
thread_local std::array<FreeFrame*, Classes> t_free{};

std::size_t ClassOf(std::size_t size) { return (size + Granule - 1) / Granule; }

} // namespace

void* RoutineFramePool::Allocate(std::size_t size)
{
    const std::size_t c = ClassOf(size);
    if (!Pooling || c >= Classes) {
        return ::operator new(size);
    }
    if (FreeFrame* frame = t_free[c]) {
        t_free[c] = frame->next;
        return frame;
    }
    return ::operator new(c * Granule);
}

void RoutineFramePool::Release(void* frame, std::size_t size) noexcept
{
    const std::size_t c = ClassOf(size);
    if (!frame) {
        return;
    }
    if (!Pooling || c >= Classes) {
        ::operator delete(frame);
        return;
    }
    auto* free = static_cast<FreeFrame*>(frame);
    free->next = t_free[c];
    t_free[c] = free;
}

} // namespace Engine
