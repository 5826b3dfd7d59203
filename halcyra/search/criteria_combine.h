#pragma once
// Joining the per-line results of a criteria list into one answer: each line after the first is
// joined to what precedes it by its connector (-1 AND, 0 OR, 1 exclusive or), strictly from left
// to right, and round brackets group lines (a line's Brackets n > 0 opens n groups before it,
// n < 0 closes -n after it).
#include <vector>

namespace hy {

bool CombineTwo(bool a, bool b, int connector);

// Lines first..last of the 1-based arrays (element 0 unused); the arrays are working copies and
// are rewritten. A list that cannot be reduced (a last line that only opens a group) gives false.
bool CombineResults(std::vector<bool>& results, std::vector<int>& brackets, std::vector<int>& connectors, int first,
                    int last);

}  // namespace hy
