// The chart database as a user meets it: a fresh start, a chart cast in the chart-entry window and
// saved, then Chart > Open lists the file and opens the chart into the calculated-charts list.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QHeaderView>
#include <QTreeView>

#include "halcyra/program/chart_commands.h"
#include "halcyra/program/instance_handover.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/program/program_tables.h"
#include "halcyra/program/startup.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/app/ui/program_start.h"
#include "halcyra/app/ui/unsaved_charts_dialog.h"
#include "halcyra/app/ui/window_manager_test_run.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartfiles/birthday_reminders.h"
#include "halcyra/chartfiles/chart_database.h"
#include "halcyra/chartfiles/chart_slot_files.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/chartfiles/save_calculated_chart.h"
#include "halcyra/chartfiles/ui/chart_database_dialog.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/entry/ui/chart_entry_dialog.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/user_files_setup.h"
#include "platform/desktop_opener.h"
#include "platform/message_backend.h"
#include "tests/test_support.h"

namespace hy {
namespace {

void ResetRun() {
  ResetProgramRun();
  ResetChartDB();
  ResetChartDatabase();
}

class ChartDatabaseStartTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    ResetRun();
    MigrateFinalPauseMs() = 0;
  }
  void TearDown() override {
    window_.reset();
    SetChartFileChooser({});
    SetAtlasModalRunner({});
    ResetRun();
    TempHomeTest::TearDown();
  }
  std::unique_ptr<MainWindow> window_;
};

TEST_F(ChartDatabaseStartTest, ACastAndSavedChartIsOpenedAgainThroughChartOpen) {
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  ASSERT_TRUE(w.Action("ChartOpen")->isEnabled());
  EXPECT_EQ(w.Action("ChartOpen")->shortcut(), QKeySequence(Qt::Key_F3));

  // Chart > New: the chart-entry window, typed in and accepted.
  SetAtlasModalRunner([](QDialog& dialog) {
    dialog.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
    dialog.findChild<QLineEdit*>("ChartName")->setText("Grace Hopper");
    dialog.findChild<QLineEdit*>("ChartDate")->setText("9 Dec 1906");
    dialog.findChild<QLineEdit*>("ChartTime")->setText("10:00 am");
    dialog.findChild<QComboBox*>("cmbEventType")->setCurrentIndex(EventType::kFemale);
    dialog.findChild<QPushButton*>("OK_Command")->click();
    return 0;
  });
  w.Action("ChartCreate")->trigger();
  ASSERT_EQ(w.GetChartCount(), 1);
  SetAtlasModalRunner({});

  // Chart > Save to File, taking the proposed file (the current chart file, made on first use).
  std::string file;
  SetChartFileChooser([&](QWidget*, const std::string& folder, const std::string& proposed) {
    return file = folder + proposed;
  });
  w.Action("ChartSave")->trigger();
  ASSERT_TRUE(ChartTable(SlotOfRow(1)).Saved);

  EXPECT_EQ(file, FolderPath(kFolderCharts) + "My Family.HYcht");

  // Chart > Open lists the current chart file.
  w.Action("ChartOpen")->trigger();
  ASSERT_TRUE(ChartDBLoaded());
  ChartDatabaseDialog& db = ChartDB();
  EXPECT_TRUE(db.isVisible());
  EXPECT_EQ(db.windowTitle().toStdString(), "Chart Database");
  auto* list = db.findChild<QTreeView*>("lstPrimary");
  ASSERT_EQ(list->model()->rowCount(), 1);
  EXPECT_EQ(list->model()->index(0, 0).data().toString().toStdString(), "Hopper, Grace");
  EXPECT_EQ(db.findChild<QLineEdit*>("Records")->text().toStdString(), "1");

  list->selectionModel()->select(list->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  auto* open = db.findChild<QPushButton*>("ViewButton");
  ASSERT_TRUE(open->isEnabled());
  open->click();
  EXPECT_FALSE(db.isVisible());
  ASSERT_EQ(w.GetChartCount(), 2);
  const ChartSlot& opened = ChartTable(SlotOfRow(2));
  EXPECT_EQ(ChartNameText(SlotOfRow(2)), "Grace Hopper");
  EXPECT_TRUE(opened.Saved);
  EXPECT_EQ(opened.FileName, file);
  EXPECT_EQ(opened.RecordNumber, 1);
  EXPECT_EQ(opened.Record.Details.Moment.Year, 1906);
  // The same moment and place gives the same positions as the chart first cast.
  EXPECT_NEAR(opened.Longitude[ChartPoint::kSun], ChartTable(SlotOfRow(1)).Longitude[ChartPoint::kSun], 1e-9);

  // Chart > Edit > Edit Chart Comments on the opened chart writes the comment into its file too,
  // and the database shows it when it is opened again (F3).
  w.SelectSingleChart(2);
  SetAtlasModalRunner([](QDialog& dialog) {
    dialog.findChild<QPlainTextEdit*>("Memo")->setPlainText("Rear admiral.");
    dialog.findChild<QPushButton*>("btnSave")->click();
    return 0;
  });
  w.Action("ChartEditComment")->trigger();
  SetAtlasModalRunner({});
  EXPECT_EQ(SlotComments(SlotOfRow(2)), "Rear admiral.");
  EXPECT_TRUE(ChartTable(SlotOfRow(2)).Saved);
  w.Action("ChartOpen")->trigger();
  ASSERT_TRUE(db.isVisible());
  EXPECT_EQ(db.findChild<QPlainTextEdit*>("Memo")->toPlainText().toStdString(), "Rear admiral.");
}

// Edit in the database replaces the chart in its file when "Replace" is ticked; a LOAD command
// calculates a chart of a file into the list as saved in that file.
TEST_F(ChartDatabaseStartTest, EditReplacesTheChartInItsFileAndLoadOpensByNumber) {
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  const std::string file = FolderPath(kFolderCharts) + "Two.HYcht";
  ASSERT_TRUE(test::WriteTwoChartFile(file));
  ProcessCommandLine("LOAD \"" + file + "\" 2");
  ASSERT_EQ(w.GetChartCount(), 1);
  EXPECT_EQ(ChartNameText(SlotOfRow(1)), "Bob Burns");
  EXPECT_EQ(ChartTable(SlotOfRow(1)).RecordNumber, 2);

  ProcessCommandLine("LIST \"" + file + "\"");
  ASSERT_TRUE(ChartDBLoaded());
  ChartDatabaseDialog& db = ChartDB();
  auto* list = db.findChild<QTreeView*>("lstPrimary");
  ASSERT_EQ(list->model()->rowCount(), 2);
  list->clearSelection();
  list->setCurrentIndex(list->model()->index(0, 0));  // "Abbot, Ann"
  list->selectionModel()->select(list->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  EXPECT_EQ(db.SelectedPositions(), std::vector<int>{1});
  test::Screenshot(db, "chart_database_list.png");
  SetAtlasModalRunner([](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Edit Chart Data");
    auto* replace = dialog.findChild<QCheckBox*>("chkReplace");
    EXPECT_FALSE(replace->isHidden());
    replace->setChecked(true);
    dialog.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
    dialog.findChild<QLineEdit*>("ChartName")->setText("Ann Abbot-Smith");
    dialog.findChild<QPushButton*>("OK_Command")->click();
    return 0;
  });
  db.findChild<QPushButton*>("EditButton")->click();
  SetAtlasModalRunner({});
  int count = 0;
  int handle = OpenChartFile(file, count);
  ASSERT_EQ(count, 2);
  ChartRecord first, second;
  ASSERT_TRUE(ReadChartRecord(ChartFileFormat::kCurrent, handle, 1, first));
  ASSERT_TRUE(ReadChartRecord(ChartFileFormat::kCurrent, handle, 2, second));
  CloseChartFile(ChartFileFormat::kCurrent, handle);
  EXPECT_EQ(first.Details.Name, "Ann Abbot-Smith");
  EXPECT_EQ(second.Details.Name, "Bob Burns");
}

// Chart > Send Charts by E-mail: the options window, then the mail service gets the selected
// calculated charts as text with their comments, and nothing attached.
TEST_F(ChartDatabaseStartTest, SelectedChartsAreSentByMailAsText) {
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  ChartRecord record;
  record.ChartType = record.Method = 1;
  record.Details.Name = "Mae Jemison";
  record.Details.Moment = {1956, 10, 17, 12, 0, 0};
  record.HouseSystem = HouseSystemCode::kPlacidus;
  record.Zodiac = ZodiacCode::kTropical;
  record.Coordinates = CoordinateCode::kGeocentric;
  ASSERT_GT(CastChart(record, "Astronaut and physician."), 0);
  w.SelectSingleChart(1);
  std::string subject, body, attachments;
  SetSendMailFunction([&](const std::string& s, const std::string& b, const std::string& a, const std::string&) {
    subject = s;
    body = b;
    attachments = a;
  });
  SetAtlasModalRunner([](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Email Charts");
    dialog.findChild<QCheckBox*>("chkAttach")->click();     // off
    dialog.findChild<QCheckBox*>("chkEmailText")->click();  // on
    dialog.findChild<QCheckBox*>("chkEmailComments1")->click();
    dialog.findChild<QPushButton*>("btnOK")->click();
    return 0;
  });
  ASSERT_TRUE(w.Action("mnuEmail")->isEnabled());
  w.Action("mnuEmail")->trigger();
  SetAtlasModalRunner({});
  SetSendMailFunction({});
  EXPECT_EQ(subject, "Halcyra Charts");
  EXPECT_NE(body.find("Mae Jemison"), std::string::npos);
  EXPECT_NE(body.find("Comments: Astronaut and physician."), std::string::npos);
  EXPECT_TRUE(attachments.empty());
  EXPECT_TRUE(MainSettings().EmailAs1);  // kept with the main settings
  EXPECT_FALSE(MainSettings().EmailAs0);
}

// The same with the chart attached, when no mail program takes the message (xdg-email starts and
// then fails): the user is told, and the message names the attachment so it can be sent by hand.
TEST_F(ChartDatabaseStartTest, MailNoMailProgramTakesNamesTheAttachment) {
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  ChartRecord record;
  record.ChartType = record.Method = 1;
  record.Details.Name = "Mae Jemison";
  record.Details.Moment = {1956, 10, 17, 12, 0, 0};
  record.HouseSystem = HouseSystemCode::kPlacidus;
  record.Zodiac = ZodiacCode::kTropical;
  record.Coordinates = CoordinateCode::kGeocentric;
  ASSERT_GT(CastChart(record, ""), 0);
  w.SelectSingleChart(1);
  std::vector<std::string> ran;
  SetDesktopOpenerRunner([&ran](const std::string& program, const std::vector<std::string>& arguments) {
    ran = {program};
    ran.insert(ran.end(), arguments.begin(), arguments.end());
    return 3;  // xdg-email: no method available
  });
  SetAtlasModalRunner([](QDialog& dialog) {
    auto* attach = dialog.findChild<QCheckBox*>("chkAttach");
    if (!attach->isChecked()) attach->click();
    dialog.findChild<QPushButton*>("btnOK")->click();
    return 0;
  });
  w.Action("mnuEmail")->trigger();
  SetAtlasModalRunner({});
  // The answer comes back through the event loop, not before the command returns.
  auto told = [this] {
    for (const MessageRequest& m : messages().shown)
      if (m.prompt.find("could not be handed to a mail program") != std::string::npos) return m.prompt;
    return std::string();
  };
  EXPECT_EQ(told(), "");
  test::WaitFor([&told] { return !told().empty(); });
  SetDesktopOpenerRunner({});
  ASSERT_GE(ran.size(), 3u);
  EXPECT_EQ(ran[0], "xdg-email");
  const auto attach = std::find(ran.begin(), ran.end(), "--attach");
  ASSERT_NE(attach, ran.end());
  ASSERT_NE(attach + 1, ran.end());
  const std::string file = *(attach + 1);
  EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(file))) << file;
  const std::string prompt = told();
  EXPECT_NE(prompt.find(file), std::string::npos) << prompt;
  EXPECT_NE(prompt.find("No mail program is set up on this computer."), std::string::npos) << prompt;
}

// A message box's going activates the window under it again, as the window system does then.
class ReactivatingBackend : public RecordingMessageBackend {
 public:
  MessageAnswer Show(const MessageRequest& request) override {
    const MessageAnswer answer = RecordingMessageBackend::Show(request);
    if (under && depth < 8) {  // deep enough to show a box that keeps coming back
      ++depth;
      QEvent activate(QEvent::WindowActivate);
      QCoreApplication::sendEvent(under, &activate);
      --depth;
    }
    return answer;
  }
  int Shown(const std::string& title) const {
    return static_cast<int>(
        std::count_if(shown.begin(), shown.end(), [&](const MessageRequest& m) { return m.title == title; }));
  }
  QWidget* under = nullptr;
  int depth = 0;
};

// Chart Database > File... > a chart file whose first bytes were overwritten: one message, an empty
// list, and the file is not read again (no box again) by activations, Escape, Chart > Open or a
// cancelled File... until the user chooses it again. It is never proposed as the place to save.
TEST_F(ChartDatabaseStartTest, ADamagedChartFileIsRefusedOnceAndNeverOfferedForSaving) {
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Kept Chart", "1 Jan 1990", "12:00 pm", ""});
  std::string proposed = "none";
  SetChartFileChooser([&](QWidget*, const std::string& folder, const std::string& name) {
    proposed = name;
    return name.empty() ? std::string() : folder + name;
  });
  w.Action("ChartSave")->trigger();
  const std::string family = FolderPath(kFolderCharts) + "My Family.HYcht";
  ASSERT_EQ(proposed, "My Family.HYcht");
  const std::string damaged = FolderPath(kFolderCharts) + "Damaged.HYcht";
  {
    std::string bytes = ReadFile(family);
    ASSERT_GT(bytes.size(), 32u);
    bytes.replace(0, 32, std::string(32, 'x'));
    QFile out(QString::fromStdString(damaged));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_EQ(out.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
  }
  w.Action("ChartOpen")->trigger();
  ASSERT_TRUE(ChartDBLoaded());
  ChartDatabaseDialog& db = ChartDB();
  auto* list = db.findChild<QTreeView*>("lstPrimary");
  auto* records = db.findChild<QLineEdit*>("Records");
  ASSERT_EQ(list->model()->rowCount(), 1);

  auto backend = std::make_unique<ReactivatingBackend>();
  ReactivatingBackend& boxes = *backend;
  SetMessageBackend(std::move(backend));
  boxes.under = &db;
  std::string offered = damaged;
  SetChartDatabaseFileChooser([&](QWidget*, const std::string&, const std::string&, const std::string&, bool) {
    return offered;
  });
  auto* file_button = db.findChild<QPushButton*>("FileButton");
  file_button->click();
  ASSERT_EQ(boxes.Shown("Invalid Chart File"), 1);
  EXPECT_NE(boxes.shown.front().prompt.find("No charts have been read from it, and the file has not been changed."),
            std::string::npos)
      << boxes.shown.front().prompt;
  EXPECT_EQ(db.ListFilePath(), damaged);
  EXPECT_EQ(list->model()->rowCount(), 0);
  EXPECT_EQ(records->text().toStdString(), "0");

  // Activated again, closed with Escape, shown again by Chart > Open, File... cancelled: no box.
  for (int i = 0; i < 3; ++i) {
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&db, &activate);
  }
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(&db, &escape);
  EXPECT_FALSE(db.isVisible());
  w.Action("ChartOpen")->trigger();
  EXPECT_TRUE(db.isVisible());
  offered.clear();
  file_button->click();
  EXPECT_EQ(boxes.Shown("Invalid Chart File"), 1);
  EXPECT_EQ(list->model()->rowCount(), 0);
  EXPECT_EQ(records->text().toStdString(), "0");

  // Chosen again, it is read again: one box more.
  offered = damaged;
  file_button->click();
  EXPECT_EQ(boxes.Shown("Invalid Chart File"), 2);
  EXPECT_EQ(records->text().toStdString(), "0");
  boxes.under = nullptr;

  // Neither the Unsaved Charts window nor Chart > Save to File proposes it.
  test::CastThroughChartNew(w, {"Unsaved Chart", "2 Feb 1992", "12:00 pm", ""});
  {
    UnsavedChartsDialog dialog(UnsavedChartIds());
    ASSERT_EQ(dialog.RowCount(), 1);
    // It stays named under Save Location, but Save asks for another file and proposes none.
    EXPECT_EQ(dialog.TargetPath(), damaged);
    EXPECT_EQ(dialog.findChild<QLabel*>("lblFile")->text().toStdString(), "Damaged.HYcht");
    proposed = "none";
    dialog.findChild<QPushButton*>("btnSave")->click();  // asks for a file: cancelled here
    EXPECT_EQ(proposed, "");
    EXPECT_EQ(dialog.RowCount(), 1);
  }
  proposed = "none";
  w.Action("ChartSave")->trigger();
  EXPECT_EQ(proposed, "");
  EXPECT_EQ(boxes.Shown("Invalid Chart File"), 2);
  EXPECT_EQ(ReadFile(damaged).substr(0, 32), std::string(32, 'x'));
  SetChartDatabaseFileChooser({});
}

// Chart > Exit (Ctrl+Q) with unsaved charts, every row selected, Save: the window stays with an
// empty list and its discard button reads "E&xit" in blue; Exit still asks, Cancel there keeps the
// window, and the window's Cancel keeps the program running. Exit answered with OK ends the run.
// Columns chosen in the Chart Database (right click on its header) are kept when the program ends
// while Cancel has only hidden the database, and are there again at the next start. Under a window
// manager: there a hidden window gets no close event when it is closed.
class SecondLookChartDatabaseColumnsInnerStartTest : public test::WindowManagerStartTest {};

TEST_F(SecondLookChartDatabaseColumnsInnerStartTest, DISABLED_ChosenColumnsAreKeptAtTheEndOfTheRun) {
  StartPastTheSplash(true);
  window_->Action("ChartOpen")->trigger();
  ASSERT_TRUE(ChartDBLoaded());
  ChartDatabaseDialog& db = ChartDB();
  ASSERT_TRUE(test::BecomesViewable(db));
  auto* list = db.findChild<QTreeView*>("lstPrimary");
  auto header_texts = [&list] {
    std::vector<std::string> texts;
    for (int c = 0; c < list->model()->columnCount(); ++c) {
      texts.push_back(list->model()->headerData(c, Qt::Horizontal).toString().toStdString());
    }
    return texts;
  };
  const std::vector<std::string> before = header_texts();
  ASSERT_EQ(std::count(before.begin(), before.end(), "Day of Week"), 0);
  bool chosen = false;
  SetAtlasModalRunner([&](QDialog& dialog) {
    auto* lines = dialog.findChild<QListWidget*>("lstColumns");
    const auto found = lines->findItems("Day of Week", Qt::MatchExactly);
    if (found.size() != 1) return 0;
    lines->setCurrentItem(found[0]);
    dialog.findChild<QPushButton*>("btnShow")->click();
    dialog.findChild<QPushButton*>("btnOK")->click();
    chosen = true;
    return 0;
  });
  emit list->header()->customContextMenuRequested(QPoint(5, 5));
  SetAtlasModalRunner({});
  ASSERT_TRUE(chosen);
  std::vector<std::string> shown = before;
  shown.push_back("Day of Week");
  ASSERT_EQ(header_texts(), shown);

  db.findChild<QPushButton*>("CancelButton")->click();
  ASSERT_FALSE(db.isVisible());
  window_->Action("ExitSystem")->trigger();
  ASSERT_FALSE(window_->isVisible());
  window_.reset();
  ResetChartDatabase();
  ListColumnLayout kept;
  LoadListColumns("ChartDB", kept);
  ASSERT_EQ(kept.Count(), static_cast<int>(shown.size()));
  EXPECT_EQ(kept.Items.back().Type, 18);  // Day of Week

  ResetProgramRun();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  window_->Action("ChartOpen")->trigger();
  ASSERT_TRUE(ChartDBLoaded());
  list = ChartDB().findChild<QTreeView*>("lstPrimary");
  EXPECT_EQ(header_texts(), shown);
}

TEST(SecondLookChartDatabaseColumnsStartTest, KeptAtTheEndOfTheRunUnderAWindowManager) {
  test::RunUnderWindowManager("1280x800", "SecondLookChartDatabaseColumnsInnerStartTest.DISABLED_*", 1);
}

TEST_F(ChartDatabaseStartTest, SavingEveryUnsavedChartAtExitKeepsTheWindowUntilExitOrCancel) {
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  const std::string family = FolderPath(kFolderCharts) + "My Family.HYcht";
  ASSERT_TRUE(CreateChartFile(family, ChartFileFormat::kCurrent, "My Family"));
  test::CastThroughChartNew(w, {"First Unsaved", "1 Jan 1990", "12:00 pm", ""});
  test::CastThroughChartNew(w, {"Second Unsaved", "2 Feb 1992", "12:00 pm", ""});
  ASSERT_EQ(UnsavedChartIds().size(), 2u);
  QAction* exit = w.Action("ExitSystem");
  ASSERT_EQ(exit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));

  // What the user does in the window once it is up; the window is looked for until it is.
  auto when_shown = [](std::function<void(UnsavedChartsDialog&)> act) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, tries, act] {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<UnsavedChartsDialog*>(top);
        if (!dialog || !dialog->isVisible()) continue;
        poll->stop();
        poll->deleteLater();
        act(*dialog);
        if (dialog->isVisible()) dialog->reject();  // never leave the test hanging
        return;
      }
      if (++*tries > 1000) {
        ADD_FAILURE() << "no Unsaved Charts window";
        poll->stop();
        poll->deleteLater();
      }
    });
    poll->start();
  };
  bool acted = false;
  when_shown([&](UnsavedChartsDialog& dialog) {
    acted = true;
    EXPECT_EQ(dialog.RowCount(), 2);
    dialog.findChild<QTreeWidget*>("ListView1")->selectAll();
    dialog.findChild<QPushButton*>("btnSave")->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.RowCount(), 0);
    auto* discard = dialog.findChild<QPushButton*>("btnDiscardAll");
    EXPECT_EQ(discard->text().toStdString(), "E&xit");
    EXPECT_EQ(discard->palette().color(QPalette::ButtonText), QColor(0, 0, 255));
    EXPECT_FALSE(dialog.findChild<QPushButton*>("btnSave")->isEnabled());
    // Cancel keeps the program running.
    dialog.findChild<QPushButton*>("btnCancel")->click();
    EXPECT_FALSE(dialog.isVisible());
  });
  exit->trigger();
  EXPECT_TRUE(acted);
  EXPECT_TRUE(w.isVisible());  // Cancel kept the program running
  EXPECT_TRUE(UnsavedChartIds().empty());
  int count = 0;
  int handle = OpenChartFile(family, count);
  ASSERT_GT(handle, 0);
  CloseChartFile(CurrentFileFormat(), handle);
  EXPECT_EQ(count, 2);

  // Another chart, saved at exit, then Exit: nothing is left to discard, so nothing is asked, and
  // the program ends.
  test::CastThroughChartNew(w, {"Third Unsaved", "3 Mar 1993", "12:00 pm", ""});
  acted = false;
  when_shown([&](UnsavedChartsDialog& dialog) {
    acted = true;
    dialog.findChild<QPushButton*>("btnSave")->click();
    EXPECT_TRUE(dialog.isVisible());
    messages().shown.clear();
    dialog.findChild<QPushButton*>("btnDiscardAll")->click();
    EXPECT_TRUE(messages().shown.empty()) << messages().shown.front().title;
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.Cancelled());
  });
  exit->trigger();
  EXPECT_TRUE(acted);
  EXPECT_FALSE(w.isVisible());
}

}  // namespace
}  // namespace hy

namespace hy {
namespace {

// A reminder whose birthday is today comes up by itself once a day; its chart button lists the
// chart in the Chart Database with its row focused.
TEST_F(ChartDatabaseStartTest, ADueBirthdayComesUpOnceADayAndLeadsToItsChart) {
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  const std::string file = FolderPath(kFolderCharts) + "Friends.HYcht";
  DateTimeRecord birth = GetNowDateTime();
  birth.Year = static_cast<std::int16_t>(birth.Year - 30);
  birth.Hour = birth.Minute = birth.Second = 0;
  {
    OpenChartFileEntry e;
    for (const char* name : {"Ann Early", "Bea Today"}) {
      ChartListEntry c;
      c.Record.ChartType = c.Record.Method = 1;
      c.Record.Details.Name = name;
      c.Record.Details.Moment = birth;
      c.Record.HouseSystem = HouseSystemCode::kPlacidus;
      c.Record.Zodiac = ZodiacCode::kTropical;
      c.Record.Coordinates = CoordinateCode::kGeocentric;
      e.Charts.push_back(c);
    }
    ASSERT_TRUE(SaveChartFile(file, ChartFileFormat::kCurrent, e));
  }
  ASSERT_TRUE(AddBirthdayReminder(MakeBirthdayEntry("Bea Today", birth, file, 2), true));
  int shown = 0;
  SetAtlasModalRunner([&](QDialog& dialog) {
    ++shown;
    EXPECT_EQ(dialog.objectName().toStdString(), "frmBirthday");
    auto* list = dialog.findChild<QListWidget*>("lstReminders");
    EXPECT_EQ(list->count(), 1);
    if (list->count() == 1) {
      EXPECT_TRUE(list->item(0)->text().startsWith("0 Days - Bea Today (")) << list->item(0)->text().toStdString();
      list->setCurrentRow(0);
      dialog.findChild<QPushButton*>("btnChart")->click();
    }
    return 0;
  });
  for (int i = 0; i < 4; ++i) w.TimerTick();
  SetAtlasModalRunner({});
  EXPECT_EQ(shown, 1);
  ASSERT_TRUE(ChartDBLoaded());
  EXPECT_EQ(ChartDB().ListFilePath(), file);
  EXPECT_EQ(ChartDB().FocusedPosition(), ChartDB().List().PositionOf(2));
  EXPECT_TRUE(BirthdaysCheckedToday());
}

}  // namespace
}  // namespace hy
