// Report boxes, the dynamic report, the searches and the eclipse finder from a fresh start, driven
// as a user drives them: the user-defined points box of a home without such points, the event
// list's selection and its fixed button panel, the time map's width, a search condition changed
// after Add, the eclipse finder's aspect set and point fields and its columns on a resize, and the
// chart search results' header sorts and copy message.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/aspects/aspect_manager.h"
#include "halcyra/calc/chart_record.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/chartfiles/chart_database.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/chartfiles/ui/chart_database_dialog.h"
#include "halcyra/foundation/file_kinds.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/search/eclipse_report.h"
#include "halcyra/search/eclipse_search.h"
#include "halcyra/search/search_criteria.h"
#include "halcyra/search/ui/chart_search_window.h"
#include "halcyra/search/ui/find_eclipses_window.h"
#include "halcyra/search/ui/search_dialog.h"
#include "halcyra/chartwindows/chart_window_hooks.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/dynamic/ui/dynamic_events_window.h"
#include "halcyra/dynamicviews/ui/dynamic_entry_dialog.h"
#include "halcyra/dynamicviews/ui/time_map_window.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/pages/displayed_pages.h"
#include "halcyra/pages/page_browser_hook.h"
#include "halcyra/pages/page_catalog.h"
#include "halcyra/pages/page_drawers.h"
#include "halcyra/pages/rect_class.h"
#include "halcyra/pages/ui/page_browser.h"
#include "halcyra/program/outside_programs.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/reportboxes/report_table.h"
#include "halcyra/reports/report_window_hooks.h"
#include "halcyra/userfiles/ui/file_manager_dialog.h"

namespace hy {
namespace {

// Starts the real program for each test, acts on its windows through menu actions, clicks and
// keys, and checks the texts, selections, pixels and sizes that result. The base fixture starts
// the program with one cast chart and clears the shared windows and hooks afterwards; the fixtures
// derived from it add helpers and, where they open further windows, a teardown that removes these
// first and then calls the base one. StartWithChart has to come first in a test, since it sets the
// main window through which menu actions are reached. Modal windows are answered by a timer or
// handler set up before the click that opens them, and message boxes are read from the list the
// fixture's back end keeps.
class RowByRowB : public test::ProgramRunTest {
 protected:
  // Tears down in two halves: windows before the base class ends the program, then the global
  // openers and hooks, which would otherwise carry over into the next test. Deleting a null
  // instance does nothing, so a test that opened none of these windows can use the same teardown.
  void TearDown() override {
    delete TimeMapWindowInstance();
    delete DynamicEntryInstance();
    delete DynamicEventsWindowInstance();
    DestroyChartView();
    DestroyFileManager();
    ResetPageBrowserState();
    // The points box test installs drawers whose lambdas refer to local variables of its body.
    // Those variables are gone by now, so the drawers have to be dropped before another page is
    // drawn.
    SetPageObjectDrawers({});
    test::ProgramRunTest::TearDown();
    InstalledMainWindowCommands() = {};
    ChartWindowOpenerHooks() = {};
    ChartWindowServiceHooks() = {};
    PageBrowserOpener() = {};
    SetReportSuperimpositionOpener({});
    SetReportColourSchemeOpener({});
    EventChartPageOpener() = nullptr;
    DynamicSelectionOpener() = nullptr;
    TimeMapOpener() = nullptr;
  }
  // The program started as main.cpp starts it, with one chart cast through Chart > New.
  MainWindow& StartWithChart(const QString& name) {
    InstallFeatures();
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    EXPECT_TRUE(window_) << stop;
    // The four fields are name, date, time and zone. The count of 1 checked next also shows that a
    // fresh home brings no chart of its own.
    test::CastThroughChartNew(*window_, {name, "1 Jan 2000", "12:00", "GMT"});
    EXPECT_EQ(window_->GetChartCount(), 1);
    return *window_;
  }
  // The window's width changed as far as the screen and its limits let it (wider, else narrower).
  static bool Resized(QWidget& w) {
    const QSize start = w.size();
    // Each step counts from the width at the start, not from the last try: a window 1000 wide is
    // asked for 1240, then 850, then 940, and the first real change ends the loop. Events are
    // processed before the width is read, so the window's resize handling has run when the caller
    // goes on. False means that no try changed the width.
    for (int dw : {240, -150, -60}) {
      w.resize(start.width() + dw, start.height());
      QApplication::processEvents();
      if (w.width() != start.width()) return true;
    }
    return false;
  }
  static std::string TableText() {
    const ReportTableStore& s = ReportTableData();
    std::string out;
    // Cells count from 1, so element 0 is left out. The bar after each text keeps empty cells
    // visible: "Sun" and an empty cell give "Sun||". The store is shared, so the text has to be
    // read right after the fill it belongs to.
    for (int c = 1; c <= s.CellCount; ++c) out += s.Cells[static_cast<std::size_t>(c)].Text + "|";
    return out;
  }
};

// ---- The user-defined points box in a home without user-defined points ----

class RowByRowBUserPointsBoxStartTest : public RowByRowB {};

TEST_F(RowByRowBUserPointsBoxStartTest, WithoutUserPointsTheBoxIsNotDrawn) {
  MainWindow& w = StartWithChart("London 2000");
  // The precondition of the whole test: with a user-defined point present, the page would have a
  // reason to draw the box, and the checks at the end would say nothing.
  ASSERT_EQ(NumPoints(), 50) << "a fresh home has no user-defined points";

  // What each box fills, and how many pixels of its outline its drawing changes, by kind.
  std::map<int, std::string> by_kind;
  // A key in this map means that a box of that kind was drawn on an image; its value is the number
  // of changed edge pixels. A box drawn without a frame therefore has a key with the value 0,
  // while one left out has no key.
  std::map<int, int> outline_changed;
  PageObjectDrawers drawers = InstalledPageObjectDrawers();
  ASSERT_TRUE(drawers.FillReportBox);
  ASSERT_TRUE(drawers.DrawReportBox);
  // The original function is copied into the lambda before the member is overwritten. Calling it
  // through the captured struct instead would reach the lambda itself, or a moved-from struct once
  // the drawers are installed.
  drawers.FillReportBox = [&, fill = drawers.FillReportBox](const PageDrawArgs& args, int kind, int slot, int second,
                                                             ReportTable& table) {
    // The original fill runs first, so that the text read next is this box's, and its result is
    // handed back unchanged so that the page decides as it would without the wrapper.
    const bool filled = fill(args, kind, slot, second, table);
    by_kind[kind] = TableText();
    return filled;
  };
  drawers.DrawReportBox = [&, draw = drawers.DrawReportBox](const PageDrawArgs& args, int kind, int slot,
                                                             const RectClass& frame, RectClass& inner) {
    auto* image = dynamic_cast<QImage*>(args.painter.device());
    // The pixels are copied before the box is drawn, as the count compares each edge pixel with
    // what lay under it. Where the painter draws on something other than a QImage, the box is
    // drawn but not recorded.
    const QImage before = image ? image->copy() : QImage();
    draw(args, kind, slot, frame, inner);
    if (!image) return;
    // The box's left and right edges, where a frame draws its lines.
    const QTransform t = args.painter.transform();
    int changed = 0;
    // Rows near the top and bottom are left out, so that the horizontal lines of a frame don't
    // count. With Top 10 and Height 20, y runs from 12 to 27; with Left 5 and Width 100, the
    // columns are 5 and 104. The points are mapped through the painter's transform to reach image
    // pixels, and those outside the image are skipped because pixel() needs a valid position.
    for (int y = frame.Top() + 2; y < frame.Top() + frame.Height() - 2; ++y) {
      for (int x : {frame.Left(), frame.Left() + frame.Width() - 1}) {
        const QPoint p = t.map(QPoint(x, y));
        if (image->rect().contains(p) && image->pixel(p) != before.pixel(p)) ++changed;
      }
    }
    outline_changed[kind] = changed;
  };
  SetPageObjectDrawers(std::move(drawers));

  bool listed = false;
  // Has to be queued before the action is triggered: the page browser is modal, so the trigger
  // doesn't return until it closes, and the timer fires inside its event loop. Select is clicked
  // even when the page wasn't found, which ends the modal loop; the flag then reports the failure
  // outside.
  QTimer::singleShot(0, [&] {
    PageBrowser* browser = qobject_cast<PageBrowser*>(QApplication::activeModalWidget());
    if (!browser) {
      ADD_FAILURE() << "no page browser";
      return;
    }
    const int page = PageBrowserStatus().Catalog->LookupPage("extrapts", kFolderProgram);
    listed = page != 0 && browser->SelectPage(page);
    browser->findChild<QPushButton*>("btnSelect")->click();
  });
  w.Action("ViewPage")->trigger();
  ASSERT_TRUE(listed);
  ChartView& view = ChartViewWindow();
  ASSERT_TRUE(view.isVisible());
  test::Screenshot(view, "row_by_row_b_no_user_points.png");

  // Without user-defined points the page does not draw the box at all, heading and frame
  // included; the other boxes keep theirs.
  EXPECT_EQ(by_kind.count(83), 0u) << "the user-defined points box was filled: " << by_kind[83];
  EXPECT_EQ(outline_changed.count(83), 0u) << "the user-defined points box was drawn";
  // The control for the two checks above it. Had the wrappers not been reached, or had the painter
  // not drawn on an image, kind 83 would be absent for the wrong reason; but then kind 34 would be
  // absent too and the test stops here.
  ASSERT_EQ(outline_changed.count(34), 1u);
  EXPECT_GT(outline_changed[34], 0) << "the fixed star aspects box draws no frame: the check sees nothing";
  window_->SkipUnsavedCheck = true;
}

// ---- The dynamic report's event list ----

class RowByRowBEventListStartTest : public RowByRowB {
 protected:
  // Dynamic > Transits & Progressions, then "&View" on a year of transits from 1 Jan 2020.
  static DynamicEventsWindow* ViewYearOfTransits(MainWindow& w) {
    // The action makes the selection dialog, whose fields are filled before OK is clicked; the
    // period of 1 is counted in years. Either window can be missing, so the result may be null and
    // the callers assert it before use.
    w.Action("DynTransits")->trigger();
    DynamicEntryDialog* entry = DynamicEntryInstance();
    if (!entry) return nullptr;
    entry->ChartDate()->setText("1 Jan 2020");
    entry->Period()->setText("1");
    entry->OptionYear()->setChecked(true);
    entry->OKButton()->click();
    return DynamicEventsWindowInstance();
  }
  // The window laid out as a user meets it before the next click.
  static void Settle(QWidget& w) {
    // Waits until the size has stayed the same for three waits of 20 ms in a row; a change sets
    // the count back to 0. A window already at rest takes about 60 ms, and after 150 rounds, about
    // 3 seconds, the wait ends whether or not the size has settled.
    for (int steady = 0, i = 0; steady < 3 && i < 150; ++i) {
      const QSize before = w.size();
      QTest::qWait(20);
      steady = w.size() == before ? steady + 1 : 0;
    }
  }
  static void ClickLine(QListWidget* list, int row) {
    // The row has to be in sight first, as a click at the centre of a row scrolled out of view
    // would miss it. visualItemRect gives viewport coordinates, which is why the click goes to the
    // viewport and not to the list.
    list->scrollToItem(list->item(row));
    QApplication::processEvents();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
  }
  static bool Picked(QListWidget* list, int row) {
    // Current row and selection are separate states in a Qt list, and a row can be current without
    // being selected, so both have to agree.
    return list->currentRow() == row && list->item(row)->isSelected();
  }
};

TEST_F(RowByRowBEventListStartTest, AResizeOrADraggedColumnBorderDropsTheSelection) {
  MainWindow& w = StartWithChart("Natal 1");
  DynamicEventsWindow* view = ViewYearOfTransits(w);
  ASSERT_NE(view, nullptr);
  Settle(*view);
  QListWidget* list = view->List();
  ASSERT_GT(list->count(), 10);

  // Line 3 clicked, then the window made larger: nothing is picked, Item Info has nothing to show.
  ClickLine(list, 2);
  // Confirms that there is a selection to lose; without this, the checks after the resize would
  // also pass if the click had missed.
  ASSERT_TRUE(Picked(list, 2));
  ASSERT_TRUE(Resized(*view));
  EXPECT_EQ(list->currentRow(), -1);
  EXPECT_TRUE(list->selectedItems().isEmpty());
  EXPECT_TRUE(view->ItemInfoText().isEmpty());

  // Line 3 again, then a column border dragged 20 pixels to the right.
  ClickLine(list, 2);
  ASSERT_TRUE(Picked(list, 2));
  QWidget* titles = view->ColumnHeader();
  ASSERT_NE(titles, nullptr);
  // Builds the mouse events by hand to control both button arguments: a press or release names the
  // button that changed, while a move names none and carries the held buttons separately. The move
  // of a drag therefore passes NoButton and then LeftButton.
  auto send = [titles](QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons buttons) {
    const QPoint at(x, titles->height() / 2);
    QMouseEvent event(type, at, titles->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(titles, &event);
  };
  int border = -1;
  // Finds a border without knowing the column widths: the pointer moves along the titles pixel by
  // pixel, no button held, until the cursor turns into the horizontal size shape. The first such x
  // is kept; -1 means that none was found.
  for (int x = 1; x < titles->width() && border < 0; ++x) {
    send(QEvent::MouseMove, x, Qt::NoButton, Qt::NoButton);
    if (titles->cursor().shape() == Qt::SizeHorCursor) border = x;
  }
  ASSERT_GE(border, 0) << "no column border found in the titles";
  send(QEvent::MouseButtonPress, border, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, border + 20, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, border + 20, Qt::LeftButton, Qt::NoButton);
  QApplication::processEvents();
  EXPECT_EQ(list->currentRow(), -1);
  EXPECT_TRUE(list->selectedItems().isEmpty());
  window_->SkipUnsavedCheck = true;
}

TEST_F(RowByRowBEventListStartTest, APickedBlankSeparatorIsADottedBoxNotAFilledBar) {
  MainWindow& w = StartWithChart("Natal 1");
  DynamicEventsWindow* view = ViewYearOfTransits(w);
  ASSERT_NE(view, nullptr);
  Settle(*view);
  QListWidget* list = view->List();
  int blank = -1;
  // The first line whose user data is below zero is taken as the separator. A line without such
  // data reads as 0 and doesn't count.
  for (int i = 0; i < list->count() && blank < 0; ++i)
    if (list->item(i)->data(Qt::UserRole).toInt() < 0) blank = i;
  ASSERT_GE(blank, 0) << "the year's report has no separator line";
  // Scrolling comes before the first grab, so that the scroll inside ClickLine has nothing left to
  // move. If the list moved between the two grabs, nearly every pixel could differ and the
  // comparison would be worthless.
  list->scrollToItem(list->item(blank));
  QApplication::processEvents();
  const QImage before = list->viewport()->grab().toImage();
  ClickLine(list, blank);
  ASSERT_TRUE(Picked(list, blank));
  const QImage after = list->viewport()->grab().toImage();
  test::Screenshot(*view, "row_by_row_b_separator_picked.png");
  const QRect r = list->visualItemRect(list->item(blank));
  const QColor text = list->palette().color(QPalette::Text);
  int inside_changed = 0, outline_in_text_colour = 0;
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) {
      // Splits the row's pixels into its one-pixel border and the inside. Inside, a change of
      // whatever colour counts as filling; on the border a pixel counts only if it changed and now
      // has the text colour, so text-coloured pixels that were there before add nothing.
      const bool outline = x == r.left() || x == r.right() || y == r.top() || y == r.bottom();
      const bool changed = before.pixel(x, y) != after.pixel(x, y);
      if (!outline && changed) ++inside_changed;
      if (outline && changed && QColor(after.pixel(x, y)) == text) ++outline_in_text_colour;
    }
  }
  EXPECT_EQ(inside_changed, 0) << "the separator is filled";
  // A dotted line sets roughly every second pixel, so half the row's width is a loose lower bound:
  // a row of 400 by 16 pixels has 828 border pixels, about 414 of them set when dotted, against
  // the 200 asked for.
  EXPECT_GT(outline_in_text_colour, r.width() / 2) << "no dotted box in the text colour";
  window_->SkipUnsavedCheck = true;
}

TEST_F(RowByRowBEventListStartTest, TheButtonsKeepTheirPlacesWhateverTheStatusSays) {
  MainWindow& w = StartWithChart("Natal 1");
  DynamicEventsWindow* view = ViewYearOfTransits(w);
  ASSERT_NE(view, nullptr);
  Settle(*view);
  const std::vector<QPushButton*> buttons = {view->CancelButton(), view->MapButton(),  view->InfoButton(),
                                             view->ViewButton(),   view->ExportButton(), view->CopyButton(),
                                             view->PrintButton(),  view->NewButton(),  view->QuitButton()};
  // Takes position and size of the buttons relative to the window, so moving the window on the
  // screen makes no difference. The order is that of the list above, which lets two results be
  // compared as a whole.
  auto places = [&] {
    std::vector<QRect> at;
    for (QPushButton* b : buttons) at.push_back(QRect(b->mapTo(view, QPoint(0, 0)), b->size()));
    return at;
  };
  const std::vector<QRect> first = places();
  const int status_height = view->Status()->height();
  // Less than twice the font height leaves room for one line and a frame but not for a second
  // line: with a font height of 16, the box has to stay below 32.
  EXPECT_LT(status_height, 2 * view->Status()->fontMetrics().height()) << "the status box holds one line";

  view->CopyButton()->click();
  Settle(*view);
  EXPECT_TRUE(view->Status()->text().endsWith(" lines copied")) << view->Status()->text().toStdString();
  EXPECT_EQ(places(), first) << "after Copy";
  EXPECT_EQ(view->Status()->height(), status_height);

  DynamicReportClass& report = DynamicReport(0);
  int line = 0;
  for (int p = 1; p <= report.TranLines() && !line; ++p)
    if (report.TrIndex(p) > 0) line = p;
  ASSERT_GT(line, 0);
  view->List()->setCurrentRow(line - 1);
  view->ViewButton()->click();
  Settle(*view);
  EXPECT_TRUE(view->Status()->text().startsWith("Chart ")) << view->Status()->text().toStdString();
  EXPECT_EQ(places(), first) << "after View Chart";
  test::Screenshot(*view, "row_by_row_b_event_list_after_view.png");
  window_->SkipUnsavedCheck = true;
}

// ---- The time map ----

class RowByRowBTimeMapStartTest : public RowByRowBEventListStartTest {};

TEST_F(RowByRowBTimeMapStartTest, OnlyTheHeightChanges) {
  MainWindow& w = StartWithChart("Natal 1");
  DynamicEventsWindow* view = ViewYearOfTransits(w);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->MapButton()->isEnabled());
  view->MapButton()->click();
  TimeMapWindow* map = TimeMapWindowInstance();
  ASSERT_NE(map, nullptr);
  ASSERT_TRUE(map->isVisible());
  Settle(*map);
  // Equal minimum and maximum widths make Qt hold the width against both the user and resize().
  // For a map 600 wide, the requests for 900 and 400 below both have to leave 600.
  const int width = map->width();
  EXPECT_EQ(map->minimumWidth(), width);
  EXPECT_EQ(map->maximumWidth(), width) << "the right edge can be dragged";
  map->resize(width + 300, map->height() - 60);
  QApplication::processEvents();
  EXPECT_EQ(map->width(), width);
  map->resize(width - 200, map->height() + 40);
  QApplication::processEvents();
  EXPECT_EQ(map->width(), width);
  window_->SkipUnsavedCheck = true;
}

// ---- A search condition changed after Add ----

class RowByRowBSearchConditionStartTest : public RowByRowB {
 protected:
  void TearDown() override {
    // The dialog goes before the search state is reset, and both before the base teardown ends the
    // program the dialog was opened from.
    DestroySearchDialog();
    ResetSearchState();
    RowByRowB::TearDown();
  }
  static void ChooseTab(SearchDialog& d, const char* caption) {
    QTabBar* tabs = d.Tabs();
    for (int i = 0; i < tabs->count(); ++i) {
      // The caption has to match the tab's text exactly. A missing tab fails the test, but FAIL
      // returns from this helper alone, and the caller carries on with the tab that was showing.
      if (tabs->tabText(i) == caption) {
        tabs->setCurrentIndex(i);
        return;
      }
    }
    FAIL() << caption;
  }
  // A choice in a list as a user makes it: the list's item with the code, picked in its popup.
  static void Pick(SearchDialog& d, const char* combo, int code) {
    auto* box = d.findChild<QComboBox*>(combo);
    ASSERT_TRUE(box);
    // The item is looked up by its stored code, so the order and wording of the list don't matter.
    // setCurrentIndex doesn't emit activated, which Qt keeps for a choice made by the user, so the
    // signal is emitted by hand for handlers that listen to it.
    const int i = box->findData(code);
    ASSERT_GE(i, 0) << combo << " " << code;
    box->setCurrentIndex(i);
    emit box->activated(i);
  }
  // "In Sign", the Moon in Gemini, "<- Add"; then Cancer chosen with the Down key and Search.
  void AddGeminiThenChooseCancerAndSearch(const char* menu_item) {
    window_->Action(menu_item)->trigger();
    ASSERT_TRUE(SearchDialogLoaded());
    SearchDialog& d = TheSearchDialog();
    ChooseTab(d, "In Sign");
    Pick(d, "cmbItem1", ChartPoint::kMoon);
    Pick(d, "cmbItem2", 3);  // Gemini
    d.findChild<QPushButton*>("btnAdd")->click();
    ASSERT_EQ(d.Conditions()->count(), 1);
    auto* sign = d.findChild<QComboBox*>("cmbItem2");
    sign->setFocus();
    // The sign is still on Gemini, code 3, after Add, and one Down moves it to code 4. The dialog
    // now shows a choice that differs from the single condition in its list, which is the state
    // the question is about.
    QTest::keyClick(sign, Qt::Key_Down);
    ASSERT_EQ(sign->currentData().toInt(), 4) << "Cancer";
    const std::size_t before = boxes_->shown.size();
    // The answer is queued before the click because the box is shown and answered within it.
    // Cancel keeps the search from starting, as the SearchRunning check confirms, and comparing
    // the count with the one before shows that exactly one box came up.
    boxes_->QueueAnswer(kIdCancel);
    d.findChild<QPushButton*>("btnOK")->click();  // "&Search"
    ASSERT_EQ(boxes_->shown.size(), before + 1) << "Search ran without a word";
    EXPECT_EQ(boxes_->shown.back().prompt,
              "Your current search condition has not been added to the list of search conditions.\r\n\r\n"
              "Proceed anyway?");
    EXPECT_EQ(boxes_->shown.back().title, "Halcyra");
    EXPECT_FALSE(SearchState().SearchRunning);
    d.findChild<QPushButton*>("btnCancel")->click();
  }
};

TEST_F(RowByRowBSearchConditionStartTest, ElectionalSearchAsksAboutTheConditionNotAdded) {
  StartWithChart("Natal 1");
  AddGeminiThenChooseCancerAndSearch("mnuElectionalSearch");  // Shift+F6
  window_->SkipUnsavedCheck = true;
}

TEST_F(RowByRowBSearchConditionStartTest, ChartSearchAsksAboutTheConditionNotAdded) {
  StartWithChart("Natal 1");
  AddGeminiThenChooseCancerAndSearch("mnuChartSearch");
  window_->SkipUnsavedCheck = true;
}

// ---- Find Eclipses: the Aspects and Points fields, and the columns on a resize ----

class RowByRowBFindEclipsesStartTest : public RowByRowB {
 protected:
  void TearDown() override {
    // Existence is asked first because EclFind() returns a reference and so can't report a missing
    // window. The stop flag lives outside the window and is put back to false for the next test.
    if (EclFindExists()) delete &EclFind();
    StopEclipseSearch() = false;
    RowByRowB::TearDown();
  }
  FindEclipsesWindow& OpenFinder() {
    window_->Action("DynEclipses")->trigger();
    EXPECT_TRUE(EclFindExists());
    return EclFind();
  }
};

TEST_F(RowByRowBFindEclipsesStartTest, AClickOnAspectsOrPointsChoosesTheFileInFileManagement) {
  StartWithChart("Natal 1");
  FindEclipsesWindow& f = OpenFinder();
  auto* radix = f.findChild<QCheckBox*>("chkUseRadix");
  auto* aspects = f.findChild<QLineEdit*>("txtAspects");
  auto* points = f.findChild<QLineEdit*>("txtPoints");
  ASSERT_TRUE(radix && aspects && points);
  radix->click();  // both fields enabled
  ASSERT_TRUE(aspects->isEnabled());
  ASSERT_TRUE(points->isEnabled());
  // Kept to show that a choice made for the finder stays in its field: neither of the aspect
  // manager's two file names may differ from this afterwards.
  const std::string standard_before = AspectManager().BaseAspectFile();

  // Aspects: the eclipse aspect sets, the one in the field preselected; another one chosen.
  std::string kind_shown, chosen;
  bool shown = false;
  const std::string named = aspects->text().toStdString();
  // Set up before the click, which opens File Management and returns after it has been answered.
  // The handler records the file kind, takes the first name other than the one in the field and
  // selects it by its index in the same list of names. Names are compared up to the last dot, as
  // the field shows them without the extension.
  test::AnswerFileManager("", &shown, [&](FileManagerDialog& d) {
    kind_shown = std::to_string(CurrentFile().kind) + "/" + std::to_string(CurrentFile().sub_kind);
    EXPECT_EQ(d.SelectedEntry().substr(0, d.SelectedEntry().rfind('.')), named);
    for (const std::string& name : d.FileNames())
      if (chosen.empty() && name.substr(0, name.rfind('.')) != named) chosen = name;
    ASSERT_FALSE(chosen.empty()) << "one aspect set only in " << d.Folder();
    const std::vector<std::string> names = d.FileNames();
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i] == chosen) d.SetSelectedIndex(static_cast<int>(i));
    d.findChild<QPushButton*>("OKButton")->click();
  });
  QTest::mouseClick(aspects, Qt::LeftButton);
  ASSERT_TRUE(shown) << "a click on Aspects opened nothing";
  EXPECT_EQ(kind_shown, "1/6") << "Eclipse Aspect Set";
  EXPECT_EQ(aspects->text().toStdString(), chosen.substr(0, chosen.rfind('.')));
  EXPECT_EQ(AspectManager().BaseAspectFile(), standard_before) << "the chart's own aspect set stays";
  EXPECT_EQ(AspectManager().AspectFile(), standard_before);

  // Points: the radix point selections; Cancel leaves the field as it was.
  shown = false;
  const QString points_before = points->text();
  test::AnswerFileManager("", &shown, [&](FileManagerDialog&) {
    kind_shown = std::to_string(CurrentFile().kind) + "/" + std::to_string(CurrentFile().sub_kind);
  });
  QTest::mouseClick(points, Qt::LeftButton);
  ASSERT_TRUE(shown) << "a click on Points opened nothing";
  EXPECT_EQ(kind_shown, "0/4") << "Radix Points";
  EXPECT_EQ(points->text(), points_before);

  // A point selection the user saved as "mine", chosen there, goes into the field.
  const QString folder = QString::fromStdString(FolderPath(kFolderPointsColors));
  // A copy of the current selection is a valid file under a new name. QFile::copy doesn't
  // overwrite, so it also fails if "mine.pts" already exists.
  ASSERT_TRUE(QFile::copy(folder + points_before + ".pts", folder + "mine.pts"));
  // Set back to false, since the true left by the earlier dialog would let the check below pass
  // even if this click opened nothing.
  shown = false;
  chosen.clear();
  test::AnswerFileManager("", &shown, [&](FileManagerDialog& d) {
    const std::vector<std::string> names = d.FileNames();
    for (std::size_t i = 0; i < names.size() && chosen.empty(); ++i) {
      if (names[i].substr(0, names[i].rfind('.')) == points_before.toStdString()) continue;
      chosen = names[i];
      d.SetSelectedIndex(static_cast<int>(i));
    }
    ASSERT_FALSE(chosen.empty());
    d.findChild<QPushButton*>("OKButton")->click();
  });
  QTest::mouseClick(points, Qt::LeftButton);
  ASSERT_TRUE(shown);
  EXPECT_EQ(chosen, "mine.pts");
  EXPECT_EQ(points->text().toStdString(), "mine");
  window_->SkipUnsavedCheck = true;
}

TEST_F(RowByRowBFindEclipsesStartTest, AResizeDoesNotRefitTheColumns) {
  StartWithChart("Natal 1");
  FindEclipsesWindow& f = OpenFinder();
  f.findChild<QPushButton*>("btnSearch")->click();
  ASSERT_GE(f.Eclipses().Count(), 2);
  QApplication::processEvents();
  // Held as a copy, so that a later change to the report's bounds can't change the values they are
  // compared with.
  const std::vector<int> searched = f.ReportContext().bounds;
  ASSERT_GT(searched.size(), 2u);
  QWidget* heading = f.findChild<QWidget*>("EclipsePicHeader");
  ASSERT_NE(heading, nullptr);
  const int heading_width = heading->width();

  ASSERT_TRUE(Resized(f));
  // Shows that the resize reached the heading. With a heading of unchanged width, equal column
  // bounds would prove nothing.
  ASSERT_NE(heading->width(), heading_width) << "the heading kept its width";
  EXPECT_EQ(f.ReportContext().bounds, searched) << "resized";
  ASSERT_TRUE(Resized(f));
  EXPECT_EQ(f.ReportContext().bounds, searched) << "resized again";
  test::Screenshot(f, "row_by_row_b_eclipses_resized.png");

  // The next search fits them to the width it finds.
  f.findChild<QPushButton*>("btnSearch")->click();
  QApplication::processEvents();
  EXPECT_NE(f.ReportContext().bounds, searched);
  window_->SkipUnsavedCheck = true;
}

// ---- The chart search results: sorting by the headers, and Copy ----

class RowByRowBChartSearchResultsStartTest : public RowByRowB {
 protected:
  void TearDown() override {
    // The results window goes before the chart database and the search state. The text input is
    // emptied as well, so that the fixed answer "zyx" doesn't reach a later test.
    DestroyChartSearchResults();
    ResetChartDB();
    ResetChartDatabase();
    ResetSearchState();
    SetChartDatabaseTextInput({});
    RowByRowB::TearDown();
  }
  // Three charts in a chart file of the Charts folder, found by a name search from the Chart
  // Database ("Search All Files..."): Zyx Ann of 1990, Zyx Bea of 1970, Zyx Cleo of 1980.
  ChartSearchWindow& FindThreeCharts() {
    OpenChartFileEntry e;
    // The years are chosen so that the four sort orders all differ: Ann, Bea, Cleo by name and
    // Bea, Cleo, Ann by date, with each reversed. A click that sorted the wrong column or the
    // wrong way would show.
    const std::pair<const char*, int> people[] = {{"Zyx Ann", 1990}, {"Zyx Bea", 1970}, {"Zyx Cleo", 1980}};
    for (const auto& [name, year] : people) {
      ChartListEntry c;
      c.Record.ChartType = c.Record.Method = 1;
      c.Record.Details.Name = name;
      c.Record.Details.Moment = {static_cast<std::int16_t>(year), 1, 1, 12, 0, 0};
      c.Record.Details.Place = "Greenwich";
      c.Record.Details.Latitude = 51.48f;
      c.Record.HouseSystem = HouseSystemCode::kPlacidus;
      c.Record.Zodiac = ZodiacCode::kTropical;
      c.Record.Coordinates = CoordinateCode::kGeocentric;
      e.Charts.push_back(c);
    }
    EXPECT_TRUE(SaveChartFile(FolderPath(kFolderCharts) + "people.HYcht", ChartFileFormat::kCurrent, e));
    window_->Action("ChartOpen")->trigger();
    EXPECT_TRUE(ChartDBLoaded());
    // Takes the place of the prompt for the search text and has to be set before the search button
    // is clicked. The lower-case answer finds all three names, so the search ignores case, and it
    // doesn't match the chart "Natal 1".
    SetChartDatabaseTextInput([](QWidget*, const std::string&, const std::string&, const std::string&) {
      return std::string("zyx");
    });
    ChartDB().findChild<QPushButton*>("SearchButton")->click();
    EXPECT_TRUE(ChartSearchResultsLoaded());
    return ChartSearchResults();
  }
  static std::vector<std::string> Names(QTreeView* list) {
    std::vector<std::string> names;
    // Reads the first column from the model in row order, so a sort shows up here because it
    // reorders the model's rows.
    for (int r = 0; r < list->model()->rowCount(); ++r)
      names.push_back(list->model()->index(r, 0).data().toString().toStdString());
    return names;
  }
  static void ClickHeader(QTreeView* list, const char* title) {
    QHeaderView* header = list->header();
    for (int c = 0; c < list->model()->columnCount(); ++c) {
      if (list->model()->headerData(c, Qt::Horizontal).toString() != title) continue;
      // Aims at the middle of the section, away from its edges, where a press would start a column
      // resize. A section at 120 that is 80 wide is clicked at x = 160.
      const QPoint at(header->sectionViewportPosition(c) + header->sectionSize(c) / 2, header->height() / 2);
      QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
      return;
    }
    FAIL() << "no column " << title;
  }
};

TEST_F(RowByRowBChartSearchResultsStartTest, HeaderClicksSortAscendingThenDescending) {
  StartWithChart("Natal 1");
  ChartSearchWindow& results = FindThreeCharts();
  auto* list = results.findChild<QTreeView*>("ListView1");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->model()->rowCount(), 3);
  ASSERT_EQ(list->model()->headerData(0, Qt::Horizontal).toString().toStdString(), "Name");
  using Order = std::vector<std::string>;
  ClickHeader(list, "Name");
  EXPECT_EQ(Names(list), (Order{"Zyx Ann", "Zyx Bea", "Zyx Cleo"})) << "Name once";
  ClickHeader(list, "Name");
  EXPECT_EQ(Names(list), (Order{"Zyx Cleo", "Zyx Bea", "Zyx Ann"})) << "Name twice";
  ClickHeader(list, "Date");
  EXPECT_EQ(Names(list), (Order{"Zyx Bea", "Zyx Cleo", "Zyx Ann"})) << "Date once";
  ClickHeader(list, "Date");
  EXPECT_EQ(Names(list), (Order{"Zyx Ann", "Zyx Cleo", "Zyx Bea"})) << "Date twice";
  // Date was left descending, yet the return to Name has to sort ascending: the direction belongs
  // to repeated clicks on one column and isn't carried over to another.
  ClickHeader(list, "Name");
  EXPECT_EQ(Names(list), (Order{"Zyx Ann", "Zyx Bea", "Zyx Cleo"})) << "Name after Date";
  window_->SkipUnsavedCheck = true;
}

TEST_F(RowByRowBChartSearchResultsStartTest, CopyOfEverySelectedChartSaysAllWereCopied) {
  StartWithChart("Natal 1");
  ChartSearchWindow& results = FindThreeCharts();
  auto* list = results.findChild<QTreeView*>("ListView1");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->model()->rowCount(), 3);
  // The destination, made after the search so that the search did not read it.
  OpenChartFileEntry empty;
  const std::string destination = FolderPath(kFolderCharts) + "copies.HYcht";
  ASSERT_TRUE(SaveChartFile(destination, ChartFileFormat::kCurrent, empty));
  list->setFocus();
  QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
  ASSERT_EQ(list->selectionModel()->selectedRows().size(), 3);
  bool shown = false;
  test::AnswerFileManager("copies.HYcht", &shown);
  results.findChild<QPushButton*>("btnCopy")->click();
  ASSERT_TRUE(shown) << "Copy did not choose the destination in File Management";
  ASSERT_FALSE(boxes_->shown.empty());
  EXPECT_EQ(boxes_->shown.back().title, "Copy Completed");
  EXPECT_EQ(boxes_->shown.back().prompt,
            "All selected charts have been copied successfully into chart file: \r\n\r\n" + destination);
  // The mask 0x70 keeps the icon bits of the style and drops the button bits, so a style of 0x41
  // would give 0x40, which is 64.
  EXPECT_EQ(boxes_->shown.back().style & 0x70, 64) << "information icon";
  int count = 0;
  int handle = OpenChartFile(destination, count);
  ASSERT_GT(handle, 0);
  CloseChartFile(CurrentFileFormat(), handle);
  EXPECT_EQ(count, 3);
  window_->SkipUnsavedCheck = true;
}

// A day typed alone into a date field takes the month and year the field showed when it got the
// focus; one typed after the field showed another date takes that date's month and year.
TEST_F(RowByRowBFindEclipsesStartTest, ADayTypedAloneKeepsTheMonthAndYearTheFieldShowed) {
  StartWithChart("Natal 1");
  FindEclipsesWindow& f = OpenFinder();
  f.activateWindow();
  auto* from = f.findChild<QLineEdit*>("txtDate0");
  auto* to = f.findChild<QLineEdit*>("txtDate1");
  ASSERT_TRUE(from && to);
  const int year = QDate::currentDate().year();
  ASSERT_EQ(to->text(), QString("31 Dec %1").arg(year + 10));
  // Enters the field as a click would, lets pending events run so that the selection on entry has
  // been made, and replaces the whole text. The Tab at the end matters: the typed day is completed
  // when the field is left.
  const auto type_and_tab = [](QLineEdit* field, const QString& text) {
    field->setFocus(Qt::MouseFocusReason);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    EXPECT_EQ(field->selectedText(), field->text()) << "the whole text is selected on entry";
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Tab);
    QApplication::processEvents();
  };
  type_and_tab(to, "15");
  EXPECT_EQ(to->text(), QString("15 Dec %1").arg(year + 10));
  type_and_tab(from, "3 Mar 1999");
  EXPECT_EQ(from->text(), "3 Mar 1999");
  // The order of the two entries is the point: the field now shows 3 Mar 1999, so 20 has to become
  // 20 Mar 1999 and not take the month and year the field had when the window opened.
  type_and_tab(from, "20");
  EXPECT_EQ(from->text(), "20 Mar 1999");
  // The message after the check is evaluated only when the check fails, that is when the list
  // isn't empty, so front() has an element to return.
  EXPECT_TRUE(boxes_->shown.empty()) << boxes_->shown.front().prompt;
  window_->SkipUnsavedCheck = true;
}

// Copy with no row selected still opens the destination: a file of the old unwritable kind is
// refused, any other is told that all (none) selected charts were copied, and none is added.
TEST_F(RowByRowBChartSearchResultsStartTest, CopyWithNoRowSelectedOpensTheDestinationAndSaysCopyCompleted) {
  StartWithChart("Natal 1");
  ChartSearchWindow& results = FindThreeCharts();
  auto* list = results.findChild<QTreeView*>("ListView1");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->model()->rowCount(), 3);
  OpenChartFileEntry empty;
  const std::string good = FolderPath(kFolderCharts) + "copies.HYcht";
  ASSERT_TRUE(SaveChartFile(good, ChartFileFormat::kCurrent, empty));
  const std::string bad = FolderPath(kFolderCharts) + "Ancient.cht";
  // Opening for writing creates an empty file, and the temporary QFile closes it at the end of the
  // statement. The name alone makes it the second case below.
  QFile(QString::fromStdString(bad)).open(QIODevice::WriteOnly);
  list->clearSelection();
  ASSERT_TRUE(list->selectionModel()->selectedRows().empty());
  const struct {
    const char* entry;
    std::string path, title, prompt;
    int icon;
  } cases[] = {
      {"copies.HYcht", good, "Copy Completed",
       "All selected charts have been copied successfully into chart file: \r\n\r\n" + good, 64},
      {"Ancient.cht", bad, "Cannot Copy", "Destination file is not of correct type for saving charts.", 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    bool shown = false;
    // Taken anew for each case, so that each has to add exactly one box; a message left from the
    // first case can't stand in for a missing second one.
    const std::size_t before = boxes_->shown.size();
    test::AnswerFileManager(c.entry, &shown);
    results.findChild<QPushButton*>("btnCopy")->click();
    ASSERT_TRUE(shown);
    ASSERT_EQ(boxes_->shown.size(), before + 1);
    EXPECT_EQ(boxes_->shown.back().title, c.title);
    EXPECT_EQ(boxes_->shown.back().prompt, c.prompt);
    EXPECT_EQ(boxes_->shown.back().style & 0x70, c.icon);
  }
  // Starts at -1 so that the expected 0 has to come from opening the file. The count is read after
  // both cases and so covers the refused copy too.
  int count = -1;
  int handle = OpenChartFile(good, count);
  ASSERT_GT(handle, 0);
  CloseChartFile(CurrentFileFormat(), handle);
  EXPECT_EQ(count, 0);
  window_->SkipUnsavedCheck = true;
}

}  // namespace
}  // namespace hy
