#pragma once
// Chart data written out as delimited text for spreadsheets: one line per point of a calculated
// chart, with the data items the user chose, collected in memory and written to a file in one
// safe step (or handed to the clipboard) when the export ends. Numbers are always written with a
// "." whatever the user's locale, so a file reads the same everywhere.
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace hy {

struct ChartSlot;

// The kinds of exported points, in list order.
enum ExportDataKind { kExportChartPoints = 0, kExportMidpoints, kExportAsteroids, kExportArabicParts,
                      kExportFixedStars, kExportExtraBodies, kExportHouseCusps, kExportKindCount };
// The data items of a record, in list order.
enum ExportDataItem { kItemLongitude = 0, kItemLatitude, kItemRightAscension, kItemDeclination, kItemAzimuth,
                      kItemAltitude, kItemDailyTravel, kItemDirectRetro, kItemSign, kItemHouse, kItemPointType,
                      kItemChartName, kItemChartType, kExportItemCount };

std::string ExportKindText(int kind);   // "Chart Points" ... (strings 1250 to 1256)
std::string ExportItemTitle(int item);  // "Longitude" ... (strings 1270 to 1282)

// The delimiter option: 0 comma-quote, 1 tab.
constexpr int kDelimCommaQuote = 0;
constexpr int kDelimTab = 1;

// The lines written so far; `to_file` when they go to `path`, else to the clipboard.
struct ExportOutput {
  bool to_file = false;
  std::string path;
  std::string text;  // lines joined with CR LF, none after the last
  bool any_line = false;
};
// An empty path exports to the clipboard.
ExportOutput OpenExportFile(const std::string& path);
// Ends the export: a file is written whole (Windows-1252, CR LF after every line); the clipboard
// text goes to `set_clipboard`. False with `error` when the file cannot be written.
bool FinishExport(const ExportOutput& out, const std::function<void(const std::string&)>& set_clipboard,
                  std::string& error);

// A number as the records write it: up to 15 significant digits, no trailing zeros, exponent form
// (1E-05, 1E+15) below 1E-4 and from 1E15, "." as the decimal separator.
std::string ExportNumberText(double value);

using ExportField = std::variant<std::string, double, int>;
// One line of fields: texts trimmed (double quotes become apostrophes and the text is quoted with
// comma-quote), numbers bare.
void ExportDelimitedRecord(int delimiter, ExportOutput& out, const std::vector<ExportField>& fields);
void WriteColumnTitles(int delimiter, ExportOutput& out, const std::vector<int>& items);

// The position handed to a point record.
struct ExportPointPosition {
  double longitude = 0, latitude = 0, speed = 0;
};
void WritePointRecord(int delimiter, ExportOutput& out, const ChartSlot& chart, const std::string& name,
                      const std::string& abbreviation, const ExportPointPosition& position,
                      const std::vector<int>& items, const std::string& kind_text);

// The equatorial and horizon positions of an export record: the tropical longitude and latitude
// with the obliquity give right ascension and declination; the hour angle, declination and
// geographic latitude give azimuth (0 north, 90 east) and altitude.
void ExportEquatorial(double tropical_longitude, double latitude, double obliquity, double& right_ascension,
                      double& declination);
void ExportHorizon(double hour_angle, double declination, double geographic_latitude, double& azimuth,
                   double& altitude);

// Reads the asteroid selection or the extra-bodies file of the current settings once per export.
// False (after the reader's own message) when the export must end.
bool PrepareExportKind(int kind);
// The records of one kind for one chart (chart slot `slot`); `progress` shows a progress text.
void WriteKindRecords(int kind, int slot, int delimiter, ExportOutput& out, const std::vector<int>& items,
                      const std::string& status, const std::function<void(const std::string&)>& progress);

// ---- Chart text layouts: the one-line chart details a layout makes of a chart ----

// A layout: a title and a template in which {Name}, {Type}, {Date}, {Time}, {Zone}, {ZoneAbbr},
// {Latitude}, {Longitude}, {Place}, {Country}, {Source} and {Rating} stand for the chart's values.
struct ChartTextLayout {
  std::string title;
  std::string layout;
};
// The layouts of "ChartLayouts.txt" in the Settings folder ("title = template" a line); the two
// standard layouts when the file does not exist yet.
std::vector<ChartTextLayout> ReadChartTextLayouts();
bool WriteChartTextLayouts(const std::vector<ChartTextLayout>& layouts, std::string& error);
std::string ChartTextLayoutsPath();
// The chart's line in layout `number` (from 1); a number no layout has gives the built-in record
// of ten fields (name, kind, date, time, zone, zone abbreviation, latitude, longitude, place,
// country) written with the delimiter.
std::string ChartDetailsText(const ChartSlot& chart, int number, int delimiter);
// Writes that line unchanged as one line of the output.
void WriteChartDetailsLine(const ChartSlot& chart, int number, int delimiter, ExportOutput& out);

}  // namespace hy
