#pragma once
// Puts the chart pages into the running program: the object types are built and their definition
// files written at start-up, and the main window's View > Page Topic Index opens the page browser.
#include <string>

namespace hy {

class MainWindowBase;

void InstallChartPages();

// The page layout the page commands start from ("uni.pag" of the program data folder at first).
std::string& CurrentPagePath();

// The main window's View > Page Topic Index: the browser for every page; the chosen page is shown
// for the selected charts (the current chart when fewer are selected).
void RunViewPageCommand(MainWindowBase* window);

}  // namespace hy
