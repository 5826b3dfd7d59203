#include "halcyra/program/rays_table.h"

#include <gtest/gtest.h>

#include "halcyra/program/main_settings.h"
#include "halcyra/foundation/folder_table.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class RaysTableTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    ResetMainSettings();
    SetFolderPath(kFolderProgram, JoinFolderPath(home(), "prog/"));
  }
  void TearDown() override {
    ResetFolderTable();
    ResetMainSettings();
    TempHomeTest::TearDown();
  }
};

TEST_F(RaysTableTest, TheFileCountsRaysOverTheDefaultsAndACountAbove3IsClamped) {
  InitColourDefaults();  // no file: the defaults
  const RaysTableRecord& t = RaysTable();
  EXPECT_EQ(t.SignRayCount[8], 3);
  EXPECT_EQ(t.SignRays[9], (std::array<int, 3>{7, 3, 1}));
  EXPECT_EQ(t.PointRays[2], 2);  // the Sun
  EXPECT_EQ(t.RayColours[5], 0x0080FFu);

  WriteFile("prog/rays.ini",
            "[Sign9]\nNumRays=2\n[Sign1]\nNumRays=9\nRay3=4\nRatio3=0.5\n[Sign2]\nNumRays=0\n[Sign3]\nNumRays=-2\n");
  InitColourDefaults();
  EXPECT_EQ(t.SignRayCount[8], 2);  // Sagittarius: its first two default rays
  EXPECT_EQ(t.SignRays[8][0], 6);
  EXPECT_EQ(t.SignRays[8][1], 5);
  EXPECT_EQ(t.SignRayCount[0], 3);  // 9 is more than the table holds
  EXPECT_EQ(t.SignRays[0][2], 4);
  EXPECT_FLOAT_EQ(t.SignRayRatios[0][2], 0.5f);
  EXPECT_EQ(t.SignRayCount[1], 0);
  EXPECT_EQ(t.SignRayCount[2], 0);

  // The other file, chosen in the preferences, is read over what is there.
  WriteFile("prog/raystolm.ini", "[Sign2]\nNumRays=1\nRay1=6\n");
  MainSettings().UseRaysTolmen = true;
  LoadRaysTable();
  EXPECT_EQ(t.SignRayCount[1], 1);
  EXPECT_EQ(t.SignRays[1][0], 6);
  EXPECT_EQ(t.SignRayCount[8], 2);
}

}  // namespace
}  // namespace hy
