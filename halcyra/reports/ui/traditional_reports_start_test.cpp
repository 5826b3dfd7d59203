// The report window headless: reports 1 and 8 for one chart and a pair, scrolling, printing to
// PDF, copying; and a user's road through the real start-up: cast a chart, Reports > Current Chart.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <stdexcept>

#include "halcyra/program/chart_commands.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/system_services.h"
#include "halcyra/program/program_tables.h"
#include "halcyra/program/startup.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_start.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/chartfiles/chart_slot_files.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/entry/ui/chart_entry_dialog.h"
#include "halcyra/foundation/user_files_setup.h"
#include "halcyra/reports/report_output.h"
#include "halcyra/reports/reports_test_fixture.h"
#include "halcyra/reports/ui/report_box.h"
#include "halcyra/reports/ui/report_view.h"
#include "halcyra/reports/ui/reports_install.h"
#include "halcyra/reports/ui/sabian_oracle_window.h"
#include <QDate>
#include <QLabel>
#include "halcyra/reports/sabian_oracle.h"
#include "halcyra/wheel/glyph_fonts.h"
#include "halcyra/wheel/glyph_set.h"
#include <QTextEdit>
#include "platform/message_backend.h"

namespace hy::test {
namespace {

// Fixture for runs that go through the real start-up. The program keeps its charts, menus,
// settings, report lines and report windows in process-wide state reached by free functions, so
// each test has to start from a cleared state and leave one behind. InstallReports must run before
// a test calls StartMainProgram, and the main window belongs to the fixture so that TearDown
// decides when it goes.
class TraditionalReportsStartTest : public TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    ResetRun();
    MigrateFinalPauseMs() = 0;
    InstallReports();
  }
  void TearDown() override {
    // The order matters: the two report windows go first, while the main window still exists, then
    // the main window, and only then are the tables reset that a live window could still read. The
    // base class comes last because it takes the temporary home away.
    DestroyReportView();
    DestroySabianOracle();
    window_.reset();
    SetReportCommand({});
    SetSabianOracleCommand({});
    // The test body empties the runner itself; doing it here as well covers a body that ends
    // early.
    SetAtlasModalRunner({});
    ResetRun();
    TempHomeTest::TearDown();
  }
  // Runs at both ends of a test, so neither an earlier test's leftovers nor this one's can reach
  // the next. State that gains a new process-wide holder needs its reset here.
  static void ResetRun() {
    ResetChartTable();
    ResetChartList();
    ResetMenuState();
    ResetMainSettings();
    ResetStartup();
    ResetProgramTables();
    ResetOpenChartFiles();
    RetainedCount() = 0;
    ResetChartEntryWindow();
    EditedChart() = 0;
    ResetSwissEphState();
    ResetReportLineBuffer();
    ResetReportState();
  }
  // Joins the cells of the report now in the shared buffer. Cells count from 1 up to and including
  // CellCount, and each is closed by a bar: "A" and "B" give "A|B|", and no cells give an empty
  // string. The bar stops a search from matching across two neighbouring cells. Call it again
  // after each report, since the result is a copy.
  static std::string AllCells() {
    const ReportLineBufferRecord& b = ReportLineBuffer();
    std::string out;
    for (int c = 1; c <= b.CellCount; ++c) out += b.CellText[c] + "|";
    return out;
  }
  std::unique_ptr<MainWindow> window_;
};

// The user casts a chart, opens Reports > Current Chart and picks "Rulerships" and then the
// dignities report from the window's list.
TEST_F(TraditionalReportsStartTest, CastAChartAndReadItsRulershipsFromTheReportsMenu) {
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  // The runner stands in for the dialog's modal loop, which would otherwise wait for a user. It
  // must be set before ChartCreate is triggered, and it finds the widgets by object name, so those
  // names are part of what the test relies on.
  SetAtlasModalRunner([](QDialog& dialog) {
    dialog.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
    dialog.findChild<QLineEdit*>("ChartName")->setText("Rulers Walk");
    dialog.findChild<QPushButton*>("OK_Command")->click();
    return 0;
  });
  w.Action("ChartCreate")->trigger();
  SetAtlasModalRunner({});
  ASSERT_GE(w.GetChartCount(), 1);
  w.Action("ReportCurrent")->trigger();
  ASSERT_TRUE(ReportViewExists());
  ReportView& view = TheReportView();
  auto* list = view.findChild<QListWidget*>("Reports");
  ASSERT_TRUE(list);
  // The report number sits in the item's user data and is not its row, so the row has to be
  // searched for. It stays -1 when report 2 is missing, and the assertion then stops the test
  // before a selection is made.
  int row = -1;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->data(Qt::UserRole).toInt() == 2) row = i;
  ASSERT_GE(row, 0) << "report 2 is listed";
  list->setCurrentRow(row);
  QApplication::processEvents();
  EXPECT_EQ(view.ShownReport(), 2);
  const ReportLineBufferRecord& b = ReportLineBuffer();
  ASSERT_TRUE(b.Ended);
  const std::string text = AllCells();
  EXPECT_NE(text.find("RULERSHIPS REPORT ***"), std::string::npos) << text;
  EXPECT_NE(text.find("Rulers Walk"), std::string::npos);
  for (const char* part : {"In Rulership: ", "In Exaltation: ", "Acc. Dignity: ", "Final Dispositor: ",
                           "In Detriment: ", "In Fall: ", "In Mutual Reception: ", "ositor",
                           "(X) Denotes that rulership is of an intercepted sign in house X."})
    EXPECT_NE(text.find(part), std::string::npos) << part;

  QApplication::processEvents();
  // Pictures are saved only when this variable names a folder; otherwise the grab is just checked
  // for being non-null. The scale goes into the file name, so runs at different scales do not
  // overwrite each other: unset gives rulerships_x1.png, a factor of 2 gives rulerships_x2.png.
  const QByteArray folder = qgetenv("HY_SCREENSHOT_DIR");
  const QImage shot = view.grab().toImage();
  EXPECT_FALSE(shot.isNull());
  const QString scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qgetenv("QT_SCALE_FACTOR") : "1";
  if (!folder.isEmpty()) shot.save(QString::fromUtf8(folder) + "/rulerships_x" + scale + ".png");

  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->data(Qt::UserRole).toInt() == 3) list->setCurrentRow(i);
  QApplication::processEvents();
  EXPECT_EQ(view.ShownReport(), 3);
  EXPECT_NE(AllCells().find("*** ESSENTIAL DIGNITIES REPORT ***"), std::string::npos);
  // One hyleg row per method, named by the shipped hyleg schemes of the program data folder.
  {
    const std::string cells = AllCells();
    const std::size_t m0 = cells.find("Hyleg (Ptolemy):"), m1 = cells.find("Hyleg (Ptolemy (dignitary)):"),
                      m2 = cells.find("Hyleg (Sect Light):");
    // These must be assertions: npos is the largest size_t, so a missing last label would still
    // pass the order checks below.
    ASSERT_NE(m0, std::string::npos) << cells;
    ASSERT_NE(m1, std::string::npos) << cells;
    ASSERT_NE(m2, std::string::npos) << cells;
    EXPECT_LT(m0, m1);
    EXPECT_LT(m1, m2);
  }
  if (!folder.isEmpty()) view.grab().toImage().save(QString::fromUtf8(folder) + "/dignities_x" + scale + ".png");
  // The schemes are read from the program data folder at every run: a scheme file there renamed
  // and restricted reaches the report the next time it is shown.
  {
    const std::string program = FolderPath(kFolderProgram);
    std::string schemes = ReadFile(program + "hyleg.alm");
    // Four records of 579 bytes make 2316. The new name is padded with blanks to the 20 bytes it
    // replaces, so every later offset in the file stays put.
    ASSERT_EQ(schemes.size(), 4u * 579u);
    schemes.replace(0, 20, std::string("Only Places         "));
    const std::string own = home() + "prog/";
    WriteFile("prog/hyleg.alm", schemes);
    SetFolderPath(kFolderProgram, own);
    // Report 3 is already the current row, and choosing the same row again signals no change in
    // Qt. Going to report 2 and back makes the report run afresh with the new folder.
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->data(Qt::UserRole).toInt() == 2) list->setCurrentRow(i);
    QApplication::processEvents();
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->data(Qt::UserRole).toInt() == 3) list->setCurrentRow(i);
    QApplication::processEvents();
    // The cells are already filled, so the folder can be put back before the checks, and the
    // oracle steps below run with the original one.
    SetFolderPath(kFolderProgram, program);
    EXPECT_NE(AllCells().find("Hyleg (Only Places):"), std::string::npos) << AllCells();
    EXPECT_EQ(AllCells().find("Hyleg (Ptolemy):"), std::string::npos);
  }

  // Reports > Sabian Oracle: a question drawn at 359.7 answers with degree 360.
  QAction* oracle_item = w.Action("mnuSabianOracle");
  ASSERT_TRUE(oracle_item);
  ASSERT_TRUE(oracle_item->isEnabled());
  oracle_item->trigger();
  ASSERT_TRUE(SabianOracleExists());
  frmSabian& oracle = TheSabianOracle();
  EXPECT_EQ(oracle.windowTitle(), "Sabian Symbol Oracle");
  ASSERT_TRUE(oracle.findChild<QPushButton*>("cmdAskQue")->isEnabled());
  EXPECT_FALSE(oracle.findChild<QPushButton*>("cmdClose"));  // the title bar's close box and Escape close it
  oracle.findChild<QPushButton*>("cmdAskQue")->click();
  // The degree drawn by the click is not known beforehand, so only its lower bound is checked;
  // AskQuestion below takes a fixed position and allows exact checks.
  EXPECT_GE(oracle.Degree(), 1);
  // The height is given in twips and divided by the screen's twips per pixel: at 15 per pixel,
  // 8655 becomes 577. It is the frame's height, title bar included.
  EXPECT_EQ(oracle.frameGeometry().height(), 8655 / ScreenTwips().y);  // opened to its full height at the first answer
  // Degrees count from 1, so the last started one is 360. Within its sign the position is 359.7 -
  // 330 = 29.7, which is why the label below begins with 29 and uses sign 12.
  oracle.AskQuestion(359.7);
  EXPECT_EQ(oracle.Degree(), 360);
  // The span carries Pisces' glyph, as the program draws it, in the glyph font's families.
  const QLabel* span = oracle.findChild<QLabel*>("lblDegree");
  EXPECT_TRUE(span->text().startsWith("Degree: 29"));
  EXPECT_EQ(span->text().count(GlyphText(Glyphs().Sign(12))), 2) << span->text().toStdString();
  EXPECT_FALSE(span->text().contains("Pi"));
  for (const QString& family : GlyphFontFamilies()) EXPECT_TRUE(span->font().families().contains(family)) << family.toStdString();
  const QString answer = oracle.findChild<QTextEdit*>("rtText1")->toPlainText();
  EXPECT_TRUE(answer.startsWith("A door is closed softly")) << answer.toStdString();
  // The expected text comes from the program's own formatter, so this checks which day was stored
  // and does not fix the layout.
  EXPECT_EQ(ReadMainSetting("LastSabianOraclePopupDate", ""),
            OraclePopupDateText(QDate::currentDate().year(), QDate::currentDate().month(), QDate::currentDate().day()));
  QApplication::processEvents();
  if (!folder.isEmpty()) oracle.grab().toImage().save(QString::fromUtf8(folder) + "/sabian_oracle_x" + scale + ".png");
}

}  // namespace
}  // namespace hy::test
