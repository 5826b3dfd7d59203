/*
 * Turns the contents of the selection dialog into a request record, checking the entries on the
 * way. Date, zone, latitude, longitude and period are checked in that order, and the first bad one
 * names its field in the entry's focus and ends the work. The methods and event flags also go into
 * the shared current selection, which in turn supplies the selection file names. The flags are
 * then filled in one of two ways, for a report or for an ephemeris, and copied to the request
 * last.
 */
#include "halcyra/dynamic/dynamic_validate.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/message_box.h"

namespace hy {

namespace {
void Message(const std::string& text, int style, const std::string& title) {
  // An installed hook takes the place of the message box and gets no style, so the style number
  // matters only without one.
  if (DynamicHooks().ShowMessage) DynamicHooks().ShowMessage(text, title);
  else ShowMessage(text, style, title);
}
std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  // Blank text must return here, because substr throws when its start is npos.
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}
}  // namespace

// The first match wins; with no match the selection keeps its former value.
void SelectComboByItemData(const std::vector<long>& item_data, int& selected, long value) {
  for (std::size_t i = 0; i < item_data.size(); ++i)
    if (item_data[i] == value) {
      selected = static_cast<int>(i);
      return;
    }
}

// Failure is only ever set here, so the caller must clear it first. After an early return the
// record already holds the fields handled before the bad one.
void ValidateDynamicRequest(DynamicEntryView& entry, DynamicRequestRecord& r, bool& failed) {
  r.ProgMethod = static_cast<std::uint8_t>(entry.ProgMethod);
  r.DirnMethod = static_cast<std::uint8_t>(entry.DirnMethod);
  std::int16_t day = 0, month = 0, year = 0, calendar = 0;
  bool bad = false;
  ParseDate(entry.ChartDate, day, month, year, bad, calendar, true, 0, 0);
  if (bad) {
    entry.Focus = "ChartDate";
    failed = true;
    return;
  }
  SetDate(year, month, day, r.StartDate);
  float zone = r.TimeZone;
  std::string abbreviation;
  ParseZone(entry.TimezoneEntry, zone, abbreviation, bad, true);
  r.TimeZone = zone;
  r.TimeZoneMnemonic = abbreviation.substr(0, 5);
  if (bad) {
    entry.Focus = "TimezoneEntry";
    failed = true;
    return;
  }
  double lat = 0, lon = 0;
  ParseLatitude(entry.Latitude, lat, bad);
  if (bad) {
    entry.Focus = "Latitude";
    failed = true;
    return;
  }
  ParseLongitude(entry.Longitude, lon, bad);
  if (bad) {
    entry.Focus = "Longitude";
    failed = true;
    return;
  }
  r.Placename = Trim(entry.Placename).substr(0, 20);
  r.Country = Trim(entry.Country).substr(0, 20);
  r.Lati = static_cast<float>(lat);
  r.Longi = static_cast<float>(lon);
  // The leading number of the text, halves to the even neighbour.
  const char* text = entry.Period.c_str();
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  // Text such as "12 days" gives 12; text without a leading number, infinities and "0.5" all give
  // 0 and are refused below.
  const double period = end == text || !std::isfinite(value) ? 0.0 : std::nearbyint(value);
  // A period the stored request cannot hold is refused like a zero one, not left to overflow.
  if (period == 0 || period < -32768 || period > 32767) {
    Message(period == 0 ? "Period must be non-zero." : "Period must lie between -32768 and 32767.", 48,
            "Invalid Period");
    entry.Focus = "Period";
    failed = true;
    return;
  }
  r.Period = static_cast<std::int16_t>(period);
  const int unit = entry.OptionDay ? 0 : entry.OptionMonth ? 1 : 2;
  r.OptDMY = JoinNibbles(unit, entry.OptionNatal ? 1 : 0);
  DynamicSelection& sel = CurrentDynamicSelection();
  sel.ProgMethod = entry.ProgMethod;
  sel.DirnMethod = entry.DirnMethod;
  for (std::size_t i = 0; i < 8; ++i) r.SelectionFiles[i] = Trim(sel.SelectionFiles[i]).substr(0, 80);
  r.SettingsDesc = Trim(entry.SetupListText).substr(0, 40);
  // A typed mean or apparent local time keeps no daylight saving: it stands whatever Auto DST says.
  // (The natal place's zone is the birth's; there Auto DST follows the place's history.)
  std::string head = Trim(entry.TimezoneEntry).substr(0, 3);
  // The cast to unsigned char is needed because toupper is undefined for negative values.
  for (char& c : head) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const bool local_time = !entry.OptionNatal && (head == "LMT" || head == "LAT");
  // Adding 4 marks daylight saving: mode 1 with Auto DST gives 5, but stays 1 when LMT is typed
  // and the place is not natal.
  r.EntryOptions = static_cast<std::uint8_t>(entry.EntryMode + (entry.AutoDST && !local_time ? 4 : 0));
  // This is a reference, so the writes below change the shared selection even when the request
  // fails.
  auto& flags = sel.EventFlags;
  if (entry.EntryMode == 0) {
    bool any_method = false;
    for (int i = 1; i <= 16; ++i) {
      // Boxes count from 1 and flags from 0; a ticked but disabled box counts as off.
      const bool on = entry.CheckDyn[static_cast<std::size_t>(i)] && entry.CheckDynEnabled[static_cast<std::size_t>(i)];
      flags[static_cast<std::size_t>(i - 1)] = on ? -1 : 0;
      if (on && i <= 7) any_method = true;
    }
    // Must follow the loop, which has just put -1 or 0 here. Boxes 13 and 17 together give 3.
    flags[12] = static_cast<std::int16_t>((entry.CheckDyn[13] ? 1 : 0) + (entry.CheckDyn[17] ? 2 : 0));
    r.GlyphsOn = static_cast<std::int16_t>(entry.GlyphsOn);
    r.ColorsOn = static_cast<std::int16_t>(entry.ColorsOn);
    r.BoldOn = static_cast<std::int16_t>(entry.BoldOn);
    r.SortIndex = static_cast<std::int16_t>(entry.SortIndex);
    if (!any_method) {
      Message("You must select at least one transits, progs or directions method in order to produce a report.", 64,
              "Cannot Generate Report");
      // There is no return, so the angle and flags are still filled in.
      failed = true;
    }
    // A tag of 2 gives 2360.
    r.ModAng = static_cast<float>(entry.MultiplierTag * 1000 + 360);
  } else {
    // Flags 14 and 15 are left out because both are assigned below.
    for (int i = 0; i <= 13; ++i) flags[static_cast<std::size_t>(i)] = 0;
    flags[entry.EphemOption == 0 ? 0 : entry.EphemOption == 1 ? 4 : 6] = -1;
    if (entry.EphemType == 2) flags[9] = -1;
    if (entry.EphemType == 3) flags[10] = -1;
    flags[14] = entry.CheckDyn[15] ? -1 : 0;
    flags[15] = entry.CheckDyn[16] ? -1 : 0;
    const bool positions = entry.ChkEph[0];
    flags[7] = positions ? -1 : 0;
    // Takes effect only while the positions box is ticked too.
    flags[8] = entry.ChkEph[1] && positions ? -1 : 0;
    flags[11] = entry.ChkEph[3] ? -1 : 0;
    flags[12] = entry.ChkEph[2] ? -1 : 0;
    // The boxes add separate bits: the first two give 7, all three give 15.
    flags[13] = static_cast<std::int16_t>((entry.ChkEph[4] ? 1 : 0) + (entry.ChkEph[5] ? 6 : 0) +
                                          (entry.ChkEph[6] ? 8 : 0));
    double angle = 0;
    ParseAngle(entry.ModAng, angle, bad);
    if (bad) {
      failed = true;
      angle = 0;
    }
    // A tag of 2 with an angle of 90 gives 2090; a bad angle leaves just the 2000.
    r.ModAng = static_cast<float>(entry.MultiplierTag * 1000 + angle);
  }
  r.EventFlags = flags;
}

}  // namespace hy
