#pragma once
// The page layouts shipped in the program data folder, built in code and written with the
// program's own page writer (tools/make_default_pages writes them into data/).
#include <memory>
#include <string>
#include <vector>

namespace hy {

class PageClass;

struct DefaultPage {
  std::string file_name;  // "uni.pag"
  std::shared_ptr<PageClass> page;
};

std::vector<DefaultPage> BuildDefaultPages();

}  // namespace hy
