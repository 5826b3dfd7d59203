#include "halcyra/entry/place_fields.h"

#include <map>

#include "halcyra/entry/remembered_places.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"

namespace hy {
namespace {

std::map<std::string, PlaceReceiver>& Receivers() {
  static std::map<std::string, PlaceReceiver> receivers;
  return receivers;
}

}  // namespace

PlaceLeaveStep PlaceFieldLeft(const PlacePairState& state, bool towards_country) {
  if (!state.auto_lookup || !state.place_changed || towards_country || state.place_blank) return PlaceLeaveStep::kNothing;
  return PlaceLeaveStep::kLookup;
}

PlaceLeaveStep CountryFieldLeft(const PlacePairState& state, bool towards_place) {
  if (!state.auto_lookup || towards_place) return PlaceLeaveStep::kNothing;
  if (!state.place_changed) return state.country_changed ? PlaceLeaveStep::kLookup : PlaceLeaveStep::kNothing;
  if (state.entry_selected) return state.country_changed ? PlaceLeaveStep::kLookup : PlaceLeaveStep::kListPick;
  return state.place_blank ? PlaceLeaveStep::kNothing : PlaceLeaveStep::kLookup;
}

bool ReadPlaceMoment(const EntryPlaceFields& fields, DateTimeRecord& moment) {
  moment = DateTimeRecord{};
  std::int16_t d = 1, m = 1, y = 0, cal = 0, h = 0, mi = 0, s = 0;
  bool date_failed = false;
  ParseDate(fields.ChartDate, d, m, y, date_failed, cal, true, 1, 0);
  if (!date_failed) SetDate(y, m, d, moment);
  bool time_failed = false;
  ParseTime(fields.ChartTime, h, mi, s, time_failed, true);
  if (time_failed) h = mi = s = 0;
  SetTime(h, mi, s, moment);
  return !date_failed && !time_failed;
}

void PlaceRecordToFields(const PlaceRecord& place, EntryPlaceFields& fields) {
  if (TrimBlanks(place.Place).empty()) return;
  fields.Placename = TrimBlanks(place.Place);
  fields.Country = TrimBlanks(place.Country);
  fields.TimezoneEntry = ZoneText(place.Zone);
  fields.Latitude = FormatLatitude(place.Latitude);
  fields.Longitude = FormatLongitude(place.Longitude);
}

void LookupPlaceOnEntryFields(EntryPlaceFields& fields, bool& found) {
  // A place looked up at a moment that cannot be read would get the zone of no real moment (the
  // mean time of year 0): the date's or time's message was shown, and nothing is looked up.
  found = false;
  DateTimeRecord moment;
  if (!ReadPlaceMoment(fields, moment)) return;
  LookupPlaceOnEntryFields(fields, moment, found);
}

void LookupPlaceOnEntryFields(EntryPlaceFields& fields, const DateTimeRecord& moment, bool& found) {
  found = false;
  PlaceRecord result;
  FindPlace(TrimBlanks(fields.Placename), TrimBlanks(fields.Country), moment, result, found);
  if (!found) return;
  PlaceRecordToFields(result, fields);
  RememberPlace(result, kRecentPlaces, 1);
}

bool PlaceLookupClick(EntryPlaceFields& fields, int n, const DateTimeRecord& moment) {
  PlaceRecord place;
  if (!GetRememberedPlace(place, n)) return false;
  fields.Country = TrimBlanks(place.Country);
  fields.TimezoneEntry = ZoneText(place.Zone);
  fields.Latitude = FormatLatitude(place.Latitude);
  fields.Longitude = FormatLongitude(place.Longitude);
  if (moment.Day == 0) return false;
  ZoneRecord zone;
  bool failed = false, found_again = true;
  std::string message;
  ResolvePlaceZone(place, moment, zone, failed, message, &found_again);
  if (failed) {
    ShowMessage(message, kMbIconInformation, "Halcyra");
    return false;
  }
  // A place looked up again may be another one (the user chose it from the atlas's list, or the
  // place files hold it under other coordinates): the form takes all of the place found, never its
  // zone beside the stored place's country and coordinates.
  if (found_again) PlaceRecordToFields(place, fields);
  fields.TimezoneEntry = ZoneText(zone);
  // A place no source knows any more ("Place Not Found" was shown) keeps its stored data, but is
  // no successful lookup.
  return found_again;
}

std::vector<std::string> RememberedPlaceNames() {
  std::vector<std::string> names;
  PlaceRecord p;
  for (int n = 1; GetRememberedPlace(p, n); ++n) names.push_back(TrimBlanks(p.Place));
  return names;
}

int RememberedPlaceShown(const std::string& place, const std::string& country) {
  const std::string name = TrimBlanks(place);
  if (name.empty()) return 0;
  PlaceRecord p;
  for (int n = 1; GetRememberedPlace(p, n); ++n) {
    if (TrimBlanks(p.Place) == name && TrimBlanks(p.Country) == TrimBlanks(country)) return n;
  }
  return 0;
}

void RegisterPlaceReceiver(const std::string& window_name, PlaceReceiver receiver) {
  Receivers()[window_name] = std::move(receiver);
}

void UnregisterPlaceReceiver(const std::string& window_name) { Receivers().erase(window_name); }

bool ReturnPlaceToForm() {
  const std::string caller = TrimBlanks(PlaceCallerName());
  if (caller == "frmPrefs") {
    RememberPlace(LookedUpPlace(), kFavouritePlaces, 2);
    return true;
  }
  const auto it = Receivers().find(caller);
  if (it != Receivers().end() && it->second) it->second(LookedUpPlace());
  return true;
}

}  // namespace hy
