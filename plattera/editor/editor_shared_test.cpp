// The routines the companion editors share: the command line (switches are whole arguments, a
// path keeps its slashes and blanks), path shortening, angles, colours and the unsaved-changes question.
#include "plattera/editor/editor_shared.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <clocale>
#include <cstdlib>

#include "halcyra/foundation/message_box.h"
#include "platform/message_backend.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class EditorSharedTest : public test::TempHomeTest {};

TEST_F(EditorSharedTest, CommandLineTakesWholeSwitchesAndKeepsThePath) {
  struct Case {
    std::vector<std::string> arguments;
    bool debug;
    int index;
    std::string file;
  };
  const Case cases[] = {
      {{"/Debug", "/PageSizeIndex=2", "/home/j.smith/my pages/a b.pag"}, true, 2, "/home/j.smith/my pages/a b.pag"},
      {{"/debug"}, true, 0, ""},
      {{"/PageSizeIndex=3"}, false, 0, ""},  // no file: the index is dropped
      {{"/work/a folder/n.pag"}, false, 0, "/work/a folder/n.pag"},
      {{"/work/a", "folder/n.pag"}, false, 0, "/work/a folder/n.pag"},  // a caller that split at the blank
      {{"\"/tmp/q d.pag\""}, false, 0, "/tmp/q d.pag"},
      {{"\"/tmp/q.pag"}, false, 0, "/tmp/q.pag"},
      {{"/Debugger.pag"}, false, 0, "/Debugger.pag"},
      {{}, false, 0, ""},
  };
  for (const Case& c : cases) {
    const EditorCommandLine line = ParseEditorCommandLine(c.arguments);
    SCOPED_TRACE(c.file);
    EXPECT_EQ(line.DebugSwitch, c.debug);
    EXPECT_EQ(line.PageSizeIndexSwitch, c.index);
    EXPECT_EQ(line.File, c.file);
  }
}

TEST_F(EditorSharedTest, TextsOfPathsAnglesNumbersAndColours) {
  EXPECT_EQ(ShortenPath("/data/Pages/x.pag12"), "/data/Pages/x.pag12");       // 19 characters, case kept
  EXPECT_EQ(ShortenPath("/Data/Pages/abcd.pag1"), "/Da.../abcd.pag1");       // 21 characters
  EXPECT_EQ(ShortenPath("/home/u/MyPages/Natal.pag"), "/ho.../Natal.pag");
  EXPECT_EQ(FormatDegreesMinutes(29.995), "30\xC2\xB0" "00\xC2\xB4");
  EXPECT_EQ(FormatDegreesMinutes(5.5), "5\xC2\xB0" "30\xC2\xB4");
  EXPECT_DOUBLE_EQ(ParseLocaleNumber("0.05"), 0.05);
  EXPECT_DOUBLE_EQ(ParseLocaleNumber("abc"), 0.0);
  EXPECT_EQ(FormatUpToThreeDecimals(0.12345), "0.123");
  EXPECT_EQ(FormatUpToThreeDecimals(0.4), "0.4");
  EXPECT_EQ(FormatUpToThreeDecimals(12), "12");
  EXPECT_EQ(QBColorIndex(0x0000FF), 12);  // red
  EXPECT_EQ(QBColorIndex(0x123456), 16);
  EXPECT_EQ(ColourNames()[16], "Custom");
}

TEST_F(EditorSharedTest, UnsavedChangesQuestion) {
  int saves = 0;
  auto save = [&saves] { ++saves; return true; };
  EXPECT_FALSE(QuerySaveChanges(false, save));  // unchanged: no question
  EXPECT_TRUE(messages().shown.empty());
  messages().QueueAnswer(kIdCancel);
  EXPECT_TRUE(QuerySaveChanges(true, save));
  messages().QueueAnswer(kIdNo);
  EXPECT_FALSE(QuerySaveChanges(true, save));
  messages().QueueAnswer(kIdYes);
  EXPECT_FALSE(QuerySaveChanges(true, save));
  EXPECT_EQ(saves, 1);
  // A save that fails keeps the caller from going on.
  messages().QueueAnswer(kIdYes);
  EXPECT_TRUE(QuerySaveChanges(true, [] { return false; }));
  EXPECT_EQ(messages().shown.front().title, "Save Changes?");
}

// The "already running" lock belongs to one user and one home: a copy running for another home
// (or another user) does not ask, and the lock never lies in the machine's shared temporary folder.
TEST_F(EditorSharedTest, TheRunningCopyLockIsOneHomesOwn) {
  ASSERT_TRUE(ConfirmSingleInstance("Plattera", "plattera.lock"));
  EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(home() + "run/plattera.lock")));
  const std::string other = home() + "other home/";
  setenv("HALCYRA_HOME", other.c_str(), 1);
  EXPECT_TRUE(ConfirmSingleInstance("Plattera", "plattera.lock"));
  EXPECT_TRUE(messages().shown.empty());
  EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(other + "run/plattera.lock")));
  setenv("HALCYRA_HOME", home().c_str(), 1);
}

// A number typed into the page editor is read the same whatever number format the C library was
// set to (the application takes the desktop's, where a comma may be the decimal separator): a
// reader that follows it reads "0.05" as 0 there, and every fraction of the grid with it.
TEST(SecondLookLocaleNumberTest, ANumberIsReadTheSameInACommaLocale) {
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale here";
  const double fraction = ParseLocaleNumber("0.05");
  const double leading = ParseLocaleNumber("12.5abc");
  const double plus = ParseLocaleNumber("+3.25");
  std::setlocale(LC_NUMERIC, before.c_str());
  EXPECT_DOUBLE_EQ(fraction, 0.05);
  EXPECT_DOUBLE_EQ(leading, 12.5);
  EXPECT_DOUBLE_EQ(plus, 3.25);
}

}  // namespace
}  // namespace hy
