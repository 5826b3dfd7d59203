/*
 * Checks DeferredLibrary against the system's maths library and against a name that cannot be
 * loaded, including what the messages say.
 */
#include "platform/deferred_library.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hy {
namespace {

TEST(DeferredLibraryTest, OpensAtFirstUseAndBindsItsFunctions) {
  // The first name fails to load, so Open must go on to the second.
  DeferredLibrary maths("The maths library", {"libhalcyra-no-such-library.so.1", "libm.so.6"});
  std::string why;
  ASSERT_TRUE(maths.Open(&why)) << why;
  double (*cosine)(double) = nullptr;
  ASSERT_TRUE(maths.Bind("cos", cosine, &why));
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  // The failed Bind also sets cosine to null, so it cannot be called after this.
  EXPECT_FALSE(maths.Bind("no_such_function", cosine, &why));
  EXPECT_EQ(why, "The maths library has no function no_such_function.");
}

TEST(DeferredLibraryTest, AMissingLibraryIsReportedAtEveryUseAndNothingIsBound) {
  DeferredLibrary missing("The sound file library", {"libhalcyra-no-such-library.so.1"});
  // The second pass skips the loading and gets the stored error.
  for (int use = 0; use < 2; ++use) {
    std::string why;
    EXPECT_FALSE(missing.Open(&why));
    EXPECT_EQ(why.rfind("The sound file library cannot be loaded; is it installed?", 0), 0u) << why;
    EXPECT_EQ(missing.Symbol("sf_open"), nullptr);
  }
}

}  // namespace
}  // namespace hy
