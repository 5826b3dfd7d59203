#include "halcyra/reports/star_reports.h"

#include <cmath>
#include <vector>

#include "halcyra/program/main_settings.h"
#include "halcyra/aspects/aspect_finder.h"
#include "halcyra/aspects/aspect_manager.h"
#include "halcyra/aspects/aspect_set.h"
#include "halcyra/calc/angle_math.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/coordinates.h"
#include "halcyra/calc/extra_point_files.h"
#include "halcyra/calc/extra_points.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/system_services.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/reports/aspect_reports.h"
#include "halcyra/reports/report_buffer.h"
#include "halcyra/reports/report_headers.h"
#include "halcyra/reports/report_run.h"
#include "halcyra/wheel/font_manager.h"
#include "halcyra/wheel/glyph_set.h"
#include "platform/cp1252.h"
#include "platform/folders.h"

namespace hy {

namespace {

using calc_math::FMod;
constexpr double kDeg = M_PI / 180.0;
const char* const kParanNames[] = {"", "Rise", "Upper", "Set", "Lower"};

struct StarAspectSetGuard {
  StarAspectSetGuard() { AspectManager().SetCurrentFileType(2, true); }
  ~StarAspectSetGuard() { AspectManager().ResetAspectFile(true); }
};


}  // namespace

std::string StarShortText(const std::string& text) {
  if (text.size() <= 2 || static_cast<unsigned char>(text[0]) != 1) return {};
  const std::size_t n = static_cast<unsigned char>(text[1]);
  if (n >= 31 || text.size() < n + 2) return {};
  return Cp1252ToUtf8(text.substr(2, n));
}

void CalcParanAngles(double sin_latitude, double cos_latitude, double right_ascension, double declination,
                     double& rise, double& upper, double& set, double& lower) {
  upper = right_ascension;
  lower = FMod(right_ascension + 180.0, 360.0);
  rise = set = -999;
  const double c = std::cos(declination * kDeg) * cos_latitude;
  if (c == 0) return;
  const double q = std::sin(declination * kDeg) * sin_latitude / c;
  if (std::fabs(q) < 1) {
    const double h = 180.0 - std::acos(q) / kDeg;
    rise = FMod(right_ascension - h, 360.0);
    set = FMod(right_ascension + h, 360.0);
  } else if (q > 0) {
    rise = set = -1;
  }
}

std::string FormatEventTimeText(int chart, double angle) {
  if (angle < 0) return angle == -999 ? "-" : "+";
  const ChartSlot& c = ChartTable(chart);
  const MainSettingsRecord& s = MainSettings();
  std::int16_t h = 0, m = 0, sec = 0;
  if (!s.ParansAsLST) {
    const DateTimeRecord& t0 = c.Record.Details.Moment;
    const double h0 = t0.Hour + t0.Minute / 60.0 + t0.Second / 3600.0;
    const double d = FMod(angle - c.RAMC, 360.0);
    // The text shows seconds: rounded to the nearest second (half a minute added would put a body
    // rising at the chart's own moment 29 seconds late).
    double t = FMod(d / 15.0 + h0 + 0.5 / 3600.0, 24.0);
    t = FMod(t - (t - h0) * 0.00273043367, 24.0);
    SplitDegrees(t, h, m, sec);
    return FormatTime(h, m, sec, false, true, false);
  }
  if (s.ParansLSTAsTime) {
    SplitDegrees(angle / 15.0 + 0.000138, h, m, sec);
    return TwoDigits(h) + ":" + TwoDigits(m) + ":" + TwoDigits(sec);
  }
  return FormatPosition(angle, 0, 3, true, true, false, false, false, false);
}

float ParanOrb(double orb, int points, int stars, bool& limited) {
  // The pair count in 32 bits: a long star list lowers the orb rather than failing.
  const float limit = 5000.0f / static_cast<float>(static_cast<std::int32_t>(points) * stars + 1);
  float result = static_cast<float>(orb);
  limited = result > limit;
  if (limited) result = limit;
  return result;
}

std::string ParanOrbTimeText(float orb) {
  const int t = static_cast<int>((orb + 0.00001) * 240.0);
  return " (" + TwoDigits(t / 60) + "m" + TwoDigits(t % 60) + "s)";
}

void FixedStarsReport(bool paran_mode) {
  const ReportState& r = Reports();
  const ReportChartPair charts = ReportCharts(false);
  const std::string mode = paran_mode ? "Parans" : "Aspects";
  const int glyph_font = ReportGlyphFont();
  const std::uint32_t dim = ColourBrightness(BackgroundColour()) <= 128 ? 0xC0C0C0u : 0x808080u;
  InitReportFonts();
  AddReportLine(true, "*** " + AsciiUpper(mode) + " TO FIXED STARS ***", kReportTextFont, 0, 0.01f);

  StarAspectSetGuard aspect_set;
  const std::string base = TrimBlanks(MainSettings().StarFileName);
  std::vector<FixedStarEntry> stars;
  const bool loaded = ReadFixedStarFile(FolderPath(kFolderPointsColors) + base + ".fst", stars);
  const int flags = MainSettings().ParanFlag;
  auto used = [&](int k) { return (flags & (1 << (k - 1))) != 0; };
  const AspectSet& set = AspectTables().Active;
  const bool three_d = set.Header.TrueBody;
  float orb = 0;

  for (int c = 1; c <= (charts.Two ? 2 : 1); ++c) {
    const int slot = c == 1 ? charts.A : r.SecondChart;
    const ChartSlot& chart = ChartTable(slot);
    // Star positions of the chart's moment: ecliptic and equatorial, or the four paran angles.
    struct StarPos {
      BodyPosition ecliptic;
      double ra = 0, decl = 0;
      double angle[5] = {};
    };
    std::vector<StarPos> pos(stars.size());
    const double lat = chart.Record.Details.Latitude;
    const double sin_lat = std::sin(lat * kDeg), cos_lat = std::cos(lat * kDeg);
    for (std::size_t i = 0; i < stars.size(); ++i) {
      double lon = 0, la = 0;
      if (!CalcStarPos(stars[i], chart.JulianDayET, lon, la)) continue;
      EquatorialOfPosition(lon, la, chart.Obliquity, 0.0, pos[i].ra, pos[i].decl);
      if (chart.Record.Zodiac != 1) lon = FMod(lon + chart.ZodiacOffset, 360.0);
      pos[i].ecliptic.Longitude = lon;
      pos[i].ecliptic.Latitude = la;
      if (paran_mode) CalcParanAngles(sin_lat, cos_lat, pos[i].ra, pos[i].decl, pos[i].angle[1], pos[i].angle[2],
                                      pos[i].angle[3], pos[i].angle[4]);
    }
    CloseReportLine();
    if (charts.Two) AddReportLine(true, std::string("CHART ") + static_cast<char>('A' + c - 1), kReportTextFont, 0, 0.01f);
    ReportChartHeader(slot, false);
    CloseReportLine();
    if (c == 1) {
      if (paran_mode) {
        bool limited = false;
        orb = ParanOrb(MainSettings().RepOrb, r.ReportPointCount[1], static_cast<int>(stars.size()), limited);
        AddReportLine(true,
                      "Paran Orb: " + FormatPosition(orb, 0, 1, true, false, false, false, false, false) +
                          (limited ? " (Orb limited due to number of stars)" : ""),
                      kReportTextFont, 0, 0.01f);
        AddReportLine(false, ParanOrbTimeText(orb), kReportTextFont, 0, -1);
        std::string list = "Parans Used: ";
        for (int k = 1; k <= 4; ++k)
          if (used(k)) list += std::string(" ") + kParanNames[k];
        AddReportLine(true, list, kReportTextFont, 0, 0.01f);
      } else {
        WriteAspectSetHeader(charts.Coordinates, charts.ChartType, false);
        CloseReportLine();
      }
      AddReportLine(true, "Star File: " + AsciiLower(base + ".fst") + " (" + std::to_string(stars.size()) + " stars)",
                    kReportTextFont, 0, 0.01f);
      CloseReportLine();
      if (paran_mode) {
        CloseReportLine();
        AddReportLine(true, "", kReportTextFont, 0, 0.0f);
        for (int k = 1; k <= 4; ++k)
          AddReportLine(false, kParanNames[k], kReportTextFont, used(k) ? 0 : dim, 0.25f + 0.13f * (k - 1));
      }
    }
    if (!loaded) continue;
    const int orb_class = OrbKindByChartType(charts.ChartType);
    for (int i = 1; i <= std::min(50, NumPoints()); ++i) {
      const int p = MapPointIndex(i);
      if (p < 1 || p > kMaxPoints || !r.ReportPointSel[c][p]) continue;
      AddReportLine(true, mode + " to ", kReportTextFont, 0, 0.01f);
      AddGlyphCell(false, PointGlyphBase, p, kReportTextFont, glyph_font, FontManager().GetPointColor(p), -1);
      if (paran_mode) {
        double a[5] = {};
        CalcParanAngles(sin_lat, cos_lat, chart.RightAscension[p], chart.Declination[p], a[1], a[2], a[3], a[4]);
        for (int k = 1; k <= 4; ++k)
          AddReportLine(false, FormatEventTimeText(slot, a[k]), kReportTextFont, used(k) ? 0 : dim,
                        0.25f + 0.13f * (k - 1));
        for (int k1 = 1; k1 <= 4; ++k1) {
          if (!used(k1)) continue;
          for (int k2 = 1; k2 <= 4; ++k2) {
            if (!used(k2)) continue;
            for (std::size_t s = 0; s < stars.size(); ++s) {
              const double sa = pos[s].angle[k2];
              if (a[k1] < 0 || sa < 0) continue;
              if (static_cast<float>(std::fabs(a[k1] - sa)) > orb) continue;
              AddReportLine(true, kParanNames[k1], kReportTextFont, 0, 0.02f);
              AddReportLine(false, std::string("- Star ") + kParanNames[k2], kReportTextFont, 0, 0.1f);
              AddReportLine(false, FormatEventTimeText(slot, sa), kReportTextFont, 0, 0.27f);
              AddReportLine(false, TrimBlanks(stars[s].Name) + " ", kReportTextFont, 0, 0.38f);
              const std::string st = StarShortText(stars[s].Text);
              if (!st.empty()) AddReportLine(false, st + " ", kReportTextFont, 0, -1);
            }
          }
        }
        continue;
      }
      AddPointPositionCells(false, chart.Longitude[p], true, "", kReportTextFont, glyph_font, 0.25f);
      const AspectDefinition* parallel = set.At(set.Count() - 1);
      AddReportLine(false, FormatDeclination(chart.Declination[p], false), kReportTextFont,
                    OutOfBoundsColor(chart, chart.Declination[p], parallel ? parallel->Colour : 0), 0.4f);
      const BodyPosition point = GetPointPosition(chart, p);
      int counter = 0;
      for (std::size_t s = 0; s < stars.size(); ++s) {
        const std::string st = StarShortText(stars[s].Text);
        for (int pass = 1; pass <= (three_d ? 1 : 2); ++pass) {
          int code = 0;
          AspectTestOptions o;
          o.Kind = orb_class;
          o.FirstPointFixed = true;
          if (pass == 1) {
            code = FindAspectCore(set, false, 1, p, pos[s].ecliptic, point, o).Code;
            if (code > 0 && set.At(code) && !set.At(code)->Enabled) code = 0;
          } else {
            // Declinations: the parallel or contra-parallel of the set.
            const double sum = pos[s].decl + chart.Declination[p];
            const double diff = pos[s].decl - chart.Declination[p];
            const int np = set.Count() - 1, nc = set.Count();
            const AspectDefinition* dp = set.At(np);
            const AspectDefinition* dc = set.At(nc);
            if (dp && dp->Enabled && std::fabs(diff) <= dp->OrbOf(orb_class, kOrbOther, kOrbApplying)) code = np;
            else if (dc && dc->Enabled && std::fabs(sum) <= dc->OrbOf(orb_class, kOrbOther, kOrbApplying)) code = nc;
          }
          if (code <= 0) continue;
          ++counter;
          if (!st.empty()) counter = 1;
          float x0 = 0;
          bool new_row = true;
          if (!three_d && counter % 2 == 0) {
            x0 = 0.5f;
            new_row = false;
          }
          const AspectDefinition* d = set.At(code);
          const std::uint32_t colour = d ? d->Colour : 0;
          AddGlyphCell(new_row, AspectGlyphBase, code, kReportTextFont, glyph_font, colour, x0 + 0.02f);
          if (pass == 1) {
            AddPointPositionCells(false, pos[s].ecliptic.Longitude, true, "", kReportTextFont, glyph_font, x0 + 0.08f);
            if (three_d) {
              AddReportLine(false, FormatDeclination(pos[s].decl, false), kReportTextFont,
                            OutOfBoundsColor(chart, pos[s].decl, colour), x0 + 0.23f);
              x0 = 0.15f;
            }
          } else {
            AddReportLine(false, FormatDeclination(pos[s].decl, false), kReportTextFont,
                          OutOfBoundsColor(chart, pos[s].decl, colour), x0 + 0.08f);
          }
          AddReportLine(false, TrimBlanks(stars[s].Name) + " ", kReportTextFont, 0, x0 + 0.21f);
          if (!st.empty()) {
            AddReportLine(false, st + " ", kReportTextFont, 0, -1);
            counter = 0;
          }
        }
      }
    }
  }
  EndReport();
}

}  // namespace hy
