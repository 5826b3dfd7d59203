#pragma once
// Chart files as a destination (file kind 14): the file-management window lists the chart files of
// any folder and its Select hands the chosen path back.
#include <string>

namespace hy {

// The full path a chart destination (kind 14) hands back on Select (`ReturnedText`).
std::string& ReturnedText();
// Opens the file-management window on the chart files as a destination: sub-kind 0 "Save Chart/s
// To...", 1 "Copy Chart/s To...", 2 "Import Events From...", 3 "Export Events To...", with the
// file `name` (name and extension) preselected. The full path the user selected, or "" when the
// window was cancelled (or there is none).
std::string ChooseChartDestination(int sub_kind, const std::string& name);

}  // namespace hy
