#pragma once
// A chart record calculated into a work slot without making a listed chart of it (listings,
// previews, searches, base charts of user-defined points).
#include "halcyra/calc/chart_record.h"

namespace hy {

// Positions, angles, equatorial coordinates, cusps and houses of `record` in `slot`. Everything
// else that a calculation fills (sorted points, user-defined points, station data, display lists,
// selection name) is cleared, so nothing of the slot's previous chart survives; user-defined points
// are marked not calculated. The slot's identity (ChartId, Saved, Retained, file name and record
// number, text position) is kept.
void CalcChartForListing(const ChartRecord& record, ChartSlot& slot);
void CalcChartForListing(const ChartRecord& record, int slot);

}  // namespace hy
