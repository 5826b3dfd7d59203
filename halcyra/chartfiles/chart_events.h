#pragma once
// Life events of a chart: their stream form (shared by the current chart format and the slot
// files), equality tests, sorting by date and the one-line title.
#include <string>

#include "halcyra/calc/chart_record.h"

namespace hy {

class RecordReader;
class RecordWriter;

// The smallest stored event: the details and an empty memo's length.
constexpr std::size_t kMinStoredEventSize = kChartDetailsStoredSize + 4;

const EventList& EmptyEventList();

// One event at the reader's position. False (and `event` unchanged) when the stored memo length is
// negative or runs past the end of the data.
bool ReadChartEventAt(RecordReader& in, ChartEvent& event);
void WriteChartEventAt(RecordWriter& out, const ChartEvent& event);

// A Long count and that many events. A count below 1 is an empty list. False when the count or a
// memo length does not fit in the bytes that remain; `events` then holds the events read whole.
bool ReadEventList(RecordReader& in, EventList& events);
void WriteEventList(RecordWriter& out, const EventList& events);

// Date text of the event's moment, the separator, the event's name trimmed.
std::string EventTitle(const ChartEvent& event, const std::string& separator);

bool EventDetailsEqual(const ChartDetails& a, const ChartDetails& b);
bool CompareEvents(const ChartEvent& a, const ChartEvent& b);
bool EventListsEqual(const EventList& a, const EventList& b);

// Julian day of the event's moment in universal time.
double EventJulianDay(const ChartEvent& event);

// Earliest first; events of the same moment keep their order. `selected` (1-based index, 0 = none)
// follows its event.
void SortEventsByDate(EventList& events, int& selected);

}  // namespace hy
