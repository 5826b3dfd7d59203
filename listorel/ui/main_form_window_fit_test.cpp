// Listorel's window and every window its buttons open fit the screen it runs on: each opens within
// the screen's free area with its default and Cancel buttons in view. The outer test runs it on
// offscreen screens of 800x600 and 1280x800.
#include <gtest/gtest.h>

#include <QApplication>

#include <iostream>
#include <string>
#include <vector>

#include "halcyra/foundation/folder_table.h"
#include "listorel/ui/main_form.h"
#include "platform/ui/screen_fit.h"
#include "tests/test_support.h"
#include "tests/window_fit_probe.h"

namespace hy {
namespace {

class ListorelWindowFitTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    InitFolders(0);
    InstallWindowFit();  // as Listorel's start installs it
  }
  void TearDown() override {
    ResetFolderTable();
    TempHomeTest::TearDown();
  }
};

TEST_F(ListorelWindowFitTest, EveryWindowFitsTheScreen) {
  MainForm form("");
  test::ExpectCommandWindowsFit(form, 1u);  // Find File...
}

TEST(ListorelWindowFitOnOtherScreensTest, EveryWindowFitsAt800x600And1280x800) {
  test::RunOnScreens({{800, 600, false, "ListorelWindowFitTest.*"}, {1280, 800, false, "ListorelWindowFitTest.*"}});
}

}  // namespace
}  // namespace hy
