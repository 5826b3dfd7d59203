#include "halcyra/pages/int_table.h"

#include <algorithm>

namespace hy {

void IntTable::SetCount(int n) {
  n = std::clamp(n, 0, 32767);
  if (n > Capacity()) SetAllocation(n);
  count_ = static_cast<std::int16_t>(n);
}

std::int16_t IntTable::Value(int i) const { return i >= 1 && i <= Capacity() ? values_[i - 1] : 0; }

void IntTable::SetValue(int i, std::int16_t v) {
  if (i >= 1 && i <= Capacity()) values_[i - 1] = v;
}

bool IntTable::Append(std::int16_t v) {
  if (count_ == 32767) return false;
  SetCount(count_ + 1);
  SetValue(count_, v);
  return true;
}

bool IntTable::Insert(int pos, std::int16_t v) {
  if (pos > count_) return Append(v);
  if (count_ == 32767) return false;
  if (pos < 1) pos = 1;
  SetCount(count_ + 1);
  for (int j = count_; j >= pos + 1; --j) values_[j - 1] = values_[j - 2];
  values_[pos - 1] = v;
  return true;
}

void IntTable::Delete(int pos) {
  if (pos < 1 || pos > count_) return;
  for (int j = pos + 1; j <= count_; ++j) values_[j - 2] = values_[j - 1];
  --count_;
}

std::int16_t IntTable::Lookup(std::int16_t v) const {
  for (int i = 1; i <= count_; ++i) {
    if (values_[i - 1] == v) return static_cast<std::int16_t>(i);
  }
  return 0;
}

void IntTable::DeleteValue(std::int16_t v, bool all) {
  if (!all) {
    const int pos = Lookup(v);
    if (pos > 0) Delete(pos);
    return;
  }
  int k = 0;
  for (int i = 1; i <= count_; ++i) {
    if (values_[i - 1] != v) {
      ++k;
      if (k < i) values_[k - 1] = values_[i - 1];
    }
  }
  count_ = static_cast<std::int16_t>(k);
}

void IntTable::SetAllocation(int n) {
  if (n < 1) n = 1;
  values_.resize(n, 0);
}

}  // namespace hy
