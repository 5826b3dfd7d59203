#pragma once
// The main window's calculated-charts list as the chart lists that show its columns see it: its
// width as last laid out, and its columns with the default's widths worked out for a screen.
#include "halcyra/chartfiles/chart_database.h"

namespace hy {

// The width in pixels of the main window's calculated-charts list as last laid out (0 before).
int& MainChartListWidth();
// The Name column's width in the list's default layout: the list's width less 91 × `screen_scale`.
int MainChartListNameWidth(double screen_scale);
// MainChartListColumns with the default's widths for `screen_scale`: Type at 60 and "#" at 25
// pixels times the scale, and Name filling the rest of the main list. `is_default` (may be null)
// tells whether the default is shown, as no layout of the user's is stored.
ListColumnLayout MainChartListColumns(double screen_scale, bool* is_default);

}  // namespace hy
