/*
 * Writes the eclipse report to a DeviceWrapper, on the screen or on printed pages, and builds it
 * as tab-separated text as well. The drawing functions work downwards from the device's current y,
 * so headings, eclipse lines and aspect lines have to be called in the order they are to appear.
 * EclipseReportContext carries the column bounds and tab stops they share; the bounds are in
 * layout units and become device units through ScaleFactor. For paper, PrintEclipsePages fits the
 * font first, then lays out the columns for it, and breaks the pages by the same rule as
 * CountPrintPages.
 */
#include "halcyra/search/eclipse_report.h"

#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>

#include "halcyra/calc/point_names.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/print_routines.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/search/device_wrapper.h"
#include "halcyra/search/eclipse_columns.h"
#include "halcyra/search/eclipse_set.h"
#include "halcyra/wheel/colour_files.h"
#include "halcyra/wheel/font_manager.h"
#include "halcyra/wheel/glyph_fonts.h"
#include "halcyra/wheel/glyph_set.h"

namespace hy {

namespace {

constexpr const char* kCrLf = "\r\n";
constexpr std::uint32_t kSelectedBand = 0xFF0000;  // blue, 0x00BBGGRR

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
long Round(double x) { return static_cast<long>(std::nearbyint(x)); }

// Strips NUL characters as well as blanks from the end; blanks in front stay.
std::string TrimRight(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  return text;
}

// Red goes into the lowest byte: red 0x12, green 0x34, blue 0x56 give 0x563412.
std::uint32_t WinColour(const QColor& c) {
  return static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
         (static_cast<std::uint32_t>(c.blue()) << 16);
}

std::uint32_t SignColour(double longitude) {
  const int sign = SignOfLongitude(longitude);
  // The clamp keeps the index inside 1 to 14 whatever sign number comes back.
  return ColourTables().SignColours[static_cast<std::size_t>(std::clamp(sign, 1, 14))];
}

// An index outside the bounds gives 0. A column without a right edge then ends at or before its
// left one, which the headings skip and the rows turn into a box of no width.
int Bound(const EclipseReportContext& report, int i) {
  return i >= 0 && i < static_cast<int>(report.bounds.size()) ? report.bounds[static_cast<std::size_t>(i)] : 0;
}

std::string PositionText(float longitude, bool glyphs) {
  return FormatPosition(longitude, glyphs ? 2 : 1, 2, true, true, false, false, false, false);
}

}  // namespace

void DrawColumnHeadings(DeviceWrapper& device, const EclipseReportContext& report, bool list_empty) {
  // Done before the test for an empty list, so on the screen y is 2 afterwards even when no
  // headings are drawn.
  if (device.IsScreen()) device.SetCurrentY(2);
  if (list_empty || !report.columns || report.bounds.empty()) return;
  device.SetForeColor(false, 0);
  device.SetFont(true, "");
  const double lh = device.TextHeight("X");
  const long top = device.CurrentY();
  const EclipseColumnSet& columns = *report.columns;
  for (int c = 1; c <= columns.Count(); ++c) {
    const EclipseColumn* column = columns.Column(c);
    const double f = device.ScaleFactor();
    const double sp = device.TextWidth(" ");
    // The heading text is set in by one space from both column edges; EclipseColumnNeeds allows
    // for this with its two spaces.
    const long left = Round(Bound(report, c) * f + sp);
    const long right = Round(Bound(report, c + 1) * f - sp);
    if (!column->Show() || right <= left) continue;
    device.SetDrawingBox(left, top, right, Round(2 * lh + top));
    device.PrepareClip();
    device.PrintString(column->ShortDescription1(), column->Alignment());
    // The second heading of column type 9 applies to lunar eclipses only, so it is left out when
    // the report has none.
    if (!column->ShortDescription2().empty() && (column->ColumnType() != 9 || report.has_lunar)) {
      const long y = device.CurrentY();
      device.SetCurrentY(Round(y + lh));
      device.PrintString(column->ShortDescription2(), column->Alignment());
      // Back to the first heading line, so that the next column starts level with this one and the
      // final step down counts from the top line.
      device.SetCurrentY(y);
    }
    device.ReleaseClip();
  }
  device.SetCurrentX(0);
  device.SetCurrentY(Round(2 * lh + device.CurrentY()));
}

// The selection shows on the screen only: both the band and the changed text colour depend on
// IsScreen, so a selected eclipse prints like the others.
void WriteEclipseRow(DeviceWrapper& device, const EclipseReportContext& report, const EclipseEntry& entry,
                     bool selected) {
  const long y0 = device.CurrentY();
  ScreenBox* box = device.ScreenControl();
  if (device.IsScreen() && box) {
    // The band is painted for unselected rows too, in the background colour, which wipes out a
    // blue band left from an earlier selection.
    device.DrawBox(0, y0, Round(box->width), y0 + report.row_height, selected ? kSelectedBand : WinColour(box->back));
    // The cells are placed from y0, so the row starts again at its own top after the band.
    device.SetCurrentY(y0);
  }
  device.SetForeColor(false, 0);
  device.SetFont(true, "");
  const double lh = device.TextHeight("X");
  const double f = device.ScaleFactor();
  // Half a space before the next column keeps a cell that fills its column apart from the next.
  const double gap = device.IsScreen() || device.IsPrinter() ? device.TextWidth(" ") / 2 : 0;
  const EclipseColumnSet* columns = report.columns;
  for (int c = 1; columns && c <= columns->Count(); ++c) {
    const EclipseColumn* column = columns->Column(c);
    if (!column->Show()) continue;
    const long left = Round(Bound(report, c) * f);
    // When the gap is wider than the column the right edge would fall left of the left one; the
    // box then has no width instead of a negative one.
    const long right = std::max(left, Round(Bound(report, c + 1) * f - gap));
    std::string text = entry.TextDataIn(column->ColumnType(), report.glyphs);
    if (selected && device.IsScreen() && box) {
      device.SetForeColor(true, WinColour(box->back));
    } else if (column->ColumnType() == 5) {
      // Column type 5 takes the colour of the sign in which the eclipse's position lies.
      device.SetForeColor(report.colours, SignColour(entry.Position()));
    } else {
      device.SetForeColor(false, 0);
    }
    device.SetDrawingBox(left, y0, right, Round(lh + y0));
    // Paper gets text shortened to the box, while other devices rely on the clip alone. The box
    // has to be set first, as the trimming measures against it.
    if (device.IsPrinter()) text = device.TrimToFitBox(text, true);
    device.PrepareClip();
    device.PrintString(text, column->Alignment());
    device.ReleaseClip();
  }
  device.PrintLine();
}

// Hidden columns are measured as well, so a caller adding up the widths has to pick out the
// columns that count, as FitPrinterFontToColumns does.
std::vector<float> EclipseColumnNeeds(DeviceWrapper& device, const EclipseReportContext& report, const EclipseSet& set) {
  std::vector<float> needs;
  if (!report.columns) return needs;
  const EclipseColumnSet& columns = *report.columns;
  needs.assign(static_cast<std::size_t>(columns.Count() + 1), 0.0f);
  device.SetFont(true, "");
  const double f = device.ScaleFactor();
  // Without a usable scale the widths cannot be turned into layout units, and all needs stay 0.
  if (!(f > 0)) return needs;
  const double space = device.TextWidth(" ");
  for (int c = 1; c <= columns.Count(); ++c) {
    const EclipseColumn* column = columns.Column(c);
    // The headings stand a space in from both edges, the cells half a space clear of the next column.
    double widest = device.TextWidth(column->ShortDescription1());
    if (column->ColumnType() != 9 || report.has_lunar)
      widest = std::max(widest, device.TextWidth(column->ShortDescription2()));
    widest += 2 * space;
    for (int i = 1; i <= set.Count(); ++i)
      widest = std::max(widest, device.TextWidth(set.Eclipse(i).TextDataIn(column->ColumnType(), report.glyphs)) + space);
    // The bounds are whole layout units, each rounded by up to half a unit (many printer units on
    // paper): one unit more keeps the text whole.
    needs[static_cast<std::size_t>(c)] = static_cast<float>(std::ceil(widest + 1) / f + 1.0);
  }
  return needs;
}

// Shrinks the font step by step, as text widths need not follow the font size exactly: each round
// measures all columns again in the current font. It ends when the total fits, when the device
// refuses a smaller font, or after eight rounds.
void FitPrinterFontToColumns(DeviceWrapper& device, const EclipseReportContext& report, const EclipseSet& set,
                             ScreenBox* reference) {
  if (!device.IsPrinter() || !report.columns || !reference || !(reference->width > 0)) return;
  ScreenBox* kept = device.ScreenControl();
  // The needs must be measured against the box whose width they are compared with. The caller's
  // own box is put back after the loop.
  device.SetScreenControl(reference);
  // The needs shrink with the font but for the fixed pixel of each column: a few rounds suffice.
  for (int round = 0; round < 8; ++round) {
    const std::vector<float> needs = EclipseColumnNeeds(device, report, set);
    double total = 0;
    for (int c = 1; c <= report.columns->Count(); ++c)
      if (report.columns->Counts(c, report.has_solar, report.has_lunar)) total += needs[static_cast<std::size_t>(c)];
    // The factor aims one percent below the exact ratio: a total of 750 on a width of 600 gives
    // 0.8 * 0.99 = 0.792.
    if (total <= reference->width || !device.ScalePrinterFont(reference->width / total * 0.99)) break;
  }
  device.SetScreenControl(kept);
}

// Fills stops 1 to 4 and leaves stop 0 alone. A screen width of 400 gives 40, 112, 240 and 360. On
// the printer screen_width is not used, which is why PrintEclipsePages can pass 0.
void SetAspectTabStops(DeviceWrapper& device, EclipseReportContext& report, double screen_width) {
  static const double kPrinter[] = {0.05, 0.09, 0.14, 0.9};
  static const double kScreen[] = {0.1, 0.28, 0.6, 0.9};
  const bool printer = device.IsPrinter();
  const double width = printer ? device.PrinterPageWidth() : screen_width;
  for (int i = 0; i < 4; ++i)
    report.tab_stops[static_cast<std::size_t>(i + 1)] = static_cast<int>(Round(width * (printer ? kPrinter[i] : kScreen[i])));
}

void WriteEclipseAspects(DeviceWrapper& device, const EclipseReportContext& report, const EclipseEntry& entry) {
  for (int k = 1; k <= entry.AspectCount(); ++k)
    WriteAspectLine(device, report, entry.Aspect(k), entry.AspectPoint(k), entry.AspectOrb(k));
}

// Writes three cells side by side, the aspect, the point and the orb, and then moves to the next
// line. SetAspectTabStops must have filled the stops for the same device before.
void WriteAspectLine(DeviceWrapper& device, const EclipseReportContext& report, int aspect, int point, float orb) {
  ScreenBox* box = device.ScreenControl();
  // A line starting below the box's lower edge is dropped without moving y, so the remaining lines
  // of a long list are dropped the same way.
  if (device.IsScreen() && box && device.CurrentY() >= box->height) return;
  device.SetFont(true, "");
  const double lh = device.TextHeight("X");
  const long y = device.CurrentY();
  const auto& stop = report.tab_stops;

  // The aspect.
  device.SetForeColor(report.colours, ColourTables().AspectColours[static_cast<std::size_t>(std::clamp(aspect, 0, 26))]);
  const std::string aspect_text = report.glyphs ? GlyphText(Glyphs().Aspect(aspect)).toStdString()
                                                : TrimRight(AspectAbbrevForGlyphs(aspect));
  device.SetDrawingBox(stop[1], y, stop[2], Round(lh + y));
  device.PrintString(aspect_text, 2);

  // What it is to: a chart point, or the fixed position of the search.
  std::string point_text;
  if (point != 0) {
    std::uint32_t colour = 0;
    std::string text, font;
    FontManager().GetPointInfo(point, report.glyphs, colour, text, font);
    device.SetForeColor(report.colours, colour);
    if (report.glyphs) {
      std::string glyph_font = font;
      // Points above 50 whose abbreviation begins with "Spirit" may come without a font of their
      // own; they are drawn in the standard one.
      if (glyph_font.empty() && point > 50 && TrimRight(PointAbbreviation(point)).substr(0, 6) == "Spirit")
        glyph_font = FontManagerClass::StdTTFont();
      device.SetFont(true, glyph_font);
      point_text = GlyphText(text).toStdString();
    } else {
      point_text = TrimBlanks(text);
    }
  } else {
    device.SetForeColor(report.colours, SignColour(report.fixed_pos));
    point_text = PositionText(report.fixed_pos, report.glyphs);
  }
  // On paper the point's cell grows to the right to hold a position written out, and the orb
  // follows it: the stops are fractions of the page, and the text of a narrow page would run on.
  long orb_left = stop[3];
  if (device.IsPrinter()) {
    // With stops 2 and 3 at 90 and 140, a text 70 wide and a space of 5 need 90 + 75 = 165, so the
    // orb moves from 140 to 165.
    const long needed = stop[2] + Round(device.TextWidth(point_text) + device.TextWidth(" "));
    orb_left = std::max(orb_left, needed);
  }
  device.SetDrawingBox(stop[2], y, orb_left, Round(lh + y));
  device.PrintString(point_text, 2);

  // The point may have switched to a glyph font and a colour of its own; the orb needs the normal
  // font and colour again.
  device.SetFont(true, "");
  device.SetForeColor(false, 0);
  // When the orb has been pushed past stop 4, the box closes at its own left edge instead of
  // running backwards.
  device.SetDrawingBox(orb_left, y, std::max<long>(stop[4], orb_left), Round(lh + y));
  device.PrintString("Orb " + FormatDegMin(orb), 0);
  device.PrintLine();
}

// Follows the page breaks of PrintEclipsePages without drawing, so a change to the rule in one has
// to be made in the other. An eclipse and its aspect lines form one block, which moves to the next
// page as a whole.
void CountPrintPages(int lines, int header_lines, const EclipseSet& set, bool with_aspects, int& total, int& pages,
                     int& last) {
  int used = header_lines + 1, breaks = 0;
  for (int i = 1; i <= set.Count(); ++i) {
    const int block = with_aspects ? set.Eclipse(i).AspectCount() + 1 : 1;
    if (used + block > lines) {
      ++breaks;
      used = block;
    } else {
      used += block;
    }
  }
  // Each page before the last counts as full, including lines left empty because a block did not
  // fit. With 50 lines, one break and 1 line used, the total is 51.
  total = breaks * lines + used;
  pages = breaks + 1;
  last = used;
}

std::string PrintPagesPrompt(int pages, int last) {
  return "Send " + std::to_string(pages) + " pages to printer? (Last page has " + std::to_string(last) + " lines)";
}

bool PrintEclipsePages(DeviceWrapper& device, EclipseReportContext& report, const EclipseSet& set,
                       const std::string& header, int header_lines, bool with_aspects, ScreenBox* reference,
                       std::string& error) {
  QPainter* painter = device.PrinterPainter();
  if (!painter || !painter->isActive()) {
    error = "The printer could not be opened.";
    return false;
  }
  device.PrepareToWriteTo(DeviceWrapper::kPrinter);
  if (!device.PreparePrinter(false)) {
    error = "The printer's page could not be measured.";
    return false;
  }
  // Must come before the lines are counted and the columns laid out, since both depend on the
  // final font size.
  FitPrinterFontToColumns(device, report, set, reference);
  // The five lines taken off hold the page header, the title and the column headings, so only the
  // report's own lines are counted below.
  const int lines = device.PrinterLinesPerPage() - 5;
  if (lines < 1) {
    error = "The page is too small for the report.";
    return false;
  }
  const double width = device.PrinterPageWidth();
  const double point_size = ReportPrinterFont().pointSizeF();
  int page = 1;
  // Page header, the centred title and, from the second page on, the column headings.
  auto page_top = [&] {
    ShowStatusText(PageProgressText(page));
    const double h = PrintPageHeader(*painter, page, 0, 0, width, point_size);
    device.SetCurrentX(0);
    device.SetCurrentY(static_cast<long>(std::ceil(2 * h)));
    device.SetForeColor(false, 0);
    device.SetFont(true, "");
    const long y = device.CurrentY();
    device.SetDrawingBox(0, y, static_cast<long>(width), y + static_cast<long>(device.TextHeight("X")));
    device.PrintString("Eclipse Report", 2);
    device.PrintLine();
  };
  auto headings = [&] {
    device.SetScreenControl(reference);
    DrawColumnHeadings(device, report, set.Count() == 0);
  };
  // The columns as wide as their widest text in the printer's font, so that no cell is cut; the
  // screen's layout comes back afterwards.
  struct KeptLayout {
    EclipseReportContext& report;
    // Copied when `kept` is made, before GetBounds overwrites the bounds. The destructor puts them
    // back on each return after this point, also when a new page fails.
    std::vector<int> bounds = report.bounds;
    std::vector<float> widths;
    ~KeptLayout() {
      report.bounds = bounds;
      for (int c = 1; report.columns && c <= report.columns->Count(); ++c)
        report.columns->Column(c)->SetColumnWidth(widths[static_cast<std::size_t>(c - 1)]);
    }
  } kept{report};
  if (report.columns && reference && reference->width > 0) {
    for (int c = 1; c <= report.columns->Count(); ++c) kept.widths.push_back(report.columns->Column(c)->ColumnWidth());
    device.SetScreenControl(reference);
    // Measured again in the font as it now stands; GetBounds takes these widths as the least each
    // column gets.
    const std::vector<float> needs = EclipseColumnNeeds(device, report, set);
    report.columns->GetBounds(static_cast<int>(std::lround(reference->width)), report.has_solar, report.has_lunar,
                              report.bounds, &needs);
  }
  page_top();
  // CR LF becomes a single LF, so the split gives one entry per line and no stray CR is printed.
  QString lines_of_header = QString::fromStdString(header);
  lines_of_header.replace("\r\n", "\n");
  for (const QString& line : lines_of_header.split('\n')) {
    device.PrintString(line.toStdString(), -1);
    device.PrintLine();
  }
  device.PrintLine();
  headings();
  if (with_aspects) SetAspectTabStops(device, report, 0);
  // Starts from header_lines and does not count what was printed, so the caller must pass the
  // number of lines in `header`; the one added is the empty line after it.
  int used = header_lines + 1;
  for (int i = 1; i <= set.Count(); ++i) {
    const EclipseEntry& entry = set.Eclipse(i);
    const int block = with_aspects ? entry.AspectCount() + 1 : 1;
    if (used + block > lines) {
      ++page;
      // The new page has to be started before page_top and headings, which would otherwise draw
      // over the finished page.
      if (!device.NewPage()) {
        error = "A new page could not be started.";
        return false;
      }
      page_top();
      headings();
      // Later pages carry no report header, so the block that did not fit is the first thing
      // counted on them.
      used = block;
    } else {
      used += block;
    }
    WriteEclipseRow(device, report, entry, set.Selected(i));
    if (with_aspects) WriteEclipseAspects(device, report, entry);
  }
  return true;
}

// Always uses abbreviations and written-out names, never glyphs, as copied text carries no glyph
// font. Point 0 stands for the fixed position, as in WriteAspectLine.
std::string EclipseAspectText(const EclipseEntry& entry, float fixed_pos) {
  std::string text;
  for (int k = 1; k <= entry.AspectCount(); ++k) {
    const int point = entry.AspectPoint(k);
    text += "   " + TrimRight(AspectAbbrevForGlyphs(entry.Aspect(k))) + "\t ";
    text += point != 0 ? TrimRight(PointLongName(point)) : PositionText(fixed_pos, false);
    text += "\t Orb " + FormatDegMin(entry.AspectOrb(k)) + kCrLf;
  }
  return text;
}

std::string EclipseReportText(const std::string& header, const EclipseSet& set, const EclipseColumnSet& columns,
                              bool has_lunar, bool include_aspects, float fixed_pos) {
  std::string text = header + kCrLf + "--------" + kCrLf + kCrLf;
  auto padded = [](std::string cell, int width) {
    // Widths count characters, as the columns' text widths do.
    const int extra = static_cast<int>(cell.size()) - static_cast<int>(QString::fromStdString(cell).size());
    PadRight(cell, width + extra);
    return cell + "\t";
  };
  for (int c = 1; c <= columns.Count(); ++c)
    if (columns.Column(c)->Show()) text += padded(columns.Column(c)->ShortDescription1(), columns.Column(c)->TextWidth());
  text += kCrLf;
  for (int c = 1; c <= columns.Count(); ++c) {
    const EclipseColumn* column = columns.Column(c);
    if (!column->Show()) continue;
    // The cell is left blank but still padded and tabbed, so the columns after it stay in line.
    const bool blank = column->ColumnType() == 9 && !has_lunar;
    text += padded(blank ? std::string() : column->ShortDescription2(), column->TextWidth());
  }
  text += kCrLf;
  for (int i = 1; i <= set.Count(); ++i) {
    const EclipseEntry& entry = set.Eclipse(i);
    // A hidden eclipse is left out together with its aspect lines.
    if (!entry.Show()) continue;
    for (int c = 1; c <= columns.Count(); ++c) {
      const EclipseColumn* column = columns.Column(c);
      if (column->Show()) text += padded(entry.TextDataIn(column->ColumnType(), false), column->TextWidth());
    }
    text += kCrLf;
    if (include_aspects) text += EclipseAspectText(entry, fixed_pos);
  }
  return text;
}

}  // namespace hy
