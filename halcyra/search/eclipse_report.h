#pragma once
// The eclipse report as written through a DeviceWrapper: the two heading lines, an eclipse line
// and its aspect lines, the same for the window's boxes and the printed pages; the printed report
// with its page breaks; and the report as tab-separated text for the clipboard.
#include <array>
#include <string>
#include <vector>

namespace hy {

class DeviceWrapper;
class EclipseColumnSet;
class EclipseEntry;
class EclipseSet;
struct ScreenBox;

// What the writers need to know of the report being written.
struct EclipseReportContext {
  EclipseColumnSet* columns = nullptr;
  std::vector<int> bounds;  // left edges in layout units, [1..count + 1] (EclipseColumnSet::GetBounds)
  bool has_solar = false, has_lunar = false;
  bool glyphs = true, colours = true, bold = true;
  // The aspect condition of the last search: what point 0 of an aspect line stands for.
  bool use_fixed = false, use_radix = false;
  float fixed_pos = 0;
  int row_height = 0;                  // screen: pixels of one eclipse line
  std::array<int, 5> tab_stops{};      // aspect-line columns [1..4]
};

// The two heading lines at the device's current y; afterwards y is two lines lower. Nothing when
// the list is empty.
void DrawColumnHeadings(DeviceWrapper& device, const EclipseReportContext& report, bool list_empty);
// One eclipse line at the device's current y, then a new line. On the screen a selected line is
// drawn in the background colour over a blue band.
void WriteEclipseRow(DeviceWrapper& device, const EclipseReportContext& report, const EclipseEntry& entry,
                     bool selected);
// The width each column's widest text takes on the device in its current font (its heading lines
// and every eclipse's cell, with the spaces that keep it off its neighbours), in layout units,
// indexed like the columns ([0] unused): what GetBounds gives each column at least.
std::vector<float> EclipseColumnNeeds(DeviceWrapper& device, const EclipseReportContext& report, const EclipseSet& set);
// The aspect-line columns: on the printer in fractions of the page width, on the screen of the
// aspect box's width.
// On the printer: when the shown columns need more than the page is wide in the report font, the
// font is made smaller until they fit, so that the printout keeps the proportions of the report on
// the screen (`reference`: its width) and no column runs off the page.
void FitPrinterFontToColumns(DeviceWrapper& device, const EclipseReportContext& report, const EclipseSet& set,
                             ScreenBox* reference);
void SetAspectTabStops(DeviceWrapper& device, EclipseReportContext& report, double screen_width);
void WriteEclipseAspects(DeviceWrapper& device, const EclipseReportContext& report, const EclipseEntry& entry);
void WriteAspectLine(DeviceWrapper& device, const EclipseReportContext& report, int aspect, int point, float orb);

// The page count of the printed report with `lines` lines available on a page after the page
// header, title and headings: the report header (header_lines + 1 empty line) and every eclipse
// (with its aspect lines when with_aspects; never split across pages).
void CountPrintPages(int lines, int header_lines, const EclipseSet& set, bool with_aspects, int& total, int& pages,
                     int& last);
// The print dialog's question for that count.
std::string PrintPagesPrompt(int pages, int last);

// Prints the report on the device's printer (SetPrinter with a painter on the first page): page
// header, title, the report header on the first page, the headings on every page and the eclipses;
// `reference` is the screen box whose width the column bounds were laid out on. False with `error`.
bool PrintEclipsePages(DeviceWrapper& device, EclipseReportContext& report, const EclipseSet& set,
                       const std::string& header, int header_lines, bool with_aspects, ScreenBox* reference,
                       std::string& error);

// The aspect lines of one eclipse for the copied text ("" when it has none).
std::string EclipseAspectText(const EclipseEntry& entry, float fixed_pos);
// The whole report as text: the header, a rule, the two heading lines and one line per shown
// eclipse, the cells padded to their text widths and ended by tabs, lines ended by CR LF.
std::string EclipseReportText(const std::string& header, const EclipseSet& set, const EclipseColumnSet& columns,
                              bool has_lunar, bool include_aspects, float fixed_pos);

}  // namespace hy
