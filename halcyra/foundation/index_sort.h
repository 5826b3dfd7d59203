#pragma once
// Sorting by index: the keys stay where they are and an array of positions into them is ordered.
// Positions are used as they are: index[p] is position p of the index array and keys[index[p]] its
// key, so callers that count from 1 leave element 0 unused. Every routine checks the range and the
// index values first and returns false, changing nothing, when one lies outside its array.
#include <cstdint>
#include <span>
#include <string>

namespace hy {

// Comb sorts: index[first .. first + count - 1] ordered so that their keys ascend, then reversed
// when descending. Equal keys end in no defined order.
bool SortIndexInteger(std::span<const std::int16_t> keys, std::span<std::int16_t> index, int count,
                      bool descending, int first);
bool SortIndexLong(std::span<const std::int32_t> keys, std::span<std::int16_t> index, int count, bool descending,
                   int first);
bool SortIndexSingle(std::span<const float> keys, std::span<std::int16_t> index, int count, bool descending,
                     int first);
bool SortIndexDouble(std::span<const double> keys, std::span<std::int16_t> index, int count, bool descending,
                     int first);
// Texts compared without regard to case.
bool SortIndexText(std::span<const std::string> keys, std::span<std::int16_t> index, int count, bool descending,
                   int first);
bool SortLongIndexText(std::span<const std::string> keys, std::span<std::int32_t> index, std::int32_t count,
                       bool descending, std::int32_t first);

// The sorts without the reversal.
bool CombSortIndexInteger(std::span<const std::int16_t> keys, std::span<std::int16_t> index, int first, int count);
bool CombSortIndexLong(std::span<const std::int32_t> keys, std::span<std::int16_t> index, int first, int count);
bool CombSortIndexSingle(std::span<const float> keys, std::span<std::int16_t> index, int first, int count);
bool CombSortIndexDouble(std::span<const double> keys, std::span<std::int16_t> index, int first, int count);
bool CombSortIndexText(std::span<const std::string> keys, std::span<std::int16_t> index, int first, int count);
bool CombSortLongIndexText(std::span<const std::string> keys, std::span<std::int32_t> index, std::int32_t first,
                           std::int32_t count);

bool ReverseIndexRange(std::span<std::int16_t> index, int first, int count);
bool ReverseLongIndexRange(std::span<std::int32_t> index, std::int32_t first, std::int32_t count);

// Stable insertion sorts of index[1 .. count]: an entry moves before the first entry strictly
// greater (strictly lower when descending), so equal keys keep their order in both directions.
bool InsertSortIndexInteger(std::span<const std::int16_t> keys, std::span<std::int16_t> index, std::int32_t count,
                            bool descending);
bool InsertSortIndexLong(std::span<const std::int32_t> keys, std::span<std::int16_t> index, std::int32_t count,
                         bool descending);
bool InsertSortIndexSingle(std::span<const float> keys, std::span<std::int16_t> index, std::int32_t count,
                           bool descending);
bool InsertSortIndexDouble(std::span<const double> keys, std::span<std::int16_t> index, std::int32_t count,
                           bool descending);
bool InsertSortIndexText(std::span<const std::string> keys, std::span<std::int16_t> index, std::int32_t count,
                         bool descending);

namespace index_sort_detail {

// The gap of the next sweep: gap * 0.76 (the factor held in single precision, the product not
// rounded to single) truncated; sweeps compare entries gap + 1 apart.
inline std::int64_t NextCombGap(std::int64_t gap) {
  return static_cast<std::int64_t>(static_cast<double>(static_cast<float>(gap)) * static_cast<double>(0.76f));
}

// One series of sweeps with shrinking gaps; true when the last (neighbour) sweep exchanged nothing.
// greater(a, b) compares the keys at index values a and b.
template <class Index, class Greater>
bool CombPass(std::span<Index> index, std::int64_t gap, std::int64_t first, std::int64_t count, Greater greater) {
  while (true) {
    gap = NextCombGap(gap);
    bool exchanged = false;
    for (std::int64_t i = first; i <= first + count - gap - 2; ++i) {
      const std::int64_t j = i + gap + 1;
      if (greater(index[i], index[j])) {
        std::swap(index[i], index[j]);
        exchanged = true;
      }
    }
    if (gap == 0) return !exchanged;
  }
}

template <class Index, class Greater>
void CombSort(std::span<Index> index, std::int64_t first, std::int64_t count, Greater greater) {
  CombPass(index, count, first, count, greater);
  while (!CombPass(index, 0, first, count, greater)) {
  }
}

}  // namespace index_sort_detail
}  // namespace hy
