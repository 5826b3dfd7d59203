// The ephemeris generator as a user meets it: the real start-up on a fresh HALCYRA_HOME, Dynamic >
// Ephemeris Generator with the shipped "outers" points preset, a January table, its export to a
// spreadsheet file read back cell by cell, and a table wider than the page printed to PDF in bands.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QAbstractItemDelegate>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPrinter>
#include <QTextLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "halcyra/app/ui/main_bars.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calendar/ui/ephemeris_windows.h"
#include "halcyra/foundation/ui/url_opener.h"

namespace hy {
namespace {

// The fields of one CSV line, quotes removed ("" inside a quoted field is one quote).
std::vector<std::string> CsvFields(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') {
      if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else {
        quoted = !quoted;
      }
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
      if (i + 1 < line.size() && line[i + 1] == ' ') ++i;
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

std::string PdfText(const std::string& pdf) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(("pdftotext -layout '" + pdf + "' - 2>/dev/null").c_str(), "r"),
                                             pclose);
  std::string text;
  char buffer[4096];
  while (pipe && std::fgets(buffer, sizeof buffer, pipe.get())) text += buffer;
  return text;
}

class EphemerisGeneratorStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    SetUrlOpener({});
    delete &EphemerisView();
    delete &EphemerisGenerator();
    ProgramRunTest::TearDown();
  }
};

TEST_F(EphemerisGeneratorStartTest, JanuaryTableExportsAndPrintsInBands) {
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  std::vector<std::string> opened;
  SetUrlOpener([&opened](const QUrl& url) {
    opened.push_back(url.toLocalFile().toStdString());
    return true;
  });

  // The toolbar button follows the menu item.
  QAction* item = window_->Action("UtilEGen");
  ASSERT_TRUE(item);
  ASSERT_TRUE(item->isEnabled());
  window_->Bars()->RunButton(49);
  EphemerisGeneratorDialog& dialog = EphemerisGenerator();
  ASSERT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.findChild<QLineEdit*>("txtPoints")->text(), "outers");
  test::Screenshot(dialog, "ephemeris-generator.png");

  dialog.findChild<QLineEdit*>("StartDate")->setText("1 Jan 2025");
  dialog.findChild<QLineEdit*>("EndDate")->setText("1 Feb 2025");
  dialog.findChild<QLineEdit*>("StartTime")->setText("0:00");
  dialog.findChild<QLineEdit*>("EndTime")->setText("0:00");
  dialog.findChild<QLineEdit*>("TimezoneEntry")->setText("GMT +0:00");
  dialog.findChild<QCheckBox*>("CheckItem5")->setChecked(true);
  dialog.findChild<QCheckBox*>("CheckItem6")->setChecked(true);
  dialog.findChild<QPushButton*>("btnView")->click();

  EphemerisViewer& viewer = EphemerisView();
  ASSERT_TRUE(viewer.isVisible());
  auto* grid = viewer.findChild<QTableWidget*>("Grid1");
  ASSERT_EQ(grid->rowCount(), 32);
  ASSERT_EQ(grid->columnCount(), 3 + 5);  // date, day, sidereal time, Jupiter..Pluto
  EXPECT_EQ(grid->item(1, 1)->text(), "Wed");
  EXPECT_EQ(grid->item(1, 2)->text(), "06:43:35");
  EXPECT_TRUE(viewer.findChild<QPushButton*>("btnDump")->isEnabled());
  EXPECT_EQ(viewer.findChild<QPushButton*>("QuitButton")->text(), "&Quit");
  for (const QSize size : {QSize(800, 600), QSize(1400, 900)}) {
    viewer.resize(size);
    test::Screenshot(viewer, size.width() == 800 ? "ephemeris-view-800.png" : "ephemeris-view-1400.png");
  }

  // The export opens in the spreadsheet program; every line holds one cell per column.
  const std::string csv = home() + "Ephem.csv";
  viewer.ExportTo(csv);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], csv);
  std::ifstream in(csv, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> lines;
  std::string all = text.str(), line;
  for (std::size_t at = 0; at < all.size();) {
    const std::size_t end = all.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    lines.push_back(all.substr(at, end - at));
    at = end + 2;
  }
  // Title, the corner cell's own line, the header and 31 days.
  ASSERT_EQ(lines.size(), 34u);
  EXPECT_EQ(lines[0].rfind("Output from Halcyra", 0), 0u);
  for (std::size_t i = 3; i < lines.size(); ++i) {
    const auto fields = CsvFields(lines[i]);
    ASSERT_EQ(fields.size(), 8u) << lines[i];
    EXPECT_EQ(fields[1].size(), 3u);
  }

  // Every item for five planets is wider than a page: printed in bands, each with the dates.
  for (int i = 0; i < 5; ++i) dialog.findChild<QCheckBox*>(QString("CheckItem%1").arg(i))->setChecked(true);
  dialog.findChild<QPushButton*>("btnView")->click();
  ASSERT_EQ(grid->columnCount(), 3 + 25);
  // Several items: each point's header ends with its item ("Long", ..., "Trav"), all three lines
  // within the header row, so that a point's columns can be told apart.
  EXPECT_TRUE(grid->item(0, 3)->text().endsWith("Long")) << grid->item(0, 3)->text().toStdString();
  EXPECT_TRUE(grid->item(0, 6)->text().endsWith("Decl")) << grid->item(0, 6)->text().toStdString();
  // Measured as the grid draws the lines: the glyph line in its symbol font.
  for (int c = 3; c < grid->columnCount(); ++c) {
    const QString text = grid->item(0, c)->text();
    EXPECT_EQ(text.count('\n'), 2) << text.toStdString();
    qreal needed = 0;
    for (const QString& part : text.split('\n')) {
      QTextLayout layout(part, grid->item(0, c)->font());
      layout.beginLayout();
      QTextLine line = layout.createLine();
      line.setLineWidth(1000);
      needed += line.height();
      layout.endLayout();
    }
    EXPECT_LE(needed, grid->rowHeight(0)) << text.toStdString();
  }
  // Drawn as the grid draws it, a point's header shows its third line (the item) in the lower part
  // of the cell; a row without room for it ends the glyph line with an ellipsis and stops there.
  {
    const QModelIndex header = grid->model()->index(0, 3);
    grid->scrollTo(header);
    const QImage image = grid->viewport()->grab(grid->visualRect(header)).toImage();
    int lowest = -1;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 128) lowest = y;
    EXPECT_GT(lowest, image.height() * 7 / 10) << "lowest ink at " << lowest << " of " << image.height();
  }
  const std::string pdf = home() + "ephemeris.pdf";
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdf));
  bool cancelled = false;
  std::string error;
  ASSERT_TRUE(viewer.PrintEphem(printer, false, cancelled, error)) << error;
  const std::string printed = PdfText(pdf);
  std::size_t bands = 0;
  for (std::size_t at = 0; (at = printed.find("31 Jan 2025", at)) != std::string::npos; ++at) ++bands;
  EXPECT_GE(bands, 2u);
  EXPECT_NE(printed.find("Page 1"), std::string::npos);

  // Quit closes the viewer once no table is being made.
  viewer.findChild<QPushButton*>("QuitButton")->click();
  EXPECT_FALSE(viewer.isVisible());
}

}  // namespace
}  // namespace hy
