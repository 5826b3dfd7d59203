/*
 * Builds chart data as delimited text in memory, then hands it to a file or the clipboard. One
 * ExportOutput carries a whole run: OpenExportFile settles where it goes, the record writers
 * append to its text, and FinishExport delivers it in one piece. Point records of each kind meet
 * in WritePointRecord, which lays out the chosen items, and then in ExportDelimitedRecord, which
 * joins them. PrepareExportKind has to run before WriteKindRecords for asteroids and extra bodies,
 * since those are taken from shared tables. Chart details take a separate path: a user layout from
 * a settings text file, or a fixed record when no layout has the requested number.
 */
#include "halcyra/userfiles/chart_export.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "halcyra/calc/asteroids.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_record.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/coordinates.h"
#include "halcyra/calc/extra_point_files.h"
#include "halcyra/calc/extra_points.h"
#include "halcyra/calc/house_systems.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/point_order.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/chartfiles/chart_database.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/degree_math.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/resource_strings.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/program/main_settings.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"

namespace hy {
namespace {

// Without a null character find gives npos, and substr then keeps the whole string.
std::string CutAtNull(const std::string& s) { return s.substr(0, s.find('\0')); }

std::string PointsFile(const std::string& base, const char* extension) {
  return FolderPath(kFolderPointsColors) + TrimBlanks(base) + extension;
}

// Replaces {Token} by its value; unknown tokens stay as typed.
std::string FillLayout(const std::string& layout, const ChartSlot& chart) {
  const ChartRecord& r = chart.Record;
  const ChartDetails& d = r.Details;
  // The flag tells an empty value from an unknown token: a chart without a place turns {Place}
  // into nothing, while {Plaice} stays in the text.
  auto value = [&](const std::string& token, bool& known) -> std::string {
    known = true;
    if (token == "Name") return ChartNameOrDefault(r);
    if (token == "Type") return ChartKindName(r.ChartType, r.Method, 0);
    if (token == "Date") return DateText(d.Moment, d.CalendarFlag);
    if (token == "Time") return TimeText(d.Moment);
    if (token == "Zone") return ExportNumberText(static_cast<double>(d.Zone.ZoneHours));
    if (token == "ZoneAbbr") return TrimBlanks(d.Zone.ZoneAbbrev);
    if (token == "Latitude") return FormatLatitude(d.Latitude);
    if (token == "Longitude") return FormatLongitude(d.Longitude);
    if (token == "Place") return TrimBlanks(d.Place);
    if (token == "Country") return TrimBlanks(d.Country);
    if (token == "Source") return TrimBlanks(r.Source);
    if (token == "Rating") return TrimBlanks(r.Rating);
    known = false;
    return {};
  };
  std::string line;
  for (std::size_t i = 0; i < layout.size();) {
    // A brace that is never closed gives npos here and is copied like any other character.
    const std::size_t close = layout[i] == '{' ? layout.find('}', i) : std::string::npos;
    if (close != std::string::npos) {
      bool known = false;
      const std::string v = value(layout.substr(i + 1, close - i - 1), known);
      if (known) {
        line += v;
        i = close + 1;
        continue;
      }
    }
    // After an unknown token only its opening brace is copied and the scan moves on by one
    // character, so a known token inside it is still found: "{x{Name}" gives "{x" and then the
    // chart's name. Inserted values are not scanned again, so braces in a chart's name stay as
    // they are.
    line += layout[i++];
  }
  return line;
}

}  // namespace

// Kind names are consecutive entries of string 1200 from 50 on, so kind 3 reads entry 53. The
// order of the kind constants must match the table; a kind out of range gives an empty text.
std::string ExportKindText(int kind) {
  return kind >= 0 && kind < kExportKindCount ? GetResString(1200, 50 + kind) : std::string();
}

// As for the kinds, but from entry 70: item 4 reads entry 74.
std::string ExportItemTitle(int item) {
  return item >= 0 && item < kExportItemCount ? GetResString(1200, 70 + item) : std::string();
}

// Only the destination is settled here; no file is touched until FinishExport. A blank path means
// the clipboard.
ExportOutput OpenExportFile(const std::string& path) {
  ExportOutput out;
  out.path = TrimBlanks(path);
  out.to_file = !out.path.empty();
  // A bare name typed into the box goes to Reports & Graphics, not to whatever folder the program
  // was started from.
  if (out.to_file && out.path.find('/') == std::string::npos) out.path = FolderPath(kFolderReports) + out.path;
  return out;
}

// The clipboard gets the text as it was built, without a final line break, and that branch returns
// true even when no callback is set. A file gets Windows-1252 bytes and a closing CR LF if a
// record was written, so an export without records makes an empty file. False and an error text
// can come only from the file write.
bool FinishExport(const ExportOutput& out, const std::function<void(const std::string&)>& set_clipboard,
                  std::string& error) {
  if (!out.to_file) {
    if (set_clipboard) set_clipboard(out.text);
    return true;
  }
  const std::string bytes = Utf8ToCp1252(out.text) + (out.any_line ? "\r\n" : "");
  return WriteFileAtomically(out.path, bytes, &error);
}

// Fifteen significant digits hide the rounding noise of binary fractions: 0.1 + 0.2 is written as
// 0.3. Infinity and NaN become 0, so the column always holds a number. The buffer is far longer
// than the longest such number, so the conversion cannot run out of room.
std::string ExportNumberText(double value) {
  if (!std::isfinite(value)) return "0";
  char buffer[64];
  // to_chars ignores the locale: the decimal separator is always ".".
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  std::string text(buffer, result.ptr);
  const std::size_t e = text.find('e');
  if (e != std::string::npos) {
    text[e] = 'E';
    // At least two exponent digits, as 1E-05 and 1E+15.
    const std::size_t digits = e + 2;
    if (text.size() - digits < 2) text.insert(digits, "0");
  }
  // Negative zero is the one value that prints as "-0"; a tiny negative number keeps its sign and
  // exponent.
  if (text == "-0") text = "0";
  return text;
}

// Appends one record. With commas, texts are quoted and their inner double quotes become single
// ones, so the text Sun "A" followed by 12.5 and 3 gives "Sun 'A'",12.5,3. With tabs, texts go in
// unquoted. Numbers are never quoted, and a delimiter other than kDelimTab means commas.
void ExportDelimitedRecord(int delimiter, ExportOutput& out, const std::vector<ExportField>& fields) {
  std::string line;
  bool first = true;
  for (const ExportField& field : fields) {
    if (!first) line += delimiter == kDelimTab ? "\t" : ",";
    first = false;
    if (const auto* text = std::get_if<std::string>(&field)) {
      std::string t = TrimBlanks(CutAtNull(*text));
      if (delimiter == kDelimTab) {
        line += t;
      } else {
        std::replace(t.begin(), t.end(), '"', '\'');
        line += "\"" + t + "\"";
      }
    } else if (const auto* number = std::get_if<double>(&field)) {
      line += ExportNumberText(*number);
    } else {
      line += std::to_string(std::get<int>(field));
    }
  }
  // The break goes in front of a record, not after it, so the text never ends in one. The flag is
  // used rather than a test for empty text because a first record may itself be empty and still
  // counts as a line.
  if (out.any_line) out.text += "\r\n";
  out.text += line;
  out.any_line = true;
}

// The two leading titles stand over the name and abbreviation that WritePointRecord puts first.
// The records must be written with the same item list in the same order, or titles and values no
// longer line up.
void WriteColumnTitles(int delimiter, ExportOutput& out, const std::vector<int>& items) {
  std::vector<ExportField> fields{GetResString(1200, 15), GetResString(1200, 16)};
  for (int item : items) fields.emplace_back(ExportItemTitle(item));
  ExportDelimitedRecord(delimiter, out, fields);
}

// All angles are in degrees. The longitude has to be tropical, counted from the equinox, because
// the turn by the obliquity is made about that direction; WritePointRecord takes the zodiac offset
// off first.
void ExportEquatorial(double tropical_longitude, double latitude, double obliquity, double& right_ascension,
                      double& declination) {
  TransformCoordinatesEx(tropical_longitude, latitude, SinD(obliquity), CosD(obliquity), right_ascension,
                         declination);
}

void ExportHorizon(double hour_angle, double declination, double geographic_latitude, double& azimuth,
                   double& altitude) {
  // HorizonPosition takes a right ascension and the RAMC: an RAMC equal to the hour angle and a
  // right ascension of 0 give that hour angle.
  HorizonPosition(0.0, declination, hour_angle, geographic_latitude, azimuth, altitude);
}

// Writes name and abbreviation, then one field per entry of items in the caller's order. An item
// the switch does not know adds no field and would shift the columns after it, so a new item needs
// a case here as well as a title.
void WritePointRecord(int delimiter, ExportOutput& out, const ChartSlot& chart, const std::string& name,
                      const std::string& abbreviation, const ExportPointPosition& p, const std::vector<int>& items,
                      const std::string& kind_text) {
  std::vector<ExportField> fields{TrimBlanks(name), TrimBlanks(abbreviation)};
  const bool geocentric = chart.Record.Coordinates == 1;
  double ra = 0, decl = 0, azimuth = 0, altitude = 0;
  bool have_horizon = false;
  // Right ascension, declination, azimuth and altitude come from one calculation. It runs at the
  // first item that needs it and at most once per record; a record without these items skips it.
  auto horizon = [&] {
    if (have_horizon) return;
    have_horizon = true;
    // Chart longitudes include the zodiac offset, so taking it off gives the tropical one:
    // longitude 350 with offset -24 gives 374, which wraps to 14.
    const double tropical = FMod(p.longitude - chart.ZodiacOffset, 360.0);
    ExportEquatorial(tropical, p.latitude, chart.Obliquity, ra, decl);
    // The hour angle is the RAMC less the right ascension: 10 less 350 is -340, which is the same
    // angle as 20.
    ExportHorizon(Norm180(chart.RAMC - ra), decl, chart.LatitudeUsed, azimuth, altitude);
  };
  for (int item : items) {
    switch (item) {
      case kItemLongitude: fields.emplace_back(p.longitude); break;
      case kItemLatitude: fields.emplace_back(p.latitude); break;
      case kItemRightAscension:
      case kItemDeclination:
      case kItemAzimuth:
      case kItemAltitude:
        // These four values are given only for geocentric charts. The "n/a" text fills the field
        // so that later columns stay in place.
        if (!geocentric) {
          fields.emplace_back(std::string("n/a"));
          break;
        }
        horizon();
        fields.emplace_back(item == kItemRightAscension ? ra
                            : item == kItemDeclination ? decl
                            : item == kItemAzimuth     ? azimuth
                                                       : altitude);
        break;
      case kItemDailyTravel: fields.emplace_back(p.speed); break;
      // A speed of exactly 0 counts as direct, so house cusps and fixed stars, which are passed
      // with speed 0, show D.
      case kItemDirectRetro: fields.emplace_back(std::string(p.speed < 0 ? "R" : "D")); break;
      case kItemSign: fields.emplace_back(SignOfLongitude(p.longitude)); break;
      case kItemHouse: fields.emplace_back(HouseOfLongitude(p.longitude, chart.Cusps)); break;
      case kItemPointType: fields.emplace_back(kind_text); break;
      case kItemChartName: fields.emplace_back(TrimBlanks(CutAtNull(chart.Record.Details.Name))); break;
      case kItemChartType: fields.emplace_back(ChartKindName(chart.Record.ChartType, chart.Record.Method, 0)); break;
      default: break;
    }
  }
  ExportDelimitedRecord(delimiter, out, fields);
}

// WriteKindRecords reads the asteroid and extra-body lists from the shared tables without loading
// their files, so call this first. Only asteroids can return false; the other kinds return true.
// Arabic parts and fixed stars need nothing here, as WriteKindRecords reads their files itself.
bool PrepareExportKind(int kind) {
  const MainSettingsRecord& settings = MainSettings();
  if (kind == kExportAsteroids) {
    std::string title;
    std::int32_t count = 0;
    // Starts as true, so the load counts as good only when the reader clears it.
    bool failed = true;
    ReadAsteroidFile(PointsFile(settings.AstFileName, ".ast"), title, count, failed);
    return !failed;
  }
  if (kind == kExportExtraBodies) {
    ExtraBodyTables& e = ExtraBodies();
    bool flag = false;
    ReadExtraBodiesFile(PointsFile(settings.ElemFileName, ".dat"), e.LoadedPath, e.Count, e.Bodies, e.Abbreviations,
                        e.Names, e.Positions, flag);
  }
  return true;
}

namespace {

// Shared by the kinds whose points are calculated from descriptions. The lists run parallel and
// count from 1, with element 0 as a filler; a name or abbreviation list that is too short gives an
// empty text instead of a read past its end.
void WriteDescribedPoints(int slot, const std::vector<UserPointRecord>& points, const std::vector<std::string>& names,
                          const std::vector<std::string>& abbreviations, int delimiter, ExportOutput& out,
                          const std::vector<int>& items, const std::string& kind_text,
                          const std::function<void(int)>& after_each) {
  const ChartSlot& chart = ChartTable(slot);
  for (std::size_t i = 1; i < points.size(); ++i) {
    BodyPosition position;
    CalcExtraPoints(slot, points[i], position);
    // A negative longitude marks a point without a position, which gets no record. The callback
    // below still runs for it, so progress follows the points tried, not the records written.
    if (position.Longitude >= 0) {
      WritePointRecord(delimiter, out, chart, i < names.size() ? names[i] : "",
                       i < abbreviations.size() ? abbreviations[i] : "",
                       {position.Longitude, position.Latitude, position.LongitudeSpeed}, items, kind_text);
    }
    if (after_each) after_each(static_cast<int>(i));
  }
}

std::string BaseOf(const std::string& name) { return TrimBlanks(name); }

}  // namespace

// Appends the records of one kind for one chart, without titles. An invalid slot, an unknown kind
// or a parts or star file that cannot be read adds nothing and reports nothing to the caller.
void WriteKindRecords(int kind, int slot, int delimiter, ExportOutput& out, const std::vector<int>& items,
                      const std::string& status, const std::function<void(const std::string&)>& progress) {
  if (!IsValidSlot(slot)) return;
  const ChartSlot& chart = ChartTable(slot);
  const std::string kind_text = ExportKindText(kind);
  const MainSettingsRecord& settings = MainSettings();
  const int column = chart.Record.Coordinates == 2 ? kHelioColumn : kGeoColumn;
  const PointSelection& shown = PointSelections().DisplayedPoints;
  // A point must be selected in the column of the chart's own coordinates and also have a
  // calculated position, which a negative longitude denies.
  auto passes = [&](int p) { return shown.IsSelected(p, column) && chart.Longitude[p] >= 0; };
  switch (kind) {
    case kExportChartPoints:
      if (items.empty()) return;
      for (int p = 1; p <= NumPoints(); ++p) {
        if (!passes(p)) continue;
        WritePointRecord(delimiter, out, chart, PointName(p), PointAbbreviation(p),
                         {chart.Longitude[p], chart.Latitude[p], chart.LongitudeSpeed[p]}, items, kind_text);
      }
      return;
    case kExportMidpoints:
      for (int p = 1; p <= NumPoints(); ++p) {
        if (!passes(p)) continue;
        // Starting after p gives each pair once and never pairs a point with itself: 10 passing
        // points make 45 records.
        for (int q = p + 1; q <= NumPoints(); ++q) {
          if (!passes(q)) continue;
          // Longitudes wrap at 360, so a plain mean will not do: 350 and 10 would average 180,
          // while their near midpoint is 0. Latitude and speed do not wrap and are simply
          // averaged.
          const ExportPointPosition mid{NearMidpoint(chart.Longitude[p], chart.Longitude[q]),
                                        (chart.Latitude[p] + chart.Latitude[q]) / 2.0,
                                        (chart.LongitudeSpeed[p] + chart.LongitudeSpeed[q]) / 2.0};
          // The first name is trimmed so that no padding stands before the slash; blanks after the
          // second are removed in WritePointRecord.
          WritePointRecord(delimiter, out, chart, TrimBlanks(PointName(p)) + "/" + PointName(q),
                           PointAbbreviation(p) + "/" + PointAbbreviation(q), mid, items, kind_text);
        }
      }
      return;
    case kExportAsteroids: {
      AsteroidTables& a = Asteroids();
      const auto points = BuildPointDescriptions(UserPointType::kAsteroid, "a", BaseOf(settings.AstFileName),
                                                 a.AsteroidCount, a.AsteroidNames, a.AsteroidNumbers);
      WriteDescribedPoints(slot, points, a.AsteroidNames, a.AsteroidNumbers, delimiter, out, items, kind_text,
                           [&](int i) {
                             // Reports at every tenth asteroid, so a long list does not call the
                             // window for each one.
                             if (i % 10 == 0 && progress) progress(status + ": Asteroid " + std::to_string(i));
                           });
      return;
    }
    case kExportArabicParts: {
      if (!LoadArabicPartsFile(PointsFile(settings.PartsFileName, ".arp"))) return;
      const auto& parts = ArabicPartsTable().Parts;
      // The empty first entries put the first part at index 1, where WriteDescribedPoints begins.
      // The count passed below is that of the parts, without this filler.
      std::vector<std::string> names{""}, abbreviations{""};
      for (const auto& part : parts) {
        names.push_back(part.Name);
        abbreviations.push_back(part.Abbreviation);
      }
      const auto points = BuildPointDescriptions(UserPointType::kArabicPart, "p", BaseOf(settings.PartsFileName),
                                                 static_cast<int>(parts.size()), names, abbreviations);
      WriteDescribedPoints(slot, points, names, abbreviations, delimiter, out, items, kind_text, {});
      return;
    }
    case kExportFixedStars: {
      std::vector<FixedStarEntry> stars;
      if (!ReadFixedStarFile(PointsFile(settings.StarFileName, ".fst"), stars)) return;
      for (const FixedStarEntry& star : stars) {
        double longitude = -1, latitude = 0;
        // A star whose position cannot be calculated is left out; the rest of the list goes on.
        if (!CalcStarPos(star, chart.JulianDayET, longitude, latitude)) continue;
        // The offset is added as in the chart's own longitudes, which WritePointRecord relies on
        // when it takes it off again for the equatorial values.
        if (chart.Record.Zodiac != 1) longitude = FMod(longitude + chart.ZodiacOffset, 360.0);
        WritePointRecord(delimiter, out, chart, star.Name, star.Designation, {longitude, latitude, 0.0}, items,
                         kind_text);
      }
      return;
    }
    case kExportExtraBodies: {
      ExtraBodyTables& e = ExtraBodies();
      const auto points = BuildPointDescriptions(UserPointType::kExtraBody, "x", BaseOf(settings.ElemFileName), e.Count,
                                                 e.Names, e.Abbreviations);
      WriteDescribedPoints(slot, points, e.Names, e.Abbreviations, delimiter, out, items, kind_text, {});
      return;
    }
    case kExportHouseCusps: {
      // Cusps have no abbreviation, so that column carries the name of the house system. Latitude
      // and speed are passed as 0.
      const std::string system(HouseSystemName(chart.Record.HouseSystem));
      for (int c = 1; c <= 12; ++c) {
        WritePointRecord(delimiter, out, chart, "Cusp " + std::to_string(c), system,
                         {chart.Cusps[static_cast<std::size_t>(c)], 0.0, 0.0}, items, kind_text);
      }
      return;
    }
    default:
      return;
  }
}

std::string ChartTextLayoutsPath() { return FolderPath(kFolderSettings) + "ChartLayouts.txt"; }

// The two built-in layouts stand in only while the file cannot be opened. A file that opens but
// has no usable line gives an empty list, so a user who removed every layout does not get them
// back.
std::vector<ChartTextLayout> ReadChartTextLayouts() {
  std::ifstream in(ChartTextLayoutsPath(), std::ios::binary);
  if (!in) {
    return {{"Name, date, time and place", "{Name}, {Date} {Time}, {Place}, {Country}"},
            {"Name and coordinates", "{Name} {Latitude} {Longitude}"}};
  }
  std::vector<ChartTextLayout> layouts;
  std::string line;
  while (std::getline(in, line)) {
    // The file is opened as binary, so a line ending in CR LF still carries its CR here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The line is split at the first equals sign, so a layout may contain more of them: "A = x=y"
    // gives title "A" and layout "x=y".
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    ChartTextLayout l{TrimBlanks(line.substr(0, eq)), TrimBlanks(line.substr(eq + 1))};
    if (!l.title.empty()) layouts.push_back(std::move(l));
  }
  return layouts;
}

// Replaces the whole file with one line per layout. An equals sign in a title becomes a hyphen,
// because reading splits at the first one, and line breaks in a layout become blanks. Layouts with
// a blank title are dropped, which moves the later ones down by one number.
bool WriteChartTextLayouts(const std::vector<ChartTextLayout>& layouts, std::string& error) {
  std::string text;
  for (const ChartTextLayout& l : layouts) {
    std::string title = TrimBlanks(l.title);
    std::replace(title.begin(), title.end(), '=', '-');
    std::string layout = l.layout;
    std::replace(layout.begin(), layout.end(), '\n', ' ');
    std::replace(layout.begin(), layout.end(), '\r', ' ');
    if (!title.empty()) text += title + " = " + layout + "\n";
  }
  // The settings folder may not exist yet, and the file can only be written into an existing one.
  MakeFolderPath(FolderPath(kFolderSettings));
  return WriteFileAtomically(ChartTextLayoutsPath(), text, &error);
}

// The number is the 1-based position in the layout list, read afresh from the file on each call.
// Any other number, such as 0, gives the fixed record of ten fields; the delimiter matters only
// for that one.
std::string ChartDetailsText(const ChartSlot& chart, int number, int delimiter) {
  const std::vector<ChartTextLayout> layouts = ReadChartTextLayouts();
  if (number >= 1 && number <= static_cast<int>(layouts.size())) {
    return TrimBlanks(FillLayout(layouts[static_cast<std::size_t>(number - 1)].layout, chart));
  }
  const ChartRecord& r = chart.Record;
  const ChartDetails& d = r.Details;
  ExportOutput line;
  ExportDelimitedRecord(delimiter, line,
                        {ChartNameOrDefault(r), ChartKindName(r.ChartType, r.Method, 0),
                         DateText(d.Moment, d.CalendarFlag), TimeText(d.Moment),
                         static_cast<double>(d.Zone.ZoneHours), d.Zone.ZoneAbbrev, FormatLatitude(d.Latitude),
                         FormatLongitude(d.Longitude), d.Place, d.Country});
  return line.text;
}

// The line is added directly, under the same break rule as ExportDelimitedRecord. Passing it
// through that function would quote a finished record a second time.
void WriteChartDetailsLine(const ChartSlot& chart, int number, int delimiter, ExportOutput& out) {
  const std::string line = ChartDetailsText(chart, number, delimiter);
  if (out.any_line) out.text += "\r\n";
  out.text += line;
  out.any_line = true;
}

}  // namespace hy
