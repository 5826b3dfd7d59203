// Data typed or read by the user that must land where it belongs, on the real start-up with a fresh
// HALCYRA_HOME: a comma-separated file with a stray quote keeps every later row, a receipt rate that
// is not a number is refused naming its box, and an orb typed after a key moved the aspect list
// goes to the aspect the list shows.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <string>
#include <vector>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/aspects/aspect_set.h"
#include "halcyra/aspects/aspect_set_file.h"
#include "halcyra/aspects/ui/aspect_set_editor.h"
#include "halcyra/chartwindows/chart_window_hooks.h"
#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/dynamicviews/ui/dynamic_entry_dialog.h"
#include "halcyra/dynamicviews/ui/financial_data_dialog.h"
#include "halcyra/dynamicviews/ui/graphic_ephemeris_window.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/ui/print_queue.h"
#include "halcyra/foundation/ui/print_wait.h"
#include "halcyra/pages/page_browser_hook.h"
#include "halcyra/practice/invoice_settings.h"
#include "halcyra/practice/ui/invoice_prefs_window.h"
#include "halcyra/practice/ui/practice_windows.h"
#include "halcyra/reports/report_window_hooks.h"
#include "halcyra/tasks/task_player.h"
#include "halcyra/wheel/graphic_ephemeris_page.h"
#include "platform/file_io.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class RowByRowFaultData : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    delete GraphicEphemerisWindowInstance();
    delete FinancialDataDialogIfMade();
    delete DynamicEntryInstance();
    FinancialFileChooser() = nullptr;
    SetAspectEditorRunner({});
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
  std::vector<std::string> Prompts() const {
    std::vector<std::string> out;
    for (const MessageRequest& m : boxes_->shown) out.push_back(m.prompt);
    return out;
  }
};

// Import Financial Data on a file whose third line ends inside an opened quote: the line break
// ends that line all the same, and the lines after it are rows of their own.
TEST_F(RowByRowFaultData, AStrayQuoteEndsAtItsLineAndKeepsTheRowsAfterIt) {
  MainWindow& w = Start();
  test::CastThroughChartNew(w, {"Prices", "1 Jan 2026", "12:00", "GMT"});
  ASSERT_EQ(w.GetChartCount(), 1);
  QTemporaryDir dir;
  const std::string path = dir.filePath("quotes.csv").toStdString();
  ASSERT_TRUE(WriteFileAtomically(path,
                                  "Date,Name,Value,Note\n"
                                  "\"Smith, John\",42,5,\"say\"\"hi\"\"\"\n"
                                  "2026-01-05,B,7,\"\n"
                                  "20260101,C,8,\"\"\n"
                                  "2026-01-03,D,9\n"));
  FinancialFileChooser() = [path](QWidget*, const std::string&) { return path; };
  w.Action("DynEphemeris")->trigger();
  DynamicEntryDialog* d = DynamicEntryInstance();
  ASSERT_NE(d, nullptr);
  d->FinancialImportButton()->click();
  frmImportCSVfinance* fin = FinancialDataDialogIfMade();
  ASSERT_NE(fin, nullptr);
  ASSERT_TRUE(fin->DataStepShown()) << ::testing::PrintToString(Prompts());
  ASSERT_TRUE(fin->csvData);
  const CSVImportClass& t = *fin->csvData;
  ASSERT_EQ(t.NumRows(), 4);
  ASSERT_EQ(fin->ListView()->topLevelItemCount(), 4);
  struct Row {
    const char *date, *name, *value, *note;
  } const rows[] = {
      {"Smith, John", "42", "5", "say\"\"hi\"\""},
      {"2026-01-05", "B", "7", "\""},
      {"20260101", "C", "8", ""},
      {"2026-01-03", "D", "9", ""},
  };
  for (int r = 1; r <= 4; ++r) {
    const Row& want = rows[r - 1];
    EXPECT_EQ(t.CellString(1, r), want.date) << r;
    EXPECT_EQ(t.CellString(2, r), want.name) << r;
    EXPECT_EQ(t.CellString(3, r), want.value) << r;
    EXPECT_EQ(t.CellString(4, r), want.note) << r;
    // The list shows the same row under its number.
    QTreeWidgetItem* item = fin->ListView()->topLevelItem(r - 1);
    EXPECT_EQ(item->text(0).toStdString(), std::to_string(r));
    EXPECT_EQ(item->text(2).toStdString(), want.name) << r;
  }
  EXPECT_EQ(fin->LineEnd()->text(), "4");
  // Import draws the dated rows: the 3rd and 5th of January, in date order.
  ASSERT_TRUE(fin->ImportData()) << ::testing::PrintToString(Prompts());
  EXPECT_EQ(fin->StartLine, 1);
  EXPECT_EQ(fin->LastLine, 4);
}

// Receipt Settings: a rate that is not a number is refused with a message naming its box, and
// nothing is stored; a blank tax rate stays "no tax".
TEST_F(RowByRowFaultData, ARateThatIsNotANumberIsRefusedNamingItsBox) {
  MainWindow& w = Start();
  w.Action("mnuInvoice")->trigger();
  InvoicePrefsWindow& prefs = InvoicePrefsForm();
  ASSERT_TRUE(prefs.isVisible());
  QPushButton* save = prefs.findChild<QPushButton*>("btnSave");
  ASSERT_NE(save, nullptr);
  auto retype = [&](const char* box, const char* text) {
    QLineEdit* e = prefs.Box(box);
    e->setFocus(Qt::TabFocusReason);
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, text);
  };

  struct Case {
    const char* box;
    const char* text;
    const char* caption;
  } const bad[] = {
      {"txtRate", "abc", "Your Hourly Rate"},
      {"txtRate", "", "Your Hourly Rate"},
      {"txtRate", "12,5x", "Your Hourly Rate"},
      {"txtTaxRate", "abc", "Tax rate (%)"},
  };
  for (const Case& c : bad) {
    SCOPED_TRACE(std::string(c.box) + " = \"" + c.text + "\"");
    retype(c.box, c.text);
    ASSERT_TRUE(save->isEnabled());
    boxes_->shown.clear();
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_EQ(boxes_->shown.size(), 1u);
    EXPECT_NE(boxes_->shown[0].prompt.find(c.caption), std::string::npos) << boxes_->shown[0].prompt;
    // Nothing stored: the settings and the file keep the rates they had; the box keeps the text
    // and the focus, and Save stays ready for a mended entry.
    EXPECT_DOUBLE_EQ(InvoiceSettings().HourlyRate, 60);
    EXPECT_DOUBLE_EQ(InvoiceSettings().TaxRate, 15);
    EXPECT_EQ(ReadIniString("Appointment", "Rate", "none"), "none");
    EXPECT_EQ(prefs.Box(c.box)->text(), QString(c.text));
    EXPECT_EQ(prefs.focusWidget(), prefs.Box(c.box));
    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(prefs.SettingsChanged());
    retype(c.box, std::string(c.box) == "txtRate" ? "60.00" : "15");
  }

  // A number and a blank tax rate are stored: the tax line is left out of the receipts.
  retype("txtRate", "75.5");
  retype("txtTaxRate", "");
  boxes_->shown.clear();
  QTest::mouseClick(save, Qt::LeftButton);
  EXPECT_TRUE(boxes_->shown.empty()) << ::testing::PrintToString(Prompts());
  EXPECT_DOUBLE_EQ(InvoiceSettings().HourlyRate, 75.5);
  EXPECT_DOUBLE_EQ(InvoiceSettings().TaxRate, 0);
  EXPECT_EQ(ReadIniString("Appointment", "Rate", "none"), "75.5");
  EXPECT_FALSE(save->isEnabled());
}

// The aspect set editor: a key that moves the list's highlight makes that aspect current, so an
// orb typed next is the highlighted aspect's.
TEST_F(RowByRowFaultData, AnOrbTypedAfterAKeyMovedTheListIsTheHighlightedAspects) {
  MainWindow& w = Start();
  bool edited = false;
  std::string first_name, second_name;
  SetAspectEditorRunner([&](AspectSetEditor& editor) {
    editor.show();
    QApplication::processEvents();
    auto* list = editor.findChild<QListWidget*>("Aspects");
    auto* name = editor.findChild<QLineEdit*>("AspectNam");
    auto* orb = editor.findChild<QLineEdit*>("AspOrb2");  // natal, other, applying
    if (!list || !name || !orb || list->count() < 3) {
      ADD_FAILURE() << "no aspect list";
      return 0;
    }
    first_name = editor.EditedSet().At(1)->Name;
    second_name = editor.EditedSet().At(2)->Name;
    const double second_orb = editor.EditedSet().At(2)->OrbOf(kOrbNatal, kOrbOther, kOrbApplying);
    // A click on the first aspect, then Down.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(editor.CurrentAspect(), 1);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(editor.CurrentAspect(), 2);
    EXPECT_EQ(name->text().toStdString(), TrimBlanks(second_name));
    EXPECT_TRUE(list->item(1)->isSelected());
    EXPECT_FALSE(list->item(0)->isSelected());
    // 7 typed into the orb, Tab, then a click on the second aspect (the one the list shows).
    orb->setFocus(Qt::TabFocusReason);
    orb->selectAll();
    QTest::keyClicks(orb, "7");
    QTest::keyClick(orb, Qt::Key_Tab);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(editor.CurrentAspect(), 2);
    EXPECT_DOUBLE_EQ(editor.EditedSet().At(2)->OrbOf(kOrbNatal, kOrbOther, kOrbApplying), 7.0);
    EXPECT_NE(editor.EditedSet().At(1)->OrbOf(kOrbNatal, kOrbOther, kOrbApplying), 7.0);
    EXPECT_NE(second_orb, 7.0);
    // Up moves back, and the fields follow again.
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(editor.CurrentAspect(), 1);
    EXPECT_EQ(name->text().toStdString(), TrimBlanks(first_name));
    editor.findChild<QPushButton*>("OKButton")->click();
    edited = editor.Saved();
    return editor.result();
  });
  test::AnswerFileManager("standard.asp", nullptr, [](FileManagerDialog& d) {
    d.findChild<QPushButton*>("EditButton")->click();
  });
  w.Action("Aspects1")->trigger();
  ASSERT_TRUE(edited);
  // What was saved: the orb is the second aspect's.
  AspectSet saved;
  bool failed = true;
  ReadAspectSetFile(FolderPath(kFolderAspects) + "standard.asp", false, false, saved, failed);
  ASSERT_FALSE(failed);
  EXPECT_DOUBLE_EQ(saved.At(2)->OrbOf(kOrbNatal, kOrbOther, kOrbApplying), 7.0);
  EXPECT_NE(saved.At(1)->OrbOf(kOrbNatal, kOrbOther, kOrbApplying), 7.0);
}

}  // namespace
}  // namespace hy
