#pragma once
// What happens when a place or country is typed or picked in an entry window: the automatic lookup,
// the pick from the remembered places, and the hand-back of a place chosen in the atlas dialog to
// the window that asked for it. The windows copy their fields in and out of EntryPlaceFields.
#include <functional>
#include <string>
#include <vector>

#include "halcyra/entry/atlas_place_record.h"
#include "halcyra/entry/place_lookup.h"
#include "halcyra/foundation/date_time_record.h"

namespace hy {

// The place and moment texts of an entry window's controls of the shared names.
struct EntryPlaceFields {
  std::string Placename;
  std::string Country;
  std::string TimezoneEntry;
  std::string Latitude;
  std::string Longitude;
  std::string ChartDate;
  std::string ChartTime;
};

// The window's date (default month 1, this year) and time, parsed with messages; a field that
// fails leaves its part of the moment at 1 January / 0:00. False when either failed.
bool ReadPlaceMoment(const EntryPlaceFields& fields, DateTimeRecord& moment);

// Writes a place into the fields (nothing when its name is blank).
void PlaceRecordToFields(const PlaceRecord& place, EntryPlaceFields& fields);

// Looks the typed place and country up for the fields' moment; when found writes it into the
// fields and remembers it at the head of the recent places. A date or time that cannot be read is
// told, and nothing is looked up (not found, the fields as they were).
void LookupPlaceOnEntryFields(EntryPlaceFields& fields, bool& found);
// The same for a moment the window has read itself.
void LookupPlaceOnEntryFields(EntryPlaceFields& fields, const DateTimeRecord& moment, bool& found);

// Applies remembered place n (from 1, favourites first; 0 or outside: nothing) to the fields and
// settles its zone at the moment when the moment has a day. True when the zone was resolved (the
// window shows its lookup-success label); a zone that cannot be resolved, or a place to look up
// again that no source finds, keeps the stored one (the resolver or the search said why).
bool PlaceLookupClick(EntryPlaceFields& fields, int n, const DateTimeRecord& moment);

// The names shown in a place combo box: the favourites' names, then the recent places' names.
std::vector<std::string> RememberedPlaceNames();

// The remembered place (from 1, in the order of RememberedPlaceNames) that is the place the fields
// show: the same name, exactly, and the same country; 0 when none is. A name alone is not enough:
// "Paris" in France and "Paris" in another country are two places.
int RememberedPlaceShown(const std::string& place, const std::string& country);

// What leaving the place or the country field of an entry window runs. Every entry window with the
// two fields follows the chart entry window here: moving between the two looks nothing up; the
// pair is looked up when it is left, and again when only the country was changed afterwards.
enum class PlaceLeaveStep { kNothing, kLookup, kListPick };
struct PlacePairState {
  bool auto_lookup = false;    // Auto Lookup is ticked
  bool place_changed = false;  // the date, time, place or country changed since the last look-up
  bool entry_selected = false; // a remembered place of the place list is the one shown
  bool place_blank = true;     // the place text is empty
  bool country_changed = false;  // the country differs from what it was when the place was left
};
// Leaving the place field for any control but OK; `towards_country`: the country field.
PlaceLeaveStep PlaceFieldLeft(const PlacePairState& state, bool towards_country);
// Leaving the country field for any control but OK; `towards_place`: the place field.
PlaceLeaveStep CountryFieldLeft(const PlacePairState& state, bool towards_place);

// Settles the zone of a place from its zone-history table at a moment, with the warnings.
inline void WarnTimezoneUncertain(PlaceRecord& place, const DateTimeRecord& moment) {
  WarnPlaceZoneUncertain(place, moment);
}

// Windows that take a place chosen in the atlas dialog register under their window name.
using PlaceReceiver = std::function<void(const PlaceRecord& place)>;
void RegisterPlaceReceiver(const std::string& window_name, PlaceReceiver receiver);
void UnregisterPlaceReceiver(const std::string& window_name);
// Hands LookedUpPlace() to the window named in PlaceCallerName(); "frmPrefs" makes it the second
// favourite. Always true.
bool ReturnPlaceToForm();

}  // namespace hy
