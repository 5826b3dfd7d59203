// Every window a user can open fits the screen the program runs on: it opens with its frame inside
// the screen's free area; on a screen 1280 wide every button is in view, on a smaller one the
// default and Cancel buttons and every tab can still be reached (in view, or by scrolling).
// Started as a user starts the program, with one chart cast. The tests run at 800x600 (the
// offscreen screen); one more test runs them again on a 1280x800 screen, on 800x600 with a
// language file whose texts are 40% longer, and on 1600x1000.
//
// To add a window a menu item opens: add one line to kMenuWindows in window_fit_check.h, the object
// name of the menu item (as MainWindow::Action knows it, "mnuCalendar"). The test opens it,
// measures whatever window or dialog appears (modal or not), closes it and prints the windows it
// opened. A window opened by a button of a menu item's window goes into kButtonsInside below (and
// into kWindowsInside, to be sure it opened); windows that take more steps (the chart preview, the
// Chart Search results) have a test of their own.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QTreeView>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QMenu>
#include <QPointer>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QListWidget>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTabBar>
#include <QTimer>

#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/app/ui/unsaved_charts_dialog.h"
#include "halcyra/app/ui/window_fit_check.h"
#include "halcyra/chartfiles/ui/chart_database_dialog.h"
#include "halcyra/search/ui/chart_search_window.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/resource_strings.h"
#include "halcyra/program/program_tables.h"
#include "platform/folders.h"

namespace hy {
namespace {


// Windows opened from the windows a menu item opens: the buttons pressed, in this order, in the
// item's windows as they are measured (each once, in whichever window holds it).
const std::map<std::string, std::vector<const char*>> kButtonsInside = {
    {"ChartCreate", {"PlaceButton"}},       // the Place Database
    {"PrintChart", {"SetupButton"}},        // the print dialog's printer set-up
    {"DynTransits", {"OKButton", "InfoButton", "MapButton"}},  // the events report, Item Info, the time map
    {"SelectPoints", {"EditButton"}},       // File Management's editor of the chosen file
    {"mnuElectionalSearch", {"btnSettings"}},  // the search's location and settings
};

// Windows that those buttons open and that are to be found among the item's windows, by object name.
const std::map<std::string, std::vector<const char*>> kWindowsInside = {
    {"DynTransits", {"DynInfo"}},                   // Item Info of the report's current line
    {"mnuElectionalSearch", {"frmSearchSettings"}},
};

// The chart view's buttons that open a window, by object name.
const char* const kChartViewButtons[] = {"btnPage",    "btnCharts",    "ImageButton",  "btnWheel",  "PrintButton",
                                         "ReportButton", "TransitButton", "RectifyButton", "SaveButton"};

// Set by the test that runs these again: the texts 40% longer.
constexpr const char* kLongerTexts = test::kLongerTextsVariable;

// The chart's date as the month names of the language in use allow: numbers only with longer texts.
QString FitDate() { return qEnvironmentVariableIsSet(kLongerTexts) ? "1/1/2000" : "1 Jan 2000"; }

// The language file the program looks for first: HY5 + the locale's two-letter language.
std::string LocaleLanguageFile() { return "HY5" + LocaleLanguageCode() + ".txt"; }

class WindowFitStartTest : public test::ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    if (qEnvironmentVariableIsSet(kLongerTexts)) {
      program_folder_ = FolderPath(kFolderProgram);
      ASSERT_TRUE(test::CopyDataWithMarkedLanguage(home() + "pd/", LocaleLanguageFile(), "ZQ"));
      OverrideFolderRoot(FolderRoot::kProgramData, home() + "pd/");
    }
  }
  void TearDown() override {
    DestroyChartSearchResults();
    ResetChartDB();
    SetChartDatabaseTextInput({});
    SetChartFileChooser({});
    window_.reset();
    features_.reset();
    ProgramRunTest::TearDown();
    if (!program_folder_.empty()) {
      OverrideFolderRoot(FolderRoot::kProgramData, "");
      SetFolderPath(kFolderProgram, program_folder_);
      ResetResourceStrings();
      InitTables();
    }
  }
  std::string program_folder_;
  MainWindow& Start() {
    features_ = std::make_unique<test::FeaturesInstalled>();
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, true);
    EXPECT_TRUE(window_) << stop;
    // The user works in the main window: it is the active one, as the window manager makes it.
    if (window_) QApplication::setActiveWindow(window_.get());
    return *window_;
  }
  std::unique_ptr<test::FeaturesInstalled> features_;
};

TEST_F(WindowFitStartTest, EveryMenuWindowFitsTheSmallScreens) {
  MainWindow& w = Start();
  // At the default place (Adelaide) on its summer time that day: the guide's pictures of these
  // windows show a chart as a user casts it.
  test::CastThroughChartNew(w, {"Fit", FitDate(), "12:00", "-10:30"});
  ASSERT_EQ(ChartList().NumListCharts(), 1) << (boxes_->shown.empty() ? std::string() : boxes_->shown.back().prompt);

  const std::string screen = test::ScreenText(w);
  test::Screenshot(w, ("MainWindow-" + screen + ".png").c_str());
  std::vector<std::string> faults;
  std::vector<std::string> opened;
  for (const char* item : test::kMenuWindows) {
    QAction* action = w.Action(item);
    if (!action || !action->isEnabled()) {
      faults.push_back(std::string(item) + ": no such menu item, or it is disabled");
      continue;
    }
    // With HY_SCREENSHOT_DIR set, each window is saved as it shows on the screen, for looking at.
    int shot = 0;
    std::set<std::string> pressed;
    const auto inside = kButtonsInside.find(item);
    const std::vector<test::MeasuredWindow> seen = test::OpenAndMeasure(w, [action] { action->trigger(); }, [&](QWidget& window) {
      // The system's file and folder choosers are not pictured: the item's own window comes first.
      if (!qobject_cast<QFileDialog*>(&window))
        test::Screenshot(window, (std::string(item) + "-" + std::to_string(shot++) + "-" + screen + ".png").c_str());
      if (inside == kButtonsInside.end()) return;
      QPointer<QWidget> alive(&window);
      for (const char* name : inside->second) {
        if (!alive) break;
        if (pressed.count(name)) continue;
        auto* b = window.findChild<QAbstractButton*>(name);
        if (!b || !b->isVisible() || !b->isEnabled()) continue;
        pressed.insert(name);
        // Item Info shows the line the user picks: a finished report has none picked yet.
        if (std::string(name) == "InfoButton")
          if (auto* lines = window.findChild<QListWidget*>(); lines && lines->currentRow() < 0 && lines->count() > 0)
            lines->setCurrentRow(0);
        b->click();  // what it opens is measured (a dialog from inside its own loop) and closed
      }
    });
    if (inside != kButtonsInside.end() && pressed.size() != inside->second.size())
      faults.push_back(std::string(item) + ": not every window inside it was opened");
    if (seen.empty()) faults.push_back(std::string(item) + ": opened no window");
    if (const auto wanted = kWindowsInside.find(item); wanted != kWindowsInside.end()) {
      for (const char* name : wanted->second) {
        bool found = false;
        for (const test::MeasuredWindow& m : seen) found = found || m.name == name;
        if (!found) faults.push_back(std::string(item) + ": " + name + " did not open");
      }
    }
    for (const test::MeasuredWindow& m : seen) {
      opened.push_back(std::string(item) + " -> " + m.title);
      for (const std::string& f : m.faults) faults.push_back(std::string(item) + " -> " + m.title + ": " + f);
    }
  }
  std::cout << "Windows opened (" << opened.size() << "):\n";
  for (const std::string& o : opened) std::cout << "  " << o << "\n";
  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << all;
}

// The windows a user opens from other windows: the chart preview of the Chart Database, the Chart
// Search Results its "Search All Files..." lists, and the preview of a found chart. Each is found
// within the screen with its default and Cancel (or Quit) buttons in view.
TEST_F(WindowFitStartTest, EveryWindowOpenedFromTheChartListsFitsTheSmallScreens) {
  MainWindow& w = Start();
  std::string file;
  SetChartFileChooser([&](QWidget*, const std::string& folder, const std::string& proposed) {
    return file = folder + proposed;
  });
  test::CastThroughChartNew(w, {"Fit", FitDate(), "12:00", "0:00"});
  w.Action("ChartSave")->trigger();
  SetChartFileChooser({});
  ASSERT_FALSE(file.empty());
  SetChartDatabaseTextInput([](QWidget*, const std::string&, const std::string&, const std::string&) {
    return std::string("fit");
  });
  const std::string screen = test::ScreenText(w);
  // The first chart of a list chosen, its preview asked for.
  auto preview_first = [](QWidget& window, const char* list_name) {
    auto* list = window.findChild<QTreeView*>(list_name);
    auto* preview = window.findChild<QCheckBox*>("chkPreview");
    if (!list || !preview || !list->model() || list->model()->rowCount() < 1) return false;
    list->setCurrentIndex(list->model()->index(0, 0));
    list->selectionModel()->select(list->currentIndex(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    preview->setChecked(false);
    preview->setChecked(true);
    if (window.objectName() == "ChartSearch") emit list->clicked(list->currentIndex());  // a found chart clicked
    return true;
  };
  std::vector<std::string> faults;
  std::set<std::string> names;
  auto measure = [&](const std::string& step, const std::function<void()>& open,
                     const std::function<void(QWidget&)>& inspect) {
    int shot = 0;
    for (const test::MeasuredWindow& m : test::OpenAndMeasure(w, open, [&](QWidget& window) {
           test::Screenshot(window, (step + "-" + std::to_string(shot++) + "-" + screen + ".png").c_str());
           if (inspect) inspect(window);
         })) {
      names.insert(m.name);
      for (const std::string& f : m.faults) faults.push_back(step + " -> " + m.title + ": " + f);
    }
  };
  // Chart > Open with Preview: the database and the preview of its chosen chart.
  measure("ChartOpenPreview", [&] { w.Action("ChartOpen")->trigger(); }, [&](QWidget& window) {
    if (window.objectName() == "ChartDB") preview_first(window, "lstPrimary");
  });
  // Its "Search All Files..." for the chart's name: the results, and the found chart's preview.
  measure("ChartSearchResults", [&] { w.Action("ChartOpen")->trigger(); }, [&](QWidget& window) {
    if (window.objectName() == "ChartDB") {
      if (auto* search = window.findChild<QPushButton*>("SearchButton")) search->click();
    } else if (window.objectName() == "ChartSearch") {
      preview_first(window, "ListView1");
    }
  });
  SetChartDatabaseTextInput({});
  for (const char* name : {"ChartDB", "ChartSearch", "frmPreview"}) {
    EXPECT_TRUE(names.count(name)) << name << " did not open at " << screen;
  }
  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << all;
}

// Every window a menu opens belongs to the main window (so that the window manager keeps it in
// front and returns there when it closes); every window the chart view's buttons open belongs to
// the chart view.
TEST_F(WindowFitStartTest, EveryWindowBelongsToTheWindowItWasOpenedFrom) {
  MainWindow& w = Start();
  test::CastThroughChartNew(w, {"Order", FitDate(), "12:00", "0:00"});
  std::string strays;
  for (const char* item : test::kMenuWindows) {
    QAction* action = w.Action(item);
    if (!action || !action->isEnabled()) continue;
    // The user gives each command in the main window (or, below, in the chart view): it is active.
    QApplication::setActiveWindow(&w);
    const std::vector<test::MeasuredWindow> seen = test::OpenAndMeasure(w, [action] { action->trigger(); });
    // A window the item's own dialog opens in turn (the import's folder chooser) belongs to that dialog.
    auto opened_here = [&seen](const std::string& title) {
      for (const test::MeasuredWindow& other : seen) {
        if (!title.empty() && other.title == title) return true;
      }
      return false;
    };
    for (const test::MeasuredWindow& m : seen) {
      if (m.opener != &w && !opened_here(m.opener_title)) {
        strays += std::string(item) + " -> " + m.title + " belongs to " +
                  (m.opener_title.empty() ? std::string("no window") : m.opener_title) + "\n";
      }
    }
  }
  w.Action("ViewChart")->trigger();
  QWidget* view = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->objectName() == "ChartView" && top->isVisible()) view = top;
  }
  ASSERT_TRUE(view);
  for (const char* button : kChartViewButtons) {
    auto* b = view->findChild<QPushButton*>(button);
    if (!b || !b->isEnabled() || !b->isVisible()) continue;
    QApplication::setActiveWindow(view);
    for (const test::MeasuredWindow& m : test::OpenAndMeasure(*view, [b] { b->click(); })) {
      if (m.opener != view) {
        strays += std::string("chart view ") + button + " -> " + m.title + " belongs to " +
                  (m.opener_title.empty() ? std::string("no window") : m.opener_title) + "\n";
      }
    }
  }
  EXPECT_TRUE(strays.empty()) << strays;
}

// The dynamic selection scrolls only where the screen is too small for it: where the whole dialog
// (its frame included) fits the free area, no scroll bar shows and nothing hides in a scroll area.
TEST_F(WindowFitStartTest, DynamicSelectionScrollsOnlyWhereItCannotFit) {
  MainWindow& w = Start();
  test::CastThroughChartNew(w, {"Fit", FitDate(), "12:00", "0:00"});
  for (const char* item : {"DynTransits", "DynEphemeris"}) {
    SCOPED_TRACE(item);
    w.Action(item)->trigger();
    QApplication::processEvents();
    QWidget* dialog = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* area = top->findChild<QScrollArea*>("EntryScroll");
      if (top->isVisible() && area && area->window() == top) dialog = top;
    }
    ASSERT_TRUE(dialog);
    auto* scroll = dialog->findChild<QScrollArea*>("EntryScroll");
    const QSize body = scroll->widget()->minimumSizeHint();
    const QSize around = dialog->size() - scroll->size();
    const QSize whole = body + around + QSize(2 * scroll->frameWidth(), 2 * scroll->frameWidth());
    const QRect free = dialog->screen()->availableGeometry();
    const QSize room = free.size() - WindowFrameAllowance();
    const bool can_fit = whole.width() <= room.width() && whole.height() <= room.height();
    // On a screen of 1600x1000 the dialog has room, with either mode's controls.
    if (free.width() >= 1600 && free.height() >= 1000) EXPECT_TRUE(can_fit) << whole.width() << "x" << whole.height();
    if (can_fit) {
      EXPECT_FALSE(scroll->verticalScrollBar()->isVisible()) << "at " << test::ScreenText(*dialog);
      EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible()) << "at " << test::ScreenText(*dialog);
    }
    for (const std::string& f : test::FitFaults(*dialog)) ADD_FAILURE() << f;
    test::CloseWindow(dialog);
  }
}

TEST_F(WindowFitStartTest, MainWindowShowsItsPanelsOnTheSmallScreen) {
  MainWindow& w = Start();
  w.showNormal();
  w.resize(800, 560);
  QApplication::processEvents();
  // The Current Settings panel and the chart list keep a useful share of the window.
  for (const char* name : {"Info1", "Info8"}) {
    auto* panel_label = w.findChild<QWidget*>(name);
    ASSERT_TRUE(panel_label) << name;
    EXPECT_TRUE(panel_label->isVisible()) << name;
    EXPECT_FALSE(test::VisibleRect(*panel_label).isEmpty()) << name;
  }
  EXPECT_LE(w.minimumSizeHint().width(), 800);
}

// The tests above again as the program runs on other screens (and with longer texts): this binary
// runs them once per screen, on Qt's offscreen screen of that size.
TEST(WindowFitOnOtherScreensTest, EveryWindowFitsAt1280x800AndWithLongerTextsAndAt1600x1000) {
  test::RunOnScreens({
      {1280, 800, false, "WindowFitStartTest.Every*:WindowFitStartTest.DynamicSelection*"},
      {800, 600, true, "WindowFitStartTest.Every*:WindowFitStartTest.DynamicSelection*"},
      {1600, 1000, false, "WindowFitStartTest.DynamicSelection*"},
  });
}

}  // namespace
}  // namespace hy
