/*
 * Turns the fixed-width lines of TIMEZONE.FIL into a table of zones and answers lookups by
 * mnemonic. Loading empties this table and the shared NamedZoneTable together, then adds each
 * accepted line to both, so the two stay in step. A lookup goes from the mnemonic to a 1-based
 * zone number and then to the stored time text, which is parsed afresh on each call. The loader
 * uses the same parser as its filter, so a zone it stores has either a blank time or a readable
 * one.
 */
#include "halcyra/entry/named_zone.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "halcyra/entry/place_file_paths.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"

namespace hy {
namespace {

// The three columns together: 5 + 30 + 6.
constexpr std::size_t kLineWidth = 41;

}  // namespace

NamedZoneFileData& NamedZoneDetails() {
  static NamedZoneFileData table;
  return table;
}

void ResetNamedZoneDetails() {
  NamedZoneDetails() = NamedZoneFileData();
  NamedZoneTable().Entries.clear();
}

NamedZoneEntry ParseNamedZoneLine(const std::string& line) {
  // Columns are counted in the file's one-byte characters.
  std::string bytes = Utf8ToCp1252(line);
  // Pads a short line and cuts a long one, so the substr calls below never start past the end,
  // which would throw. "est" becomes a zone with a blank name and time.
  bytes.resize(kLineWidth, ' ');
  NamedZoneEntry z;
  std::string mnemonic = bytes.substr(0, 5);
  for (char& c : mnemonic) {
    // Only ASCII letters are raised; what toupper does with higher bytes depends on the C locale.
    if (static_cast<unsigned char>(c) < 0x80) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  z.mnemonic = Cp1252ToUtf8(mnemonic);
  z.full_name = Cp1252ToUtf8(bytes.substr(5, 30));
  z.zone_time = Cp1252ToUtf8(bytes.substr(35, 6));
  return z;
}

void LoadTimeZoneFileFrom(const std::string& path) {
  NamedZoneFileData& table = NamedZoneDetails();
  // Emptied before the read, so a file that cannot be opened leaves no zones of an earlier load
  // behind.
  ResetNamedZoneDetails();
  std::string error;
  auto bytes = ReadWholeFile(path, &error);
  if (!bytes) {
    ReportOpenError(path, error.empty() ? "File not found" : error);
    return;
  }
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes->size()) {
    std::size_t end = bytes->find('\n', start);
    // A last line without a line break still counts, while a break at the very end adds no empty
    // line.
    if (end == std::string::npos) end = bytes->size();
    std::string line = bytes->substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(Cp1252ToUtf8(line));
    start = end + 1;
  }
  bool damage_reported = false;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    // A zone without a time stays (it only names one); a time that is no time is damage.
    if (table.count() + 1 > kMaxNamedZones) {
      // The limit is tested before the line is looked at, so after 65 stored zones even a blank
      // line brings this message. Skipped damaged lines do not count towards it.
      ShowMessage("Timezone file " + path + " has too many entries.\r\nCurrent limit is  " +
                      std::to_string(kMaxNamedZones) + "\r\nEntries beyond this number have been ignored.",
                  kMbIconExclamation, "Too Many Time Zones");
      break;
    }
    NamedZoneEntry zone = ParseNamedZoneLine(line);
    if (!TrimBlanks(zone.zone_time).empty() && !ParseZoneTimeText(zone.zone_time)) {
      // A zone whose time is no time of day would give charts a wrong or absurd offset.
      if (!damage_reported) {
        // Only the first damaged line is named, by its place in the file with blank lines counted.
        ShowMessage("Timezone file " + path + " is damaged: line " + std::to_string(n + 1) + " (\"" +
                        TrimBlanks(zone.mnemonic) + "\") has no zone time between -24:00 and +24:00.\r\n" +
                        "Entries like it have been ignored.",
                    kMbIconExclamation, "Time Zone File Error");
        damage_reported = true;
      }
      continue;
    }
    table.zones.push_back(std::move(zone));
    // zone has been moved from by now, so the values come from the stored entry.
    NamedZoneTable().Add(table.zones.back().mnemonic, table.zones.back().zone_time);
  }
}

void LoadTimeZoneFile() {
  // The shipped file lives in the data folder's zones/ subfolder; a copy at the top wins.
  std::string path = ProgramDataFolder() + "TIMEZONE.FIL";
  if (!ReadWholeFile(path)) path = ProgramDataFolder() + "zones/TIMEZONE.FIL";
  LoadTimeZoneFileFrom(path);
}

std::optional<double> ParseZoneTimeText(const std::string& text) {
  std::string t = TrimBlanks(text);
  if (t.empty()) return std::nullopt;
  // The sign is kept apart so that it covers minutes and seconds too: "-10:30" gives 10 + 30/60 =
  // 10.5, then -10.5, and "-0:30" gives -0.5.
  double sign = 1.0;
  if (t[0] == '+' || t[0] == '-') {
    if (t[0] == '-') sign = -1.0;
    t = TrimBlanks(t.substr(1));
  }
  double parts[3] = {0, 0, 0};
  int n = 0;
  std::string cur;
  // Runs one step past the end, so the end of the text closes the last part just as a colon does.
  for (std::size_t i = 0; i <= t.size(); ++i) {
    if (i == t.size() || t[i] == ':') {
      if (cur.empty() || n >= 3) return std::nullopt;
      // Read without exceptions: ".", "5." or "1.2.3" is no number, and the whole part must be one.
      double value = 0;
      const auto [end, ec] = std::from_chars(cur.data(), cur.data() + cur.size(), value);
      if (ec != std::errc() || end != cur.data() + cur.size() || !std::isfinite(value)) return std::nullopt;
      parts[n++] = value;
      cur.clear();
    } else if (std::isdigit(static_cast<unsigned char>(t[i])) || t[i] == '.') {
      cur += t[i];
    } else {
      return std::nullopt;
    }
  }
  // No zone is a day or more away from Greenwich.
  if (parts[0] > 24 || parts[1] >= 60 || parts[2] >= 60) return std::nullopt;
  const double hours = parts[0] + parts[1] / 60.0 + parts[2] / 3600.0;
  // The check on the parts lets "24:30" through, as 24 is not above 24; its sum of 24.5 is refused
  // here.
  if (hours > 24) return std::nullopt;
  return sign * hours;
}

int MatchNamedZone(const std::string& search_text) {
  std::string key = AsciiUpper(TrimBlanks(search_text));
  if (const auto blank = key.find(' '); blank != std::string::npos) key.resize(blank);
  int matched = 0;
  const auto& zones = NamedZoneDetails().zones;
  for (std::size_t i = 0; i < zones.size(); ++i) {
    // The search goes on after a match, so of two zones with the same mnemonic the later one is
    // returned.
    if (AsciiUpper(TrimBlanks(zones[i].mnemonic)) == key) matched = static_cast<int>(i) + 1;
  }
  // Blank lines are stored as zones with a blank mnemonic, which an empty key would match.
  return key.empty() ? 0 : matched;
}

std::optional<double> NamedZoneHours(const std::string& mnemonic) {
  const int k = MatchNamedZone(mnemonic);
  if (k == 0) return std::nullopt;
  return ParseZoneTimeText(NamedZoneDetails().zones[static_cast<std::size_t>(k) - 1].zone_time);
}

}  // namespace hy
