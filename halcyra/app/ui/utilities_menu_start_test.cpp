// The Utilities menu of a fresh start: the shipped entries, and the menu editor when it is
// installed beside the program.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include <string>
#include <vector>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/program/outside_programs.h"
#include "platform/program_file_dir.h"

namespace hy {
namespace {

class UtilitiesMenuStartTest : public test::ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    SetProgramLauncher([this](const ProgramLaunch& launch) {
      launched_.push_back(launch);
      return true;
    });
  }
  void TearDown() override {
    SetProgramLauncher({});
    OverrideProgramFileDir("");
    ProgramRunTest::TearDown();
  }
  std::vector<ProgramLaunch> launched_;
};

TEST_F(UtilitiesMenuStartTest, AFreshStartListsTheShippedEntriesAndStartsTheMenuEditor) {
  const std::string bin = home() + "bin/";
  WriteFile("bin/listorel", "#!/bin/sh\n");
  OverrideProgramFileDir(bin);
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  for (const MessageRequest& m : boxes_->shown) {
    EXPECT_EQ(m.prompt.find("Halcyra9.mnu"), std::string::npos) << m.prompt;
  }

  const std::vector<UtilityMenuEntry> shipped =
      ReadUtilitiesMenuFile(test::SourceDataDir() + "defaults/Settings/Halcyra9.mnu");
  ASSERT_GE(shipped.size(), 3u);
  for (std::size_t i = 0; i < shipped.size(); ++i) {
    QAction* item = window_->Action("Utility" + std::to_string(i + 2));
    ASSERT_TRUE(item) << i;
    EXPECT_EQ(item->text().toStdString(), shipped[i].Caption);
    EXPECT_TRUE(item->isEnabled());
  }
  EXPECT_FALSE(window_->Action("Utility" + std::to_string(shipped.size() + 2)));
  // A bare program name goes to the launcher unchanged, for the system's search path.
  window_->Action("Utility2")->trigger();
  ASSERT_EQ(launched_.size(), 1u);
  EXPECT_EQ(launched_[0].Program, shipped[0].Program);

  QAction* assign = window_->Action("Utility1");
  ASSERT_TRUE(assign);
  EXPECT_EQ(assign->text(), "&Assign to Menu...");
  EXPECT_TRUE(assign->isEnabled());
  assign->trigger();
  ASSERT_EQ(launched_.size(), 2u);
  EXPECT_EQ(launched_[1].Program, bin + "listorel");
  EXPECT_TRUE(launched_[1].Arguments.empty());
  window_->SkipUnsavedCheck = true;
}

}  // namespace
}  // namespace hy
