#include "halcyra/program/rulerships.h"

#include <gtest/gtest.h>

#include "halcyra/program/main_settings.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/settings_files.h"
#include "platform/message_backend.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class RulershipsTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    InitFolders(0);
    MakeFolderPath(FolderPath(kFolderSettings));
    ResetRulershipTables();
    ResetMainSettings();
  }
  void TearDown() override {
    SetSignRulerSource({});
    ResetRulershipTables();
    ResetMainSettings();
    ResetFolderTable();
    TempHomeTest::TearDown();
  }
  void InstallShippedDignities(std::size_t bytes) {
    const std::string whole = ReadFile(test::SourceDataDir() + "degdig2.fil");
    // A program folder of the test's own, so that a short copy can be tried.
    WriteFile("prog/degdig2.fil", whole.substr(0, bytes));
    SetFolderPath(kFolderProgram, JoinFolderPath(home(), "prog/"));
  }
  void InstallShippedRulers() {
    InstallShippedDignities(1800);
    WriteFile(FolderPath(kFolderSettings).substr(home().size()) + "rulers2.fil",
              ReadFile(test::SourceDataDir() + "defaults/Settings/rulers2.fil"));
  }
};

TEST_F(RulershipsTest, ShippedSetsAreLoadedAndRuleTheEngine) {
  InstallShippedRulers();
  WriteFile(FolderPath(kFolderSettings).substr(home().size()) + "Weights.fil", "5, 4\r\n");
  MainSettings().RulershipLevel = 3;  // more than the file holds
  LoadRulerships();
  EXPECT_TRUE(messages().shown.empty());
  const RulershipTablesRecord& t = RulershipTables();
  ASSERT_EQ(t.Sets.size(), 2u);
  EXPECT_EQ(t.Sets[0].Name, "Modern");
  EXPECT_EQ(t.Sets[1].Name, "Traditional");
  EXPECT_EQ(t.RulershipLevel, 1);
  // Scorpio: Pluto in the modern set, Mars in the traditional one.
  EXPECT_EQ(SignRulerOf(8, 1), 12);
  EXPECT_EQ(SignRulerOf(8, 2), 7);
  // Weights: the file's over the defaults.
  EXPECT_EQ(t.PointWeights[0], 5);
  EXPECT_EQ(t.PointWeights[1], 4);
  EXPECT_EQ(t.PointWeights[2], 3);
  EXPECT_EQ(t.PointWeights[7], 1);
}

// The face bytes of both shipped sets and of the built-in set are the Chaldean faces, the planets
// in the Chaldean order from Mars at 0 Aries: the Moon at 3 Pisces is in Saturn's face, the Sun at
// 10 Capricorn in Mars's (not the triplicity decanates, Jupiter's and Venus's).
TEST_F(RulershipsTest, ShippedAndBuiltInSetsGiveTheChaldeanFaces) {
  InstallShippedRulers();
  LoadRulerships();
  const RulershipTablesRecord& t = RulershipTables();
  ASSERT_EQ(t.Sets.size(), 2u);
  constexpr int kPisces1 = 34, kCapricorn2 = 29;
  for (const RulershipSet& set : {t.Sets[0], t.Sets[1], ModernRulershipSet()}) {
    EXPECT_EQ(set.DecanRulers[1], 7) << set.Name;  // Mars opens the order at 0 Aries
    EXPECT_EQ(set.DecanRulers[kPisces1], 9) << set.Name;
    EXPECT_EQ(set.DecanRulers[kCapricorn2], 7) << set.Name;
    constexpr int kChaldeanOrder[7] = {9, 8, 7, 3, 6, 5, 1};  // Saturn .. the Moon
    for (int decan = 1; decan <= 36; ++decan)
      EXPECT_EQ(set.DecanRulers[static_cast<std::size_t>(decan)], kChaldeanOrder[(decan + 1) % 7])
          << set.Name << " decan " << decan;
  }
}

TEST_F(RulershipsTest, AnUnreadableFileGivesTheModernSetWithAMessage) {
  WriteFile(FolderPath(kFolderSettings).substr(home().size()) + "rulers2.fil", "short");
  LoadRulerships();
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].title, "Non-Fatal File Error");
  ASSERT_EQ(RulershipTables().Sets.size(), 1u);
  EXPECT_EQ(RulershipTables().Sets[0].SignRulers, ModernRulershipSet().SignRulers);
  EXPECT_EQ(SignRulerOf(11, 1), 10);  // Aquarius: Uranus
}

TEST_F(RulershipsTest, ShippedDegreeDignitiesFollowTheTraditionalTables) {
  InstallShippedRulers();
  WriteFile(FolderPath(kFolderSettings).substr(home().size()) + "Weights.fil",
            ReadFile(test::SourceDataDir() + "defaults/Settings/Weights.fil"));
  LoadRulerships();
  EXPECT_TRUE(messages().shown.empty());
  const auto& d = RulershipTables().DegreeDignities;
  // Each degree: the term ruler under the Ptolemaic terms, under the Egyptian terms and under the
  // user's terms (shipped as the Ptolemaic); the last two bytes are not used.
  EXPECT_EQ(d[1], (std::array<int, 5>{8, 8, 8, 0, 0}));     // 0 Aries: Jupiter in both
  EXPECT_EQ(d[13], (std::array<int, 5>{6, 5, 6, 0, 0}));    // 12 Aries: Venus, Egyptian Mercury
  EXPECT_EQ(d[31], (std::array<int, 5>{6, 6, 6, 0, 0}));    // 0 Taurus: Venus
  EXPECT_EQ(d[112], (std::array<int, 5>{6, 8, 6, 0, 0}));   // 21 Cancer: Venus, Egyptian Jupiter
  EXPECT_EQ(d[360], (std::array<int, 5>{9, 9, 9, 0, 0}));   // 29 Pisces: Saturn
  // The shipped weights are the defaults written out.
  EXPECT_EQ(RulershipTables().PointWeights[0], 3);
  EXPECT_EQ(RulershipTables().PointWeights[4], 2);
  EXPECT_EQ(RulershipTables().PointWeights[21], 3);
  EXPECT_EQ(RulershipTables().PointWeights[12], 0);
}

TEST_F(RulershipsTest, AShortDegreeDignityFileKeepsTheDegreesReadAndSaysSo) {
  InstallShippedRulers();
  InstallShippedDignities(359 * 5);
  LoadRulerships();
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].prompt, "Bad file found 'degdig2.fil' in Halcyra system folder");
  EXPECT_EQ(RulershipTables().DegreeDignities[359][0], 9);
  EXPECT_EQ(RulershipTables().DegreeDignities[360][0], 0);
  EXPECT_EQ(RulershipTables().Sets.size(), 2u);  // the rulerships are untouched
}

}  // namespace
}  // namespace hy
