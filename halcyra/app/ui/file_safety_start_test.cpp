// Files kept safe across runs, as a user meets it: what killed saves left beside the user's files is
// cleared at the next start, and a settings file the user cannot read (left owned by another user)
// is said once and never written over, by start-up, by the windows nor by Preferences > Save Settings.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>

#include <string>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/settings_files.h"
#include "platform/file_io.h"

namespace hy {
namespace {

class FileSafetyStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    SimulateUnreadableFile("");
    ResetSettingsFileReports();
    ProgramRunTest::TearDown();
  }
  void Start() {
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    ASSERT_TRUE(window_) << stop;
  }
  void Stop() {
    window_.reset();
    ResetProgramRun();
  }
  int MessagesContaining(const std::string& text) const {
    int n = 0;
    for (const MessageRequest& m : boxes_->shown) n += m.prompt.find(text) != std::string::npos;
    return n;
  }
};

TEST_F(FileSafetyStartTest, LeftoversGoAtTheNextStartAndAnUnreadableSettingsFileIsNeverReplaced) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const std::string charts = FolderPath(kFolderCharts);
  const std::string settings = MainSettingsPath();
  Stop();

  const std::string leftover = charts + "mine.cht.hysave-Ab12Cd";
  const std::string nested = charts + "Clients/old.cht.hysave-Zz99Yy";
  WriteFile(leftover.substr(home().size()), "half a chart file");
  WriteFile(nested.substr(home().size()), "half another");
  const std::string kept = WriteFile((charts + "notes.hysave.txt").substr(home().size()), "the user's own");
  const std::string before = ReadFile(settings);
  ASSERT_FALSE(before.empty());
  SimulateUnreadableFile(settings);

  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_FALSE(QFile::exists(QString::fromStdString(leftover)));
  EXPECT_FALSE(QFile::exists(QString::fromStdString(nested)));
  EXPECT_EQ(ReadFile(kept), "the user's own");

  EXPECT_EQ(MessagesContaining("cannot be read"), 1);
  // The user asks to save the settings: refused with a word, the file as it was.
  window_->Action("SaveDefaults")->trigger();
  EXPECT_EQ(MessagesContaining("could not be saved"), 1);
  Stop();
  SimulateUnreadableFile("");
  EXPECT_EQ(ReadFile(settings), before);
}

}  // namespace
}  // namespace hy
