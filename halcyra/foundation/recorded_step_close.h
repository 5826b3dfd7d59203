#pragma once
// A window that a recorded task step showed, closed by the user while a task list is recorded:
// when the list's last step is of one of `kinds` (2 report, 3 dynamic report, 4 time map, 5 graphic
// ephemeris), that step closes its window after it on replay, as the user closed it now. Installed
// by task recording; called by the windows those steps show (unset: nothing is marked).
#include <functional>
#include <vector>

namespace hy {

std::function<void(const std::vector<int>& kinds)>& RecordedStepWindowCloser();

}  // namespace hy
