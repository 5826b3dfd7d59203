// Chart files and the windows round them as a user meets them on a fresh HALCYRA_HOME: the Chart
// Database's Send/Add menu, its life-events box under a newly created (empty) chart file, the
// life-events editor at its least size, and the Interpretations window opened again after it was
// closed maximised.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>

#include <string>
#include <vector>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/chartfiles/chart_database.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/chartfiles/ui/chart_database_dialog.h"
#include "halcyra/chartfiles/ui/life_events_editor.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/interps/ui/interps_window.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/userfiles/ui/file_manager_dialog.h"
#include "halcyra/userfiles/ui/new_file_dialog.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class ChartFilesSecondLookStart : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    SetAtlasModalRunner({});
    DestroyInterps();
    ResetChartDB();
    test::ProgramRunTest::TearDown();
    InstalledMainWindowCommands() = {};
  }
  MainWindow& Start() {
    InstallFeatures();
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    EXPECT_TRUE(window_) << stop;
    window_->SkipUnsavedCheck = true;
    return *window_;
  }
  // The current chart file of a fresh home ("My Family") with one natal chart holding two life
  // events, as Chart > Open lists it.
  static bool WriteFamilyFileWithEvents() {
    OpenChartFileEntry file;
    ChartListEntry c;
    c.Record.ChartType = c.Record.Method = 1;
    c.Record.Details.Name = "Ann Abbot";
    c.Record.Details.Moment = {1970, 1, 1, 12, 0, 0};
    c.Record.Details.Place = "Greenwich";
    c.Record.Details.Latitude = 51.48f;
    for (const char* name : {"Wedding", "First job"}) {
      ChartEvent e;
      e.Details.Name = name;
      e.Details.Moment = {1995, 6, 1, 12, 0, 0};
      e.Details.Place = "Greenwich";
      c.Events.push_back(e);
    }
    file.Charts.push_back(c);
    return SaveChartFile(FolderPath(kFolderCharts) + "My Family.HYcht", ChartFileFormat::kCurrent, file);
  }
};

class DeepLookASendMenuStartTest : public ChartFilesSecondLookStart {};

// F3, Send/Add...: the e-mail and export entries share S and A, as the menu gives them.
TEST_F(DeepLookASendMenuStartTest, TheExportEntriesTakeSAndALikeTheEmailEntries) {
  MainWindow& w = Start();
  ASSERT_TRUE(WriteFamilyFileWithEvents());
  w.Action("ChartOpen")->trigger();
  ASSERT_TRUE(ChartDBLoaded());
  ChartDatabaseDialog& db = ChartDB();
  auto* send = db.findChild<QPushButton*>("btnExport");
  ASSERT_TRUE(send->isEnabled()) << "no chart selected";
  send->click();
  auto* menu = db.findChild<QMenu*>("mnuP");
  ASSERT_TRUE(menu->isVisible());
  std::vector<std::string> shown;
  for (QAction* a : menu->actions()) {
    if (a->isVisible()) shown.push_back(a->isSeparator() ? "-" : a->text().toStdString());
  }
  menu->hide();
  const std::vector<std::string> expected = {"Email &Selected Charts Only...", "Email &All Charts...",
                                             "Export &Selected Charts...", "Export &All Charts...",
                                             "Add to &Birthday Reminders..."};
  EXPECT_EQ(shown, expected);
}

class DeepLookAEmptyFileStartTest : public ChartFilesSecondLookStart {};

// F3 on a file whose chart has life events, then File... > Create... a new file: the new, empty
// file lists no chart, and nothing of the other file's chart stays in the panes beside the list.
TEST_F(DeepLookAEmptyFileStartTest, ANewChartFileShowsNoEventsOrCommentsOfTheFileBefore) {
  MainWindow& w = Start();
  ASSERT_TRUE(WriteFamilyFileWithEvents());
  w.Action("ChartOpen")->trigger();
  ASSERT_TRUE(ChartDBLoaded());
  ChartDatabaseDialog& db = ChartDB();
  auto* events = db.findChild<QListWidget*>("lstEvents");
  auto* rows = db.findChild<QTreeView*>("lstPrimary");
  ASSERT_EQ(rows->model()->rowCount(), 1);
  ASSERT_EQ(events->count(), 2);
  EXPECT_TRUE(events->item(0)->text().contains("Wedding"));

  test::AnswerFileManager("Empty.HYcht", nullptr, [](FileManagerDialog& d) {
    QTimer::singleShot(0, [] {
      NewFileWindow().NameField()->setText("Empty");
      NewFileWindow().findChild<QPushButton*>("OKButton")->click();
    });
    d.findChild<QPushButton*>("CreateButton")->click();
  });
  db.findChild<QPushButton*>("FileButton")->click();
  ASSERT_EQ(db.ListFilePath(), FolderPath(kFolderCharts) + "Empty.HYcht");
  EXPECT_EQ(rows->model()->rowCount(), 0);
  EXPECT_EQ(events->count(), 0) << events->item(0)->text().toStdString();
  EXPECT_EQ(db.findChild<QPlainTextEdit*>("Memo")->toPlainText().toStdString(), "");
}

class DeepLookALifeEventsSizeStartTest : public ChartFilesSecondLookStart {};

// The captions of the shown buttons, check boxes and labels of `window` that are cut short.
std::vector<std::string> CutCaptions(QWidget& window) {
  std::vector<std::string> cut;
  for (QWidget* w : window.findChildren<QWidget*>()) {
    if (!w->isVisible()) continue;
    if (auto* b = qobject_cast<QPushButton*>(w); b && !b->text().isEmpty()) {
      // The caption within the style's contents area of the button.
      QStyleOptionButton option;
      option.initFrom(b);
      option.text = b->text();
      option.rect = b->rect();
      const QRect inside = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
      const int needed = b->fontMetrics().size(Qt::TextShowMnemonic, b->text()).width();
      if (inside.width() < needed) cut.push_back(b->text().toStdString());
    } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
      if (c->width() < c->sizeHint().width()) cut.push_back(c->text().toStdString());
    } else if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty() && !l->wordWrap()) {
      if (l->width() < l->fontMetrics().size(Qt::TextShowMnemonic, l->text()).width())
        cut.push_back(l->text().toStdString());
    }
  }
  return cut;
}

// Ctrl+Shift+N on a cast chart, the window brought to its least size: every caption is whole.
TEST_F(DeepLookALifeEventsSizeStartTest, AtItsLeastSizeEveryCaptionIsWhole) {
  MainWindow& w = Start();
  test::CastThroughChartNew(w, {"Events", "10 Dec 1990", "12:00", "GMT"});
  ASSERT_EQ(w.GetChartCount(), 1);
  bool opened = false;
  QSize least;
  std::vector<std::string> cut;
  SetAtlasModalRunner([&](QDialog& dialog) {
    auto* editor = qobject_cast<LifeEventsEditor*>(&dialog);
    if (!editor) return 0;
    opened = true;
    editor->AddNew();  // an event shown: every field and button enabled
    editor->show();
    least = editor->minimumSize();
    editor->resize(least);
    editor->layout()->activate();
    QApplication::processEvents();
    test::Screenshot(*editor, "life-events-least-size.png");
    cut = CutCaptions(*editor);
    editor->hide();
    return 0;
  });
  w.Action("ChartEditEvents")->trigger();
  ASSERT_TRUE(opened);
  EXPECT_EQ(least, QSize(596, 424));
  EXPECT_TRUE(cut.empty()) << "cut: " << ::testing::PrintToString(cut);
}

class DeepLookAInterpsReopenStartTest : public ChartFilesSecondLookStart {};

// Interps > View..., maximised, Escape; Interps > View... again: back at its place and size, not
// maximised (the screen's size); and so after a second round.
TEST_F(DeepLookAInterpsReopenStartTest, ClosedMaximisedItReopensAtItsPlaceAndSize) {
  MainWindow& w = Start();
  w.Action("HelpInterp")->trigger();
  ASSERT_TRUE(InterpsExists());
  Interps& interps = TheInterps();
  ASSERT_TRUE(interps.isVisible());
  const QRect first = interps.geometry();
  ASSERT_FALSE(interps.isMaximized());
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    interps.showMaximized();
    ASSERT_TRUE(interps.isMaximized());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&interps, &escape);
    ASSERT_FALSE(interps.isVisible());
    w.Action("HelpInterp")->trigger();
    ASSERT_TRUE(interps.isVisible());
    EXPECT_FALSE(interps.isMaximized());
    // At its place, at its stored size (widened only as far as the item lists shown need).
    EXPECT_EQ(interps.geometry().topLeft(), first.topLeft());
    EXPECT_LE(interps.width(), first.width());
    EXPECT_LE(interps.height(), first.height());
  }
}

}  // namespace
}  // namespace hy
