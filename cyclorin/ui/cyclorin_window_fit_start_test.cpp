// Cyclorin's window and every window its menus and buttons open fit the screen it runs on: each
// opens within the screen's free area with its default and Cancel buttons in view. The outer test
// runs it on offscreen screens of 800x600 and 1280x800, and on 800x600 with the main program's
// texts 40% longer (Cyclorin takes the main program's string table).
#include <gtest/gtest.h>

#include <QApplication>

#include <iostream>
#include <string>
#include <vector>

#include "cyclorin/design/design_files.h"
#include "cyclorin/design/editor_tables.h"
#include "cyclorin/ui/wheel_window.h"
#include "halcyra/foundation/resource_strings.h"
#include "halcyra/wheel/wheel_test_fixture.h"
#include "platform/folders.h"
#include "platform/ui/screen_fit.h"
#include "plattera/editor/editor_shared.h"
#include "tests/window_fit_probe.h"

namespace hy {
namespace {

// The language file the program looks for first: HY5 + the locale's two-letter language.
std::string LocaleLanguageFile() { return "HY5" + LocaleLanguageCode() + ".txt"; }

class CyclorinWindowFitStartTest : public test::WheelTest {
 protected:
  void SetUp() override {
    WheelTest::SetUp();
    ResetWheelEditor();
    ResetResourceStrings();
    if (qEnvironmentVariableIsSet(test::kLongerTextsVariable)) {
      const std::string data = home() + "pd/";
      ASSERT_TRUE(test::CopyDataWithMarkedLanguage(data, LocaleLanguageFile(), "ZQ"));
      OverrideFolderRoot(FolderRoot::kProgramData, data);
    }
    // Cyclorin's start as its main() runs it.
    InitEditorGlobals("cyclorin.html");
    InitWheelEditorGlobals();
    InstallWindowFit();
  }
  void TearDown() override {
    ResetWheelEditor();
    OverrideFolderRoot(FolderRoot::kProgramData, "");
    ResetResourceStrings();
    WheelTest::TearDown();
  }
};

TEST_F(CyclorinWindowFitStartTest, EveryWindowFitsTheScreen) {
  WheelWindow window("");
  window.SkipCloseQuestion = true;
  test::ExpectCommandWindowsFit(window, 4u);  // Open, Save As, the description, the line colours at least
}

TEST(CyclorinWindowFitOnOtherScreensTest, EveryWindowFitsAt800x600And1280x800AndWithLongerTexts) {
  test::RunOnScreens({{800, 600, false, "CyclorinWindowFitStartTest.*"}, {1280, 800, false, "CyclorinWindowFitStartTest.*"}, {800, 600, true, "CyclorinWindowFitStartTest.*"}});
}

}  // namespace
}  // namespace hy
