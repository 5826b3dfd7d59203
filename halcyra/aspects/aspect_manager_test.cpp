/*
 * Checks the aspect manager against real settings and set files in a test folder. Each set file
 * carries its own description, so the description of the active set tells which file was loaded
 * last. Overwriting that description in memory with a marker shows the opposite: if the marker
 * survives a call, no load took place.
 */
#include "halcyra/aspects/aspect_manager.h"

#include <gtest/gtest.h>

#include "halcyra/aspects/aspect_set_file.h"
#include "halcyra/aspects/aspects_test_fixture.h"
#include "halcyra/foundation/settings_files.h"
#include "platform/file_io.h"
#include "platform/message_backend.h"

namespace hy {
namespace {

class AspectManagerTest : public test::AspectTest {
 protected:
  // The base set-up runs first. The aspects folder must exist before WriteSet puts files in it,
  // and settings_ keeps the path that the tests read from.
  void SetUp() override {
    AspectTest::SetUp();
    InitFolders(0);
    MakeFolderPath(FolderPath(kFolderAspects));
    settings_ = WriteFile("settings.ini", "[Halcyra]\n");
  }
  // A set file whose description names it, so a load can be seen.
  void WriteSet(const std::string& name, const std::string& description) {
    AspectSet set;
    LoadStandardAspectSet(set);
    set.Header.Description = description;
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_TRUE(WriteAspectSetFile(FolderPath(kFolderAspects) + name + ".asp", set));
  }
  const std::string& Loaded() { return AspectTables().Active.Header.Description; }
  std::string settings_;
};

TEST_F(AspectManagerTest, SettingsGiveTheFourFilesAndAreWrittenBack) {
  AspectManagerClass& m = AspectManager();
  m.ReadIni(settings_);
  EXPECT_EQ(m.BaseAspectFile(), "standard");
  EXPECT_EQ(m.StarFile(), "stars");
  EXPECT_EQ(m.AsteroidFile(), "asteroid");
  EXPECT_EQ(m.PartFile(), "parts");
  EXPECT_EQ(m.CurrentType(), kAspectFileNone);

  // Rewrites the file behind settings_. The blanks around "mine" must go, and the two keys left
  // out fall back to their defaults.
  WriteFile("settings.ini", "[Halcyra]\nAspectFileName=  mine  \nAspectPartName=lots\n");
  m.ReadIni(settings_);
  EXPECT_EQ(m.BaseAspectFile(), "mine");
  EXPECT_EQ(m.AspectFile(), "mine");
  EXPECT_EQ(m.PartFile(), "lots");

  // The current kind is still 0, so this changes the asteroid name and leaves the current file at
  // "mine".
  m.SetAspectFile("wide", kAspectFileAsteroids, false);
  const std::string out = WriteFile("out.ini", "[Halcyra]\n");
  m.SaveIni(out);
  EXPECT_EQ(ReadIniString("Halcyra", "AspectAstName", "", out), "wide");
  EXPECT_EQ(ReadIniString("Halcyra", "AspectFileName", "", out), "mine");
  EXPECT_EQ(ReadIniString("Halcyra", "AspectStarName", "", out), "stars");
}

TEST_F(AspectManagerTest, SwitchingKindsLoadsTheirFilesAndResetReturnsToTheStandardOnce) {
  WriteSet("standard", "standard set");
  WriteSet("stars", "star set");
  WriteSet("job", "job set");
  AspectManagerClass& m = AspectManager();
  m.ReadIni(settings_);

  m.ResetAspectFile(true);  // CurrentType was 0: a change, so one load
  EXPECT_EQ(Loaded(), "standard set");
  AspectTables().Active.Header.Description = "marker";
  m.ResetAspectFile(true);  // nothing changed: no load
  EXPECT_EQ(Loaded(), "marker");

  m.SetCurrentFileType(kAspectFileStars, true);
  EXPECT_EQ(m.AspectFile(), "stars");
  EXPECT_EQ(Loaded(), "star set");
  m.ResetAspectFile(true);
  EXPECT_EQ(Loaded(), "standard set");

  m.SetCurrentFileType(7, true);  // an unknown kind is the standard file, reloaded
  EXPECT_EQ(m.AspectFile(), "standard");
  EXPECT_EQ(m.CurrentType(), 7);

  // Kind 7 counts as a change, so this returns to kind 1. With reload off nothing is loaded, and
  // "standard" is current for the next step.
  m.ResetAspectFile(false);
  AspectTables().Active.Header.Description = "marker";
  m.SetTempAspects("standard", true);  // already current: kind 5 without a load
  EXPECT_EQ(m.CurrentType(), kAspectFileTemporary);
  EXPECT_EQ(Loaded(), "marker");
  m.SetTempAspects("job", true);
  EXPECT_EQ(Loaded(), "job set");
  m.ResetAspectFile(true);
  EXPECT_EQ(Loaded(), "standard set");

  // A name that names no file leaves the active set as it was but becomes current.
  m.SetTempAspects("nothing", true);
  EXPECT_EQ(Loaded(), "standard set");
  EXPECT_EQ(m.AspectFile(), "nothing");
}

TEST_F(AspectManagerTest, StoringAChoiceReloadsWithTheReadersMessages) {
  // An empty set file makes the reader show a message, which proves that the reload ran with
  // messages on.
  ASSERT_TRUE(WriteFileAtomically(FolderPath(kFolderAspects) + "standard.asp", ""));
  AspectManagerClass& m = AspectManager();
  m.ReadIni(settings_);
  // Makes kind 1 current, so that storing a name for kind 2 below cannot alter the current file.
  m.ResetAspectFile(false);
  m.SetAspectFile("mine", kAspectFileStars, true);
  EXPECT_EQ(m.StarFile(), "mine");
  EXPECT_EQ(m.AspectFile(), "standard");
  ASSERT_EQ(messages().shown.size(), 1u);  // the (unchanged) standard file is empty
  EXPECT_EQ(messages().shown[0].title, "Empty File");
  EXPECT_EQ(Loaded(), "Standard Aspect Set");

  m.SetEditFile("to edit");
  EXPECT_EQ(m.EditFile(), "to edit");
  // Kind 5 has no remembered name: the file goes straight into the current name although the
  // current kind is still 1.
  m.SetAspectFile("temp", kAspectFileTemporary, false);
  EXPECT_EQ(m.AspectFile(), "temp");
}

}  // namespace
}  // namespace hy
