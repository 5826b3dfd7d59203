#include "halcyra/foundation/ui/one_run_at_a_time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace hy {
namespace {

// Requests made from inside the running work (as a click handled in a search's yield makes them)
// wait for it: one more run for each kind asked, in the order first asked, with the values they
// last asked for; the work never runs inside itself.
TEST(OneRunAtATimeTest, RequestsMadeDuringTheWorkRunOnceEachAfterIt) {
  OneRunAtATime work;
  std::string log;
  int depth = 0, deepest = 0;
  int date = 1;
  auto refresh = [&] {
    ++depth;
    deepest = std::max(deepest, depth);
    log += "R" + std::to_string(date);
    --depth;
  };
  const bool ran = work.Run([&] {
    refresh();
    // Three clicks on "+", a print and one more click while the first view is made.
    for (int click = 0; click < 3; ++click) {
      ++date;
      EXPECT_FALSE(work.Run(refresh, 0));
    }
    EXPECT_FALSE(work.Run([&] { log += "P"; }, 1));
    ++date;
    EXPECT_FALSE(work.Run(refresh, 0));
    EXPECT_TRUE(work.Wanted(0));
    EXPECT_TRUE(work.Wanted(1));
  });
  EXPECT_TRUE(ran);
  EXPECT_EQ(log, "R1R5P");
  EXPECT_EQ(deepest, 1);
  EXPECT_FALSE(work.Running());
  EXPECT_FALSE(work.Wanted(0));

  // A window closing meanwhile drops what was asked; work that failed leaves the guard usable.
  log.clear();
  work.Run([&] {
    work.Run([&] { log += "late"; });
    work.Forget();
  });
  EXPECT_EQ(log, "");
  EXPECT_THROW(work.Run([] { throw std::runtime_error("failed"); }), std::runtime_error);
  EXPECT_FALSE(work.Running());
  EXPECT_TRUE(work.Run([&] { log += "again"; }));
  EXPECT_EQ(log, "again");
}

}  // namespace
}  // namespace hy
