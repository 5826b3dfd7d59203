#pragma once
// A chart record calculated into a work slot without making a listed chart of it (listings,
// previews, searches, base charts of user-defined points).
#include <vector>
#include <string>
#include <string_view>

#include "halcyra/calc/chart_record.h"

namespace hy {

// The Julian days (universal time) the engine calculates: the span of the installed ephemeris
// files (January 5401 BC to 5399 AD) less some days at each end, for Delta T (about two days at
// the early end) and for the searches that step either side of a chart.
constexpr double kFirstCalculableJulianDay = -251000.5;  // 19 October 5401 BC (Julian calendar)
constexpr double kLastCalculableJulianDay = 3693000.5;   // 28 December 5398 AD

inline constexpr std::string_view kMomentOutOfRangeText =
    "The chart's date lies outside the range the ephemeris can calculate, or its date, time, zone or "
    "place is not valid. The chart's points are left out.";

// True when the moment and place of `details` can be handed to the ephemeris library: every date
// and time field inside its range, zone and coordinates finite and within bounds (a record read
// from a damaged file may hold anything), and the moment inside the calculable days.
bool IsCalculableMoment(const ChartDetails& details);
bool IsCalculableMoment(int day, int month, int year, int hour, int minute, int second, double zone_hours,
                        double latitude, double longitude);

// Leaves every point, angle and cusp of `slot` "not computed" (longitude -1) and, when `say`, says
// why once per run; used instead of a calculation when the moment is not calculable.
void MarkChartNotCalculable(ChartSlot& slot, bool say = true);

// True when a chart's calculation failed: not one of its planets has a position, so a wheel of it
// would be an empty ring.
bool ChartCalculationFailed(const ChartSlot& slot);
// True when the chart's angles, and with them its house cusps, were calculated. They need no
// ephemeris file, so a chart whose planets failed still has them; a moment that cannot be
// calculated has none.
bool ChartHasHouses(const ChartSlot& slot);
// Why the chart of `slot` has no positions, naming the chart and its date. One text a failure: the
// same chart with the same moment gives the same text. Empty when the chart's moment can be
// calculated: then the ephemeris failed, and its own message tells it, not the chart.
std::string FailedChartText(const ChartSlot& slot);
// Says FailedChartText once per failure in a run (a redrawn page, a chart drawn again, say nothing
// new); true when the message was shown now.
bool ReportFailedChart(const ChartSlot& slot);

// The steps a listed chart and a work slot share: the slot's calculation flags from the settings,
// the latitude used (geocentric correction), the time block, zodiac offset, bodies, Moon parallax,
// angles, equatorial positions and cusps. The moment must be calculable.
void CalcChartPositions(ChartSlot& slot, int day, int month, int year, int hour, int minute, int second,
                        double zone_hours, double latitude, double longitude, int house_system);

// Positions, angles, equatorial coordinates, cusps and houses of `record` in `slot`. Everything
// else that a calculation fills (sorted points, user-defined points, station data, display lists,
// selection name) is cleared, so nothing of the slot's previous chart survives; user-defined points
// are marked not calculated. The slot's identity (ChartId, Saved, Retained, file name and record
// number, text position) is kept. False when the moment is not calculable: then no library call is
// made and every point is left not computed.
bool CalcChartForListing(const ChartRecord& record, ChartSlot& slot);
void CalcChartForListing(const ChartRecord& record, int slot);

// The same, calculating only what a caller uses (a search tests thousands of charts): the bodies
// of points `first_point`..`last_point` (the Sun is always calculated, the Moon only when the range
// starts at it), the angles, the equatorial positions of the range when `needs_equatorial`, and the
// cusps and house placements when `needs_houses`. Points left out keep longitude -1 (not computed).
// `only`, when given, narrows the range to the points it marks (see CalcBodiesSwiss); then the
// angles (with the sidereal time and the obliquity) are calculated only when it marks a point from
// the Ascendant on, or the houses, the equatorial positions or the Moon's parallax need them.
bool CalcChartForListing(const ChartRecord& record, ChartSlot& slot, int first_point, int last_point,
                         bool needs_equatorial, bool needs_houses, const std::vector<bool>* only = nullptr);
void CalcChartForListing(const ChartRecord& record, int slot, int first_point, int last_point, bool needs_equatorial,
                         bool needs_houses, const std::vector<bool>* only = nullptr);

}  // namespace hy
