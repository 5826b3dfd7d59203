/*
 * Keeps the user's own places in one table in memory and moves them to and from kvpa.dat. Adding
 * and deleting change only the table; the file follows when WritePersonalAtlas is called. The
 * loaded flag links reading and writing: it is set when the file was read to its end or did not
 * exist, and without it an existing file is not overwritten. Text is UTF-8 in memory and code page
 * 1252 on disk. A place is known by its name and country together, with case ignored.
 */
#include "halcyra/entry/personal_atlas.h"

#include <QFileInfo>
#include <QString>

#include <cmath>
#include <unordered_map>
#include <utility>

#include "halcyra/entry/place_file_paths.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"

namespace hy {

namespace {
const char* const kReplaceQuestion =
    "This place already exists in the personal atlas. Do you want to replace it?\r\n\r\nChoose OK to replace "
    "it\r\nChoose CANCEL to leave the existing entry unchanged.";
}  // namespace

namespace {

// Counts characters, not bytes: "Zürich" has 7 bytes but 6 characters and gets 14 blanks. Cutting
// to 20 first keeps the subtraction from going below zero.
std::string Pad20(const std::string& text) {
  std::string out = Utf8Left(TrimBlanks(text), 20);
  out.append(20 - Utf8Length(out), ' ');
  return out;
}

// General number format, always with ".", whatever the user's locale.
std::string GeneralNumber(double value) { return QString::number(value, 'g', 7).toStdString(); }

// Empty items are kept, so a line with five tabs gives six items whatever stands between them, and
// an empty line gives one.
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> out;
  std::string::size_type start = 0;
  while (true) {
    const auto tab = line.find('\t', start);
    out.push_back(TrimBlanks(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start)));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return out;
}

// Both 0 and -20000 stand for having no atlas code.
bool IsCode(std::int16_t code) { return code != kNoAtlasZoneCode && code != 0; }

}  // namespace

std::vector<PersonalAtlasEntry>& PersonalAtlasTable() {
  static std::vector<PersonalAtlasEntry> table;
  return table;
}

std::string PersonalAtlasPath() { return PlacesFolder() + "kvpa.dat"; }

bool& PersonalAtlasLoaded() {
  static bool loaded = false;
  return loaded;
}

std::string PersonalAtlasLine(const PersonalAtlasEntry& e) {
  const PlaceRecord& p = e.place;
  std::string line = Pad20(p.Place) + "\t" + Pad20(p.Country) + "\t" + GeneralNumber(p.Latitude) + "\t" +
                     GeneralNumber(p.Longitude) + "\t" + std::to_string(p.SecondAtlasCode) + "\t" +
                     std::to_string(p.FirstAtlasCode);
  // Only a fixed zone adds these two fields, so a written line has six or eight of them, the two
  // counts the parser accepts.
  if (e.fixed_zone) line += "\t" + GeneralNumber(p.Zone.ZoneHours) + "\t" + TrimBlanks(p.Zone.ZoneAbbrev);
  return line;
}

bool ParsePersonalAtlasLine(const std::string& line, PersonalAtlasEntry& e) {
  const std::vector<std::string> items = SplitTabs(line);
  if (items.size() != 6 && items.size() != 8) return false;
  // Cleared only once the field count is right. A later range failure leaves the entry partly
  // filled, so callers must not use it after false.
  e = {};
  PlaceRecord& p = e.place;
  p.Place = Utf8Left(items[0], 20);
  p.Country = Utf8Left(items[1], 20);
  // Numbers outside their range are damage (and would not even fit the record's fields).
  const double latitude = ParseNumber(items[2]), longitude = ParseNumber(items[3]);
  const double second = ParseNumber(items[4]), first = ParseNumber(items[5]);
  // Tested while still double, because converting a value such as 1e300 to the smaller fields
  // would be undefined.
  if (std::fabs(latitude) > 90 || std::fabs(longitude) > 180 || std::fabs(second) > 32767 || std::fabs(first) > 32767)
    return false;
  p.Latitude = static_cast<float>(latitude);
  p.Longitude = static_cast<float>(longitude);
  p.SecondAtlasCode = static_cast<std::int16_t>(std::lround(second));
  p.FirstAtlasCode = static_cast<std::int16_t>(std::lround(first));
  // Only real codes make an atlas zone source; -20000 means none.
  p.PlaceZoneSource = IsCode(p.FirstAtlasCode) && IsCode(p.SecondAtlasCode) ? kZoneSourceAtlas : kZoneSourceLookUpAgain;
  // The zone fields count only when both codes are -20000; beside any other code they are ignored.
  // A six-field line with both codes -20000 is accepted but stays without a fixed zone.
  if (items.size() == 8 && p.FirstAtlasCode == kNoAtlasZoneCode && p.SecondAtlasCode == kNoAtlasZoneCode) {
    e.fixed_zone = true;
    const double hours = ParseNumber(items[6]);
    if (std::fabs(hours) > 24) return false;
    p.Zone.ZoneHours = static_cast<float>(hours);
    p.Zone.ZoneAbbrev = Utf8Left(items[7], 5);
  }
  return true;
}

bool ReadPersonalAtlas() {
  PersonalAtlasTable().clear();
  // Dropped before anything can fail, so each early return below leaves an existing file protected
  // from WritePersonalAtlas.
  PersonalAtlasLoaded() = false;
  const std::string path = PersonalAtlasPath();
  // Tells a missing file, which is a valid empty atlas, from one that exists but cannot be read,
  // which is an error.
  if (!QFileInfo::exists(QString::fromStdString(path))) {
    PersonalAtlasLoaded() = true;
    return true;
  }
  std::string error;
  const std::optional<std::string> bytes = ReadWholeFile(path, &error);
  auto report = [&](const std::string& why) {
    ShowMessage("Error during file read:\r\n\r\n" + path + "\r\n\r\n" + why, kMbOk | kMbIconStop, "Error");
    return false;
  };
  if (!bytes) return report(error.empty() ? ErrorDescription(53) : error);
  const std::string text = Cp1252ToUtf8(*bytes);
  std::string::size_type start = 0;
  int line_number = 0;
  // Places are matched through an index (a file of many thousand lines reads in linear time), and
  // places the file holds more than once are settled with one question for all of them.
  auto& table = PersonalAtlasTable();
  std::unordered_map<std::string, std::size_t> index;
  std::vector<std::pair<std::size_t, PersonalAtlasEntry>> repeated;
  while (start < text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Blank lines that end the file are no damage.
    if (TrimBlanks(line).empty() && text.find_first_not_of(" \t\r\n", start) == std::string::npos) break;
    // A blank line that gets this far has more text after it. It splits into one item, fails the
    // parse and ends the reading.
    PersonalAtlasEntry entry;
    // Returning here also drops the repeated places gathered so far without a question; their
    // first entries stay in the table.
    if (!ParsePersonalAtlasLine(line, entry))
      return report("Line " + std::to_string(line_number) + " does not hold the six fields of a place.");
    entry.place.Place = TrimBlanks(entry.place.Place);
    entry.place.Country = TrimBlanks(entry.place.Country);
    // The line break between the two names keeps different pairs apart, as "AB" + "C" and "A" +
    // "BC" would otherwise give the same key. No name holds one, since the text was split at line
    // breaks.
    const std::string key = QString::fromStdString(entry.place.Place + '\n' + entry.place.Country)
                                .toCaseFolded()
                                .toStdString();
    // The position stored is the one the entry takes if it is pushed next. For a known key nothing
    // is inserted and at points to the first entry's position.
    const auto [at, added] = index.emplace(key, table.size());
    if (added) {
      table.push_back(entry);
    } else {
      repeated.emplace_back(at->second, entry);
    }
  }
  if (!repeated.empty()) {
    // One repeated place gets the question an added place gets. Several get one question for all:
    // a question per repeated line would hold the start for each of them (a file merged twice
    // repeats every place).
    const int answer = ShowMessage(
        repeated.size() == 1
            ? kReplaceQuestion
            : std::to_string(repeated.size()) +
                  " places appear more than once in the personal atlas. Do you want the later entries to replace "
                  "the earlier ones?\r\n\r\nChoose OK to replace them\r\nChoose CANCEL to keep the earlier "
                  "entries unchanged.",
        kMbOkCancel | kMbIconExclamation, "Halcyra");
    if (answer != kIdCancel) {
      // Applied in file order, so for a place given three times the last line wins. Each
      // replacement takes the first entry's position, and the file keeps its repeated lines until
      // the next write.
      for (auto& [position, entry] : repeated) table[position] = std::move(entry);
    }
  }
  PersonalAtlasLoaded() = true;
  return true;
}

// Without a file the write goes ahead even if nothing was ever read, so a first place can be
// saved.
bool WritePersonalAtlas() {
  // A table that does not hold the whole file would replace the user's places with a part of them.
  if (!PersonalAtlasLoaded() && QFileInfo::exists(QString::fromStdString(PersonalAtlasPath()))) {
    ShowMessage("The personal atlas " + PersonalAtlasPath() +
                    " could not be read whole, so it is not rewritten: no place in it is lost. Correct or move the "
                    "file and restart Halcyra to change the personal atlas.",
                kMbOk | kMbIconStop, "Error");
    return false;
  }
  std::string text;
  for (const PersonalAtlasEntry& e : PersonalAtlasTable()) text += PersonalAtlasLine(e) + "\r\n";
  // The Places folder may not exist yet when the first place is saved.
  EnsureFolder(PlacesFolder());
  std::string error;
  if (!WriteFileAtomically(PersonalAtlasPath(), Utf8ToCp1252(text), &error)) {
    ShowMessage("Error during file write:\r\n\r\n" + PersonalAtlasPath() + "\r\n\r\n" + error, kMbOk | kMbIconStop,
                "Error");
    return false;
  }
  return true;
}

bool AddToPersonalAtlas(const PersonalAtlasEntry& entry) {
  PersonalAtlasEntry e = entry;
  e.place.Place = TrimBlanks(e.place.Place);
  e.place.Country = TrimBlanks(e.place.Country);
  auto& table = PersonalAtlasTable();
  int marked = -1;
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (CompareTextNoCase(TrimBlanks(table[i].place.Place), e.place.Place) == 0 &&
        CompareTextNoCase(TrimBlanks(table[i].place.Country), e.place.Country) == 0) {
      // The table is not touched until the loop is over, so Cancel leaves it as it was.
      const int answer = ShowMessage(kReplaceQuestion, kMbOkCancel | kMbIconExclamation, "Halcyra");
      if (answer == kIdCancel) return false;
      marked = static_cast<int>(i);
    }
  }
  // A replaced entry keeps its position in the table; a new one goes to the end.
  if (marked >= 0) table[static_cast<std::size_t>(marked)] = e;
  else table.push_back(e);
  return true;
}

void DeletePersonalAtlasEntry(int index) {
  auto& table = PersonalAtlasTable();
  // An index outside the table is ignored. Entries after the deleted one move down by one, so
  // indexes held by a caller must be renewed.
  if (index >= 0 && index < static_cast<int>(table.size())) table.erase(table.begin() + index);
}

// Leaves entry unchanged when nothing matches.
bool FindPersonalAtlasPlace(const std::string& name, const std::string& country, PersonalAtlasEntry& entry) {
  for (const PersonalAtlasEntry& e : PersonalAtlasTable()) {
    if (CompareTextNoCase(TrimBlanks(e.place.Country), TrimBlanks(country)) == 0 &&
        CompareTextNoCase(TrimBlanks(e.place.Place), TrimBlanks(name)) == 0) {
      entry = e;
      return true;
    }
  }
  return false;
}

}  // namespace hy
