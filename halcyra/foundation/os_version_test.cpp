/*
 * Checks the name line from fixed parts, then the live system's numbers against its own name line.
 */
#include "halcyra/foundation/os_version.h"

#include <gtest/gtest.h>

namespace hy {
namespace {

TEST(OsVersionTest, NameLineFromItsParts) {
  // The releases cover a suffix after the third number, a missing third number, an empty string
  // and a fourth number that is dropped.
  const struct {
    const char* name;
    bool wide;
    const char* release;
    const char* line;
  } kCases[] = {
      {"Debian GNU/Linux 12 (bookworm)", true, "6.1.0-18-amd64", "Debian GNU/Linux 12 (bookworm) 64-bit; Linux v6.1.0"},
      {"Fedora Linux 40", false, "6.8", "Fedora Linux 40; Linux v6.8.0"},
      {"", true, "", "Unknown 64-bit; Linux v0.0.0"},
      {"Alpine", true, "5.15.167.4-microsoft-standard-WSL2", "Alpine 64-bit; Linux v5.15.167"},
  };
  for (const auto& c : kCases) EXPECT_EQ(WindowsVersionNameOf(c.name, c.wide, c.release), c.line) << c.release;
}

TEST(OsVersionTest, ThisSystemHasAKernelVersion) {
  // minor starts at -1, outside the accepted range, so the test fails if the call leaves it
  // unwritten.
  int platform = 0, major = 0, minor = -1;
  GetWindowsVersion(platform, major, minor);
  EXPECT_EQ(platform, 2);
  EXPECT_GE(major, 2);
  EXPECT_GE(minor, 0);
  EXPECT_NE(GetWindowsVersionName().find("; Linux v" + std::to_string(major) + "." + std::to_string(minor)),
            std::string::npos);
}

}  // namespace
}  // namespace hy
