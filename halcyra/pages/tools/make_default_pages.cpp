// Writes the shipped page layouts into a folder (the source tree's data/ folder):
//   hy_make_default_pages <folder>
#include <iostream>
#include <string>

#include "halcyra/pages/default_pages.h"
#include "halcyra/pages/page_file.h"
#include "halcyra/pages/page_layout.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: hy_make_default_pages <folder>\n";
    return 2;
  }
  std::string folder = argv[1];
  if (!folder.empty() && folder.back() != '/') folder += '/';
  int failures = 0;
  for (const hy::DefaultPage& p : hy::BuildDefaultPages()) {
    if (hy::WritePageFile(folder + p.file_name, *p.page)) {
      std::cout << folder + p.file_name << "\n";
    } else {
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
