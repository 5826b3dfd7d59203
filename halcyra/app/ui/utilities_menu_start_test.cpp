// The Utilities menu of a fresh start: the desktop's own programs the shipped entries name (those
// this system has), and the menu editor when it is installed beside the program.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QMenu>

#include <map>
#include <string>
#include <vector>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/program/outside_programs.h"
#include "platform/file_access.h"
#include "platform/file_io.h"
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
    for (const char* name : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"}) {
      if (saved_.count(name)) qputenv(name, saved_[name]);
      else qunsetenv(name);
    }
    SetProgramLauncher({});
    OverrideProgramFileDir("");
    ProgramRunTest::TearDown();
  }
  // A desktop of its own below the home: a text editor installed and chosen for plain text, a
  // calculator whose program is missing, no file manager.
  std::string FakeDesktop() {
    for (const char* name : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"}) {
      if (qEnvironmentVariableIsSet(name)) saved_[name] = qgetenv(name);
    }
    const std::string editor = WriteFile("desk/bin/notes-editor", "#!/bin/sh\n");
    QFile::setPermissions(QString::fromStdString(editor), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    WriteFile("desk/share/applications/notes.desktop",
              "[Desktop Entry]\nType=Application\nName=Notes\nExec=" + editor + " --new-window %U\n");
    WriteFile("desk/share/applications/sums.desktop",
              "[Desktop Entry]\nType=Application\nName=Sums\nCategories=Utility;Calculator;\nExec=" + home() +
                  "desk/bin/no-such-calculator\n");
    WriteFile("desk/config/mimeapps.list", "[Default Applications]\ntext/plain=notes.desktop;\n");
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(home() + "desk/share"));
    qputenv("XDG_DATA_DIRS", QByteArray::fromStdString(home() + "desk/none"));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(home() + "desk/config"));
    qputenv("XDG_CONFIG_DIRS", QByteArray::fromStdString(home() + "desk/none"));
    return editor;
  }
  std::vector<ProgramLaunch> launched_;
  std::map<std::string, QByteArray> saved_;
};

TEST_F(UtilitiesMenuStartTest, AFreshStartListsTheShippedEntriesAndStartsTheMenuEditor) {
  const std::string editor = FakeDesktop();
  const std::string bin = home() + "bin/";
  WriteFile("bin/listorel", "#!/bin/sh\n");
  OverrideProgramFileDir(bin);
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  for (const MessageRequest& m : boxes_->shown) {
    EXPECT_EQ(m.prompt.find("Halcyra9.mnu"), std::string::npos) << m.prompt;
  }

  // The shipped menu names no program of one desktop: it asks the desktop for its own.
  const std::vector<UtilityMenuEntry> shipped =
      ReadUtilitiesMenuFile(test::SourceDataDir() + "defaults/Settings/Halcyra9.mnu");
  ASSERT_GE(shipped.size(), 3u);
  for (const UtilityMenuEntry& entry : shipped) EXPECT_TRUE(IsDesktopUtility(entry.Program)) << entry.Program;
  // The text editor entry starts the desktop's editor.
  QAction* editor_item = window_->Action("Utility2");
  ASSERT_TRUE(editor_item);
  EXPECT_EQ(editor_item->text().toStdString(), "&Text Editor");
  EXPECT_TRUE(editor_item->isEnabled());
  editor_item->trigger();
  ASSERT_EQ(launched_.size(), 1u);
  EXPECT_EQ(launched_[0].Program, editor);
  EXPECT_EQ(launched_[0].Arguments, std::vector<std::string>{"--new-window"});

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

// A menu file that is there but cannot be read is told about once, with its path and the error,
// and the menu keeps its own items only; the file itself is left as it is.
TEST_F(UtilitiesMenuStartTest, AMenuFileThatCannotBeReadIsToldAboutAndLeftAlone) {
  FakeDesktop();
  const std::string menu = WriteFile("Documents/Halcyra User Files/Settings/Halcyra9.mnu",
                                     "\"&Text Editor\",\"xdg:text/plain\",\"\"\r\n");
  SimulateUnreadableFile(menu);
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  SimulateUnreadableFile("");
  ASSERT_TRUE(window_) << stop;
  std::vector<MessageRequest> told;
  for (const MessageRequest& m : boxes_->shown)
    if (m.prompt.find("Halcyra9.mnu") != std::string::npos) told.push_back(m);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].title, "File Open Error");
  EXPECT_EQ(told[0].prompt, menu + "\r\n\r\nError 70: Permission denied");
  EXPECT_TRUE(window_->Action("Utility1"));
  EXPECT_FALSE(window_->Action("Utility2"));
  EXPECT_EQ(ReadFile(menu), "\"&Text Editor\",\"xdg:text/plain\",\"\"\r\n");
  window_->SkipUnsavedCheck = true;
}

class FullLookAUtilitiesMenuStartTest : public UtilitiesMenuStartTest {};

// Every entry of the shipped menu file is listed, in file order, whichever of its programs this
// desktop has; choosing one that the desktop lacks says so by the entry's name and starts nothing.
TEST_F(FullLookAUtilitiesMenuStartTest, EveryShippedEntryIsListedAndAMissingProgramIsToldWhenChosen) {
  FakeDesktop();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  const std::vector<UtilityMenuEntry> shipped =
      ReadUtilitiesMenuFile(test::SourceDataDir() + "defaults/Settings/Halcyra9.mnu");
  ASSERT_EQ(shipped.size(), 3u);
  for (std::size_t i = 0; i < shipped.size(); ++i) {
    QAction* item = window_->Action("Utility" + std::to_string(i + 2));
    ASSERT_TRUE(item) << shipped[i].Caption;
    EXPECT_EQ(item->text().toStdString(), shipped[i].Caption);
    EXPECT_TRUE(item->isEnabled());
  }
  EXPECT_FALSE(window_->Action("Utility5"));

  // No file manager here, and the calculator's program file is gone.
  const struct {
    const char* item;
    const char* named;
  } missing[] = {{"Utility3", "\"File Manager\""}, {"Utility4", "\"Calculator\""}};
  for (const auto& m : missing) {
    SCOPED_TRACE(m.item);
    boxes_->shown.clear();
    window_->Action(m.item)->trigger();
    EXPECT_TRUE(launched_.empty());
    ASSERT_EQ(boxes_->shown.size(), 1u);
    EXPECT_EQ(boxes_->shown[0].title, "Halcyra");
    EXPECT_NE(boxes_->shown[0].prompt.find(m.named), std::string::npos) << boxes_->shown[0].prompt;
    EXPECT_NE(boxes_->shown[0].prompt.find("is installed on this desktop"), std::string::npos);
  }
  window_->SkipUnsavedCheck = true;
}

}  // namespace
}  // namespace hy
