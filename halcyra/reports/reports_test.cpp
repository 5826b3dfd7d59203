/*
 * Checks the reports from a cast chart through the line buffer to the copied, printed and laid-out
 * result. The run tests set the shared state first (current chart, second chart, point selection,
 * style switches), then call RunReport and search the text joined from the buffer's cells. Other
 * tests fill the buffer by hand, between InitReportFonts, which starts it afresh, and EndReport,
 * which closes it with two more rows. Since this state is global, the tests rely on the fixture to
 * reset it, and put back themselves what they change beyond that.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <stdexcept>
#include <QPdfWriter>
#include <QProcess>
#include <QPageSize>

#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/house_systems.h"
#include "halcyra/pages/page_object_class.h"
#include "halcyra/search/chart_shape.h"
#include "halcyra/reports/page_report_list.h"
#include "halcyra/reports/report_headers.h"
#include "halcyra/reports/report_output.h"
#include "halcyra/reports/report_run.h"
#include "halcyra/reports/reports_test_fixture.h"
#include "halcyra/wheel/glyph_set.h"
#include "platform/message_backend.h"

namespace hy::test {
namespace {

using ReportsTest = ReportTest;

TEST_F(ReportsTest, ChartAnalysisOfLondon2000GivesTheTimeFrameAndPhase) {
  CurrentChart() = CastLondon();
  // Starts as true, so the assertion after the run passes only if RunReport has written false.
  bool failed = true;
  RunReport(1, failed);
  ASSERT_FALSE(failed);
  const std::string text = AllText();
  const std::string deg = AngleMarkGlyphs().Degree;
  EXPECT_NE(text.find("*** CHART ANALYSIS REPORT ***"), std::string::npos);
  EXPECT_NE(text.find("DeltaT = +63s"), std::string::npos) << text;
  // 0.000739 day is about 63.8 seconds, which agrees with the DeltaT shown as 63s: noon UT is
  // 2451545.0 and the rest is DeltaT.
  EXPECT_NE(text.find("JDE = 2451545.000739"), std::string::npos);
  // The two sidereal times differ by 28 seconds: London is cast at 7 minutes of arc west, and each
  // minute of arc is 4 seconds of time.
  EXPECT_NE(text.find("ST(0" + deg + ") = 18:41:50; LST = 18:41:22; Ob = 23" + deg + "26'15''"), std::string::npos)
      << text;
  EXPECT_NE(text.find("Eq.Time = -3m17s"), std::string::npos);
  // The phase names below follow from this angle: 302.95 / 45 = 6.7 puts it in the 7th of 8 parts,
  // and 302.95 / (360 / 28) = 23.6 in the 24th of 28.
  EXPECT_NE(text.find("Angle: +302" + deg + "57"), std::string::npos) << text.substr(text.find("LUNAR PHASE"), 120);
  EXPECT_NE(text.find("Phase:  Third Quarter (7th of 8, and 24th of 28)"), std::string::npos);
  EXPECT_NE(text.find("ACD(0h) = "), std::string::npos);
  EXPECT_EQ(text.find("Ayanamsa"), std::string::npos);  // tropical
  EXPECT_EQ(text.find("\nCHART A\n"), std::string::npos);  // one chart
  for (const char* section : {"CHART ANGLES", "HOUSE CUSPS (Placidus)", "CHART POINTS", "SIGN MODALITIES",
                              "SIGN ELEMENTS", "HOUSE MODALITIES", "CHART SHAPE"})
    EXPECT_NE(text.find(section), std::string::npos) << section;
  // The end line has to be the last row; a report that does not reach it counts as failed.
  EXPECT_EQ(RowText(ReportLineBuffer().RowCount), kEndReportText);
}

// With glyphs off every cell is plain text: the retrograde and station marks of the points table
// are written as their text equivalents, never as the glyph font's codes.
TEST_F(ReportsTest, ChartAnalysisWithGlyphsOffWritesMotionMarksAsText) {
  CurrentChart() = CastLondon();  // Saturn is retrograde on 2000-01-01
  ReportStyleSwitches().GlyphsOn = false;
  bool failed = true;
  RunReport(1, failed);
  ASSERT_FALSE(failed);
  const std::string text = ReportBufferText();
  // fromUtf8 replaces invalid bytes, so the round trip gives the same string only when the text
  // was valid; a raw glyph code above 127 would show up here.
  EXPECT_EQ(QString::fromUtf8(text).toStdString(), text) << "the copied report is valid UTF-8";
  const std::string retro = Glyphs().GlyphToText(Glyphs().Retrograde());
  ASSERT_FALSE(retro.empty());
  // Saturn's row: its position with seconds, then the mark, then the travel column.
  EXPECT_NE(text.find("'' " + retro + "\t"), std::string::npos) << text;
}

TEST_F(ReportsTest, ChartAnalysisOfAPairKeepsChartBsOwnHouses) {
  const int a = CastLondon("A");
  const int b = CastLondon("B", 20);
  // A copy, taken before the run, because the report places chart B's points in chart A's houses
  // for a while.
  const auto houses_before = ChartTable(b).House;
  CurrentChart() = a;
  Reports().SecondChart = b;
  bool failed = true;
  RunReport(1, failed);
  ASSERT_FALSE(failed);
  const std::string text = AllText();
  EXPECT_NE(text.find("CHART A"), std::string::npos);
  EXPECT_NE(text.find("CHART B"), std::string::npos);
  EXPECT_NE(text.find("House positions are relative to Chart A"), std::string::npos);
  EXPECT_EQ(ChartTable(b).House, houses_before);
  // Chart A lists its twelve cusps; chart B's heading is followed by a blank line and the note
  // in place of a grid.
  const auto a_cusps = text.find("HOUSE CUSPS");
  const auto b_at = text.find("CHART B");
  ASSERT_LT(a_cusps, b_at);
  const std::string a_grid = text.substr(a_cusps, text.find("CHART POINTS", a_cusps) - a_cusps);
  // The line break before 1 keeps the end of "11 " from passing as cusp 1.
  for (const char* n : {"\n1 ", "4 ", "7 ", "10 ", "12 "}) EXPECT_NE(a_grid.find(n), std::string::npos) << n << a_grid;
  const auto b_cusps = text.find("HOUSE CUSPS", b_at);
  ASSERT_NE(b_cusps, std::string::npos);
  const auto b_heading_end = text.find('\n', b_cusps);
  // 42 is the length of the expected text: two line breaks, the 39 characters of the note and its
  // own line break.
  EXPECT_EQ(text.substr(b_heading_end, 42), "\n\nHouse positions are relative to Chart A\n")
      << text.substr(b_cusps, 200);
}

// A superimposed chart B is turned so that its superimposition point lands on chart A's base point
// (exactly, or by whole signs), in the work copy only.
TEST_F(ReportsTest, SuperimposedSecondChartLandsOnTheFirstChartsPoint) {
  const int a = CastLondon("A");
  const int b = CastLondon("B", 20);
  const auto b_before = ChartTable(b).Longitude;
  // Mode 2 turns chart B exactly, mode 1 by whole signs. `base` is a point of chart A and `own` a
  // point of chart B, so the middle cases land one point on a different one.
  struct Case {
    int mode, base, own;
  } cases[] = {{2, 22, 22}, {2, 1, 22}, {2, 22, 2}, {1, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " base " << c.base << " own " << c.own);
    CurrentChart() = a;
    Reports().SecondChart = b;
    Superimposition() = SuperimposeSettings{c.mode, c.base, c.own};
    // The guard must exist before PrepareReportChart changes the selection, and it goes at the end
    // of each pass, so the next case starts from the program's own selection again.
    ReportPointsGuard guard;
    PrepareReportChart(guard, false);
    ASSERT_EQ(Reports().AspectChartB, kReportSlot);
    const double turned = ChartTable(kReportSlot).Longitude[static_cast<std::size_t>(c.own)];
    const double target = ChartTable(a).Longitude[static_cast<std::size_t>(c.base)];
    if (c.mode == 2) {
      // remainder brings the difference into -180..180, so 359.9999999999 and 0 count as
      // neighbours rather than a full circle apart.
      EXPECT_NEAR(std::remainder(turned - target, 360.0), 0, 1e-9);
    } else {
      EXPECT_EQ(SignOfLongitude(turned), SignOfLongitude(target));
      // Whole signs: the degree inside the sign stays.
      EXPECT_NEAR(std::fmod(turned, 30.0), std::fmod(b_before[static_cast<std::size_t>(c.own)], 30.0), 1e-9);
    }
    EXPECT_EQ(ChartTable(b).Longitude, b_before);
  }
  // These settings are shared by the whole program, so the default value is put back.
  Superimposition() = SuperimposeSettings{};
}

TEST_F(ReportsTest, RunReportFailsForNumbersWithoutWriterAndRestoresTheSelection) {
  CurrentChart() = CastLondon();
  const PointSelection before = PointSelections().DisplayedPoints;
  // 0 and 24 lie outside 1..23; 2 is a valid number, but no writer is registered for it here.
  for (int n : {0, 24, 2}) {
    // Starts as false, so that RunReport itself has to report the failure.
    bool failed = false;
    RunReport(n, failed);
    EXPECT_TRUE(failed) << n;
  }
  EXPECT_EQ(PointSelections().DisplayedPoints, before);
  EXPECT_EQ(ReportName(22), "Ashtkoot Summary");
  EXPECT_EQ(ReportName(24), "");
}

TEST_F(ReportsTest, AWriterErrorFailsTheRunShowsReportErrorAndRestores) {
  CurrentChart() = CastLondon();
  const PointSelection before = PointSelections().DisplayedPoints;
  // The writer leaves a half-written buffer and an emptied point selection before it throws, so
  // the checks below show what a run restores (the selection) and what it keeps (the rows).
  RegisterReportWriter(2, [] {
    InitReportFonts();
    AddReportLine(true, "half a report", kReportTextFont, 0, 0.01f);
    PointSelections().DisplayedPoints = PointSelection{};
    throw std::runtime_error("no rulership table");
  });
  bool failed = false;
  RunReport(2, failed);
  // Registrations outlive a test, so an empty function replaces the throwing writer before
  // anything else runs number 2.
  RegisterReportWriter(2, {});
  EXPECT_TRUE(failed);
  ASSERT_FALSE(messages().shown.empty());
  EXPECT_EQ(messages().shown.back().title, "Report Error");
  EXPECT_NE(messages().shown.back().prompt.find("no rulership table"), std::string::npos);
  EXPECT_FALSE(ReportLineBuffer().Ended);  // what was written stays, without an end line
  EXPECT_EQ(PointSelections().DisplayedPoints, before);
}

TEST_F(ReportsTest, OppositePointsDropAndComeBack) {
  auto& sel = Reports().ReportPointSel[1];
  for (int p : {3, 2, 22, 39, 40}) sel[p] = true;  // 40 IC without its Midheaven
  int count = 5;
  // Carries from the first call to the second which points were taken out, so that exactly those
  // come back. Here 2 and 39 go (count 5 to 3) and return (3 to 5), while 40 is never touched.
  PointArray<bool> dropped{};
  ExcludeOppositePoints(true, 1, dropped, count);
  EXPECT_FALSE(sel[2]);
  EXPECT_FALSE(sel[39]);
  EXPECT_TRUE(sel[40]);
  EXPECT_EQ(count, 3);
  ExcludeOppositePoints(false, 1, dropped, count);
  EXPECT_TRUE(sel[2] && sel[39] && sel[40]);
  EXPECT_EQ(count, 5);
}

TEST_F(ReportsTest, SensitivePointsForOneChartAndAPair) {
  const int a = CastLondon("A");
  CurrentChart() = a;
  bool failed = true;
  RunReport(8, failed);
  ASSERT_FALSE(failed);
  EXPECT_NE(AllText().find("*** SENSITIVE POINTS LISTING ***"), std::string::npos);
  const int one_chart_rows = ReportLineBuffer().RowCount;
  Reports().SecondChart = CastLondon("B", 20);
  ReportStyleSwitches().GlyphsOn = false;
  RunReport(8, failed);
  ASSERT_FALSE(failed);
  const std::string text = AllText();
  EXPECT_NE(text.find("*** SYNASTRY SENSITIVE POINTS LISTING ***"), std::string::npos);
  int b_marks = 0;
  const ReportLineBufferRecord& buf = ReportLineBuffer();
  // With glyphs off chart B's points carry the text mark *B*; one mark for each selected point of
  // chart B means that none is lost or listed twice.
  for (int c = 1; c <= buf.CellCount; ++c) b_marks += buf.CellText[c] == "*B*";
  EXPECT_EQ(b_marks, Reports().ReportPointCount[2]);
  EXPECT_GT(buf.RowCount, one_chart_rows);
}

TEST_F(ReportsTest, SquareOfAPointAtTenDegreesGivesTwoSensitiveDegrees) {
  CurrentChart() = CastLondon();
  // Overwrites the computed position after the cast, so the expected degrees do not depend on the
  // ephemeris.
  ChartTable(CurrentChart()).Longitude[3] = 10.0;
  PointSelections().DisplayedPoints = PointSelection{};
  PointSelections().DisplayedPoints.Set(3, 1, true);
  auto& aspects = AspectTables().Active.Aspects;
  // Only two aspects stay on. Together with the single selected point this leaves three degrees to
  // expect: the point itself and a square to either side.
  for (auto& asp : aspects) asp.Enabled = false;
  aspects[0].Enabled = true;  // conjunction
  aspects[3].Enabled = true;
  const double square = aspects[3].Angle;
  ReportStyleSwitches().GlyphsOn = false;
  bool failed = true;
  RunReport(8, failed);
  ASSERT_FALSE(failed);
  const std::string text = AllText();
  // The angle comes from the active aspect set, so the degrees are checked only for a true square:
  // 10 + 90 = 100 is 10 Cancer, and 10 - 90 = -80, or 280, is 10 Capricorn.
  if (square == 90.0) {
    EXPECT_NE(text.find("10" + AngleMarkGlyphs().Degree + "Ar00"), std::string::npos) << text;
    EXPECT_NE(text.find("10" + AngleMarkGlyphs().Degree + "Cn00"), std::string::npos);
    EXPECT_NE(text.find("10" + AngleMarkGlyphs().Degree + "Cp00"), std::string::npos);
  }
}

TEST_F(ReportsTest, BufferGrowsAndACutReportSaysSo) {
  InitReportFonts();
  for (int r = 1; r <= 150; ++r) {
    AddReportLine(true, "row " + std::to_string(r), kReportTextFont, 0, 0.01f);
    AddReportLine(false, "b", kReportTextFont, 0, 0.5f);
  }
  EndReport();
  EXPECT_EQ(RowText(101), "row 101b");
  // Cells are numbered through the whole report from 1. With two cells to a row, the 100 rows
  // before row 101 use cells 1 to 200.
  EXPECT_EQ(ReportLineBuffer().CellText[201], "row 101");
  EXPECT_FALSE(ReportLineBuffer().Truncated);

  InitReportFonts();
  EndReport();
  EXPECT_EQ(ReportLineBuffer().RowCount, 2);
  // Even an empty report gets two closing rows of one cell each. The entry after the last row
  // holds the next free cell, 3, which marks where row 2 ends.
  EXPECT_EQ(ReportLineBuffer().RowStart[3], 3);

  InitReportFonts();
  // Asks for 40000 cells, four to a row, to run past the buffer's capacity.
  for (int i = 0; i < 40000; ++i) AddReportLine(i % 4 == 0, "x", kReportTextFont, 0, 0.01f);
  EndReport();
  const ReportLineBufferRecord& b = ReportLineBuffer();
  EXPECT_TRUE(b.Truncated);
  EXPECT_LE(b.CellCount, kReportCapacity);
  // A cut report still closes properly: room is kept for the note that it was cut and for the end
  // line after it.
  EXPECT_EQ(RowText(b.RowCount), kEndReportText);
  EXPECT_EQ(RowText(b.RowCount - 1), kTruncatedReportText);
}

TEST_F(ReportsTest, CopiedTextSeparatesCellsByTheirDistance) {
  InitReportFonts();
  AddReportLine(true, "A", kReportTextFont, 0, 0.01f);
  AddReportLine(false, "B", kReportTextFont, 0, 0.1f);
  AddReportLine(false, "C", kReportTextFont, 0, 0.53f);
  // 15.5 degrees is 15 degrees of the first sign and 0.5 * 60 = 30 minutes, so the copied text has
  // the sign's text between 15 and 30.
  AddPointPositionCells(true, 15.5, true, "", kReportTextFont, kReportGlyphFont, 0.01f);
  AddReportLine(true, "x", kReportGlyphFont, 0, 0.01f);
  EndReport();
  const std::string text = ReportBufferText();
  // Tabs grow with the gap between cells: 0.01 to 0.1 gives one, 0.1 to 0.53 gives four. Rows end
  // in a carriage return and line feed.
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "A\tB\t\t\t\tC");
  EXPECT_NE(text.find("15" + AngleMarkGlyphs().Degree + Glyphs().GlyphToText(Glyphs().Sign(1)) + "30\r\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\r\nx\r\n"), std::string::npos);  // glyph-font letters stay as they are
}

TEST_F(ReportsTest, PageCountsAndRefusedPageSize) {
  struct Case {
    int rows, per_page, pages, last;
  };
  // Every line is printed: one or two lines past a full page make a page of their own.
  for (const Case& c : {Case{100, 40, 3, 20}, Case{40, 40, 1, 40}, Case{41, 40, 2, 1}, Case{42, 40, 2, 2},
                        Case{43, 40, 2, 3}, Case{2, 40, 1, 2}, Case{0, 40, 1, 0}}) {
    int pages = 0, last = 0;
    // 100 rows at 40 fill two pages and leave 20 for the third. An exact fit reports a full last
    // page (40, not 0), and no rows at all still make one page.
    ASSERT_TRUE(ReportPageCount(c.rows, c.per_page, pages, last));
    EXPECT_EQ(pages, c.pages) << c.rows;
    EXPECT_EQ(last, c.last) << c.rows;
  }
  // A page that holds no lines cannot be divided into, so the count is refused with a single
  // message.
  for (int bad : {0, -3}) {
    int pages = 7, last = 7;
    const std::size_t before = messages().shown.size();
    EXPECT_FALSE(ReportPageCount(100, bad, pages, last));
    EXPECT_EQ(messages().shown.size(), before + 1);
  }
}

TEST_F(ReportsTest, HundredRowsAtFortyLinesPrintToAThreePagePdf) {
  InitReportFonts();
  // 98 lines and the two rows of EndReport make 100, printed as 40, 40 and 20.
  for (int r = 1; r <= 98; ++r) AddReportLine(true, "line " + std::to_string(r), kReportTextFont, 0, 0.01f);
  EndReport();
  ASSERT_EQ(ReportLineBuffer().RowCount, 100);
  const QString path = QString::fromStdString(home() + "report.pdf");
  {
    // The writer lives in its own block because the PDF is completed when it is destroyed; the
    // file is read only after that.
    QPdfWriter pdf(path);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    int pages = 0;
    ASSERT_TRUE(PrintTextReport(pdf, kReportPrintPointSize, &pages, 40));
    EXPECT_EQ(pages, 3);
  }
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  // The character after "/Page" tells a page object from the page tree's "/Pages", which must not
  // be counted.
  EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 3);
}

TEST_F(ReportsTest, FortyOneRowsAtFortyLinesPrintEveryLineOnTwoPages) {
  InitReportFonts();
  // The closing x keeps "row3x" from being found inside "row30x".
  for (int r = 1; r <= 39; ++r) AddReportLine(true, "row" + std::to_string(r) + "x", kReportTextFont, 0, 0.01f);
  EndReport();
  ASSERT_EQ(ReportLineBuffer().RowCount, 41);
  const QString path = QString::fromStdString(home() + "report41.pdf");
  {
    QPdfWriter pdf(path);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    int pages = 0;
    ASSERT_TRUE(PrintTextReport(pdf, kReportPrintPointSize, &pages, 40));
    EXPECT_EQ(pages, 2);
  }
  QProcess text;
  // Needs the pdftotext program on the search path; "-" sends the text to standard output. If it
  // cannot start, waitForFinished returns false and the test stops here.
  text.start("pdftotext", {path, "-"});
  ASSERT_TRUE(text.waitForFinished(20000));
  const std::string printed = text.readAllStandardOutput().toStdString();
  for (int r = 1; r <= 39; ++r) EXPECT_NE(printed.find("row" + std::to_string(r) + "x"), std::string::npos) << r;
  EXPECT_NE(printed.find("Page 2"), std::string::npos);
}

TEST_F(ReportsTest, CopiedTextHoldsTheReport) {
  CurrentChart() = CastLondon();
  bool failed = true;
  RunReport(1, failed);
  ASSERT_TRUE(CopyReportToClipboard(1));
  const std::string copied = QGuiApplication::clipboard()->text().toStdString();
  EXPECT_NE(copied.find("DeltaT = +63s"), std::string::npos);
  EXPECT_NE(copied.find("Eq.Time = -3m17s"), std::string::npos);
}

TEST_F(ReportsTest, DurationTextAndFirdaria) {
  struct Case {
    double days;
    bool sign;
    const char* text;
  };
  // Days lose their fraction at 12.4 but keep one decimal at 3.5; below a day two units are shown,
  // and below a minute seconds alone. The last case shows that the flag, not the value, writes the
  // minus.
  for (const Case& c : {Case{12.4, false, "12 days"}, Case{3.5, false, "3.5 days"},
                        Case{(5 * 60 + 7) / 1440.0, false, "5h 07m"}, Case{(7 * 60 + 5) / 86400.0, false, "7m 05s"},
                        Case{5 / 86400.0, false, "5 seconds"}, Case{-0.25, true, "-6h 00m"}, Case{0, true, "-0 seconds"}})
    EXPECT_EQ(DurationText(c.days, c.sign), c.text) << c.days;

  const double birth = 2451545.0;
  const auto day = FirdariaSequence(0, true, 80, birth);
  ASSERT_EQ(day.size(), 80u);
  // A period's first sub-period belongs to its own ruler and the others follow in a fixed circle
  // of seven. Entry 7 therefore opens the second period with 6, the second name of the circle.
  const int expected_subs[] = {3, 6, 5, 1, 9, 8, 7, 6, 5};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(day[i].SubPeriod, expected_subs[i]) << i;
  EXPECT_EQ(day[7].Period, 6);
  // Seven planets of seven sub-periods each, then the North Node at 70 years.
  ASSERT_EQ(day[49].Period, 20);
  EXPECT_NEAR(day[49].StartJD - birth, 70 * kTropicalYearDays, 1e-6);
  EXPECT_EQ(day[50].Period, 21);
  EXPECT_NEAR(day[50].StartJD - day[49].StartJD, 3 * kTropicalYearDays, 1e-6);
  // The nodes have no sub-periods, so they take one entry each: 70 + 3 + 2 = 75 years, where the
  // circle starts again with 3.
  EXPECT_NEAR(day[51].StartJD - birth, 75 * kTropicalYearDays, 1e-6);
  EXPECT_EQ(day[51].Period, 3);
  const auto night = FirdariaSequence(1, false, 40, birth);
  // By night the nodes come after four planets: 4 * 7 = 28 entries and 39 years.
  EXPECT_EQ(night[28].Period, 20);
  EXPECT_NEAR(night[28].StartJD - birth, 39 * kTropicalYearDays, 1e-6);
}

TEST_F(ReportsTest, TabulationListHasItsTwentySevenPagesOnceAndLaysThemOut) {
  BuildPageReportList();
  // The second call must not add the entries again; the size check below would then find 54.
  BuildPageReportList();
  const auto& list = PageReportList();
  ASSERT_EQ(list.size(), 27u);
  EXPECT_EQ(list[0].ShortName, "Stations");
  EXPECT_EQ(list[14].ShortName, "Midpoint Trees");
  EXPECT_EQ(list[26].ShortName, "Temperaments");
  for (const auto& e : list) {
    ASSERT_FALSE(e.Placements.empty());
    EXPECT_EQ(e.Placements[0].ObjectType, 15);
  }
  const auto& stations = list[0].Placements[1];
  EXPECT_EQ(stations.Columns[1], 1);
  EXPECT_EQ(stations.Columns[7], 48);
  EXPECT_EQ(stations.Columns[8], 0);
  // Balances: each graph stands right of its table, the quadrants below the last pair.
  const PageReportEntry& balances = list[4];
  std::vector<std::pair<double, double>> sizes(balances.Placements.size(), {0.3, 0.1});
  const auto r = LayoutPageReport(balances, sizes);
  // With all sizes at 0.3, the table covers 0.14 to 0.44 and its graph starts at 0.46, a gap of
  // 0.02.
  EXPECT_NEAR(r[1].left + r[1].width, 0.44, 1e-6);
  EXPECT_NEAR(r[2].left, 0.46, 1e-6);
  EXPECT_NEAR(r[1].top, r[2].top, 1e-9);
  EXPECT_GT(r[7].top, r[5].top + r[5].height);
  EXPECT_NEAR(r[7].left + r[7].width / 2, 0.5, 1e-6);
  int count = 27;
  // `list` refers to the live list, so the new entry shows up in it. Adding may move the elements,
  // so `stations` and `balances` are not read after this.
  AddObjectPageReport(35, count, "");
  EXPECT_EQ(count, 28);
  EXPECT_EQ(list.back().ShortName, PageObjectTypes().Class(35)->FullName());
  EXPECT_EQ(list.back().LongName, PageObjectTypes().Class(35)->Description());
}

TEST_F(ReportsTest, ChartHeaderShortAndFull) {
  const int slot = CastLondon("Header Test");
  InitReportFonts();
  ReportChartHeader(slot, false);
  EXPECT_EQ(ReportLineBuffer().RowCount, 1);
  // rfind from position 0 can only match at the start, so this checks that the row begins with the
  // name.
  EXPECT_EQ(RowText(1).rfind("Header Test - ", 0), 0u);
  ReportStyleSwitches().HeaderOn = true;
  InitReportFonts();
  ReportChartHeader(slot, false);
  const std::string text = AllText();
  EXPECT_NE(text.find("London England"), std::string::npos);
  EXPECT_NE(text.find("Geocentric Tropical Zodiac"), std::string::npos);
  EXPECT_NE(text.find("Placidus Houses, "), std::string::npos);
  // Cleared first, so that text left from an earlier call cannot satisfy or spoil the checks.
  ReportText().clear();
  ChartDetailsText(slot, -1);
  EXPECT_NE(ReportText().find("Tropical Zodiac"), std::string::npos);
  EXPECT_EQ(ReportText().find("Houses"), std::string::npos);
}

}  // namespace
}  // namespace hy::test
