#pragma once

#include <cstddef>
#include <cstdio>

namespace Bench {

/// Heap allocations made so far by this process: C++ new and the requests the platform's block cache
/// (Bullet, scene objects, components, their lists) passes on to the heap, both counted.
/// Linking AllocationCounter.cpp into a suite replaces the global operator new to count them.
std::size_t Allocations();
/// Bytes held by the C++ heap allocations above and the block cache's heap requests: what a frame
/// leaves behind shows as a rise.
std::size_t HeapInUse();

/// While on, each allocation's call stack is noted (up to 2048 distinct stacks), to find who allocates
/// in a frame that should not. Costs a stack walk per allocation: never on while timing.
void TraceAllocations(bool on);
/// The `most` stacks that allocated most often while tracing, with their counts, unmangled by nothing:
/// pipe through c++filt.
void PrintAllocationSites(std::FILE* out, std::size_t most = 12);

} // namespace Bench
