// The same dynamic selection gives the same radix points before and after the teacher's settings:
// a user's saved selection whose radix row names no file (the user's own current radix points)
// runs, the teacher's package is loaded and a selection naming the "plan&ch" radix points runs
// under it, and back on the user's settings the user's selection gives its first points and events
// again. A run reads a named radix file each time and leaves it as the
// current radix points; those are each side's own, and switching back restores the user's.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QPushButton>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/dynamic/ui/dynamic_events_window.h"
#include "halcyra/dynamicviews/ui/dynamic_entry_dialog.h"
#include "halcyra/userfiles/teacher_package.h"

namespace hy {
namespace {

class TeacherSettingsDynamicStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    if (UseTeacherSettings()) SwitchTeacherSettings(false);
    delete DynamicEntryInstance();
    ProgramRunTest::TearDown();
  }
  struct Run {
    int events = 0, radix = 0;
  };
  // Dynamic > Transits & Progressions with the saved selection `name` (a new one saved under it
  // first, its radix row set to `radix_file` (its first entry, the program's own points, when
  // empty), when it is not listed), then View.
  Run RunSelection(MainWindow& w, const QString& name, const QString& radix_file) {
    w.Action("DynTransits")->trigger();
    DynamicEntryDialog* d = DynamicEntryInstance();
    EXPECT_NE(d, nullptr);
    if (!d) return {};
    const int listed = d->SetupList()->findText(name);
    if (listed >= 0) {
      d->SetupList()->setCurrentIndex(listed);
    } else {
      auto* radix = d->findChild<QComboBox*>("SelectionFile3");
      const int at = radix_file.isEmpty() ? 0 : radix->findText(radix_file);
      EXPECT_GE(at, 0) << radix_file.toStdString();
      radix->setCurrentIndex(at);
      EXPECT_TRUE(d->SaveSelectionAs(name));
    }
    d->OKButton()->click();
    DynamicReportClass& report = DynamicReport(0);
    return {report.TranEvents(), report.PointSet().RadixPointCount()};
  }
};

TEST_F(TeacherSettingsDynamicStartTest, TheSameSelectionGivesTheSameRadixPointsAfterTheTeachersSettings) {
  InstallFeatures();  // as main.cpp does
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Student Client"});
  ASSERT_EQ(w.GetChartCount(), 1);

  // The user's own selection: the current radix points, the ten bodies with the Ascendant and
  // Midheaven of a new user's run.
  const Run before = RunSelection(w, "Mine", "");
  EXPECT_EQ(before.radix, 12);
  ASSERT_GT(before.events, 100);

  // The teacher's settings, and a run there with the "plan&ch" radix points (Chiron and the nodes
  // besides).
  std::string zip, error;
  ASSERT_TRUE(CreateTeacherPackage("Class", {}, zip, error)) << error;
  ASSERT_TRUE(LoadTeacherSettings(zip, error)) << error;
  ASSERT_TRUE(SwitchTeacherSettings(true));
  const Run teacher = RunSelection(w, "Class plan&ch", "plan&ch");
  EXPECT_EQ(teacher.radix, 15);

  // Back on the user's settings: the same selection, the same points and events.
  ASSERT_TRUE(SwitchTeacherSettings(false));
  const Run after = RunSelection(w, "Mine", "");
  EXPECT_EQ(after.radix, before.radix);
  EXPECT_EQ(after.events, before.events);
  // And once more after a second switch there and back.
  ASSERT_TRUE(SwitchTeacherSettings(true));
  ASSERT_TRUE(SwitchTeacherSettings(false));
  EXPECT_EQ(RunSelection(w, "Mine", "").radix, before.radix);
}

}  // namespace
}  // namespace hy
