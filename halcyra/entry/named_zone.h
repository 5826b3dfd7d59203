#pragma once
// The named time zones of "TIMEZONE.FIL": one zone a line in fixed columns (mnemonic 5, full
// name 30, zone time 6), at most 65, read once at start-up into the program-wide table that zone
// fields resolve mnemonics through.
#include <optional>
#include <string>
#include <vector>

namespace hy {

constexpr int kMaxNamedZones = 65;

struct NamedZoneEntry {
  std::string mnemonic;   // 5 characters, upper-cased, blanks kept
  std::string full_name;  // 30 characters, blanks kept
  std::string zone_time;  // 6 characters, blanks kept, e.g. "-10:30" (hours west positive)
};

struct NamedZoneFileData {
  std::vector<NamedZoneEntry> zones;  // zone k of the file at index k - 1
  int count() const { return static_cast<int>(zones.size()); }
};

// The zones as read, full names included (the dialog lists them). Loading also fills the
// foundation's NamedZoneTable (mnemonic and zone time), through which ParseZone resolves
// mnemonics. The reset empties both.
NamedZoneFileData& NamedZoneDetails();
void ResetNamedZoneDetails();

// Reads TIMEZONE.FIL of the program data folder into both tables (a missing file leaves the
// table empty after the open error; a 66th line shows "Too Many Time Zones" and is ignored).
void LoadTimeZoneFile();
// The same from a given path (the start-up passes the data folder's file).
void LoadTimeZoneFileFrom(const std::string& path);

// Splits one line of the file into its three fixed columns.
NamedZoneEntry ParseNamedZoneLine(const std::string& line);

// The zone time, in hours west, of the zone whose trimmed mnemonic matches (case ignored); the
// last such zone wins, as the selection dialog preselects it. nullopt when none matches or the
// zone time cannot be read.
std::optional<double> NamedZoneHours(const std::string& mnemonic);
// Reads a zone time "-10:30" / "+5" / "5:30:15" as hours.
std::optional<double> ParseZoneTimeText(const std::string& text);

// The 1-based number of the last zone whose trimmed, upper-cased mnemonic equals the search text
// after it is trimmed, upper-cased and cut at its first blank; 0 when none.
int MatchNamedZone(const std::string& search_text);

}  // namespace hy
