// User files that are there but may not be read (mode 000): every kind's reader refuses the file
// and says why, and no save replaces it, so the user's file is still there, as it was, for the user
// to mend.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "halcyra/aspects/aspect_set_file.h"
#include "halcyra/aspects/asteroid_selection_files.h"
#include "halcyra/aspects/extra_point_files.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/pages/page_file.h"
#include "halcyra/pages/page_layout.h"
#include "halcyra/search/criteria_file.h"
#include "halcyra/search/search_criteria.h"
#include "halcyra/tasks/task_list.h"
#include "halcyra/wheel/colour_files.h"
#include "halcyra/wheel/wheel_design.h"
#include "platform/message_backend.h"
#include "tests/file_permissions.h"
#include "tests/test_support.h"

namespace hy {
namespace {

// One row per kind of file, so that a single test body can drive readers and writers whose own
// signatures differ. `name` labels failures in the trace, and `file` is appended to home() as it
// stands.
struct UserFileKind {
  const char* name;
  const char* file;
  // Writes the file; false when it was not written.
  std::function<bool(const std::string& path)> write;
  // Reads it; true when it was read. `error` gets what the reader hands back besides a message.
  std::function<bool(const std::string& path, std::string& error)> read;
};

// Each lambda bends one kind's API to the row's form: a pointer or optional is tested for a value,
// and a `failed` flag is inverted. Default or empty contents are enough, because the test compares
// bytes and not meaning.
std::vector<UserFileKind> Kinds() {
  return {
      {"page", "Natal.pag", [](const std::string& p) { return WritePageFile(p, PageClass()); },
       [](const std::string& p, std::string&) { return ReadPageFile(p, -1, true) != nullptr; }},
      {"aspect set", "Major.asp", [](const std::string& p) { return WriteAspectSetFile(p, AspectSet()); },
       [](const std::string& p, std::string&) {
         // The set itself is thrown away; only the flag tells whether the reader accepted the
         // file.
         AspectSet set;
         bool failed = false;
         ReadAspectSetFile(p, true, false, set, failed);
         return !failed;
       }},
      {"asteroid selection", "Mine.asl",
       [](const std::string& p) { return WriteAsteroidSelectionFile(p, "Mine", {}); },
       [](const std::string& p, std::string&) {
         std::vector<AsteroidEntry> entries;
         std::string description;
         return ReadAsteroidListFile(p, entries, description);
       }},
      {"point selection", "Mine.pts", [](const std::string& p) { return WritePointFile(p, PointSelection()); },
       [](const std::string& p, std::string&) {
         PointSelection selection;
         bool failed = false;
         ReadPointFile(p, selection, true, failed);
         return !failed;
       }},
      {"user points", "Mine.ptu", [](const std::string& p) { return WriteUserPointFile(p, {}); },
       [](const std::string& p, std::string&) { return ReadUserPointFile(p).has_value(); }},
      {"criteria", "Search.src", [](const std::string& p) { return SaveSearchCriteria(SearchCriteria(), p); },
       [](const std::string& p, std::string&) {
         SearchCriteria criteria;
         return LoadSearchCriteria(criteria, p, true);
       }},
      {"wheel design", "Wheel.whl", [](const std::string& p) { return WriteWheelDesignFile(p, WheelDesignRecord()); },
       [](const std::string& p, std::string&) { return ReadWheelDesignFile(p, true).has_value(); }},
      {"colour", "Signs.csg", [](const std::string& p) { return WriteColourFile(p, std::vector<std::uint32_t>(14, 0)); },
       [](const std::string& p, std::string&) {
         // The count passed is 14, the same number of colours that this row's writer stores.
         std::uint32_t table[15] = {};
         bool failed = false;
         ReadColourFile(p, table, 14, failed);
         return !failed;
       }},
      {"extra points", "Extra.pte", [](const std::string& p) { return WriteExtraPointFile(p, ExtraPointFile()); },
       [](const std::string& p, std::string& error) {
         // The only row that fills `error`. The others leave it empty, so their readers must show
         // a message to pass.
         ExtraPointFile file;
         return ReadExtraPointFile(p, false, file, &error);
       }},
      {"tasks", "Morning.tsk", [](const std::string& p) { return WriteTaskFile(p); },
       [](const std::string& p, std::string&) { return LoadTaskFile(p); }},
  };
}

class UnreadableUserFilesTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    InitFolders(0);
    // The task row passes only a path, so it works on the program's shared task list; resetting it
    // here and in TearDown keeps tests apart.
    ResetTaskList();
  }
  // Undoes SetUp in reverse, with the base class last.
  void TearDown() override {
    ResetTaskList();
    ResetFolderTable();
    TempHomeTest::TearDown();
  }
};

// Each kind is written normally, made unreadable, then read and written again; the results are
// judged only after the permission scope has closed.
TEST_F(UnreadableUserFilesTest, EveryKindIsRefusedWithAReasonAndNeverReplaced) {
  for (const UserFileKind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    const std::string path = home() + kind.file;
    ASSERT_TRUE(kind.write(path));
    const std::string before = ReadFile(path);
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    // Messages pile up over the loop, so the count is taken anew for each kind.
    const std::size_t shown = messages().shown.size();
    bool read = true, written = true;
    std::string error;
    {
      // Root passes over mode bits, so chmod alone would not make an open fail there. The scope
      // covers just the two calls under test.
      test::HeldToFilePermissions held;
      read = kind.read(path, error);
      written = kind.write(path);
    }
    EXPECT_FALSE(read);
    // The reader says why (a message, or the reason handed to its window).
    EXPECT_TRUE(messages().shown.size() > shown || !error.empty());
    EXPECT_FALSE(written);
    struct stat st{};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions. A save that put a new file in
    // its place would normally show up here as a mode other than 0.
    EXPECT_EQ(st.st_mode & 07777, 0u);
    // Read permission has to come back before the bytes can be compared.
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    EXPECT_EQ(ReadFile(path), before);
  }
}

}  // namespace
}  // namespace hy
