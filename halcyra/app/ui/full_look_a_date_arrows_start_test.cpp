// The date arrows of the three entry windows, on the real start-up with a fresh HALCYRA_HOME,
// driven as a user drives them: a click into the name, then a click on the year's up arrow.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <functional>
#include <string>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/subsidiary/ui/subsidiary_dialog.h"
#include "tests/activate_window.h"
#include "tests/arrow_point.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

using test::Activate;

class FullLookADateArrowsStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    if (window_) window_->SkipUnsavedCheck = true;
    ProgramRunTest::TearDown();
  }
  void Start() {
    ASSERT_TRUE(StartInstalled());
    Activate(*window_);
  }
  // A press, what the window does meanwhile, the release.
  static void HandClick(QWidget* control, QPoint at) {
    QTest::mousePress(control, Qt::LeftButton, Qt::NoModifier, at);
    test::RunQueued();
    QTest::mouseRelease(control, Qt::LeftButton, Qt::NoModifier, at);
  }
  // A click on the up arrow of a date field: a spin box's upper half, or a button of its own.
  static void ClickUpArrow(QWidget* arrow) {
    ASSERT_NE(arrow, nullptr);
    HandClick(arrow, test::DateArrowPoint(arrow));
  }
  // The click into the name field, the year's up arrow: the date one year on, with the focus, and
  // only the year selected, also once the event loop has run.
  static void StepTheYear(QWidget* name, QLineEdit* date, QWidget* year_up) {
    ASSERT_TRUE(name && date && year_up);
    HandClick(name, name->rect().center());
    ASSERT_TRUE(name->hasFocus() || name->isAncestorOf(QApplication::focusWidget()));
    const QString before = date->text();
    const QString year = before.mid(before.lastIndexOf(' ') + 1);
    ClickUpArrow(year_up);
    test::RunQueued();
    const QString after = date->text();
    EXPECT_EQ(after.mid(after.lastIndexOf(' ') + 1), QString::number(year.toInt() + 1)) << after.toStdString();
    EXPECT_TRUE(date->hasFocus()) << "the date has no focus";
    EXPECT_EQ(date->selectedText(), QString::number(year.toInt() + 1));
  }
};

TEST_F(FullLookADateArrowsStartTest, TheYearArrowSelectsTheYearInEveryEntryWindow) {
  ASSERT_NO_FATAL_FAILURE(Start());
  bool entry_seen = false;
  SetAtlasModalRunner([&](QDialog& d) {
    if (d.objectName() != "ChartEntry") return 0;
    entry_seen = true;
    Activate(d);
    d.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
    SCOPED_TRACE("chart entry");
    StepTheYear(d.findChild<QLineEdit*>("ChartName"), d.findChild<QLineEdit*>("ChartDate"),
                d.findChild<QSpinBox*>("udDate2"));
    d.reject();
    return 0;
  });
  window_->Action("ChartCreate")->trigger();
  EXPECT_TRUE(entry_seen);

  test::CastThroughChartNew(*window_, {"Natal", "1 Jan 2000", "12:00", "0:00"});
  window_->SelectSingleChart(1);
  window_->Action("ChartProgressed")->trigger();
  SubsidiaryDialog& derived = SubsidEntry();
  ASSERT_TRUE(derived.isVisible());
  Activate(derived);
  {
    SCOPED_TRACE("derived chart");
    StepTheYear(derived.findChild<QComboBox*>("cmbEventName"), derived.findChild<QLineEdit*>("ChartDate"),
                derived.findChild<QSpinBox*>("udDate2"));
  }
  derived.close();

  bool events_seen = false;
  SetAtlasModalRunner([&](QDialog& d) {
    if (d.objectName() != "EventEntry") return 0;
    events_seen = true;
    Activate(d);
    d.findChild<QPushButton*>("btnAdd")->click();
    SCOPED_TRACE("life events");
    StepTheYear(d.findChild<QLineEdit*>("ChartName"), d.findChild<QLineEdit*>("ChartDate"),
                d.findChild<QWidget*>("udDate2Up"));
    d.reject();
    return 0;
  });
  window_->Action("ChartEditEvents")->trigger();
  EXPECT_TRUE(events_seen);
}

}  // namespace
}  // namespace hy
