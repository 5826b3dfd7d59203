#pragma once
// A message box's Help button: the page it opens, and who opens it.
#include <string>

namespace hy {

// The help page of the box being shown ("page.html#item"); set by the caller for the one box, empty
// otherwise.
std::string& MessageHelpPage();

// What a Help button runs with that page: installed by the program (its help window); none in tests.
using MessageHelpOpener = void (*)(const std::string& page);
MessageHelpOpener& MessageHelpOpenerHook();

}  // namespace hy
