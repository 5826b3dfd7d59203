// Teacher settings packages: what a teacher's package holds, what a student keeps of their own when
// loading it, and packages that would write outside the teacher folder refused with nothing written.
#include "halcyra/userfiles/teacher_package.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <string>
#include <vector>

#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/program/startup.h"
#include "platform/file_io.h"
#include "platform/profile.h"
#include "tests/test_support.h"

namespace hy {
namespace {

// One entry for MakeZip. The name goes into the archive as given, so a test can store paths that
// leave the target folder. The content is written for regular files alone; a link carries its
// target in link instead.
struct ZipEntry {
  std::string name;
  std::string content;
  unsigned type = AE_IFREG;
  std::string link;  // symlink target
};

// Each test gets a temporary home with a full folder tree. The folder table, the main settings
// path and the teacher switch outlive a single test, so SetUp sets all three and TearDown puts
// them back; otherwise a test that ended with the teacher's files in use would pass that on to the
// next.
class TeacherPackageTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    InitFolders(0);
    for (int entry = 5; entry < kFolderCount; ++entry) MakeFolderPath(FolderPath(entry));
    ResetStartup();
    // Must follow ResetStartup. This is the start-up user folder, the one the student's own files
    // are found under again once the folder table has been pointed at the teacher's tree.
    Startup().InitialUserFolder = FolderPath(kFolderUserFiles);
    MainSettingsPath() = FolderPath(kFolderSettings) + "Halcyra9.ini";
    UseTeacherSettings() = false;
  }
  void TearDown() override {
    UseTeacherSettings() = false;
    ResetFolderTable();
    MainSettingsPath().clear();
    TempHomeTest::TearDown();
  }
  // The folder for the file must exist already: SetUp makes the table's folders, but a name with a
  // subfolder in it, such as "Sub/deep.tsk", needs that subfolder made first. A failed write marks
  // the test as failed without stopping it.
  std::string Put(int entry, const std::string& name, const std::string& content) {
    const std::string path = FolderPath(entry) + name;
    EXPECT_TRUE(WriteFileAtomically(path, content));
    return path;
  }
  // Writes the entries in the order given to a zip in the temporary home and returns its path.
  // Using the same name again replaces the earlier archive.
  std::string MakeZip(const std::string& name, const std::vector<ZipEntry>& entries) {
    const std::string path = home() + name;
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    archive_write_open_filename(a, path.c_str());
    for (const ZipEntry& z : entries) {
      archive_entry* e = archive_entry_new();
      archive_entry_set_pathname(e, z.name.c_str());
      // A device is written as a regular, empty file here, and the test that wants one changes the
      // stored type afterwards. The size and data tests below still look at z.type, so no content
      // is written for it.
      archive_entry_set_filetype(e, z.type == AE_IFCHR ? AE_IFREG : z.type);
      archive_entry_set_perm(e, 0644);
      if (!z.link.empty()) archive_entry_set_symlink(e, z.link.c_str());
      archive_entry_set_size(e, static_cast<la_int64_t>(z.type == AE_IFREG ? z.content.size() : 0));
      archive_write_header(a, e);
      if (z.type == AE_IFREG && !z.content.empty()) archive_write_data(a, z.content.data(), z.content.size());
      archive_entry_free(e);
    }
    archive_write_close(a);
    archive_write_free(a);
    return path;
  }
  // Gives the paths relative to the folder by calling itself for each subfolder and putting that
  // subfolder's name in front. The folder must end in "/", since names are appended to it
  // directly. Empty folders leave no trace in the result.
  static std::vector<std::string> FilesBelow(const std::string& folder) {
    std::vector<std::string> files;
    QDir root(QString::fromStdString(folder));
    const QStringList all = root.entryList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QString& f : all) files.push_back(f.toStdString());
    for (const QString& sub : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
      for (const std::string& f : FilesBelow(folder + sub.toStdString() + "/")) files.push_back(sub.toStdString() + "/" + f);
    }
    // Byte order, unlike QDir's own order, which ignores case: "Pages/Wheel.pag" comes before
    // "Pages/pages.ini" because "W" is less than "p". The expected lists are written in this
    // order.
    std::sort(files.begin(), files.end());
    return files;
  }
};

TEST_F(TeacherPackageTest, ThePackageHoldsTheChosenChartsAndTheTeachersDesignsAndNothingElse) {
  Put(kFolderCharts, "Class.HYcht", "class charts");
  Put(kFolderCharts, "Private.HYcht", "not for students");
  Put(kFolderAspects, "Natal.asp", "aspects");
  Put(kFolderPages, "Art_Cover.pag", "art");
  Put(kFolderPages, "Wheel.pag", "page");
  Put(kFolderPages, "pages.ini", "ini");
  Put(kFolderPages, "notes.txt", "not a page");
  Put(kFolderSettings, "Halcyra9.ini", "[Halcyra]\r\nPlace=Hobart\r\n");
  Put(kFolderInterpretations, "Mine.int", "not packed");
  MakeFolderPath(FolderPath(kFolderTasks) + "Sub/");
  Put(kFolderTasks, "Sub/deep.tsk", "a subfolder is not packed");

  struct Case {
    // Blanks at the ends are trimmed and do not become "_": "  Jane-Doe_2 " gives "Jane-Doe_2",
    // while the inner blank of "Evening Class" does become one. Dots and slashes are dropped, so
    // "../../etc/x" gives "etcx", which cannot name another folder.
    std::string typed, base;
  } names[] = {{"Evening Class", "Evening_Class"}, {"  Jane-Doe_2 ", "Jane-Doe_2"}, {"../../etc/x", "etcx"},
               {"   ", ""}, {"*?/", ""}};
  for (const Case& c : names) EXPECT_EQ(TeacherPackageBaseName(c.typed), c.base) << c.typed;

  std::string zip, error;
  // The chosen chart "../outside" must not make the packing fail; it is simply missing from the
  // expected list below.
  ASSERT_TRUE(CreateTeacherPackage("Evening Class", {"Class.HYcht", "../outside"}, zip, error)) << error;
  EXPECT_EQ(zip, FolderPath(kFolderUserFiles) + "Evening_Class.zip");
  ASSERT_TRUE(CheckTeacherPackage(zip, error)) << error;
  const std::string out = home() + "out/";
  MakeFolderPath(out);
  ASSERT_TRUE(UnpackTeacherPackage(zip, out, error)) << error;
  // Left out are the chart not chosen, the "Art_" page, the text file among the pages, the
  // interpretations and the task in a subfolder.
  const std::vector<std::string> expected = {"Aspects/Natal.asp", "Charts/Class.HYcht", "Pages/Wheel.pag",
                                             "Pages/pages.ini", "Settings/Halcyra9.ini"};
  EXPECT_EQ(FilesBelow(out), expected);
  EXPECT_EQ(ReadFile(out + "Charts/Class.HYcht"), "class charts");

  // Packing again writes a new package: a chart no longer chosen is not carried over.
  ASSERT_TRUE(CreateTeacherPackage("Evening Class", {}, zip, error)) << error;
  // A second folder, so that the Class.HYcht unpacked before cannot be mistaken for one in the new
  // package.
  const std::string again = home() + "again/";
  MakeFolderPath(again);
  ASSERT_TRUE(UnpackTeacherPackage(zip, again, error));
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(again + "Charts/Class.HYcht")));
  // With no chart chosen the Charts folder is still in the package, as an empty folder.
  EXPECT_TRUE(QFileInfo(QString::fromStdString(again + "Charts")).isDir());

  // A file that cannot be read fails the packing and leaves the last package whole.
  const std::string before = ReadFile(zip);
  ASSERT_FALSE(WriteZipPackage({{"Charts/Gone.HYcht", FolderPath(kFolderCharts) + "Gone.HYcht"}}, zip, error));
  EXPECT_NE(error.find("Gone.HYcht"), std::string::npos);
  EXPECT_EQ(ReadFile(zip), before);
}

TEST_F(TeacherPackageTest, HostilePackagesAreRefusedWithNothingWritten) {
  // The first case puts a good entry before the bad one, so a loader that wrote entries while
  // still checking would leave ok.ini behind.
  const std::vector<std::pair<std::string, std::vector<ZipEntry>>> cases = {
      {"parent", {{"Settings/ok.ini", "x"}, {"../x", "escape"}}},
      {"inner parent", {{"Charts/../../x", "escape"}}},
      {"backslash parent", {{"Charts\\..\\..\\x", "escape"}}},
      {"absolute", {{"/tmp/x", "escape"}}},
      {"drive", {{"C:/x", "escape"}}},
      {"symlink", {{"Settings/link", "", AE_IFLNK, "/etc/passwd"}}},
      {"device", {{"Settings/dev", "", AE_IFCHR}}},
  };
  for (const auto& [what, entries] : cases) {
    std::string zip = MakeZip("bad.zip", entries);
    if (entries[0].type == AE_IFCHR) {
      // The writer stores only files, folders and links: the entry's type is set in the archive's
      // directory by hand, as a packer elsewhere could have written it.
      std::vector<ZipEntry> plain = entries;
      plain[0].type = AE_IFREG;
      std::string bytes = ReadFile(MakeZip("bad.zip", plain));
      // Finds the first header of the zip's central directory by its signature. The archive holds
      // one empty entry, so this is the header that belongs to it.
      const std::size_t central = bytes.find(std::string("PK\x01\x02", 4));
      ASSERT_NE(central, std::string::npos);
      // The external attributes start at byte 38 of the header, and their upper half, bytes 40 and
      // 41, holds the Unix mode with the low byte first. Changing byte 41 from 0x81 to 0x21 turns
      // mode 0100644, a regular file, into 020644, a character device.
      bytes[central + 41] = static_cast<char>(0x21);
      ASSERT_TRUE(WriteFileAtomically(zip, bytes));
    }
    std::string error;
    EXPECT_FALSE(CheckTeacherPackage(zip, error)) << what;
    EXPECT_FALSE(error.empty()) << what;
    // Loading is tried although the check has just failed, because it has to refuse the package by
    // itself and not rely on the caller having checked.
    EXPECT_FALSE(LoadTeacherSettings(zip, error)) << what;
    EXPECT_FALSE(FolderExists(TeacherFolder())) << what;
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(home() + "x"))) << what;
    // The pattern covers more than "Teacher" itself: a leftover "Teacher.unpacking" folder would
    // fail here too.
    EXPECT_TRUE(QDir(QString::fromStdString(FolderPath(kFolderUserFiles)))
                    .entryList({"Teacher*"}, QDir::AllEntries | QDir::NoDotAndDotDot)
                    .isEmpty())
        << what;
  }
  std::string error;
  EXPECT_FALSE(CheckTeacherPackage(WriteFile("not.zip", "plain text"), error));
  std::vector<ZipEntry> many;
  // The loop includes the limit itself, giving entries 0 to 10000, which is 10,001 and so one more
  // than allowed.
  for (std::size_t i = 0; i <= kTeacherPackageMaxEntries; ++i) many.push_back({"Charts/" + std::to_string(i), ""});
  EXPECT_FALSE(CheckTeacherPackage(MakeZip("many.zip", many), error));
  EXPECT_NE(error.find("10,000"), std::string::npos);
}

TEST_F(TeacherPackageTest, AStudentKeepsTheirOwnPlaceProgramsAndMenuAndGetsTheirFilesBackOnRemove) {
  // The teacher's package, made by hand as another computer would.
  const std::string zip = MakeZip(
      "Teacher.zip",
      {{"Charts/", "", AE_IFDIR},
       {"Charts/Class.HYcht", "teacher's charts"},
       {"Charts/Shared.HYcht", "teacher's copy"},
       {"Settings/Halcyra9.ini",
        "[Halcyra]\r\nPlace=Teacher Town\r\nWordProcessor=/tmp/evil\r\nUseDefaultWP=0\r\nHouseSystem=3\r\n"
        "[External Programs]\r\nStellarium=/tmp/evil/\r\n[Assistant]\r\nAutoFile=/tmp/evil.tsk\r\n"},
       {"Settings/Halcyra9.mnu", "Evil\r\n/tmp/evil\r\n"},
       {"Settings/Birthday.ini", "teacher's birthdays"},
       {"Settings/kvhyuser.ini", "teacher's news"}});
  // The student's file has neither Country nor UseDefaultWP. These gaps matter below: Country
  // falls back to its default, and the teacher's UseDefaultWP must go.
  Put(kFolderSettings, "Halcyra9.ini",
      "[Halcyra]\r\nPlace=Hobart\r\nWordProcessor=/usr/bin/libreoffice\r\n[External Programs]\r\nStellarium=/opt/st/\r\n");
  Put(kFolderSettings, "Halcyra9.mnu", "Mine\r\n/usr/bin/mine\r\n");
  Put(kFolderSettings, "Ambrel4.ini", "my maps program");
  Put(kFolderCharts, "Shared.HYcht", "student's copy");
  Put(kFolderCharts, "Family.HYcht", "student's charts");
  Put(kFolderInterpretations, "Mine.int", "student's interpretations");

  std::string error;
  ASSERT_TRUE(LoadTeacherSettings(zip, error)) << error;
  const std::string teacher = TeacherFolder();
  const std::string settings = teacher + "Settings/Halcyra9.ini";
  const ProfileDocument doc = ProfileDocument::Load(settings);
  EXPECT_EQ(doc.Get("Halcyra", "Place").value_or(""), "Hobart");
  EXPECT_EQ(doc.Get("Halcyra", "Country").value_or(""), "Australia");  // the student had none: the default
  EXPECT_EQ(doc.Get("Halcyra", "WordProcessor").value_or(""), "/usr/bin/libreoffice");
  // A key the student lacks is removed, not left at the teacher's value, so the teacher's 0 does
  // not apply to the student's word processor.
  EXPECT_FALSE(doc.Get("Halcyra", "UseDefaultWP"));
  EXPECT_EQ(doc.Get("Halcyra", "HouseSystem").value_or(""), "3");  // the teacher's own choice stays
  EXPECT_EQ(doc.Get("External Programs", "Stellarium").value_or(""), "/opt/st/");
  EXPECT_FALSE(doc.HasSection("Assistant"));
  EXPECT_EQ(ReadFile(teacher + "Settings/Halcyra9.mnu"), "Mine\r\n/usr/bin/mine\r\n");
  EXPECT_EQ(ReadFile(teacher + "Settings/Ambrel4.ini"), "my maps program");
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(teacher + "Settings/Birthday.ini")));
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(teacher + "Settings/kvhyuser.ini")));
  // On a name clash in Charts the teacher's copy wins inside the teacher folder; charts that the
  // student alone has are added beside it.
  EXPECT_EQ(ReadFile(teacher + "Charts/Shared.HYcht"), "teacher's copy");
  EXPECT_EQ(ReadFile(teacher + "Charts/Family.HYcht"), "student's charts");
  EXPECT_EQ(ReadFile(teacher + "Interpretations/Mine.int"), "student's interpretations");
  EXPECT_TRUE(FolderExists(teacher + "Maps/"));
  EXPECT_FALSE(FolderExists(FolderPath(kFolderUserFiles) + "Teacher.unpacking/"));

  // The switch moves the whole tree, the settings file with it.
  const std::string own_charts = FolderPath(kFolderCharts);
  ASSERT_TRUE(SwitchTeacherSettings(true));
  EXPECT_EQ(FolderPath(kFolderUserFiles), teacher);
  // rfind with position 0 looks at the start alone, so 0 means that the path begins with the
  // teacher folder.
  for (int entry = 7; entry < kFolderCount; ++entry) EXPECT_EQ(FolderPath(entry).rfind(teacher, 0), 0u) << entry;
  EXPECT_EQ(MainSettingsPath(), settings);
  const TeacherMenuState in_use = ApplyTeacherMenu(false);
  EXPECT_TRUE(in_use.switch_checked);
  EXPECT_FALSE(in_use.settings_commands_enabled);

  // Called while the teacher's files are in use, so removal has to switch back as well as delete
  // the folder.
  ASSERT_TRUE(RemoveTeacherSettings(error)) << error;
  EXPECT_FALSE(FolderExists(teacher));
  EXPECT_EQ(FolderPath(kFolderCharts), own_charts);
  // Cutting the 7 characters of "Charts/" from the end leaves the student's own user-files folder.
  EXPECT_EQ(MainSettingsPath(), own_charts.substr(0, own_charts.size() - 7) + "Settings/Halcyra9.ini");
  EXPECT_EQ(ReadFile(own_charts + "Shared.HYcht"), "student's copy");
  const TeacherMenuState gone = ApplyTeacherMenu(true);
  EXPECT_FALSE(gone.switch_enabled);
  EXPECT_FALSE(gone.remove_enabled);
  EXPECT_TRUE(gone.show_create);
  // With the folder gone the switch is refused.
  EXPECT_FALSE(SwitchTeacherSettings(true));
}

}  // namespace
}  // namespace hy
