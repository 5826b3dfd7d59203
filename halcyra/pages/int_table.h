#pragma once
// A growable list of 16-bit integers addressed by position 1..Count. Storage grows to exactly the
// size asked for; positions above Count keep stale values.
#include <cstdint>
#include <vector>

namespace hy {

class IntTable {
 public:
  std::int16_t Count() const { return count_; }
  void SetCount(int n);
  // Positions are checked against the storage only; outside it reads 0 and writes nothing.
  std::int16_t Value(int i) const;
  void SetValue(int i, std::int16_t v);
  // A table holds at most 32767 values: a full table refuses the value (false) and keeps its own.
  bool Append(std::int16_t v);
  bool Insert(int pos, std::int16_t v);
  void Delete(int pos);
  // First position holding v, 0 when none.
  std::int16_t Lookup(std::int16_t v) const;
  void DeleteValue(std::int16_t v, bool all);
  void SetAllocation(int n);
  int Capacity() const { return static_cast<int>(values_.size()); }

 private:
  std::int16_t count_ = 0;
  std::vector<std::int16_t> values_;
};

}  // namespace hy
