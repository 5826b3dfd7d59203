/*
 * Checks the zone file loader, the mnemonic lookup and the time parser. Most tests write a small
 * TIMEZONE.FIL into a temporary home, load it and compare the table with the messages recorded on
 * the way. The zone tables are program-wide, so they are emptied after each test that fills them.
 */
#include "halcyra/entry/named_zone.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/message_backend.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class NamedZoneTest : public test::TempHomeTest {
 protected:
  void TearDown() override {
    ResetNamedZoneDetails();
    TempHomeTest::TearDown();
  }
  std::string ZoneLines(int n) {
    std::string text;
    for (int i = 1; i <= n; ++i) {
      char line[64];
      // Fills the columns exactly: "Z" and 4 characters, 12 + 18 for the name, then the time. i %
      // 12 keeps the hours between 0 and 11, so each time is valid and fits 6 characters.
      std::snprintf(line, sizeof line, "Z%-4dZone number %-18d+%d:00\r\n", i, i, i % 12);
      text += line;
    }
    return text;
  }
};

TEST_F(NamedZoneTest, SixtyFiveZonesReadQuietly) {
  LoadTimeZoneFileFrom(WriteFile("TIMEZONE.FIL", ZoneLines(65)));
  EXPECT_EQ(NamedZoneDetails().count(), 65);
  EXPECT_TRUE(messages().shown.empty());
}

TEST_F(NamedZoneTest, SixtySixthZoneIsRefusedWithMessage) {
  const std::string path = WriteFile("TIMEZONE.FIL", ZoneLines(66));
  LoadTimeZoneFileFrom(path);
  EXPECT_EQ(NamedZoneDetails().count(), 65);
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].title, "Too Many Time Zones");
  // The number behind kMbIconExclamation, which the loader passes.
  EXPECT_EQ(messages().shown[0].style, 48);
  EXPECT_EQ(messages().shown[0].prompt, "Timezone file " + path +
                                            " has too many entries.\r\nCurrent limit is  65\r\n"
                                            "Entries beyond this number have been ignored.");
  EXPECT_EQ(NamedZoneDetails().zones.back().mnemonic, "Z65  ");
}

TEST_F(NamedZoneTest, FixedColumns) {
  // The first line ends before the name column and the second runs on past column 41, so padding
  // and cutting are both tried.
  LoadTimeZoneFileFrom(WriteFile("TIMEZONE.FIL", std::string("est\r\n") +
                                                     "acst Australian Central Std Time   -9:30 IGNORED\r\n\r\n"));
  ASSERT_EQ(NamedZoneDetails().count(), 3);  // a blank line is a zone too
  const auto& z = NamedZoneDetails().zones;
  EXPECT_EQ(z[0].mnemonic, "EST  ");
  EXPECT_EQ(z[0].full_name, std::string(30, ' '));
  EXPECT_EQ(z[0].zone_time, "      ");
  EXPECT_EQ(z[1].mnemonic, "ACST ");
  EXPECT_EQ(z[1].full_name, "Australian Central Std Time   ");
  EXPECT_EQ(z[1].zone_time, "-9:30 ");
  EXPECT_NEAR(*NamedZoneHours("acst"), -9.5, 1e-9);
}

TEST_F(NamedZoneTest, MissingFileLeavesTableEmpty) {
  LoadTimeZoneFileFrom(home() + "nowhere/TIMEZONE.FIL");
  EXPECT_EQ(NamedZoneDetails().count(), 0);
  EXPECT_EQ(messages().shown.size(), 1u);
}

TEST(NamedZoneText, ZoneTimes) {
  EXPECT_NEAR(*ParseZoneTimeText("-10:30"), -10.5, 1e-12);
  EXPECT_NEAR(*ParseZoneTimeText(" +5:45"), 5.75, 1e-12);
  EXPECT_NEAR(*ParseZoneTimeText("0:00"), 0.0, 1e-12);
  EXPECT_FALSE(ParseZoneTimeText("ab").has_value());
  EXPECT_FALSE(ParseZoneTimeText("5:75").has_value());
  // Texts that once aborted the program, or gave absurd offsets, are no zone times.
  for (const char* text : {".", "+..", "5:.", "1.2.3", "999999", "25", "24:30", "-24:00:01", "1e5", "5::", ":"}) {
    // The inputs fail for different reasons: a part that is empty or no number, a letter, a whole
    // part above 24, or a sum just past the limit as in "-24:00:01".
    EXPECT_FALSE(ParseZoneTimeText(text).has_value()) << text;
  }
  // The limit itself is still a valid time.
  EXPECT_NEAR(*ParseZoneTimeText("-24:00"), -24.0, 1e-12);
  EXPECT_NEAR(*ParseZoneTimeText("5.5"), 5.5, 1e-12);
}

TEST_F(NamedZoneTest, ZonesWithoutAZoneTimeAreLeftOutWithOneMessage) {
  auto line = [](const char* mnemonic, const char* name, const char* time) {
    char text[64];
    // Pads to the same 5, 30 and 6 columns that the loader cuts at.
    std::snprintf(text, sizeof text, "%-5s%-30s%-6s\r\n", mnemonic, name, time);
    return std::string(text);
  };
  // Two damaged lines stand between good ones, so the test sees both that one message covers them
  // and that reading goes on to CET.
  const std::string path = WriteFile("TIMEZONE.FIL", line("EST", "Eastern Standard", "+5:00") + line("BAD", "Dotted", "5:.") +
                             line("WORSE", "Huge", "999999") + "\r\n" + line("CET", "Central European", "-1:00"));
  LoadTimeZoneFileFrom(path);
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_NE(messages().shown[0].prompt.find("is damaged"), std::string::npos);
  EXPECT_EQ(NamedZoneDetails().count(), 3);  // the blank line is still a zone
  EXPECT_NEAR(*NamedZoneHours("CET"), -1.0, 1e-12);
  EXPECT_FALSE(NamedZoneHours("BAD").has_value());
}

TEST(NamedZoneData, ShippedFileReadsAndParses) {
  ResetNamedZoneDetails();
  auto backend = std::make_unique<RecordingMessageBackend>();
  // The backend is handed over below, so this plain pointer is kept to look at its messages while
  // it is installed.
  auto* rec = backend.get();
  SetMessageBackend(std::move(backend));
  LoadTimeZoneFileFrom(test::SourceDataDir() + "zones/TIMEZONE.FIL");
  EXPECT_TRUE(rec->shown.empty());
  EXPECT_GT(NamedZoneDetails().count(), 30);
  EXPECT_LE(NamedZoneDetails().count(), 65);
  // Stricter than the loader, which would keep a zone with a blank time without a message.
  for (const auto& z : NamedZoneDetails().zones) EXPECT_TRUE(ParseZoneTimeText(z.zone_time)) << z.mnemonic;
  EXPECT_NEAR(*NamedZoneHours("ACST"), -9.5, 1e-9);
  EXPECT_NEAR(*NamedZoneHours("EST"), 5.0, 1e-9);
  ResetNamedZoneDetails();
  SetMessageBackend(nullptr);
}

}  // namespace
}  // namespace hy
