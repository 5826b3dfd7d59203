#pragma once
// The events of a calendar period in words: a title and interpretation text for one event (the
// window's tips and the descriptions of exported events), and the cells of its event line in the
// coded form of the dynamic report (drawn in the day boxes, or joined into an exported summary).
#include <cstdint>
#include <string>
#include <vector>

#include <QColor>
#include <QRect>

#include "halcyra/dynamic/dynamic_display.h"

class QFont;
class QPainter;

namespace hy {

// Title ("Transiting Mars Square Radix Sun") and interpretation text of event `line` of the
// calendar's report; `failed` when the interpretation file could not be used (the title stands).
void CalendarEventText(int line, std::string& title, std::string& text, bool& failed);

// The texts read next speak of the calendar's radix chart: its person's first name fills the
// texts' %1 (and the gender choices follow the chart).
void SetCalendarInterpChart();

// The calendar's own text ("calendar.int") of a planet passing through a sign: the Moon's sign of
// a day and a transiting planet's sign ingress read it. False when the file or the topic is
// missing (the transit file's text then stands).
bool CalendarSignText(int point, int sign, std::string& text);

// One cell of a calendar event line: a column code of the dynamic report (10 type pair, 0 point 1,
// 3 aspect, 4 point 2, 13 time to the minute; others as the event list) and its left edge.
struct CalendarCell {
  int Code = -1;
  double Left = 0;
};
struct CalendarLineLayout {
  std::vector<CalendarCell> Cells;
  double End = 0;  // where the last cell ends
};

// The cells of an event in the layout's codes, as the event list builds them.
std::vector<DynamicCell> CalendarEventCells(int line, const std::vector<int>& codes, bool glyphs, bool colours);
// Cells 10, 0, 3, 4 as text without glyphs, joined by blanks ("Tr-Na Mar Squ Sun").
std::string CalendarEventSummary(int line);
// Draws the line with its left edge at x and its top at y in a glyph font of `pixel_size`;
// `box` receives the cells' extent (top y, height line_height).
void DrawCalendarEventLine(QPainter& painter, int x, int y, int line, const CalendarLineLayout& layout,
                           double pixel_size, int line_height, bool colours, QRect& box);
// The background the calendar is drawn on (0x00BBGGRR): the screen's background colour in the
// window's picture, white on paper and in saved pictures. The views set it for their drawing.
std::uint32_t& CalendarBackground();
// A stored colour (0x00BBGGRR) as the calendar draws it against that background: black is the
// background's contrast (black on light, white on dark), white takes the background's colour, and a
// dark colour on a dark background is drawn as bright as it was dark.
QColor CalendarInk(std::uint32_t colour = 0);
QColor CalendarInkOn(std::uint32_t colour, std::uint32_t background);

// How far right of its left edge the line drawn by DrawCalendarEventLine reaches, with `text_font`
// as the painter's font (0 for no line).
int CalendarEventLineWidth(int line, const CalendarLineLayout& layout, double pixel_size, const QFont& text_font);

}  // namespace hy
