#pragma once
// Comments and life events of the charts in a chart file, for every format.
#include <cstdint>
#include <string>

#include "halcyra/calc/chart_record.h"

namespace hy {

// Format 3: `file_name` names the chart file or its comments file and `link` is the chart number.
// Other formats: `file_name` is the comments file (".chm") and `link` the chart's CommentRecord.
std::string ReadChartComments(int format, const std::string& file_name, std::int32_t link);

// Format 3: sets chart `link`'s comment (the file is saved when it is closed, or at once when it
// was not open). Formats 1 and 2: a new chain when link is 0 and the text is not empty (link
// receives its first record); frees the chain and sets link to 0 when the text is empty.
// Formats -1 and 0: nothing. False when a file could not be written.
bool WriteChartComments(int format, const std::string& file_name, std::int32_t& link, const std::string& text);

// The current-format chart file that holds the comments for `file_name`: the file itself when it is
// open or is a current-format file, else the open or existing current-format file of the same name
// in the same folder, else that name with ".HYcht".
std::string CurrentFormatFileFor(const std::string& file_name);

// Format 3: the events of chart n of an open file; other formats: none. False for an unknown chart.
bool ReadChartEvents(int format, int handle, int n, EventList& events);
// Format 3: stores the events of chart n (which must exist) and marks the file changed.
bool WriteChartEvents(int format, int handle, int n, const EventList& events);

}  // namespace hy
