// The option frame the prenatal and rising/setting families share, on the real start-up with a
// fresh HALCYRA_HOME, driven as a user drives it: the choice clicked in either family is still
// there when the family is chosen again, after the window was quit (Escape or Quit) or after
// another family was shown in it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <string>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/subsidiary/ui/subsidiary_dialog.h"

namespace hy {
namespace {

class FullLookFaultSexFrameStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    if (window_) window_->SkipUnsavedCheck = true;
    ProgramRunTest::TearDown();
  }
  void Start() {
    ASSERT_TRUE(StartInstalled());
    window_->show();
  }
};

// Chart > Rising/Setting..., a horizon clicked; the window left by Escape, by Quit, or by
// Chart > Prenatal... in its place; Chart > Rising/Setting... again: the horizon clicked. The same
// for the subject's sex of the prenatal family.
TEST_F(FullLookFaultSexFrameStartTest, TheChoiceClickedIsKeptWhenTheWindowIsLeftAndOpenedAgain) {
  ASSERT_NO_FATAL_FAILURE(Start());
  test::CastThroughChartNew(*window_, {"Natal", "1 Jan 2000", "12:00", "0:00"});
  SubsidiaryDialog& derived = SubsidEntry();
  auto male = [&] { return derived.findChild<QRadioButton*>("OptionMale"); };
  auto female = [&] { return derived.findChild<QRadioButton*>("OptionFemale"); };
  struct Family {
    const char* command;  // the Chart menu's command
    const char* other;    // the family chosen in its place
    const char* title;    // the frame's caption
    const char* choices[2];
  };
  const Family families[] = {{"ChartRise", "ChartPreNatal", "&Rise/Set Type", {"True Altitude", "Visual"}},
                             {"ChartPreNatal", "ChartRise", "&Sex of Subject", {"Female", "Male"}}};
  struct Leave {
    const char* how;
    std::function<void(const Family&)> act;
  };
  const Leave leaves[] = {
      {"Escape", [&](const Family&) { QTest::keyClick(&derived, Qt::Key_Escape); }},
      {"Quit", [&](const Family&) { QTest::mouseClick(derived.findChild<QPushButton*>("CancelButton"), Qt::LeftButton); }},
      {"another family", [&](const Family& f) { window_->Action(f.other)->trigger(); }},
  };
  for (const Family& f : families) {
    for (const Leave& leave : leaves) {
      for (const char* choice : f.choices) {
        SCOPED_TRACE(std::string(f.command) + ", " + choice + ", left by " + leave.how);
        window_->Action(f.command)->trigger();
        ASSERT_TRUE(derived.isVisible());
        ASSERT_EQ(derived.findChild<QGroupBox*>("FrameSex")->title(), f.title);
        QRadioButton* option = male()->text() == choice ? male() : female();
        ASSERT_EQ(option->text(), choice);
        QTest::mouseClick(option, Qt::LeftButton, Qt::NoModifier, QPoint(8, option->height() / 2));
        ASSERT_TRUE(option->isChecked());

        leave.act(f);
        if (std::string(leave.how) != "another family") EXPECT_FALSE(derived.isVisible());

        window_->Action(f.command)->trigger();
        ASSERT_EQ(derived.findChild<QGroupBox*>("FrameSex")->title(), f.title);
        EXPECT_EQ((male()->isChecked() ? male() : female())->text().toStdString(), choice);
        EXPECT_NE(male()->isChecked(), female()->isChecked());
      }
    }
  }
  derived.close();
}

}  // namespace
}  // namespace hy
