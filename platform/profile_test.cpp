/*
 * Checks INI reading and rewriting by writing small files, running calls on them and comparing the
 * values returned or the exact bytes left on disk. Calls within a test build on what earlier ones
 * wrote, so their order matters. The large-file test parses text in memory instead, and the number
 * tests at the end need no file.
 */
#include "platform/profile.h"

#include <gtest/gtest.h>

#include <QFile>

#include "platform/file_io.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class ProfileTest : public test::TempHomeTest {};

TEST_F(ProfileTest, NamesMatchWithoutCaseAndFirstMatchWins) {
  const std::string f = WriteFile("a.ini",
                                  "; a comment = not a key\r\n"
                                  "orphan=before any section\r\n"
                                  "[Main]\r\n"
                                  "Colour = red ; not a comment\r\n"
                                  "colour=blue\r\n"
                                  "  Spaced  =   value with blanks   \r\n"
                                  ";Hidden=x\r\n"
                                  "[MAIN]\r\n"
                                  "Second=2\r\n");
  // Colour occurs twice and the earlier line wins over blue. Its ';' is part of the value because
  // it does not begin the line.
  EXPECT_EQ(ProfileRead(f, "main", "COLOUR"), "red ; not a comment");
  EXPECT_EQ(ProfileRead(f, "Main", "spaced"), "value with blanks");
  EXPECT_FALSE(ProfileRead(f, "Main", ";Hidden"));
  EXPECT_FALSE(ProfileRead(f, "Main", "Second")) << "a repeated section is shadowed by the first";
  // A key above the first header belongs to no section, and an empty section name does not reach
  // it.
  EXPECT_FALSE(ProfileRead(f, "", "orphan"));
  EXPECT_EQ(ProfileSections(f), (std::vector<std::string>{"Main"}));
  // Second is absent because only the first of the two Main sections is listed, and the repeated
  // colour appears once, in its first spelling.
  EXPECT_EQ(ProfileKeys(f, "MAIN"), (std::vector<std::string>{"Colour", "Spaced"}));
}

TEST_F(ProfileTest, WritesKeepEverythingElseAndNewKeysGoIntoTheirSection) {
  const std::string f = WriteFile("b.ini",
                                  "; keep me\r\n"
                                  "[One]\r\n"
                                  "A=1\r\n"
                                  "\r\n"
                                  "[Two]\r\n"
                                  "B=2\r\n");
  // Only the value changes: the file keeps its own spelling of the key, so writing "a" gives A=10.
  ASSERT_TRUE(ProfileWriteString(f, "one", "a", "10"));
  // A new key goes after the last key of its section and before the blank line, so the gap above
  // [Two] survives.
  ASSERT_TRUE(ProfileWriteString(f, "ONE", "New", "n"));
  ASSERT_TRUE(ProfileWriteString(f, "Three", "C", "3"));
  EXPECT_EQ(ReadFile(f),
            "; keep me\r\n"
            "[One]\r\n"
            "A=10\r\n"
            "New=n\r\n"
            "\r\n"
            "[Two]\r\n"
            "B=2\r\n"
            "[Three]\r\n"
            "C=3\r\n");
}

TEST_F(ProfileTest, EmptyKeyDeletesTheWholeSection) {
  const std::string f = WriteFile("c.ini", "[Keep]\nK=1\n[Gone]\nX=1\nY=2\n[Keep2]\nZ=3\n");
  ASSERT_TRUE(ProfileWriteString(f, "gone", "", "ignored"));
  EXPECT_EQ(ReadFile(f), "[Keep]\nK=1\n[Keep2]\nZ=3\n") << "a file with bare LF keeps it";
  EXPECT_FALSE(ProfileRead(f, "Gone", "X"));
  // Removing the last key leaves the section without keys, so the list that follows is empty.
  EXPECT_TRUE(ProfileDeleteKey(f, "Keep", "k"));
  EXPECT_EQ(ProfileKeys(f, "Keep"), std::vector<std::string>());
}

TEST_F(ProfileTest, MissingFileReadsAsEmptyAndIsCreatedOnWrite) {
  const std::string f = home() + "new.ini";
  EXPECT_EQ(ProfileReadString(f, "S", "K", "dflt"), "dflt");
  EXPECT_TRUE(ProfileSections(f).empty());
  ASSERT_TRUE(ProfileWriteInt(f, "S", "K", 42));
  // A file that did not exist has no line ending to keep, so the document's default of CR LF is
  // used.
  EXPECT_EQ(ReadFile(f), "[S]\r\nK=42\r\n");
  // Saving creates a file but not its folder, so this write has to fail.
  EXPECT_FALSE(ProfileWriteString(home() + "no/such/folder/x.ini", "S", "K", "v"));
}

TEST_F(ProfileTest, LineBreaksInValuesCannotAddLines) {
  const std::string f = home() + "inj.ini";
  ASSERT_TRUE(ProfileWriteString(f, "S", "K", "a\r\n[Evil]\r\nX=1"));
  EXPECT_EQ(ProfileSections(f), (std::vector<std::string>{"S"}));
  // CR and LF each turn into one blank, which is why two blanks stand where each line break was.
  // Kept as breaks, they would make [Evil] a real section on the next read.
  EXPECT_EQ(ProfileRead(f, "S", "K"), "a  [Evil]  X=1");
}

TEST_F(ProfileTest, TextIsWindows1252OnDisk) {
  const std::string f = home() + "enc.ini";
  ASSERT_TRUE(ProfileWriteString(f, "Lieu", "Stadt", "Zürich €"));
  // In Windows-1252 ü is the byte FC and € is 80. The escape \xFC ends only because r is not a hex
  // digit; a following letter from a to f would be taken into it.
  EXPECT_EQ(ReadFile(f), "[Lieu]\r\nStadt=Z\xFCrich \x80\r\n");
  EXPECT_EQ(ProfileRead(f, "LIEU", "stadt"), "Zürich €");
  // Non-ASCII names match without regard to case too.
  ASSERT_TRUE(ProfileWriteString(f, "Ärger", "Öl", "1"));
  EXPECT_EQ(ProfileRead(f, "ärger", "öL"), "1");
}

TEST_F(ProfileTest, FailedWriteLeavesTheOldFileWhole) {
  const std::string f = WriteFile("d.ini", "[S]\r\nK=old\r\n");
  SimulateCrashBeforeRename(true);
  // This must stay an EXPECT: a failing ASSERT would leave the test at once and skip the line that
  // switches the simulated crash off.
  EXPECT_FALSE(ProfileWriteString(f, "S", "K", "new"));
  SimulateCrashBeforeRename(false);
  EXPECT_EQ(ReadFile(f), "[S]\r\nK=old\r\n");
}

TEST_F(ProfileTest, FileNameIsMatchedWithoutCase) {
  const std::string f = WriteFile("Halcyra9.ini", "[Halcyra]\r\nK=1\r\n");
  EXPECT_EQ(ProfileRead(home() + "HALCYRA9.INI", "halcyra", "k"), "1");
  // The write has to land in the existing Halcyra9.ini, although the name given is spelled
  // differently.
  ASSERT_TRUE(ProfileWriteString(home() + "halcyra9.ini", "Halcyra", "K", "2"));
  EXPECT_EQ(ReadFile(f), "[Halcyra]\r\nK=2\r\n");
  // This holds only on a case-sensitive file system; elsewhere the lower-case path names the same
  // file and would exist.
  EXPECT_FALSE(QFile::exists(QString::fromStdString(home() + "halcyra9.ini")));
}

TEST_F(ProfileTest, TypedReadsFallBackToTheDefaultOnDamage) {
  const std::string f = WriteFile("e.ini", "[N]\r\nDot=2.5\r\nComma=2,5\r\nBad=abc\r\nEmpty=\r\nYes=yes\r\nBig=1e99\r\n");
  EXPECT_DOUBLE_EQ(ProfileReadDouble(f, "N", "Dot", 0), 2.5);
  EXPECT_DOUBLE_EQ(ProfileReadDouble(f, "N", "Comma", 0), 2.5);
  EXPECT_DOUBLE_EQ(ProfileReadDouble(f, "N", "Bad", 7), 7);
  EXPECT_DOUBLE_EQ(ProfileReadDouble(f, "N", "Empty", 7), 7);
  // 1e99 is a number but does not fit an int, so the default 3 comes back.
  EXPECT_EQ(ProfileReadInt(f, "N", "Big", 3), 3);
  // 2.5 is rounded to 3, not cut to 2; the default of 0 shows that the 3 came from the file.
  EXPECT_EQ(ProfileReadInt(f, "N", "Dot", 0), 3);
  EXPECT_TRUE(ProfileReadBool(f, "N", "Yes", false));
  EXPECT_FALSE(ProfileReadBool(f, "N", "Bad", false));
  ASSERT_TRUE(ProfileWriteBool(f, "N", "Flag", true));
  EXPECT_EQ(ProfileRead(f, "N", "Flag"), "1");
}

TEST_F(ProfileTest, AFileKeepsItsOwnLineEndsThroughRewrites) {
  // The loop variable is a std::string so that "[A]" + eol compiles; two plain literals cannot be
  // joined with +.
  for (const std::string eol : {"\r", "\n", "\r\n"}) {
    const std::string path = WriteFile("ends.ini", "[A]" + eol + "x=1" + eol + "[B]" + eol + "y=2" + eol);
    ASSERT_TRUE(ProfileWriteString(path, "A", "z", "3"));
    ASSERT_TRUE(ProfileWriteString(path, "B", "y", "4"));
    EXPECT_EQ(ReadFile(path), "[A]" + eol + "x=1" + eol + "z=3" + eol + "[B]" + eol + "y=4" + eol);
    EXPECT_EQ(ProfileReadString(path, "b", "Y", ""), "4");
  }
}

// Files this large once took many seconds to list: every name is indexed once.
TEST_F(ProfileTest, LargeFilesListAndReadEveryName) {
  std::string text;
  for (int i = 0; i < 40000; ++i) text += "[S" + std::to_string(i) + "]\r\nk=" + std::to_string(i) + "\r\n";
  text += "[Big]\r\n";
  for (int i = 0; i < 40000; ++i) text += "K" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
  text += "[s7]\r\nk=again\r\n";
  const ProfileDocument doc = ProfileDocument::FromUtf8(text);
  const auto sections = doc.Sections();
  ASSERT_EQ(sections.size(), 40001u);  // the repeated [s7] is listed once
  EXPECT_EQ(sections.back(), "Big");
  const auto keys = doc.Keys("big");
  ASSERT_EQ(keys.size(), 40000u);
  // Dropping the leading K gives the expected value, so K123 must read 123. ASSERT stops at the
  // first mismatch instead of reporting thousands.
  for (const auto& key : keys) ASSERT_EQ(doc.Get("BIG", key), key.substr(1));
  EXPECT_EQ(doc.Get("S7", "k"), "7");  // the first section of a name wins
}

TEST(ProfileNumberTest, FormatsShortestWithPoint) {
  const struct {
    double value;
    // Negative zero loses its sign, and 1e20 and 1e-7 lie outside the range written without an
    // exponent.
    const char* text;
  } cases[] = {{0, "0"}, {-0.0, "0"}, {7.5, "7.5"}, {-12, "-12"}, {0.1, "0.1"}, {0.033334, "0.033334"},
               {1000000, "1000000"}, {16711935, "16711935"}, {1e20, "1e+20"}, {1e-7, "1e-07"}};
  for (const auto& c : cases) EXPECT_EQ(FormatProfileNumber(c.value), c.text) << c.value;
  for (double v : {0.1 + 0.2, 1.0 / 3.0, -273.15, 123456.789}) {
    // The comparison is exact on purpose: 0.1 + 0.2 must come back as the same double, not as 0.3.
    // An empty result never equals a number, so a failed parse is caught too.
    EXPECT_EQ(ParseProfileNumber(FormatProfileNumber(v)), v) << v;
  }
}

TEST(ProfileNumberTest, ReadsPointOrCommaAndRejectsTheRest) {
  EXPECT_EQ(ParseProfileNumber(" 007.5 "), 7.5);
  EXPECT_EQ(ParseProfileNumber("3,25"), 3.25);
  EXPECT_EQ(ParseProfileNumber("+4"), 4.0);
  EXPECT_EQ(ParseProfileNumber("-0.5"), -0.5);
  // strtod would accept inf, nan and 0x10 and read 12 from "12abc", so these cases hold the parser
  // to plain decimal text used up to its end.
  for (const char* bad : {"", "  ", "abc", "12abc", "1,2,3", "inf", "nan", "1.2.3", "++1", "-", "0x10"}) {
    EXPECT_FALSE(ParseProfileNumber(bad)) << bad;
  }
}

}  // namespace
}  // namespace hy
