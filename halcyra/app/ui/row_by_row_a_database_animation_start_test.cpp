// Windows held row by row against what their users read, each on the real start-up with a fresh
// HALCYRA_HOME: the chart database's preview box, description box and comments box, the copy's closing
// words, the preview going when charts are opened from the list,
// eclipse charts made from a female chart, the chart view's page list and the animation window
// (its caller, its shape, a second opening), the animated tri- and quadri-wheels, and the pages
// the animation window's Page button offers, the main window back in front when the animation
// window closes, and the event list back in front when the chart view it opened is quit.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QDate>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/wait_for.h"
#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/app/ui/program_start.h"
#include "halcyra/app/ui/unsaved_charts_dialog.h"
#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_record.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartfiles/chart_database.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/chartfiles/save_calculated_chart.h"
#include "halcyra/chartfiles/ui/chart_database_dialog.h"
#include "halcyra/chartwindows/animation_charts.h"
#include "halcyra/chartwindows/chart_window_hooks.h"
#include "halcyra/chartwindows/page_entries.h"
#include "halcyra/chartwindows/ui/animation_chart_selection.h"
#include "halcyra/chartwindows/ui/animation_window.h"
#include "halcyra/chartwindows/ui/chart_preview_window.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/dynamic/ui/dynamic_events_window.h"
#include "halcyra/dynamicviews/ui/dynamic_entry_dialog.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/ui/window_lifetime.h"
#include "halcyra/foundation/ui/window_services.h"
#include "halcyra/pagedraw/placed_glyphs.h"
#include "halcyra/pages/displayed_pages.h"
#include "halcyra/pages/page_catalog.h"
#include "halcyra/pages/page_file.h"
#include "halcyra/pages/ui/page_browser.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/subsidiary/ui/return_select_window.h"
#include "halcyra/subsidiary/ui/subsidiary_dialog.h"
#include "platform/message_backend.h"
#include "tests/test_support.h"
#include "tests/window_fit_probe.h"

namespace hy {
namespace {

class RowByRowAStart : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    ReturnSelectWindow::Runner() = {};
    SetAnimationChartSelectionObserver({});
    SetChartFileChooser({});
    SetChartDatabaseFileChooser({});
    if (ChartDBLoaded()) ResetChartDB();
    delete DynamicEntryInstance();
    delete DynamicEventsWindowInstance();
    DestroyChartView();
    WheelOrDial() = 0;
    test::ProgramRunTest::TearDown();
    InstalledMainWindowCommands() = {};
    ChartWindowOpenerHooks() = {};
    ChartWindowServiceHooks() = {};
    ClearDrawnWheels();
    ResetChartViewEntries();
  }
  MainWindow& Start() {
    InstallFeatures();
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    EXPECT_TRUE(window_) << stop;
    window_->show();
    QApplication::setActiveWindow(window_.get());
    window_->SkipUnsavedCheck = true;
    return *window_;
  }
  // Chart > New with the fields given and the event type (female, male, ...), as the user fills it.
  void CastChart(const QString& name, int event_type = -1, int house_index = -1) {
    SetAtlasModalRunner([=](QDialog& dialog) {
      dialog.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
      dialog.findChild<QLineEdit*>("ChartName")->setText(name);
      dialog.findChild<QLineEdit*>("ChartDate")->setText("10 Dec 1990");
      dialog.findChild<QLineEdit*>("ChartTime")->setText("12:00");
      dialog.findChild<QLineEdit*>("TimezoneEntry")->setText("GMT");
      if (event_type >= 0) dialog.findChild<QComboBox*>("cmbEventType")->setCurrentIndex(event_type);
      if (house_index >= 0) dialog.findChild<QComboBox*>("House")->setCurrentIndex(house_index);
      dialog.findChild<QPushButton*>("OK_Command")->click();
      return 0;
    });
    window_->Action("ChartCreate")->trigger();
    SetAtlasModalRunner({});
  }
  // Chart > Save to File into the proposed chart file.
  std::string SaveCurrentChart() {
    std::string file;
    SetChartFileChooser([&](QWidget*, const std::string& folder, const std::string& proposed) {
      return file = folder + proposed;
    });
    window_->Action("ChartSave")->trigger();
    SetChartFileChooser({});
    return file;
  }
  // Waits (within the bound of a loaded machine) until `done` holds.
  static bool Eventually(const std::function<bool()>& done) { return test::WaitFor(done); }
  static std::string ActiveName() {
    QWidget* active = QApplication::activeWindow();
    return active ? active->objectName().toStdString() + " \"" + active->windowTitle().toStdString() + "\"" : "none";
  }
  // The chart counts of every page the page browser now open lists, over all its categories.
  static std::set<int> ListedChartCounts(PageBrowser& browser) {
    std::set<int> counts;
    PageCatalog& catalog = *PageBrowserStatus().Catalog;
    for (int c = 1; c <= catalog.NumCategories(); ++c) {
      browser.SelectCategoryNumber(c);
      for (int i = 1; i <= browser.DisplayCount(); ++i)
        counts.insert(PageFileChartCount(catalog.FullPagePath(browser.PageAt(i))));
    }
    return counts;
  }
  // Answers the next page browser: `look` at it, then Cancel. `shown` tells it came.
  static void AnswerPageBrowser(bool* shown, std::function<void(PageBrowser&)> look) {
    QTimer::singleShot(0, [shown, look] {
      auto* browser = dynamic_cast<PageBrowser*>(QApplication::activeModalWidget());
      if (!browser) {
        ADD_FAILURE() << "no page browser";
        return;
      }
      *shown = true;
      if (look) look(*browser);
      browser->reject();
    });
  }
  static QPointF Hub(const DisplayedWheel& w, qreal dpr) {
    return QPointF(w.CentreX / dpr, (w.CentreY + w.InnerRadius / 3.0) / dpr);
  }
};

// ---- The chart database: the preview box and the description box ----

class RowByRowAChartDatabaseStartTest : public RowByRowAStart {};

TEST_F(RowByRowAChartDatabaseStartTest, PreviewLeavesTheFocusHereAndGoesWithTheBoxDescriptionReadsAsALabel) {
  MainWindow& w = Start();
  CastChart("Grace Abbot");
  CastChart("Hilda Burns");
  ASSERT_EQ(w.GetChartCount(), 2);
  w.SelectSingleChart(1);
  ASSERT_FALSE(SaveCurrentChart().empty());
  w.SelectSingleChart(2);
  ASSERT_FALSE(SaveCurrentChart().empty());

  // F3: the database lists the file.
  w.Action("ChartOpen")->trigger();
  ASSERT_TRUE(ChartDBLoaded());
  ChartDatabaseDialog& db = ChartDB();
  ASSERT_TRUE(db.isVisible());
  ASSERT_TRUE(Eventually([&] { return QApplication::activeWindow() == &db; })) << ActiveName();
  auto* list = db.findChild<QTreeView*>("lstPrimary");
  ASSERT_EQ(list->model()->rowCount(), 2);
  auto* preview = db.findChild<QCheckBox*>("chkPreview");
  ASSERT_TRUE(preview->isEnabled());
  ASSERT_FALSE(preview->isChecked());

  // Ticked: the preview shows the focused chart, and the database keeps the focus.
  preview->click();
  ASSERT_TRUE(preview->isChecked());
  ChartPreviewWindow& shown = ChartPreview();
  EXPECT_TRUE(Eventually([&] { return shown.isVisible(); }));
  // That the database keeps the keyboard is held under a window manager (the preview's window
  // manager test): this display activates every window it shows.
  test::Screenshot(db, "row_by_row_a_database_preview.png");

  // Unticked: the preview goes.
  preview->click();
  ASSERT_FALSE(preview->isChecked());
  EXPECT_TRUE(Eventually([&] { return !ChartPreview().isVisible(); }));
  // Ticked again it comes back; closed by itself, only the box follows.
  preview->click();
  ASSERT_TRUE(Eventually([&] { return ChartPreview().isVisible(); }));
  ChartPreview().close();
  EXPECT_FALSE(preview->isChecked());

  // The description box: the button face and button text until it has the focus, then a field.
  auto* desc = db.findChild<QLineEdit*>("FileDesc");
  ASSERT_TRUE(desc->isEnabled());
  const QPalette plain = QApplication::palette(desc);
  auto looks_like_label = [&] {
    return desc->palette().color(QPalette::Base) == plain.color(QPalette::Button) &&
           desc->palette().color(QPalette::Text) == plain.color(QPalette::ButtonText);
  };
  auto looks_like_field = [&] {
    return desc->palette().color(QPalette::Base) == plain.color(QPalette::Base) &&
           desc->palette().color(QPalette::Text) == plain.color(QPalette::Text);
  };
  ASSERT_NE(plain.color(QPalette::Button), plain.color(QPalette::Base)) << "the style tells the two apart";
  list->setFocus();
  ASSERT_TRUE(Eventually([&] { return list->hasFocus(); }));
  EXPECT_TRUE(looks_like_label());
  desc->setFocus(Qt::MouseFocusReason);
  ASSERT_TRUE(Eventually([&] { return desc->hasFocus(); }));
  EXPECT_TRUE(looks_like_field());
  EXPECT_TRUE(Eventually([&] { return desc->selectedText() == desc->text(); }));
  list->setFocus();
  ASSERT_TRUE(Eventually([&] { return list->hasFocus(); }));
  EXPECT_TRUE(looks_like_label());
  test::Screenshot(db, "row_by_row_a_database_description.png");
}

// ---- The copy's closing words ----

TEST_F(RowByRowAChartDatabaseStartTest, CopyEndsWithTheWordsOfTheCopyCompletedBox) {
  MainWindow& w = Start();
  CastChart("Ivy Cole");
  CastChart("Jon Dunn");
  w.SelectSingleChart(1);
  ASSERT_FALSE(SaveCurrentChart().empty());
  w.SelectSingleChart(2);
  ASSERT_FALSE(SaveCurrentChart().empty());
  w.Action("ChartOpen")->trigger();
  ChartDatabaseDialog& db = ChartDB();
  auto* list = db.findChild<QTreeView*>("lstPrimary");
  ASSERT_EQ(list->model()->rowCount(), 2);
  db.findChild<QPushButton*>("AllButton")->click();
  ASSERT_EQ(db.SelectedPositions().size(), 2u);

  // Copy... into another file: Yes (each one asked), Yes, Yes.
  const std::string destination = FolderPath(kFolderCharts) + "Other.HYcht";
  SetChartDatabaseFileChooser(
      [&](QWidget*, const std::string&, const std::string&, const std::string&, bool) { return destination; });
  boxes_->shown.clear();
  MessageAnswer yes;
  yes.button = kIdYes;
  boxes_->answers = {yes, yes, yes};
  db.findChild<QPushButton*>("CopyButton")->click();
  ASSERT_EQ(boxes_->shown.size(), 4u);
  EXPECT_EQ(boxes_->shown[0].title, "Copy Records");
  EXPECT_EQ(boxes_->shown[0].prompt,
            "2 records have been selected for copying. Do you wish to confirm the copying of each record "
            "individually?");
  EXPECT_EQ(boxes_->shown[1].title, "Copy Chart");
  EXPECT_EQ(boxes_->shown[3].title, "Copy Completed");
  EXPECT_EQ(boxes_->shown[3].prompt,
            "Selected records have been copied successfully. If you wish to remove them from the source file, then "
            "select the DELETE button.");
  EXPECT_EQ(boxes_->shown[3].style & 0xF0, kMbIconInformation);
  int count = 0;
  int handle = OpenChartFile(destination, count);
  ASSERT_GT(handle, 0);
  EXPECT_EQ(count, 2);
  CloseChartFile(CurrentFileFormat(), handle);
}

// ---- The comments box ----

TEST_F(RowByRowAChartDatabaseStartTest, CommentsBoxShowsNoCommentsOnTheButtonFaceAndTheEventsNoEvents) {
  MainWindow& w = Start();
  CastChart("Kay Lowe");
  ASSERT_FALSE(SaveCurrentChart().empty());
  w.Action("ChartOpen")->trigger();
  ChartDatabaseDialog& db = ChartDB();
  auto* list = db.findChild<QTreeView*>("lstPrimary");
  ASSERT_EQ(list->model()->rowCount(), 1);
  auto* memo = db.findChild<QPlainTextEdit*>("Memo");
  auto* events = db.findChild<QListWidget*>("lstEvents");
  EXPECT_EQ(memo->toPlainText().toStdString(), "No Comments");
  ASSERT_EQ(events->count(), 1);
  EXPECT_EQ(events->item(0)->text().toStdString(), "No Events");
  // With or without a comment the box reads as a panel: button text on the button face.
  const QPalette plain = QApplication::palette(memo);
  ASSERT_NE(plain.color(QPalette::Button), plain.color(QPalette::Base)) << "the style tells the two apart";
  EXPECT_EQ(memo->palette().color(QPalette::Base), plain.color(QPalette::Button));
  EXPECT_EQ(memo->palette().color(QPalette::Text), plain.color(QPalette::ButtonText));
  test::Screenshot(db, "row_by_row_a_database_comments.png");
}

// ---- Opening from the list ----

TEST_F(RowByRowAChartDatabaseStartTest, OpenHidesTheWindowAndUnloadsThePreview) {
  MainWindow& w = Start();
  CastChart("Lena Moss");
  ASSERT_FALSE(SaveCurrentChart().empty());
  ASSERT_EQ(w.GetChartCount(), 1);
  w.Action("ChartOpen")->trigger();
  ChartDatabaseDialog& db = ChartDB();
  ASSERT_EQ(db.findChild<QTreeView*>("lstPrimary")->model()->rowCount(), 1);
  auto* preview = db.findChild<QCheckBox*>("chkPreview");
  preview->click();
  ASSERT_TRUE(Eventually([&] { return ChartPreview().isVisible(); }));
  db.findChild<QPushButton*>("ViewButton")->click();
  EXPECT_EQ(w.GetChartCount(), 2);
  EXPECT_FALSE(db.isVisible());
  EXPECT_TRUE(Eventually([&] { return !ChartPreviewLoaded() || !ChartPreview().isVisible(); }));
}

// ---- Eclipse and syzygy charts of a female chart ----

class RowByRowAEclipseChartsStartTest : public RowByRowAStart {};

TEST_F(RowByRowAEclipseChartsStartTest, TheChartsOfTheMomentAreEventsWithTheDefaultSettings) {
  MainWindow& w = Start();
  // A female chart in Koch houses (the default house system is another).
  const int default_house = DefaultHouseSystem(CalcOptions().Ayanamsa);
  const int koch = HouseSystemCode::kKoch;
  ASSERT_NE(koch, default_house);
  CastChart("Female", EventType::kFemale, koch - 1);
  ASSERT_EQ(w.GetChartCount(), 1);
  const ChartRecord& base = ChartTable(CurrentChart()).Record;
  ASSERT_EQ(base.EventType, EventType::kFemale);
  ASSERT_EQ(base.HouseSystem, koch);

  struct Case {
    const char* method;
    bool list;
  };
  int charts = 1;
  for (const Case& c : {Case{"Eclipses (List)", true}, Case{"New or Full Moon (Syzygy)", false}}) {
    SCOPED_TRACE(c.method);
    w.SelectSingleChart(1);
    w.Action("ChartPhase")->trigger();  // F11
    SubsidiaryDialog& dialog = SubsidEntry();
    ASSERT_TRUE(dialog.isVisible());
    auto* methods = dialog.findChild<QListWidget*>("MethodList");
    int row = -1;
    for (int i = 0; i < methods->count(); ++i)
      if (methods->item(i)->text() == c.method) row = i;
    ASSERT_GE(row, 0);
    methods->setCurrentRow(row);
    if (c.list) dialog.findChild<QLineEdit*>("ReturnNumber")->setText("3");
    ReturnSelectWindow::Runner() = [](ReturnSelectWindow& choice) {
      QListWidget* list = choice.List();
      list->clearSelection();
      if (list->count() > 0) list->item(0)->setSelected(true);
      return static_cast<int>(QDialog::Accepted);
    };
    dialog.findChild<QPushButton*>("OKButton")->click();
    ReturnSelectWindow::Runner() = {};
    ++charts;
    ASSERT_EQ(w.GetChartCount(), charts);
    const ChartRecord& made = ChartTable(CurrentChart()).Record;
    EXPECT_EQ(made.EventType, EventType::kEvent) << made.Details.Name;
    EXPECT_EQ(made.HouseSystem, default_house);
    EXPECT_EQ(made.Zodiac, CalcOptions().Ayanamsa);
    EXPECT_EQ(made.Coordinates, DriverOptions().Coords);
    if (dialog.isVisible()) dialog.findChild<QPushButton*>("CancelButton")->click();
  }
}

// ---- The chart view's page list and the animation window ----

class RowByRowAChartViewAnimationStartTest : public RowByRowAStart {};

TEST_F(RowByRowAChartViewAnimationStartTest, PageListRightClickCallerShapeAndASecondOpening) {
  MainWindow& w = Start();
  CastChart("Kay Eden");
  ASSERT_EQ(w.GetChartCount(), 1);

  // A right click on the chart view's page list opens the page browser, for one-chart pages.
  w.Action("ViewChart")->trigger();
  ASSERT_TRUE(ChartViewExists());
  ChartView& view = ChartViewWindow();
  ASSERT_TRUE(view.isVisible());
  auto* pages = view.findChild<QListWidget*>("ChartList");
  ASSERT_GE(pages->count(), 1);
  const int row = pages->currentRow();
  bool browsed = false;
  std::set<int> counts;
  AnswerPageBrowser(&browsed, [&](PageBrowser& b) { counts = ListedChartCounts(b); });
  const QRect first = pages->visualItemRect(pages->item(0));
  QTest::mouseClick(pages->viewport(), Qt::RightButton, {}, first.center());
  EXPECT_TRUE(browsed);
  EXPECT_EQ(counts, std::set<int>{1});
  EXPECT_EQ(pages->currentRow(), row);
  view.Quit();

  // Animate Chart..., Actions > Go to View Chart Page, Escape: the animated page comes back in front.
  w.SelectSingleChart(1);
  w.Action("Animate1")->trigger();
  AnimationWindow& anim = AnimationWindowInstance();
  ASSERT_TRUE(anim.isVisible());
  anim.StopAnimation();
  ASSERT_GE(anim.SaveAnimCharts(true), 1);
  ASSERT_TRUE(Eventually([&] { return view.isVisible() && QApplication::activeWindow() == &view; })) << ActiveName();
  QTest::keyClick(&view, Qt::Key_Escape);
  EXPECT_FALSE(view.isVisible());
  EXPECT_TRUE(anim.isVisible());
  EXPECT_TRUE(Eventually([&] { return QApplication::activeWindow() == &anim; })) << "in front: " << ActiveName();

  // Dials: a click on the hub shows the pointer panel; Quit, and the next opening starts without it.
  WheelOrDial() = 1;
  anim.ApplyPage(FolderPath(kFolderProgram) + "uni.pag");
  QApplication::processEvents();
  ASSERT_FALSE(anim.PageImage().isNull());
  const DisplayedPageSlot* page = DisplayedPage(16);
  ASSERT_NE(page, nullptr);
  ASSERT_GE(page->PageWheelCount, 1);
  const QSizeF size = anim.PageImage().deviceIndependentSize();
  const QPointF origin((anim.Picture()->width() - size.width()) / 2, (anim.Picture()->height() - size.height()) / 2);
  anim.LeftClick(origin + Hub(page->PageWheels[0], anim.PageImage().devicePixelRatio()));
  ASSERT_TRUE(anim.DialPanel()->isVisible());
  anim.findChild<QPushButton*>("btnQuit")->click();
  ASSERT_FALSE(anim.isVisible());
  w.SelectSingleChart(1);
  w.Action("Animate1")->trigger();
  ASSERT_TRUE(anim.isVisible());
  anim.StopAnimation();
  EXPECT_FALSE(anim.DialPanel()->isVisible());
  anim.close();
  WheelOrDial() = 0;

  // The transits of Animate BiWheel start at the present, whatever moment the window showed before:
  // after a close, and when the window was still open.
  const int this_year = QDate::currentDate().year();
  for (bool close_first : {true, false}) {
    SCOPED_TRACE(close_first ? "closed first" : "still open");
    w.SelectSingleChart(1);
    w.Action("Animate2")->trigger();
    ASSERT_TRUE(anim.isVisible());
    anim.StopAnimation();
    anim.EnterDate("1 Jan 1950");
    ASSERT_EQ(anim.Moment().Year, 1950);
    if (close_first) anim.close();
    w.SelectSingleChart(1);
    w.Action("Animate2")->trigger();
    ASSERT_TRUE(anim.isVisible());
    anim.StopAnimation();
    EXPECT_GE(anim.Moment().Year, this_year - 1);
    EXPECT_LE(anim.Moment().Year, this_year + 1);
    EXPECT_EQ(anim.DateFieldText().find("1950"), std::string::npos) << anim.DateFieldText();
  }
  anim.close();
}

// Made taller than wide on a landscape screen, the animation window is shortened to its width less
// the control panel (1425 twips). On a screen that is not landscape the test runs itself again on one.
class RowByRowAAnimationShapeStartTest : public RowByRowAStart {};

TEST_F(RowByRowAAnimationShapeStartTest, ATallWindowIsShortenedToItsWidthLessThePanel) {
  const QSize screen = QGuiApplication::primaryScreen()->size();
  if (screen.width() <= screen.height()) {
    test::RunOnScreens({{1280, 800, false, "RowByRowAAnimationShapeStartTest.*"}});
    return;
  }
  MainWindow& w = Start();
  CastChart("Kay Eden");
  w.SelectSingleChart(1);
  w.Action("Animate1")->trigger();
  AnimationWindow& anim = AnimationWindowInstance();
  ASSERT_TRUE(anim.isVisible());
  anim.StopAnimation();
  anim.showNormal();
  anim.resize(800, 1000);
  EXPECT_TRUE(Eventually([&] { return anim.frameGeometry().height() == anim.frameGeometry().width() - 95; }))
      << anim.frameGeometry().width() << " x " << anim.frameGeometry().height();
  anim.resize(1000, 700);
  QApplication::processEvents();
  EXPECT_TRUE(Eventually([&] { return anim.size() == QSize(1000, 700); }))
      << "a wide window keeps its size: " << anim.width() << " x " << anim.height();
  anim.close();
}

// ---- The animated tri- and quadri-wheels ----

class RowByRowAAnimatedWheelsStartTest : public RowByRowAStart {};

TEST_F(RowByRowAAnimatedWheelsStartTest, TransitsOnTheOuterWheelProgressionsAndSolarArcInside) {
  MainWindow& w = Start();
  CastChart("Lea Fox");
  const int id = ChartTable(CurrentChart()).ChartId;
  struct Case {
    const char* item;
    std::vector<int> methods;  // wheel 1 (inside) to the outer wheel
    std::vector<const char*> listed;  // the words that name each moving wheel in Charts...
  };
  const std::vector<Case> cases = {
      {"Animate2", {0, 12}, {"", "Transits"}},
      {"Animate3", {0, 1, 12}, {"", "Secondary", "Transits"}},
      {"Animate4", {0, 1, 6, 12}, {"", "Secondary", "Solar Arc", "Transits"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    w.SelectSingleChart(1);
    w.Action(c.item)->trigger();
    AnimationWindow& anim = AnimationWindowInstance();
    ASSERT_TRUE(anim.isVisible());
    anim.StopAnimation();
    ASSERT_EQ(AnimChartCount(), static_cast<int>(c.methods.size()));
    for (std::size_t i = 0; i < c.methods.size(); ++i) {
      EXPECT_EQ(AnimCharts()[i].Method, c.methods[i]) << "wheel " << i + 1;
      EXPECT_EQ(AnimCharts()[i].Fixed, i == 0) << "wheel " << i + 1;
      EXPECT_EQ(AnimCharts()[i].ChartId, id) << "wheel " << i + 1;
    }
    bool seen = false;
    SetAnimationChartSelectionObserver([&](AnimationChartSelection& d) {
      seen = true;
      ASSERT_EQ(d.WheelList()->count(), static_cast<int>(c.listed.size()));
      for (int i = 1; i < d.WheelList()->count(); ++i) {
        const QString line = d.WheelList()->item(i)->text();
        EXPECT_NE(line.indexOf(c.listed[static_cast<std::size_t>(i)]), -1) << line.toStdString();
      }
      d.reject();
    });
    anim.findChild<QPushButton*>("btnCharts")->click();
    EXPECT_TRUE(seen);
    SetAnimationChartSelectionObserver({});
    anim.close();
  }
}

// ---- The page browser from the animation window ----

class RowByRowAAnimationPagesStartTest : public RowByRowAStart {};

TEST_F(RowByRowAAnimationPagesStartTest, PageOffersOnlyPagesWithAsManyChartsAsTheAnimatedPage) {
  MainWindow& w = Start();
  CastChart("May Gray");
  struct Case {
    const char* item;
    int charts;
  };
  for (const Case& c : {Case{"Animate1", 1}, Case{"Animate2", 2}, Case{"Animate3", 3}}) {
    SCOPED_TRACE(c.item);
    w.SelectSingleChart(1);
    w.Action(c.item)->trigger();
    AnimationWindow& anim = AnimationWindowInstance();
    ASSERT_TRUE(anim.isVisible());
    anim.StopAnimation();
    ASSERT_EQ(PageFileChartCount(AnimationPageFile()), c.charts);
    bool browsed = false;
    std::set<int> counts;
    AnswerPageBrowser(&browsed, [&](PageBrowser& b) { counts = ListedChartCounts(b); });
    anim.findChild<QPushButton*>("btnPage")->click();
    EXPECT_TRUE(browsed);
    EXPECT_EQ(counts, std::set<int>{c.charts});
    anim.close();
  }
}

// ---- Closing the animation window ----

// Closing the animation window (Quit, or the window's own close) brings the main window back in
// front: shown again when minimized (maximized again when it was maximized), and active, also when
// the chart view is open behind.
class RowByRowAAnimationUnloadStartTest : public RowByRowAStart {};

TEST_F(RowByRowAAnimationUnloadStartTest, ClosingItShowsTheMainWindow) {
  MainWindow& w = Start();
  CastChart("Nell Hart");
  struct Case {
    const char* how;
    bool minimize_main;
    bool chart_view_open;
    bool maximize_main = false;
  };
  for (const Case& c : {Case{"Quit", false, false}, Case{"close", true, false}, Case{"Quit", true, true},
                        Case{"close", false, true}, Case{"Quit", true, false, true}}) {
    SCOPED_TRACE(std::string(c.how) + (c.maximize_main ? ", main window maximized" : "") +
                 (c.minimize_main ? ", main window minimized" : "") +
                 (c.chart_view_open ? ", chart view open" : ""));
    w.SelectSingleChart(1);
    if (c.chart_view_open) {
      w.Action("ViewChart")->trigger();
      ASSERT_TRUE(ChartViewWindow().isVisible());
    }
    // Dynamic > Animate Chart...
    w.Action("Animate1")->trigger();
    AnimationWindow& anim = AnimationWindowInstance();
    ASSERT_TRUE(anim.isVisible());
    anim.StopAnimation();
    ShowAndActivate(&anim);
    ASSERT_TRUE(Eventually([&] { return QApplication::activeWindow() == &anim; })) << ActiveName();
    if (c.maximize_main) w.showMaximized();
    const bool maximized = w.isMaximized();
    if (c.minimize_main) {
      w.showMinimized();
      QApplication::processEvents();
      ASSERT_TRUE(w.isMinimized());
    }
    if (std::string(c.how) == "Quit") {
      anim.findChild<QPushButton*>("btnQuit")->click();
    } else {
      anim.close();
    }
    EXPECT_FALSE(anim.isVisible());
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.isMinimized());
    EXPECT_EQ(w.isMaximized(), maximized);
    EXPECT_TRUE(Eventually([&] { return QApplication::activeWindow() == &w; })) << "in front: " << ActiveName();
    if (ChartViewExists()) ChartViewWindow().Quit();
    w.showNormal();
    QApplication::processEvents();
  }
}

// ---- The event list and the chart view it opens ----

// View Chart in the dynamic report's event list opens the event's chart in the chart view; quitting
// the chart view (Escape, its Quit) brings the event list back in front, not the main window.
class RowByRowAEventListChartStartTest : public RowByRowAStart {};

TEST_F(RowByRowAEventListChartStartTest, QuittingTheChartViewReturnsToTheEventList) {
  MainWindow& w = Start();
  CastChart("Olive Ince");
  w.SelectSingleChart(1);
  // Dynamic > Transits & Progressions, a year of transits.
  w.Action("DynTransits")->trigger();
  DynamicEntryDialog* entry = DynamicEntryInstance();
  ASSERT_NE(entry, nullptr);
  entry->CheckDyn(1)->setChecked(true);
  entry->ChartDate()->setText("1 Jan 2020");
  entry->Period()->setText("1");
  entry->OptionYear()->setChecked(true);
  entry->OKButton()->click();
  DynamicEventsWindow* events = DynamicEventsWindowInstance();
  ASSERT_NE(events, nullptr);
  ASSERT_TRUE(events->isVisible());
  DynamicReportClass& report = DynamicReport(0);
  int line = 0;
  for (int p = 1; p <= report.TranLines() && !line; ++p)
    if (report.TrIndex(p) > 0) line = p;
  ASSERT_GT(line, 0);

  for (const char* how : {"Escape", "Quit"}) {
    SCOPED_TRACE(how);
    ShowAndActivate(events);
    ASSERT_TRUE(Eventually([&] { return QApplication::activeWindow() == events; })) << ActiveName();
    events->List()->setCurrentRow(line - 1);
    events->ViewButton()->click();
    ASSERT_TRUE(ChartViewExists());
    ChartView& view = ChartViewWindow();
    ASSERT_TRUE(Eventually([&] { return view.isVisible() && QApplication::activeWindow() == &view; }))
        << ActiveName();
    if (std::string(how) == "Escape") {
      QTest::keyClick(&view, Qt::Key_Escape);
    } else {
      view.findChild<QPushButton*>("QuitButton")->click();
    }
    EXPECT_FALSE(view.isVisible());
    EXPECT_TRUE(events->isVisible());
    EXPECT_TRUE(Eventually([&] { return QApplication::activeWindow() == events; })) << "in front: " << ActiveName();
  }

  // Once the event list is closed, the chart view opened from the main window returns to the main window.
  events->QuitButton()->click();
  ASSERT_FALSE(events->isVisible());
  w.Action("ViewChart")->trigger();
  ChartView& view = ChartViewWindow();
  ASSERT_TRUE(Eventually([&] { return QApplication::activeWindow() == &view; })) << ActiveName();
  QTest::keyClick(&view, Qt::Key_Escape);
  EXPECT_TRUE(Eventually([&] { return QApplication::activeWindow() == &w; })) << "in front: " << ActiveName();
}

}  // namespace
}  // namespace hy
