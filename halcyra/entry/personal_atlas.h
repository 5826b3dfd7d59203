#pragma once
// The personal atlas: places the user keeps besides the atlas, in "kvpa.dat" of the Places folder,
// one tab-separated line a place: place, country (20 characters each, blank-padded), latitude,
// longitude, second and first atlas zone code, and for a place with a fixed zone (both codes
// -20000) the zone hours and abbreviation. Numbers are written with "." and read with "." or ",".
#include <string>
#include <vector>

#include "halcyra/entry/atlas_place_record.h"

namespace hy {

struct PersonalAtlasEntry {
  PlaceRecord place;
  bool fixed_zone = false;  // no atlas codes; place.Zone is the zone to use
};

std::vector<PersonalAtlasEntry>& PersonalAtlasTable();
std::string PersonalAtlasPath();

// Loads the file (a missing file is an empty atlas). A bad line stops
// the reading with a message; the entries before it stay. False after a message.
bool ReadPersonalAtlas();
// True once the whole file (or its absence) has been read into the table.
bool& PersonalAtlasLoaded();
// Rewrites the file atomically. Refused with a message while an existing file has not been read
// whole, so that a partial table never replaces it. False after a message; the table is unchanged.
bool WritePersonalAtlas();
// Adds the entry, or replaces the one with the same place and country after asking. False when
// the user keeps the existing entry.
bool AddToPersonalAtlas(const PersonalAtlasEntry& entry);
void DeletePersonalAtlasEntry(int index);  // from 0
// The first entry whose trimmed country and place equal the given ones (case ignored).
bool FindPersonalAtlasPlace(const std::string& name, const std::string& country, PersonalAtlasEntry& entry);

// Line form of one entry, and back (false when the line is not an entry).
std::string PersonalAtlasLine(const PersonalAtlasEntry& entry);
bool ParsePersonalAtlasLine(const std::string& line, PersonalAtlasEntry& entry);

}  // namespace hy
