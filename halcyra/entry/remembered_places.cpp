/*
 * Holds two short lists of places and one default place in function-local statics, and moves them
 * between memory, fixed-size record files and the main settings. New places go through
 * RememberPlace, which finds duplicates, shifts entries and hands a pushed-out favourite to the
 * recent list. Positions count from 1, and Entry turns them into array indexes. LoadDefaultPlace
 * has to run before LoadRememberedPlaces if the place from the settings is to fill an empty
 * favourites list.
 */
#include "halcyra/entry/remembered_places.h"

#include <algorithm>
#include <cmath>

#include <QFile>
#include <QFileInfo>

#include "halcyra/calc/calc_driver.h"
#include "halcyra/entry/place_file_paths.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "platform/file_io.h"
#include "platform/record_io.h"

namespace hy {
namespace {

constexpr const char* kSection = "Halcyra";

// The stored 20-character field as compared by FindRememberedPlace.
std::string Field20(const std::string& s) {
  // Going through RecordWriter cuts and pads the text as the file does, so a long name in memory
  // still equals its shorter stored form.
  RecordWriter w;
  w.FixedText(s, 20);
  return w.Take();
}

bool SamePlace(const PlaceRecord& a, const PlaceRecord& b) {
  return Field20(a.Place) == Field20(b.Place) && Field20(a.Country) == Field20(b.Country);
}

bool ValidList(int list) { return list == kFavouritePlaces || list == kRecentPlaces; }

// The list must have passed ValidList and the position must be 1 to 5; position 1 is array element
// 0.
PlaceRecord& Entry(int list, int position) {
  return RememberedPlaces().Places[static_cast<std::size_t>(list)][static_cast<std::size_t>(position - 1)];
}

}  // namespace

RememberedPlaceLists& RememberedPlaces() {
  static RememberedPlaceLists lists;
  return lists;
}

void ResetRememberedPlaces() { RememberedPlaces() = RememberedPlaceLists{}; }

// The order and widths are the file format and must match PlaceRecordFromBytes: 20 + 20 bytes of
// text, 4 + 4 for the coordinates, 9 for the zone, then 1 + 2 + 2 + 4, which makes 66.
std::string PlaceRecordToBytes(const PlaceRecord& place) {
  RecordWriter w;
  w.FixedText(place.Place, 20);
  w.FixedText(place.Country, 20);
  w.Single(place.Longitude);
  w.Single(place.Latitude);
  WriteZoneRecord(w, place.Zone);
  w.U8(place.PlaceZoneSource);
  w.I16(place.FirstAtlasCode);
  w.I16(place.SecondAtlasCode);
  w.I32(place.PlaceZoneTable);
  return w.Take();
}

bool PlaceRecordFromBytes(std::string_view bytes, PlaceRecord& place) {
  if (bytes.size() < kPlaceRecordStoredSize) return false;
  RecordReader r(bytes.substr(0, kPlaceRecordStoredSize));
  // Filled aside and moved out at the end, so a refused record leaves the caller's place as it
  // was.
  PlaceRecord p;
  p.Place = r.FixedText(20);
  p.Country = r.FixedText(20);
  p.Longitude = r.Single();
  p.Latitude = r.Single();
  ReadZoneRecord(r, p.Zone);
  p.PlaceZoneSource = r.U8();
  p.FirstAtlasCode = r.I16();
  p.SecondAtlasCode = r.I16();
  p.PlaceZoneTable = r.I32();
  if (!r.ok()) return false;
  // Coordinates and a zone that are no numbers of their range are damage, never a place.
  auto within = [](float v, float limit) { return std::isfinite(v) && std::fabs(v) <= limit; };
  // The limits themselves pass: a longitude of -180 is kept, 400 is refused.
  if (!within(p.Longitude, 180.0f) || !within(p.Latitude, 90.0f) || !within(p.Zone.ZoneHours, 24.0f)) return false;
  place = std::move(p);
  return true;
}

int FindRememberedPlace(const PlaceRecord& place, int list) {
  // An unknown list gives 0, the same answer as an absent place.
  if (!ValidList(list)) return 0;
  const int count = RememberedPlaces().Count[static_cast<std::size_t>(list)];
  for (int k = 1; k <= count; ++k) {
    if (SamePlace(Entry(list, k), place)) return k;
  }
  return 0;
}

// The place must not be a reference into these lists, because the shifts overwrite entries before
// it is copied in. Duplicates are matched by name and country alone, so a match takes over the new
// coordinates and zone.
void RememberPlace(const PlaceRecord& place, int list, int position) {
  if (!ValidList(list)) return;
  int& count = RememberedPlaces().Count[static_cast<std::size_t>(list)];
  position = std::max(1, std::min(position, kMaxRememberedPlaces));
  const int k = FindRememberedPlace(place, list);
  if (k == 1) {
    Entry(list, 1) = place;
    return;
  }
  if (k > 1) {
    // A place further down than the asked position moves up to it; one already above it stays
    // where it is and takes the new data.
    if (k < position) {
      Entry(list, k) = place;
      return;
    }
    // Runs from the old slot upwards so that each entry is copied before it is overwritten. With
    // A, B, C and C asked for at 1, B goes to 3, A to 2 and C to 1; the count stays 3.
    for (int j = k; j > position; --j) Entry(list, j) = Entry(list, j - 1);
    Entry(list, position) = place;
    return;
  }
  // Tested before the count grows, so a refused place changes nothing.
  if (list == kRecentPlaces && FindRememberedPlace(place, kFavouritePlaces) > 0) return;
  if (count < kMaxRememberedPlaces) {
    // The new slot is counted first, which gives the shift below a free last entry. A full recent
    // list keeps its count and loses its fifth place in that shift.
    ++count;
  } else if (list == kFavouritePlaces) {
    // Copied by value, because the fifth slot is overwritten by the shift further down.
    const PlaceRecord pushed = Entry(kFavouritePlaces, kMaxRememberedPlaces);
    const int recent_at = FindRememberedPlace(pushed, kRecentPlaces);
    if (recent_at > 0) {
      // Already among the recent places: it moves to their head instead of being stored twice.
      for (int j = recent_at; j > 1; --j) Entry(kRecentPlaces, j) = Entry(kRecentPlaces, j - 1);
      Entry(kRecentPlaces, 1) = pushed;
    } else {
      int& recent_count = RememberedPlaces().Count[kRecentPlaces];
      // A full recent list stays at five, and the shift drops its oldest entry.
      if (recent_count < kMaxRememberedPlaces) ++recent_count;
      for (int j = recent_count; j > 1; --j) Entry(kRecentPlaces, j) = Entry(kRecentPlaces, j - 1);
      Entry(kRecentPlaces, 1) = pushed;
    }
  }
  // A position past the entries in use would leave the place outside the list (a second
  // favourite added to an empty list): it takes the first free position instead.
  position = std::min(position, count);
  for (int j = count; j > position; --j) Entry(list, j) = Entry(list, j - 1);
  Entry(list, position) = place;
  if (list == kFavouritePlaces) {
    // Keeps a place in one list at a time. The position is searched for only now, because the push
    // above may have moved the place within the recent list.
    if (const int r = FindRememberedPlace(place, kRecentPlaces)) RemoveRememberedPlace(r, kRecentPlaces);
  }
}

void RemoveRememberedPlace(int n, int list) {
  if (!ValidList(list)) return;
  int& count = RememberedPlaces().Count[static_cast<std::size_t>(list)];
  if (n < 1 || n > count) return;
  for (int j = n; j < count; ++j) Entry(list, j) = Entry(list, j + 1);
  // The last slot is cleared while the count still points to it; lowering the count first would
  // clear the wrong entry.
  Entry(list, count) = PlaceRecord{};
  --count;
}

void ClearRememberedPlaces(int list) {
  if (!ValidList(list)) return;
  // Takes the last entry each time, so nothing has to shift, and reads the count afresh because
  // the removal lowers it.
  while (RememberedPlaces().Count[static_cast<std::size_t>(list)] > 0) {
    RemoveRememberedPlace(RememberedPlaces().Count[static_cast<std::size_t>(list)], list);
  }
}

bool GetRememberedPlace(PlaceRecord& place, int n) {
  const int favourites = RememberedPlaces().Count[kFavouritePlaces];
  const int recent = RememberedPlaces().Count[kRecentPlaces];
  if (n >= 1 && n <= favourites) {
    place = Entry(kFavouritePlaces, n);
    return true;
  }
  // With 2 favourites and 3 recent places, n = 4 is recent place 2, and n = 6 is outside and
  // leaves the caller's place unchanged.
  if (n > favourites && n <= favourites + recent) {
    place = Entry(kRecentPlaces, n - favourites);
    return true;
  }
  return false;
}

int RememberedPlaceTotal() { return RememberedPlaces().Count[0] + RememberedPlaces().Count[1]; }

std::string RememberedPlaceFile(int list) { return PlacesFolder() + "Place" + std::to_string(list) + ".fil"; }

bool LoadSavePlaceList(int list, bool save) {
  if (!ValidList(list)) return false;
  const std::string path = RememberedPlaceFile(list);
  const int count = RememberedPlaces().Count[static_cast<std::size_t>(list)];
  if (save) {
    std::string bytes;
    for (int k = 1; k <= count; ++k) bytes += PlaceRecordToBytes(Entry(list, k));
    MakeFolderPath(QFileInfo(QString::fromStdString(path)).absolutePath().toStdString());
    std::string error;
    if (!WriteFileAtomically(path, bytes, &error)) {
      ShowMessage("Error saving " + path + ": " + error, kMbOk | kMbIconStop, "Halcyra");
      return false;
    }
    return true;
  }
  // The list in memory is not touched here; at start-up it is empty because the counts begin at 0.
  if (!QFile::exists(QString::fromStdString(path))) return true;  // nothing remembered yet
  std::string error;
  const auto bytes = ReadWholeFile(path, &error);
  if (!bytes) {
    ShowMessage("Error reading " + path + ": " + error, kMbOk | kMbIconStop, "Halcyra");
    return false;
  }
  // Whole records only: a truncated last record is not read as a place.
  const std::size_t records = std::min<std::size_t>(bytes->size() / kPlaceRecordStoredSize, kMaxRememberedPlaces);
  RememberedPlaceLists& lists = RememberedPlaces();
  // The count restarts at 0 and grows with each accepted record, so it covers only checked entries
  // when the loop ends early.
  lists.Count[static_cast<std::size_t>(list)] = 0;
  for (std::size_t i = 0; i < records; ++i) {
    PlaceRecord p;
    if (!PlaceRecordFromBytes(std::string_view(*bytes).substr(i * kPlaceRecordStoredSize, kPlaceRecordStoredSize), p)) {
      ShowMessage("The file " + path + " is damaged: place " + std::to_string(i + 1) +
                      " has coordinates or a time zone out of range. The places before it are kept.",
                  kMbOk | kMbIconExclamation, "Halcyra");
      // Damage ends the reading but not the load: the result stays true, and later records are not
      // read even when they are whole.
      break;
    }
    Entry(list, static_cast<int>(i + 1)) = p;
    lists.Count[static_cast<std::size_t>(list)] = static_cast<int>(i + 1);
  }
  return true;
}

PlaceRecord& DefaultPlace() {
  static PlaceRecord place = [] {
    PlaceRecord p;
    p.Place = "Adelaide";
    p.Country = "Australia";
    // South and east are negative, and so is a zone ahead of UT: 34S55 is -(34 + 55/60) = -34.917,
    // 138E35 is -138.583, and UT+9:30 is -9.5.
    p.Zone = {-9.5f, "ACST"};
    p.Latitude = -(34.0f + 55.0f / 60.0f);
    p.Longitude = -(138.0f + 35.0f / 60.0f);
    return p;
  }();
  return place;
}

void LoadDefaultPlace() {
  PlaceRecord p;
  p.Place = TrimBlanks(ReadIniString(kSection, "Place", "Adelaide"));
  p.Country = TrimBlanks(ReadIniString(kSection, "Country", "Australia"));
  const std::string zone_text = ReadIniString(kSection, "TimeZone", "ACST -9:30");
  bool failed = false;
  float hours = -9.5f;
  std::string abbreviation;
  ParseZone(zone_text, hours, abbreviation, failed, false);
  if (failed) {
    // Hours and abbreviation fall back together, so a bad text cannot leave one from the text
    // beside the other from the default.
    hours = -9.5f;
    abbreviation = "ACST";
  }
  p.Zone = {hours, TrimBlanks(abbreviation)};
  // The longitude first, then the latitude, each with its own message when it is not valid; a
  // rejected one is 0, never another place's coordinate.
  const std::string longitude_text = ReadIniString(kSection, "Longitude", "138E35");
  const std::string latitude_text = ReadIniString(kSection, "Latitude", "34S55");
  double value = 0.0;
  failed = false;
  ParseLongitude(longitude_text, value, failed);
  p.Longitude = failed ? 0.0f : static_cast<float>(value);
  value = 0.0;
  failed = false;
  ParseLatitude(latitude_text, value, failed);
  p.Latitude = failed ? 0.0f : static_cast<float>(value);
  DefaultPlace() = p;
  // The default zone and the calculation options hold copies of their own, so they are set with
  // the place here and in SaveDefaultPlace. A change to DefaultPlace() alone does not reach them.
  DefaultPlaceZone() = p.Zone;
  DriverOptions().DefaultPlace = {p.Place, p.Country, p.Longitude, p.Latitude};
}

void SaveDefaultPlace() {
  const PlaceRecord& p = DefaultPlace();
  WriteIniString(kSection, "Place", TrimBlanks(p.Place));
  WriteIniString(kSection, "Country", TrimBlanks(p.Country));
  WriteIniString(kSection, "TimeZone", ZoneText(p.Zone));
  WriteIniString(kSection, "Longitude", FormatLongitude(p.Longitude));
  WriteIniString(kSection, "Latitude", FormatLatitude(p.Latitude));
  DefaultPlaceZone() = p.Zone;
  DriverOptions().DefaultPlace = {p.Place, p.Country, p.Longitude, p.Latitude};
}

void LoadRememberedPlaces() {
  // A failed load has already shown its message, so start-up goes on with whatever was read.
  LoadSavePlaceList(kFavouritePlaces, false);
  LoadSavePlaceList(kRecentPlaces, false);
  if (RememberedPlaces().Count[kFavouritePlaces] == 0) {
    PlaceRecord p = DefaultPlace();
    // A place from the settings carries no atlas codes or zone table, so its zone has to be looked
    // up again. The mark goes on a copy and leaves the default place itself unmarked.
    p.PlaceZoneSource = kZoneSourceLookUpAgain;
    RememberPlace(p, kFavouritePlaces, 1);
  }
}

void SaveRememberedPlaces() {
  LoadSavePlaceList(kFavouritePlaces, true);
  LoadSavePlaceList(kRecentPlaces, true);
}

}  // namespace hy
