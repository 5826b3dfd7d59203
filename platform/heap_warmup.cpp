#include "platform/heap_warmup.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace hy {

void WarmUpMemory(void* start, std::size_t bytes) {
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<std::uintptr_t>(start);
  const std::uintptr_t low = (begin + page - 1) & ~(page - 1);
  const std::uintptr_t high = (begin + bytes) & ~(page - 1);
  if (high > low) madvise(reinterpret_cast<void*>(low), high - low, MADV_POPULATE_WRITE);
}

void WarmUpHeap(std::size_t bytes) {
  // Blocks below the allocator's own-mapping threshold come from the arena's heap, one after the
  // other; the one made after them is kept, so that freeing the others leaves a free chunk inside
  // the arena rather than at its top, which the allocator would give back to the system.
  constexpr std::size_t kBlock = 96 * 1024;
  const std::size_t count = bytes / kBlock;
  if (count == 0) return;
  std::vector<void*> blocks;
  blocks.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    void* block = std::malloc(kBlock);
    if (!block) break;
    blocks.push_back(block);
  }
  const void* keep = std::malloc(kBlock);
  // The blocks are populated only when they lie one after the other below the kept one (as a heap
  // growing at its top gives them): the range is then the arena's own memory and nothing else.
  bool in_order = keep != nullptr && !blocks.empty();
  for (std::size_t i = 0; in_order && i < blocks.size(); ++i) {
    const auto at = reinterpret_cast<std::uintptr_t>(blocks[i]);
    const auto next = reinterpret_cast<std::uintptr_t>(i + 1 < blocks.size() ? blocks[i + 1] : keep);
    in_order = next > at && next - at < 2 * kBlock;
  }
  if (in_order) {
    WarmUpMemory(blocks.front(), static_cast<std::size_t>(reinterpret_cast<const char*>(keep) -
                                                          static_cast<const char*>(blocks.front())));
  }
  for (void* block : blocks) std::free(block);
}

}  // namespace hy
