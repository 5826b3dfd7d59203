/*
 * Puts a recording backend in place of real message boxes and checks which boxes the file error
 * routines show and what result a pressed button gives. Answers are queued before the call, and
 * the recorded prompts, titles and styles are compared after it. The open test uses paths under
 * the test's home folder, one that must fail and one that must work.
 */
#include "listorel/companion/file_errors.h"

#include <gtest/gtest.h>

#include <memory>

#include "halcyra/foundation/message_box.h"
#include "platform/message_backend.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class FileErrorTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    auto backend = std::make_unique<RecordingMessageBackend>();
    // The plain pointer is taken before the move, which leaves backend empty; SetMessageBackend
    // receives the ownership and boxes_ only looks on.
    boxes_ = backend.get();
    SetMessageBackend(std::move(backend));
  }
  RecordingMessageBackend* boxes_ = nullptr;
};

TEST_F(FileErrorTest, EachErrorShowsItsBoxAndMapsTheAnswer) {
  struct Case {
    int error;
    int pressed;  // 0: no box expected
    int result;
    const char* message;
    int style;
  };
  const Case cases[] = {
      {61, kIdCancel, 2, "Disk is full. Continue?", kMbYesNoCancel | kMbIconQuestion},
      {61, kIdYes, 3, "Disk is full. Continue?", kMbYesNoCancel | kMbIconQuestion},
      {61, kIdNo, 3, "Disk is full. Continue?", kMbYesNoCancel | kMbIconQuestion},
      {57, kIdYes, 3, "Internal disk error.", kMbYesNo | kMbIconExclamation},
      {57, kIdNo, 3, "Internal disk error.", kMbYesNo | kMbIconExclamation},
      {68, kIdNo, 3, "Device appears to be unavailable.", kMbYesNo | kMbIconExclamation},
      {52, kIdOk, 0, "Filename is illegal", kMbOk | kMbIconExclamation},
      {64, kIdOk, 0, "Filename is illegal", kMbOk | kMbIconExclamation},
      {76, kIdOk, 0, "Path does not exist.", kMbOk | kMbIconExclamation},
      {62, kIdOk, 0,
       "File has nonstandard end-of-file marker, or an attempt has been made to read beyond the end-of-file marker.",
       kMbOk | kMbIconExclamation},
      {53, 0, 3, "", 0},
      {75, 0, 3, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    // The backend records across the whole loop, so the list is emptied to let the checks below
    // see this case's box alone.
    boxes_->shown.clear();
    if (c.pressed) boxes_->QueueAnswer(c.pressed);
    EXPECT_EQ(ShowFileError(c.error), c.result);
    if (!c.pressed) {
      EXPECT_TRUE(boxes_->shown.empty());
      continue;
    }
    // Stops the test here if no box came, since the lines below read shown[0].
    ASSERT_EQ(boxes_->shown.size(), 1u);
    EXPECT_EQ(boxes_->shown[0].prompt, c.message);
    EXPECT_EQ(boxes_->shown[0].title, "Disk Error");
    // Only the low byte, which holds the button set and the icon, is compared.
    EXPECT_EQ(boxes_->shown[0].style & 0xff, c.style);
  }
}

TEST_F(FileErrorTest, AFailedOpenShowsThePathThenTheDiskError) {
  // The missing folder makes the open fail with error 76, hence the second box's text below.
  const std::string path = home() + "no such folder/menu.mnu";
  boxes_->QueueAnswer(kIdOk);
  boxes_->QueueAnswer(kIdOk);
  FileHandle file = OpenCompanionFile(path, kOpenTextWrite);
  EXPECT_FALSE(file);
  ASSERT_EQ(boxes_->shown.size(), 2u);
  EXPECT_EQ(boxes_->shown[0].prompt, path);
  EXPECT_EQ(boxes_->shown[0].title, "Open Error");
  EXPECT_EQ(boxes_->shown[1].prompt, "Path does not exist.");
  EXPECT_EQ(boxes_->shown[1].title, "Disk Error");

  boxes_->shown.clear();
  EXPECT_TRUE(OpenCompanionFile(home() + "menu.mnu", kOpenTextWrite));
  EXPECT_TRUE(boxes_->shown.empty());
}

}  // namespace
}  // namespace hy
