// Plattera's window and every window its menus and buttons open fit the screen it runs on: each
// opens within the screen's free area with its default and Cancel buttons in view. The outer test
// runs it on offscreen screens of 800x600 and 1280x800, and on 800x600 with the main program's
// texts 40% longer.
#include <gtest/gtest.h>

#include <QApplication>

#include <iostream>
#include <string>
#include <vector>

#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/resource_strings.h"
#include "halcyra/pages/object_definitions.h"
#include "halcyra/pages/page_object_class.h"
#include "halcyra/pages/pages_test_fixture.h"
#include "platform/folders.h"
#include "platform/ui/screen_fit.h"
#include "plattera/editor/editor_shared.h"
#include "plattera/page/editor_state.h"
#include "plattera/page/page_sizes.h"
#include "plattera/ui/page_form.h"
#include "tests/window_fit_probe.h"

namespace hy {
namespace {

// The language file the program looks for first: HY5 + the locale's two-letter language.
std::string LocaleLanguageFile() { return "HY5" + LocaleLanguageCode() + ".txt"; }

class PlatteraWindowFitStartTest : public test::PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    if (qEnvironmentVariableIsSet(test::kLongerTextsVariable)) {
      const std::string data = home() + "pd/";
      ASSERT_TRUE(test::CopyDataWithMarkedLanguage(data, LocaleLanguageFile(), "ZQ"));
      OverrideFolderRoot(FolderRoot::kProgramData, data);
      FolderTable().paths[kFolderProgram] = data;
    }
    ResetResourceStrings();
    ResetEditor();
    WriteObjectDefinitionFiles();
    ASSERT_TRUE(ReadObjectDefinitions(FolderPath(kFolderAppDataLocal) + "objects.dfn", PageObjectTypes()));
    ReadListColumnTables();
    InstallWindowFit();  // as the editor's start installs it
  }
  void TearDown() override {
    ResetEditor();
    OverrideFolderRoot(FolderRoot::kProgramData, "");
    ResetResourceStrings();
    PagesTest::TearDown();
  }
};

TEST_F(PlatteraWindowFitStartTest, EveryWindowFitsTheScreen) {
  PageForm form(ParseEditorCommandLine({}));
  form.SkipCloseQuestion = true;
  test::ExpectCommandWindowsFit(form, 4u);  // Open, Save As, a new object, a new page size at least
}

TEST(PlatteraWindowFitOnOtherScreensTest, EveryWindowFitsAt800x600And1280x800AndWithLongerTexts) {
  test::RunOnScreens({{800, 600, false, "PlatteraWindowFitStartTest.*"}, {1280, 800, false, "PlatteraWindowFitStartTest.*"}, {800, 600, true, "PlatteraWindowFitStartTest.*"}});
}

}  // namespace
}  // namespace hy
