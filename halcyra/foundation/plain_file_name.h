#pragma once
// The check of a file name that comes from the user or from settings before it is joined to a
// known folder: a name that is not plain would read or write outside that folder.
#include <string>

namespace hy {

// Not empty, no folder part, not "." or "..".
bool IsPlainFileName(const std::string& name);

}  // namespace hy
