/*
 * Checks the report's page counting, its copied text and its printing. The counting and text tests
 * work on made-up eclipses without a device, while the print test writes a real PDF and compares
 * its pages with the count made beforehand. Aspects come from a stub hook, so no chart has to be
 * calculated for them.
 */
#include "halcyra/search/eclipse_report.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

#include "halcyra/calc/calc_test_fixture.h"
#include "halcyra/search/device_wrapper.h"
#include "halcyra/search/eclipse_columns.h"
#include "halcyra/search/eclipse_set.h"

namespace hy {
namespace {

// Eclipses 180 days and 10 degrees apart, numbered from 1 and alike in everything else, so that
// only their number matters to the page counts.
void AddSolar(EclipseSet& set, int n) {
  for (int i = 0; i < n; ++i) set.AddSolarEclipse(i + 1, 2451545.0 + 180 * i, 2, 145, 0.5f, 1.02f, 10.0 * i, 125);
}

// Counts page objects in the raw bytes. The character after "/Page" is part of the search, so the
// "/Pages" tree node is not counted. An unreadable file gives -1, which matches no page count.
int PdfPages(const std::string& path) {
  QFile f(QString::fromStdString(path));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QByteArray bytes = f.readAll();
  return static_cast<int>(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "));
}

TEST(EclipseReportTest, PageCountsKeepAnEclipseWithItsAspects) {
  EclipseSet set;
  AddSolar(set, 47);
  int total = 0, pages = 0, last = 0;
  // The header takes 3 + 1 lines, 46 eclipses fill the page to 50, and the 47th goes alone onto
  // page two.
  CountPrintPages(50, 3, set, false, total, pages, last);
  EXPECT_EQ(total, 51);
  EXPECT_EQ(pages, 2);
  EXPECT_EQ(last, 1);
  EXPECT_EQ(PrintPagesPrompt(pages, last), "Send 2 pages to printer? (Last page has 1 lines)");
  // A first page filled exactly is one page.
  CountPrintPages(51, 3, set, false, total, pages, last);
  EXPECT_EQ(pages, 1);
  EXPECT_EQ(last, 51);
  // Without aspects found, the aspect lines add nothing.
  CountPrintPages(51, 3, set, true, total, pages, last);
  EXPECT_EQ(pages, 1);
  EclipseSet empty;
  CountPrintPages(50, 5, empty, false, total, pages, last);
  EXPECT_EQ(pages, 1);
  EXPECT_EQ(last, 6);
}

TEST(EclipseReportTest, TheCopiedTextHasTabbedPaddedColumns) {
  EclipseColumnSet columns;
  columns.InitializeStandardSet();
  // Of columns 5 to 13 only the magnitude stays, which keeps the expected heading lines short.
  for (int i = 5; i <= 13; ++i) columns.Column(i)->SetShow(i == 9);
  EclipseSet set;
  AddSolar(set, 3);
  set.Eclipse(2).SetShow(false);
  const std::string text = EclipseReportText("Header line", set, columns, false, false, 0);
  const std::string crlf = "\r\n";
  const std::string expected_start = "Header line" + crlf + "--------" + crlf + crlf + "S/L  \tType   \tDate       \t" +
                                     "Time       \tMagnitude\t" + crlf + "     \t       \t           \t(UT)       \t" +
                                     "       \t" + crlf;
  EXPECT_EQ(text.substr(0, expected_start.size()), expected_start) << "no lunar eclipse: no (Umbral)";
  int lines = 0;
  for (std::size_t at = 0; (at = text.find(crlf, at)) != std::string::npos; at += 2) ++lines;
  // Three lines for the header, the rule and the empty line, two of headings, and two eclipses
  // still shown.
  EXPECT_EQ(lines, 3 + 2 + 2) << "the hidden entry is left out";
  EXPECT_NE(text.find("1.02"), std::string::npos);
  EXPECT_NE(EclipseReportText("H", set, columns, true, false, 0).find("(Umbral)"), std::string::npos);
}

class EclipseReportPrintTest : public test::CalcTest {};

TEST_F(EclipseReportPrintTest, PrintsAsManyPagesAsCounted) {
  EclipseColumnSet columns;
  columns.InitializeStandardSet();
  EclipseSet set;
  AddSolar(set, 130);
  EclipseReportContext report;
  report.columns = &columns;
  report.has_solar = true;
  columns.GetBounds(600, true, false, report.bounds);
  ScreenBox reference;
  reference.width = 600;
  const std::string pdf = home() + "report.pdf";
  QPdfWriter writer(QString::fromStdString(pdf));
  DeviceWrapper device;
  // Measuring needs no painter yet; it is handed over below, once the pages have been counted.
  device.SetPrinter(&writer, nullptr);
  ASSERT_TRUE(device.PreparePrinter(true));
  int total = 0, pages = 0, last = 0;
  CountPrintPages(device.PrinterLinesPerPage() - 5, 3, set, false, total, pages, last);
  // More than one page is needed for the page break to be tested at all.
  ASSERT_GT(pages, 1);
  QPainter painter(&writer);
  device.SetPrinter(&writer, &painter);
  std::string error;
  ASSERT_TRUE(PrintEclipsePages(device, report, set, "One\r\nTwo\r\nThree", 3, false, &reference, error)) << error;
  // Ending the painter completes the PDF, which has to happen before the file is read back.
  painter.end();
  EXPECT_EQ(PdfPages(pdf), pages);

  // Without a painter nothing is printed, and the reason is given.
  DeviceWrapper idle;
  EXPECT_FALSE(PrintEclipsePages(idle, report, set, "H", 3, false, &reference, error));
  EXPECT_FALSE(error.empty());
}

TEST_F(EclipseReportPrintTest, AspectTextNamesTheFixedPositionAndTheOrb) {
  EclipseAspectHooks hooks;
  // Reports aspect 1 with an orb of -1.5 for whatever is asked; the text shows it without the
  // sign, as 1°30'.
  hooks.FindAspect = [](int, int, int, int, float& orb) {
    orb = -1.5f;
    return 1;
  };
  SetEclipseAspectHooks(hooks);
  EclipseSet set;
  AddSolar(set, 1);
  set.Eclipse(1).FindPointAspect(10.5);
  // Taken out before the first assertion, so that a failure cannot leave the stub in place for
  // other tests.
  SetEclipseAspectHooks({});
  ASSERT_EQ(set.Eclipse(1).AspectCount(), 1);
  const std::string text = EclipseAspectText(set.Eclipse(1), 10.5f);
  EXPECT_EQ(text.substr(0, 3), "   ");
  EXPECT_NE(text.find("\t 10°Ar30'\t Orb 1°30'\r\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace hy
