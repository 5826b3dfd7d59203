/*
 * Exercises the file helpers of the hy namespace: path splitting, wildcard matching,
 * length-prefixed strings, and opening, copying, renaming, deleting, finding and mailing files.
 * Helpers that work on strings or in-memory records run as plain tests, while those that touch the
 * disk or shared settings run in a fixture built on a temporary home folder. Such tests queue
 * message box answers before the call that will ask, then inspect what was shown through
 * messages(). Relative names are appended straight to home(), so that path has to end in a slash.
 */
#include "halcyra/foundation/file_services.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "platform/message_backend.h"
#include "platform/record_io.h"
#include "tests/file_permissions.h"
#include "tests/test_support.h"

namespace hy {
namespace {

namespace fs = std::filesystem;

// One input with the result expected from each of the four splitting helpers. The stripped form
// keeps its folder; only the extension and its dot come off.
struct PathCase {
  const char* path;
  const char* file_name;
  const char* folder;
  const char* stripped;
  const char* extension;
};

TEST(PathParts, SplitsNamesFoldersAndExtensions) {
  // Only the last dot after the last slash starts an extension, so "file.tar.gz" loses just ".gz".
  // "name." has an empty extension but still loses its dot. "/a/b/" has no file name, and its
  // folder drops the final slash while the stripped form keeps it.
  const PathCase cases[] = {
      {"/home/u/a.cht", "a.cht", "/home/u", "/home/u/a", "cht"},
      {"abc.txt", "abc.txt", "", "abc", "txt"},
      {"noext", "noext", "", "noext", ""},
      // A dot in a folder name is no extension.
      {"/my.folder/file", "file", "/my.folder", "/my.folder/file", ""},
      {"/my.folder/file.tar.gz", "file.tar.gz", "/my.folder", "/my.folder/file.tar", "gz"},
      {"/a/b/", "", "/a/b", "/a/b/", ""},
      {"name.", "name.", "", "name", ""},
  };
  for (const PathCase& c : cases) {
    // Adds the path to any failure message, since every row is checked by the same statements.
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FileNamePart(c.path), c.file_name);
    EXPECT_EQ(FolderPart(c.path), c.folder);
    EXPECT_EQ(StripExtension(c.path), c.stripped);
    EXPECT_EQ(ExtensionPart(c.path), c.extension);
  }
  EXPECT_TRUE(HasBackslash("a/b"));
  EXPECT_FALSE(HasBackslash("a\\b"));
}

TEST(PathParts, JoinsAndTrims) {
  // Joining with "/" leaves exactly one trailing slash, whether or not the folder had one; joining
  // with an empty name takes the slash off.
  EXPECT_EQ(JoinPath("/A", "/"), "/A/");
  EXPECT_EQ(JoinPath("/A/", "/"), "/A/");
  EXPECT_EQ(JoinPath("/A/", "b.txt"), "/A/b.txt");
  EXPECT_EQ(JoinPath("/A/", ""), "/A");
  EXPECT_EQ(StripTrailingSlash("/A/"), "/A");
  EXPECT_EQ(StripTrailingSlash("/A"), "/A");
  EXPECT_EQ(ShortFolderWithSlash("/A"), "/A/");
  // The explicit length of 9 keeps the embedded NUL and the four characters after it in the
  // string; a bare literal would end at the NUL and leave nothing to cut.
  EXPECT_EQ(ShortFileName(std::string("/a/b\0junk", 9)), "/a/b");
  EXPECT_EQ(GetLongPath("/x/y"), "/x/y");
  // The limit is inclusive: 256 characters pass and 257 do not.
  EXPECT_TRUE(IsPathLengthOk(std::string(256, 'a')));
  EXPECT_FALSE(IsPathLengthOk(std::string(257, 'a')));
  // Characters, not bytes.
  std::string accented;
  // Each é takes two bytes in UTF-8, so the finished string is 512 bytes long but still 256
  // characters.
  for (int i = 0; i < 256; ++i) accented += "\xC3\xA9";
  EXPECT_TRUE(IsPathLengthOk(accented));
}

TEST(Wildcards, MatchIgnoringCase) {
  EXPECT_TRUE(WildcardMatch("*.asp", "Set.ASP"));
  EXPECT_TRUE(WildcardMatch("a?c*", "abcdef"));
  // A star may stand for nothing at all, whereas a question mark needs exactly one character,
  // which is why "a?c" fails on "ac" below.
  EXPECT_TRUE(WildcardMatch("*", ""));
  // The pattern has to cover the whole name, so text left over after ".asp" is a mismatch.
  EXPECT_FALSE(WildcardMatch("*.asp", "set.asp.bak"));
  EXPECT_TRUE(WildcardMatch("*.*", "a.b"));
  EXPECT_FALSE(WildcardMatch("a?c", "ac"));
}

TEST(LenStrings, StoredFormAndDamagedLengths) {
  // The stored form is a four-byte length, lowest byte first, followed by the text without a
  // terminator. "abc" becomes 03 00 00 00 and three letters, 7 bytes in all. The expected strings
  // need explicit sizes because they contain NULs.
  RecordWriter empty;
  WriteLenString(empty, "");
  EXPECT_EQ(empty.data(), std::string("\0\0\0\0", 4));
  RecordWriter abc;
  WriteLenString(abc, "abc");
  EXPECT_EQ(abc.data(), std::string("\x03\0\0\0abc", 7));

  RecordWriter two;
  WriteLenString(two, "caf\xC3\xA9");  // é is one byte on disk
  WriteLenString(two, "x");
  // Two four-byte lengths plus four and one text bytes make 13. The length counts stored bytes,
  // not the five UTF-8 bytes that "café" has in memory.
  EXPECT_EQ(two.size(), 4u + 4u + 4u + 1u);
  RecordReader reader(two.data());
  EXPECT_EQ(ReadLenString(reader), "caf\xC3\xA9");
  EXPECT_EQ(ReadLenString(reader), "x");
  EXPECT_TRUE(reader.ok());

  // A negative length reads as empty; a length past the end clears ok() and allocates nothing.
  const std::string negative_bytes("\xFF\xFF\xFF\xFF", 4);
  // Four FF bytes are -1 when taken as a signed 32-bit number.
  RecordReader negative(negative_bytes);
  EXPECT_EQ(ReadLenString(negative), "");
  // The length reads as 2147483647 with only two bytes behind it. The literal is split so that the
  // hex escape does not swallow the letters "ab", which are hex digits too.
  const std::string huge_bytes("\xFF\xFF\xFF\x7F" "ab", 6);
  RecordReader huge(huge_bytes);
  EXPECT_EQ(ReadLenString(huge), "");
  EXPECT_FALSE(huge.ok());
}

class FileServicesTest : public test::TempHomeTest {
 protected:
  // These settings outlive a single test, so they are reset before the base class finishes its own
  // teardown. The mail test installs a lambda that refers to a local vector; left in place, it
  // would refer to a destroyed object once that test has ended.
  void TearDown() override {
    ResetFolderTable();
    ResetRecentPages();
    SetSendMailFunction(nullptr);
    ResetFileSearchRoots();
    test::TempHomeTest::TearDown();
  }
  // Takes a path relative to the home folder. fs::exists follows symbolic links, so a link whose
  // target is gone counts as absent.
  bool Exists(const std::string& relative) { return fs::exists(home() + relative); }
};

TEST_F(FileServicesTest, OpenFileCheckedReportsFailuresAndOpensEachMode) {
  // A missing file gives error 53, while a missing folder on the way to the file gives 76, as the
  // next case shows.
  FileHandle missing = OpenFileChecked(home() + "none.txt", kOpenTextRead);
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_EQ(missing.error(), 53);
  // ASSERT rather than EXPECT, because the lines below index the first message and must not run
  // when there is none.
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].title, "File Open Error");
  EXPECT_EQ(messages().shown[0].prompt, home() + "none.txt\r\n\r\nError 53: File not found");

  FileHandle no_folder = OpenFileChecked(home() + "nofolder/x.txt", kOpenTextWrite, 0, false, false);
  EXPECT_FALSE(no_folder.IsOpen());
  EXPECT_EQ(no_folder.error(), 76);
  EXPECT_EQ(messages().shown.size(), 1u);  // not reported when asked not to

  // 9 is not an open mode. The call has to fail before it creates anything.
  EXPECT_FALSE(OpenFileChecked(home() + "x.txt", 9).IsOpen());
  EXPECT_FALSE(Exists("x.txt"));

  // Random access creates the file; records are 1-based and padded to their length.
  {
    FileHandle records = OpenFileChecked(home() + "r.dat", kOpenRandom, 4);
    ASSERT_TRUE(records.IsOpen());
    // Record 2 is written first, on an empty file. With a length of 4 it starts at byte 4, and
    // record 1 then fills bytes 0 to 3.
    EXPECT_TRUE(records.WriteRecord(2, "ab"));
    EXPECT_TRUE(records.WriteRecord(1, "wxyz"));
    std::string bytes;
    EXPECT_TRUE(records.ReadRecord(2, bytes));
    EXPECT_EQ(bytes, std::string("ab\0\0", 4));
    // Record 3 would start at byte 8, which is already the end of the file.
    EXPECT_FALSE(records.ReadRecord(3, bytes));
    CloseFileNum(records);
    EXPECT_FALSE(records.IsOpen());
  }
  EXPECT_EQ(ReadFile(home() + "r.dat"), std::string("wxyzab\0\0", 8));

  // Append keeps what is there; binary access reads and writes at byte positions.
  { FileHandle f = OpenFileChecked(home() + "r.dat", kOpenTextAppend); f.Write("!"); }
  FileHandle binary = OpenFileChecked(home() + "r.dat", kOpenBinary);
  // Seek counts from 0, unlike record numbers: byte 4 is the "a" that opens record 2. The size
  // checked below is two records of 4 bytes plus the appended "!".
  ASSERT_TRUE(binary.Seek(4));
  EXPECT_EQ(binary.Read(2), "ab");
  EXPECT_EQ(binary.Size(), 9);
}

TEST_F(FileServicesTest, LenStringsThroughAnOpenFile) {
  {
    // The inner scope closes this handle, so the bytes are on disk before they are read back.
    FileHandle out = OpenFileChecked(home() + "s.bin", kOpenBinary);
    WriteLenString(out, "Stra\xC3\x9F" "e");
    WriteLenString(out, "");
  }
  // "Straße" is six characters, with ß stored as the single byte DF: 4 + 6 bytes, then four zero
  // bytes for the empty string, 14 in total.
  EXPECT_EQ(ReadFile(home() + "s.bin"), std::string("\x06\0\0\0Stra\xDF" "e\0\0\0\0", 14));
  FileHandle in = OpenFileChecked(home() + "s.bin", kOpenBinary);
  EXPECT_EQ(ReadLenString(in), "Stra\xC3\x9F" "e");
  EXPECT_EQ(ReadLenString(in), "");
  // Reading the empty string consumes its length field and nothing more, which leaves the position
  // exactly at the end.
  EXPECT_TRUE(in.AtEnd());
}

TEST_F(FileServicesTest, FileTestsAndReadOnly) {
  const std::string file = WriteFile("a.txt", "x");
  EXPECT_FALSE(FileExists(""));
  EXPECT_FALSE(FileExists(home()));  // a folder is no file
  EXPECT_TRUE(FileExists(file));
  EXPECT_FALSE(IsReadOnly(file));
  // Takes the write bit from owner, group and others alike, so the file is writable for nobody by
  // its mode.
  fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  EXPECT_TRUE(IsReadOnly(file));
  ClearReadOnly(file);
  EXPECT_FALSE(IsReadOnly(file));
  EXPECT_FALSE(IsReadOnly(home() + "missing"));

  std::string error;
  // A file that is already absent counts as deleted; a folder, further down, is refused with an
  // error text.
  EXPECT_TRUE(DeleteFileIfExists(home() + "missing", error));
  EXPECT_TRUE(DeleteFileIfExists(file, error));
  EXPECT_FALSE(FileExists(file));
  fs::create_directory(home() + "dir");
  EXPECT_FALSE(DeleteFileIfExists(home() + "dir", error));
  EXPECT_FALSE(error.empty());
}

TEST_F(FileServicesTest, SameFileComparesFilesNotSpellings) {
  const std::string file = WriteFile("d/a.cht", "x");
  EXPECT_TRUE(SameFile(file, home() + "d/../d/a.cht"));
  fs::create_symlink(file, home() + "link.cht");
  EXPECT_TRUE(SameFile(file, home() + "link.cht"));
  // Letter case names another file here.
  EXPECT_FALSE(SameFile(file, home() + "d/A.cht"));
  // Neither path exists, so there are no files to compare and the "./" has to be resolved from the
  // text alone.
  EXPECT_TRUE(SameFile(home() + "new/x", home() + "new/./x"));
}

TEST_F(FileServicesTest, UniqueFileNameTakesTheFirstFreeNumber) {
  WriteFile("x/a_2.cht", "");
  // Numbering starts at 2 even when the plain name is free: a.cht does not exist here, and since
  // a_2.cht is taken the answer is a_3.cht.
  EXPECT_EQ(UniqueFileName(home() + "x/a.cht"), home() + "x/a_3.cht");
  EXPECT_EQ(UniqueFileName(home() + "x/b.cht"), home() + "x/b_2.cht");
  EXPECT_EQ(UniqueFileName(home() + "x/plain"), home() + "x/plain_2");
  // The dot belongs to the folder, so the number goes at the very end and not before ".dir".
  EXPECT_EQ(UniqueFileName(home() + "my.dir/plain"), home() + "my.dir/plain_2");
}

TEST_F(FileServicesTest, RenameAndCopyCarryTheCommentsCompanion) {
  WriteFile("a.cht", "charts");
  WriteFile("a.chm", "comments");
  // The .chm file with the same base name moves along with a .cht file.
  EXPECT_TRUE(RenameFileWithCompanion(home() + "a.cht", home() + "b.cht"));
  EXPECT_TRUE(Exists("b.cht"));
  EXPECT_TRUE(Exists("b.chm"));
  EXPECT_FALSE(Exists("a.chm"));

  // A .HYcht file has no such companion: c.chm stays where it is although the base names agree.
  WriteFile("c.HYcht", "x");
  WriteFile("c.chm", "y");
  EXPECT_TRUE(RenameFileWithCompanion(home() + "c.HYcht", home() + "d.HYcht"));
  EXPECT_TRUE(Exists("c.chm"));
  EXPECT_FALSE(Exists("d.chm"));

  // Renaming onto an existing file would lose it.
  WriteFile("e.cht", "keep");
  EXPECT_FALSE(RenameFileWithCompanion(home() + "b.cht", home() + "e.cht"));
  EXPECT_EQ(ReadFile(home() + "e.cht"), "keep");

  // Makes the source read-only to show that its mode is not passed on; the copy must come out
  // writable.
  fs::permissions(home() + "b.cht", fs::perms::owner_write, fs::perm_options::remove);
  EXPECT_TRUE(CopyChartFile(home() + "b.cht", home() + "f.cht"));
  EXPECT_EQ(ReadFile(home() + "f.cht"), "charts");
  EXPECT_EQ(ReadFile(home() + "f.chm"), "comments");
  EXPECT_FALSE(IsReadOnly(home() + "f.cht"));
  // A failed copy must not leave an empty target behind.
  EXPECT_FALSE(CopyChartFile(home() + "nothing.cht", home() + "g.cht"));
  EXPECT_FALSE(Exists("g.cht"));
  // Copying a file onto itself is refused; opening it as the target would otherwise risk emptying
  // the source.
  EXPECT_FALSE(CopyChartFile(home() + "f.cht", home() + "f.cht"));
  EXPECT_EQ(ReadFile(home() + "f.cht"), "charts");
}

TEST_F(FileServicesTest, CopyFolderFilesHandlesClashesByMode) {
  WriteFile("src/one.asp", "new asp");
  WriteFile("src/two.ASP", "new asp 2");
  WriteFile("src/p.pts", "new pts");
  WriteFile("src/skip.txt", "no");
  WriteFile("dst/one.asp", "old asp");

  // Mode 1: Cancel on the ".asp" clash still lets the ".pts" files be copied.
  messages().QueueAnswer(kIdCancel);
  std::int32_t copied = 0;
  // Patterns are separated by "|". Only p.pts is copied: two.ASP has no clash of its own, but
  // Cancel at one.asp drops the rest of that pattern.
  CopyFolderFiles(home() + "src/", home() + "dst/", "*.asp|*.pts", kCopyAskUser, copied);
  EXPECT_EQ(copied, 1);
  EXPECT_EQ(ReadFile(home() + "dst/one.asp"), "old asp");
  EXPECT_FALSE(Exists("dst/two.ASP"));
  EXPECT_EQ(ReadFile(home() + "dst/p.pts"), "new pts");
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].style, kMbYesNoCancel);
  EXPECT_NE(messages().shown[0].prompt.find("From file: " + home() + "src/one.asp\r\nTo file: " + home() +
                                            "dst/one.asp"),
            std::string::npos);

  // Mode 0 keeps the old file under a numbered name.
  copied = 0;
  // The folders are given without a trailing slash this time, and both forms are accepted. The old
  // file moves to one_2.asp, the first free number, before the new one takes its name.
  CopyFolderFiles(home() + "src", home() + "dst", "one.asp", kCopyKeepOldAsNumbered, copied);
  EXPECT_EQ(copied, 1);
  EXPECT_EQ(ReadFile(home() + "dst/one_2.asp"), "old asp");
  EXPECT_EQ(ReadFile(home() + "dst/one.asp"), "new asp");

  // Mode 2 overwrites; a missing target folder is created.
  copied = 0;
  CopyFolderFiles(home() + "src", home() + "new/deep", "*.asp", kCopyOverwrite, copied);
  // Matching ignores case, so "*.asp" picks up two.ASP as well as one.asp.
  EXPECT_EQ(copied, 2);
  EXPECT_TRUE(Exists("new/deep/two.ASP"));
}

TEST_F(FileServicesTest, CopyFolderFilesOffersRetryIgnoreAbortOnFailure) {
  WriteFile("src/a.pts", "a");
  WriteFile("src/b.pts", "b");
  fs::create_directories(home() + "dst/a.pts");  // a folder in the way makes the copy fail
  // Retry attempts a.pts again, which fails again and raises the second box; Ignore then skips
  // that file and goes on to b.pts. Hence two boxes and one copied file.
  messages().QueueAnswer(kIdRetry);
  messages().QueueAnswer(kIdIgnore);
  std::int32_t copied = 0;
  CopyFolderFiles(home() + "src", home() + "dst", "*.pts", kCopyOverwrite, copied);
  EXPECT_EQ(copied, 1);
  ASSERT_EQ(messages().shown.size(), 2u);
  EXPECT_EQ(messages().shown[0].style, kMbAbortRetryIgnore | kMbIconInformation);
  // rfind with position 0 can match only at the start, so this checks that the prompt begins with
  // the text.
  EXPECT_EQ(messages().shown[0].prompt.rfind("Error occurred whilst copying file.\r\nFrom: " + home() + "src/a.pts", 0),
            0u);
  EXPECT_EQ(ReadFile(home() + "dst/b.pts"), "b");

  // Abort ends the copy of every remaining pattern.
  messages().QueueAnswer(kIdAbort);
  copied = 0;
  WriteFile("src/c.zzz", "c");
  // The folder still blocks a.pts, so Abort is given during the first pattern and "*.zzz" is never
  // reached.
  CopyFolderFiles(home() + "src", home() + "dst", "*.pts|*.zzz", kCopyOverwrite, copied);
  EXPECT_FALSE(Exists("dst/c.zzz"));
}

TEST_F(FileServicesTest, ShellCopyFilesCopiesMatchesAndTreesAndAsksBeforeReplacing) {
  WriteFile("src/a.se1", "1");
  WriteFile("src/b.se1", "2");
  WriteFile("src/c.txt", "3");
  WriteFile("tree/sub/x.txt", "x");
  // Zero means success. The target folder does not exist yet and is created by the copy.
  EXPECT_EQ(ShellCopyFiles(home() + "src/*.se1", home() + "out/", false), 0);
  EXPECT_TRUE(Exists("out/a.se1"));
  EXPECT_TRUE(Exists("out/b.se1"));
  EXPECT_FALSE(Exists("out/c.txt"));
  // A folder as source is copied as a folder inside the target, so its files end up below
  // out/tree.
  EXPECT_EQ(ShellCopyFiles(home() + "tree", home() + "out", true), 0);
  EXPECT_EQ(ReadFile(home() + "out/tree/sub/x.txt"), "x");

  WriteFile("src/a.se1", "changed");
  // Answering No keeps the old file and still returns 0: declining is not a failure, unlike a
  // source that matches nothing.
  messages().QueueAnswer(kIdNo);
  EXPECT_EQ(ShellCopyFiles(home() + "src/a.se1", home() + "out", true), 0);
  EXPECT_EQ(ReadFile(home() + "out/a.se1"), "1");
  EXPECT_NE(ShellCopyFiles(home() + "src/none.se1", home() + "out", true), 0);
}

TEST_F(FileServicesTest, WriteTextFileWritesOneLineOrReports) {
  EXPECT_TRUE(WriteTextFile(home() + "t.txt", "Gr\xC3\xBC\xC3\x9F" "e"));
  // The text is stored with one byte per character, ü as FC and ß as DF, and a CR LF is added.
  EXPECT_EQ(ReadFile(home() + "t.txt"), "Gr\xFC\xDF" "e\r\n");
  EXPECT_TRUE(messages().shown.empty());
  EXPECT_FALSE(WriteTextFile(home() + "no/such/t.txt", "x"));
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].title, "File Open Error");
  EXPECT_NE(messages().shown[0].prompt.find("Error 76: Path not found"), std::string::npos);
}

TEST_F(FileServicesTest, DeleteFolderTreeRemovesEverythingButFollowsNoLinks) {
  WriteFile("outside/keep.txt", "keep");
  WriteFile("tree/a.txt", "a");
  WriteFile("tree/.hidden", "h");
  WriteFile("tree/sub/deeper/b.txt", "b");
  fs::permissions(home() + "tree/sub/deeper/b.txt", fs::perms::owner_write, fs::perm_options::remove);
  // On POSIX systems, removing an entry needs write permission on the folder holding it, so an
  // ordinary user can empty this one only after that permission is restored.
  fs::permissions(home() + "tree/sub/deeper", fs::perms::owner_write, fs::perm_options::remove);
  fs::create_directory_symlink(home() + "outside", home() + "tree/sub/link");

  // Arbitrary starting values that show whether a successful call writes to its error outputs.
  std::int32_t error_number = 7;
  std::string error_text = "untouched";
  // Blanks around the path and a trailing slash are tolerated. Only the link inside the tree may
  // go, not the folder it points to.
  EXPECT_TRUE(DeleteFolderTree(" " + home() + "tree/ ", error_number, error_text));
  EXPECT_FALSE(Exists("tree"));
  EXPECT_EQ(ReadFile(home() + "outside/keep.txt"), "keep");
  EXPECT_EQ(error_number, 7);  // left alone when nothing failed

  EXPECT_TRUE(DeleteFolderTree(home() + "tree", error_number, error_text));  // already gone
  // A path that is blank after trimming is refused, and so is the root folder.
  EXPECT_FALSE(DeleteFolderTree("  ", error_number, error_text));
  EXPECT_FALSE(DeleteFolderTree("/", error_number, error_text));

  // A missing folder is error 76 here, while DeleteFolderTree treats it as success. The two also
  // differ afterwards: this one sets the error outputs to 0 and empty on success.
  EXPECT_FALSE(DeleteFolderContents(home() + "tree", error_number, error_text));
  EXPECT_EQ(error_number, 76);
  WriteFile("tree2/x", "x");
  EXPECT_TRUE(DeleteFolderContents(home() + "tree2", error_number, error_text));
  EXPECT_EQ(error_number, 0);
  EXPECT_EQ(error_text, "");
  EXPECT_FALSE(Exists("tree2"));
}

TEST_F(FileServicesTest, EnsureUserFileCopiesTheShippedDefault) {
  SetFolderPath(kFolderProgram, home() + "prog/");
  SetFolderPath(kFolderPointsColors, home() + "user/Points & Colors/");
  SetFolderPath(kFolderPages, home() + "user/Pages/");
  // Defaults lie under the program folder, in a subfolder named like the last part of the user
  // folder. The shipped name differs in case from the one requested; the copy gets the requested
  // spelling.
  WriteFile("prog/defaults/Points & Colors/Default.PTS", "shipped");
  WriteFile("prog/defaults/Pages/page.pag", "shipped page");

  EXPECT_TRUE(EnsureUserFile("default.pts", kFolderPointsColors));
  EXPECT_EQ(ReadFile(home() + "user/Points & Colors/default.pts"), "shipped");
  WriteFile("user/Points & Colors/default.pts", "edited");
  EXPECT_TRUE(EnsureUserFile("default.pts", kFolderPointsColors));
  EXPECT_EQ(ReadFile(home() + "user/Points & Colors/default.pts"), "edited");  // never replaced
  // Nor when it cannot be read: it is there, and is kept (with its mode) for the user to mend.
  const std::string edited = home() + "user/Points & Colors/default.pts";
  fs::permissions(edited, fs::perms::none);
  {
    test::HeldToFilePermissions held;
    // Seeing that a file exists needs rights on its folder, not on the file, so it is still found
    // with no permission bits set.
    EXPECT_TRUE(FileExists(edited));
    EXPECT_TRUE(EnsureUserFile("default.pts", kFolderPointsColors));
    EXPECT_FALSE(CopyChartFile(home() + "prog/defaults/Points & Colors/Default.PTS", edited));
  }
  // The mode is checked before access is given back, to prove that the refused copy did not alter
  // it.
  EXPECT_EQ(fs::status(edited).permissions() & fs::perms::all, fs::perms::none);
  fs::permissions(edited, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ReadFile(edited), "edited");

  EXPECT_FALSE(EnsureUserFile("missing.pts", kFolderPointsColors));
  // A page.pag does lie under defaults/Pages, so the refusal comes from the kind of folder and not
  // from a missing source.
  EXPECT_FALSE(EnsureUserFile("page.pag", kFolderPages));  // pages have no default copies
  EXPECT_FALSE(EnsureUserFile("x", 99));
}

TEST_F(FileServicesTest, MailAttachmentsKeepTheFirstItemAndExistingFiles) {
  const std::string a = WriteFile("a.pdf", "a");
  const std::string b = WriteFile("b.pdf", "b");
  // The first item stays even though gone.pdf does not exist; later items are dropped when they
  // are empty or missing.
  EXPECT_EQ(MailAttachmentList({home() + "gone.pdf", a, home() + "gone2.pdf", "", b}),
            home() + "gone.pdf;" + a + ";" + b);
  // An empty first entry is left out and leaves no leading semicolon.
  EXPECT_EQ(MailAttachmentList({"", a}), a);
  EXPECT_EQ(MailAttachmentList({}), "");

  std::vector<std::string> sent;
  SetSendMailFunction([&](const std::string& subject, const std::string& body, const std::string& attachments,
                          const std::string& recipients) {
    sent = {subject, body, attachments, recipients};
  });
  SendFilesByMail("Chart", "Body", {a});
  // The attachments arrive as one joined string, and the recipients are left empty.
  EXPECT_EQ(sent, (std::vector<std::string>{"Chart", "Body", a, ""}));
}

TEST_F(FileServicesTest, RecentPagesMoveToTheFrontAndKeepTheirCase) {
  std::vector<std::pair<int, std::string>> menu;
  SetRecentPageMenuFunction([&](int item, const std::string& caption) { menu.emplace_back(item, caption); });
  for (const char* page : {"/p/One.pag", "/p/Two.pag", "/p/Three.pag"}) AddRecentPage(page);
  // Each page is added at the front and entries count from 1, so the last page added is entry 1
  // and the first is entry 3.
  EXPECT_EQ(RecentPages().count, 3);
  EXPECT_EQ(RecentPages().entries[1], "/p/Three.pag");
  EXPECT_EQ(RecentPages().entries[3], "/p/One.pag");

  menu.clear();
  // Differs from an existing entry only in case, so that entry moves to the front and takes the
  // new spelling instead of being added again.
  AddRecentPage("/P/ONE.PAG");
  EXPECT_EQ(RecentPages().count, 3);
  EXPECT_EQ(RecentPages().entries[1], "/P/ONE.PAG");
  EXPECT_EQ(RecentPages().entries[2], "/p/Three.pag");
  EXPECT_EQ(RecentPages().entries[3], "/p/Two.pag");
  ASSERT_EQ(menu.size(), 3u);
  // The menu function is called once for each entry. The caption holds the entry's number as
  // access key and the file name without its folder.
  EXPECT_EQ(menu[0], std::make_pair(1, std::string("&1 ONE.PAG")));

  // Ten additions overflow a list of eight: n9 down to n2 remain, while n0, n1 and the three
  // earlier pages drop off the end.
  for (int i = 0; i < 10; ++i) AddRecentPage("/p/n" + std::to_string(i) + ".pag");
  EXPECT_EQ(RecentPages().count, kMaxRecentPages);
  EXPECT_EQ(RecentPages().entries[1], "/p/n9.pag");
  EXPECT_EQ(RecentPages().entries[8], "/p/n2.pag");

  menu.clear();
  // An empty name adds nothing, but the menu is still filled again, one call for each of the eight
  // entries.
  AddRecentPage("");
  EXPECT_EQ(menu.size(), 8u);
  EXPECT_EQ(RecentPages().entries[1], "/p/n9.pag");
}

TEST_F(FileServicesTest, FindFilesSearchesShallowFirstAndSurvivesLinkLoops) {
  WriteFile("root/deep/er/SEPL_18.SE1", "");
  WriteFile("root/b/sepl_18.se1", "");
  WriteFile("root/b/other.se1", "");
  // The link points back to an ancestor, so a search that kept following it would never run out of
  // folders.
  fs::create_directory_symlink(home() + "root", home() + "root/b/loop");
  fs::create_directories(home() + "root/locked");

  // The match in b comes first because it lies one level below the root and the other two,
  // although the deeper file was created earlier. Each file is reported once despite the loop.
  const auto found = FindFilesUnder({home() + "root"}, "sepl_18.se1");
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0], home() + "root/b/sepl_18.se1");
  EXPECT_EQ(found[1], home() + "root/deep/er/SEPL_18.SE1");

  FileSearchLimits shallow;
  // Depth 1 covers the folders directly under the root, so both files in b are found and the one
  // in deep/er is not.
  shallow.max_depth = 1;
  EXPECT_EQ(FindFilesUnder({home() + "root"}, "*.se1", shallow).size(), 2u);
  // A folder part of the name pattern cannot lead the search elsewhere.
  EXPECT_EQ(FindFilesUnder({home() + "root/deep"}, "../b/sepl_18.se1").size(), 1u);
  EXPECT_TRUE(FindFilesUnder({home() + "nowhere"}, "*").empty());

  RunFileFind("*.se1", home() + "root/b", home() + "out.txt");
  // One path per line with CR LF, ordered by name. The file under root/deep is missing from the
  // list, so the link in b was not followed.
  EXPECT_EQ(ReadFile(home() + "out.txt"), home() + "root/b/other.se1\r\n" + home() + "root/b/sepl_18.se1\r\n");

  FileSearchRoots() = {home() + "nowhere", home() + "root"};
  std::string folder = "stale";
  SearchDrivesForFile("sepl_18.se1", folder);
  // A root that does not exist is passed over. The result is the folder of the first match,
  // without a trailing slash; when nothing matches, the old value is cleared.
  EXPECT_EQ(folder, home() + "root/b");
  SearchDrivesForFile("absent.se1", folder);
  EXPECT_EQ(folder, "");
}

TEST(ImageSave, FormatsAndProposedNames) {
  struct Case {
    int format;
    const char* extension;
    const char* filter;
  } cases[] = {
      {3, "bmp", "BMP Files (*.bmp)"},         {4, "svg", "Metafiles (*.svg)"},
      {5, "jpg", "JPEG Files (*.jpg *.jpeg)"}, {6, "jpg", "JPEG Files (*.jpg *.jpeg)"},
      {7, "gif", "GIF Files (*.gif)"},         {8, "gif", "GIF Files (*.gif)"},
      {9, "pdf", "PDF Files (*.pdf)"},         {10, "pdf", "PDF Files (*.pdf)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    const auto format = ImageSaveFormatFor(c.format, ".svg");
    // Stops the test here when there is no format, since the lines below dereference the optional.
    ASSERT_TRUE(format.has_value());
    EXPECT_EQ(format->extension, c.extension);
    EXPECT_EQ(format->filter, c.filter);
  }
  EXPECT_FALSE(ImageSaveFormatFor(2, ".svg").has_value());
  // An existing extension is replaced and a missing one is added. The dot in the folder "/r.s"
  // must not be taken for the start of an extension.
  EXPECT_EQ(ProposedImageName("/r.s/Chart.bmp", "jpg"), "/r.s/Chart.jpg");
  EXPECT_EQ(ProposedImageName("/r.s/Chart", "jpg"), "/r.s/Chart.jpg");
}

}  // namespace
}  // namespace hy
