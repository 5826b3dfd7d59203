// Fixed-star files, Arabic-parts files and asteroid files: any bytes are read as each.
#include <cstdint>
#include <string>

#include "halcyra/chartfiles/fuzz/fuzz_support.h"
#include <vector>

#include "halcyra/calc/asteroids.h"
#include "halcyra/calc/extra_point_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  hy::fuzz::QuietMessages();
  const std::string bytes = hy::fuzz::Bytes(data, size);
  std::vector<hy::FixedStarEntry> stars;
  hy::ReadFixedStarFile(hy::fuzz::WriteInput("fuzz.fst", bytes), stars);
  // The parts reader skips a file it has just loaded: alternate two names.
  static int turn = 0;
  hy::LoadArabicPartsFile(hy::fuzz::WriteInput(++turn % 2 ? "a.arp" : "b.arp", bytes));
  std::string title;
  std::int32_t count = 0;
  bool failed = false;
  hy::ReadAsteroidFile(hy::fuzz::WriteInput("fuzz.ast", bytes), title, count, failed);
  return 0;
}
