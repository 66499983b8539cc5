#pragma once

#include <cstddef>

namespace Bench {

/// Heap allocations made so far by this process: C++ new and Bullet's own allocator, both counted.
/// Linking AllocationCounter.cpp into a suite replaces the global operator new to count them.
std::size_t Allocations();

} // namespace Bench
