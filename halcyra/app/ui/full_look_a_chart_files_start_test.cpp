// The chart database and the windows beside it, on the real start-up with a fresh HALCYRA_HOME,
// driven as a user drives them: Edit... and OK, the zone table's delete question, the access keys
// of the Chart Database and of Birthday Reminders (a fixed dialog), the Preview boxes when a
// preview window closes, and the chart search's printed listing.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDialog>
#include <QFileInfo>
#include <QLayout>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRect>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <iterator>
#include <string>
#include <vector>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/app/ui/unsaved_charts_dialog.h"
#include "halcyra/chartfiles/birthday_reminders.h"
#include "halcyra/chartfiles/chart_database.h"
#include "halcyra/chartfiles/save_calculated_chart.h"
#include "halcyra/chartfiles/ui/chart_database_dialog.h"
#include "halcyra/chartwindows/ui/chart_preview_window.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/entry/ui/zone_table_dialog.h"
#include "halcyra/entry/zone_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/print_routines.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/ui/print_wait.h"
#include "halcyra/practice/ui/client_list_window.h"
#include "halcyra/practice/ui/practice_windows.h"
#include "halcyra/search/ui/chart_search_window.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

class FullLookAChartFiles : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    SetAtlasModalRunner({});
    SetChartFileChooser({});
    SetChartDatabaseTextInput({});
    if (window_) window_->SkipUnsavedCheck = true;
    test::ProgramRunTest::TearDown();
  }
  // The program started and the charts named cast through Chart > New and saved into the chart
  // file Chart > Save proposes; Chart > Open then shows that file.
  ChartDatabaseDialog& StartWithSavedCharts(const std::vector<QString>& names) {
    StartInstalled();
    window_->show();
    SetChartFileChooser([](QWidget*, const std::string& folder, const std::string& proposed) {
      return folder + proposed;
    });
    for (const QString& name : names) {
      test::CastThroughChartNew(*window_, {name, "10 Dec 1915", "1:00 pm", ""});
      window_->Action("ChartSave")->trigger();
    }
    window_->SkipUnsavedCheck = true;
    window_->Action("ChartOpen")->trigger();
    EXPECT_TRUE(ChartDBLoaded());
    return ChartDB();
  }
  static void ClickRow(QTreeView* list, int row, Qt::KeyboardModifiers keys = {}) {
    const QRect cell = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, keys, cell.center());
  }
  // "Search All Files..." of the database for names with `text`.
  static ChartSearchWindow* SearchAllFiles(ChartDatabaseDialog& db, const std::string& text) {
    SetChartDatabaseTextInput([text](QWidget*, const std::string&, const std::string&, const std::string&) {
      return text;
    });
    db.findChild<QPushButton*>("SearchButton")->click();
    return ChartSearchResultsLoaded() ? &ChartSearchResults() : nullptr;
  }
};

// Edit... on a chart of the database and OK: with "Replace Chart in File" unticked the chart joins
// the main list and the database is hidden, and stays so; ticked, the chart is written over its
// record, the main list keeps its charts and the database stays.
class FullLookAEditChartStartTest : public FullLookAChartFiles {};

TEST_F(FullLookAEditChartStartTest, OkWithoutReplaceHidesTheDatabaseForGood) {
  ChartDatabaseDialog& db = StartWithSavedCharts({"Ada Lovelace"});
  struct Case {
    bool replace;
    bool database_shown;
    int charts_added;
  };
  for (const Case& c : {Case{false, false, 1}, Case{true, true, 0}}) {
    SCOPED_TRACE(c.replace ? "Replace Chart in File ticked" : "Replace Chart in File unticked");
    window_->Action("ChartOpen")->trigger();
    ASSERT_TRUE(db.isVisible());
    auto* rows = db.findChild<QTreeView*>("lstPrimary");
    ASSERT_EQ(rows->model()->rowCount(), 1);
    ClickRow(rows, 0);
    const int before = window_->GetChartCount();
    bool edited = false;
    SetAtlasModalRunner([&](QDialog& dialog) {
      if (dialog.objectName() != "ChartEntry") return 0;
      edited = true;
      EXPECT_EQ(dialog.windowTitle(), "Edit Chart Data");
      dialog.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
      auto* replace = dialog.findChild<QCheckBox*>("chkReplace");
      EXPECT_FALSE(replace->isHidden());
      replace->setChecked(c.replace);
      QTest::mouseClick(dialog.findChild<QPushButton*>("OK_Command"), Qt::LeftButton);
      return 0;
    });
    db.findChild<QPushButton*>("EditButton")->click();
    SetAtlasModalRunner({});
    ASSERT_TRUE(edited) << "Edit... did not open the chart entry";
    QApplication::processEvents();
    EXPECT_EQ(db.isVisible(), c.database_shown);
    EXPECT_EQ(window_->GetChartCount(), before + c.charts_added);
  }
}

// Delete... in the Time Zone Tables for a table: the one question, whether or not a place uses it.
class FullLookAZoneTableDeleteStartTest : public FullLookAChartFiles {};

TEST_F(FullLookAZoneTableDeleteStartTest, TheDeleteQuestionIsTheOneSentence) {
  ASSERT_TRUE(StartInstalled());
  ZoneTableHeader header{0, 0, 1, "Test Table"};
  bool failed = true;
  SaveZoneTable(header, {ZoneChangeRecord{1, 1971, 101, 200}}, failed);
  ASSERT_FALSE(failed);
  bool shown = false;
  SetAtlasModalRunner([&](QDialog& dialog) {
    if (dialog.objectName() != "ZoneTable") return 0;
    shown = true;
    auto* list = dialog.findChild<QListWidget*>("List1");
    for (int i = 0; i < list->count(); ++i) {
      if (list->item(i)->text().contains("Test Table")) list->setCurrentRow(i);
    }
    EXPECT_TRUE(list->currentItem() && list->currentItem()->text().contains("Test Table"));
    MessageAnswer cancel;
    cancel.button = kIdCancel;
    boxes_->answers.push_back(cancel);
    QTest::mouseClick(dialog.findChild<QPushButton*>("btnDelete"), Qt::LeftButton);
    return 0;
  });
  ShowZoneTableDialog("TimeZone Table for Adelaide");
  SetAtlasModalRunner({});
  ASSERT_TRUE(shown);
  ASSERT_FALSE(boxes_->shown.empty());
  EXPECT_EQ(boxes_->shown.back().title, "Confirm Deletion");
  EXPECT_EQ(boxes_->shown.back().prompt, "Are you sure that you wish to delete this entire table?");
}

// The Chart Database's buttons carry their own captions and letters; Birthday Reminders' Delete has
// the D, and the window is a fixed dialog: no minimise or maximise button, not to be resized.
class FullLookAAccessKeysStartTest : public FullLookAChartFiles {};

TEST_F(FullLookAAccessKeysStartTest, TheDatabaseButtonsAndBirthdayRemindersAsTheWindowsGiveThem) {
  ChartDatabaseDialog& db = StartWithSavedCharts({"Ada Lovelace"});
  struct Caption {
    const char* button;
    const char* text;
  };
  for (const Caption& c : {Caption{"CopyButton", "&Copy..."}, Caption{"ClearButton", "&Clear"},
                           Caption{"btnPrint", "&Print Details..."}, Caption{"btnOpenView", "Open+&View"},
                           Caption{"btnComments", "Edit C&omments..."}, Caption{"CancelButton", "&Cancel"},
                           Caption{"ViewButton", "&Open..."}, Caption{"btnEvents", "Edit E&vents..."}}) {
    SCOPED_TRACE(c.button);
    auto* button = db.findChild<QPushButton*>(c.button);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text().toStdString(), c.text);
  }
  db.hide();

  const QDate birthday = QDate::currentDate().addDays(5).addYears(-30);
  DateTimeRecord born;
  born.Year = static_cast<std::int16_t>(birthday.year());
  born.Month = static_cast<std::uint8_t>(birthday.month());
  born.Day = static_cast<std::uint8_t>(birthday.day());
  ASSERT_TRUE(AddBirthdayReminder(MakeBirthdayEntry("Bea Soon", born, "", 0), true));
  bool shown = false;
  SetAtlasModalRunner([&](QDialog& dialog) {
    if (dialog.objectName() != "frmBirthday") return 0;
    shown = true;
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.findChild<QPushButton*>("btnDel")->text().toStdString(), "&Delete");
    EXPECT_EQ(dialog.findChild<QPushButton*>("btnDismiss")->text().toStdString(), "&Dismiss");
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << "the window can be resized";
    const QSize size = dialog.size();
    dialog.resize(size + QSize(200, 200));
    QApplication::processEvents();
    EXPECT_EQ(dialog.size(), size);
    dialog.hide();
    return 0;
  });
  window_->Action("mnuBirthdays")->trigger();
  SetAtlasModalRunner({});
  EXPECT_TRUE(shown) << "Birthday Reminders did not open";
}

// The Chart Database's button column at the right: from the top Cancel, Delete, Copy, Edit, Send/Add,
// Open and Open+View, one under the other, with Search All Files and Print Details beside the top of
// the column. Opened from the client list for its import, the open button reads "&Import" and is
// 35 pixels high (25 for Open...), with Open+View and Send/Add hidden.
class FullLookADatabaseButtonColumnStartTest : public FullLookAChartFiles {};

TEST_F(FullLookADatabaseButtonColumnStartTest, TheColumnAndTheImportButtonAsTheWindowGivesThem) {
  ChartDatabaseDialog& db = StartWithSavedCharts({"Ada Lovelace"});
  ASSERT_TRUE(test::WaitFor([&] { return db.isVisible(); }));
  auto button = [&db](const char* name) {
    auto* b = db.findChild<QPushButton*>(name);
    EXPECT_NE(b, nullptr) << name;
    return b;
  };
  auto rect_of = [&db](QWidget* w) { return QRect(w->mapTo(&db, QPoint(0, 0)), w->size()); };
  const char* const column[] = {"CancelButton", "PurgeButton", "CopyButton", "EditButton",
                                "btnExport",    "ViewButton",  "btnOpenView"};
  for (std::size_t i = 1; i < std::size(column); ++i) {
    SCOPED_TRACE(std::string(column[i - 1]) + " above " + column[i]);
    const QRect above = rect_of(button(column[i - 1])), below = rect_of(button(column[i]));
    EXPECT_EQ(above.left(), below.left());
    EXPECT_LT(above.bottom(), below.top());
    // One under the other, no gap wider than the layout's spacing.
    EXPECT_LE(below.top() - above.bottom(), 12);
  }
  const QRect cancel = rect_of(button("CancelButton"));
  for (const char* name : {"SearchButton", "btnPrint"}) {
    SCOPED_TRACE(name);
    const QRect r = rect_of(button(name));
    EXPECT_LT(r.right(), cancel.left()) << "not beside the column";
    EXPECT_LT(r.top(), rect_of(button("CopyButton")).top()) << "not beside the top of the column";
  }
  EXPECT_EQ(button("ViewButton")->text(), "&Open...");
  EXPECT_EQ(button("ViewButton")->height(), 25);
  db.hide();

  window_->Action("mnuClients")->trigger();
  ClientListForm().findChild<QPushButton*>("btnImportCharts")->click();
  ASSERT_TRUE(test::WaitFor([&] { return db.isVisible(); }));
  QPushButton* import = button("ViewButton");
  EXPECT_EQ(import->text(), "&Import");
  EXPECT_EQ(import->toolTip(), "Import chart information to Client List");
  EXPECT_EQ(import->height(), 35);
  EXPECT_FALSE(button("btnOpenView")->isVisible());
  EXPECT_FALSE(button("btnExport")->isVisible());
  test::Screenshot(db, "chart_database_import.png");
  db.hide();
  ClientListForm().hide();

  // Chart > Open again: the open button as it was.
  window_->Action("ChartOpen")->trigger();
  ASSERT_TRUE(test::WaitFor([&] { return db.isVisible(); }));
  EXPECT_EQ(import->text(), "&Open...");
  EXPECT_EQ(import->height(), 25);
  EXPECT_TRUE(button("btnOpenView")->isVisible());
}

// The Preview boxes of the Chart Database and the Chart Search Results, both ticked; then a preview
// window closed by its close box, the one they draw into or a Clone: both boxes are cleared.
class FullLookAPreviewTicksStartTest : public FullLookAChartFiles {};

TEST_F(FullLookAPreviewTicksStartTest, ClosingAnyPreviewWindowClearsThePreviewBoxes) {
  ChartDatabaseDialog& db = StartWithSavedCharts({"Ada Lovelace", "Alan Turing"});
  ASSERT_TRUE(db.isVisible());
  ChartSearchWindow* results = SearchAllFiles(db, "a");
  ASSERT_TRUE(results);
  auto* found = results->findChild<QTreeView*>("ListView1");
  ASSERT_EQ(found->model()->rowCount(), 2);
  auto* db_box = db.findChild<QCheckBox*>("chkPreview");
  auto* results_box = results->findChild<QCheckBox*>("chkPreview");
  for (const bool clone : {true, false}) {
    SCOPED_TRACE(clone ? "a Clone closed" : "the preview closed");
    window_->Action("ChartOpen")->trigger();
    if (!db_box->isChecked()) db_box->click();
    results->show();
    if (!results_box->isChecked()) results_box->click();
    ClickRow(found, 1);
    ASSERT_TRUE(db_box->isChecked());
    ASSERT_TRUE(results_box->isChecked());
    ASSERT_TRUE(ChartPreviewLoaded() && ChartPreview().isVisible());
    if (clone) {
      // Escape hides the database, Chart > Clone, and the clone closed by its close box.
      QTest::keyClick(&db, Qt::Key_Escape);
      window_->Action("mnuChartClone")->trigger();
      QWidget* clone_window = nullptr;
      for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top->windowTitle().startsWith("Clone ")) clone_window = top;
      }
      ASSERT_NE(clone_window, nullptr) << "Chart > Clone showed no window";
      clone_window->close();
    } else {
      ChartPreview().close();
    }
    QApplication::processEvents();
    EXPECT_FALSE(db_box->isChecked()) << "the Chart Database's Preview is still ticked";
    EXPECT_FALSE(results_box->isChecked()) << "the Chart Search Results' Preview is still ticked";
  }
}

// Three charts found, rows 2 and 3 selected, Print... > Selected Charts Only > Brief Listing: the
// listing is titled after the current chart file, with no second title line, and numbers the two
// charts 2 and 3, their places in the list.
class FullLookAChartSearchListingStartTest : public FullLookAChartFiles {};

TEST_F(FullLookAChartSearchListingStartTest, TheListingIsTitledAfterTheFileAndNumberedByListPosition) {
  ChartDatabaseDialog& db = StartWithSavedCharts({"Ada Lovelace", "Alan Turing", "Grace Hopper"});
  ChartSearchWindow* results = SearchAllFiles(db, "a");
  ASSERT_TRUE(results);
  auto* found = results->findChild<QTreeView*>("ListView1");
  ASSERT_EQ(found->model()->rowCount(), 3);
  ClickRow(found, 1);
  ClickRow(found, 2, Qt::ControlModifier);
  const std::vector<int> entries = results->SelectedEntries();
  ASSERT_EQ(entries.size(), 2u);
  const auto name_of = [&](int row) { return found->model()->index(row, 0).data().toString().toStdString(); };

  results->SetPrintSelectedOnly(true);
  const std::string pdf = home() + "listing.pdf";
  ProgramPrinter().setOutputFormat(QPrinter::PdfFormat);
  ProgramPrinter().setOutputFileName(QString::fromStdString(pdf));
  QTimer::singleShot(0, [] {
    if (PrintWaitExists()) ThePrintWait().findChild<QPushButton*>("OKButton")->click();
  });
  results->PrintListing(1);
  ProgramPrinter().setOutputFileName(QString());
  DestroyPrintWait();
  ASSERT_GT(QFileInfo(QString::fromStdString(pdf)).size(), 500);
  QProcess text;
  text.start("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
  ASSERT_TRUE(text.waitForFinished(30000));
  const std::string printed = text.readAllStandardOutput().toStdString();

  const ChartSaveState& saving = ChartSaving();
  const std::string file = AsciiUpper(TrimBlanks(saving.ChartFileName) + saving.ChartFileExt);
  EXPECT_NE(printed.find("CHART LISTING - " + file), std::string::npos) << printed;
  EXPECT_EQ(printed.find("CHART SEARCH RESULTS"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("Name contains"), std::string::npos) << "a second title line:\n" << printed;
  // The listed names, as the list shows them or as stored ("Hopper, Grace" or "Grace Hopper").
  for (int row : {1, 2}) {
    const std::string name = name_of(row);
    const std::string surname = name.substr(0, name.find(','));
    const std::size_t at = printed.find(surname);
    ASSERT_NE(at, std::string::npos) << surname << " is not listed:\n" << printed;
    const std::size_t line_start = printed.rfind('\n', at) + 1;
    EXPECT_EQ(TrimBlanks(printed.substr(line_start, at - line_start)).rfind(std::to_string(row + 1) + ".", 0), 0u)
        << printed.substr(line_start, at - line_start + surname.size());
  }
  const std::string first = name_of(0);
  EXPECT_EQ(printed.find(first.substr(0, first.find(','))), std::string::npos) << "row 1 was printed:\n" << printed;
}

}  // namespace
}  // namespace hy
