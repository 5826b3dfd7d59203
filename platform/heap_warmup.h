#pragma once
// Fresh memory costs a page fault at its first use, one page at a time; on a virtual machine each
// fault can cost ten microseconds and more. Where a thread is known to need a good deal of fresh
// memory soon (the window thread while it makes the first windows, a picture about to be drawn),
// the pages are made present in one call beforehand, at a small part of that cost.
#include <cstddef>

namespace hy {

// Makes the whole pages within [start, start + bytes) present and writable. Does nothing where the
// system cannot populate memory in one call.
void WarmUpMemory(void* start, std::size_t bytes);

// Makes about `bytes` of fresh memory present in the calling thread's memory arena, free for the
// arena's next allocations: nothing is held back but one block above it, of which a single page is
// used, that keeps the arena from handing the rest back to the system at once.
void WarmUpHeap(std::size_t bytes);

}  // namespace hy
