// Writes the shipped aspect-set files into the folder named on the command line.
#include <cstdio>
#include <string>

#include "halcyra/aspects/aspect_set_file.h"
#include "halcyra/aspects/tools/shipped_aspect_sets.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  std::string folder = argv[1];
  if (!folder.empty() && folder.back() != '/') folder += '/';
  for (const hy::ShippedAspectSet& s : hy::ShippedAspectSets()) {
    if (!hy::WriteAspectSetFile(folder + s.FileName, s.Set)) {
      std::fprintf(stderr, "cannot write %s\n", (folder + s.FileName).c_str());
      return 1;
    }
  }
  return 0;
}
