#include "halcyra/pages/captions.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <cmath>

#include "halcyra/program/startup.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/date_time_record.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/pages/device_layout.h"
#include "halcyra/pages/page_drawers.h"
#include "halcyra/pages/page_layout.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/pages/page_object_class.h"
#include "halcyra/pages/page_output.h"

namespace hy {
namespace {

SuperimposeTextFunction& SuperimposeFn() {
  static SuperimposeTextFunction fn = nullptr;
  return fn;
}

std::string VersionNumbers() {
  std::string v = Startup().VersionText;
  if (!v.empty() && (v[0] == 'v' || v[0] == 'V')) v.erase(0, 1);
#ifdef HALCYRA_VERSION
  if (v.empty()) v = HALCYRA_VERSION;
#endif
  return v.empty() ? "0.0.0" : v;
}

}  // namespace

void SetSuperimposeTextFunction(SuperimposeTextFunction function) { SuperimposeFn() = function; }

std::string CaptionText(int kind, const PageObject& object, const PageClass& page, const std::string& layout_file) {
  switch (kind) {
    case 0:
      return object.UserCaption();
    case 41:
      return FileNamePart(layout_file);
    case 42:
      return page.Description();
    case 43:
      return "Produced by Halcyra";
    case 44:
      return "Halcyra v " + VersionNumbers();
    case 45: {
      const DateTimeRecord now = GetNowDateTime();
      return DateText(now, 0) + "  " + TimeText(now);
    }
    case 46:
      return "(c) " + std::to_string(GetNowDateTime().Year) + " " + kCopyrightHolder;
    case 65:
      return SuperimposeFn() ? SuperimposeFn()() : std::string();
    default:
      return "";
  }
}

void DrawCaptionObject(int, int, const PageClass& page, const PageObject& object, const std::string& layout_file) {
  ReportTable& table = PageReportTable();
  const int t = table.BeginReportTable(1, 0);
  table.SetTableColumn(t, 1, 1.0, object.TextJustify(), 0);
  const PageObjectClass* type = object.POClass();
  const std::string text = CaptionText(type ? type->ObjectType() : -1, object, page, layout_file);
  table.AddTableCell(t, 1, 1, text, 0, 0, 0);
}

void DrawObjectCaption(QPainter& painter, int device_kind, PageObject& object, const std::string& text) {
  (void)device_kind;
  int x = 0, y = 0, align = 0;
  GetObjectDeviceRect(object, x, y, align);
  painter.save();
  const std::uint32_t c = PageOutput().OutputForeColour;
  painter.setPen(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
  QFont font = painter.font();
  font.setBold(true);
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(PagePointsToPixels(object.FontSize())))));
  painter.setFont(font);
  const int line_height = QFontMetrics(font).height();
  TextOutAdvance(painter, x, y, line_height, object.TextJustify(), object.TextBottomUp(), text);
  painter.restore();
}

}  // namespace hy
