#include "platform/heap_warmup.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <latch>
#include <thread>
#include <utility>
#include <vector>

namespace hy {
namespace {

long ThreadPageFaults() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_minflt;
}

// Small allocations worth half a megabyte, each batch on a thread of its own, both threads alive
// together so that each has a fresh memory arena of its own: the page faults each batch takes,
// the first without a warm-up, the second after warming up a megabyte of its arena.
std::pair<long, long> FaultsWithoutAndWithWarmUp() {
  long faults[2] = {0, 0};
  std::latch measured(2);
  auto measure = [&](int which) {
    void* first = std::malloc(64);  // the arena exists before the count starts
    if (which == 1) WarmUpHeap(1024 * 1024);
    std::vector<void*> blocks;
    blocks.reserve(2048);
    const long before = ThreadPageFaults();
    for (int i = 0; i < 2048; ++i) blocks.push_back(std::malloc(256));
    faults[which] = ThreadPageFaults() - before;
    measured.arrive_and_wait();
    for (void* block : blocks) std::free(block);
    std::free(first);
  };
  std::thread without(measure, 0);
  std::thread with(measure, 1);
  without.join();
  with.join();
  return {faults[0], faults[1]};
}

TEST(HeapWarmUpTest, LaterAllocationsFindTheirPagesPresent) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's allocator has no per-thread arenas of the C library to warm";
#endif
  // Half a megabyte is some 128 pages: without the warm-up each is a fault of its own.
  const auto [cold, warm] = FaultsWithoutAndWithWarmUp();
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
