// The About window on a small screen: the window is lowered to fit the screen (on an 800 by 600
// screen it comes up 552 pixels high), and every line, OK included, stays inside what is shown.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "halcyra/app/ui/about_help.h"

namespace hy {
namespace {

TEST(FullLookFaultAbout, EveryLineAndOkStayInsideTheHeightTheWindowIsShownAt) {
  for (const int shown_height : {600, 552, 500}) {
    SCOPED_TRACE(shown_height);
    AboutWindow about;
    // As the program's fitting does on a screen too small for the full height.
    about.setMinimumHeight(shown_height);
    about.resize(720, shown_height);
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    ASSERT_EQ(about.height(), shown_height);
    auto* ok = about.findChild<QPushButton*>("Command1");
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(about.rect().contains(ok->geometry())) << "OK lies beyond the window's bottom edge";
    for (const char* name : {"lblCreated", "lblPublished", "Image1", "txtCredits", "lblWindows"}) {
      SCOPED_TRACE(name);
      auto* line = about.findChild<QWidget*>(name);
      ASSERT_NE(line, nullptr);
      EXPECT_LE(line->geometry().bottom(), ok->geometry().top()) << "it runs into OK or below it";
    }
  }
}

}  // namespace
}  // namespace hy
