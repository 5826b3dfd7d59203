// The points list box: one row per displayed point, in the columns the page object chooses from the
// points-list catalogue (positions, speeds, equatorial and horizon values, houses, rulers, antiscia,
// rising and setting times, Gauquelin sectors, mansions, stations). Every cell passes through the
// entry buffer so that rows can be sorted by any column before they are written.
#include "halcyra/reportboxes/points_list_box.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <vector>

#include "halcyra/program/main_settings.h"
#include "halcyra/program/rulerships.h"
#include "halcyra/calc/angle_math.h"
#include "halcyra/calc/chart_angles.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/coordinates.h"
#include "halcyra/calc/house_systems.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/calc/stations.h"
#include "halcyra/calc/zodiac.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/degree_math.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/resource_strings.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/pages/list_columns.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/pages/page_object_class.h"
#include "halcyra/reportboxes/chinese_mansions.h"
#include "halcyra/reportboxes/points_list_rows.h"
#include "halcyra/reportboxes/report_table.h"
#include "halcyra/aspects/aspect_set.h"
#include "halcyra/calc/extra_points.h"
#include "halcyra/reports/rulerships_report.h"
#include "halcyra/reports/star_reports.h"
#include "halcyra/wheel/colour_files.h"
#include "halcyra/wheel/font_manager.h"
#include "halcyra/wheel/glyph_set.h"

namespace hy {

namespace {

using calc_math::FMod;

// One static buffer serves AddPointsListEntry, the drawing code and PointsListEntries. It keeps
// its cells after a draw, until the next draw or ClearPointsListEntries empties it.
std::vector<PointsListEntry>& Entries() {
  static std::vector<PointsListEntry> entries;
  return entries;
}

// The ids listed here get alignment code 0 in the data table; every other column gets 2, the code
// the headings use.
bool IsLeftAligned(int id) {
  switch (id) {
    case 3: case 4: case 27: case 28: case 42: case 43: case 44: case 45: case 46: return true;
    default: return false;
  }
}

bool UsesGlyphTextFont(int id) {
  switch (id) {
    case 4: case 17: case 19: case 21: case 22: case 34: case 35: case 36: case 37: case 42: case 49: case 50:
    case 55: case 56: case 57: return true;
    default: return false;
  }
}

std::string FormatFixed(double v, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
  return buffer;
}

// Both ends count, so In(32, 29, 32) is true.
bool In(int id, int lo, int hi) { return id >= lo && id <= hi; }

// Whole minutes, three degree digits, no sign glyph: azimuths, right ascensions, mundoscope.
std::string AngleText(double v, bool seconds = false) {
  return FormatPosition(v, 0, 3, true, !seconds, seconds, false, false, true);
}

using Row = PointsListRow;

// Nodes of a planet (ascending first) for the node columns; false when the planet has none.
bool PlanetNodes(int slot, int point, double (&longitude)[2], double (&speed)[2]) {
  // Param2 0 asks for the ascending node and 1 for the descending one. If the second fails, the
  // first pair is already written, so callers may use the arrays only after a true result.
  for (int n = 0; n < 2; ++n) {
    UserPointRecord record;
    record.PointType = UserPointType::kNode;
    record.Param1 = static_cast<std::int16_t>(point);
    record.Param2 = static_cast<std::int16_t>(n);
    BodyPosition p;
    CalcExtraPoints(slot, record, p);
    // The negated comparison rejects a NaN longitude as well as the negative value that marks a
    // failed calculation.
    if (!(p.Longitude >= 0)) return false;
    longitude[n] = p.Longitude;
    speed[n] = p.LongitudeSpeed;
  }
  return true;
}

}  // namespace

// Appends one cell. A cell has no row or column number of its own: its place in the buffer decides
// both, so the caller must add cells row by row in column order.
void AddPointsListEntry(const std::string& text, int font, std::uint32_t colour, double key,
                        const std::string& text_key, bool retrograde, bool minutes_only, const std::string& prefix) {
  if (Entries().size() >= 32767) return;
  // The key is narrowed to float. A longitude written back from it is exact to about 0.00003
  // degrees near 360, roughly a tenth of an arc second.
  Entries().push_back({text, font, colour, static_cast<float>(key), text_key, retrograde, minutes_only, prefix});
}

// Returns the live buffer, not a copy: pointers to its elements become invalid when the next draw
// or a clear changes it.
const std::vector<PointsListEntry>& PointsListEntries() { return Entries(); }

void ClearPointsListEntries() { Entries().clear(); }

// Set by each draw that gets past the slot and column checks, so it describes the last such list.
int PointsListSortMode = 0;

// Works in passes: read the column ids, set up the tables and headings, collect the rows and cut
// them to the limit, compute only the derived values some column needs, put every cell into the
// entry buffer, then sort row numbers and write the cells. The order matters, since the later
// passes find cells by row and column position in the buffer.
void DrawPointsListBox(int& slot_number, const PageObject& object, int& row_count, bool count_only) {
  // Cleared before the slot check, so a call with an invalid slot leaves no cells of an earlier
  // list behind.
  Entries().clear();
  if (!IsValidSlot(slot_number)) return;
  ChartSlot& slot = ChartTable(slot_number);

  // Column set of block 1.
  std::vector<int> ids;
  float total = 0.0f;
  // Each flag stands for one group of derived values. The per-row passes below skip a group that
  // no chosen column shows.
  bool horizon = false, parans = false, stations = false, modulus = false, glyph_text = false, nodes = false;
  bool chinese = false;
  int seconds_column = 0;
  for (int j = 1; j <= 64; ++j) {
    const int c = object.PL_Columns(j);
    // The first 0 ends the list, so a column id stored after a gap is not shown.
    if (c == 0) break;
    ids.push_back(c);
    total += static_cast<float>(PointColumnDef(c).width);
    horizon |= c == 9 || c == 10 || c == 40 || c == 41;
    parans |= In(c, 29, 32) || In(c, 34, 37);
    stations |= In(c, 47, 54);
    nodes |= In(c, 17, 20);
    chinese |= c == 46;
    modulus |= c == 16;
    glyph_text |= UsesGlyphTextFont(c);
    if (c == 42) seconds_column = static_cast<int>(ids.size());
  }
  if (ids.empty() || total <= 0.0f) return;
  // An object without a class is treated as kind 10, the ordinary points list.
  const int kind = object.POClass() ? object.POClass()->ObjectType() : 10;
  const bool file_list = IsPointsListFileKind(kind);
  // The rows of a list file are no chart points: they have no planetary nodes and no stations.
  if (file_list) nodes = stations = false;
  const int per_block = static_cast<int>(ids.size());
  const int blocks = std::max<int>(1, object.HorzBlocks());
  const int columns = per_block * blocks;
  const int sort_id = object.PL_Columns(64);
  // Columns 1 to 3 and 26 to 28 fill the text key and leave the numeric key at 0, so they need
  // mode 2. The other columns are compared by number: sort id 2 gives mode 2, sort id 7 gives mode
  // 1.
  PointsListSortMode = sort_id == 0 ? 0 : (sort_id <= 3 || In(sort_id, 26, 28)) ? 2 : 1;

  // These arrays are indexed from 1 to match the table's column numbers; element 0 is unused.
  std::vector<float> widths(static_cast<std::size_t>(columns) + 1, 0.0f);
  std::vector<int> align(widths.size(), 0), rule(widths.size(), 0), colid(widths.size(), 0);
  for (int m = 1; m <= per_block; ++m) {
    const int id = ids[static_cast<std::size_t>(m - 1)];
    widths[static_cast<std::size_t>(m)] = static_cast<float>(PointColumnDef(id).width);
    align[static_cast<std::size_t>(m)] = IsLeftAligned(id) ? 0 : 2;
    rule[static_cast<std::size_t>(m)] = m == per_block ? 2 : 1;
    colid[static_cast<std::size_t>(m)] = id;
  }
  // Only the first block is filled so far, while the loops below read entries for all columns of
  // all blocks, so the copying has to come first.
  ReplicateBlockColumns(per_block, blocks, widths, align, rule, colid);
  DistributeColumnWidths(per_block, blocks, widths);
  if (seconds_column > 0) widths[static_cast<std::size_t>(seconds_column)] += 0.014f;
  int header_lines = 2;
  const int title_table = BeginReportTable(1, -1);
  SetTableColumn(title_table, 1, 1.0f, 2, 1);
  const int heading_table = BeginReportTable(columns, 0);
  for (int k = 1; k <= columns; ++k)
    SetTableColumn(heading_table, k, widths[static_cast<std::size_t>(k)], 2, rule[static_cast<std::size_t>(k)]);
  // The clone starts with alignment 2 in every column, as the headings have, so only the columns
  // aligned otherwise are set again.
  const int data_table = CloneReportTable(heading_table);
  for (int k = 1; k <= columns; ++k)
    if (align[static_cast<std::size_t>(k)] != 2)
      SetTableColumn(data_table, k, widths[static_cast<std::size_t>(k)], align[static_cast<std::size_t>(k)],
                     rule[static_cast<std::size_t>(k)]);

  // The object's rulership set (the first when it names none the program has).
  static const RulershipSet modern = ModernRulershipSet();
  const RulershipTablesRecord& tables = RulershipTables();
  // Rulerships is one-based: 2 picks Sets[1], while 0 or a number past the end picks Sets[0]. The
  // built-in modern set stands in only when the table is empty.
  const RulershipSet& rulers =
      tables.Sets.empty()
          ? modern
          : tables.Sets[static_cast<std::size_t>(
                object.Rulerships() >= 1 && object.Rulerships() <= static_cast<int>(tables.Sets.size())
                    ? object.Rulerships() - 1
                    : 0)];
  // A modulus of 0 stands for the full circle, both in the heading of column 16 and in its values.
  const double report_modulus = object.Modulus() == 0.0f ? 360.0 : object.Modulus();
  FontManagerClass& fm = FontManager();
  // Longitude cells turn their glyph codes into symbols drawn in a text font, so the box keeps the
  // text font even when it shows positions.
  (void)glyph_text;
  const int text_font = fm.CatalogFont("", 9, false, false);

  std::string title, list_path;
  if (file_list) {
    list_path = PointsListFilePath(kind, object);
    title = PointsListFileTitle(kind, list_path);
  } else {
    const std::string points_file = TrimBlanks(object.PointsFile(1));
    // A non-zero SkipPointsListHeader setting suppresses the title of a chart list; the title of a
    // list file does not depend on it.
    if (!points_file.empty() && ReadIniNumber("Halcyra", "SkipPointsListHeader", 0.0) == 0.0)
      title = FileNamePart(points_file + ".pts");
  }
  // The header is a title line and a heading line, or the heading alone. The block height and the
  // first data line are both derived from this count, so it must be settled before them.
  if (title.empty()) header_lines = 1;
  int line = 1;
  if (!title.empty()) {
    AddTableCell(title_table, 1, 1, title, text_font, 0);
    line = 2;
  }
  // Headings are repeated over every block. Column 16 shows the modulus in use instead of a fixed
  // abbreviation.
  for (int k = 1; k <= columns; ++k) {
    const int id = colid[static_cast<std::size_t>(k)];
    const std::string heading =
        id == 16 ? FormatPosition(report_modulus, 0, 1, true, false, false, false, false, false)
                 : PointColumnDef(id).abbreviation;
    AddTableCell(heading_table, line, static_cast<float>(k), heading, text_font, 0);
  }
  SetTableValue(line, 1);
  // Reset before the rows are collected, so a list file that cannot be read returns with a count
  // of 0 and the headings already in the table.
  row_count = 0;

  // The displayed points of the chart, or the entries of the list file.
  const int selection_column = slot.Record.Coordinates == 2 ? 2 : 1;
  const auto& colours = ColourTables();
  // The clamp keeps the index inside 0 to 100 whatever point number is passed, including a sign
  // ruler taken from the rulership set.
  auto point_colour = [&](int p) { return colours.PointColours[static_cast<std::size_t>(std::clamp(p, 0, 100))]; };
  std::vector<Row> rows;
  if (file_list && !CollectPointsListFileRows(kind, slot_number, list_path, rows)) return;
  // For a list file the condition fails at once, because CollectPointsListFileRows has already
  // filled the rows.
  for (int i = 1; !file_list && i <= NumPoints(); ++i) {
    const int p = MapPointIndex(i);
    if (!IsValidPointNumber(p) || !PointSelections().DisplayedPoints.IsSelected(p, selection_column)) continue;
    // A point the ephemeris could not place (longitude -1) has no row, as in every other list.
    if (slot.Longitude[static_cast<std::size_t>(p)] < 0.0) continue;
    Row r;
    r.Point = p;
    r.Glyph = Glyphs().Point(p);
    r.Abbreviation = TrimBlanks(PointNameState().PointAbbreviations[static_cast<std::size_t>(p)]);
    r.Name = TrimBlanks(PointNameState().PointNames[static_cast<std::size_t>(p)]);
    r.Colour = point_colour(p);
    const auto idx = static_cast<std::size_t>(p);
    r.Lon = slot.Longitude[idx];
    r.Lat = slot.Latitude[idx];
    r.Dist = slot.Distance[idx];
    r.Speed = slot.LongitudeSpeed[idx];
    r.RA = slot.RightAscension[idx];
    r.Decl = slot.Declination[idx];
    rows.push_back(r);
  }
  row_count = static_cast<int>(rows.size());
  // A limit of 0 or less means no limit. With 30 text lines the limit is floor(52.5) = 52, so 60
  // points leave 51 rows plus the marker row. The cut comes before any sorting: the rows kept are
  // the first ones collected, not the first in sorted order.
  const int max_rows = static_cast<int>(std::floor(object.TextLines() * 1.75));
  bool marker = false;
  if (max_rows > 0 && row_count > max_rows) {
    // The count includes the marker row, so from here on rows holds one element fewer than
    // row_count when marker is set.
    row_count = max_rows;
    rows.resize(static_cast<std::size_t>(max_rows - 1));
    marker = true;
  }
  // The title and heading cells are already in the table at this point, but RowsPerBlock and the
  // entry buffer are still untouched.
  if (count_only) return;
  // Rounds the rows per block up. Ten rows in 3 blocks give floor(3.32) + 1 = 4; nine give
  // floor(2.99) + 1 = 3, where without the 0.01 an exact multiple would get a spare line. The
  // header lines are added on top.
  const int rows_per_block = static_cast<int>(std::floor(row_count / static_cast<double>(blocks) - 0.01)) + 1 +
                             header_lines;
  ReportTableData().RowsPerBlock = rows_per_block;
  const int bold_glyph = fm.CatalogFont(FontManagerClass::StdTTFont(), 9, true, false);
  const int glyph = fm.CatalogFont(FontManagerClass::StdTTFont(), 9, false, false);
  if (row_count == 0) return;

  const double lat = slot.LatitudeUsed;
  const double sin_lat = SinD(lat), cos_lat = CosD(lat);
  const double sin_obl = SinD(slot.Obliquity), cos_obl = CosD(slot.Obliquity);
  for (Row& r : rows) {
    if (parans) CalcParanAngles(sin_lat, cos_lat, r.RA, r.Decl, r.Parans[1], r.Parans[2], r.Parans[3], r.Parans[4]);
    if (horizon) {
      // The hour angle, brought to the half circle either side of the meridian: negative east of
      // it, positive west.
      const double h = calc_math::Norm180(slot.RAMC - r.RA);
      // The arctangent gives the azimuth from south, positive westward; adding 180 counts it from
      // north. An hour angle of 0 for a body south of the zenith gives 0 from south, so 180.
      r.Azimuth = FMod(calc_math::RadToDeg(std::atan2(SinD(h), CosD(h) * sin_lat - TanD(r.Decl) * cos_lat)) + 180.0,
                       360.0);
      // Purely geometric altitude, with no refraction or parallax applied.
      r.Altitude = calc_math::RadToDeg(std::asin(sin_lat * SinD(r.Decl) + cos_lat * CosD(r.Decl) * CosD(h)));
      double a = 0.0, b = 0.0;
      // Needs the azimuth and altitude just computed; the results feed columns 40 and 41.
      TransformCoordinatesEx(r.Azimuth + 270.0, r.Altitude, 1.0, 0.0, a, b);
      r.PVAngle = a;
      r.PVAmplitude = -b;
    }
    if (stations) {
      // The search works on the chart slot's own station record, which is then copied into the row
      // for columns 47 to 54.
      FindStationNear(slot, r.Point, slot.StationData[static_cast<std::size_t>(r.Point)], true);
      r.Station = slot.StationData[static_cast<std::size_t>(r.Point)];
      int which = 0;
      double days = 0.0;
      r.NearStation = StationProximity(slot, r.Point, which, days);
    }
  }
  // Rows in longitude order modulo the modulus, when the modulus column is shown.
  if (modulus) {
    // With a modulus of 90, longitudes 280 and 10 both get the key 10 and so stand next to each
    // other.
    for (Row& r : rows) r.ModKey = static_cast<float>(FMod(r.Lon, report_modulus));
    // Sorted before the cells are built, so the buffer follows this order. If a sort column is set
    // too, it reorders the rows later and its ties keep the modulus order.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.ModKey < b.ModKey; });
  }

  const DateTimeRecord& moment = slot.Record.Details.Moment;
  const double clock = moment.Hour + moment.Minute / 60.0 + moment.Second / 3600.0;
  const bool helio = slot.Record.Coordinates == 2;
  // The "~" text defers the formatting: the writing loop builds the cell from the key, so the key
  // must be the longitude to show, and it is also the sort value.
  auto position = [&](double x, bool retro, bool minutes_only) {
    AddPointsListEntry("~", 0, 0, x, "", retro, minutes_only, "");
  };
  // The text key stays empty, so these cells can only be sorted by number.
  auto plain = [&](const std::string& t, double key, std::uint32_t colour = 0) {
    AddPointsListEntry(t, text_font, colour, key, "", false, true, "");
  };
  // The right ascensions of the Chinese mansions' stars at the chart's moment.
  MansionAscensions mansion_stars{};
  // The stars are calculated only when column 46 is shown.
  const bool mansions = chinese && CalcMansionStarAscensions(slot_number, mansion_stars);
  const AspectSet& aspect_set = AspectTables().Active;
  const bool orb_ratios = (aspect_set.Header.OrbType & 1) != 0;
  for (const Row& r : rows) {
    const int n = r.Point;
    const std::string& abbr = r.Abbreviation;
    const std::string& name = r.Name;
    // Column 4 shows seconds for these chart points and minutes for the rest, while column 42
    // shows seconds for all rows.
    const bool seconds_point = r.ChartPoint && (n == 1 || n == 3 || n == 22 || n == 23 || n == 24);
    // A row with a glyph face of its own shows its glyph in that face, bold or not as the box's.
    int row_glyph = glyph, row_bold_glyph = bold_glyph;
    if (!r.GlyphFont.empty()) {
      row_glyph = fm.CatalogFont(r.GlyphFont, 9, false, true);
      row_bold_glyph = fm.CatalogFont(r.GlyphFont, 9, true, true);
    }
    double node_lon[2] = {-1, -1}, node_speed[2] = {0, 0};
    const bool has_nodes = nodes && r.ChartPoint && PlanetNodes(slot_number, n, node_lon, node_speed);
    const int sign = SignOfLongitude(r.Lon);
    const int ruler = rulers.SignRulers[static_cast<std::size_t>(std::clamp(sign, 1, 12))];
    // Each pass must add exactly one entry, even if only "-" or an empty text, because cells are
    // later found at row * per_block + column. A case that added none or two would shift every
    // cell after it.
    for (int id : ids) {
      // Columns that are blanked to "-" in a heliocentric chart. None of them uses the "~" form.
      const bool hide = helio && (In(id, 7, 10) || id == 38 || id == 40 || id == 41 || id == 59 || id == 60);
      const auto before = Entries().size();
      switch (id) {
        case 1: case 26:
          // A label is drawn in the text font, a one-character glyph in the bold face and a longer
          // glyph string in the regular one. The glyph string itself is the sort key.
          AddPointsListEntry(r.Glyph,
                             r.GlyphIsLabel ? text_font : r.Glyph.size() == 1 ? row_bold_glyph : row_glyph,
                             r.Colour, 0, r.Glyph, false, true, "");
          break;
        case 2: case 27: AddPointsListEntry(abbr, text_font, r.Colour, 0, abbr, false, true, ""); break;
        // The leading space sets the left-aligned name off from the column edge; the sort key
        // leaves it out.
        case 3: case 28: AddPointsListEntry(" " + name, text_font, r.Colour, 0, name, false, true, ""); break;
        case 4: position(r.Lon, r.Speed < 0, !seconds_point); break;
        case 42: position(r.Lon, r.Speed < 0, false); break;
        // Columns 55 and 56 show the same longitude as 4 and 42 but keep the retrograde flag off.
        case 55: position(r.Lon, false, true); break;
        case 56: position(r.Lon, false, false); break;
        case 5: plain(FormatSignedDMS(r.Speed), r.Speed); break;
        case 6: case 58: plain(FormatDeclination(r.Lat, id == 58), r.Lat); break;
        case 7: case 59: plain(AngleText(r.RA, id == 59), r.RA); break;
        case 8: case 38: case 60:
          // Column 38 sorts by distance from the equator, so declinations of +20 and -20 fall
          // together; columns 8 and 60 keep the sign in the key.
          plain(FormatDeclination(r.Decl, id == 60), id == 38 ? std::fabs(r.Decl) : r.Decl,
                OutOfBoundsColor(slot, r.Decl, 0));
          break;
        case 9: plain(AngleText(r.Azimuth), r.Azimuth); break;
        case 10: plain(FormatDeclination(r.Altitude, false), r.Altitude); break;
        case 40: plain(AngleText(r.PVAngle), r.PVAngle); break;
        case 41: plain(FormatDeclination(r.PVAmplitude, false), r.PVAmplitude); break;
        case 11:
          AddPointsListEntry(Glyphs().Sign(sign), glyph, colours.SignColours[static_cast<std::size_t>(sign)], sign,
                             "", false, true, "");
          break;
        case 12: {
          const int h = HouseOfLongitude(r.Lon, slot.Cusps);
          plain(std::to_string(h), h);
          break;
        }
        case 13: {
          // The rows of a list file are no chart points and rule no houses.
          if (!r.ChartPoint) {
            plain("-", 0);
            break;
          }
          // Houses whose cusp sign the point rules, then a house holding a whole sign it rules.
          const HouseRulings h = HouseSignRulers(slot, n, rulers);
          std::string t;
          // At most four cusps are listed, then the first intercepted house in brackets: cusps 3
          // and 4 with house 9 intercepted read "3, 4, (9)". The sort key is the first cusp, or 0
          // when the point rules none.
          for (std::size_t k = 0; k < h.Cusps.size() && k < 4; ++k)
            t += (t.empty() ? "" : ", ") + std::to_string(h.Cusps[k]);
          if (!h.Intercepted.empty()) t += (t.empty() ? "(" : ", (") + std::to_string(h.Intercepted.front()) + ")";
          plain(t.empty() ? "-" : t, h.Cusps.empty() ? 0 : h.Cusps.front());
          break;
        }
        case 14:
          if (ruler > 0)
            AddPointsListEntry(Glyphs().Point(ruler), glyph, point_colour(ruler), ruler, "", false, true, "");
          else
            plain("-", 0);
          break;
        case 15: {
          const int h = ruler > 0 ? slot.House[static_cast<std::size_t>(ruler)] : 0;
          plain(h > 0 ? std::to_string(h) : "-", h);
          break;
        }
        case 16:
          plain(FormatPosition(FMod(r.Lon, report_modulus), 0, 1, true, false, false, false, false, false),
                FMod(r.Lon, report_modulus));
          break;
        // Mirror points: 540 - longitude reflects across the 0 Cancer to 0 Capricorn axis, so 280
        // becomes 260; column 22 reflects across 0 Aries to 0 Libra, so 280 becomes 80.
        case 21: position(FMod(540.0 - r.Lon, 360.0), false, true); break;
        case 22: position(FMod(360.0 - r.Lon, 360.0), false, true); break;
        case 24: case 25: case 39: {
          double p = 0.0;
          // Fails for a point that does not rise or set at this latitude; its cell stays empty.
          if (!CalcSemiArcPosition(slot.RAMC, lat, r.RA, r.Decl, p)) {
            plain("", 0);
          } else if (id == 39) {
            // Values under about half an arc second count as 0. Otherwise the subtraction below
            // would turn a point just past the start into one just short of 360.
            if (p < 0.000138) p = 0.0;
            const double v = FMod(360.0 - p, 360.0);
            plain(AngleText(v), v);
          } else {
            // Sectors are 10 degrees wide: 88.5 lies in sector 9. The remainder by 36 brings a
            // position of exactly 360 back to sector 1. Both columns sort by the exact position,
            // not by the text shown.
            const int sector = static_cast<int>(std::floor(p / 10.0)) % 36 + 1;
            const bool plus = sector <= 3 || In(sector, 9, 12) || sector == 36;
            plain(id == 24 ? std::to_string(sector) : plus ? "+" : ".", p);
          }
          break;
        }
        case 29: case 30: case 31: case 32: {
          // Ids 29 to 32 map to elements 1 to 4.
          const double a = r.Parans[id - 28];
          // The key is the clock hour of the event, counted forward from the chart's time at 15
          // degrees an hour: RAMC 280, angle 310 and a 12:00 chart give 30 / 15 + 12 = 14. The
          // value -999 sorts first as -1, other negative values last as 25.
          const double key = a == -999 ? -1.0 : a < 0 ? 25.0 : FMod(Norm360(a - slot.RAMC) / 15.0 + clock, 24.0);
          plain(FormatEventTimeText(slot_number, a), key);
          break;
        }
        // Distances up to 0.005 are too small for two decimals and show "-", but the key keeps the
        // real value.
        case 33: plain(r.Dist <= 0.005 ? "-" : FormatFixed(r.Dist, 2), r.Dist); break;
        case 34: case 36: {
          const double a = r.Parans[id == 34 ? 1 : 3];
          // A negative angle is a marker, not a position, so the event text is shown instead of a
          // longitude.
          if (a < 0) {
            plain("      " + FormatEventTimeText(slot_number, a), a);
          } else {
            double asc = 0.0, dsc = 0.0;
            CalcAscDscPair(slot, r.Parans[1], r.Parans[3], asc, dsc);
            position(id == 34 ? asc : dsc, false, true);
          }
          break;
        }
        case 35: case 37: position(ProjectLongitude(slot, sin_obl, cos_obl, r.RA), false, true); break;
        case 43: case 44: {
          double offset = 0.0;
          // Column 43 takes the chart's offset back out unless Zodiac is 1; column 44 adds the
          // configured ayanamsa only when it is 1. In the remaining cases the longitude already
          // fits the column and the offset stays 0.
          if (id == 43 && slot.Record.Zodiac != 1) offset = -slot.ZodiacOffset;
          if (id == 44 && slot.Record.Zodiac == 1)
            offset = CalcZodiacOffset(MainSettings().SidAyanamsa, slot.JulianDayET, false);
          // Twenty-eight equal mansions: longitude 100 gives floor(7.78) + 1 = 8.
          const int m = static_cast<int>(std::floor(FMod(r.Lon + offset, 360.0) * 28.0 / 360.0)) + 1;
          plain(" " + std::to_string(m) + " " + TrimBlanks(GetResStringPart(300, m, 2)), m);
          break;
        }
        case 45: {
          const double x = slot.Record.Zodiac == 1
                               ? Norm360(r.Lon + CalcZodiacOffset(MainSettings().SidAyanamsa, slot.JulianDayET, false))
                               : r.Lon;
          // Twenty-seven equal mansions of 13 degrees 20 minutes: 100 gives floor(7.5) + 1 = 8.
          // The minimum keeps a value that reaches 360 in mansion 27.
          const int m = std::min(27, static_cast<int>(std::floor(27.0 * x / 360.0)) + 1);
          plain(" " + std::to_string(m) + " " + TrimBlanks(GetResStringPart(700, m, 1)), m);
          break;
        }
        case 47: case 48: case 49: case 50: case 51: case 52: {
          const bool valid = stations && r.Station.HasStations;
          // Odd ids describe the station before the chart, even ids the one after; a Julian day of
          // 0 means there is none.
          const double jd = id % 2 == 1 ? r.Station.BeforeJD : r.Station.AfterJD;
          const double at = id % 2 == 1 ? r.Station.BeforeLon : r.Station.AfterLon;
          if (!valid || jd == 0.0) {
            plain("-", 0);
          } else if (id <= 48) {
            // Days from the chart to the station, so a station in the past sorts as negative.
            const double d = jd - slot.JulianDayET;
            plain(DurationText(d, 1), d);
          } else if (id <= 50) {
            position(at, false, false);
          } else {
            const double v = SignedMod(at - r.Lon, 360.0);
            plain(FormatPosition(v, 0, 1, true, false, true, true, false, false), v);
          }
          break;
        }
        case 53: case 54: {
          const double average = r.Station.AverageMotion;
          // The zero test also protects the division below.
          if (!stations || average == 0.0) {
            plain("", r.Speed);
            break;
          }
          const double ratio = r.Speed / average;
          if (id == 53) {
            plain(FormatFixed(ratio * 100.0, 1) + "%", ratio);
            break;
          }
          const std::uint32_t retro_colour = colours.SignColours[13];
          // A speed at 1.05 of the average reads "Fast", 0.4 "Slow" and -0.2 "Retro". A nearby
          // station overrides all three with "Stat", which keeps the retrograde colour only when
          // the point is moving backwards.
          std::string t = ratio >= 1.0 ? "Fast" : ratio < 0.0 ? "Retro" : "Slow";
          std::uint32_t c = ratio >= 1.0 ? 0x00FF00u : ratio < 0.0 ? retro_colour : 0x0080FFu;
          if (r.Station.HasStations && r.NearStation) {
            t = "Stat";
            c = r.Speed < 0 ? retro_colour : 0u;
          }
          plain(t, r.Speed, c);
          break;
        }
        case 57: position(LongitudeOfDeclination(r.Decl, r.Lon, slot.Obliquity, false), false, true); break;
        case 17: case 19: {
          // Index 0 is the ascending node and 1 the descending, in the order PlanetNodes fills
          // them.
          const int k = id == 17 ? 0 : 1;
          if (has_nodes)
            position(node_lon[k], node_speed[k] < 0, true);
          else
            plain("", 0);
          break;
        }
        case 18: case 20: {
          const int k = id == 18 ? 0 : 1;
          if (has_nodes)
            plain(FormatPosition(node_speed[k], 0, 2, true, true, false, true, false, false), node_speed[k]);
          else
            plain("", 0);
          break;
        }
        case 23:
          // The orb ratio of a chart point, where the aspect set scales its orbs by point.
          if (r.ChartPoint && orb_ratios && n >= 1 && n <= kMaxPoints) {
            const double ratio = aspect_set.Ratios[static_cast<std::size_t>(n)];
            plain(FormatFixed(ratio, 3), ratio);
          } else {
            plain("n/a", 0);
          }
          break;
        case 46: {
          // No mansion (the stars cannot be placed, or no span holds the point) shows "-".
          const int m = mansions ? FindChineseMansion(r.RA, mansion_stars) : 0;
          if (m < 1) {
            plain("-", 0);
            break;
          }
          plain(" " + std::to_string(m) + " " + TrimBlanks(GetResStringPart(730, m, 1)) + " / " +
                    TrimBlanks(GetResStringPart(730, m, 2)),
                m);
          break;
        }
        // An unknown column id still adds a cell, which keeps the row at its full width.
        default: plain("!", 0); break;
      }
      // Only the text is replaced; the key remains, so sorting by such a column still follows the
      // calculated values.
      if (hide && Entries().size() > before) Entries().back().Text = "-";
    }
  }
  // One marker cell per column makes up the last row counted in row_count. The large number and
  // the 0xFF byte, which compares as the highest character, put it last in either sort mode.
  if (marker)
    for (int m = 1; m <= per_block; ++m)
      AddPointsListEntry(" v ", text_font, 0, 9999999, std::string(1, '\xff'), false, true, "");

  // Row order: by the sort column's keys when a sort is set.
  std::vector<int> order(static_cast<std::size_t>(row_count));
  std::iota(order.begin(), order.end(), 0);
  if (PointsListSortMode != 0) {
    int m = 0;
    for (int k = 0; k < per_block; ++k)
      if (ids[static_cast<std::size_t>(k)] == sort_id) { m = k; break; }
    auto entry = [&](int row) -> const PointsListEntry& {
      return Entries()[static_cast<std::size_t>(row * per_block + m)];
    };
    // Only row numbers are sorted, so the buffer stays as it was filled. The stable sort leaves
    // rows with equal keys in their earlier order, and text keys compare byte by byte.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      return PointsListSortMode == 2 ? entry(a).TextKey < entry(b).TextKey : entry(a).Key < entry(b).Key;
    });
  }
  line = header_lines;
  int block = 0;
  for (int row : order) {
    if (++line > rows_per_block) {
      line = header_lines + 1;
      ++block;
    }
    for (int m = 1; m <= per_block; ++m) {
      const PointsListEntry& e = Entries()[static_cast<std::size_t>(row * per_block + m - 1)];
      // Each block shifts the table column by per_block, while the entry is still looked up by its
      // column within the row.
      const int column = block * per_block + m;
      if (e.Text == "~")
        AddLongitudeCell(data_table, line, column, e.Key, e.Retrograde, e.MinutesOnly, text_font, e.Prefix);
      else
        AddTableCell(data_table, line, static_cast<float>(column), e.Text, e.Font, e.Colour);
    }
  }
}

}  // namespace hy
