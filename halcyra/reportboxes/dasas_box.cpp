// The time-lord boxes: firdaria periods (both orderings) and the Vedic dasas and bhuktis, each row
// the lord (and sub-lord), the date the period begins and the native's age then.
#include "halcyra/reportboxes/report_boxes.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "halcyra/program/main_settings.h"
#include "halcyra/calc/chart_record.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/calc/zodiac.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/degree_math.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/pages/page_object_class.h"
#include "halcyra/reportboxes/report_table.h"
#include "halcyra/primary/primary_directions.h"
#include "halcyra/reports/dignity_engine.h"
#include "halcyra/reports/firdaria.h"
#include "halcyra/wheel/colour_files.h"
#include "halcyra/wheel/font_manager.h"
#include "halcyra/wheel/glyph_set.h"

namespace hy {

namespace {

// The nine lords of the Vimshottari scheme in their order, with their years (120 in all).
constexpr int kDasaLords[10] = {0, 21, 6, 3, 1, 7, 20, 8, 9, 5};  // Ketu, Venus, Sun, Moon, Mars, Rahu, Jupiter, Saturn, Mercury
constexpr int kDasaYears[10] = {0, 7, 20, 6, 10, 7, 18, 16, 19, 17};

}  // namespace

void VimshottariAtBirth(double sidereal_moon, int& lord, int& sub_lord, double& sub_length, double& elapsed) {
  const double span = 360.0 / 27.0;
  const double moon = Norm360(sidereal_moon);
  const int n = std::min(26, static_cast<int>(std::floor(moon / span)));
  lord = n % 9 + 1;
  // The share of the nakshatra already crossed is the share of the lord's years already lived.
  double lived = (moon - n * span) / span * kDasaYears[lord];
  sub_lord = lord;
  for (int k = 0; k < 9; ++k) {
    sub_length = kDasaYears[sub_lord] * kDasaYears[lord] / 120.0;
    if (lived < sub_length || k == 8) break;
    lived -= sub_length;
    sub_lord = sub_lord % 9 + 1;
  }
  elapsed = sub_length > 0 ? std::clamp(lived / sub_length, 0.0, 1.0) : 0.0;
}

std::vector<DasaRow> DasaRows(int slot_number, int count, int& zodiac) {
  std::vector<DasaRow> rows;
  if (!IsValidSlot(slot_number) || count < 1) return rows;
  const ChartSlot& slot = ChartTable(slot_number);
  zodiac = slot.Record.Zodiac;
  double moon = slot.Longitude[1];
  if (zodiac == 1) {
    // A tropical chart is read in the preferred sidereal zodiac.
    zodiac = MainSettings().SidAyanamsa;
    moon = Norm360(moon + CalcZodiacOffset(zodiac, slot.JulianDayET, false));
  }
  const double birth = BirthMoment(slot);
  int a = 0, b = 0;
  double length = 0, elapsed = 0;
  VimshottariAtBirth(moon, a, b, length, elapsed);
  double remaining = (1 - elapsed) * length;
  double t = birth;
  rows.push_back({kDasaLords[a], kDasaLords[b], t});
  while (static_cast<int>(rows.size()) < count) {
    t += remaining * kTropicalYearDays;
    b = b % 9 + 1;
    if (b == a) {
      a = a % 9 + 1;
      b = a;
    }
    rows.push_back({kDasaLords[a], kDasaLords[b], t});
    remaining = kDasaYears[b] / 120.0 * kDasaYears[a];
  }
  return rows;
}

double BirthMoment(const ChartSlot& slot) {
  const DateTimeRecord& m = slot.Record.Details.Moment;
  return JulianDayEx(m.Day, m.Month, m.Year, false) + (m.Hour + m.Minute / 60.0 + m.Second / 3600.0) / 24.0;
}

std::vector<DasaRow> TermDirectionRows(int slot_number, int count, const DignityTableSet& tables, int term_scheme) {
  std::vector<DasaRow> rows;
  if (!IsValidSlot(slot_number) || count < 1) return rows;
  const ChartSlot& slot = ChartTable(slot_number);
  const std::size_t byte = term_scheme == 0 ? 1 : term_scheme == 1 ? 2 : 3;
  auto sign_of = [](int d) { return (d - 1) / 30 + 1; };
  auto ruler_of = [&](int d) { return tables.Degrees[static_cast<std::size_t>(d)][byte]; };
  int d = std::clamp(static_cast<int>(std::floor(Norm360(slot.Longitude[22]))) + 1, 1, 360);
  int sign = sign_of(d), ruler = ruler_of(d);
  const double birth = BirthMoment(slot);
  rows.push_back({ruler, -sign, birth});
  // A directions object of the box's own, keyed as the program's is.
  PrimaryDirectionsClass directions;
  directions.PrimaryRateKey = PrimaryDirections().PrimaryRateKey;
  directions.UserDirectionRate = PrimaryDirections().UserDirectionRate;
  directions.SetChart(slot_number);
  // Walk the zodiac a degree at a time from the Ascendant; a new row opens where the term's ruler
  // or the sign changes, until the Ascendant can be directed no further.
  for (int step = 0; step < 360 && static_cast<int>(rows.size()) < count; ++step) {
    d = d % 360 + 1;
    const int s = sign_of(d), r = ruler_of(d);
    if (s == sign && r == ruler) continue;
    double arc = 0, date = 0;
    bool failed = false;
    directions.DirectAscendant(slot_number, d - 1, arc, date, failed);
    if (failed) break;
    rows.push_back({r, -s, date});
    sign = s;
    ruler = r;
  }
  return rows;
}

void DrawDasasBox(int slot_number, int page_chart_count, const PageObject& object) {
  if (!IsValidSlot(slot_number)) return;
  const ChartSlot& slot = ChartTable(slot_number);
  const int type = object.POClass() ? object.POClass()->ObjectType() : 39;
  if (type != 39 && type != 40 && type != 53 && type != 58) return;
  const int blocks = std::max<int>(1, object.HorzBlocks());
  const int n = std::max<int>(1, object.TextLines());
  std::vector<DasaRow> rows;
  std::string heading;
  if (type == 58) {
    // The terms of the object's almuten scheme (the first of "general.alm" by default).
    AlmutenScheme scheme;
    if (!ReadFirstScheme(AlmutenSchemePath(object.GenericFile(), "general.alm"), scheme)) return;
    DignityTableSet tables;
    if (!LoadDignityTables(scheme.RulershipSetNo, tables)) return;
    rows = TermDirectionRows(slot_number, n, tables, scheme.TermScheme);
    heading = std::string("DIRECTIONS") +
              (scheme.TermScheme == 0 ? " (Ptolemaic)" : scheme.TermScheme == 1 ? " (Egyptian)" : " (User Terms)");
  } else if (type == 53) {
    int zodiac = 0;
    rows = DasaRows(slot_number, n, zodiac);
    const std::string name(ZodiacName(zodiac));
    heading = blocks > 1 ? "DASAS & BHUKTIS - " + name + " Zodiac" : "DASAS - " + name;
  } else {
    const int variant = type == 39 ? 0 : 1;
    heading = FirdariaTitle(variant);
    const bool day = FMod(slot.Longitude[3] - slot.Longitude[22], 360.0) > 180.0;
    for (const FirdariaEntry& e : FirdariaSequence(variant, day, n, BirthMoment(slot)))
      rows.push_back({e.Period, e.SubPeriod, e.StartJD});
  }
  const int title = BeginReportTable(1, 0);
  SetTableColumn(title, 1, 1.0f, 2, 1);
  std::vector<float> widths(static_cast<std::size_t>(5 * blocks) + 1, 0.0f);
  std::vector<int> align(widths.size(), 0), rule(widths.size(), 0), spare(widths.size(), 0);
  const float w[5] = {6, 1, 4, 24, 9};
  const int a[5] = {1, 2, 0, 1, 1};
  for (int c = 1; c <= 5; ++c) {
    widths[static_cast<std::size_t>(c)] = w[c - 1];
    align[static_cast<std::size_t>(c)] = a[c - 1];
    rule[static_cast<std::size_t>(c)] = c == 5 ? 1 : 0;
  }
  ReplicateBlockColumns(5, blocks, widths, align, rule, spare);
  DistributeColumnWidths(5, blocks, widths);
  const int data = BeginReportTable(5 * blocks, -1);
  for (int c = 1; c <= 5 * blocks; ++c)
    SetTableColumn(data, c, widths[static_cast<std::size_t>(c)], align[static_cast<std::size_t>(c)],
                   rule[static_cast<std::size_t>(c)]);
  FontManagerClass& fm = FontManager();
  const int text = fm.CatalogFont("", 9, false, false);
  const int glyph = fm.CatalogFont(FontManagerClass::StdTTFont(), 9, false, false);
  AddTableCell(title, 1, 1, ChartLabel(heading, "", page_chart_count, object), text, 0);
  SetTableValue(1, 1);
  const int rows_per_block = static_cast<int>(std::floor(n / static_cast<double>(blocks) - 0.01)) + 2;
  ReportTableData().RowsPerBlock = rows_per_block;
  const ColourTablesRecord& colours = ColourTables();
  auto colour_of = [&](int p) { return colours.PointColours[static_cast<std::size_t>(std::clamp(p, 0, 100))]; };
  int line = 1, block = 0;
  for (const DasaRow& r : rows) {
    if (++line > rows_per_block) {
      line = 2;
      if (++block >= blocks) break;
    }
    const float c = static_cast<float>(5 * block + 1);
    if (r.SubLord < 0) {
      // A term of the directed Ascendant: its ruler and the sign it lies in.
      const int sign = std::clamp(-r.SubLord, 1, 12);
      AddTableCell(data, line, c, Glyphs().Point(r.Lord), glyph, colour_of(r.Lord));
      AddTableCell(data, line, c + 2, Glyphs().Sign(sign), glyph, colours.SignColours[static_cast<std::size_t>(sign)]);
    } else if (r.Lord != r.SubLord) {
      AddTableCell(data, line, c, Glyphs().Point(r.Lord), glyph, colour_of(r.Lord));
      AddTableCell(data, line, c + 1, "/", text, 0);
      AddTableCell(data, line, c + 2, Glyphs().Point(r.SubLord), glyph, colour_of(r.SubLord));
    } else {
      AddTableCell(data, line, c + 1, Glyphs().Point(r.Lord), glyph, colour_of(r.Lord));
    }
    double day = 0;
    int month = 0, year = 0;
    JulianDayToDate(r.Start, day, month, year, false);
    AddTableCell(data, line, c + 3, FormatDate(static_cast<int>(day), month, year, 0, true), text, 0);
    char age[32];
    // The first row's age is a hair below zero (local time against ephemeris time): no "-0.0".
    double years = std::round((r.Start - slot.JulianDayET) / kTropicalYearDays * 10.0) / 10.0;
    if (years == 0.0) years = 0.0;
    std::snprintf(age, sizeof age, "%.1f", years);
    AddTableCell(data, line, c + 4, age, text, 0);
  }
}

}  // namespace hy
