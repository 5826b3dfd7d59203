/*
 * Collects a report as rows of styled cells in one shared record that drawing, clipboard and
 * printing code read later. A run starts with InitReportFonts, which zeroes the counts, goes on
 * with AddReportLine and the helpers built on it, and finishes with EndReport, which adds the
 * closing rows and sets Ended. StoreCell sits under both writing paths, growing the arrays and
 * enforcing the limit. Rows and cells count from 1, and a row is held as the index of its first
 * cell.
 */
#include "halcyra/reports/report_buffer.h"

#include <cmath>

#include "halcyra/aspects/aspect_set.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/wheel/colour_files.h"
#include "halcyra/wheel/font_manager.h"
#include "halcyra/wheel/glyph_set.h"

namespace hy {

namespace {

// Cells and rows kept free for the closing lines of a report that reached the limit.
constexpr int kClosingReserve = 8;

std::function<void(int)>& EndedHook() {
  static std::function<void(int)> hook;
  return hook;
}

void SizeBuffer(ReportLineBufferRecord& b) {
  // The window's starting dimensions: 100 rows, 200 cells.
  b.RowStart.assign(101, 0);
  // CellCapacity looks at CellText alone, so the five cell arrays must keep the same size here and
  // in StoreCell.
  b.CellText.assign(201, {});
  b.CellFont.assign(201, 0);
  b.CellColour.assign(201, 0);
  b.CellX.assign(201, 0.0f);
  b.CellHighlight.assign(201, false);
}

// Stores one cell; `limit` is the most cells and rows allowed.
bool StoreCell(ReportLineBufferRecord& b, bool new_row, const std::string& text, int font, std::uint32_t colour,
               float x, bool highlight, int limit) {
  if (b.CellCount + 1 > limit || (new_row && b.RowCount + 1 > limit)) return false;
  // With 199 cells stored and capacity 200 the arrays go to 300 elements, room for cells 1 to 299;
  // the cap stops them at 32768 elements, so index 32767 is the last.
  if (b.CellCount + 1 >= b.CellCapacity()) {
    const std::size_t size = std::min(b.CellCount + 100, kReportCapacity) + 1;
    b.CellText.resize(size);
    b.CellFont.resize(size);
    b.CellColour.resize(size);
    b.CellX.resize(size);
    b.CellHighlight.resize(size);
  }
  if (new_row) {
    // Keeps an element free behind the new row for the end mark EndReport writes at RowCount + 1.
    if (b.RowCount + 2 >= b.RowCapacity()) b.RowStart.resize(std::min(b.RowCount + 50, kReportCapacity + 1) + 1);
    // Set before CellCount rises: the row starts at the cell about to be stored, 13 when 12 are
    // held.
    b.RowStart[b.RowCount + 1] = b.CellCount + 1;
    ++b.RowCount;
  }
  const int c = ++b.CellCount;
  b.CellText[c] = text;
  b.CellFont[c] = static_cast<std::int16_t>(font);
  b.CellColour[c] = colour;
  b.CellX[c] = x;
  b.CellHighlight[c] = highlight;
  return true;
}

}  // namespace

int ReportLineBufferRecord::RowEnd(int row) const {
  // While a report is being written the last row has no successor, so its end comes from
  // CellCount.
  if (row < RowCount) return RowStart[row + 1];
  return CellCount + 1;
}

ReportLineBufferRecord& ReportLineBuffer() {
  static ReportLineBufferRecord buffer = [] {
    ReportLineBufferRecord b;
    SizeBuffer(b);
    return b;
  }();
  return buffer;
}

void ResetReportLineBuffer() {
  ReportLineBufferRecord& b = ReportLineBuffer();
  b = ReportLineBufferRecord{};
  SizeBuffer(b);
}

ReportStyle& ReportStyleSwitches() {
  static ReportStyle style;
  return style;
}

void SetReportEndedHook(std::function<void(int row_count)> hook) { EndedHook() = std::move(hook); }

int ReportGlyphFont() { return ReportStyleSwitches().GlyphsOn ? kReportGlyphFont : kReportTextFont; }

void InitReportFonts() {
  ReportLineBufferRecord& b = ReportLineBuffer();
  // The arrays keep their size and old contents; zero counts are enough, since StoreCell writes
  // every field of a cell it takes.
  b.RowCount = 0;
  b.CellCount = 0;
  b.Truncated = false;
  b.Ended = false;
  b.ReportFontName[1] = FontManager().PrinterFont();
  b.ReportFontName[2] = FontManagerClass::StdTTFont();
  b.ReportFontName[3] = FontManagerClass::StdAstFont();
}

void AddReportLine(bool new_row, const std::string& text, int font, std::uint32_t colour, float x, bool highlight) {
  ReportLineBufferRecord& b = ReportLineBuffer();
  // A full store refuses the cell and remembers it, so that the report can say where it was cut.
  if (!StoreCell(b, new_row, text, font, colour, x, highlight, kReportCapacity - kClosingReserve)) b.Truncated = true;
}

void CloseReportLine() {
  const ReportLineBufferRecord& b = ReportLineBuffer();
  const int font = b.CellCount > 0 ? b.CellFont[b.CellCount] : kReportTextFont;
  const std::uint32_t colour = b.CellCount > 0 ? b.CellColour[b.CellCount] : 0;
  AddReportLine(true, "", font, colour, 0.0f, false);
}

void EndReport() {
  ReportLineBufferRecord& b = ReportLineBuffer();
  const int limit = kReportCapacity;
  // Uses the full capacity, where AddReportLine stops 8 short, so these two or three rows still
  // fit after a cut report.
  StoreCell(b, true, "", kReportTextFont, 0, 0.0f, false, limit);
  if (b.Truncated) StoreCell(b, true, kTruncatedReportText, kReportTextFont, 0, 0.01f, false, limit);
  StoreCell(b, true, kEndReportText, kReportTextFont, 0, 0.01f, false, limit);
  if (b.RowCount + 1 >= static_cast<int>(b.RowStart.size())) b.RowStart.resize(b.RowCount + 2);
  b.RowStart[b.RowCount + 1] = b.CellCount + 1;
  b.Ended = true;
  if (EndedHook()) EndedHook()(b.RowCount);
}

// Picks a glyph and an abbreviation for the item, then writes one of them. The glyph needs
// GlyphsOn and a non-empty code; otherwise text goes out in text_font. Points above 50 bring their
// own font name, which can switch the cell to the extra-point font.
void AddGlyphCell(bool new_row, int kind, int number, int text_font, int glyph_font, std::uint32_t colour, float x) {
  std::string glyph, abbrev;
  int font_when_glyph = glyph_font;
  if (kind == PointGlyphBase) {
    if (number <= 50) {
      glyph = Glyphs().Point(number);
      abbrev = PointAbbreviation(number);
    } else {
      std::uint32_t c = 0;
      std::string font;
      FontManager().GetPointInfo(number, true, c, glyph, font);
      abbrev = PointAbbreviation(number);
      if (font == FontManagerClass::StdAstFont()) font_when_glyph = kReportExtraFont;
    }
  } else if (kind == SignGlyphBase) {
    glyph = Glyphs().Sign(number);
    if (number >= 1 && number <= 12) abbrev = SignAbbrevs()[number - 1];
  } else if (kind == AspectGlyphBase) {
    const auto& aspects = AspectTables().Active.Aspects;
    if (number >= 1 && number <= static_cast<int>(aspects.size())) {
      const AspectDefinition& a = aspects[number - 1];
      glyph = a.Glyph ? std::string(1, static_cast<char>(a.Glyph)) : Glyphs().Aspect(number);
      abbrev = a.Abbrev;
    } else {
      glyph = Glyphs().Aspect(number);
    }
  }
  while (!abbrev.empty() && abbrev.back() == ' ') abbrev.pop_back();
  if (ReportStyleSwitches().GlyphsOn && !glyph.empty()) {
    AddReportLine(new_row, glyph, font_when_glyph, colour, x, false);
    return;
  }
  const bool symbol = !glyph.empty() && static_cast<unsigned char>(glyph[0]) >= 127;
  // Symbol codes are looked up for a text equivalent; plain letters give way to the abbreviation.
  // If that leaves nothing, the abbreviation and then the glyph itself stand in.
  std::string text = symbol ? Glyphs().GlyphToText(glyph) : abbrev;
  if (text.empty()) text = abbrev.empty() ? glyph : abbrev;
  AddReportLine(new_row, text, text_font, colour, x, false);
}

LongitudeText SplitLongitudeText(double longitude, bool minutes_only, const std::string& suffix) {
  LongitudeText out;
  // Any rounding has to come first, because the steps below cut off fractions. An l of 95.5 gives
  // s = 3, d = 5, m = 30 and c = 0: 05 degrees 30 minutes in sign 4.
  const double l = RoundForDisplay(longitude, minutes_only);
  const int s = static_cast<int>(std::floor(l / 30.0));
  const int d = static_cast<int>(std::floor(l - 30.0 * s));
  const double frac = l - std::floor(l);
  const int m = static_cast<int>(std::floor(frac * 60.0));
  const int c = static_cast<int>(std::floor((frac - m / 60.0) * 3600.0));
  auto two = [](int v) {
    std::string t = std::to_string(v);
    return t.size() < 2 ? "0" + t : t;
  };
  // Text cells hold drawable text: the degree mark as the program shows it.
  out.DegreeText = two(d) + AngleMarkGlyphs().Degree;
  out.MinuteText = minutes_only ? two(m) + suffix : two(m) + Glyphs().Minute() + two(c) + Glyphs().Second() + suffix;
  // Wraps to 1..12 for values outside one circle: s = 12 gives 1, and s = -1 gives 12.
  out.SignNumber = ((s % 12) + 12) % 12 + 1;
  out.SignText = ReportStyleSwitches().GlyphsOn ? Glyphs().Sign(out.SignNumber) : SignAbbrevs()[out.SignNumber - 1];
  return out;
}

void AddPointPositionCells(bool new_row, double longitude, bool minutes_only, const std::string& suffix,
                           int text_font, int sign_font, float x) {
  const LongitudeText t = SplitLongitudeText(longitude, minutes_only, suffix);
  const std::uint32_t colour = ColourTables().SignColours[t.SignNumber];
  // The first cell carries the position; the other two pass -1 and run on directly behind it.
  AddReportLine(new_row, t.DegreeText, text_font, colour, x);
  // A sign written as its abbreviation stays in the text font.
  AddReportLine(false, t.SignText, ReportStyleSwitches().GlyphsOn ? sign_font : text_font, colour, -1.0f);
  AddReportLine(false, t.MinuteText, text_font, colour, -1.0f);
}

}  // namespace hy
