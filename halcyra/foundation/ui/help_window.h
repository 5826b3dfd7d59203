#pragma once
// The help window of a program of the suite: the pages of the shipped "help" folder read in the
// program itself, so that a desktop without a browser (or without a way to start one) still shows
// them. One window for the run; its links lead between the pages, web and mail links go to the
// desktop.
#include <string>

class QWidget;

namespace hy {

// What the window is called and where its Contents button leads: the main program's guide unless a
// program sets its own (the editors' title and page) before the window is first shown.
void SetHelpWindowNames(const std::string& title, const std::string& contents_page);

// The window, shown at `page` of the program's "help" folder ("index.html", "keys.html#chart");
// kept until the program ends.
QWidget* ShowHelpWindow(const std::string& page);

}  // namespace hy
