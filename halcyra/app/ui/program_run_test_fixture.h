#pragma once
// What the tests that start the whole program share: a fresh HALCYRA_HOME, a message back end that
// answers every box with its default button (ticking its check box), the program's reset of a run
// before and after, and a picture of a window on request.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_start.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/dynamic/dynamic_extra_points.h"
#include "halcyra/dynamic/ui/dynamic_events_window.h"
#include "halcyra/dynamicviews/ui/dynamic_entry_dialog.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/foundation/user_files_setup.h"
#include "halcyra/userfiles/ui/file_manager_dialog.h"
#include "platform/message_backend.h"
#include "tests/test_support.h"

namespace hy::test {

class AnsweringBackend : public RecordingMessageBackend {
 public:
  MessageAnswer Show(const MessageRequest& request) override {
    shown.push_back(request);
    // A queued answer is the user's; otherwise the default button, with any tick box ticked.
    if (!answers.empty()) {
      const MessageAnswer queued = answers.front();
      answers.pop_front();
      return queued;
    }
    MessageAnswer answer;
    answer.button = DefaultButtonOfStyle(request.style);
    answer.ticked = !request.check_text.empty();
    return answer;
  }
};

class ProgramRunTest : public TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    auto backend = std::make_unique<AnsweringBackend>();
    boxes_ = backend.get();
    SetMessageBackend(std::move(backend));
    ResetProgramRun();
    ResetFeatureHooks();
    MigrateFinalPauseMs() = 0;
  }
  void TearDown() override {
    window_.reset();
    SetAtlasModalRunner({});
    ResetFeatureHooks();
    ResetProgramRun();
    TempHomeTest::TearDown();
  }
  // What a test before this one may have installed and left behind (InstallFeatures among it):
  // each test starts from the program's own start-up, whatever ran before it.
  static void ResetFeatureHooks() {
    DynamicSelectionOpener() = nullptr;
    delete DynamicEventsWindowInstance();
    DynamicPointSelections() = {};  // the dynamic report's point selections start empty
  }
  // The program started as a user starts it, every feature installed; a start that stops is a
  // failure of the test, with the reason the start gave.
  bool StartInstalled() {
    InstallFeatures();
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    EXPECT_TRUE(window_) << stop;
    return window_ != nullptr;
  }
  AnsweringBackend* boxes_ = nullptr;
  std::unique_ptr<MainWindow> window_;
};

// Casts a chart through Chart > New as a user does, with the automatic atlas look-up off: the fields
// given are typed in, the others keep the entry dialog's defaults (the default place among them).
struct NewChartFields {
  QString name, date, time, zone;
};
inline void CastThroughChartNew(MainWindow& window, const NewChartFields& fields) {
  SetAtlasModalRunner([fields](QDialog& dialog) {
    dialog.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
    auto fill = [&dialog](const char* field, const QString& text) {
      if (!text.isEmpty()) dialog.findChild<QLineEdit*>(field)->setText(text);
    };
    fill("ChartName", fields.name);
    fill("ChartDate", fields.date);
    fill("ChartTime", fields.time);
    fill("TimezoneEntry", fields.zone);
    dialog.findChild<QPushButton*>("OK_Command")->click();
    return 0;
  });
  window.Action("ChartCreate")->trigger();
  SetAtlasModalRunner({});
}

// Writes the chart file `path` with two natal charts at Greenwich for the chart commands: "Ann
// Abbot" and "Bob Burns", both of 1 Jan 1970 at noon. False when it cannot be written.
inline bool WriteTwoChartFile(const std::string& path) {
  OpenChartFileEntry e;
  for (const char* name : {"Ann Abbot", "Bob Burns"}) {
    ChartListEntry c;
    c.Record.ChartType = c.Record.Method = 1;
    c.Record.Details.Name = name;
    c.Record.Details.Moment = {1970, 1, 1, 12, 0, 0};
    c.Record.Details.Place = "Greenwich";
    c.Record.Details.Latitude = 51.48f;
    c.Record.HouseSystem = HouseSystemCode::kPlacidus;
    c.Record.Zodiac = ZodiacCode::kTropical;
    c.Record.Coordinates = CoordinateCode::kGeocentric;
    e.Charts.push_back(c);
  }
  return SaveChartFile(path, ChartFileFormat::kCurrent, e);
}

// Answers the next File Management window as the user does: `act` first (when given), then the
// entry `entry` selected and Select pressed, or Cancel when `entry` is empty. `shown` is set
// once the window has shown. The window must be installed (InstallUserFiles).
inline void AnswerFileManager(const std::string& entry, bool* shown = nullptr,
                              std::function<void(FileManagerDialog&)> act = {}) {
  QTimer::singleShot(0, [entry, shown, act] {
    auto* d = dynamic_cast<FileManagerDialog*>(QApplication::activeModalWidget());
    if (!d) {
      ADD_FAILURE() << "no File Management window";
      return;
    }
    if (shown) *shown = true;
    if (act) act(*d);
    if (!entry.empty()) {
      const std::vector<std::string> names = d->FileNames();
      for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == entry) d->SetSelectedIndex(static_cast<int>(i));
      }
      if (d->SelectedEntry() == entry) {
        d->findChild<QPushButton*>("OKButton")->click();
        return;
      }
      ADD_FAILURE() << entry << " is not listed in " << d->Folder();
    }
    d->findChild<QPushButton*>("CancelButton")->click();
  });
}

// A click on an Extra row of the dynamic selection, as the user reaches the extra-point selections
// (row 5 transiting, 6 progressed, 7 radix): Dynamic > Transits & Progressions on the current
// chart, the events that use the row ticked, then the click, which opens File Management on the
// row's files (answer it before). The selection is hidden again after.
inline void ClickDynamicExtraRow(MainWindow& window, int row) {
  window.Action("DynTransits")->trigger();
  DynamicEntryDialog* d = DynamicEntryInstance();
  ASSERT_NE(d, nullptr) << "no dynamic selection";
  d->CheckDyn(row == 6 ? 5 : 1)->setChecked(true);  // progressions to radix, else transits to radix
  ASSERT_TRUE(d->SelectionFile(row)->isEnabled());
  d->SelectionFile(row)->showPopup();
  d->hide();
}

// The access letters a window's given captions share, each group all the controls that share one:
// the chart view's "P&ages..." and "&Animate" share A, "&Wheel Style..." and "S&wap" share W. The
// letter then moves the focus between the two buttons and clicks neither (ChartViewTest checks it).
inline const std::vector<QStringList>& LettersSharedByDesign() {
  static const std::vector<QStringList> groups = {{"P&ages...", "&Animate"}, {"&Wheel Style...", "S&wap"}};
  return groups;
}

// Saves a picture of the window when HY_SCREENSHOT_DIR names a folder (for looking at it).
inline void Screenshot(QWidget& w, const char* name) {
  const char* dir = std::getenv("HY_SCREENSHOT_DIR");
  if (!dir) return;
  QApplication::processEvents();
  w.grab().save(QString::fromUtf8(dir) + "/" + name);
}

}  // namespace hy::test
