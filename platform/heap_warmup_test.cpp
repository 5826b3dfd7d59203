#include "platform/heap_warmup.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <thread>
#include <vector>

namespace hy {
namespace {

long ThreadPageFaults() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_minflt;
}

// Small allocations worth half a megabyte on a fresh thread (a fresh memory arena): the page
// faults they take, after warming up `warm_bytes` of the arena first.
long FaultsOfFreshAllocations(std::size_t warm_bytes) {
  long faults = 0;
  std::thread([&] {
    std::vector<void*> blocks;
    blocks.reserve(2048);
    void* first = std::malloc(64);  // the arena exists before the count starts
    WarmUpHeap(warm_bytes);
    const long before = ThreadPageFaults();
    for (int i = 0; i < 2048; ++i) blocks.push_back(std::malloc(256));
    faults = ThreadPageFaults() - before;
    for (void* block : blocks) std::free(block);
    std::free(first);
  }).join();
  return faults;
}

TEST(HeapWarmUpTest, LaterAllocationsFindTheirPagesPresent) {
  // Half a megabyte is some 128 pages: without the warm-up each is a fault of its own.
  const long cold = FaultsOfFreshAllocations(0);
  const long warm = FaultsOfFreshAllocations(1024 * 1024);
  EXPECT_GT(cold, 100);
  EXPECT_LT(warm, cold / 8);
}

TEST(HeapWarmUpTest, WarmedMemoryIsUsableAndRangesNeedNotBeAligned) {
  WarmUpHeap(200 * 1024);
  std::vector<char> buffer(3 * 4096 + 123, 'x');
  WarmUpMemory(buffer.data() + 1, buffer.size() - 2);  // whole pages inside only
  WarmUpMemory(buffer.data(), 0);
  for (char c : buffer) ASSERT_EQ(c, 'x');
  void* after = std::malloc(150 * 1024);
  ASSERT_NE(after, nullptr);
  static_cast<char*>(after)[150 * 1024 - 1] = 1;
  std::free(after);
}

}  // namespace
}  // namespace hy
