#include "platform/ui/font_database_warmup.h"

#include <gtest/gtest.h>

#include <QFontDatabase>

namespace hy {
namespace {

// The thread ends in every case: told of the application (the font list then answers), never told
// (the program ended before its application object was made), or told twice.
TEST(FontDatabaseWarmUpTest, TheThreadEndsWhetherOrNotTheApplicationCame) {
  {
    FontDatabaseWarmUp warm_up;
    warm_up.ApplicationMade();
    warm_up.ApplicationMade();
  }
  EXPECT_FALSE(QFontDatabase::families().isEmpty());
  { FontDatabaseWarmUp never_told; }
}

}  // namespace
}  // namespace hy
