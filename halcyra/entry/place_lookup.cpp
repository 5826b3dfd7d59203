/*
 * Finds a place by name and country and settles which zone applies to it at a given moment.
 * FindPlace asks the atlas hook when the atlas is on; otherwise it searches the current place
 * file, then the files listed for the country, then those of the country's other names. A record
 * found in a file is converted and its zone is replaced from its zone table where it has one.
 * ResolvePlaceZone repeats that work for a stored place, guided by where its zone came from.
 * Hooks, replaceable callbacks and the warning flag are process-wide state behind accessor
 * functions.
 */
#include "halcyra/entry/place_lookup.h"

#include <algorithm>
#include <cctype>

#include <QDir>
#include <QStringList>

#include "halcyra/entry/country_ini.h"
#include "halcyra/entry/illinois_rule.h"
#include "halcyra/entry/place_file.h"
#include "halcyra/entry/place_file_paths.h"
#include "halcyra/entry/zone_table.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"

namespace hy {
namespace {

// Fixed-width fields may be padded with blanks or zero bytes, so both are removed; leading blanks
// stay.
std::string TrimRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

// The list is sorted with letter case folded to lower case; the search folds the same way so that
// the two orders agree (punctuation between "Z" and "a" included).
std::string Fold(std::string s) {
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // plain char can give for bytes above 127.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Place name (without trailing blanks) begins with the given name, letter case ignored.
bool NameBeginsWith(const std::string& name, const std::string& given) {
  std::string n = Fold(TrimRight(name));
  const std::string g = Fold(given);
  // A name shorter than the given text is left as it is and so cannot match: "Dar" does not begin
  // with "Darwin". An empty given text matches every name.
  if (n.size() >= g.size()) n.resize(g.size());
  return n == g;
}

// This callback and the two below start empty, which selects the built-in behaviour; setting an
// empty function returns to it.
ZoneWarningFunction& WarningFunction() {
  static ZoneWarningFunction f;
  return f;
}
std::function<void()>& ListLoader() {
  static std::function<void()> f;
  return f;
}
std::function<void(int)>& ListSelector() {
  static std::function<void(int)> f;
  return f;
}

bool AtlasOn() {
  const auto& hooks = AtlasPlaceLookupHooks();
  // Both hooks are tested before the call because calling an empty std::function throws. Clearing
  // use_atlas is therefore enough to turn the atlas off.
  return hooks.use_atlas && hooks.main_lookup && hooks.use_atlas();
}

// The zone text of the record is only a starting value; the second step can replace it with the
// zone in force at the moment, so the order matters.
void FillFromFile(const PlaceFileRecord& file_record, const DateTimeRecord& moment, PlaceRecord& record) {
  record = PlaceRecordFromFile(file_record);
  WarnPlaceZoneUncertain(record, moment);
}

// Searches one place file of the Places folder by country and place name.
bool SearchFileByCountry(const std::string& file, const std::string& country, const std::string& place,
                         const DateTimeRecord& moment, PlaceRecord& record) {
  auto records = ReadPlaceFile(PlacesFolder() + file);
  if (!records) return false;
  for (const auto& r : *records) {
    // Only the file's side is trimmed, so the country must arrive without trailing blanks. The
    // country must match in full while the name may be a prefix, and the first match in file order
    // wins.
    if (Fold(TrimRight(r.Country)) == Fold(country) && NameBeginsWith(r.Placename, place)) {
      FillFromFile(r, moment, record);
      return true;
    }
  }
  return false;
}

// Sets found only on success and never clears it, so the caller must start with false. An empty
// current list or an unreadable record ends the search without a message.
void FindPlaceInFiles(const std::string& place, const std::string& country, const DateTimeRecord& moment,
                      PlaceRecord& record, bool& found) {
  CurrentPlaceFileState& s = CurrentPlaceFile();
  if (s.PlaceListIndex.empty()) {
    if (ListLoader()) ListLoader()();
    else BuildPlaceList();
  }
  if (s.PlaceListIndex.empty()) return;
  // The current file is searched by name alone; the country is not compared.
  const int mid = SearchPlaceList(place);
  if (mid >= 0) {
    if (ListSelector()) ListSelector()(mid);
    // The search returns a list position from 0, while the list holds record numbers from 1. In a
    // list of records 2, 3, 1, 4, position 0 leads to record 2.
    s.current_record = s.PlaceListIndex[static_cast<std::size_t>(mid)];
    auto r = ReadPlaceRecord(s.Path(), s.current_record);
    if (!r) return;
    s.buffer = *r;
    FillFromFile(*r, moment, record);
    found = true;
    return;
  }
  // Built in the form of the index entries, "australi" becoming "australi.plc", so the file
  // already searched through its list is not read again.
  const std::string current = Fold(TrimRight(s.file_name) + ".plc");
  std::vector<std::string> alternates;
  bool alternates_read = false;
  std::string c = country;
  std::size_t next_alternate = 0;
  while (true) {
    for (const std::string& f : CountryPlaceFiles(c)) {
      if (f.empty() || Fold(f) == current) continue;
      // The name being tried is passed on, not the original country, because the records carry
      // that spelling: "USA" finds records that "United States" would not.
      if (SearchFileByCountry(f, c, place, moment, record)) {
        found = true;
        return;
      }
    }
    // The other names are read once, and only after the country as given has failed; they belong
    // to the original country, so there is no search through alternates of alternates.
    if (!alternates_read) {
      alternates = CountryAlternates(country);
      alternates_read = true;
    }
    if (next_alternate >= alternates.size()) break;
    c = alternates[next_alternate++];
  }
  ShowMessage("The place name '" + place + "' was not found in any place file.", kMbIconExclamation,
              "Place Not Found");
}

}  // namespace

AtlasPlaceHooks& AtlasPlaceLookupHooks() {
  static AtlasPlaceHooks hooks;
  return hooks;
}

bool PlaceLookupUsesAtlas() { return AtlasOn(); }

void SetZoneWarningFunction(ZoneWarningFunction warn) { WarningFunction() = std::move(warn); }
void SetPlaceListLoader(std::function<void()> loader) { ListLoader() = std::move(loader); }
void SetPlaceListSelector(std::function<void(int)> selector) { ListSelector() = std::move(selector); }

std::string& PlaceCallerName() {
  static std::string name;
  return name;
}

bool& ZoneTableWarningFlag() {
  static bool on = true;
  return on;
}

// Despite its name this also updates the zone in the place: with a table, the abbreviation and
// hours are overwritten by the result of the lookup. A function set by the caller replaces all of
// it, the lookup included.
void WarnPlaceZoneUncertain(PlaceRecord& place, const DateTimeRecord& moment) {
  if (WarningFunction()) {
    WarningFunction()(place, moment);
    return;
  }
  if (place.PlaceZoneTable >= 1) {
    // The lookup works on copies that start with the zone already in the place.
    std::string abbrev = place.Zone.ZoneAbbrev;
    float hours = place.Zone.ZoneHours;
    bool verify = false;
    const auto result = LookupTimeZone(place.PlaceZoneTable, moment.Year, moment.Month, moment.Day, moment.Hour,
                                       moment.Minute, place.Longitude, abbrev, hours, verify);
    place.Zone.ZoneAbbrev = abbrev;
    place.Zone.ZoneHours = hours;
    // Tested before verify so that a missing table gets its own message and not the one about a
    // table that ends too early.
    if (result.status == ZoneLookupStatus::kTableMissing) {
      ShowMessage("The timezone lookup table #" + std::to_string(place.PlaceZoneTable) +
                      " of this place no longer exists, so its timezone is not known." + "\r\n\r\n" +
                      "Please enter the correct timezone before proceeding!",
                  kMbIconExclamation, "Time Zone Uncertain");
    } else if (verify) {
      ShowMessage(std::string("The timezone lookup table does not extend to this date, so daylight savings may or "
                              "may not be in effect for this date.") +
                      "\r\n\r\n" + "Please verify that the timezone is correct before proceeding!",
                  kMbIconExclamation, "Time Zone Uncertain");
    }
    return;
  }
  if (ZoneTableWarningFlag()) {
    const int answer = ShowMessage(std::string("There is no timezone lookup table for this location.") + "\r\n\r\n" +
                                       "Please verify that the timezone is correct before proceeding!" + "\r\n\r\n" +
                                       "Click OK if you wish to see this message again, or CANCEL to prevent it "
                                       "from appearing again.",
                                   kMbIconExclamation | kMbOkCancel, "Time Zone Uncertain");
    // Cancel silences this question for every later place until the flag is set again; the two
    // table messages above do not depend on it.
    if (answer == kIdCancel) ZoneTableWarningFlag() = false;
  }
}

// The comparison respects letter case, and a name that is not listed comes back unchanged. "WA"
// counts as Australia only when the caller says that the zone is eastern.
std::string AtlasCountryName(const std::string& country, bool eastern) {
  static const char* const states[] = {"ACT", "QLD", "NSW", "NT", "SA", "TAS", "VIC"};
  for (const char* s : states)
    if (country == s) return "Australia";
  if (country == "WA" && eastern) return "Australia";
  return country;
}

PlaceRecord PlaceRecordFromFile(const PlaceFileRecord& r) {
  PlaceRecord p;
  p.PlaceZoneSource = kZoneSourcePlaceFile;
  p.Place = TrimBlanks(r.Placename);
  p.Country = TrimBlanks(r.Country);
  double lat = 0, lon = 0;
  bool failed = false;
  ParseLatitude(TrimBlanks(r.Latitude), lat, failed);
  // The flag is cleared before each parse so that a bad latitude or longitude cannot make the zone
  // below look unreadable.
  failed = false;
  ParseLongitude(TrimBlanks(r.Longitude), lon, failed);
  p.Latitude = static_cast<float>(lat);
  p.Longitude = static_cast<float>(lon);
  float hours = 0;
  std::string abbrev;
  failed = false;
  ParseZone(TrimBlanks(r.TimezoneEntry), hours, abbrev, failed, false);
  // If the zone text cannot be read, the zone keeps its initial values; the table number is still
  // taken over, so a table can supply the zone later.
  if (!failed) {
    p.Zone.ZoneHours = hours;
    p.Zone.ZoneAbbrev = TrimRight(abbrev);
  }
  p.PlaceZoneTable = r.PlaceZoneTable;
  return p;
}

// Returns the list position from 0 of an entry whose name begins with the given text, or -1. The
// list must be sorted with case folded, as the halving relies on it in city-first order.
int SearchPlaceList(const std::string& place) {
  const CurrentPlaceFileState& s = CurrentPlaceFile();
  const int count = static_cast<int>(s.PlaceListText.size());
  const std::string key = Fold(TrimBlanks(place));
  const std::size_t len = key.size();
  auto name_part = [&](int k) {
    // An entry is two parts joined by a tab, and the name is the first or the second depending on
    // the list order.
    std::string text = Fold(TrimBlanks(s.PlaceListText[static_cast<std::size_t>(k)]));
    const auto tab = text.find('\t');
    if (tab != std::string::npos)
      text = s.order == PlaceNameOrder::kCountryFirst ? text.substr(tab + 1) : text.substr(0, tab);
    return text;
  };
  if (count == 0) return -1;
  if (s.order == PlaceNameOrder::kCountryFirst) {
    // Sorted by country: the names are in no order a binary search could use.
    for (int k = 0; k < count; ++k) {
      std::string part = name_part(k);
      if (part.size() >= len) part.resize(len);
      if (part == key) return k;
    }
    return -1;
  }
  // Positions 1..count as in the list; the first middle is taken inside the range, so that a
  // one-entry list reads its only entry.
  int lo = 1, hi = count;
  bool narrowed = false;
  while (lo <= hi) {
    const int mid = lo + (hi - lo) / 2;
    // This is the length of the whole entry, country included, so an entry with a country counts
    // as longer than the key even when the name is an exact match.
    const std::size_t n = TrimBlanks(s.PlaceListText[static_cast<std::size_t>(mid - 1)]).size();
    std::string part = name_part(mid - 1);
    // Cutting the name to the key's length turns the comparison into a prefix test: "bendigo"
    // becomes "ben" for the key "ben".
    if (part.size() >= len) part.resize(len);
    const int cmp = part.compare(key);
    if (cmp < 0) {
      lo = mid + 1;
    } else if (cmp > 0) {
      hi = mid - 1;
    } else if (n > len && !narrowed) {
      // The first match is kept as the upper end while an earlier one is sought. For "Perth" at
      // positions 6 and 7 of 8, the search hits 6, rejects 5 and returns index 5. Entries below a
      // match are smaller or match too, so it cannot be lost. Narrowing happens only once;
      // otherwise lo = hi = mid would loop for ever.
      hi = mid;
      narrowed = true;
    } else {
      return mid - 1;
    }
  }
  return -1;
}

void FindPlace(const std::string& place, const std::string& country, const DateTimeRecord& moment,
               PlaceRecord& record, bool& found) {
  found = false;
  if (AtlasOn()) {
    bool chose_country = false;
    PlaceRecord looked;
    // The atlas gets one text such as "Hobart, Australia", with Australian state names replaced by
    // the country.
    found = AtlasPlaceLookupHooks().main_lookup(place + ", " + AtlasCountryName(country, DefaultZoneIsEast7To14()),
                                                moment, looked, chose_country);
    if (found) {
      looked.Country = TrimRight(looked.Country);
      looked.Zone.ZoneAbbrev = TrimRight(looked.Zone.ZoneAbbrev);
      if (looked.Country == "United Kingdom" && looked.Zone.ZoneAbbrev == "UT") looked.Zone.ZoneAbbrev = "GMT";
      // The caller's own country text is kept unless the user chose a country, so "TAS" does not
      // turn into "Australia" in the record.
      if (!chose_country) looked.Country = country;
    }
    // The record is overwritten even when nothing was found, so a caller that needs the old one
    // must pass a copy.
    record = looked;
    return;
  }
  FindPlaceInFiles(place, country, moment, record, found);
}

// Looks for the place in all place files, in file name order, and takes the zone from its table.
// The first matching entry with a table decides: if its lookup fails the result is false and no
// later entry is tried. The zone is written only on success.
bool PlaceFileZoneInForce(const PlaceRecord& place, const DateTimeRecord& moment, ZoneRecord& zone) {
  const QStringList files =
      QDir(QString::fromStdString(PlacesFolder())).entryList(QStringList() << "*.plc", QDir::Files, QDir::Name);
  const std::string name = Fold(TrimBlanks(place.Place));
  const std::string country = Fold(TrimBlanks(place.Country));
  for (const QString& file : files) {
    const auto records = ReadPlaceFile(PlacesFolder() + file.toStdString(), false);
    if (!records) continue;
    for (const PlaceFileRecord& r : *records) {
      // Here the full name has to match, not just its beginning, and entries without a table are
      // passed over.
      if (r.PlaceZoneTable < 1 || Fold(TrimRight(r.Placename)) != name) continue;
      const std::string file_country = TrimRight(r.Country);
      // The file may name a state where the place names the country, so "TAS" in the file also
      // matches "Australia".
      if (Fold(file_country) != country && Fold(AtlasCountryName(file_country, true)) != country) continue;
      std::string abbreviation = place.Zone.ZoneAbbrev;
      float hours = place.Zone.ZoneHours;
      bool verify = false;
      const auto result = LookupTimeZone(r.PlaceZoneTable, moment.Year, moment.Month, moment.Day, moment.Hour,
                                         moment.Minute, place.Longitude, abbreviation, hours, verify);
      // A date beyond the end of the table still counts as an answer; the other failures do not.
      if (result.status != ZoneLookupStatus::kOk && result.status != ZoneLookupStatus::kBeyondTable) return false;
      zone.ZoneAbbrev = TrimRight(abbreviation);
      zone.ZoneHours = hours;
      return true;
    }
  }
  return false;
}

// Gives the zone for a moment according to the source noted in the record. The record itself is
// replaced only when a new search finds the place; otherwise just the zone output changes. The
// message is written only on failure, and found_again may be null.
void ResolvePlaceZone(PlaceRecord& record, const DateTimeRecord& moment, ZoneRecord& zone, bool& failed,
                      std::string& message, bool* found_again) {
  failed = false;
  if (found_again) *found_again = true;
  switch (record.PlaceZoneSource) {
    case kZoneSourceLookUpAgain: {
      bool found = false;
      // The search gets a copy because it can overwrite its record without finding anything.
      PlaceRecord again = record;
      FindPlace(TrimBlanks(record.Place), TrimBlanks(record.Country), moment, again, found);
      if (found) record = again;
      if (found_again) *found_again = found;
      zone = record.Zone;
      zone.ZoneAbbrev = TrimRight(zone.ZoneAbbrev);
      break;
    }
    case kZoneSourcePlaceFile: {
      // Only a table number of exactly 0 starts a new search by name, which may bring in a record
      // that has a table.
      if (record.PlaceZoneTable == 0) {
        // Looked up in the place files even when the atlas option is on.
        auto& hooks = AtlasPlaceLookupHooks();
        // The setting is put aside for the length of the search and restored right after it, since
        // the hooks are shared by the process.
        auto saved = hooks.use_atlas;
        hooks.use_atlas = nullptr;
        bool found = false;
        PlaceRecord again = record;
        FindPlaceInFiles(TrimBlanks(record.Place), TrimBlanks(record.Country), moment, again, found);
        hooks.use_atlas = saved;
        if (found) record = again;
        if (found_again) *found_again = found;
      }
      zone = record.Zone;
      if (record.PlaceZoneTable < 1) break;  // no table: the stored zone stands
      bool verify = false;
      LookupTimeZone(record.PlaceZoneTable, moment.Year, moment.Month, moment.Day, moment.Hour, moment.Minute,
                     record.Longitude, zone.ZoneAbbrev, zone.ZoneHours, verify);
      // The lookup starts from the stored zone, and its verify flag becomes the failure, so a date
      // the table does not cover is reported as well.
      failed = verify;
      break;
    }
    case kZoneSourceAtlas: {
      const auto& hooks = AtlasPlaceLookupHooks();
      // A missing hook counts as failure, and the test comes first so that an empty function is
      // not called.
      failed = !hooks.zone_change ||
               !hooks.zone_change(moment, record.FirstAtlasCode, record.SecondAtlasCode, record.Longitude, zone);
      // Runs only after success, because it judges the hours that the hook has just filled in.
      if (!failed) WarnIfIllinoisStandardTime(record.Country, moment, zone.ZoneHours);
      break;
    }
    default:
      failed = true;
  }
  if (failed) message = "Unable to find required timezone table data entry. You may need to check the timezone.";
}

}  // namespace hy
