/*
 * Exercises lookup, splitting, file parsing, language replacement, form localisation and locale
 * items through the public functions. The string tables and folder settings outlive a single test,
 * so the fixture resets them around each one. Some tests read the shipped English table; others
 * write small tables into a temporary folder and redirect the program data root there before their
 * first lookup, since that lookup is what loads the file.
 */
#include "halcyra/foundation/resource_strings.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "halcyra/foundation/folder_table.h"
#include "platform/folders.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class ResourceStringsTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    // Folders are reset along with the strings, because the strings folder is worked out from the
    // folder table at load time.
    ResetFolderTable();
    ResetResourceStrings();
  }
  void TearDown() override {
    ResetResourceStrings();
    // The override points into this test's temporary home, so it is dropped before the base class
    // finishes.
    ClearFolderRootOverrides();
    TempHomeTest::TearDown();
  }
  // A program data folder of the test's own, holding the given tables.
  void UseDataFolder(const std::string& english, const std::string& german = std::string()) {
    // Call this before the first lookup of a test: once the English table is loaded, a changed
    // folder has no effect on it.
    WriteFile("pd/strings/english.txt", english);
    // The odd mix of cases is deliberate: a request for "HY5" + "DE" + ".txt" has to find this
    // file without regard to case.
    if (!german.empty()) WriteFile("pd/strings/hy5de.TXT", german);
    OverrideFolderRoot(FolderRoot::kProgramData, home() + "pd/");
  }
};

TEST_F(ResourceStringsTest, ShippedEnglishTableHasTheCommonTexts) {
  EXPECT_EQ(GetResString(0, 1 + 0), "ID: 0 1");
  EXPECT_EQ(GetResString(1, 0), "English");
  EXPECT_EQ(GetResString(100, 1), "&OK|Proceed");
  EXPECT_EQ(GetResStringPart(100, 1, 2), "Proceed");
  EXPECT_EQ(GetResStringPart(100, 17, 2), "&Find...") << "no bar: the whole string";
  EXPECT_EQ(GetResString(0, 57), "ID: 0 57");
  EXPECT_EQ(GetResString(100, 99), "Bad Res Request: 100 99");
  // 32000 + 1000 is 33000, above the limit of 32767, so no table is searched.
  EXPECT_EQ(GetResString(32000, 1000), "Bad Res Request: 32000 1000");
  EXPECT_EQ(GetResStringPart(330, 1, 2), "Aries");
  EXPECT_EQ(GetResStringPart(440, 12, 1), "Dec");
  EXPECT_EQ(GetResString(630, 10), "0° Aries") << "Windows-1252 on disk, UTF-8 in memory";
  EXPECT_EQ(GetResStringPart(760, 23, 2), "Midheaven");
  EXPECT_EQ(GetResStringPart(760, 23, 3), "") << "an empty long name";
}

TEST_F(ResourceStringsTest, PartsSplitAtBars) {
  // Base 5 with ids 5, 6 and 7 reaches these strings 10, 11 and 12.
  UseDataFolder("10\ta|b|c|\n11\t|Recently used files\n12\tone|two|three|four|five|six|seven|eight|nine|ten|eleven\n");
  EXPECT_EQ(GetResStringPart(5, 5, 3), "c");
  EXPECT_EQ(GetResStringPart(5, 5, 4), "") << "a trailing bar starts no part";
  EXPECT_EQ(GetResStringPart(5, 5, -1), "a|b|c|");
  EXPECT_EQ(GetResStringPart(5, 5, 0), "");
  // String 11 begins with a bar, so its first part is empty and its text is part 2.
  EXPECT_EQ(GetResStringPart(5, 6, 1), "");
  EXPECT_EQ(GetResStringPart(5, 7, 10), "ten");
  // The string does have an eleventh piece, but part numbers above 10 are refused before any
  // splitting.
  EXPECT_EQ(GetResStringPart(5, 7, 11), "");
}

TEST_F(ResourceStringsTest, TableFileFormat) {
  // The doubled backslashes put the escapes themselves into the file, while the single "\r\n"
  // really end the lines. String 20 is defined twice to show that the first text stays, and byte
  // E9 is "é" in Windows-1252.
  UseDataFolder("# comment\r\n\r\n20\tline one\\nline two\\ttab \\\\ back\r\n21 space separated\r\nbad line\r\n"
                "20\tsecond definition\r\n22\tcaf\xE9\r\n");
  EXPECT_EQ(GetResString(10, 10), "line one\nline two\ttab \\ back");
  EXPECT_EQ(GetResString(10, 11), "space separated");
  EXPECT_EQ(GetResString(10, 12), "café");
}

TEST_F(ResourceStringsTest, LanguageFileReplacesTheWholeTable) {
  const std::string long_text(300, 'x');
  // String 150 is left out of the German table and string 160 is longer than 254 characters, so
  // both differences between the tables show up below.
  UseDataFolder("101\t&OK|Proceed\n150\tEnglish only\n160\t" + long_text + "\n",
                "101\t&OK|Weiter\n160\t" + long_text + "\n");
  EXPECT_EQ(GetResString(100, 60).size(), 300u) << "the program's own table is not cut";
  ASSERT_TRUE(LoadLanguageDLL(2, "DE", "HY5"));
  EXPECT_TRUE(LanguageLoaded());
  EXPECT_EQ(GetResStringPart(100, 1, 2), "Weiter");
  EXPECT_EQ(GetResString(100, 50), "") << "no fall-back to the English table";
  EXPECT_EQ(GetResString(100, 60).size(), 254u);
  FreeLanguageDLL();
  // The English text is back at once, without another load call.
  EXPECT_EQ(GetResString(100, 50), "English only");

  EXPECT_FALSE(LoadLanguageDLL(2, "FR", "HY5")) << "missing file: own table";
  EXPECT_EQ(GetResString(100, 50), "English only");
  EXPECT_FALSE(LoadLanguageDLL(1, "DE", "HY5")) << "mode 1 loads none";
}

TEST_F(ResourceStringsTest, LanguageFileIsLookedUpOnlyInTheDataFolder) {
  UseDataFolder("101\tok\n", "101\tgut\n");
  WriteFile("elsewhere/HY5XX.txt", "101\tevil\n");
  // Joined to the strings folder, either name would lead to the file written above, so the false
  // results come from the name check and not from a missing file.
  EXPECT_FALSE(LoadLanguageDLL(2, "../../elsewhere/HY5XX", ""));
  EXPECT_FALSE(LoadLanguageDLL(2, "XX", "../../elsewhere/HY5"));
  EXPECT_EQ(GetResString(100, 1), "ok");
}

TEST_F(ResourceStringsTest, LocalizeFormSetsCaptionsFromTags) {
  // The form is localised with base 200, so tag 12 picks string 212.
  UseDataFolder("201\tMy Window\n212\tCaption|\n213\t|Only a tip\n214\tPlain\n215\tBox|Box tip|ignored\n");
  QWidget window;
  window.setProperty("tag", "1");
  auto* button = new QPushButton("designed", &window);
  button->setProperty("tag", "12");
  // Has to disappear: string 212 ends with a bar, so its tool-tip part is empty and is still
  // written.
  button->setToolTip("old tip");
  auto* picture = new QPushButton("pic", &window);
  picture->setProperty("tag", "13");
  auto* label = new QLabel("label", &window);
  // Only the leading digits count, so this is tag 14. String 214 has no bar, and the tool tip set
  // below must survive.
  label->setProperty("tag", "14 trailing text");
  label->setToolTip("kept");
  auto* group = new QGroupBox("group", &window);
  group->setProperty("tag", "15");
  auto* untagged = new QLabel("as designed", &window);
  untagged->setProperty("tag", "abc");
  auto* edit = new QLineEdit("user text", &window);
  edit->setProperty("tag", "14");
  // A dialog owned by the window has a base of its own: its controls keep their texts.
  auto* owned = new QDialog(&window);
  auto* owned_label = new QLabel("owned", owned);
  // The same tag as the label above; if the walk entered the dialog, this text would turn into
  // "Plain".
  owned_label->setProperty("tag", "14");

  LocalizeForm(&window, 200);
  EXPECT_EQ(window.windowTitle(), "My Window");
  EXPECT_EQ(button->text(), "Caption");
  EXPECT_EQ(button->toolTip(), "");
  EXPECT_EQ(picture->text(), "") << "an empty caption part blanks the caption";
  EXPECT_EQ(picture->toolTip(), "Only a tip");
  EXPECT_EQ(label->text(), "Plain");
  EXPECT_EQ(label->toolTip(), "kept");
  EXPECT_EQ(group->title(), "Box");
  EXPECT_EQ(group->toolTip(), "Box tip");
  EXPECT_EQ(untagged->text(), "as designed");
  EXPECT_EQ(edit->text(), "user text") << "a text box has no caption";
  EXPECT_EQ(owned_label->text(), "owned");

  QPushButton kept("designed");
  SetCaptionFromRes(&kept, 200, 13);
  EXPECT_EQ(kept.text(), "designed") << "SetCaptionFromRes keeps the caption for an empty part";
  EXPECT_EQ(kept.toolTip(), "Only a tip");
  // String 214 has no bar, so the whole text becomes the caption and the tool tip is not touched.
  SetCaptionFromRes(&kept, 200, 14);
  EXPECT_EQ(kept.text(), "Plain");
}

TEST_F(ResourceStringsTest, FillArrayFromResStopsAtTheArrayEnd) {
  std::vector<std::string> months(3);
  // Twelve strings are asked for but the vector has three elements; the loop must stop there and
  // not grow it.
  FillArrayFromRes(440, months, 12);
  EXPECT_EQ(months, (std::vector<std::string>{"Jan|January", "Feb|February", "Mar|March"}));
  std::vector<std::string> two(2, "x");
  // With a count of 1 only the first element is written, and the second keeps its "x".
  FillArrayFromRes(440, two, 1);
  EXPECT_EQ(two[1], "x");
}

TEST_F(ResourceStringsTest, LocaleItems) {
  // The values depend on the locale of the machine, so only their form is checked.
  EXPECT_EQ(GetLocaleString(3).size(), 3u);
  EXPECT_TRUE(GetLocaleString(33) == "0" || GetLocaleString(33) == "1" || GetLocaleString(33) == "2");
  EXPECT_TRUE(GetLocaleString(35) == "0" || GetLocaleString(35) == "1");
  EXPECT_EQ(GetLocaleString(9999), "");
}

}  // namespace
}  // namespace hy
