#include "halcyra/reports/extra_point_reports.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "halcyra/program/main_settings.h"
#include "halcyra/aspects/aspect_finder.h"
#include "halcyra/aspects/aspect_manager.h"
#include "halcyra/aspects/aspect_set.h"
#include "halcyra/calc/angle_math.h"
#include "halcyra/calc/asteroids.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/coordinates.h"
#include "halcyra/calc/extra_points.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/point_order.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/reports/aspect_reports.h"
#include "halcyra/reports/report_buffer.h"
#include "halcyra/reports/report_headers.h"
#include "halcyra/reports/report_run.h"
#include "halcyra/wheel/font_manager.h"
#include "halcyra/wheel/glyph_set.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "platform/record_io.h"

namespace hy {

namespace {

using calc_math::FMod;

struct AsteroidAspectSetGuard {
  AsteroidAspectSetGuard() { AspectManager().SetCurrentFileType(4, true); }
  ~AsteroidAspectSetGuard() { AspectManager().ResetAspectFile(true); }
};

std::string RightTrimmed(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

}  // namespace

void LoadAsteroidList(const std::string& path, PointRecordList& list) {
  if (!list.File.empty() && CompareTextNoCase(list.File, path) == 0 && list.Count() >= 1) return;
  list = PointRecordList{};
  const std::optional<std::string> bytes = ReadWholeFile(MatchFileNameNoCase(path));
  if (!bytes) return;
  const std::size_t n = bytes->size() / kUserPointRecordSize;
  for (std::size_t i = 0; i < n; ++i) {
    RecordReader in(std::string_view(*bytes).substr(i * kUserPointRecordSize, kUserPointRecordSize));
    UserPointRecord record;
    ReadUserPointRecord(in, record);
    list.Points.push_back(std::move(record));
  }
  list.File = path;
}

bool& AsteroidZodiacSort() {
  static bool on = false;
  return on;
}

void ExtraPointsReport(int list_kind) {
  static const char* kTitles[] = {"*** ASTEROIDS ***", "*** EXTRA BODIES ***", "*** EXTRA RING POINTS ***"};
  list_kind = std::clamp(list_kind, 0, 2);
  const ReportState& r = Reports();
  const ReportChartPair charts = ReportCharts(false);
  const int glyph_font = ReportGlyphFont();
  const bool glyphs = ReportStyleSwitches().GlyphsOn;
  InitReportFonts();
  AddReportLine(true, kTitles[list_kind], kReportTextFont, 0, 0.01f);
  AsteroidAspectSetGuard aspect_set;

  const MainSettingsRecord& settings = MainSettings();
  std::vector<UserPointRecord> points;
  std::string title;
  if (list_kind == 0) {
    const std::string base = TrimBlanks(settings.AstFileName);
    std::int32_t count = 0;
    bool failed = true;
    ReadAsteroidFile(FolderPath(kFolderPointsColors) + base + ".ast", title, count, failed);
    if (failed) {
      AddReportLine(true, "The asteroid file " + AsciiLower(base) + ".ast cannot be read.", kReportTextFont, 0, 0.01f);
      EndReport();
      return;
    }
    points = BuildPointDescriptions(UserPointType::kAsteroid, "a", base, count, Asteroids().AsteroidNames,
                                    Asteroids().AsteroidNumbers);
  } else if (list_kind == 1) {
    const std::string base = TrimBlanks(settings.ElemFileName);
    ExtraBodyTables& e = ExtraBodies();
    bool flag = false;
    ReadExtraBodiesFile(FolderPath(kFolderPointsColors) + base + ".dat", e.LoadedPath, e.Count, e.Bodies,
                        e.Abbreviations, e.Names, e.Positions, flag);
    if (e.Count <= 0) {
      AddReportLine(true, "The extra bodies file " + AsciiLower(base) + ".dat cannot be read.", kReportTextFont, 0,
                    0.01f);
      EndReport();
      return;
    }
    points = BuildPointDescriptions(UserPointType::kExtraBody, "x", base, e.Count, e.Names, e.Abbreviations);
  } else {
    PointRecordList list;
    LoadAsteroidList(FolderPath(kFolderPointsColors) + TrimBlanks(settings.ExtraFileName) + ".pte", list);
    points.push_back(UserPointRecord{});  // records from 1, as the descriptions above
    for (auto& p : list.Points) points.push_back(p);
  }
  if (!points.empty()) points.erase(points.begin());

  const AspectSet& set = AspectTables().Active;
  for (int c = 1; c <= (charts.Two ? 2 : 1); ++c) {
    const int slot = c == 1 ? charts.A : r.SecondChart;
    const ChartSlot& chart = ChartTable(slot);
    const bool geocentric = chart.Record.Coordinates == 1;
    CloseReportLine();
    if (charts.Two) AddReportLine(true, std::string("CHART ") + static_cast<char>('A' + c - 1), kReportTextFont, 0, 0.01f);
    ReportChartHeader(slot, false);
    CloseReportLine();
    if (IsGroupCompositeChart(slot)) {
      AddReportLine(true, "Report cannot be calculated for charts of this type.", kReportTextFont, 0, 0.01f);
      break;
    }
    if (c == 1) {
      WriteAspectSetHeader(charts.Coordinates, charts.ChartType, false);
      CloseReportLine();
      if (list_kind == 0) {
        AddReportLine(true, "Asteroid Set: " + title, kReportTextFont, 0, 0.01f);
        AddReportLine(true, "Asteroid Path: " + FolderPath(kFolderAsteroids), kReportTextFont, 0, 0.01f);
      } else if (list_kind == 1) {
        AddReportLine(true, "Extra Bodies File: " + AsciiLower(TrimBlanks(settings.ElemFileName) + ".dat"),
                      kReportTextFont, 0, 0.01f);
      } else {
        AddReportLine(true, "Extra Ring File: " + AsciiLower(TrimBlanks(settings.ExtraFileName) + ".pte"),
                      kReportTextFont, 0, 0.01f);
      }
      CloseReportLine();
    }
    const std::pair<const char*, float> heads[] = {{" Name", 0.02f}, {" Long.", 0.32f}, {" Trav.", 0.46f},
                                                   {" Lat.", 0.58f}, {" R.A.", 0.7f},   {" Decl.", 0.82f}};
    for (int h = 0; h < (geocentric ? 6 : 4); ++h) AddReportLine(h == 0, heads[h].first, kReportTextFont, 0, heads[h].second);
    CloseReportLine();

    // Each position is computed once, before the sort, and used for the sort and the rows.
    struct Item {
      UserPointRecord record;
      BodyPosition pos;
    };
    std::vector<Item> items;
    for (const UserPointRecord& rec : points) {
      Item it{rec, {}};
      CalcExtraPoints(slot, rec, it.pos);
      items.push_back(std::move(it));
    }
    if (AsteroidZodiacSort())
      std::stable_sort(items.begin(), items.end(),
                       [](const Item& a, const Item& b) { return a.pos.Longitude < b.pos.Longitude; });
    else
      std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return CompareTextNoCase(RightTrimmed(a.record.Name), RightTrimmed(b.record.Name)) < 0;
      });

    const double offset = chart.Record.Zodiac != 1 ? chart.ZodiacOffset : 0.0;
    const int orb_class = OrbKindByChartType(chart.Record.ChartType);
    for (const Item& it : items) {
      if (it.pos.Longitude < 0) continue;
      std::string name = RightTrimmed(it.record.Name);
      std::string abbr = RightTrimmed(it.record.Abbreviation);
      if (!abbr.empty() && name.find(abbr) != std::string::npos) abbr.clear();
      if (name.size() > 18) {
        name = name.substr(0, 15) + "...";
        abbr.clear();
      }
      AddReportLine(true, "* " + name, kReportTextFont, 0, 0.02f);
      if (!abbr.empty() && abbr.size() <= 7 && name.size() + abbr.size() + 4 < 18)
        AddReportLine(false, "  " + abbr, kReportTextFont, 0, -1);
      AddPointPositionCells(false, it.pos.Longitude, true, it.pos.LongitudeSpeed < 0 ? " R" : "", kReportTextFont,
                            glyph_font, 0.32f);
      AddReportLine(false, FormatDeclination(it.pos.LongitudeSpeed, false), kReportTextFont, 0, 0.46f);
      AddReportLine(false, FormatDeclination(it.pos.Latitude, false), kReportTextFont, 0, 0.58f);
      BodyPosition own = it.pos;
      double own_decl = 0;
      if (geocentric) {
        const double e = chart.Obliquity * M_PI / 180.0;
        const double l = (it.pos.Longitude - offset) * M_PI / 180.0;
        const double b = it.pos.Latitude * M_PI / 180.0;
        const double decl = std::asin(std::cos(b) * std::sin(e) * std::sin(l) + std::sin(b) * std::cos(e)) * 180.0 / M_PI;
        const double ra =
            FMod(std::atan2(std::sin(l) * std::cos(e) - std::tan(b) * std::sin(e), std::cos(l)) * 180.0 / M_PI, 360.0);
        own_decl = decl;
        const AspectDefinition* parallel = set.At(set.Count() - 1);
        AddReportLine(false, FormatPosition(ra, 0, 3, true, true, false, false, false, false), kReportTextFont, 0, 0.7f);
        AddReportLine(false, FormatDeclination(decl, false), kReportTextFont,
                      OutOfBoundsColor(chart, decl, parallel ? parallel->Colour : 0), 0.82f);
      }
      // The chart point that is this very body or point has no aspect to it.
      int same = 0;
      if (list_kind == 2 && it.record.PointType == UserPointType::kPoint) same = it.record.Param1;
      int n = 0;
      const int per_row = glyphs ? 4 : 3;
      const float step = glyphs ? 0.23f : 0.3f;
      const float o2 = glyphs ? 0.14f : 0.17f, o3 = glyphs ? 0.18f : 0.24f;
      for (int j = 1; j <= std::min(50, kMaxPoints); ++j) {
        if (j == same || !r.ReportPointSel[1][j]) continue;
        const BodyPosition other = GetPointPosition(chart, j);
        if (other.Longitude < 0) continue;
        AspectTestOptions o;
        o.Kind = orb_class;
        AspectResult found = FindAspectCore(set, false, 1, j, own, other, o);
        if (found.Code > 0 && set.At(found.Code) && !set.At(found.Code)->Enabled) found.Code = 0;
        if (found.Code <= 0 || std::abs(found.Code) > static_cast<int>(AspectTables().NumLongitudeAspects)) {
          found = AspectResult{};
          if (geocentric) {
            const int np = set.Count() - 1, nc = set.Count();
            const AspectDefinition* dp = set.At(np);
            const AspectDefinition* dc = set.At(nc);
            const double diff = own_decl - chart.Declination[j];
            const double sum = own_decl + chart.Declination[j];
            if (dp && dp->Enabled && std::fabs(diff) <= dp->OrbOf(orb_class, kOrbOther, kOrbApplying)) {
              found.Code = np;
              found.Orb = static_cast<float>(diff);
            } else if (dc && dc->Enabled && std::fabs(sum) <= dc->OrbOf(orb_class, kOrbOther, kOrbApplying)) {
              found.Code = nc;
              found.Orb = static_cast<float>(sum);
            }
          }
        }
        if (found.Code <= 0) continue;
        ++n;
        const float x0 = step * static_cast<float>((n - 1) % per_row);
        const AspectDefinition* d = set.At(found.Code);
        AddGlyphCell(n % per_row == 1 || per_row == 1, AspectGlyphBase, found.Code, kReportTextFont, glyph_font,
                     d ? d->Colour : 0, x0 + 0.1f);
        AddGlyphCell(false, PointGlyphBase, j, kReportTextFont, glyph_font, FontManager().GetPointColor(j), x0 + o2);
        AddReportLine(false, FormatDegMin(std::fabs(found.Orb)) + " " + (found.Applying ? "A" : "S"), kReportTextFont,
                      0, x0 + o3);
      }
    }
  }
  EndReport();
}

}  // namespace hy
