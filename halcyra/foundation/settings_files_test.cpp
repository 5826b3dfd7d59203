/*
 * Checks the settings functions against real files written below a temporary home folder,
 * comparing both the values read back and the exact bytes left on disk. A fixture gives each
 * file-based test a fresh folder table and main settings path, and then undoes the process-wide
 * state: the path, the simulated read and write faults, and the record of troubles already told.
 * Failures are observed through the captured message list, since several of the writing functions
 * return nothing. The recent-list test at the end works on plain vectors and needs no fixture.
 */
#include "halcyra/foundation/settings_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "halcyra/foundation/folder_table.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "platform/message_backend.h"
#include "platform/profile.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class SettingsFilesTest : public test::TempHomeTest {
 protected:
  // The order matters: the folder table must be filled before FolderPath can name the folders to
  // create, and the main settings path is built from that table, so it comes last.
  void SetUp() override {
    TempHomeTest::SetUp();
    ResetFolderTable();
    InitFolders(0);
    MakeFolderPath(FolderPath(kFolderSettings));
    MakeFolderPath(FolderPath(kFolderAppDataLocal));
    SetMainSettingsPathFromCommandLine("");
  }
  // The simulated faults are lifted first: an empty name makes no file unreadable and -1 stops the
  // failing writes. They and the settings state outlive the fixture object, so leaving one set
  // would change the tests that run after it.
  void TearDown() override {
    SimulateUnreadableFile("");
    SimulateWriteFailureAfter(-1);
    ResetSettingsFileReports();
    MainSettingsPath().clear();
    ResetFolderTable();
    TempHomeTest::TearDown();
  }
  // WriteFile takes a path relative to the home folder, so the home prefix is cut off the full
  // path. This holds only while MainSettingsPath() lies below home(), and a test that points it
  // elsewhere must not call this. The result serves callers as the full path of the file.
  std::string Main(const std::string& text) { return WriteFile(MainSettingsPath().substr(home().size()), text); }
};

// Each call replaces the path set before. A name that carries its own folder is taken as it
// stands, and a command line with another ending, such as one that loads a chart, falls back to
// the default name.
TEST_F(SettingsFilesTest, MainSettingsPathComesFromTheCommandLine) {
  EXPECT_EQ(MainSettingsPath(), FolderPath(kFolderSettings) + "Halcyra9.ini");
  SetMainSettingsPathFromCommandLine("Teacher.INI");
  EXPECT_EQ(MainSettingsPath(), FolderPath(kFolderSettings) + "Teacher.INI");
  SetMainSettingsPathFromCommandLine("/tmp/other.ini");
  EXPECT_EQ(MainSettingsPath(), "/tmp/other.ini");
  SetMainSettingsPathFromCommandLine("LOAD chart.HYcht");
  EXPECT_EQ(MainSettingsPath(), FolderPath(kFolderSettings) + "Halcyra9.ini");
}

// The second read also shows that section and key names match without regard to case. The value of
// 300 letters comes back as its first 254.
TEST_F(SettingsFilesTest, StringsAreTrimmedAndCut) {
  Main("[Halcyra]\r\nPadded=   x y   \r\nLong=" + std::string(300, 'a') + "\r\n");
  EXPECT_EQ(ReadIniString("Halcyra", "Padded", "d"), "x y");
  EXPECT_EQ(ReadIniString("halcyra", "LONG", "d"), std::string(254, 'a'));
  EXPECT_EQ(ReadIniString("Halcyra", "Missing", "dflt"), "dflt");
  EXPECT_EQ(ReadIniStringFile("Halcyra", "Padded", "d", ""), "d") << "an explicit empty file reads nothing";
}

// No main settings file is written here, so "/u" can only come from the file of the same name in
// the system settings folder.
TEST_F(SettingsFilesTest, BareFileNamesLieInTheSystemSettingsFolder) {
  WriteFile("config/halcyra/Halcyra9.ini", "[Halcyra]\r\nUserFolder=/u\r\n");
  EXPECT_EQ(ReadIniStringFile("Halcyra", "UserFolder", "", "Halcyra9.ini"), "/u");
  EXPECT_EQ(ResolveSettingsFile("x.ini"), SystemSettingsDir() + "x.ini");
  EXPECT_EQ(ResolveSettingsFile(""), MainSettingsPath());
}

TEST_F(SettingsFilesTest, NumbersReadTheirDefaultWhenMissingOrDamaged) {
  Main("[N]\r\nLead=007.5\r\nZero=0\r\nComma=1,25\r\nEmpty=\r\nLetters=abc\r\n");
  const struct {
    const char* key;
    double expected;
  } cases[] = {{"Lead", 7.5}, {"Zero", 0}, {"Comma", 1.25}, {"Empty", 11}, {"Letters", 11}, {"Missing", 11}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(ReadIniNumber("N", c.key, 11.0), c.expected) << c.key;
  // This picks the overload whose default is text: "-999" is turned into a number before it is
  // returned.
  EXPECT_DOUBLE_EQ(ReadIniNumber("N", "Missing", "-999"), -999);
  EXPECT_DOUBLE_EQ(ReadIniNumber("N", "Missing", "not a number"), 0);
  EXPECT_DOUBLE_EQ(ReadIniNumber("N", "Missing", 0), 0) << "a literal 0 default is a number, not a text";
}

// Comparing the whole file fixes the stored form: a point as decimal mark, no exponent or trailing
// zeros, a CR LF after each line, and one section header shared by the three keys.
TEST_F(SettingsFilesTest, NumbersRoundTripInTheirStoredForm) {
  WriteIniNumber("S", "A", 0.033334);
  WriteIniNumber("S", "B", 16711935);
  WriteIniNumber("S", "C", -2.5);
  EXPECT_EQ(ReadFile(MainSettingsPath()), "[S]\r\nA=0.033334\r\nB=16711935\r\nC=-2.5\r\n");
  EXPECT_DOUBLE_EQ(ReadIniNumber("S", "C", 0.0), -2.5);
}

// Deleting takes the header along with its keys and leaves the next section untouched. An empty
// value is different: the key stays, so the read gives "" and not the default "d".
TEST_F(SettingsFilesTest, EmptyKeyDeletesTheSection) {
  Main("[A]\r\nX=1\r\n[B]\r\nY=2\r\n");
  WriteIniString("A", "", "");
  EXPECT_EQ(ReadFile(MainSettingsPath()), "[B]\r\nY=2\r\n");
  WriteIniString("B", "Y", "");
  EXPECT_EQ(ReadIniString("B", "Y", "d"), "") << "an empty value stays a present key";
}

TEST_F(SettingsFilesTest, SectionsAreListedInFileOrder) {
  // The count of -1 and the stale name are there to be overwritten, which shows that a failed call
  // clears both outputs.
  int count = -1;
  std::vector<std::string> names{"stale"};
  EXPECT_FALSE(GetIniSections(home() + "none.ini", count, names));
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(names.empty());

  std::string text;
  // The 300 names come to more than 10,000 characters together, so a list cut off at a small fixed
  // buffer would fail the checks on the count and the last name.
  for (int i = 0; i < 300; ++i) text += "[Section number " + std::to_string(i) + " with a long name]\r\nK=1\r\n";
  const std::string f = WriteFile("many.ini", text);
  ASSERT_TRUE(GetIniSections(f, count, names));
  ASSERT_EQ(count, 300);
  EXPECT_EQ(names[0], "Section number 0 with a long name");
  EXPECT_EQ(names[299], "Section number 299 with a long name");
}

TEST_F(SettingsFilesTest, NumberedArraysCountKeysFromOne) {
  Main("[Arr]\r\nV1=10\r\nV3=30\r\nV5=50\r\nT2=two\r\n");
  // The size of the vector decides which keys are asked for, here V1 to V5. The zeros must not
  // survive: V2 and V4 are missing and become -999.
  std::vector<double> v(5, 0);
  ReadIniNumArray("Arr", "V", v);
  EXPECT_EQ(v, (std::vector<double>{10, -999, 30, -999, 50}));
  std::vector<std::string> t(2, "x");
  ReadIniStrArray("Arr", "T", t);
  EXPECT_EQ(t, (std::vector<std::string>{"", "two"}));

  // The element at index 2 belongs to key V3. Being -999 it is skipped, so V3 still holds 30 at
  // the next read, while V2 and V4 are newly created.
  WriteIniNumArray("Arr", "V", {1, 2, -999, 4, 5});
  ReadIniNumArray("Arr", "V", v);
  EXPECT_EQ(v, (std::vector<double>{1, 2, 30, 4, 5})) << "-999 leaves its key as it was";
  WriteIniStrArray("Arr", "T", {"one", ""});
  ReadIniStrArray("Arr", "T", t);
  EXPECT_EQ(t, (std::vector<std::string>{"one", "two"}));
}

// The suffix becomes part of the section name, so "Zoom" saved under "_Inst" is not found without
// the suffix and the default 9 comes back.
TEST_F(SettingsFilesTest, PerWindowSettingsGoToTheirOwnFile) {
  SaveFormString("ChartView", "Page", "wheel.pag");
  SaveFormNumber("ChartView", "Zoom", 1.5, "_Inst");
  EXPECT_EQ(ReadFormString("chartview", "page", "d"), "wheel.pag");
  EXPECT_DOUBLE_EQ(ReadFormNumber("ChartView", "Zoom", "_Inst", 0), 1.5);
  EXPECT_DOUBLE_EQ(ReadFormNumber("ChartView", "Zoom", "", 9), 9);
  EXPECT_EQ(ReadFile(FolderPath(kFolderSettings) + "HYSettings.ini"),
            "[Form ChartView]\r\nPage=wheel.pag\r\n[Form ChartView_Inst]\r\nZoom=1.5\r\n");
}

TEST_F(SettingsFilesTest, PlacementsAreSavedByState) {
  const std::string desk = FolderPath(kFolderAppDataLocal) + "HYDesktop.ini";
  SaveFormPosition("MainMenu", "", {0, 100, 200, 3000, 4000}, true);
  SaveFormPosition("Fixed", "", {0, 10, 20, 30, 40}, false);
  // The ones in this placement and the next would show up in the file if they were written.
  // Maximising changes only State, so the normal position stays stored for a later restore, and
  // minimising leaves the section of "Fixed" as it was.
  SaveFormPosition("MainMenu", "", {2, 1, 1, 1, 1}, true);
  SaveFormPosition("Fixed", "", {1, 1, 1, 1, 1}, false);
  EXPECT_EQ(ReadFile(desk),
            "[Form MainMenu]\r\nState=2\r\nLeft=100\r\nTop=200\r\nWidth=3000\r\nHeight=4000\r\n"
            "[Form Fixed]\r\nState=0\r\nLeft=10\r\nTop=20\r\n");
}

TEST_F(SettingsFilesTest, PlacementsAreRestoredOnScreen) {
  const ScreenInfo one{20000, 15000, 1};
  const ScreenInfo two{20000, 15000, 2};
  // The odd width of 4001 makes the centred position a fraction, 15999 / 2 = 7999.5, so the check
  // on 7999 shows how it is rounded.
  const FormPlacement present{0, 0, 0, 4001, 3000};

  // Nothing stored: centred at the present size.
  FormPlacement p = RestoreFormPosition("New", "", 0, true, present, one);
  EXPECT_EQ(p.state, 0);
  EXPECT_DOUBLE_EQ(p.left, 7999);  // (20000 - 4001) / 2 toward zero
  EXPECT_DOUBLE_EQ(p.top, 6000);
  EXPECT_DOUBLE_EQ(p.width, 4001);

  // Maximised after an earlier normal placement: that placement, then maximised.
  SaveFormPosition("Max", "", {0, 100, 200, 3000, 4000}, true);
  SaveFormPosition("Max", "", {2, 0, 0, 0, 0}, true);
  p = RestoreFormPosition("Max", "", 0, true, present, one);
  EXPECT_EQ(p.state, 2);
  EXPECT_DOUBLE_EQ(p.left, 100);
  EXPECT_DOUBLE_EQ(p.width, 3000);

  // Off-screen left: centred with one monitor, kept with two.
  SaveFormPosition("Off", "", {0, -200, 50, 4000, 3000}, true);
  // The stored width of 4000 is used for centring, not the present 4001: (20000 - 4000) / 2 =
  // 8000. With two monitors, -200 may be a place on the other one, so it is kept.
  EXPECT_DOUBLE_EQ(RestoreFormPosition("Off", "", 0, true, present, one).left, 8000);
  EXPECT_DOUBLE_EQ(RestoreFormPosition("Off", "", 0, true, present, two).left, -200);
  SaveFormPosition("Far", "", {0, 25000, 50, 4000, 3000}, true);
  EXPECT_DOUBLE_EQ(RestoreFormPosition("Far", "", 0, true, present, one).left, 8000);

  // Not sizable: state 0 and the present size whatever is stored.
  p = RestoreFormPosition("Max", "", 2, false, present, one);
  EXPECT_EQ(p.state, 0);
  EXPECT_DOUBLE_EQ(p.width, 4001);

  // Damaged file: defaults.
  WriteFile(FormDesktopPath().substr(home().size()), "[Form Bad]\r\nState=banana\r\nLeft=x\r\nTop=\r\n");
  p = RestoreFormPosition("Bad", "", 2, true, present, one);
  EXPECT_EQ(p.state, 2);
  EXPECT_DOUBLE_EQ(p.left, 7999);
}

TEST_F(SettingsFilesTest, AnUnreadableFileIsToldOnceReadsAsDefaultsAndIsNeverWrittenOver) {
  // As after a run with another user's rights left the file owned by that user.
  const std::string main = Main("[Halcyra]\r\nHouseSystem=5\r\nName=kept\r\n");
  const std::string before = ReadFile(main);
  SimulateUnreadableFile(main);
  EXPECT_DOUBLE_EQ(ReadIniNumber("Halcyra", "HouseSystem", 1), 1);
  EXPECT_EQ(ReadIniString("Halcyra", "Name", "d"), "d");
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_NE(messages().shown[0].prompt.find("cannot be read"), std::string::npos);
  // The single-key writes and a whole-document save are refused, and nothing more is said.
  EXPECT_FALSE(WriteIniString("Halcyra", "Name", "new"));
  EXPECT_FALSE(WriteIniNumber("Halcyra", "HouseSystem", 2));
  // The array write has no result, so its refusal shows only in the message count and the
  // unchanged file below.
  WriteIniNumArray("Arr", "N", {1, 2});
  EXPECT_FALSE(SaveSettingsDocument(ProfileDocument::Load(main), main));
  EXPECT_EQ(messages().shown.size(), 1u);
  SimulateUnreadableFile("");
  EXPECT_EQ(ReadFile(main), before);

  // The same with the file's own rights, where they stop this user.
  if (::geteuid() != 0) {
    ResetSettingsFileReports();
    ::chmod(main.c_str(), 0);
    EXPECT_FALSE(WriteIniString("Halcyra", "Name", "new"));
    ::chmod(main.c_str(), 0600);
    EXPECT_EQ(ReadFile(main), before);
  }
}

TEST_F(SettingsFilesTest, AFailedWriteIsToldOncePerFileAndTheOldFileStays) {
  const std::string main = Main("[Halcyra]\r\nName=old\r\n");
  SimulateWriteFailureAfter(0);
  EXPECT_FALSE(WriteIniString("Halcyra", "Name", "a"));
  EXPECT_FALSE(WriteIniString("Halcyra", "Name", "b"));
  // These writes go to the second file and return nothing, so their failure can be seen only as a
  // message. Four failed writes in two files give two messages.
  SaveFormNumber("Chart", "Width", 400);
  SaveFormNumber("Chart", "Height", 300);
  ASSERT_EQ(messages().shown.size(), 2u) << "one for each file";
  EXPECT_NE(messages().shown[0].prompt.find(main), std::string::npos);
  EXPECT_NE(messages().shown[1].prompt.find("HYSettings.ini"), std::string::npos);
  // A save the user asked for is told every time.
  EXPECT_FALSE(SaveSettingsDocument(ProfileDocument::Load(main), main, true));
  EXPECT_EQ(messages().shown.size(), 3u);
  SimulateWriteFailureAfter(-1);
  EXPECT_EQ(ReadIniString("Halcyra", "Name", ""), "old");
  EXPECT_TRUE(WriteIniString("Halcyra", "Name", "new"));
  EXPECT_EQ(ReadIniString("Halcyra", "Name", ""), "new");
}

TEST_F(SettingsFilesTest, AReadScopeParsesEachFileOnceAndSeesEveryChange) {
  const std::string main = Main("[Halcyra]\r\nName=first\r\n");
  const std::string other = FolderPath(kFolderSettings) + "Other.ini";
  {
    SettingsReadScope reading;
    EXPECT_EQ(ReadIniString("Halcyra", "Name", ""), "first");
    // Kept: the file is not read again while it stays as it was (a read would find it unreadable).
    SimulateUnreadableFile(main);
    EXPECT_EQ(ReadIniString("Halcyra", "Name", ""), "first");
    EXPECT_TRUE(messages().shown.empty());
    SimulateUnreadableFile("");
    // This program's own write, another program's replacement, a rewrite in place to another size.
    EXPECT_TRUE(WriteIniString("Halcyra", "Name", "second"));
    EXPECT_EQ(ReadIniString("Halcyra", "Name", ""), "second");
    ASSERT_TRUE(WriteFileAtomically(main, "[Halcyra]\r\nName=third\r\n"));
    EXPECT_EQ(ReadIniString("Halcyra", "Name", ""), "third");
    // The new text is two characters longer than "third", so the change is noticed by size even if
    // both writes carry the same change time.
    Main("[Halcyra]\r\nName=fourth!\r\n");
    EXPECT_EQ(ReadIniString("Halcyra", "Name", ""), "fourth!");
    // A file missing under the name asked for is looked for at every read, in any spelling.
    EXPECT_EQ(ReadIniString("S", "K", "none", other), "none");
    // Cutting the home prefix and the 9 characters of "Other.ini" leaves the relative folder. The
    // file is then created in another spelling, and the read by the first spelling must still find
    // it.
    WriteFile(other.substr(home().size(), other.size() - home().size() - 9) + "OTHER.INI", "[S]\r\nK=found\r\n");
    EXPECT_EQ(ReadIniString("S", "K", "none", other), "found");
    {
      SettingsReadScope inner;  // nested: the outer scope's files stay kept when it ends
    }
    SimulateUnreadableFile(main);
    EXPECT_EQ(ReadIniString("Halcyra", "Name", ""), "fourth!");
  }
  // Without a scope every read reads the file.
  EXPECT_EQ(ReadIniString("Halcyra", "Name", "default"), "default");
  EXPECT_EQ(messages().shown.size(), 1u);
}

// The value 3 is already in the list, so it only moves and nothing is lost. The value 9 is new and
// pushes out the last element, 2. A list without elements has no room, so it stays empty and the
// result is false.
TEST(RecentListTest, MovesToTheFrontAndDropsTheLast) {
  std::vector<double> v{1, 2, 3};
  int refills = 0;
  const auto refill = [&](const std::vector<double>&) { ++refills; };
  EXPECT_FALSE(AddRecentValue(1, v, refill));
  EXPECT_EQ(refills, 0);
  EXPECT_TRUE(AddRecentValue(3, v, refill));
  EXPECT_EQ(v, (std::vector<double>{3, 1, 2}));
  EXPECT_TRUE(AddRecentValue(9, v, refill));
  EXPECT_EQ(v, (std::vector<double>{9, 3, 1}));
  EXPECT_EQ(refills, 2);

  std::vector<std::string> t{"a", "B", ""};
  EXPECT_TRUE(AddRecentText("b", t));
  EXPECT_EQ(t, (std::vector<std::string>{"b", "a", "B"})) << "texts compare with case";
  std::vector<double> empty;
  EXPECT_FALSE(AddRecentValue(1, empty));
}

}  // namespace
}  // namespace hy
