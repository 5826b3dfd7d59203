#pragma once
// Reading a whole chart file of any format into an entry, and rewriting it in another format.
#include <string>

#include "halcyra/chartfiles/open_chart_files.h"

namespace hy {

// Every chart of the file with its comment and life events, through the ordinary open, read and
// close operations. False when the file cannot be opened or a record cannot be read.
bool ReadWholeChartFile(const std::string& file_name, OpenChartFileEntry& entry, bool force_zarvex = false);

// Writes the charts of `source` as a chart file of `format` named `target`. When the two names are
// the same the previous file is kept as ".bak" beside it; its comments file stays where it is. A
// Zarvex file is always told by its extension, so it converts to a file of another name.
bool ConvertChartFile(const std::string& source, const std::string& target, int format);

}  // namespace hy
