#pragma once
// Copying the selected places of the current place file to another place file, with the copy
// dialog's questions.
#include <set>
#include <string>

namespace hy {

// True when the destination (a file name with extension) may be chosen: not the source itself.
bool PlaceCopyTargetAllowed(const std::string& destination, const std::string& source_name);

// Copies the marked list positions to the destination file of the Places folder, asking whether
// to confirm each place; ends with the "Copy Completed" message. Returns the number copied, or -1
// when cancelled or a file could not be opened.
int CopySelectedPlaces(const std::string& destination, const std::set<int>& marked);

}  // namespace hy
