#pragma once
// The date scale across the top of the time map: the axis, a tick at every hour, day, month,
// quarter or year (chosen by the length of the report period), a small label in each interval and
// a bold label at each larger unit; the positions of the ticks go back to the map, which draws its
// date marks at them.
#include <vector>

#include <QRectF>

namespace hy {

class DynamicReportClass;
class MapOutput;

// The tick unit of a period of D whole days: 0 hours (D <= 1), 1 days (2..31), 2 months
// (32..731), 3 quarters (732..3653), 4 years (3654 and more).
int TimemapScaleUnit(int duration_days);

// Draws the scale of `report`'s period. On the screen (`printing` false) it fills `picture`, the
// scale picture's area; on the printer it takes two text lines from out.CurrentY, starts at 12 % of
// `print_width`, is framed, and leaves out.CurrentY under itself. `duration_days` is the period in
// whole days (halves to even; a period shorter than half a day counts as one day so that positions
// stay defined); `tick_fractions` (element 0 unused) and `tick_count` hold the ticks drawn.
void DrawTimemapScale(DynamicReportClass& report, bool printing, double print_width, MapOutput& out,
                      const QRectF& picture, int& duration_days, std::vector<float>& tick_fractions,
                      int& tick_count);
// The name the map's callers use for it.
inline void DrawTimemap(DynamicReportClass& report, bool printing, double print_width, MapOutput& out,
                        const QRectF& picture, int& duration_days, std::vector<float>& tick_fractions,
                        int& tick_count) {
  DrawTimemapScale(report, printing, print_width, out, picture, duration_days, tick_fractions, tick_count);
}

}  // namespace hy
