/*
 * Drives the chart database window, the life-events editor and the column chooser through their
 * widgets, with chart files written into a temporary home, and checks both what is shown and what
 * the files then hold. Much of the state is program-wide (folders, settings path, current chart
 * file, recent files, the window itself), so the fixture sets it before a test and takes it down
 * afterwards. A test usually writes a file and makes it current before the first ChartDB() call,
 * because the window picks up its file and settings when it is made. Modal dialogs, file choosers
 * and text prompts are replaced by callbacks, and answers to message boxes are queued before the
 * command that asks.
 */
#include "halcyra/chartfiles/ui/chart_database_dialog.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QTreeView>

#include "halcyra/chartfiles/chart_file_convert.h"
#include "halcyra/chartfiles/chart_test_charts.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/chartfiles/save_calculated_chart.h"
#include "halcyra/chartfiles/ui/column_chooser_dialog.h"
#include "halcyra/chartfiles/ui/life_events_editor.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/message_help_box.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/ui/print_wait.h"
#include "halcyra/foundation/text_utils.h"
#include "platform/message_backend.h"
#include "tests/test_support.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

// Charts made here differ in name and year alone. Tests lean on the fixed values: month 4 and
// latitude 51.5 must survive rejected input in the life-events editor, and kMale is what a chart
// left out of a change of event type still has.
ChartRecord Person(const std::string& name, int year) {
  ChartRecord r = test::MakeChart(name, year, 4, 2, 9, 30, 0, 0.0f, 51.5f, 0.0f, "UT", "London", "UK");
  r.EventType = EventType::kMale;
  return r;
}

class ChartDatabaseDialogTest : public test::TempHomeTest {
 protected:
  // InitFolders comes before the FolderPath calls, whose results name the folders to make and the
  // settings file. The resets follow, so that a test starts without a window or an open file from
  // the test before.
  void SetUp() override {
    TempHomeTest::SetUp();
    InitFolders(0);
    MakeFolderPath(FolderPath(kFolderCharts));
    MakeFolderPath(FolderPath(kFolderSettings));
    MainSettingsPath() = FolderPath(kFolderSettings) + "Halcyra9.ini";
    ResetChartDatabase();
    ResetOpenChartFiles();
    ResetChartSaving();
    ResetChartDB();
  }
  // The window goes first, while the folders, settings path and chart-file state it may use still
  // stand. The callbacks are emptied because some of them capture locals of a finished test by
  // reference.
  void TearDown() override {
    ResetChartDB();
    SetAtlasModalRunner({});
    SetChartDatabaseFileChooser({});
    SetChartDatabaseTextInput({});
    SetLifeEventsFileChooser({});
    ResetChartDatabase();
    ResetOpenChartFiles();
    ResetChartSaving();
    ResetFolderTable();
    MainSettingsPath().clear();
    TempHomeTest::TearDown();
  }
  // A current-format file of the given charts, made the current chart file.
  std::string MakeCurrentFile(const std::string& base, const std::vector<ChartRecord>& charts) {
    // The charts go in without comments or events, which is why a fresh file shows "No Comments"
    // and "No Events". A failed save is reported by EXPECT and the path is still returned.
    OpenChartFileEntry e;
    e.Header.Description = base + " charts";
    for (const auto& r : charts) e.Charts.push_back({r, {}, {}});
    const std::string path = FolderPath(kFolderCharts) + base + ".HYcht";
    EXPECT_TRUE(SaveChartFile(path, ChartFileFormat::kCurrent, e));
    // Name and extension are kept apart and the window joins them to the chart folder again, so
    // `base` must not carry an extension. The last file made by a test is the current one.
    ChartSaving().ChartFileName = base;
    ChartSaving().ChartFileExt = ".HYcht";
    return path;
  }
  // Widgets are found by object name, so renaming one in the form shows up as a null pointer when
  // the test runs, not as a compile error.
  QTreeView* List(ChartDatabaseDialog& db) { return db.findChild<QTreeView*>("lstPrimary"); }
  int RowCount(ChartDatabaseDialog& db) { return List(db)->model()->rowCount(); }
  std::string Text(ChartDatabaseDialog& db, int row, int column = 0) {
    return List(db)->model()->index(row, column).data().toString().toStdString();
  }
  // Adds row `row` (from 0) to the selection, as a Ctrl+click does.
  void Select(ChartDatabaseDialog& db, int row) {
    List(db)->selectionModel()->select(List(db)->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  // Counts rows from 1, unlike Select, which counts from 0: Focus(db, 1) makes model row 0 current
  // and selects it. The old selection is cleared first, so that Select calls afterwards add to
  // this row alone.
  void Focus(ChartDatabaseDialog& db, int row) {
    List(db)->clearSelection();
    List(db)->setCurrentIndex(List(db)->model()->index(row - 1, 0));
    Select(db, row - 1);
  }
};

// Comments and life events added through the panes are in the file: they are shown again after
// the window and the file are closed and the window is made afresh.
TEST_F(ChartDatabaseDialogTest, CommentsAndLifeEventsSurviveClosingAndReopening) {
  const std::string path = MakeCurrentFile("Panes", {Person("Abe Able", 1950), Person("Bo Baker", 1960)});
  RecentChartFiles().clear();  // the list opens the current chart file, not one an earlier test opened
  ChartDatabaseDialog& db = ChartDB();
  // -1 is file order, so list row 2 is Bo Baker, the second record, and Charts[1] in the file
  // check at the end is the same chart.
  ChartDatabase().SortBy = -1;
  db.LoadChartFileList(2);
  db.SelectionChanged();
  ASSERT_EQ(RowCount(db), 2);
  EXPECT_EQ(db.findChild<QPlainTextEdit*>("Memo")->toPlainText().toStdString(), "No Comments");
  EXPECT_EQ(db.findChild<QListWidget*>("lstEvents")->item(0)->text().toStdString(), "No Events");

  // The runner receives the dialog in place of a modal loop and works it from inside the call, so
  // it must be installed before the button is clicked. The object name proves that the button led
  // to the comment editor.
  SetAtlasModalRunner([](QDialog& dialog) {
    EXPECT_EQ(dialog.objectName().toStdString(), "Comment");
    dialog.findChild<QPlainTextEdit*>("Memo")->setPlainText("Met at the archive.");
    dialog.findChild<QPushButton*>("btnSave")->click();
    return 0;
  });
  db.findChild<QPushButton*>("btnComments")->click();

  SetAtlasModalRunner([](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Life Events - Bo Baker");
    dialog.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
    dialog.findChild<QPushButton*>("btnAdd")->click();
    // The description becomes the event's name when the field is left.
    dialog.show();
    // Focus moves only within an active window, and the name is taken over on leaving its field.
    // The dialog therefore has to be shown and active before the first setFocus.
    QApplication::setActiveWindow(&dialog);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto* name = dialog.findChild<QLineEdit*>("ChartName");
    name->setFocus(Qt::TabFocusReason);
    name->setText("Graduation");
    dialog.findChild<QLineEdit*>("ChartDate")->setFocus(Qt::TabFocusReason);
    dialog.findChild<QLineEdit*>("ChartDate")->setText("1 Jul 1982");
    dialog.findChild<QPlainTextEdit*>("Memo")->setPlainText("with honours");
    dialog.findChild<QPushButton*>("OK_Command")->click();
    return 0;
  });
  db.findChild<QPushButton*>("btnEvents")->click();
  SetAtlasModalRunner({});

  // Both the window and the open-file state are dropped, so the second window has to get the
  // comment and the event from the disk and not from memory.
  ResetChartDB();
  ResetOpenChartFiles();
  ChartDatabaseDialog& again = ChartDB();
  again.LoadChartFileList(2);
  again.SelectionChanged();
  EXPECT_EQ(again.findChild<QPlainTextEdit*>("Memo")->toPlainText().toStdString(), "Met at the archive.");
  auto* events = again.findChild<QListWidget*>("lstEvents");
  ASSERT_EQ(events->count(), 1);
  // The name follows a tab in the row's text. Searching for the tabbed name and for the year
  // leaves the exact date format free to change.
  EXPECT_NE(events->item(0)->text().toStdString().find("\tGraduation"), std::string::npos);
  EXPECT_NE(events->item(0)->text().toStdString().find("1982"), std::string::npos);
  OpenChartFileEntry e;
  ASSERT_TRUE(ReadWholeChartFile(path, e));
  // The first chart must still have no comment: the edit belongs to the focused chart alone.
  EXPECT_TRUE(e.Charts[0].Comments.empty());
  ASSERT_EQ(e.Charts[1].Events.size(), 1u);
  EXPECT_EQ(e.Charts[1].Events[0].Memo, "with honours");
}

// The summary's lines keep their blanks: two between the time and the zone, one before "Rating:".
TEST_F(ChartDatabaseDialogTest, SummaryLinesKeepTheirBlanks) {
  ChartRecord rated = Person("Cy Carter", 1980);
  rated.Rating = "AA";
  rated.Source = "Birth certificate";
  MakeCurrentFile("Summary", {rated});
  RecentChartFiles().clear();
  ChartDatabaseDialog& db = ChartDB();
  db.LoadChartFileList(1);
  db.SelectionChanged();
  // The label holds HTML, in which plain runs of blanks collapse when it is drawn. Passing it
  // through a text document gives the text as a user sees it, so lost blanks make the checks below
  // fail.
  QTextDocument shown;
  shown.setHtml(db.findChild<QLabel*>("PrimaryView")->text());
  const std::string text = shown.toPlainText().toStdString();
  const ChartDetails& d = rated.Details;
  EXPECT_NE(text.find(TimeText(d.Moment) + "  " + FormatZoneOffset(d.Zone.ZoneHours)), std::string::npos) << text;
  EXPECT_NE(text.find("\n Rating: AA, Birth certificate"), std::string::npos) << text;
}

// Deleting every row of a Zarvex list keeps the records the list does not show.
// The "Preview" box is kept when the window is closed and comes back ticked with the next window,
// which then draws its first chart in the preview.
TEST_F(ChartDatabaseDialogTest, PreviewBoxIsReadBackFromItsSetting) {
  MakeCurrentFile("Family", {Person("Ann Smith", 1970), Person("Bob Smith", 1972)});
  std::vector<int> drawn;
  // Records the record number of each chart the window asks to have previewed, so the test needs
  // no real preview window.
  ChartDatabaseWindowHooks().preview_chart = [&](const std::string&, int record) { drawn.push_back(record); };
  ChartDatabaseWindowHooks().close_preview = [] {};
  // The second pass starts from the tick stored by the first, so it also proves that taking the
  // tick off is written and not just left out.
  for (const bool ticked : {true, false}) {
    SCOPED_TRACE(ticked);
    ChartDatabaseDialog& db = ChartDB();
    db.findChild<QCheckBox*>("chkPreview")->setChecked(ticked);
    db.close();  // the window frame's close unloads it
    QApplication::processEvents();
    ASSERT_FALSE(ChartDBLoaded());
    // Ticking the box in the first window may already have drawn a chart. Emptying the list here
    // makes sure that what follows comes from the new window.
    drawn.clear();
    ChartDatabaseDialog& again = ChartDB();
    EXPECT_EQ(again.findChild<QCheckBox*>("chkPreview")->isChecked(), ticked);
    EXPECT_EQ(!drawn.empty(), ticked);
    if (!drawn.empty()) EXPECT_EQ(drawn.front(), 1);  // the first row, Smith, Ann
    ResetChartDB();
  }
  // preview_chart refers to the local `drawn`. It is emptied before the test returns, since
  // TearDown still resets the window after that.
  ChartDatabaseWindowHooks().preview_chart = {};
  ChartDatabaseWindowHooks().close_preview = {};
}

TEST_F(ChartDatabaseDialogTest, DeleteNeverTakesARecordTheListDoesNotShow) {
  const std::string path = FolderPath(kFolderCharts) + "Mixed.zvx";
  ASSERT_TRUE(CreateChartFile(path, ChartFileFormat::kZarvex, "Mixed"));
  int count = 0;
  int handle = OpenChartFile(path, count);
  for (int n = 1; n <= 4; ++n) WriteChartRecord(ChartFileFormat::kZarvex, handle, n, Person("P" + std::to_string(n), 1900 + n));
  CloseChartFile(ChartFileFormat::kZarvex, handle);
  QFile f(QString::fromStdString(path));
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  for (int n : {2, 3}) {  // the kind byte of records 2 and 3: not natal
    // Records lie 384 bytes apart, so the byte to change is at offset 512 for record 2 (768 - 256)
    // and at 896 for record 3 (1152 - 256).
    f.seek(384 * n - 256);
    f.write("\x02", 1);
  }
  f.close();
  ChartSaving().ChartFileName = "Mixed";
  ChartSaving().ChartFileExt = ".zvx";
  ChartDatabaseDialog& db = ChartDB();
  // Four records but two rows: the list leaves out records 2 and 3 and shows 1 and 4. List
  // positions and record numbers therefore differ, and a delete that took positions 1 and 2 for
  // record numbers would remove record 2 and leave record 4.
  ASSERT_EQ(RowCount(db), 2);
  db.SelectAll(true);
  messages().QueueAnswer(kIdNo);  // no question for each chart
  db.DeleteCharts(1);
  count = 0;
  handle = OpenChartFile(path, count);
  EXPECT_EQ(count, 2);
  // The records left are numbered from 1 again, so they are told apart by name. Either order is
  // accepted.
  for (int n = 1; n <= count; ++n) {
    ChartRecord r;
    ASSERT_TRUE(ReadChartRecord(ChartFileFormat::kZarvex, handle, n, r));
    EXPECT_TRUE(r.Details.Name == "P2" || r.Details.Name == "P3") << r.Details.Name;
  }
  CloseChartFile(ChartFileFormat::kZarvex, handle);
}

// "copied successfully" follows only a copy that succeeded.
TEST_F(ChartDatabaseDialogTest, CopyReportsSuccessOnlyAfterASuccessfulCopy) {
  MakeCurrentFile("From", {Person("A One", 1901), Person("B Two", 1902)});
  const std::string bad = FolderPath(kFolderCharts) + "Ancient.cht";
  // The temporary QFile creates the file and closes it at the end of the statement, leaving an
  // empty .cht file that exists but is refused as a destination.
  QFile(QString::fromStdString(bad)).open(QIODevice::WriteOnly);
  const std::string good = FolderPath(kFolderCharts) + "To.HYcht";
  std::string destination = bad;
  // `destination` is captured by reference, so assigning to it below sends the second copy
  // elsewhere without installing another chooser.
  SetChartDatabaseFileChooser([&](QWidget*, const std::string&, const std::string&, const std::string&, bool) {
    return destination;
  });
  ChartDatabaseDialog& db = ChartDB();
  db.SelectAll(true);
  // The answer has to be queued before the command, because the question is asked while CopyCharts
  // is still running.
  messages().QueueAnswer(kIdNo);
  db.CopyCharts();
  ASSERT_FALSE(messages().shown.empty());
  EXPECT_EQ(messages().shown.back().title, "Cannot Copy");
  // Looks through every message and not just the last, as a success message could also have come
  // before the refusal.
  for (const auto& m : messages().shown) EXPECT_EQ(m.prompt.find("copied successfully"), std::string::npos);

  // This file does not exist yet, so the copy has to create it. The selection is not made again:
  // both charts must still be selected after the refused copy for the count below to be 2.
  destination = good;
  messages().QueueAnswer(kIdNo);
  db.CopyCharts();
  EXPECT_EQ(messages().shown.back().title, "Copy Completed");
  EXPECT_EQ(messages().shown.back().prompt,
            "Selected records have been copied successfully. If you wish to remove them from the source file, then "
            "select the DELETE button.");
  int count = 0;
  int handle = OpenChartFile(good, count);
  EXPECT_EQ(count, 2);
  CloseChartFile(CurrentFileFormat(), handle);
}

TEST_F(ChartDatabaseDialogTest, HeaderClicksOrderChecksAndFindSelect) {
  // The names are written as Cole, Ames, Bell, so that file order, alphabetical order and reversed
  // file order all give different lists.
  MakeCurrentFile("Order", {Person("Cy Cole", 1930), Person("Al Ames", 1910), Person("Bo Bell", 1920)});
  ChartDatabase().SortBy = 1;
  ChartDatabaseDialog& db = ChartDB();
  auto names = [&] {
    std::vector<std::string> out;
    for (int i = 0; i < RowCount(db); ++i) out.push_back(Text(db, i));
    return out;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"Ames, Al", "Bell, Bo", "Cole, Cy"}));
  // Each row carries its record number; the name column's title names the order.
  auto record_of = [&](int row) { return List(db)->model()->index(row, 0).data(Qt::UserRole).toInt(); };
  // Ames comes first in the alphabet but was written second, so row 0 carries record 2. Cole comes
  // last and was written first, so row 2 carries record 1.
  EXPECT_EQ(record_of(0), 2);
  EXPECT_EQ(record_of(2), 1);
  EXPECT_EQ(List(db)->model()->headerData(0, Qt::Horizontal).toString().toStdString(), "Name (Alphabetical order)");
  db.SetChartListSortBy(-1);
  EXPECT_EQ(names(), (std::vector<std::string>{"Cole, Cy", "Ames, Al", "Bell, Bo"}));
  EXPECT_EQ(record_of(0), 1);
  EXPECT_EQ(List(db)->model()->headerData(0, Qt::Horizontal).toString().toStdString(), "Name (File order)");
  // click() raises the clicked signal as a user's click does, which setChecked would not. Records
  // 1, 2, 3 in file order become 3, 2, 1, that is Bell, Ames, Cole.
  db.findChild<QCheckBox*>("chkDescending")->click();
  EXPECT_EQ(names(), (std::vector<std::string>{"Bell, Bo", "Ames, Al", "Cole, Cy"}));
  db.findChild<QCheckBox*>("chkReverseNames")->click();
  EXPECT_EQ(names().front(), "Bo Bell");
  // -5 comes back when the entry is missing, so reading 1 proves that the box's state was written,
  // and already while the window is open.
  EXPECT_EQ(ReadIniNumber("Halcyra", "NameOrder", -5), 1);
  EXPECT_EQ(ReadIniNumber("Halcyra", "SortOrder", -5), 1);

  SetChartDatabaseTextInput([](QWidget*, const std::string&, const std::string&, const std::string&) { return "e"; });
  // Ames, Bell and Cole all contain an "e", so this find selects every row. That also gives the
  // failing find below a selection to drop.
  db.FindCharts(2);
  EXPECT_EQ(db.SelectedPositions(), (std::vector<int>{1, 2, 3}));
  SetChartDatabaseTextInput([](QWidget*, const std::string&, const std::string&, const std::string&) { return "zz"; });
  db.FindCharts(1);
  // A find without a match does not keep the selection of the one before it.
  EXPECT_TRUE(db.SelectedPositions().empty());
  EXPECT_EQ(messages().shown.back().title, "None Found");

  // Two selected rows: one-chart commands are off, the many-chart ones on.
  db.SelectAll(false);
  Select(db, 0);
  Select(db, 1);
  EXPECT_FALSE(db.findChild<QPushButton*>("EditButton")->isEnabled());
  EXPECT_FALSE(db.findChild<QPushButton*>("btnEvents")->isEnabled());
  EXPECT_TRUE(db.findChild<QPushButton*>("ViewButton")->isEnabled());
  EXPECT_TRUE(db.findChild<QPushButton*>("CopyButton")->isEnabled());

  db.SetPopupMenuMode(2);
  int visible = 0;
  // isVisible on an action tells its own flag, whether or not the menu is open, so the entries can
  // be counted without popping the menu up.
  for (QAction* a : db.CommandMenu()->actions()) visible += a->isVisible() ? 1 : 0;
  EXPECT_EQ(visible, 6);  // four find entries, the separator and Chart Search
}

// Ctrl+F3 makes the selected charts female and leaves the others; F3 alone does nothing here.
TEST_F(ChartDatabaseDialogTest, CtrlFunctionKeysSetTheEventTypeOfTheSelectedCharts) {
  const std::string path = MakeCurrentFile("Keys", {Person("K One", 1901), Person("K Two", 1902), Person("K Three", 1903)});
  ChartDatabaseDialog& db = ChartDB();
  db.SetChartListSortBy(-1);  // file order
  // The window may open with a row selected, which would add a chart to the change. Rows 0 and 2
  // are then chosen with a gap, so that the middle chart shows whether the change spreads.
  List(db)->clearSelection();
  Select(db, 0);
  Select(db, 2);
  QKeyEvent plain(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
  QApplication::sendEvent(List(db), &plain);
  QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_F3, Qt::ControlModifier);
  QApplication::sendEvent(List(db), &ctrl);
  // Read from the disk while the window is still open: the change goes into the file at once. In
  // file order, list rows 0 to 2 are Charts[0] to Charts[2].
  OpenChartFileEntry e;
  ASSERT_TRUE(ReadWholeChartFile(path, e));
  EXPECT_EQ(e.Charts[0].Record.EventType, EventType::kFemale);
  EXPECT_EQ(e.Charts[1].Record.EventType, EventType::kMale);
  EXPECT_EQ(e.Charts[2].Record.EventType, EventType::kFemale);
}

TEST_F(ChartDatabaseDialogTest, ListCommandOpensTheNamedFile) {
  const std::string path = MakeCurrentFile("Listed Here", {Person("Di Dunn", 1940)});
  // Puts another name in place of the one MakeCurrentFile set, so the right file can be listed
  // only if the command itself names it.
  ChartSaving().ChartFileName = "Other";
  // The path is quoted because the file's name contains a blank.
  ProcessChartCommandLine("LIST \"" + path + "\"");
  ASSERT_TRUE(ChartDBLoaded());
  EXPECT_TRUE(ChartDatabase().ListCommandGiven);
  EXPECT_EQ(ChartSaving().ChartFileName, "Listed Here");
  EXPECT_EQ(ChartDB().ListFilePath(), path);
  EXPECT_EQ(RowCount(ChartDB()), 1);
  EXPECT_FALSE(ChartDatabase().IsZarvexFile);
  EXPECT_EQ(RecentChartFiles().front(), path);
}

// A recent file that still exists becomes the listed file; one that has gone is dropped without a
// message. A changed description is written into the file when its box is left.
TEST_F(ChartDatabaseDialogTest, RecentFilesAndTheDescription) {
  const std::string first = MakeCurrentFile("First", {Person("Fi Fox", 1950)});
  const std::string second = MakeCurrentFile("Second", {Person("Se Sun", 1951), Person("Sa Sky", 1952)});
  RecentChartFiles() = {first, FolderPath(kFolderCharts) + "Gone.HYcht", second};
  ChartDatabaseDialog& db = ChartDB();
  ASSERT_EQ(db.ListFilePath(), second);
  db.BuildMRUFileMenu();
  EXPECT_EQ(db.RecentMenu()->actions()[0]->text().toStdString(), "1 First.HYcht");
  // Recent files count from 1, as their menu labels do, while the menu's actions count from 0:
  // entry 1 is actions()[0].
  db.ChooseRecentFile(1);
  EXPECT_EQ(db.ListFilePath(), first);
  // First holds one chart and Second two, so a count of 1 shows that the list was filled again and
  // not just the path changed.
  EXPECT_EQ(RowCount(db), 1);
  EXPECT_EQ(RecentChartFiles().front(), first);
  const std::size_t before = RecentChartFiles().size();
  // First.HYcht was at the front already, so choosing it moved nothing and the missing file is
  // still number 2.
  db.ChooseRecentFile(2);  // Gone.HYcht
  EXPECT_EQ(RecentChartFiles().size(), before - 1);
  EXPECT_EQ(db.ListFilePath(), first);
  EXPECT_TRUE(messages().shown.empty());

  auto* desc = db.findChild<QLineEdit*>("FileDesc");
  // The focus events are sent by hand, so the window need not be active. Their order matters:
  // focus in, then the new text, then focus out, which is when the change is written.
  QFocusEvent in(QEvent::FocusIn);
  QApplication::sendEvent(desc, &in);
  desc->setText("Family and friends");
  QFocusEvent out(QEvent::FocusOut);
  QApplication::sendEvent(desc, &out);
  OpenChartFileEntry e;
  ASSERT_TRUE(ReadWholeChartFile(first, e));
  EXPECT_EQ(TrimBlanks(e.Header.Description), "Family and friends");
}

TEST_F(ChartDatabaseDialogTest, ColumnChooserKeepsNameInPlaceAndOffersNoFileColumns) {
  ListColumnLayout layout;
  // Each item is a column type with its width. Hiding type 2 and showing type 3 must leave types 0
  // and 1 in place with their widths 42 and 130.
  layout.Items = {{0, 42}, {1, 130}, {2, 73}};
  ColumnChooserDialog chooser(layout, ChartDBColumnRules());
  auto* list = chooser.findChild<QListWidget*>("lstColumns");
  ASSERT_EQ(list->count(), 17);  // 19 types less File and Folder
  list->setCurrentRow(0);
  EXPECT_FALSE(chooser.findChild<QPushButton*>("btnDown")->isEnabled());
  EXPECT_FALSE(chooser.findChild<QPushButton*>("btnUp")->isEnabled());
  // Row 2 may move down but not up, because the rows above it keep their places.
  list->setCurrentRow(2);
  EXPECT_FALSE(chooser.findChild<QPushButton*>("btnUp")->isEnabled());
  EXPECT_TRUE(chooser.findChild<QPushButton*>("btnDown")->isEnabled());
  chooser.findChild<QPushButton*>("btnHide")->click();
  // A hidden column stays in the chooser's list, so row 3 is still the same column after row 2 was
  // hidden.
  list->setCurrentRow(3);  // Time, not shown
  chooser.findChild<QPushButton*>("btnShow")->click();
  const ListColumnLayout result = chooser.Result();
  ASSERT_EQ(result.Count(), 3);
  EXPECT_EQ(result.Items[0], (ListColumn{0, 42}));
  EXPECT_EQ(result.Items[1], (ListColumn{1, 130}));
  EXPECT_EQ(result.Items[2], (ListColumn{3, 42}));  // a newly shown column at its default width
}

// The life-events editor: an empty list has no event to write into, a field that fails its check
// is not stored, and an export into a file that cannot hold events says so.
TEST_F(ChartDatabaseDialogTest, LifeEventsEditorStoresOnlyCheckedFields) {
  {
    LifeEventsEditor empty(EventList{});
    empty.findChild<QPlainTextEdit*>("Memo")->setPlainText("typed into nothing");
    EXPECT_TRUE(empty.Events().empty());
    // Events are numbered from 1, and 0 means that there is none to edit.
    EXPECT_EQ(empty.CurrentEvent(), 0);
    EXPECT_FALSE(empty.findChild<QLineEdit*>("ChartDate")->isEnabled());
  }
  EventList one{{Person("Wedding", 1990).Details, ""}};
  LifeEventsEditor editor(one);
  ASSERT_EQ(editor.CurrentEvent(), 1);
  editor.findChild<QLineEdit*>("ChartDate")->setText("99 Foo 19x");
  editor.findChild<QLineEdit*>("Latitude")->setText("north");
  editor.findChild<QLineEdit*>("ChartTime")->setText("3:15 pm");
  // Fields are checked one by one: the unreadable date leaves year 1990 and month 4, the
  // unreadable latitude leaves 51.5, and the good time still goes in, 3:15 pm as 15:15.
  editor.StoreCurrentEvent(1);
  const ChartDetails& d = editor.Events()[0].Details;
  EXPECT_EQ(d.Moment.Year, 1990);
  EXPECT_EQ(d.Moment.Month, 4);
  EXPECT_FLOAT_EQ(d.Latitude, 51.5f);
  EXPECT_EQ(d.Moment.Hour, 15);
  EXPECT_EQ(d.Moment.Minute, 15);

  const std::string v12 = FolderPath(kFolderCharts) + "Ancient.cht";
  QFile(QString::fromStdString(v12)).open(QIODevice::WriteOnly);
  SetLifeEventsFileChooser([&](QWidget*, const std::string&) { return v12; });
  editor.findChild<QLineEdit*>("ChartDate")->setText("2 Apr 1990");
  editor.ExportEvents();
  ASSERT_FALSE(messages().shown.empty());
  EXPECT_NE(messages().shown.back().prompt.find("cannot hold exported events"), std::string::npos);
  // The refusal must come before anything is written, so the file is still empty.
  EXPECT_EQ(QFile(QString::fromStdString(v12)).size(), 0);
}


// A date typed without its year takes the year of the date the event showed, whatever this year is.
TEST_F(ChartDatabaseDialogTest, LifeEventDateTypedWithoutYearTakesTheShownYear) {
  ChartRecord wedding = Person("Wedding", 2018);
  wedding.Details.Moment.Month = 2;
  wedding.Details.Moment.Day = 1;
  LifeEventsEditor editor(EventList{{wedding.Details, ""}});
  editor.show();
  QApplication::setActiveWindow(&editor);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&editor, test::kWaitBoundMs));
  auto* date = editor.findChild<QLineEdit*>("ChartDate");
  struct Case {
    const char* typed;
    int day, month, year;
  };
  // The cases run in turn on one event, and each starts from the date the last one left. "9" takes
  // March and 2018 from "5 Mar", and "8 Jul" takes 1999 from "7 Jun 1999", not the 2018 the event
  // began with.
  for (const Case& c : {Case{"5 Mar", 5, 3, 2018}, Case{"9", 9, 3, 2018}, Case{"7 Jun 1999", 7, 6, 1999},
                        Case{"8 Jul", 8, 7, 1999}}) {
    SCOPED_TRACE(c.typed);
    date->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    date->selectAll();
    // Real key presses mark the text as edited by the user, which setText would not do.
    QTest::keyClick(date, Qt::Key_Backspace);
    QTest::keyClicks(date, c.typed);
    // Moving the focus away is what stores the date. The editor is not told to store it in any
    // other way here.
    editor.findChild<QLineEdit*>("ChartTime")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    const DateTimeRecord& m = editor.Events()[0].Details.Moment;
    EXPECT_EQ(m.Day, c.day);
    EXPECT_EQ(m.Month, c.month);
    EXPECT_EQ(m.Year, c.year);
  }
  editor.reject();
}


// A zone typed into an event is shown as offset and label, reads back from that text without a
// message, and stays the event's zone when another event is shown and this one again.
TEST_F(ChartDatabaseDialogTest, LifeEventTypedZoneIsStoredAndReadsBackFromItsShownText) {
  NamedZoneTable().Entries.clear();
  // The table of named zones is program-wide, so it is emptied before this entry goes in and again
  // at the end of the test.
  NamedZoneTable().Add("EST", "+5:00");
  ChartRecord paris = Person("Paris trip", 2001);
  // Zone hours are what is added to local time to reach UT, so CEST, two hours ahead of UT, is -2
  // and EST, five hours behind, is +5.
  paris.Details.Zone = ZoneRecord{-2.0f, "CEST"};
  LifeEventsEditor editor(EventList{{paris.Details, ""}, {Person("Wedding", 1990).Details, ""}});
  editor.show();
  QApplication::setActiveWindow(&editor);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&editor, test::kWaitBoundMs));
  auto* list = editor.findChild<QListWidget*>("lstEvents");
  auto* zone = editor.findChild<QLineEdit*>("TimezoneEntry");
  auto* latitude = editor.findChild<QLineEdit*>("Latitude");
  // Looks an event up by its trimmed name, so the test does not depend on the order the editor
  // keeps. Without a match it falls back to the first event, so that a reference can always be
  // returned.
  auto event_of = [&](const char* name) -> const ChartDetails& {
    for (const ChartEvent& e : editor.Events())
      if (TrimBlanks(e.Details.Name) == name) return e.Details;
    return editor.Events()[0].Details;
  };
  auto show_event = [&](const char* name) {
    for (int row = 0; row < list->count(); ++row)
      if (list->item(row)->text().endsWith(QString::fromLatin1(name))) list->setCurrentRow(row);
    QApplication::processEvents();
  };
  // Enters the zone field and leaves it again. A null `typed` changes nothing in between, so the
  // text already shown is what gets read back.
  auto leave_zone_with = [&](const QString* typed) {
    zone->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    if (typed) {
      zone->selectAll();
      QTest::keyClick(zone, Qt::Key_Backspace);
      QTest::keyClicks(zone, *typed);
    }
    latitude->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
  };
  show_event("Paris trip");
  ASSERT_EQ(zone->text().toStdString(), "CEST -2:00");
  messages().shown.clear();
  const QString est = QStringLiteral("EST");
  leave_zone_with(&est);
  EXPECT_EQ(zone->text().toStdString(), "+5:00 EST");
  EXPECT_FLOAT_EQ(event_of("Paris trip").Zone.ZoneHours, 5.0f);
  EXPECT_EQ(TrimBlanks(event_of("Paris trip").Zone.ZoneAbbrev), "EST");
  // Its own shown text reads back to the same zone.
  leave_zone_with(nullptr);
  EXPECT_EQ(zone->text().toStdString(), "+5:00 EST");
  EXPECT_TRUE(messages().shown.empty()) << messages().shown[0].prompt;
  // Going to the other event and back makes the editor fill the field from the stored event, so
  // text merely left over in the field cannot pass the check.
  show_event("Wedding");
  show_event("Paris trip");
  // The same zone in the other word order: leaving the field writes the offset first, while
  // showing an event writes the label first, as with "CEST -2:00" above.
  EXPECT_EQ(zone->text().toStdString(), "EST +5:00");
  EXPECT_FLOAT_EQ(event_of("Paris trip").Zone.ZoneHours, 5.0f);
  editor.reject();
  NamedZoneTable().Entries.clear();
}

// Delete... leads to the duplicates of the whole file as well, so it is there with nothing selected;
// deleting "Selected Charts..." then is not. Adding to the birthday reminders tells the count and
// the way to the guide (OK and Help).
TEST_F(ChartDatabaseDialogTest, DeleteWithNothingSelectedOffersOnlyTheDuplicatesAndBirthdaysPointToHelp) {
  MakeCurrentFile("Several", {Person("Abe Able", 1950), Person("Bo Baker", 1960)});
  RecentChartFiles().clear();
  ChartDatabaseDialog& db = ChartDB();
  db.LoadChartFileList(2);
  // The load has selected row 2. The selection is cleared and SelectionChanged called directly, so
  // that the buttons are set for an empty selection before they are checked.
  List(db)->clearSelection();
  db.SelectionChanged();
  QAction* selected_charts = db.CommandMenu()->findChild<QAction*>("mnuDel1");
  QAction* duplicates = db.CommandMenu()->findChild<QAction*>("mnuDel2");
  ASSERT_TRUE(selected_charts && duplicates);
  // Delete... waits for a selection; its menu then offers the selected charts and the duplicates.
  EXPECT_FALSE(db.findChild<QPushButton*>("PurgeButton")->isEnabled());
  Select(db, 0);
  Select(db, 1);
  db.SelectionChanged();
  EXPECT_TRUE(db.findChild<QPushButton*>("PurgeButton")->isEnabled());
  EXPECT_TRUE(selected_charts->isEnabled());
  EXPECT_TRUE(duplicates->isEnabled());

  messages().shown.clear();
  // Triggers the action without opening the menu. An action that is switched off would not fire,
  // so this also relies on the selection made above.
  db.CommandMenu()->findChild<QAction*>("mnuBirthday")->trigger();
  ASSERT_EQ(messages().shown.size(), 1u);
  const MessageRequest& m = messages().shown[0];
  EXPECT_EQ(m.prompt,
            "You have added 2 charts to the birthday reminders list.\r\n\r\nUse the Help button to find out how to "
            "view the reminders list.");
  EXPECT_EQ(m.title, "Halcyra");
  EXPECT_EQ(m.style, kMbOk | kMbHelpButton);  // OK and Help, no icon
  EXPECT_EQ(m.help_page, "chart-menu.html#mnuBirthdays");
}

}  // namespace
}  // namespace hy

namespace hy {
namespace {

// Print Details asks once: the print dialog itself carries the question, no message box before it.
TEST_F(ChartDatabaseDialogTest, PrintDetailsAsksOnceInThePrintDialog) {
  const std::string path =
      MakeCurrentFile("Listing", {Person("Abe Able", 1950), Person("Bo Baker", 1960), Person("Cy Carr", 1970)});
  ChartDatabase().SortBy = -1;
  ProcessChartCommandLine("LIST \"" + path + "\"");
  ChartDatabaseDialog& db = ChartDB();
  ASSERT_EQ(db.ListFilePath(), path);
  ASSERT_EQ(RowCount(db), 3);
  // Selects the first two of three charts: Focus counts from 1 and Select from 0. The prompt must
  // then say 2, the selection, and not 3, the file.
  Focus(db, 1);
  Select(db, 1);
  messages().shown.clear();
  std::string title, status;
  // PrintListing does not return until its dialog is answered, so the answer has to come from a
  // timer started beforehand. It looks every 10 ms until the dialog is up.
  auto* poll = new QTimer;
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, [poll, &title, &status] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<PrintWait*>(w);
      // Other windows, and a print dialog that exists but is not shown yet, are passed over, and
      // the timer tries again.
      if (!dialog || !dialog->isVisible()) continue;
      poll->stop();
      // The timer is in the middle of its own signal, so it is deleted later and not at once.
      // Stopping it first keeps it from firing again in the meantime.
      poll->deleteLater();
      title = dialog->windowTitle().toStdString();
      if (auto* prompt = dialog->findChild<QLineEdit*>("Text1")) status = prompt->text().toStdString();
      // Declining ends the wait without printing. The texts are read before this, while the dialog
      // is still up.
      dialog->reject();
      return;
    }
  });
  poll->start();
  db.PrintListing(1);
  EXPECT_TRUE(messages().shown.empty()) << messages().shown.front().title;
  EXPECT_EQ(title, "Print Chart Details Listing");
  EXPECT_EQ(status, "Send listing for 2 charts to printer?");
  // The print dialog is a program-wide window too, and TearDown has no step of its own for it.
  DestroyPrintWait();
}

}  // namespace
}  // namespace hy
