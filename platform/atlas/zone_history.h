#pragma once
// A zone's history of changes, from the system tz database (through QTimeZone), as the change
// table the atlas hands out: each entry starts at a packed local time (the clock time just before
// the change) and carries the standard zone in units of 1/900 hour west of Greenwich and a kind.
#include <cstdint>
#include <string>
#include <vector>

namespace hy::atlas {

// Kinds of a change-table entry; each adds its hours to the standard zone.
enum ZoneKind : int {
  kStandardTime = 0,      // +0
  kDaylightSaving = 1,    // -1 hour (west positive)
  kWarTime = 2,           // -1 hour
  kDoubleDaylight = 3,    // -2 hours
  kLocalMeanTime = 4,     // the place's own longitude / 15
  kHalfHourDaylight = 5,  // -0.5 hour
  kUsStandardTable = 10,  // display only
  kLocalMeanTimeEntry = 30000,
};

// Hours a kind adds to the standard zone (west positive).
double KindOffsetHours(int kind);

struct ZoneChange {
  std::int32_t start = 0;   // packed local time (atlas_time.h)
  std::int32_t zone = 0;    // standard zone, 1/900 hour west positive
  int kind = kStandardTime;
  std::string abbreviation;  // never a bare number
};

// The entries of a zone up to the end of `last_year`. `with_lmt_entry` puts a local-mean-time entry
// first (for showing the list); lookups leave it out, since any moment before the first entry is
// local mean time of the place's own longitude. A zone name the tz database does not know gives
// an empty table and `known` false.
std::vector<ZoneChange> BuildZoneHistory(const std::string& tz_name, int last_year, bool with_lmt_entry,
                                         bool* known = nullptr);

// The kind of a total offset against the standard offset (both in seconds east), as the tz
// database does not name wartime or double summer time as such.
int KindOfOffset(int total_seconds_east, int standard_seconds_east, const std::string& abbreviation);

// The abbreviation shown for an entry: the tz database's own unless it is a bare number (e.g.
// "+0630"), else one made from the kind.
std::string AbbreviationFor(int kind, const std::string& tz_abbreviation);

}  // namespace hy::atlas
