/*
 * Checks both sort families on small worked cases, random keys of each numeric type, text, and
 * ranges that must be refused. The sorts change the index in place, so a test sets up a new index
 * wherever it needs a known starting order. Most cases count from 1 and leave element 0 unused.
 * The last test looks inside the comb sort and records the distances of its sweeps.
 */
#include "halcyra/foundation/index_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace hy {
namespace {

using Index = std::vector<std::int16_t>;

TEST(IndexSortTest, CombAndInsertionOnTheSameKeys) {
  const std::vector<double> keys = {0, 3, 1, 2};  // element 0 unused: keys count from 1
  Index index = {0, 1, 2, 3};
  ASSERT_TRUE(SortIndexDouble(keys, index, 3, false, 1));
  // Keys 3, 1, 2 lie at positions 1, 2, 3, so ascending order is positions 2, 3, 1. The leading 0
  // is outside the range and must not move.
  EXPECT_EQ(index, (Index{0, 2, 3, 1}));
  index = {0, 1, 2, 3};
  ASSERT_TRUE(SortIndexDouble(keys, index, 3, true, 1));
  EXPECT_EQ(index, (Index{0, 1, 3, 2}));
  index = {0, 1, 2, 3};
  ASSERT_TRUE(InsertSortIndexDouble(keys, index, 3, false));
  EXPECT_EQ(index, (Index{0, 2, 3, 1}));
  index = {0, 1, 2, 3};
  ASSERT_TRUE(InsertSortIndexDouble(keys, index, 3, true));
  EXPECT_EQ(index, (Index{0, 1, 3, 2}));
}

TEST(IndexSortTest, EveryKeyTypeSortsRandomKeys) {
  // The fixed seed gives the same keys on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> dist(-30000, 30000);
  for (int n : {2, 3, 12, 50, 333}) {
    std::vector<std::int16_t> k16(n + 1);
    std::vector<std::int32_t> k32(n + 1);
    std::vector<float> ks(n + 1);
    std::vector<double> kd(n + 1);
    for (int i = 1; i <= n; ++i) {
      k16[i] = static_cast<std::int16_t>(dist(rng));
      // Scaling reaches up to 30,000,000 either way, so keys cut to 16 bits would come out in the
      // wrong order.
      k32[i] = dist(rng) * 1000;
      ks[i] = dist(rng) / 7.0f;
      kd[i] = dist(rng) / 13.0;
    }
    auto fresh = [n] {
      Index index(n + 1);
      for (int i = 0; i <= n; ++i) index[i] = static_cast<std::int16_t>(i);
      return index;
    };
    // Neighbours may be equal, since random keys can repeat; hence >= and <= rather than strict
    // tests.
    auto check = [n](const auto& keys, const Index& index, bool descending, const char* what) {
      for (int i = 2; i <= n; ++i) {
        const auto a = keys[index[i - 1]], b = keys[index[i]];
        EXPECT_TRUE(descending ? a >= b : a <= b) << what << " n=" << n << " at " << i;
      }
      // Order alone is not enough: an index naming one position n times would pass it. Sorted, the
      // positions must be exactly 1 to n.
      Index sorted(index.begin() + 1, index.end());
      std::sort(sorted.begin(), sorted.end());
      for (int i = 1; i <= n; ++i) ASSERT_EQ(sorted[i - 1], i) << what << ": not a permutation";
    };
    for (bool descending : {false, true}) {
      Index i1 = fresh(), i2 = fresh(), i3 = fresh(), i4 = fresh();
      SortIndexInteger(k16, i1, n, descending, 1);
      SortIndexLong(k32, i2, n, descending, 1);
      SortIndexSingle(ks, i3, n, descending, 1);
      SortIndexDouble(kd, i4, n, descending, 1);
      check(k16, i1, descending, "comb int16");
      check(k32, i2, descending, "comb int32");
      check(ks, i3, descending, "comb single");
      check(kd, i4, descending, "comb double");
      // Starts again from the identity, otherwise the insertion sorts would be given entries
      // already in order.
      i1 = fresh(), i2 = fresh(), i3 = fresh(), i4 = fresh();
      InsertSortIndexInteger(k16, i1, n, descending);
      InsertSortIndexLong(k32, i2, n, descending);
      InsertSortIndexSingle(ks, i3, n, descending);
      InsertSortIndexDouble(kd, i4, n, descending);
      check(k16, i1, descending, "insert int16");
      check(k32, i2, descending, "insert int32");
      check(ks, i3, descending, "insert single");
      check(kd, i4, descending, "insert double");
    }
  }
}

TEST(IndexSortTest, InsertionSortIsStableAndOrdersExtremeIntegers) {
  const std::vector<std::int16_t> same = {0, 5, 5, 5};
  for (bool descending : {false, true}) {
    Index index = {0, 1, 2, 3};
    InsertSortIndexInteger(same, index, 3, descending);
    EXPECT_EQ(index, (Index{0, 1, 2, 3}));
  }
  // Descending, 7 at position 3 moves to the front, then the 2 at position 4 passes the 7 and the
  // equal 2 and stops before -32768. That gives 3, 1, 4, 2. Sorting negated keys would fail here,
  // as 32768 does not fit in 16 bits.
  const std::vector<std::int16_t> keys = {0, 2, -32768, 7, 2};
  Index index = {0, 1, 2, 3, 4};
  InsertSortIndexInteger(keys, index, 4, true);
  EXPECT_EQ(index, (Index{0, 3, 1, 4, 2}));  // equal 2s keep their order; the minimum comes last
}

TEST(IndexSortTest, TextKeysIgnoreCase) {
  const std::vector<std::string> keys = {"b", "A", "a", "\u00C9clair", "eclair", "\u00E9CLAIR"};
  Index index = {0, 1, 2};
  SortIndexText(keys, index, 3, false, 0);
  // Only the last place is tested, because "A" and "a" compare equal and the comb sort may leave
  // them either way round.
  EXPECT_EQ(keys[index[2]], "b");
  index = {0, 1, 2};
  InsertSortIndexText(keys, index, 2, false);  // sorts positions 1..2 only
  EXPECT_EQ(index, (Index{0, 1, 2}));          // A and a compare equal: stable
  // The index may name just some of the keys: three entries here choose positions 3 to 5 of six.
  Index accents = {3, 4, 5};
  SortIndexText(keys, accents, 3, false, 0);
  EXPECT_EQ(accents[0], 4);  // plain e before É and é, which compare equal
  std::vector<std::int32_t> long_index = {2, 1, 0};
  ASSERT_TRUE(SortLongIndexText(keys, long_index, 3, true, 0));
  EXPECT_EQ(keys[long_index[0]], "b");
}

TEST(IndexSortTest, RangeLimitsAndBounds) {
  const std::vector<double> keys = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
  Index index = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  // Positions 5, 6, 7 hold keys 4, 3, 2, so just these three turn round and the entries on both
  // sides stay.
  ASSERT_TRUE(SortIndexDouble(keys, index, 3, false, 5));
  EXPECT_EQ(index, (Index{0, 1, 2, 3, 4, 7, 6, 5, 8, 9}));
  for (int count : {0, 1}) {
    Index unchanged = {3, 1, 2};
    EXPECT_TRUE(SortIndexDouble(keys, unchanged, count, true, 0));
    EXPECT_EQ(unchanged, (Index{3, 1, 2}));
  }
  Index bad = {0, 1, 42};
  EXPECT_FALSE(SortIndexDouble(keys, bad, 3, false, 0));  // index value outside the keys
  // The bad value comes last, yet the entries before it are untouched because the whole range is
  // checked before sorting.
  EXPECT_EQ(bad, (Index{0, 1, 42}));
  // 8 + 5 = 13 runs past the ten index elements.
  EXPECT_FALSE(SortIndexDouble(keys, index, 5, false, 8));  // range past the index array
  // Position 2 is within the insertion sort's range 1 to 2, so its value 42 is found there too.
  EXPECT_FALSE(InsertSortIndexDouble(keys, bad, 2, false));
  Index reversed = {1, 2, 3, 4, 5};
  ASSERT_TRUE(ReverseIndexRange(reversed, 1, 4));
  EXPECT_EQ(reversed, (Index{1, 5, 4, 3, 2}));
}

// A sweep compares entries gap + 1 apart. From 12 the gaps are 9, 6, 4, 3, 2, 1, 0, giving
// distances 10 down to 1. Count 50 pins the single-precision factor: it lies just under 0.76, so
// the first gap is 37 and the distance 38, where an exact 0.76 would give 39.
TEST(IndexSortTest, CombPassSweepDistances) {
  for (auto [count, want] : {std::pair{50, std::vector<int>{38, 29, 22, 16, 12, 9, 7, 5, 4, 3, 2, 1}},
                             std::pair{12, std::vector<int>{10, 7, 5, 4, 3, 2, 1}}}) {
    // With the identity index and no exchanges, each sweep begins with a comparison of position 1.
    std::vector<int> distances;
    Index positions(count + 1);
    for (int i = 0; i <= count; ++i) positions[i] = static_cast<std::int16_t>(i);
    // The count is passed as the starting gap, as CombSort does for its first pass.
    const bool quiet = index_sort_detail::CombPass(std::span<std::int16_t>(positions), count, 1, count,
                                                   [&](std::int16_t a, std::int16_t b) {
                                                     // Under the identity index a value equals its
                                                     // position, so b - a is the distance. Position 1 is
                                                     // the left side once in each sweep, which records
                                                     // one distance per sweep.
                                                     if (a == 1) distances.push_back(b - a);
                                                     // Reporting nothing as greater prevents exchanges,
                                                     // which keeps the identity intact and makes the pass
                                                     // return true.
                                                     return false;
                                                   });
    EXPECT_TRUE(quiet);
    EXPECT_EQ(distances, want) << "count " << count;
  }
}

}  // namespace
}  // namespace hy
