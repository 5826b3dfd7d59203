#include "halcyra/app/ui/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "halcyra/app/ui/about_help.h"
#include "halcyra/app/ui/birthday_window.h"
#include "halcyra/app/ui/chart_list_view.h"
#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/first_run_questions.h"
#include "halcyra/app/ui/main_bars.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/aspects/aspect_set.h"
#include "halcyra/calc/asteroids.h"
#include "halcyra/chartwindows/ui/animation_chart_selection.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/element_bodies.h"
#include "halcyra/chartfiles/birthday_reminders.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/os_version.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/ui/user_input_request.h"
#include "halcyra/prefs/ui/colour_scheme_dialog.h"
#include "halcyra/prefs/ui/user_input.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/program/outside_programs.h"
#include "halcyra/userfiles/report_writer.h"
#include "halcyra/wheel/font_manager.h"
#include "platform/program_file_dir.h"
#include "platform/registry.h"
#include "halcyra/foundation/system_services.h"

namespace hy {
namespace {

class MainWindowLastPartsStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    SetUserInputModalRunner({});
    SetProgramLauncher({});
    OverrideProgramFileDir("");
    SiblingProgramPaths() = {};
    test::ProgramRunTest::TearDown();
    InstalledMainWindowCommands() = {};
  }
  void Start() {
    InstallFeatures();
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    ASSERT_TRUE(window_) << stop;
  }
  void Restart() {
    window_->SkipUnsavedCheck = true;
    window_->close();  // the shut-down keeps the settings, as closing the program does
    window_.reset();
    ResetProgramRun();
    Start();
  }
  static std::set<QWidget*> VisibleWindows() {
    std::set<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->isVisible()) shown.insert(w);
    }
    return shown;
  }
  // Runs `action`; the first modal window it opens is handed to `answer` (which must close it).
  static void AnswerModal(const std::function<void(QWidget*)>& answer, const std::function<void()>& action) {
    QTimer poll;
    bool answered = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (answered) return;
      if (QWidget* modal = QApplication::activeModalWidget()) {
        answered = true;
        answer(modal);
      }
    });
    poll.start(5);
    action();
    poll.stop();
  }
  // Runs `action` and closes the window it opens (modal or not); gives that window's name, or "".
  static QString WindowOpenedBy(const std::function<void()>& action, int* device = nullptr) {
    QString seen;
    const std::set<QWidget*> before = VisibleWindows();
    AnswerModal(
        [&](QWidget* modal) {
          seen = modal->objectName().isEmpty() ? modal->windowTitle() : modal->objectName();
          if (auto* scheme = dynamic_cast<ColourSchemeDialog*>(modal); scheme && device) *device = scheme->Device();
          if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
          else modal->close();
        },
        action);
    QApplication::processEvents();
    if (seen.isEmpty()) {
      for (QWidget* w : VisibleWindows()) {
        if (before.count(w) || qobject_cast<QMenu*>(w)) continue;
        seen = w->objectName().isEmpty() ? w->windowTitle() : w->objectName();
        w->close();
      }
    }
    return seen;
  }
  static void Click(QWidget* target, Qt::MouseButton button, const QPoint& at) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), target->mapToGlobal(QPointF(at)), button, button,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), target->mapToGlobal(QPointF(at)), button,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
  }
};

// The main road of the issue: the chart menu on a row, every settings cell, a font kept over a
// restart and the preview's wheel.
TEST_F(MainWindowLastPartsStartTest, RowMenuSettingsCellsFontsAndPreviewWheel) {
  Start();
  MainWindow& w = *window_;
  w.show();
  test::CastThroughChartNew(w, {"Ann", "15 May 1990", "12:00", "0:00"});
  test::CastThroughChartNew(w, {"Bea", "4 Feb 1962", "08:30", "0:00"});
  ASSERT_EQ(w.GetChartCount(), 2);
  w.SelectSingleChart(2);
  QApplication::processEvents();

  // A right click on row 1 selects it alone (the current chart stays) and pops up the Chart menu
  // without its creation, print and exit items; the background menu stays shut.
  ChartListView* list = w.ChartList();
  const QRect row1 = list->visualItemRect(list->topLevelItem(0));
  Click(list->viewport(), Qt::RightButton, row1.center());
  QContextMenuEvent context(QContextMenuEvent::Mouse, row1.center(), list->viewport()->mapToGlobal(row1.center()));
  QApplication::sendEvent(list->viewport(), &context);
  QApplication::processEvents();
  auto* chart_menu = w.menuBar()->findChild<QMenu*>("Chartx");
  ASSERT_NE(chart_menu, nullptr);
  EXPECT_TRUE(chart_menu->isVisible());
  EXPECT_FALSE(w.Action("ExitSystem")->isVisible());
  EXPECT_FALSE(w.Action("ChartCreate")->isVisible());
  EXPECT_FALSE(w.Action("Margins")->isVisible());
  EXPECT_TRUE(w.Action("ChartSave")->isVisible());
  EXPECT_TRUE(w.Action("ChartDelete")->isVisible());
  auto* background = w.findChild<QMenu*>("Popup1");
  ASSERT_NE(background, nullptr);
  EXPECT_FALSE(background->isVisible());
  EXPECT_TRUE(w.ChartItemIsSelected(1));
  EXPECT_FALSE(w.ChartItemIsSelected(2));
  EXPECT_EQ(w.GetChartListIndex(), 1);
  chart_menu->hide();
  QApplication::processEvents();
  EXPECT_TRUE(w.Action("ExitSystem")->isVisible());
  EXPECT_TRUE(w.Action("ChartCreate")->isVisible());
  // With two rows selected, a right click adds the row to them.
  w.SelectSingleChart(1);
  list->topLevelItem(1)->setSelected(true);
  Click(list->viewport(), Qt::RightButton, row1.center());
  chart_menu->hide();
  EXPECT_EQ(w.GetChartSelCount(), 2);

  // The preview: a wheel by default, details and comments from its own pop-up menu.
  w.SelectSingleChart(1);
  QApplication::processEvents();
  auto* stack = w.findChild<QStackedWidget*>("PreviewStack");
  ASSERT_NE(stack, nullptr);
  EXPECT_EQ(stack->currentWidget(), w.PreviewWheel());
  QContextMenuEvent on_preview(QContextMenuEvent::Mouse, QPoint(20, 20), w.PreviewWheel()->mapToGlobal(QPoint(20, 20)));
  QApplication::sendEvent(w.PreviewWheel(), &on_preview);
  QApplication::processEvents();
  EXPECT_TRUE(w.PreviewMenu()->isVisible());
  EXPECT_FALSE(background->isVisible());
  w.PreviewMenu()->hide();
  w.PreviewMenu()->findChild<QAction*>("Popup2Preview2")->trigger();
  EXPECT_EQ(MainSettings().PreviewOption, 2);
  EXPECT_NE(stack->currentWidget(), w.PreviewWheel());
  EXPECT_TRUE(w.findChild<QPlainTextEdit*>("PreviewComments")->isVisibleTo(stack->currentWidget()));
  EXPECT_TRUE(w.findChild<QLabel*>("PreviewDetails")->text().contains("Ann"));
  w.PreviewMenu()->findChild<QAction*>("Popup2Preview0")->trigger();
  EXPECT_EQ(MainSettings().PreviewOption, 0);
  EXPECT_EQ(stack->currentWidget(), w.PreviewWheel());
  // The wheel is drawn: more than the background colour in the picture.
  const QImage picture = w.PreviewWheel()->grab().toImage();
  std::set<QRgb> colours;
  for (int y = 0; y < picture.height(); y += 3)
    for (int x = 0; x < picture.width(); x += 3) colours.insert(picture.pixel(x, y));
  EXPECT_GT(colours.size(), 3u);
  test::Screenshot(w, "last-parts-main.png");

  // The comments label opens the comments editor.
  EXPECT_FALSE(WindowOpenedBy([&] { Click(w.findChild<QLabel*>("lblComments"), Qt::LeftButton, QPoint(2, 2)); })
                   .isEmpty());

  // Every cell of the Current Settings panel opens its window (the print queue, empty, nothing).
  for (int row = 1; row <= 13; ++row) {
    int device = -1;
    const QString opened = WindowOpenedBy(
        [&] { Click(w.Bars()->SettingValue(row), Qt::LeftButton, QPoint(2, 2)); }, &device);
    EXPECT_FALSE(opened.isEmpty()) << "cell " << row - 1;
    if (row == 12 || row == 13) EXPECT_EQ(device, row - 12) << opened.toStdString();
  }
  EXPECT_TRUE(WindowOpenedBy([&] { Click(w.Bars()->SettingValue(14), Qt::LeftButton, QPoint(2, 2)); }).isEmpty());

  // Chart Options > Fonts: a fresh start shows the family the default font is drawn with; the
  // chosen family is there again after a restart.
  const QString shown_family = FontManagerClass::FamiliesFor(FontManagerClass::StdScreenFont()).value(0);
  QString preselected, chosen;
  AnswerModal(
      [&](QWidget* dialog) {
        auto* screen = dialog->findChild<QListWidget*>("ScreenFontList");
        if (screen && screen->currentItem()) {
          preselected = screen->currentItem()->text();
          screen->setCurrentRow(screen->count() - 1 == screen->currentRow() ? 0 : screen->count() - 1);
          chosen = screen->currentItem()->text();
        }
        dialog->findChild<QPushButton*>("OKButton")->click();
      },
      [&] { w.Action("Fonts")->trigger(); });
  EXPECT_EQ(preselected, shown_family);
  ASSERT_FALSE(chosen.isEmpty());
  EXPECT_EQ(FontManager().ScreenFont(), chosen.toStdString());
  Restart();
  EXPECT_EQ(FontManager().ScreenFont(), chosen.toStdString());
  EXPECT_EQ(MainSettings().PreviewOption, 0);
}

// Chart > Page Margins... asks in the one-line input and keeps the four margins.
TEST_F(MainWindowLastPartsStartTest, PageMarginsAreAskedAndKept) {
  Start();
  UserInputRequest asked;
  SetUserInputModalRunner([&](UserInput& input) {
    asked.caption = input.windowTitle().toStdString();
    asked.text = input.cmbUserText->currentText().toStdString();
    asked.mode = input.InputMode;
    input.cmbUserText->setEditText("0.02 0.03 0.04 0.05");
    input.OkClicked();
  });
  window_->Action("Margins")->trigger();
  EXPECT_EQ(asked.caption, "Page Margins");
  EXPECT_EQ(asked.mode, kInputMargins);
  EXPECT_EQ(asked.text, "0.01  0.01  0.01  0.01");
  const MainSettingsRecord& m = MainSettings();
  EXPECT_DOUBLE_EQ(m.LMargin, 0.02);
  EXPECT_DOUBLE_EQ(m.RMargin, 0.03);
  EXPECT_DOUBLE_EQ(m.TMargin, 0.04);
  EXPECT_DOUBLE_EQ(m.BMargin, 0.05);
}

// Reports > Parans to Use switches one bit each; Help's web items say plainly that no site is set.
TEST_F(MainWindowLastPartsStartTest, ParansInterpretationFilesAndWebItems) {
  Start();
  MainWindow& w = *window_;
  ASSERT_EQ(MainSettings().ParanFlag, 15);
  w.Action("Parans0")->trigger();
  EXPECT_EQ(MainSettings().ParanFlag, 14);
  w.Action("Parans2")->trigger();
  w.Action("Parans2")->trigger();
  EXPECT_EQ(MainSettings().ParanFlag, 14);
  EXPECT_EQ(w.Action("ReportCurrent")->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F1));
  EXPECT_EQ(w.Action("ReportSynastry")->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F2));
  for (int kind = 1; kind <= 12; ++kind) EXPECT_NE(w.Action("HelpInterpFile" + std::to_string(kind)), nullptr);
  // The file-management window opens on the interpretation files of the kind.
  EXPECT_FALSE(WindowOpenedBy([&] { w.Action("HelpInterpFile6")->trigger(); }).isEmpty());
  MainSettings().WebsiteAddress.clear();
  for (const char* item : {"HelpTwitterSite", "HelpFacebookSite", "mnuHelpOtherProducts", "mnuHelpAstroSchools"}) {
    boxes_->shown.clear();
    ASSERT_NE(w.Action(item), nullptr) << item;
    w.Action(item)->trigger();
    ASSERT_EQ(boxes_->shown.size(), 1u) << item;
    EXPECT_NE(boxes_->shown[0].prompt.find("No website address is set"), std::string::npos) << item;
  }
}

// The support report and About say what system this is; the support mail carries the installed
// versions.
TEST_F(MainWindowLastPartsStartTest, SupportReportAndAboutNameTheSystem) {
  Start();
  const std::string report = BuildSystemInfoReport();
  EXPECT_EQ(report.rfind(GetWindowsVersionName(), 0), 0u) << report;
  for (const char* line : {"\r\nPlatformID: ", "\r\nCPU: ", "\r\nRAM: ", "\r\nScreen: ", "\r\nPrinter: ",
                           "\r\nlibswe", "\r\nlibQt6Core", "\r\nplattera, "}) {
    EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
  }
  EXPECT_NE(report.find("Mb\r\n"), std::string::npos);
  // The printer line is the last line about the computer: the program files follow it at once.
  const std::size_t printer = report.find("\r\nPrinter: ");
  ASSERT_NE(printer, std::string::npos);
  EXPECT_EQ(report.find("\r\nhalcyra, ", printer), report.find("\r\n", printer + 2)) << report;
  EXPECT_NE(report.back(), '\n');
  const std::string versions = ListInstalledVersions();
  EXPECT_EQ(versions.back(), '\n');
  EXPECT_NE(SupportMailBody().find("=OTH" + std::string(36, '=') + "\r\n" + versions), std::string::npos);
  AboutWindow about(window_.get());
  auto* system = about.findChild<QLabel*>("lblWindows");
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->text().toStdString(), GetWindowsVersionName());
  MainSettings().WebsiteAddress.clear();
  boxes_->shown.clear();
  Click(about.findChild<QLabel*>("Image1"), Qt::LeftButton, QPoint(5, 5));
  ASSERT_EQ(boxes_->shown.size(), 1u);
  EXPECT_NE(boxes_->shown[0].prompt.find("No website address is set"), std::string::npos);
}

class SecondLookSupportReportStartTest : public MainWindowLastPartsStartTest {};

// Every file line of the support report that was found gives its version as four numbers without
// leading zeros, whatever the library calls its own version ("2.10.03-deb1").
TEST_F(SecondLookSupportReportStartTest, FileLinesGiveFourPlainNumbers) {
  Start();
  const QRegularExpression four_numbers(R"(^(0|[1-9][0-9]*)(\.(0|[1-9][0-9]*)){3}$)");
  const QStringList lines = QString::fromStdString(BuildSystemInfoReport()).split("\r\n");
  int file_lines = 0;
  for (const QString& line : lines) {
    const QStringList fields = line.split(", ");
    if (fields.size() != 5 || !line.endsWith(" bytes")) continue;
    ++file_lines;
    EXPECT_TRUE(four_numbers.match(fields[3]).hasMatch()) << line.toStdString();
  }
  EXPECT_GE(file_lines, 2);
}

class SecondLookPreviewOptionStartTest : public MainWindowLastPartsStartTest {};

// A stored preview option outside 0..2 checks none of the three preview items and stays as stored.
TEST_F(SecondLookPreviewOptionStartTest, AnOutOfRangeOptionChecksNoItem) {
  Start();
  MainWindow& w = *window_;
  // Reading the settings hands the stored value to the preview as it is.
  w.SetPreviewOption(3);
  for (int i = 0; i <= 2; ++i) {
    QAction* item = w.PreviewMenu()->findChild<QAction*>(QString("Popup2Preview%1").arg(i));
    ASSERT_NE(item, nullptr) << i;
    EXPECT_FALSE(item->isChecked()) << i;
  }
  EXPECT_EQ(MainSettings().PreviewOption, 3);
  w.SetPreviewOption(1);
  EXPECT_TRUE(w.PreviewMenu()->findChild<QAction*>("Popup2Preview1")->isChecked());
}

// Faults met on the way.
TEST_F(MainWindowLastPartsStartTest, ExtraBodiesBirthdayWithoutChartAndFirstRunNews) {
  Start();
  // The default extra bodies file is shipped, and its first body stands where the ephemeris puts it
  // (swetest -b1.1.2000 -ut0 -pJ: Cupido 243.8848638).
  ExtraBodyTables& e = ExtraBodies();
  bool flag = false;
  boxes_->shown.clear();
  ReadExtraBodiesFile(FolderPath(kFolderPointsColors) + MainSettings().ElemFileName + ".dat", e.LoadedPath, e.Count,
                      e.Bodies, e.Abbreviations, e.Names, e.Positions, flag);
  EXPECT_TRUE(boxes_->shown.empty());
  ASSERT_EQ(e.Count, 8);
  EXPECT_EQ(e.Names[1], "Cupido");
  const double T = (2451544.5 - 2415020.0) / 36525.0;
  CalcExtraBodyPositions(T, 0.0, 1, e.Count, e.Bodies, e.Positions, 1);
  EXPECT_NEAR(e.Positions[1].Longitude, 243.8848638, 0.05);

  // A reminder of a chart never saved says so.
  AddBirthdayReminder(MakeBirthdayEntry("Never Saved", DateTimeRecord{1990, 5, 15, 12, 0, 0}, "", 0), true);
  BirthdayWindow reminders(false, window_.get());
  ASSERT_GE(reminders.List()->count(), 1);
  reminders.List()->setCurrentRow(0);
  boxes_->shown.clear();
  reminders.OpenSelectedChart();
  ASSERT_EQ(boxes_->shown.size(), 1u);
  EXPECT_EQ(boxes_->shown[0].prompt, "This birthday reminder has no saved chart.");

  // The aspect-set editor shows the conjunction's glyph, not its text name.
  ASSERT_TRUE(AspectDisplay().AspectGlyphText);
  const QString conjunction = QString::fromStdString(AspectDisplay().AspectGlyphText(1));
  EXPECT_NE(conjunction, "Cnj");
  ASSERT_FALSE(conjunction.isEmpty());
  EXPECT_GT(conjunction.at(0).unicode(), 127);

  // The animation's chart selection keeps its caption whatever page it sets up.
  AnimationChartSelection selection(false, window_.get());
  selection.Prepare("Animated BiWheel", {"Inner Wheel", "Outer Wheel"}, 0);
  EXPECT_EQ(selection.windowTitle(), "Chart Selection");

  // Without a website the first start offers no news links from the internet.
  MainSettings().WebsiteAddress.clear();
  WriteIniNumber(kSecProduct, "FirstRun", -1);
  boxes_->shown.clear();
  FirstRunActions actions;
  bool fetched = false;
  actions.NewsLinks = [&] { fetched = true; };
  AskFirstRunQuestions(nullptr, actions);
  for (const MessageRequest& m : boxes_->shown) EXPECT_NE(m.title, "Vantor");
  EXPECT_FALSE(fetched);
}

// The View menu's outside programs: the sky viewer always (its failure said when it is missing),
// the others only where installed, each handed the chart as its program expects.
TEST_F(MainWindowLastPartsStartTest, OutsideProgramsAreOfferedWhereInstalledAndGetTheChart) {
  std::vector<ProgramLaunch> launched;
  SetProgramLauncher([&](const ProgramLaunch& launch) {
    launched.push_back(launch);
    return true;
  });
  const std::string bin = home() + "bin/";
  WriteFile("bin/ambrel", "#!/bin/sh\n");
  WriteFile("other/chartprogram", "#!/bin/sh\n");
  WriteFile("dist/charts", "#!/bin/sh\n");
  OverrideProgramFileDir(bin);
  SiblingProgramPaths().DistributorFolder = home() + "dist/";
  Start();
  RegistryReader().SetRegVal(kHiveCurrentUser, kOutsideProgramKey, "Path", home() + "other");
  FindSiblingProgramPaths();
  EXPECT_EQ(SiblingProgramPaths().OutsideChartProgram, home() + "other/chartprogram");
  EXPECT_EQ(SiblingProgramPaths().DistributorCharts, home() + "dist/charts");
  EXPECT_TRUE(SiblingProgramPaths().DistributorReports.empty());
  MainWindow& w = *window_;
  EXPECT_TRUE(w.Action("Domeris")->isVisible());
  EXPECT_TRUE(w.Action("Maps")->isVisible());
  EXPECT_FALSE(w.Action("MapsLite")->isVisible());
  EXPECT_TRUE(w.Action("mnuDistributorCharts")->isVisible());
  EXPECT_FALSE(w.Action("mnuDistributorReports")->isVisible());

  // The sky viewer waits for a chart, as the other chart items do.
  EXPECT_FALSE(w.Action("Domeris")->isEnabled());
  test::CastThroughChartNew(w, {"Ann", "15 May 1990", "12:00", "0:00"});
  int id = 0;
  ASSERT_TRUE(w.GetChartIndex(id));

  // The sky viewer is missing: the task error says so, nothing starts.
  boxes_->shown.clear();
  w.Action("Domeris")->trigger();
  ASSERT_EQ(boxes_->shown.size(), 1u);
  EXPECT_EQ(boxes_->shown[0].title, "Task Error");
  EXPECT_TRUE(launched.empty());
  WriteFile("bin/domeris", "#!/bin/sh\n");
  w.Action("Domeris")->trigger();
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0].Arguments.back(), std::to_string(id));

  launched.clear();
  w.Action("Maps")->trigger();
  ASSERT_EQ(launched.size(), 1u);
  const MainSettingsRecord& m = MainSettings();
  EXPECT_EQ(launched[0].Program, bin + "ambrel");
  EXPECT_EQ(launched[0].Arguments,
            (std::vector<std::string>{std::to_string(id), m.PointFileName + ".pts", m.ColPntFileName + ".cpt", "9"}));

  launched.clear();
  w.Action("mnuOutsideChartProgram")->trigger();
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0].Arguments, std::vector<std::string>{"DoStart"});
  EXPECT_TRUE(FileExists(home() + "other/Start.cht"));
  EXPECT_EQ(RegistryReader().GetRegVal(kHiveCurrentUser, kOutsideProgramStartKey, "ChartFile"),
            home() + "other/Start.cht");
  EXPECT_EQ(RegistryReader().GetRegVal(kHiveCurrentUser, kOutsideProgramStartKey, "Done"), "0");

  launched.clear();
  w.Action("mnuDistributorCharts")->trigger();
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0].Arguments, (std::vector<std::string>{home() + "dist/charts-start.cht", "1"}));
  EXPECT_TRUE(FileExists(home() + "dist/charts-start.cht"));
}

}  // namespace
}  // namespace hy
