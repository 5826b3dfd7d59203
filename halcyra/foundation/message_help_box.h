#pragma once
// Messages with a Help button.
#include <string>

namespace hy {

// The style bit that adds a Help button to a message box.
constexpr int kMbHelpButton = 16384;

// ShowMessage with a Help button that opens `help_page` of the program's help ("page.html#item"),
// leaving the box up.
int ShowMessageWithHelp(const std::string& prompt, int style, const std::string& title, const std::string& help_page);

}  // namespace hy
