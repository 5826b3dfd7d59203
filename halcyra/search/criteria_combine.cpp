/*
 * Reduces a bracketed list of yes/no results to one value by repeatedly folding the first run of
 * lines that no bracket interrupts into its first line, until one run covers the whole range.
 */
#include "halcyra/search/criteria_combine.h"

namespace hy {

bool CombineTwo(bool a, bool b, int connector) {
  switch (connector) {
    case -1: return a && b;
    case 0: return a || b;
    case 1: return a != b;
    default: return false;
  }
}

bool CombineResults(std::vector<bool>& r, std::vector<int>& br, std::vector<int>& cn, int first, int last) {
  if (first < 1 || last >= static_cast<int>(r.size()) || last >= static_cast<int>(br.size()) ||
      last >= static_cast<int>(cn.size()) || first > last) {
    return false;
  }
  auto at = [](std::vector<int>& v, int i) -> int& { return v[static_cast<std::size_t>(i)]; };
  while (true) {
    if (first == last) return r[static_cast<std::size_t>(first)];
    // The first line that closes no group and is followed by a line that opens none.
    int s = -1;
    for (int i = first; i < last; ++i) {
      if (at(br, i + 1) <= 0 && at(br, i) >= 0) {
        s = i;
        break;
      }
    }
    if (s < 0) return false;
    int e = s + 1;
    while (at(br, e) >= 0 && e < last && at(br, e + 1) <= 0) ++e;
    bool v = r[static_cast<std::size_t>(s)];
    for (int j = s + 1; j <= e; ++j) v = CombineTwo(v, r[static_cast<std::size_t>(j)], at(cn, j));
    if (s == first && e == last) return v;
    r[static_cast<std::size_t>(s)] = v;
    // What remains of the opening and closing counts stays on the merged line: with brackets 1, 1,
    // -2 the last two lines merge to 1 - 2 = -1, which then closes the outer group. Its own
    // connector also stays, joining the group to what precedes it.
    at(br, s) += at(br, e);
    const int removed = e - s;
    r.erase(r.begin() + s + 1, r.begin() + e + 1);
    br.erase(br.begin() + s + 1, br.begin() + e + 1);
    cn.erase(cn.begin() + s + 1, cn.begin() + e + 1);
    last -= removed;
  }
}

}  // namespace hy
