#pragma once
// Finding a typed place in the place files (or, with the atlas option on, through the atlas), and
// the zone in force at a moment for a remembered place.
#include <functional>
#include <string>

#include "halcyra/entry/atlas_place_record.h"
#include "halcyra/foundation/date_time_record.h"

namespace hy {

struct PlaceFileRecord;

// What the atlas side offers the place search. Registered by the atlas dialog at start-up; with
// nothing registered the place files are always used.
struct AtlasPlaceHooks {
  // The atlas option (UseAtlas).
  std::function<bool()> use_atlas;
  // The atlas dialog's main lookup for "place, country" at the moment; fills the record (a copy of
  // LookedUpPlace) and tells whether the user chose the country from the atlas's country list.
  std::function<bool(const std::string& place_and_country, const DateTimeRecord& moment, PlaceRecord& record,
                     bool& chose_country)>
      main_lookup;
  // The atlas's zone history through the two atlas codes; false when it cannot tell.
  std::function<bool(const DateTimeRecord& moment, std::int16_t first_code, std::int16_t second_code,
                     double longitude, ZoneRecord& zone)>
      zone_change;
};
AtlasPlaceHooks& AtlasPlaceLookupHooks();
// True when FindPlace asks the atlas (its option on and its lookup registered), whose lists and
// messages say nothing when a place is not found or its list is cancelled.
bool PlaceLookupUsesAtlas();

// Settles the zone of a place from its zone-history table at a moment and warns when it cannot be
// trusted. The chart-entry side may install its own; the default does the table lookup and the
// two "Time Zone Uncertain" warnings.
using ZoneWarningFunction = std::function<void(PlaceRecord& place, const DateTimeRecord& moment)>;
void SetZoneWarningFunction(ZoneWarningFunction warn);
void WarnPlaceZoneUncertain(PlaceRecord& place, const DateTimeRecord& moment);
// True at every start; the no-table warning's Cancel clears it for the run.
bool& ZoneTableWarningFlag();

// "ACT", "QLD", "NSW", "NT", "SA", "TAS", "VIC" (and "WA" when eastern) give "Australia".
std::string AtlasCountryName(const std::string& country, bool eastern);

// A PlaceRecord of a place-file record (zone source 1); coordinates parsed with messages, the zone
// text without one.
PlaceRecord PlaceRecordFromFile(const PlaceFileRecord& record);

// Finds a place: atlas, or the current place file's list, then the files the country index lists
// for the country and for each of its alternatives. Shows "Place Not Found" when no file holds it.
void FindPlace(const std::string& place, const std::string& country, const DateTimeRecord& moment,
               PlaceRecord& record, bool& found);

// Position (0-based) in the current place file's sorted list of the entry whose place name begins
// with the text (letter case ignored); -1 when none.
int SearchPlaceList(const std::string& place);

// The zone in force at a moment for a remembered place, by its zone source. The record may be
// updated (a place looked up again). A place to look up again (a stored one, or a place-file
// place without a zone table) that no source knows keeps its stored zone without failing;
// `found_again`, when given, then says False.
void ResolvePlaceZone(PlaceRecord& record, const DateTimeRecord& moment, ZoneRecord& zone, bool& failed,
                      std::string& message, bool* found_again = nullptr);

// The zone in force at `moment` (local time) at a place of the place files that has a zone-history
// table: the first record of the Places folder's files with the place's name and country (letter
// case ignored; a state of AtlasCountryName stands for its country). False, with nothing shown,
// when no such record is found or its table cannot be read.
bool PlaceFileZoneInForce(const PlaceRecord& place, const DateTimeRecord& moment, ZoneRecord& zone);

// The name of the window that opened the Place Database (or the atlas dialog); the chosen place
// goes to that window.
std::string& PlaceCallerName();

// Used by the place search to load the list when the Place Database has not built it yet (the
// dialog registers its loader; without one the list is built directly).
void SetPlaceListLoader(std::function<void()> loader);
// Told which list entry the search found, so the dialog can show it.
void SetPlaceListSelector(std::function<void(int position)> selector);

}  // namespace hy
