/*
 * Prints a list of charts as framed entries on the pages of a paged device, with comment text
 * beneath an entry when the listing kind asks for it. PrintChartListing reads the chosen records
 * and their comments into memory, closes the chart file and hands the entries to
 * PrintChartListingEntries, which does the layout. Two measures of the page run side by side
 * there: y in pixels places the drawing, while counter, in lines, decides when an entry needs a
 * new page. Comment text flows through DrawFittedText, which draws one page's share and tells the
 * caller where to go on.
 */
#include "halcyra/chartfiles/chart_listing.h"

#include <QFont>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/chartfiles/chart_comments.h"
#include "halcyra/chartfiles/chart_database.h"
#include "halcyra/chartfiles/chart_disk_io.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/text_utils.h"

namespace hy {
namespace {

constexpr int kFlags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;

}  // namespace

// Searches backwards from the end for the last break character whose preceding text fits, so a
// page takes as much as it can. The result is the 1-based position of that break: for "ab cd ef"
// with room for "ab cd" alone, p stops at 6, the first 5 characters are drawn and 6 is returned.
// Text that fits whole gives its size + 1.
int DrawFittedText(QPainter& painter, const std::string& text, const QRect& rect, int& max_height) {
  const QString all = QString::fromStdString(text);
  int result = static_cast<int>(all.size()) + 1;
  auto height_of = [&](const QString& s) {
    // The height of 1 << 20 keeps the room left on the page out of the measurement; just the width
    // governs the wrapping.
    return painter.boundingRect(QRect(rect.left(), rect.top(), rect.width(), 1 << 20), kFlags, s).height();
  };
  if (height_of(all) > max_height) {
    for (int p = static_cast<int>(all.size()); p >= 1; --p) {
      const QChar c = all[p - 1];
      if (c != ' ' && c != '\t' && c != '\r' && c != '\n') continue;
      if (height_of(all.left(p - 1)) <= max_height) {
        result = p;
        break;
      }
    }
  }
  const QString part = all.left(result - 1);
  QRect drawn;
  painter.drawText(QRect(rect.left(), rect.top(), rect.width(), max_height), kFlags, part, &drawn);
  max_height = drawn.height();
  return result;
}

// A record that cannot be read is left out, but the others keep the number of their list position,
// so the printed numbers may have gaps.
int PrintChartListing(QPagedPaintDevice& device, int kind, const std::string& path, const ChartFileList& list,
                      const std::vector<int>& positions, const std::string& file_title,
                      const std::string& second_title, int font_size) {
  int count = 0;
  int handle = OpenChartFile(path, count);
  if (handle < 1) return 0;
  const int format = CurrentFileFormat();
  std::vector<ChartListingEntry> entries;
  for (int p : positions) {
    ChartListingEntry e;
    e.Number = p;
    if (!ReadChartRecord(format, handle, list.RecordAt(p), e.Record)) continue;
    if (kind == 3 && e.Record.CommentRecord >= 1) {
      // The current format finds comments by the chart's own record number in the chart file
      // itself; the other formats keep them in a .chm file of the same base name, under the number
      // held in the record.
      e.Comments = format == ChartFileFormat::kCurrent
                       ? ReadChartComments(format, path, list.RecordAt(p))
                       : ReadChartComments(format, PathWithoutExtension(path) + ".chm", e.Record.CommentRecord);
    }
    entries.push_back(std::move(e));
  }
  CloseChartFile(format, handle);
  return PrintChartListingEntries(device, kind, entries, file_title, second_title, font_size);
}

// Pages are counted from 1 and the title is printed before the loop, so an empty list still gives
// one page and returns 1.
int PrintChartListingEntries(QPagedPaintDevice& device, int kind, const std::vector<ChartListingEntry>& entries,
                             const std::string& file_title, const std::string& second_title, int font_size) {
  QPainter painter(&device);
  QFont normal("Noto Sans", std::clamp(font_size, 6, 14));
  QFont bold = normal;
  bold.setBold(true);
  painter.setFont(normal);
  const QRect area = device.pageLayout().paintRectPixels(device.logicalDpiX());
  const int w = area.width();
  const int h = area.height();
  const int line = QFontMetrics(normal, &device).height();
  // Three lines are held back from the page: a height of 1000 with lines of 20 gives 50 - 3 = 47.
  // The minimum of 4 keeps the limit positive on a very small page.
  const int lines_per_page = std::max(4, h / line - 3);
  int page = 1;
  int y = 0;
  // Sets the normal font itself because it can be called while bold is active; whoever needs bold
  // must set it again afterwards.
  auto header = [&] {
    painter.setFont(normal);
    painter.drawText(QRect(0, 0, w, line), Qt::AlignRight, QString("Page %1").arg(page));
    y = line * 2;
  };
  header();
  painter.setFont(bold);
  painter.drawText(QRect(0, y, w, line), Qt::AlignHCenter,
                   QString::fromStdString("CHART LISTING - " + AsciiUpper(file_title)));
  y += line;
  // With the title and the blank line below it, y comes to four lines, so counter equals y / line
  // - 1. The same relation is used to set counter again after comments.
  int counter = 3;
  if (!second_title.empty()) {
    painter.drawText(QRect(0, y, w, line), Qt::AlignHCenter, QString::fromStdString(second_title));
    y += line;
    counter = 4;
  }
  y += line;
  auto new_page = [&] {
    device.newPage();
    ++page;
    header();
  };
  for (const ChartListingEntry& entry : entries) {
    const int p = entry.Number;
    ++counter;
    // Tests for two lines whatever the kind, so that a frame is not split over pages: with a limit
    // of 47 an entry may start at 46 but not at 47.
    if (counter + 1 > lines_per_page) {
      new_page();
      counter = 1;
    }
    const int top = y;
    const ChartRecord& r = entry.Record;
    const ChartDetails& d = r.Details;
    std::string name = TrimBlanks(TrimNull(d.Name));
    // Only the part of the name before the first tab is printed.
    if (const auto tab = name.find('\t'); tab != std::string::npos) name = name.substr(0, tab);
    painter.setFont(bold);
    painter.drawText(QRect(w * 5 / 1000, y, w * 33 / 100, line), Qt::AlignLeft,
                     QString::fromStdString(std::to_string(p) + ". " + name));
    painter.setFont(normal);
    const std::string zone = TrimBlanks(TrimBlanks(d.Zone.ZoneAbbrev) + " " + FormatZoneOffset(d.Zone.ZoneHours));
    painter.drawText(QRect(w * 33 / 100, y, w * 67 / 100, line), Qt::AlignLeft,
                     QString::fromStdString(ChartKindName(r.ChartType, r.Method, r.EventType) + ", " +
                                            DateText(d.Moment, d.CalendarFlag) + ", " + TimeText(d.Moment) + ", " +
                                            zone + ", " + FormatLatitude(d.Latitude) + ", " +
                                            FormatLongitude(d.Longitude)));
    y += line;
    if (kind >= 2) {
      ++counter;
      const std::string coords = r.Coordinates == CoordinateCode::kHeliocentric ? "Heliocentric" : "Geocentric";
      painter.drawText(QRect(w * 3 / 100, y, w * 34 / 100, line), Qt::AlignLeft,
                       QString::fromStdString(coords + " " + std::string(ZodiacName(r.Zodiac)) + " Zodiac"));
      // A house system number outside 1 to 32 leaves this column blank.
      if (r.HouseSystem >= 1 && r.HouseSystem <= 32) {
        painter.drawText(QRect(w * 37 / 100, y, w * 23 / 100, line), Qt::AlignLeft,
                         QString::fromStdString(std::string(HouseSystemName(r.HouseSystem)) + " Houses"));
      }
      std::string place = TrimBlanks(d.Place);
      if (!TrimBlanks(d.Country).empty()) place += ", " + TrimBlanks(d.Country);
      painter.drawText(QRect(w * 60 / 100, y, w * 40 / 100, line), Qt::AlignLeft, QString::fromStdString(place));
      y += line;
    }
    // Drawn once y has passed the entry's last line, so the frame takes in one or two lines as the
    // kind requires. The width is one less because the outline adds a pixel.
    painter.drawRect(QRect(0, top, w - 1, y - top));
    if (kind == 3 && r.CommentRecord >= 1) {
      std::string text = entry.Comments;
      text = TrimBlanks(TrimNull(text));
      while (!text.empty()) {
        int room = h - y;
        if (room < line) {
          new_page();
          room = h - y;
        }
        // room goes in as the height available and comes back as the height drawn, which is what y
        // moves on by.
        const int used = DrawFittedText(painter, text, QRect(0, y, w, room), room);
        y += room;
        // Comments advance y by pixels, so the line count is worked out afresh for the next
        // entry's page test.
        counter = y / line - 1;
        text = used - 1 < static_cast<int>(text.size()) ? TrimBlanks(text.substr(static_cast<std::size_t>(used - 1)))
                                                        : std::string();
        // Text left over means this page took all it could, so the rest starts on a new one.
        if (!text.empty()) new_page();
      }
    }
  }
  painter.end();
  return page;
}

}  // namespace hy
