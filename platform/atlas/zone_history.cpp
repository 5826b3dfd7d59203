#include "platform/atlas/zone_history.h"

#include <QDateTime>
#include <QTimeZone>

#include <cmath>

#include "platform/atlas/atlas_time.h"

namespace hy::atlas {

namespace {

bool EndsWith(const std::string& s, const char* tail) {
  const std::string t(tail);
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

bool IsNumericAbbreviation(const std::string& s) {
  if (s.empty()) return true;
  for (char c : s) {
    if (!(c == '+' || c == '-' || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// Nearest whole 4-second unit, halves away from zero.
std::int32_t SecondsToUnits(int seconds) {
  return static_cast<std::int32_t>(std::lround(static_cast<double>(seconds) / 4.0));
}

std::optional<std::int32_t> PackQt(const QDateTime& local) {
  const QDate d = local.date();
  const QTime t = local.time();
  return PackLocalTime(d.year(), d.month(), d.day(), t.hour(), t.minute());
}

}  // namespace

double KindOffsetHours(int kind) {
  switch (kind) {
    case kDaylightSaving:
    case kWarTime:
      return -1.0;
    case kDoubleDaylight:
      return -2.0;
    case kHalfHourDaylight:
      return -0.5;
    default:
      return 0.0;
  }
}

int KindOfOffset(int total_seconds_east, int standard_seconds_east, const std::string& abbreviation) {
  const int saving = total_seconds_east - standard_seconds_east;
  switch (saving) {
    case 0:
      return kStandardTime;
    case 1800:
      return kHalfHourDaylight;
    case 3600:
      // The US "War Time" and "Peace Time" of 1942-45 (EWT, EPT, ...).
      return (EndsWith(abbreviation, "WT") || EndsWith(abbreviation, "PT")) ? kWarTime : kDaylightSaving;
    case 7200:
      return kDoubleDaylight;
    default:
      // Negative or odd savings (Ireland's winter "GMT" as negative DST, 20-minute savings): the
      // whole offset is taken as the standard zone so the hours stay right.
      return kStandardTime;
  }
}

std::string AbbreviationFor(int kind, const std::string& tz_abbreviation) {
  if (!IsNumericAbbreviation(tz_abbreviation)) return tz_abbreviation;
  switch (kind) {
    case kDaylightSaving:
      return "DST";
    case kWarTime:
      return "WT";
    case kDoubleDaylight:
      return "DDST";
    case kHalfHourDaylight:
      return "HDST";
    case kLocalMeanTime:
    case kLocalMeanTimeEntry:
      return "LMT";
    default:
      return "";
  }
}

std::vector<ZoneChange> BuildZoneHistory(const std::string& tz_name, int last_year, bool with_lmt_entry,
                                         bool* known) {
  std::vector<ZoneChange> out;
  const QByteArray id = QByteArray::fromStdString(tz_name);
  const QTimeZone tz = id.isEmpty() ? QTimeZone() : QTimeZone(id);
  if (known) *known = tz.isValid();
  if (!tz.isValid()) return out;
  if (last_year > kLastPackableYear - 1) last_year = kLastPackableYear - 1;
  const QDateTime from(QDate(1600, 1, 1), QTime(0, 0), Qt::UTC);
  const QDateTime to(QDate(last_year, 12, 31), QTime(23, 59, 59), Qt::UTC);

  const QTimeZone::OffsetData before = tz.offsetData(from);
  int previous_total = before.offsetFromUtc;
  bool in_lmt = before.abbreviation == QLatin1String("LMT");
  const QTimeZone::OffsetDataList transitions = tz.transitions(from, to);

  if (in_lmt) {
    if (with_lmt_entry) {
      ZoneChange lmt;
      lmt.start = *PackLocalTime(1, 1, 1, 0, 0);
      lmt.kind = kLocalMeanTimeEntry;
      lmt.abbreviation = "LMT";
      out.push_back(lmt);
    }
  } else {
    // A zone that has always kept one offset (Etc/GMT+5, UTC), or whose data begin with a
    // standard time: that state holds from the earliest moment.
    const std::string abbreviation = before.abbreviation.toStdString();
    ZoneChange first;
    first.start = *PackLocalTime(1, 1, 1, 0, 0);
    first.kind = KindOfOffset(before.offsetFromUtc, before.standardTimeOffset, abbreviation);
    first.zone = -SecondsToUnits(before.offsetFromUtc) -
                 static_cast<std::int32_t>(std::lround(KindOffsetHours(first.kind) * 900));
    first.abbreviation = AbbreviationFor(first.kind, abbreviation);
    out.push_back(first);
  }

  auto take = [&](const QTimeZone::OffsetData& t, bool skip_if_unchanged) {
    const std::string abbreviation = t.abbreviation.toStdString();
    if (in_lmt && abbreviation == "LMT") {
      previous_total = t.offsetFromUtc;
      return;
    }
    in_lmt = false;
    // The change is dated by the clock time just before it, as the rules state it.
    const QDateTime local = t.atUtc.toUTC().addSecs(previous_total);
    const std::optional<std::int32_t> start = PackQt(QDateTime(local.date(), local.time(), Qt::UTC));
    previous_total = t.offsetFromUtc;
    if (!start) return;
    ZoneChange c;
    c.start = *start;
    c.kind = KindOfOffset(t.offsetFromUtc, t.standardTimeOffset, abbreviation);
    c.zone = -SecondsToUnits(t.offsetFromUtc) - static_cast<std::int32_t>(std::lround(KindOffsetHours(c.kind) * 900));
    c.abbreviation = AbbreviationFor(c.kind, abbreviation);
    if (skip_if_unchanged && !out.empty() && out.back().zone == c.zone && out.back().kind == c.kind &&
        out.back().abbreviation == c.abbreviation)
      return;
    out.push_back(c);
  };
  for (const QTimeZone::OffsetData& t : transitions) take(t, false);

  // The zone files list their changes only up to a fixed year (2037); the years after follow the
  // zone's standing rule (the rule line at the end of each file), which the time-zone library
  // applies only to a span that begins after the last listed change. So the rule's changes are
  // asked for from there on, for every year up to the end of the table. A repeat of the state in
  // force (the library marks the end of 32-bit time as a change) adds nothing.
  if (!transitions.isEmpty() && transitions.last().atUtc < to) {
    const QDateTime last_listed = transitions.last().atUtc;
    for (const QTimeZone::OffsetData& t : tz.transitions(last_listed.addSecs(1), to)) {
      if (t.atUtc > last_listed) take(t, true);
    }
  }
  return out;
}

}  // namespace hy::atlas
