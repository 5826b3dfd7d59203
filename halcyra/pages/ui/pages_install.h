#pragma once
// Puts the chart pages into the running program: the object types are built and their definition
// files written at start-up, and the page commands of every window open the page browser.
#include <string>

namespace hy {

void InstallChartPages();

// The page layout the page commands start from ("uni.pag" of the program data folder at first).
std::string& CurrentPagePath();

}  // namespace hy
