// The horary considerations box; whether the Moon is void of course comes from the calendar's search.
#include "halcyra/reportboxes/report_boxes.h"

#include <cmath>

#include "halcyra/program/main_settings.h"
#include "halcyra/aspects/aspect_finder.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/void_of_course.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/degree_math.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/reportboxes/report_table.h"
#include "halcyra/wheel/font_manager.h"

namespace hy {

void DrawConsiderationsBox(int slot_number, int page_chart_count, const PageObject& object) {
  if (!IsValidSlot(slot_number)) return;
  const ChartSlot& slot = ChartTable(slot_number);
  const int title = BeginReportTable(1, 0);
  SetTableColumn(title, 1, 1.0f, 2, 0);
  const int data = BeginReportTable(1, 0);
  SetTableColumn(data, 1, 1.0f, 0, 0);
  const int font = FontManager().CatalogFont("", 9, false, false);
  AddTableCell(title, 1, 1, ChartLabel("CONSIDERATIONS", "", page_chart_count, object), font, 0);
  int r = 1;
  auto line = [&](const std::string& text) { AddTableCell(data, ++r, 1, text, font, 0); };
  const std::string asc = PointName(22), moon = PointName(1), saturn = PointName(9);
  const double a = FMod(slot.Longitude[22], 30.0);
  if (a < 3 || a > 27) line(asc + " near sign boundary");
  if (slot.Record.ChartType != 5 && IsMoonVoidOfCourse(slot_number, MainSettings().VoidOfCourseType))
    line(moon + " void of course");
  if (FMod(slot.Longitude[1] - 195.0, 360.0) < 30) line(moon + " in via combusta");
  if (FMod(slot.Longitude[22] - 195.0, 360.0) < 30) line(asc + " in via combusta");
  float orb = 0;
  bool applying = false;
  const int aspect = FindAspect(slot_number, slot_number, 22, 9, slot.Record.ChartType, false, orb, applying);
  if (aspect == 2) line(saturn + " conjunct Dsc");
  else if (slot.House[9] == 7) line(saturn + " in 7th House");
  line(moon + " is " + (slot.LongitudeSpeed[1] < 13.176389 ? "Slow" : "Fast"));
}

}  // namespace hy
