// Writes the solar and lunar eclipse files from the library's eclipse search. Run by the build:
//   hy_make_eclipse_files <folder> <first year> <last year> [threads]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "halcyra/search/eclipse_file_writer.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s <folder> <first year> <last year> [threads]\n", argv[0]);
    return 2;
  }
  const int first = std::atoi(argv[2]);
  const int last = std::atoi(argv[3]);
  int threads = argc > 4 ? std::atoi(argv[4]) : static_cast<int>(std::thread::hardware_concurrency());
  if (threads < 1) threads = 1;
  if (threads > 8) threads = 8;
  const auto start = std::chrono::steady_clock::now();
  std::string error;
  if (!hy::MakeEclipseFiles(argv[1], first, last, threads, error)) {
    std::fprintf(stderr, "eclipse files: %s\n", error.c_str());
    return 1;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("eclipse files for %d to %d written in %.1f s with %d threads\n", first, last, seconds, threads);
  return 0;
}
