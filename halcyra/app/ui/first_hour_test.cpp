// A new user's first hour, through the real start-up on a fresh HALCYRA_HOME: the first start,
// a chart cast and saved under a name typed without an extension, a second chart left unsaved,
// the Unsaved Charts window at exit, and a second run of the program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDirIterator>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/program/chart_commands.h"
#include "halcyra/program/program_tables.h"
#include "halcyra/program/startup.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_start.h"
#include "halcyra/app/ui/unsaved_charts_dialog.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/chartfiles/chart_slot_files.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/chartfiles/save_calculated_chart.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/entry/ui/chart_entry_dialog.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/user_files_setup.h"
#include "platform/message_backend.h"
#include "tests/test_support.h"

namespace hy {
namespace {

constexpr char kQuietBoxCheck[] = "Do not show this again";

// Everything a run of the program keeps in memory, back to a fresh start.
void ResetRun() {
  ResetProgramRun();
}

// Answers every message box; the missing-ephemeris-file box gets its check box ticked.
class TickingBackend : public RecordingMessageBackend {
 public:
  MessageAnswer Show(const MessageRequest& request) override {
    shown.push_back(request);
    MessageAnswer answer;
    answer.button = DefaultButtonOfStyle(request.style);
    answer.ticked = request.check_text == kQuietBoxCheck;
    return answer;
  }
};

class FirstHourTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    auto backend = std::make_unique<TickingBackend>();
    boxes_ = backend.get();
    SetMessageBackend(std::move(backend));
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
  MainWindow& Start() {
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    EXPECT_TRUE(window_) << stop;
    return *window_;
  }
  // Chart > New through the chart-entry window: the name typed, the default place kept, OK.
  void Cast(MainWindow& w, const QString& name) {
    test::CastThroughChartNew(w, {QString(name)});
  }
  std::vector<std::string> EphemerisFilesUnderHome() {
    std::vector<std::string> found;
    QDirIterator it(QString::fromStdString(home()), {"*.se1"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) found.push_back(it.next().toStdString());
    return found;
  }
  int QuietableBoxes() {
    int n = 0;
    for (const MessageRequest& m : boxes_->shown)
      if (m.check_text == kQuietBoxCheck) ++n;
    return n;
  }

  TickingBackend* boxes_ = nullptr;
  std::unique_ptr<MainWindow> window_;
};

TEST_F(FirstHourTest, CastSaveWithABareNameExitAndStartAgain) {
  MainWindow& w = Start();
  // The system's ephemeris is read where it is: the first start copies none of it.
  EXPECT_TRUE(EphemerisFilesUnderHome().empty()) << EphemerisFilesUnderHome().front();

  Cast(w, "Newcomer Test");
  ASSERT_EQ(w.GetChartCount(), 1);
  // The default selections hold only points the system's ephemeris files compute: no box about
  // missing files comes with the first chart.
  EXPECT_EQ(QuietableBoxes(), 0);

  const std::string charts = FolderPath(kFolderCharts);
  SetChartFileChooser([&](QWidget*, const std::string&, const std::string&) { return charts + "Newcomer Test"; });
  w.Action("ChartSave")->trigger();
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(charts + "Newcomer Test")));
  ChartRecord record;
  std::string comments;
  EventList events;
  int status = -1;
  ReadChartFromFile(charts + "Newcomer Test.HYcht", 1, record, comments, events, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(TrimBlanks(TrimNull(record.Details.Name)), "Newcomer Test");

  Cast(w, "Left Unsaved");
  ASSERT_EQ(w.GetChartCount(), 2);
  const std::size_t boxes_before_exit = boxes_->shown.size();
  // At exit the Unsaved Charts window lists the second chart; Save puts it into the family file,
  // and Exit ends the program: with every chart saved there is nothing to discard, nor to ask.
  // The window is looked for until it is up (the shut-down first lets pending events run).
  bool window_seen = false;
  QTimer answer;
  answer.setInterval(10);
  int tries = 0;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<UnsavedChartsDialog*>(top);
      if (!dialog || !dialog->isVisible()) continue;
      window_seen = true;
      answer.stop();
      EXPECT_EQ(dialog->RowCount(), 1);
      dialog->findChild<QPushButton*>("btnSave")->click();
      EXPECT_EQ(dialog->RowCount(), 0);
      dialog->findChild<QPushButton*>("btnDiscardAll")->click();
      if (dialog->isVisible()) dialog->reject();  // never leave the test hanging
      return;
    }
    if (++tries > 500) answer.stop();
  });
  answer.start();
  EXPECT_TRUE(w.close());
  EXPECT_TRUE(window_seen);
  // The exit shows no box.
  ASSERT_EQ(boxes_->shown.size(), boxes_before_exit) << boxes_->shown.back().title;
  int count = 0;
  int handle = OpenChartFile(charts + "My Family.HYcht", count);
  ASSERT_GT(handle, 0);
  CloseChartFile(CurrentFileFormat(), handle);
  EXPECT_EQ(count, 1);

  // The second run: still no box, the charts are there.
  window_.reset();
  ResetRun();
  boxes_->shown.clear();
  MainWindow& again = Start();
  Cast(again, "Second Run");
  EXPECT_EQ(again.GetChartCount(), 1);
  EXPECT_EQ(QuietableBoxes(), 0);
  for (const MessageRequest& m : boxes_->shown) ADD_FAILURE() << m.title << ": " << m.prompt;
  EXPECT_TRUE(EphemerisFilesUnderHome().empty());
}

}  // namespace
}  // namespace hy
