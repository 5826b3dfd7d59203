#pragma once
// F1 in a window opens that window's page of the guide. The guide has a section for every main-menu
// item, an element whose id is the item's name; a window opened by a menu item is marked with the
// item's section, and the windows it opens in turn fall back to it.
#include <string>

class QAction;
class QWidget;

namespace hy {

// The guide page of a main-menu item ("chart-menu.html#ChartCreate"): the help file holding an
// element with the item's name as its id; empty when no page has one.
std::string GuidePageOfItem(const std::string& item);

// The page F1 opens in `window`: its own (the chart view, the page browser and the report window
// have theirs, whatever opened them; another window has that of the menu item that showed it), else
// that of the window it was opened from, else the guide's contents.
std::string GuidePageOfWindow(const QWidget* window);

// Call first thing when a main-menu item runs: the windows it shows are marked with its page.
void NoteMenuItemRunning(const QAction& item);

// F1 in every window but the main one opens its guide page. Installed once, at start.
void InstallWindowHelp();

}  // namespace hy
