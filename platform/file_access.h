#pragma once
// Whether a file that is there may be read: a save never replaces one that may not (its contents
// could not have been kept), and a reader says why it cannot read it.
#include <string>

namespace hy {

// True when a file is there but this process may not read it. WriteFileAtomically refuses to
// replace such a file (false, and its error says so).
bool FileExistsButIsUnreadable(const std::string& path);

}  // namespace hy
