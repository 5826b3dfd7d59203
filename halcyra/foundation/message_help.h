#pragma once
// Messages that lead to a page of the program's guide.
#include <functional>
#include <string>

namespace hy {

// Opens a page of the program's guide ("chart-menu.html#mnuChartBirthday"); the program registers
// it at start-up. Unset, a Help button of a message opens nothing.
std::function<void(const std::string& page)>& HelpPageOpener();

// A message with OK and a Help button, no icon. The box closes on either: Help then opens the
// guide at `help_page` (a box that stays open while help is read would block the guide window).
void ShowMessageWithHelp(const std::string& prompt, const std::string& title, const std::string& help_page);

}  // namespace hy
