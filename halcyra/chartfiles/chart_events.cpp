/*
 * Turns the life events of a chart into stored bytes and back, compares them and sorts them by
 * date. A stored list is a 32-bit count followed by the events, each made of its details, a 32-bit
 * memo length and the memo in code page 1252. Reading fills local objects and moves them out, so a
 * caller is not left with half an event. Sorting compares Julian days, which take in both the time
 * zone and the calendar.
 */
#include "halcyra/chartfiles/chart_events.h"

#include <vector>

#include <swephexp.h>

#include "halcyra/calc/library_calls.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/text_utils.h"
#include "platform/cp1252.h"
#include "platform/record_io.h"

namespace hy {
const EventList& EmptyEventList() {
  static const EventList empty;
  return empty;
}

bool ReadChartEventAt(RecordReader& in, ChartEvent& event) {
  if (in.remaining() < kMinStoredEventSize) {
    in.Skip(in.remaining() + 1);  // marks the reader as failed
    return false;
  }
  // Filled apart from `event`, which stays as it was on each failing return below.
  ChartEvent e;
  ReadChartDetails(in, e.Details);
  const std::int32_t m = in.I32();
  // Checked before the memo is fetched, so a damaged length cannot ask for more bytes than remain.
  if (!in.ok() || m < 0 || static_cast<std::size_t>(m) > in.remaining()) return false;
  if (m > 0) e.Memo = Cp1252ToUtf8(in.Bytes(static_cast<std::size_t>(m)));
  if (!in.ok()) return false;
  event = std::move(e);
  return true;
}

void WriteChartEventAt(RecordWriter& out, const ChartEvent& event) {
  WriteChartDetails(out, event.Details);
  // The stored length counts the converted bytes: an "é" takes two bytes in UTF-8 but one here.
  const std::string memo = Utf8ToCp1252(event.Memo);
  out.I32(static_cast<std::int32_t>(memo.size()));
  if (!memo.empty()) out.Bytes(memo);
}

bool ReadEventList(RecordReader& in, EventList& events) {
  events.clear();
  const std::int32_t n = in.I32();
  if (!in.ok()) return false;
  if (n < 1) return true;
  // Every event takes at least its details and a memo length: a larger count is damage.
  if (static_cast<std::size_t>(n) > in.remaining() / kMinStoredEventSize) return false;
  EventList read;
  read.reserve(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) {
    ChartEvent e;
    if (!ReadChartEventAt(in, e)) {
      // Keeps the events before the damaged one; with three stored and the third cut short, two
      // are returned along with false.
      events = std::move(read);
      return false;
    }
    read.push_back(std::move(e));
  }
  events = std::move(read);
  return true;
}

void WriteEventList(RecordWriter& out, const EventList& events) {
  out.I32(static_cast<std::int32_t>(events.size()));
  for (const auto& e : events) WriteChartEventAt(out, e);
}

std::string EventTitle(const ChartEvent& event, const std::string& separator) {
  return DateText(event.Details.Moment, event.Details.CalendarFlag) + separator + TrimBlanks(event.Details.Name);
}

bool EventDetailsEqual(const ChartDetails& a, const ChartDetails& b) {
  return a.Name == b.Name && a.CalendarFlag == b.CalendarFlag && a.Moment == b.Moment && a.Place == b.Place &&
         a.Country == b.Country && a.Latitude == b.Latitude && a.Longitude == b.Longitude &&
         a.Zone.ZoneHours == b.Zone.ZoneHours && a.Zone.ZoneAbbrev == b.Zone.ZoneAbbrev;
}

bool CompareEvents(const ChartEvent& a, const ChartEvent& b) {
  return a.Memo == b.Memo && EventDetailsEqual(a.Details, b.Details);
}

bool EventListsEqual(const EventList& a, const EventList& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!CompareEvents(a[i], b[i])) return false;
  }
  return true;
}

double EventJulianDay(const ChartEvent& event) {
  const auto& m = event.Details.Moment;
  // Zone hours are added to local time, so zones east of Greenwich are negative. 10:20:30 with
  // zone 5 gives 15.34; 6:05:04 with zone -10 gives about -3.92, which falls on the day before.
  const double hours = m.Hour + m.Minute / 60.0 + m.Second / 3600.0 + event.Details.Zone.ZoneHours;
  const bool gregorian = IsGregorian(m.Year, m.Month, m.Day);
  return swe::JulDay(m.Year, m.Month, m.Day, hours, gregorian ? SE_GREG_CAL : SE_JUL_CAL);
}

void SortEventsByDate(EventList& events, int& selected) {
  const std::size_t n = events.size();
  if (n < 2) return;
  std::vector<double> keys(n);
  for (std::size_t i = 0; i < n; ++i) keys[i] = EventJulianDay(events[i]);
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (std::size_t i = 0; i + 1 < n; ++i) {
      // Only a strictly later event moves down, which keeps events of equal moment in order and
      // lets the loop end.
      if (keys[i] > keys[i + 1]) {
        std::swap(keys[i], keys[i + 1]);
        std::swap(events[i], events[i + 1]);
        const int one_based = static_cast<int>(i) + 1;
        // A selection of 0 matches neither test, as positions start at 1. The `else` keeps an
        // event just moved from 1 to 2 from being moved back.
        if (selected == one_based) selected = one_based + 1;
        else if (selected == one_based + 1) selected = one_based;
        swapped = true;
      }
    }
  }
}

}  // namespace hy
