#pragma once
// The remembered places under every place field: favourites (list 0) and recently used places
// (list 1), at most five each, kept in "Place0.fil" and "Place1.fil" of the Places folder; and the
// default place of the main settings.
#include <array>
#include <string>

#include "halcyra/entry/atlas_place_record.h"

namespace hy {

constexpr int kFavouritePlaces = 0;
constexpr int kRecentPlaces = 1;
constexpr int kMaxRememberedPlaces = 5;
constexpr std::size_t kPlaceRecordStoredSize = 66;

struct RememberedPlaceLists {
  // Entry p (from 1) of list l is Places[l][p - 1]; only the first Count[l] entries are in use.
  // No braces here: value-initialising nested arrays of records with member initialisers crashes
  // clang 14; PlaceRecord initialises its own members.
  std::array<std::array<PlaceRecord, kMaxRememberedPlaces>, 2> Places;
  std::array<int, 2> Count{};
};
RememberedPlaceLists& RememberedPlaces();
// Both lists empty (tests, and before start-up loads them).
void ResetRememberedPlaces();

// The 66-byte stored form.
std::string PlaceRecordToBytes(const PlaceRecord& place);
bool PlaceRecordFromBytes(std::string_view bytes, PlaceRecord& place);

// Position (from 1) of the first entry whose place and country equal the given ones exactly
// (20 characters, case and blanks matter); 0 when absent.
int FindRememberedPlace(const PlaceRecord& place, int list);
// Puts a place at `position` (from 1) of a list, moving it up when it is there already. A new
// favourite pushes the fifth favourite to the head of the recent list; a recent place that is a
// favourite is not added.
void RememberPlace(const PlaceRecord& place, int list, int position);
void RemoveRememberedPlace(int n, int list);
void ClearRememberedPlaces(int list);
// The n-th (from 1) place of the favourites followed by the recent places; false when n is outside.
bool GetRememberedPlace(PlaceRecord& place, int n);
// Total entries of both lists, favourites first (the order of the place combo boxes).
int RememberedPlaceTotal();

// "Place" + list + ".fil" in the Places folder.
std::string RememberedPlaceFile(int list);
// Reads or writes one list's file. Loading keeps whole records only, at most five; a missing file
// leaves an empty list. False when the file could not be read or written (a message was shown).
bool LoadSavePlaceList(int list, bool save);

// The default place, with its zone mirrored in DefaultPlaceZone().
PlaceRecord& DefaultPlace();
// Reads the keys Place, Country, TimeZone, Latitude and Longitude of the main settings (defaults
// Adelaide, Australia, ACST -9:30, 34S55, 138E35).
void LoadDefaultPlace();
void SaveDefaultPlace();

// Start-up: both lists from their files; an empty favourites list gets the default place.
void LoadRememberedPlaces();
void SaveRememberedPlaces();

}  // namespace hy
