#pragma once
// The report line buffer: the one program-wide store of the static report being shown, as rows of
// styled cells (text, font number, colour, left edge as a fraction of the report width). Report
// writers fill it; the report window draws it, the clipboard copy and the printing read it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace hy {

// Font numbers of a cell.
inline constexpr int kReportTextFont = 1;   // plain text (UTF-8)
inline constexpr int kReportGlyphFont = 2;  // glyph codes of the glyph font
inline constexpr int kReportExtraFont = 3;  // glyph codes of the extra-point glyph font

// The most cells and rows a report holds (16-bit counts).
inline constexpr int kReportCapacity = 32767;
inline constexpr char kEndReportText[] = "*** END REPORT ***";
inline constexpr char kTruncatedReportText[] =
    "*** REPORT TRUNCATED: the report reached its limit of 32,767 cells; the lines above are complete ***";

struct ReportLineBufferRecord {
  int RowCount = 0;
  int CellCount = 0;
  // Element r is the first cell of row r (element 0 unused); after EndReport, element RowCount + 1
  // is CellCount + 1.
  std::vector<int> RowStart;
  std::vector<std::string> CellText;  // cells 1..CellCount (element 0 unused)
  std::vector<std::int16_t> CellFont;
  std::vector<std::uint32_t> CellColour;  // Windows colour: red in the low byte
  std::vector<float> CellX;               // negative: directly after the previous cell
  std::vector<bool> CellHighlight;
  std::string ReportFontName[4];  // 1..3
  bool Truncated = false;  // a cell was refused because the store was full
  bool Ended = false;      // EndReport closed the report

  int RowCapacity() const { return static_cast<int>(RowStart.size()) - 1; }
  int CellCapacity() const { return static_cast<int>(CellText.size()) - 1; }
  // Cells of row r: RowStart[r] .. RowEnd(r) - 1.
  int RowEnd(int row) const;
};

ReportLineBufferRecord& ReportLineBuffer();
void ResetReportLineBuffer();

// The report style switches of the main settings (glyphs, colours, bold, full headers).
struct ReportStyle {
  bool GlyphsOn = true;
  bool ColorsOn = true;
  bool BoldOn = true;
  bool HeaderOn = false;
};
ReportStyle& ReportStyleSwitches();

// EndReport tells the report window the new row count through this (its scroll bar).
void SetReportEndedHook(std::function<void(int row_count)> hook);

void InitReportFonts();
void AddReportLine(bool new_row, const std::string& text, int font, std::uint32_t colour, float x,
                   bool highlight = false);
void CloseReportLine();
void EndReport();

// A point (kind PointGlyphBase), sign (SignGlyphBase) or aspect (AspectGlyphBase) as a glyph or
// its abbreviation.
void AddGlyphCell(bool new_row, int kind, int number, int text_font, int glyph_font, std::uint32_t colour, float x);

struct LongitudeText {
  std::string DegreeText, MinuteText, SignText;
  int SignNumber = 1;
};
LongitudeText SplitLongitudeText(double longitude, bool minutes_only, const std::string& suffix);
// Degrees, sign and minutes (and seconds) of a zodiac position as three cells.
void AddPointPositionCells(bool new_row, double longitude, bool minutes_only, const std::string& suffix,
                           int text_font, int sign_font, float x);

// The glyph font number writers use: 2 with glyphs on, else 1.
int ReportGlyphFont();

// A Windows colour value (red in the low byte) from its parts.
inline std::uint32_t WinColour(int r, int g, int b) {
  return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) | (static_cast<std::uint32_t>(b) << 16);
}

}  // namespace hy
