#pragma once
// The ephemeris generator: a table of chosen points at a fixed step over a period (longitude,
// latitude, right ascension, declination, daily motion, day of the week, sidereal time), its
// settings, its export for spreadsheets and text, and the page layout of its printout.
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace hy {

// The generator dialog's choices, kept in section "Ephemeris Generator" of the main settings.
struct EphemerisSettings {
  std::string Date1, Date2, Time1, Time2;  // start and end, local time of the zone
  std::string TimeZone = "GMT +0:00";
  std::string Points = "outers";  // transiting-points file (".trp"), no folder or extension
  std::string Extras;             // extra transiting points file (".etp"), may be empty
  double Every = 1;               // step, in Units
  int Units = 2;                  // 0 Years, 1 Months, 2 Days, 3 Hours, 4 Minutes
  int Zodiac = 0;                 // zodiac code - 1
  bool Geocentric = true;
  bool TrueNode = true;
  bool SecondsOfArc = false;      // else minutes of arc
  bool DecimalDegrees = false;    // else zodiacal notation
  // Longitude, Latitude, Right Ascension, Declination, Daily Motion, Day of Week, Sidereal Time.
  std::array<bool, 7> Items{true, false, false, false, false, false, false};
};

inline constexpr const char* kEphemerisSection = "Ephemeris Generator";
extern const char* const kEphemerisUnitNames[5];
extern const char* const kEphemerisItemNames[7];

// The stored settings; missing keys give the first day of the given month and of the next one at
// midnight, one day a step, longitude only, and "outers" when no points file is named.
EphemerisSettings LoadEphemerisSettings(int month, int year);
void SaveEphemerisSettings(const EphemerisSettings& settings);

// The table as the viewer shows it: row 0 the header (cells may hold line breaks "\r\n"), then
// one row per moment. Alignment per column: 0 left, 1 right, 2 centre.
struct EphemerisTable {
  std::vector<std::vector<std::string>> Cells;
  std::vector<int> Alignment;
  bool DecimalNotation = false;  // the notation of the run that made the table
  int Columns() const { return Cells.empty() ? 0 : static_cast<int>(Cells[0].size()); }
  int Rows() const { return static_cast<int>(Cells.size()); }
};

// Where the table's charts are cast: the default place, or the first selected chart's.
struct EphemerisPlace {
  double Longitude = 0;  // degrees, west positive
  double Latitude = 51.4769;
};

enum class EphemerisOutcome {
  kComplete,
  kStopped,    // the viewer's Stop: the rows so far stay
  kInvalid,    // a bad date, time, zone, period or step: a message was shown, no table
  kTruncated,  // the row limit was reached: the rows so far stay, with a message
};

struct EphemerisRunHooks {
  // Called on the first 30 rows and on every tenth after, with the percentage done; returns
  // true when the user asked to stop.
  std::function<bool(int percent)> Yield;
  // Called once the header row is made, before the first moment is computed.
  std::function<void(const EphemerisTable&)> Started;
  int RowLimit = 200000;
  // Library calls made, for the benchmark: equatorial coordinates computed per row or not.
  bool* EquatorialUsed = nullptr;
};

// Reads the period and step of `settings`: the start date, time and zone, the end date and time,
// the duration, the step. The first fault is reported with its parser's own message: false.
bool CheckEphemerisSettings(const EphemerisSettings& settings);

// Makes the table. The zodiac names come from `zodiac_name(code)`.
EphemerisOutcome GenerateEphemeris(const EphemerisSettings& settings, const EphemerisPlace& place,
                                   EphemerisTable& table, const EphemerisRunHooks& hooks = {});

// --- Export ---

// True when the text, without tabs, double quotes, commas and blanks, is empty.
bool IsBlankText(const std::string& text);
// The file text of a table: ".csv" rules when `csv`, else ".asc" rules; lines end in CR LF.
// `version` is the program's version text for the title line of a ".csv".
std::string EphemerisExportText(const EphemerisTable& table, bool csv, const std::string& version);
// Writes the export through an atomic rewrite; false with `error` when it could not be written.
bool ExportEphemeris(const EphemerisTable& table, const std::string& path, const std::string& version,
                     std::string& error);
// True when `path`'s extension is exactly "csv" (the only one that gets the spreadsheet rules).
bool IsCsvExportPath(const std::string& path);

// --- Printing ---

// One band of columns printed together, column 0 repeated at its left.
struct EphemerisBand {
  int First = 1, Last = 1;
  double Width = 0;  // column 0 plus the band's columns
};
// Splits columns 1.. into bands that fit `page_width` beside column 0 (a column wider than the
// page forms a band of its own).
std::vector<EphemerisBand> EphemerisBands(const std::vector<double>& column_widths, double page_width);
// Pages the bands need with `lines_per_page` lines a page (7 kept for the header and rules).
int EphemerisPageCount(const std::vector<EphemerisBand>& bands, int data_rows, int lines_per_page);

}  // namespace hy
