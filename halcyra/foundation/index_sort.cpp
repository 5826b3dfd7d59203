/*
 * Orders arrays of positions by the keys they point at, without moving the keys. The exported
 * functions only fix the key and index types and choose a comparison; shared templates do the
 * work. Comb sorts check the range, sort ascending and, for the Sort functions, reverse the result
 * when descending. Insertion sorts take their own path, work from position 1 and put the order
 * into the comparison instead. Checks run before the first exchange, so a refused call leaves the
 * index as it was.
 */
#include "halcyra/foundation/index_sort.h"

#include <limits>

#include "halcyra/foundation/text_utils.h"

namespace hy {
namespace {

using index_sort_detail::CombSort;

// The range must lie in the index array and every index value in it must address a key.
template <class Key, class Index>
bool RangeValid(std::span<const Key> keys, std::span<Index> index, std::int64_t first, std::int64_t count) {
  // An empty range passes whatever `first` is, because nothing will be read.
  if (count < 1) return true;
  // The sum is made in 64 bits, so two large int arguments cannot overflow. With four index
  // elements, first 1 and count 3 just fit (1 + 3 = 4); count 4 is refused.
  if (first < 0 || first + count > static_cast<std::int64_t>(index.size())) return false;
  for (std::int64_t i = first; i < first + count; ++i) {
    // The comparisons read keys[a] without a bounds check, so each position must be proved here,
    // before sorting.
    if (index[i] < 0 || static_cast<std::size_t>(index[i]) >= keys.size()) return false;
  }
  return true;
}

// The comparison must be strict. CombSort repeats until a sweep of neighbours exchanges nothing,
// and with >= two equal keys would be exchanged for ever. The lambda holds a span, not a copy, so
// the keys must outlive the sort.
template <class Key>
auto NumberGreater(std::span<const Key> keys) {
  return [keys](auto a, auto b) { return keys[a] > keys[b]; };
}

// Strict for the same reason: texts differing only in case compare as 0 and are not exchanged.
auto TextGreater(std::span<const std::string> keys) {
  return [keys](auto a, auto b) { return CompareTextNoCase(keys[a], keys[b]) > 0; };
}

// Exchanges the outer pair and moves inwards. For first 1 and count 4 it exchanges 1 with 4, then
// 2 with 3, and stops when i = 3 passes m = 2. An odd count leaves the middle entry in place.
template <class Index>
bool ReverseRange(std::span<Index> index, std::int64_t first, std::int64_t count) {
  if (count < 1) return true;
  // Only the range is checked; the index values are moved but never used to read a key.
  if (first < 0 || first + count > static_cast<std::int64_t>(index.size())) return false;
  const std::int64_t last = first + count - 1;
  for (std::int64_t i = first;; ++i) {
    const std::int64_t m = last - (i - first);
    if (i >= m) break;
    std::swap(index[i], index[m]);
  }
  return true;
}

template <class Key, class Index, class Greater>
bool CombSortChecked(std::span<const Key> keys, std::span<Index> index, std::int64_t first, std::int64_t count,
                     Greater greater) {
  if (!RangeValid(keys, index, first, count)) return false;
  // With 0 or 1 entries there is nothing to compare, and the call still succeeds.
  if (count > 1) CombSort(index, first, count, greater);
  return true;
}

// The count comes before `first` here, while CombSortChecked and ReverseRange take `first` before
// the count. Both are integers, so a mix-up would compile.
template <class Key, class Index, class Greater>
bool SortChecked(std::span<const Key> keys, std::span<Index> index, std::int64_t count, bool descending,
                 std::int64_t first, Greater greater) {
  if (!CombSortChecked(keys, index, first, count, greater)) return false;
  // The result can be ignored because the same range has already passed RangeValid. Reversing also
  // turns runs of equal keys round, which costs nothing as the comb sort promises no order for
  // them.
  if (descending) ReverseRange(index, first, count);
  return true;
}

// Ascending: `less` is key(a) < key(b); descending passes the reversed comparison, which also
// orders the most negative integer key (whose negation has no value of the same width).
template <class Key, class Less>
bool InsertSortChecked(std::span<const Key> keys, std::span<std::int16_t> index, std::int32_t count, Less less) {
  if (count > std::numeric_limits<std::int16_t>::max()) return false;
  const std::int64_t n = count;
  // Returns before the range check, so a count below 2 succeeds even with an empty index array.
  if (n < 2) return true;
  // Positions 1 to n are used, so the index array needs n + 1 elements.
  if (!RangeValid(keys, index, 1, n)) return false;
  // Entries 1 to i - 1 are already in order at each step. With keys {0, 3, 1, 2} and index {0, 1,
  // 2, 3}, i = 2 gives {0, 2, 1, 3} and i = 3 gives {0, 2, 3, 1}.
  for (std::int64_t i = 2; i <= n; ++i) {
    // An entry not below its left neighbour is already in place. Past this test the search must
    // find a slot, at the latest i - 1.
    if (!less(index[i], index[i - 1])) continue;
    for (std::int64_t j = 1; j < i; ++j) {
      // Equal keys are passed over, so the entry lands behind them and the sort stays stable.
      if (less(index[i], index[j])) {
        const std::int16_t t = index[i];
        // Moves from the top down so that no entry is overwritten before it is copied; the first
        // move overwrites index[i], hence the saved t.
        for (std::int64_t k = i; k > j; --k) index[k] = index[k - 1];
        index[j] = t;
        // index[i] now holds a different entry, so the search must not go on.
        break;
      }
    }
  }
  return true;
}

// Descending swaps the comparison rather than reversing afterwards, which would turn equal keys
// round and break stability.
template <class Key>
bool InsertSortNumbers(std::span<const Key> keys, std::span<std::int16_t> index, std::int32_t count,
                       bool descending) {
  if (descending) return InsertSortChecked(keys, index, count, [keys](auto a, auto b) { return keys[a] > keys[b]; });
  return InsertSortChecked(keys, index, count, [keys](auto a, auto b) { return keys[a] < keys[b]; });
}

}  // namespace

bool SortIndexInteger(std::span<const std::int16_t> keys, std::span<std::int16_t> index, int count,
                      bool descending, int first) {
  return SortChecked(keys, index, count, descending, first, NumberGreater(keys));
}
bool SortIndexLong(std::span<const std::int32_t> keys, std::span<std::int16_t> index, int count, bool descending,
                   int first) {
  return SortChecked(keys, index, count, descending, first, NumberGreater(keys));
}
bool SortIndexSingle(std::span<const float> keys, std::span<std::int16_t> index, int count, bool descending,
                     int first) {
  return SortChecked(keys, index, count, descending, first, NumberGreater(keys));
}
bool SortIndexDouble(std::span<const double> keys, std::span<std::int16_t> index, int count, bool descending,
                     int first) {
  return SortChecked(keys, index, count, descending, first, NumberGreater(keys));
}
bool SortIndexText(std::span<const std::string> keys, std::span<std::int16_t> index, int count, bool descending,
                   int first) {
  return SortChecked(keys, index, count, descending, first, TextGreater(keys));
}
// The 32-bit index can address keys past position 32767, which the 16-bit one cannot.
bool SortLongIndexText(std::span<const std::string> keys, std::span<std::int32_t> index, std::int32_t count,
                       bool descending, std::int32_t first) {
  return SortChecked(keys, index, count, descending, first, TextGreater(keys));
}

// Takes `first` before `count`, the opposite of SortIndexInteger, and always leaves the keys
// ascending.
bool CombSortIndexInteger(std::span<const std::int16_t> keys, std::span<std::int16_t> index, int first, int count) {
  return CombSortChecked(keys, index, first, count, NumberGreater(keys));
}
bool CombSortIndexLong(std::span<const std::int32_t> keys, std::span<std::int16_t> index, int first, int count) {
  return CombSortChecked(keys, index, first, count, NumberGreater(keys));
}
bool CombSortIndexSingle(std::span<const float> keys, std::span<std::int16_t> index, int first, int count) {
  return CombSortChecked(keys, index, first, count, NumberGreater(keys));
}
bool CombSortIndexDouble(std::span<const double> keys, std::span<std::int16_t> index, int first, int count) {
  return CombSortChecked(keys, index, first, count, NumberGreater(keys));
}
bool CombSortIndexText(std::span<const std::string> keys, std::span<std::int16_t> index, int first, int count) {
  return CombSortChecked(keys, index, first, count, TextGreater(keys));
}
bool CombSortLongIndexText(std::span<const std::string> keys, std::span<std::int32_t> index, std::int32_t first,
                           std::int32_t count) {
  return CombSortChecked(keys, index, first, count, TextGreater(keys));
}

bool ReverseIndexRange(std::span<std::int16_t> index, int first, int count) {
  return ReverseRange(index, first, count);
}
bool ReverseLongIndexRange(std::span<std::int32_t> index, std::int32_t first, std::int32_t count) {
  return ReverseRange(index, first, count);
}

// There is no `first` argument: the range starts at 1, and a count above 32767 is refused.
bool InsertSortIndexInteger(std::span<const std::int16_t> keys, std::span<std::int16_t> index, std::int32_t count,
                            bool descending) {
  return InsertSortNumbers(keys, index, count, descending);
}
bool InsertSortIndexLong(std::span<const std::int32_t> keys, std::span<std::int16_t> index, std::int32_t count,
                         bool descending) {
  return InsertSortNumbers(keys, index, count, descending);
}
bool InsertSortIndexSingle(std::span<const float> keys, std::span<std::int16_t> index, std::int32_t count,
                           bool descending) {
  return InsertSortNumbers(keys, index, count, descending);
}
bool InsertSortIndexDouble(std::span<const double> keys, std::span<std::int16_t> index, std::int32_t count,
                           bool descending) {
  return InsertSortNumbers(keys, index, count, descending);
}
// Needs its own comparisons, because InsertSortNumbers would use the operators of std::string,
// which tell upper from lower case.
bool InsertSortIndexText(std::span<const std::string> keys, std::span<std::int16_t> index, std::int32_t count,
                         bool descending) {
  if (descending) {
    return InsertSortChecked(keys, index, count,
                             [keys](auto a, auto b) { return CompareTextNoCase(keys[a], keys[b]) > 0; });
  }
  return InsertSortChecked(keys, index, count,
                           [keys](auto a, auto b) { return CompareTextNoCase(keys[a], keys[b]) < 0; });
}

}  // namespace hy
