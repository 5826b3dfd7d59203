/*
 * Drives the dialog without exec(), finding its controls by object name and reading the result
 * from WorkingRule() or the shared exchange. The cases cover OK against Cancel, a date that cannot
 * be parsed, and the stored form of a rule.
 */
#include "halcyra/tasks/ui/start_date_dialog.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <QTest>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include "halcyra/foundation/date_parse.h"
#include "halcyra/tasks/task_dates.h"
#include "platform/message_backend.h"
#include "tests/test_support.h"

namespace hy {
namespace {

// A picture of the window when HY_SCREENSHOT_DIR names a folder (for looking at it).
void Shoot(QWidget& w, const char* name) {
  if (const char* dir = std::getenv("HY_SCREENSHOT_DIR")) w.grab().save(QString::fromUtf8(dir) + "/" + name);
}

class StartDateDialogTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    // The exchange and the radix date are shared by the whole process, so they are set before each
    // test to keep one case from feeding the next.
    StartRuleExchange() = TaskDateRule{};
    SetDate(1985, 3, 20, DynamicRadixDate());
  }
  void TearDown() override {
    StartRuleExchange() = TaskDateRule{};
    TempHomeTest::TearDown();
  }
};

TEST_F(StartDateDialogTest, TheRuleComesBackOnlyThroughOk) {
  StartRuleExchange().Kind = 0;
  SetDate(2020, 5, 1, StartRuleExchange().BaseDate);
  {
    StartDateDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "Report Start Date");
    EXPECT_TRUE(dialog.findChild<QRadioButton*>("optDate0")->isChecked());
    // Called directly in place of a button click; the scope then ends, and the next dialog starts
    // from the rule handed back here.
    dialog.Ok();
  }
  EXPECT_EQ(StartRuleExchange().Kind, 1);

  // Relative to now, one month on: the box shows what the rule gives; Cancel hands nothing back.
  const TaskDateRule handed_in = StartRuleExchange();
  StartDateDialog dialog;
  dialog.findChild<QRadioButton*>("optDate1")->setChecked(true);
  // A real click is needed: the box listens to clicked, which setChecked does not send. The radio
  // buttons are heard through toggled, so setChecked is enough for them.
  dialog.findChild<QCheckBox*>("chkAdjust")->click();
  dialog.findChild<QSpinBox*>("txtAdjust")->setValue(1);
  auto* unit = dialog.findChild<QComboBox*>("cmbAdjust");
  unit->setCurrentIndex(1);
  // Setting the index from code does not send activated, the signal the box writes the unit on, so
  // the test sends it.
  emit unit->activated(1);
  const TaskDateRule& rule = dialog.WorkingRule();
  // The second option has index 1 and is stored as kind 2.
  EXPECT_EQ(rule.Kind, 2);
  EXPECT_EQ(rule.AdjustCount, 1);
  EXPECT_EQ(rule.AdjustUnit, 1);
  EXPECT_EQ(dialog.findChild<QLineEdit*>("txtDate")->text().toStdString(),
            DateText(ResolveTaskDate(rule, DynamicRadixDate()), 0));
  EXPECT_FALSE(dialog.findChild<QLineEdit*>("txtDate")->isEnabled());
  Shoot(dialog, "start_date_dialog.png");
  // Relative to the radix chart: the date comes from the radix chart, not from the typed date.
  dialog.findChild<QRadioButton*>("optDate2")->setChecked(true);
  EXPECT_EQ(dialog.findChild<QLineEdit*>("txtDate")->text().toStdString(),
            DateText(ResolveTaskDate(dialog.WorkingRule(), DynamicRadixDate()), 0));
  dialog.reject();
  EXPECT_EQ(StartRuleExchange(), handed_in);
}

TEST_F(StartDateDialogTest, ABadDateIsRefusedAndTheRuleKeepsItsDate) {
  SetDate(2020, 5, 1, StartRuleExchange().BaseDate);
  StartDateDialog dialog;
  auto* date = dialog.findChild<QLineEdit*>("txtDate");
  date->setText("45 Foo 2020");
  QTest::keyClick(date, Qt::Key_Return);
  ASSERT_FALSE(messages().shown.empty());
  EXPECT_EQ(messages().shown.back().title, "Error in Date");
  // Nothing has gone through Ok, so the exchange still holds 1 May 2020 to compare with.
  EXPECT_EQ(dialog.WorkingRule().BaseDate, StartRuleExchange().BaseDate);
  date->setText("3 Feb 2021");
  QTest::keyClick(date, Qt::Key_Return);
  EXPECT_EQ(dialog.WorkingRule().BaseDate.Year, 2021);
  EXPECT_EQ(dialog.WorkingRule().BaseDate.Month, 2);
  EXPECT_EQ(dialog.WorkingRule().BaseDate.Day, 3);
}

TEST_F(StartDateDialogTest, TheStoredBytesOfARuleRoundTrip) {
  TaskDateRule rule;
  rule.Kind = 3;
  SetDate(1999, 12, 31, rule.BaseDate);
  SetTime(23, 59, 58, rule.BaseDate);
  rule.GoToPeriod = 4;
  // A negative count shows that the sign survives storage.
  rule.AdjustCount = -12;
  rule.AdjustUnit = 2;
  const std::string bytes = StoreTaskDateRule(rule);
  ASSERT_EQ(bytes.size(), 12u);
  EXPECT_EQ(LoadTaskDateRule(bytes), rule);
  // Bytes of the wrong length give a default rule instead of a partly filled one.
  EXPECT_EQ(LoadTaskDateRule("short"), TaskDateRule{});
}

}  // namespace
}  // namespace hy
