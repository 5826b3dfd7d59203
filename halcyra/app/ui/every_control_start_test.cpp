// Controls doing what they say, started as a user starts the program on a fresh HALCYRA_HOME: no two
// controls of a window or items of a menu share a keyboard accelerator, and Chart > New casts a
// natal chart whatever the entry window showed before.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

#include <set>
#include <string>
#include <vector>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/asteroids.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartfiles/ui/chart_database_dialog.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/ui/window_lifetime.h"
#include "halcyra/program/chart_commands.h"
#include "halcyra/program/main_settings.h"

namespace hy {
namespace {

class EveryControlStartTest : public test::ProgramRunTest {
 protected:
  MainWindow& Start() {
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    EXPECT_TRUE(window_) << stop;
    return *window_;
  }
  static std::string Joined(const std::vector<std::string>& clashes) {
    std::string all;
    for (const auto& c : clashes) all += c + "\n";
    return all;
  }
};

TEST_F(EveryControlStartTest, NoAcceleratorIsSharedAmongAWindowsControls) {
  MainWindow& w = Start();
  std::vector<std::string> clashes = DuplicateAccelerators(&w, test::LettersSharedByDesign());

  // The chart-entry window, as Chart > New shows it: its Comments and OK More share M, as the window
  // gives them.
  std::vector<QStringList> entry_shared = test::LettersSharedByDesign();
  entry_shared.push_back({"Co&mments...", "OK &More"});
  SetAtlasModalRunner([&clashes, &entry_shared](QDialog& dialog) {
    for (auto& c : DuplicateAccelerators(&dialog, entry_shared)) clashes.push_back(c);
    dialog.findChild<QPushButton*>("CancelButton")->click();
    return 0;
  });
  w.Action("ChartCreate")->trigger();
  SetAtlasModalRunner({});

  // The Chart Database, as Chart > Open shows it, with its pop-up menus.
  w.Action("ChartOpen")->trigger();
  ASSERT_TRUE(ChartDBLoaded());
  // Its buttons' pop-up menu, in the group each button shows.
  std::set<std::string> db;
  // Its buttons share C, P, V and O, as the window gives them.
  std::vector<QStringList> shared = test::LettersSharedByDesign();
  shared.insert(shared.end(), {{"&Cancel", "&Copy...", "&Clear"},
                               {"&Preview", "&Print Details..."},
                               {"Open+&View", "Edit E&vents..."},
                               {"&Open...", "Edit C&omments..."}});
  for (int mode = 0; mode < 4; ++mode) {
    ChartDB().SetPopupMenuMode(mode);
    for (auto& c : DuplicateAccelerators(&ChartDB(), shared)) db.insert(c);
  }
  clashes.insert(clashes.end(), db.begin(), db.end());

  // Every other window the program has built so far.
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top == &w || top == &ChartDB() || qobject_cast<QMenu*>(top)) continue;
    for (auto& c : DuplicateAccelerators(top, entry_shared)) clashes.push_back(c);
  }
  // No window's controls share a letter, but those whose given captions share one (items of one
  // menu may, as the menus give them).
  EXPECT_TRUE(clashes.empty()) << Joined(clashes);
}

// The checker itself: a clash between a button and a menu's items is found, "&&" is no accelerator,
// and captions given as sharing a letter are let through.
TEST_F(EveryControlStartTest, TheAcceleratorCheckFindsAClash) {
  QDialog d;
  d.setWindowTitle("Probe");
  auto* a = new QPushButton("&Open...", &d);
  auto* b = new QPushButton("Edit C&omments...", &d);
  auto* c = new QPushButton("Save && &Close", &d);
  a->move(0, 0);
  b->move(0, 40);
  c->move(0, 80);
  const auto clashes = DuplicateAccelerators(&d);
  ASSERT_EQ(clashes.size(), 1u) << Joined(clashes);
  EXPECT_NE(clashes[0].find("Alt+O"), std::string::npos) << clashes[0];
  // Those two captions given as sharing their letter are no clash, in either order; a group that
  // names other captions excuses nothing.
  EXPECT_TRUE(DuplicateAccelerators(&d, {{"Edit C&omments...", "&Open..."}}).empty());
  EXPECT_EQ(DuplicateAccelerators(&d, {{"&Open...", "&Other..."}}).size(), 1u);
}

TEST_F(EveryControlStartTest, ChartNewCastsNatalAfterAnEventChart) {
  MainWindow& w = Start();
  // The Now button makes a transit chart, an event.
  SetAtlasModalRunner([](QDialog& dialog) {
    dialog.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
    dialog.findChild<QPushButton*>("NowButton")->click();
    dialog.findChild<QPushButton*>("OK_Command")->click();
    return 0;
  });
  w.Action("ChartCreate")->trigger();
  SetAtlasModalRunner({});
  ASSERT_EQ(w.GetChartCount(), 1);
  EXPECT_EQ(ChartTable(SlotOfRow(1)).Record.EventType, EventType::kEvent);

  // Chart > New for a birth: natal, with no event type carried over.
  test::CastThroughChartNew(w, {"Ada Lovelace", "10 Dec 1815", "12:00 pm", ""});
  ASSERT_EQ(w.GetChartCount(), 2);
  const ChartRecord& natal = ChartTable(SlotOfRow(2)).Record;
  EXPECT_EQ(natal.EventType, EventType::kUnspecified);
  EXPECT_EQ(natal.ChartType, ChartType::kNatal);

  // The chart list shows every text whole: a column is as wide as its texts.
  auto* list = w.findChild<QTreeWidget*>("lvCharts");
  ASSERT_NE(list, nullptr);
  for (int row = 0; row < list->topLevelItemCount(); ++row)
    for (int c = 0; c < list->columnCount(); ++c) {
      const QString text = list->topLevelItem(row)->text(c);
      EXPECT_GE(list->columnWidth(c), list->fontMetrics().horizontalAdvance(text)) << text.toStdString();
    }

  // A type the user picks stays, also over the name rule ("Transit" in a name makes an event).
  SetAtlasModalRunner([](QDialog& dialog) {
    dialog.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
    auto* type = dialog.findChild<QComboBox*>("cmbEventType");
    type->setCurrentIndex(EventType::kFemale);
    auto* name = dialog.findChild<QLineEdit*>("ChartName");
    name->setFocus();
    name->setText("Transit Jones");
    dialog.findChild<QPushButton*>("OK_Command")->setFocus();
    dialog.findChild<QPushButton*>("OK_Command")->click();
    return 0;
  });
  w.Action("ChartCreate")->trigger();
  SetAtlasModalRunner({});
  ASSERT_EQ(w.GetChartCount(), 3);
  EXPECT_EQ(ChartTable(SlotOfRow(3)).Record.EventType, EventType::kFemale);
}

// The asteroid selection the reports read on a fresh home is shipped, and every asteroid in it is
// one the installed ephemeris computes.
TEST_F(EveryControlStartTest, TheShippedAsteroidSelectionIsReadAndComputed) {
  Start();
  std::string title;
  std::int32_t count = 0;
  bool failed = true;
  const std::string path = FolderPath(kFolderPointsColors) + TrimBlanks(MainSettings().AstFileName) + ".ast";
  ReadAsteroidFile(path, title, count, failed);
  ASSERT_FALSE(failed) << path;
  ASSERT_GE(count, 5);
  for (int i = 1; i <= count; ++i) {
    SCOPED_TRACE(Asteroids().AsteroidNames[static_cast<std::size_t>(i)]);
    const BodyPosition p = CalcBodySwiss(2451545.0, 0.0, 1, Asteroids().AsteroidNumbers[static_cast<std::size_t>(i)]);
    EXPECT_GE(p.Longitude, 0.0);
  }
  for (const auto& m : boxes_->shown) EXPECT_EQ(m.prompt.find("asteroid"), std::string::npos) << m.prompt;
}

}  // namespace
}  // namespace hy
