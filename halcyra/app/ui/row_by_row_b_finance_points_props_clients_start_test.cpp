// Windows held against what they are to do, on the real start-up with a fresh HALCYRA_HOME and
// driven as a user drives them: the financial data window asks for its file again at every switch
// back while it holds none and names a refused file in one line, Enter after a bad fixed position
// in the points editor does only what leaving the box does, the object properties list is as tall
// as its rows, and Tab runs through the client's details in the order of the form.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/wait_for.h"
#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartwindows/chart_window_hooks.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/dynamicviews/ui/dynamic_entry_dialog.h"
#include "halcyra/dynamicviews/ui/financial_data_dialog.h"
#include "halcyra/dynamicviews/ui/graphic_ephemeris_window.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/ui/print_queue.h"
#include "halcyra/foundation/ui/print_wait.h"
#include "halcyra/pagedraw/page_object_props.h"
#include "halcyra/pagedraw/ui/object_properties_dialog.h"
#include "halcyra/pages/displayed_pages.h"
#include "halcyra/pages/page_browser_hook.h"
#include "halcyra/pages/page_object_class.h"
#include "halcyra/practice/ui/client_details_window.h"
#include "halcyra/practice/ui/client_list_window.h"
#include "halcyra/practice/ui/practice_windows.h"
#include "halcyra/prefs/ui/points_editor.h"
#include "halcyra/reports/report_window_hooks.h"
#include "halcyra/tasks/task_player.h"
#include "halcyra/userfiles/ui/file_manager_dialog.h"
#include "halcyra/wheel/graphic_ephemeris_page.h"
#include "platform/file_io.h"
#include "tests/test_support.h"

namespace hy {
namespace {

// Answers as the fixture's back end does, and as a real box is met: it takes the keyboard, the
// user's Enter presses its OK, and the window gets the keyboard back from the window manager only
// after the box has gone.
class FocusTakingBackend : public test::AnsweringBackend {
 public:
  MessageAnswer Show(const MessageRequest& request) override {
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(request.title),
                    QString::fromStdString(request.prompt), QMessageBox::Ok);
    box.show();
    QApplication::setActiveWindow(&box);
    QWidget* ok = box.button(QMessageBox::Ok);
    ok->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(ok, Qt::Key_Return);
    box.hide();
    if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
    return AnsweringBackend::Show(request);
  }
};

class RowByRowBWindows : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    delete GraphicEphemerisWindowInstance();
    delete FinancialDataDialogIfMade();
    delete DynamicEntryInstance();
    FinancialFileChooser() = nullptr;
    DestroyChartView();
    DestroyFileManager();
    PrintQueue().Clear(false);
    DestroyPrintWait();
    if (window_) window_->SkipUnsavedCheck = true;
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
    SetPrintQueueServices({});
    SetTaskPlayerServices({});
    SetGraphicEphemerisTaskHooks({});
  }
  MainWindow& Start() {
    InstallFeatures();
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    EXPECT_TRUE(window_) << stop;
    return *window_;
  }
  // A click on the window, as the user gives it the activation.
  static void Activate(QWidget& w) {
    QApplication::setActiveWindow(&w);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w, test::kWaitBoundMs)) << w.objectName().toStdString();
    QApplication::processEvents();
  }
};

// Financial Data: while it holds no table, every switch back to the window opens the file
// dialog; once a table is held, a switch back leaves it in its step. A refused file is named in
// the one line the window is to say.
TEST_F(RowByRowBWindows, FinancialDataAsksForItsFileAtEverySwitchBackAndRefusesInOneLine) {
  MainWindow& w = Start();
  test::CastThroughChartNew(w, {"Prices", "1 Jan 2026", "12:00", "GMT"});
  QTemporaryDir dir;
  const std::string good = dir.filePath("prices.csv").toStdString();
  const std::string empty = dir.filePath("empty.csv").toStdString();
  const std::string missing = dir.filePath("missing.csv").toStdString();
  ASSERT_TRUE(WriteFileAtomically(good, "Date,Close\n2026-01-02,10\n2026-01-05,11\n"));
  ASSERT_TRUE(WriteFileAtomically(empty, "Date,Close\n"));
  std::vector<std::string> answers;  // what the user picks at each showing of the file dialog
  int asked = 0;
  FinancialFileChooser() = [&](QWidget*, const std::string&) {
    ++asked;
    if (answers.empty()) return std::string();
    std::string next = answers.front();
    answers.erase(answers.begin());
    return next;
  };

  w.Action("DynEphemeris")->trigger();
  DynamicEntryDialog* d = DynamicEntryInstance();
  ASSERT_NE(d, nullptr);
  Activate(*d);  // the selection is the window the user works in
  d->FinancialImportButton()->click();  // the file dialog, cancelled
  frmImportCSVfinance* fin = FinancialDataDialogIfMade();
  ASSERT_NE(fin, nullptr);
  ASSERT_EQ(asked, 1);
  EXPECT_FALSE(fin->DataStepShown());
  EXPECT_FALSE(fin->csvData);
  Activate(*fin);
  QApplication::processEvents();
  EXPECT_EQ(asked, 1);  // the showing's own activation asks nothing more

  // Another window, then back: the file dialog again (cancelled again), and once more.
  for (int round = 2; round <= 3; ++round) {
    Activate(*d);
    Activate(*fin);
    EXPECT_EQ(asked, round);
    EXPECT_FALSE(fin->DataStepShown());
    EXPECT_TRUE(fin->isVisible());
  }

  // A file that is not a table, then one that cannot be opened: one line each, naming the file.
  struct Case {
    std::string path, said;
  } const refused[] = {
      {empty, "The selected file, " + empty + ", is empty or not in the right format"},
      {missing, "Cannot open the selected file, " + missing},
  };
  for (const Case& c : refused) {
    boxes_->shown.clear();
    answers = {c.path};
    QPushButton* again = fin->findChild<QPushButton*>("btnBrowse");
    ASSERT_NE(again, nullptr);
    if (again->isVisible()) again->click();
    else d->FinancialImportButton()->click();
    ASSERT_EQ(boxes_->shown.size(), 1u) << c.path;
    EXPECT_EQ(boxes_->shown[0].prompt, c.said);
    EXPECT_FALSE(fin->DataStepShown());
  }

  // A table: the data step, and a switch away and back keeps it without asking.
  FinancialFileChooser() = [&](QWidget*, const std::string&) {
    ++asked;
    return good;
  };
  fin->findChild<QPushButton*>("btnBrowse")->click();
  ASSERT_TRUE(fin->DataStepShown());
  const int before = asked;
  Activate(*d);
  Activate(*fin);
  EXPECT_EQ(asked, before);
  EXPECT_TRUE(fin->DataStepShown());
  EXPECT_EQ(fin->DateColumnLabel()->text(), "Current Date Column: \"Date\"");
}

// Extra Ring Points... > Edit..., Fixed Position, "xyz" typed, Enter: the angle's message once,
// the box back at 0°, and no other window (the key is no press of the default button, also when
// the message box has had the focus).
TEST_F(RowByRowBWindows, EnterAfterABadFixedPositionDoesOnlyWhatLeavingTheBoxDoes) {
  auto backend = std::make_unique<FocusTakingBackend>();
  boxes_ = backend.get();
  SetMessageBackend(std::move(backend));
  MainWindow& w = Start();
  bool checked = false;
  std::vector<std::string> opened;  // windows that showed besides the editor
  auto* watch = new QTimer;
  watch->setInterval(5);
  QObject::connect(watch, &QTimer::timeout, [&opened] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* picker = dynamic_cast<GlyphPicker*>(top);
      if (picker && picker->isVisible()) {
        opened.push_back(picker->windowTitle().toStdString());
        picker->reject();
      }
    }
  });
  watch->start();
  QTimer::singleShot(0, [&] {
    FileManagerDialog& fm = FileManagerWindow();
    QTimer::singleShot(0, [&] {
      auto* editor = dynamic_cast<PointsEditorWindow*>(QApplication::activeModalWidget());
      if (!editor) {
        ADD_FAILURE() << "no points editor";
        return;
      }
      editor->optPType->button(2)->click();  // Fixed Position
      ASSERT_TRUE(editor->txtFixed->isEnabled());
      Activate(*editor);
      // A click into the box selects its whole text, as the Tab key does.
      QTest::mouseClick(editor->txtFixed, Qt::LeftButton, {}, editor->txtFixed->rect().center());
      QTest::qWait(20);
      EXPECT_TRUE(editor->txtFixed->hasFocus());
      EXPECT_EQ(editor->txtFixed->selectedText(), editor->txtFixed->text());
      QTest::keyClicks(editor->txtFixed, "xyz");
      EXPECT_EQ(editor->txtFixed->text(), "xyz");
      boxes_->shown.clear();
      QTest::keyClick(editor->txtFixed, Qt::Key_Return);
      for (int i = 0; i < 5; ++i) QTest::qWait(10);
      std::vector<std::string> said;
      for (const MessageRequest& m : boxes_->shown) said.push_back(m.prompt);
      EXPECT_EQ(said.size(), 1u) << ::testing::PrintToString(said);
      EXPECT_EQ(editor->txtFixed->text().toStdString(), FormatZodiacPosSecs(0.0));
      EXPECT_TRUE(editor->isVisible());
      EXPECT_EQ(QApplication::activeModalWidget(), editor);
      checked = true;
      editor->btnCancel->click();
    });
    fm.findChild<QPushButton*>("EditButton")->click();
    fm.reject();
  });
  w.Action("ExtraPoints")->trigger();
  watch->stop();
  delete watch;
  EXPECT_TRUE(checked);
  EXPECT_TRUE(opened.empty()) << ::testing::PrintToString(opened);
}

// The list's height from its rows: (text height of "X" + 1) x (rows + 1) + 9 pixels, every row in
// sight without scrolling, and the window's height following the list's.
void ExpectListFitsItsRows(ObjectPropertiesDialog& d, int* list_height = nullptr) {
  auto* list = d.findChild<QTreeWidget*>("ListView1");
  ASSERT_NE(list, nullptr);
  const int rows = list->topLevelItemCount();
  const int line = list->fontMetrics().height() + 1;
  EXPECT_EQ(list->height(), line * (rows + 1) + 9) << rows << " rows";
  EXPECT_EQ(list->verticalScrollBar()->maximum(), 0) << rows << " rows";
  if (rows > 0) {
    const QRect last = list->visualItemRect(list->topLevelItem(rows - 1));
    EXPECT_LE(last.bottom(), list->viewport()->height()) << rows << " rows";
  }
  if (list_height) *list_height = list->height();
}

TEST_F(RowByRowBWindows, TheObjectPropertiesListIsAsTallAsItsRows) {
  MainWindow& w = Start();
  test::CastThroughChartNew(w, {"Wheel", "1 Jan 2000", "12:00", "GMT"});
  w.Action("ViewChart")->trigger();
  ChartView& view = ChartViewWindow();
  ASSERT_TRUE(view.isVisible());
  view.resize(1100, 900);
  ASSERT_TRUE(view.ShowChartsOnPage(FolderPath(kFolderProgram) + "uni.pag", {ChartTable(CurrentChart()).ChartId}));
  const int entry = view.ShownEntry();
  const DisplayedPageSlot* page = DisplayedPage(entry);
  ASSERT_NE(page, nullptr);
  ASSERT_GE(page->PageWheelCount, 1);
  const DisplayedWheel& wheel = page->PageWheels[0];
  const qreal dpr = view.EntryImage(entry).devicePixelRatio();
  const QPointF at(wheel.CentreX / dpr, wheel.CentreY / dpr);
  view.RightClick(at, view.Picture()->mapToGlobal(at.toPoint()));
  view.ChartOptionsMenu()->hide();
  QAction* props = view.findChild<QAction*>("mnuObjectProperties");
  ASSERT_NE(props, nullptr);
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<ObjectPropertiesDialog*>(QApplication::activeModalWidget());
    if (!d) return;
    seen = true;
    QApplication::processEvents();
    ExpectListFitsItsRows(*d);
    test::Screenshot(*d, "object_properties_fitted.png");
    d->findChild<QPushButton*>("btnCancel")->click();
  });
  props->trigger();
  ASSERT_TRUE(seen);

  // Every type of page object: two windows differ in height by what their lists do.
  int first_list = -1, first_window = -1;
  std::set<int> row_counts;
  for (int id = 1; id <= PageObjectTypes().Count(); ++id) {
    if (!PageObjectTypes().Class(id)) continue;
    DrawnObject object;
    object.ObjectClassID = static_cast<std::int16_t>(id);
    object.Width = object.Height = 0.5f;
    ObjectPropertiesDialog d(object);
    d.show();
    QApplication::processEvents();
    SCOPED_TRACE(PageObjectTypes().Class(id)->FullName());
    int list_height = 0;
    ExpectListFitsItsRows(d, &list_height);
    row_counts.insert(d.findChild<QTreeWidget*>("ListView1")->topLevelItemCount());
    if (first_list < 0) {
      first_list = list_height;
      first_window = d.height();
    } else {
      EXPECT_EQ(d.height() - first_window, list_height - first_list);
    }
  }
  EXPECT_GE(row_counts.size(), 3u);

  // Enter in the editor stores the typed modulus and leaves the window open (no button is the
  // default).
  int modulus_type = 0;
  for (int id = 1; id <= PageObjectTypes().Count() && modulus_type == 0; ++id) {
    const PageObjectClass* type = PageObjectTypes().Class(id);
    if (type && type->OCUFlag(kOcuModulus)) modulus_type = id;
  }
  ASSERT_GT(modulus_type, 0);
  DrawnObject object;
  object.ObjectClassID = static_cast<std::int16_t>(modulus_type);
  object.Modulus = 90;
  ObjectPropertiesDialog d(object);
  d.show();
  Activate(d);
  auto* list = d.findChild<QTreeWidget*>("ListView1");
  QTreeWidgetItem* row = nullptr;
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    if (list->topLevelItem(i)->text(0) == "Modulus") row = list->topLevelItem(i);
  ASSERT_NE(row, nullptr);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(row).center());
  auto* editor = d.findChild<QComboBox*>("cmbProperty");
  ASSERT_TRUE(editor && editor->lineEdit());
  EXPECT_EQ(d.findChild<QLabel*>("Label1")->text(), "Select Modulus");
  editor->lineEdit()->setFocus(Qt::TabFocusReason);
  editor->lineEdit()->selectAll();
  QTest::keyClicks(editor->lineEdit(), "45");
  QTest::keyClick(editor->lineEdit(), Qt::Key_Return);
  EXPECT_TRUE(d.isVisible());
  EXPECT_NE(d.result(), QDialog::Accepted);
  EXPECT_FLOAT_EQ(d.Edited().Modulus, 45.0f);
  EXPECT_EQ(editor->count(), 0);  // the typed value is no choice of the list
}

// Client Details: the focus starts in Title and Tab runs down the left column as the form lists
// it, then the birth fields, Create Natal Chart and Notes.
TEST_F(RowByRowBWindows, TabRunsDownTheClientDetailsInTheOrderOfTheForm) {
  MainWindow& w = Start();
  w.Action("mnuClients")->trigger();
  ClientListWindow& list = ClientListForm();
  ASSERT_TRUE(list.isVisible());
  list.findChild<QPushButton*>("btnAddClient")->click();
  ClientDetailsWindow& details = ClientDetailsForm();
  ASSERT_TRUE(details.isVisible());
  Activate(details);
  auto name_of = [&details](QWidget* f) {
    while (f && f->parentWidget() != &details && !f->objectName().startsWith("txtBox") &&
           !qobject_cast<QComboBox*>(f))
      f = f->parentWidget();
    return f ? f->objectName().toStdString() : std::string("(none)");
  };
  std::vector<std::string> seen{name_of(QApplication::focusWidget())};
  const std::vector<std::string> expected = {
      "cmbTitle", "txtBox0",  "txtBox1",  "txtBox20", "txtBox2",  "txtBox3",  "txtBox4",
      "txtBox5",  "txtBox6",  "txtBox7",  "txtBox8",  "txtBox9",  "txtBox10", "txtBox11",
      "txtBox12", "txtBox13", "txtBox14", "txtBox19", "txtBox15", "txtBox16", "txtBox17",
      "txtBox18", "btnCreateNatalChart", "txtBox21"};
  while (seen.size() < expected.size()) {
    QWidget* f = QApplication::focusWidget();
    if (!f) break;
    QTest::keyClick(f, Qt::Key_Tab);
    seen.push_back(name_of(QApplication::focusWidget()));
  }
  EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace hy
