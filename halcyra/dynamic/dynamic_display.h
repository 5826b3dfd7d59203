#pragma once
// What the event list shows of a dynamic report: its columns (dyncols.ini), the local time of a
// line, the transit groups with their numbered exact hits, and the details of one event.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "halcyra/dynamic/dynamic_report.h"

namespace hy {

// ---- Columns ----

struct DynamicColumn {
  int Type = 0;
  int Align = 0;
  int Left = 0;
};
struct DynamicColumnLayoutRecord {
  int NumCols = 0;
  std::array<DynamicColumn, 26> Cols{};  // 1-based; entry NumCols + 1 holds the right edge
};
DynamicColumnLayoutRecord& DynamicColumnLayout();
// Default width of a column type (0..23); 0 for any other type.
int DynamicColumnDefaultWidth(int type);
// The columns of a run: the defaults (12 with different radix charts, 13 with radix-positions charts
// of their own), then the section of dyncols.ini in `file` (empty: the local application-data folder).
// A stored layout that does not fit the table (25 or more columns, a type outside 0..23) is ignored.
void InitDynRepColumns(bool radix_differ, bool positions_differ, const std::string& file = std::string());
std::string DynamicColumnsFile();
// The section of dyncols.ini for a report's variant: "Columns " + "R" (radix charts differ) + "D"
// (radix-positions charts differ too).
std::string DynamicColumnsSection(bool radix_differ, bool positions_differ);
// Replaces dyncols.ini in `file` (empty: the local application-data folder) with the program-wide
// layout in the section of the variant and the event list's width in twips ("DynViewWidth" of
// "Halcyra"). The file keeps only this variant: the other variants' layouts are not kept. False,
// with `error` set and the old file untouched, when it cannot be written.
bool WriteDynRepColumns(bool radix_differ, bool positions_differ, int view_width_twips, std::string& error,
                        const std::string& file = std::string());

// ---- Lines ----

// "yyyy-mm-dd" and "hh:mm:ss" of the event at the report's zone (Auto DST or fixed).
// The local date and clock of a moment (universal time) in a zone, the seconds cut down: the
// moment as the event lines show it.
DateTimeRecord CutLocalMoment(double jd, float zone_hours);
std::string DynamicEventDate(const DynamicReportClass& report, int event);
std::string DynamicEventTime(const DynamicReportClass& report, int event, bool seconds);

// The method text of a run's line: "Type 1" (which = 1), "Type 2" (2) or "Type1-Type2" (3), e.g.
// "Tr-Na", "cpSax2-Na" (converse, precession-corrected double solar arc to a natal radix).
std::string DynamicMethodText(const DynamicReportClass& report, int event, int which);
// The cells of an event line for the program-wide layout, as text (no glyphs); a blank line (-1) and
// event 0 give no cells.
std::vector<std::string> DynamicEventCells(DynamicReportClass& report, int event);
// One part of a drawn cell: plain text, or glyph codes of the glyph catalogue (`Glyph`), in a colour
// (0x00BBGGRR; `Coloured` false: the output's plain text colour) and, for user-defined points, the
// font their file names.
struct DynamicCellPart {
  std::string Text;
  bool Glyph = false;
  bool Coloured = false;
  std::uint32_t Colour = 0;
  std::string Font;
};
using DynamicCell = std::vector<DynamicCellPart>;
// The cells of an event line as the event list and the printout draw them: points, signs, aspects,
// motion marks and eclipses as glyphs (or abbreviations), each in its colour (points in their
// colours, signs in theirs, retrograde marks and positions in the retrograde colour, the method
// text in the colour of its kind). A midpoint is three parts: first point, "/", second point.
std::vector<DynamicCell> DynamicEventDrawnCells(DynamicReportClass& report, int event, bool glyphs, bool colours);
// The event list's switches, kept under the settings "DynGlyphsOn", "DynColorsOn", "DynBoldOn".
struct DynamicViewSwitchesRecord {
  bool GlyphsOn = true, ColorsOn = true, BoldOn = true;
  int SortKey = 0;  // the event list's sort, 0..8
};
DynamicViewSwitchesRecord& DynamicViewSwitches();
// Called when the window changes a switch; installed at start-up to keep them in the settings.
std::function<void(const DynamicViewSwitchesRecord&)>& DynamicViewSwitchesSaver();
// The text output of a line: the cells separated by tab characters.
std::string FormatDynamicEventLine(DynamicReportClass& report, int event);
// The heading of a column type ("P1 (H)", "Asp", ...).
std::string DynamicColumnHeading(int type);
// The sort key (0 "Date/Time" ... 8 "Position 2") a click on the title of a column type chooses;
// types without an order of their own, and the chart columns, sort by date.
int DynamicColumnSortKey(int type);

// ---- Transit groups ----

struct TransitGroupTables {
  int TransitGroupCount = 0;
  int TransitGroupLineCount = 0;
  std::vector<int> TransitGroupStart{0};
  std::vector<int> TransitGroupLines{0};
};
TransitGroupTables& TransitGroups();
void ResetTransitGroups();

// A radix point that an eclipse's or a station's degree aspects, with the orb.
struct DynamicRadixAspect {
  int Aspect = 0;
  int Point = 0;
  float Orb = 0;
};
// One line of an event's summary: the line of an event of the group (drawn as the event list draws
// it), a line of text, or a row of up to three cells of the radix-aspect table.
struct DynamicInfoLine {
  int Event = 0;
  std::string Text;
  std::vector<DynamicRadixAspect> Aspects;
};
// Collects the transit group of `event`. Numbering mode (display false) records the group in the
// tables; both modes set the hit numbers (ordinal * 10 + total, ordinals in date order). Display mode
// returns the summary's lines (the group's event lines, counts of exact hits, hits before and after
// the period, and for eclipses and stations the aspects to the radix chart).
std::vector<DynamicInfoLine> EventDetails(DynamicReportClass& report, int event, bool display, bool join_eclipses);
// The same lines as text (event lines as FormatDynamicEventLine writes them).
std::vector<std::string> EventDetailsText(DynamicReportClass& report, int event, bool display, bool join_eclipses);
std::string DynamicInfoLineText(DynamicReportClass& report, const DynamicInfoLine& line);
// A cell of the radix-aspect table: the aspect (glyph or abbreviation, in the aspect's colour), the
// radix point (glyph or abbreviation, in its colour) and "Orb " with the orb in degrees and minutes.
std::vector<DynamicCellPart> RadixAspectParts(const DynamicRadixAspect& aspect, bool glyphs, bool colours);
void NumberTransitHits(DynamicReportClass& report, bool join_eclipses);

// ---- The chart of an event ----

// Makes the chart(s) of an event at its moment from its run's settings (charts, place, methods and
// rates): the progressed or directed chart, the transit chart, or both; and names the page to show
// them on (5 "BiWheel", 0 "Current Chart" of the View menu's page table); `ids` are the chart ids for
// the page. A primary direction asks ("Cannot View") whether a transit chart should be shown instead.
// False when nothing is made (a blank line, the question cancelled; `reason` says why otherwise).
bool OpenEventChart(DynamicReportClass& report, int event, std::vector<int>& ids, int& page, std::string& reason);
// Shows charts on a page of the View menu's table; installed by the chart windows.
std::function<void(int page, const std::vector<int>& ids)>& EventChartPageOpener();

// ---- Interpretations ----

// The interpretation files' services (subsystem of the interpretation files).
struct InterpretationServices {
  // Opens the file of a kind (7 transits, 8 progressions, 9 directions); false when it cannot be used.
  std::function<bool(int kind)> OpenInterpFile;
  // The open file's entry number (0 when not listed) and 12-character name of an aspect code.
  std::function<int(int aspect, std::string& name)> AspectEntry;
  // A topic's text (16 house ingress, 17 sign ingress, 19 aspect); no_text when there is none.
  std::function<void(int topic, int n1, int n2, int n3, std::string& text, bool& no_text)> ReadInterpText;
  // Makes a chart (and a second, 0 for none) the one the texts speak of: its first name fills their %1.
  std::function<void(int chart1, int chart2)> SetInterpChart;
};
InterpretationServices& InterpretationHooks();

// The title in words of an event ("Transiting Saturn Square Radix Mercury") and its interpretation
// text. Without interpretation files the title is built from the aspect set's names and no_text is true.
void GetEventInterp(DynamicReportClass& report, int event, std::string& title, std::string& text, bool& no_text);

}  // namespace hy
