#pragma once
// The desktop's own programs, found as the freedesktop.org specifications describe them: the
// user's default program for a kind of file (mimeapps.list), or the first program of a menu
// category ("Calculator"), read from the desktop entries in the XDG data folders.
#include <optional>
#include <string>
#include <vector>

namespace hy {

struct DesktopApp {
  std::string name;                    // the entry's Name
  std::string program;                 // the executable, with its full path
  std::vector<std::string> arguments;  // from Exec, without its field codes
};

// The program the user's desktop opens files of `mime_type` with; nothing when none is installed.
std::optional<DesktopApp> DefaultAppForType(const std::string& mime_type);
// The first installed program in the menu category (sorted by entry file name).
std::optional<DesktopApp> FirstAppInCategory(const std::string& category);

}  // namespace hy
