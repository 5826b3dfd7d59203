/*
 * Checks the message boxes against the test backend, which records the boxes and beeps and answers
 * from a queue. Each test shows boxes through the public functions and then reads the record; the
 * sound flag is static and has to be put back between tests.
 */
#include "halcyra/foundation/message_box.h"

#include "platform/message_backend.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class MessageBoxTest : public test::TempHomeTest {
 protected:
  // The flag outlives a test, so one that turned sound off would silence the beeps counted in the
  // next.
  void TearDown() override {
    SoundOption() = true;
    TempHomeTest::TearDown();
  }
};

TEST_F(MessageBoxTest, BeepsOnlyForNonNegativeStylesWithSoundOn) {
  ShowMessage("a", -1, "T");
  EXPECT_EQ(messages().beeps, 0);
  ShowMessage("b", 0, "T");
  EXPECT_EQ(messages().beeps, 1);
  SoundOption() = false;
  ShowMessage("c", 0, "T");
  EXPECT_EQ(messages().beeps, 1);
  // All three boxes are recorded, the silent ones too; the size is asserted first because the next
  // line indexes the list.
  ASSERT_EQ(messages().shown.size(), 3u);
  EXPECT_EQ(messages().shown[0].title, "T");
}

TEST_F(MessageBoxTest, ReturnsScriptedAnswerThenDefaultButton) {
  messages().QueueAnswer(kIdNo);
  EXPECT_EQ(ShowMessage("?", kMbYesNo, "Q"), kIdNo);
  // The queue is empty by now, so the default button answers: Yes as the first of the group, then
  // No once kMbDefButton2 is added.
  EXPECT_EQ(ShowMessage("?", kMbYesNo, "Q"), kIdYes);
  EXPECT_EQ(ShowMessage("?", kMbYesNo | kMbDefButton2, "Q"), kIdNo);
}

TEST_F(MessageBoxTest, DrawErrorTexts) {
  ShowDrawError("wheel", 482);
  EXPECT_TRUE(messages().shown.empty());
  EXPECT_EQ(messages().beeps, 0);
  ShowDrawError("wheel", 7);
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].prompt, "Error whilst in wheel\r\n\r\nOut of memory");
  EXPECT_EQ(messages().shown[0].title, "Draw Error");
  EXPECT_EQ(messages().shown[0].style, 48);
}

TEST_F(MessageBoxTest, TaskErrorNamesMissingFileInUpperCase) {
  ShowTaskError("notepad.exe", 53);
  ASSERT_EQ(messages().shown.size(), 1u);
  const std::string& p = messages().shown[0].prompt;
  // rfind from position 0 can match only at the start, so this tests the prefix.
  EXPECT_EQ(p.rfind("Unable to execute command.\r\n\r\nError 53: File not found", 0), 0u);
  EXPECT_NE(p.find("\r\n\r\nFile NOTEPAD.EXE may be missing"), std::string::npos);
  EXPECT_EQ(messages().shown[0].title, "Task Error");
}

TEST_F(MessageBoxTest, CustomBoxCheckBoxAndCaptions) {
  bool ticked = true;
  messages().QueueAnswer(kIdNo, true);
  EXPECT_EQ(CustomMsgBox("p", 51, "t", "", "", "", "Don't show this warning again", ticked), kIdNo);
  EXPECT_TRUE(ticked);
  // No check box: the flag is false even after a ticked box, and a third caption on a
  // two-button style is not applied.
  messages().QueueAnswer(kIdYes, true);
  EXPECT_EQ(CustomMsgBox("p", 4, "t", "A", "B", "C", "", ticked), kIdYes);
  EXPECT_FALSE(ticked);
  EXPECT_EQ(messages().shown[1].captions[0], "A");
  EXPECT_EQ(messages().shown[1].captions[2], "");
}

}  // namespace
}  // namespace hy
