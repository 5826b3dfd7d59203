// Cyclorin carries no string table of its own: started beside the main program's language file it
// takes that file's strings (its box about a missing glyph file is titled with the main program's
// marked "File Open Error"), and without a language file it takes the main program's English table.
#include <gtest/gtest.h>

#include <cstdio>

#include "cyclorin/design/design_files.h"
#include "cyclorin/design/editor_tables.h"
#include "cyclorin/ui/wheel_window.h"
#include "halcyra/foundation/resource_strings.h"
#include "halcyra/wheel/wheel_test_fixture.h"
#include "platform/folders.h"
#include "platform/message_backend.h"
#include "plattera/editor/editor_shared.h"

namespace hy {
namespace {

const std::string kMark = "ZQ";

// The language file the program looks for first: HY5 + the locale's two-letter language.
std::string LocaleLanguageFile() { return "HY5" + LocaleLanguageCode() + ".txt"; }

class EveryTextFromTheTableStartTest : public test::WheelTest {
 protected:
  void SetUp() override {
    WheelTest::SetUp();
    ResetWheelEditor();
    ResetResourceStrings();
    data_ = home() + "pd/";
    ASSERT_TRUE(test::CopyDataWithMarkedLanguage(data_, LocaleLanguageFile(), kMark));
    // Without the shipped glyph file the start-up says so in a box titled from the string table.
    ASSERT_EQ(std::remove((data_ + "defaults/Points & Colors/AstGlyphs2.dat").c_str()), 0);
    OverrideFolderRoot(FolderRoot::kProgramData, data_);
  }
  void TearDown() override {
    ResetWheelEditor();
    OverrideFolderRoot(FolderRoot::kProgramData, "");
    ResetResourceStrings();
    WheelTest::TearDown();
  }
  // Cyclorin's start as its main() runs it, and its window.
  void StartCyclorin() {
    InitEditorGlobals("cyclorin.html");
    InitWheelEditorGlobals();
  }
  std::string GlyphFileBoxTitle() {
    for (const MessageRequest& r : messages().shown) {
      if (r.prompt.find("AstGlyphs2.dat") != std::string::npos) return r.title;
    }
    return "(no box)";
  }
  std::string data_;
};

TEST_F(EveryTextFromTheTableStartTest, CyclorinWithoutALanguageFileOfItsOwnShowsTheMainProgramsStrings) {
  StartCyclorin();
  EXPECT_EQ(LanguageFilePath(), data_ + "strings/" + LocaleLanguageFile());
  EXPECT_EQ(GlyphFileBoxTitle().rfind(kMark + "File Open Error", 0), 0u) << GlyphFileBoxTitle();
  for (const auto& [base, id] : {std::pair{100, 1}, std::pair{10000, 1}, std::pair{1360, 1}}) {
    EXPECT_EQ(GetResString(base, id).rfind(kMark, 0), 0u) << base + id << ": " << GetResString(base, id);
  }
  {
    WheelWindow w("");
    w.SkipCloseQuestion = true;
    w.show();
    // The window frees the language file when it closes, as the program ends.
    EXPECT_TRUE(w.close());
  }
  EXPECT_FALSE(LanguageLoaded());
}

TEST_F(EveryTextFromTheTableStartTest, CyclorinWithoutAnyLanguageFileShowsTheMainProgramsEnglishTable) {
  ASSERT_EQ(std::remove((data_ + "strings/" + LocaleLanguageFile()).c_str()), 0);
  StartCyclorin();
  EXPECT_FALSE(LanguageLoaded());
  EXPECT_EQ(GlyphFileBoxTitle(), "File Open Error");
  EXPECT_EQ(GetResString(100, 1), "&OK|Proceed");
}

}  // namespace
}  // namespace hy
