// The rate keys the settings keep: all seven offered keys survive a read, others become 1.
#include <gtest/gtest.h>

#include "halcyra/program/main_settings.h"
#include "halcyra/program/program_tables.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/settings_files.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class PrimarySettingsTest : public test::TempHomeTest {
 protected:
  // The settings live outside the fixture, so they are reset here and again in TearDown to keep
  // one test's values out of the next.
  void SetUp() override {
    TempHomeTest::SetUp();
    InitFolders(0);
    InitTables();
    MainSettingsPath() = home() + "Halcyra9.ini";
    ResetMainSettings();
  }
  void TearDown() override {
    ResetMainSettings();
    TempHomeTest::TearDown();
  }
};

TEST_F(PrimarySettingsTest, PrimRateMethodKeepsEveryOfferedKey) {
  // 0 and 8 lie just outside the range. The loop never resets between cases, so 8 read after 5
  // must give 1, not leave 5 in place.
  const struct { const char* stored; int held; } cases[] = {{"6", 6}, {"7", 7}, {"5", 5}, {"8", 1}, {"0", 1}};
  for (const auto& c : cases) {
    WriteFile("Halcyra9.ini", std::string("[Halcyra]\nPrimRateMethod=") + c.stored + "\n");
    ReadSettings();
    EXPECT_EQ(MainSettings().PrimRateMethod, c.held) << c.stored;
  }
}

}  // namespace
}  // namespace hy
