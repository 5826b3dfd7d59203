#pragma once
// A message box's Help button: the page it opens, and who opens it.
#include <string>

namespace hy {

// What a Help button runs with that page: installed by the program (its help window); none in tests.
using MessageHelpOpener = void (*)(const std::string& page);
MessageHelpOpener& MessageHelpOpenerHook();

}  // namespace hy
