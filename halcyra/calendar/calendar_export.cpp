#include "halcyra/calendar/calendar_export.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>

#include <cstdio>
#include <string_view>

#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/calendar/calendar_request.h"
#include "halcyra/calendar/calendar_settings.h"
#include "halcyra/calendar/calendar_text.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/interps/interp_text.h"
#include "halcyra/interps/rich_text.h"
#include "halcyra/program/program_tables.h"
#include "halcyra/reports/report_headers.h"

namespace hy {

namespace {

std::function<DateTimeRecord()>& StampClock() {
  static std::function<DateTimeRecord()> clock;
  return clock;
}

DateTimeRecord NowUtc() {
  if (StampClock()) return StampClock()();
  const QDateTime now = QDateTime::currentDateTimeUtc();
  return DateTimeRecord{static_cast<std::int16_t>(now.date().year()), static_cast<std::uint8_t>(now.date().month()),
                        static_cast<std::uint8_t>(now.date().day()), static_cast<std::uint8_t>(now.time().hour()),
                        static_cast<std::uint8_t>(now.time().minute()), static_cast<std::uint8_t>(now.time().second())};
}

std::string DateValue(const DateTimeRecord& d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", d.Year, d.Month, d.Day);
  return buf;
}
std::string DateTimeValue(const DateTimeRecord& d, bool seconds) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%sT%02d%02d%02dZ", DateValue(d).c_str(), d.Hour, d.Minute, seconds ? d.Second : 0);
  return buf;
}

// The line ends of a text as the two characters "\n" (vCalendar keeps other characters as they are).
std::string BreaksAsBackslashN(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    if (text[i] == '\r' || text[i] == '\n') out += "\\n";
    else out += text[i];
  }
  return out;
}

std::string Uid(const CalendarEvent& e) {
  const QByteArray digest = QCryptographicHash::hash(
      QByteArray::fromStdString(e.Key.empty() ? e.Summary + "|" + DateTimeValue(e.When, false) : e.Key),
      QCryptographicHash::Sha1);
  return digest.toHex().left(32).toStdString() + "@halcyra";
}

// A local moment moved to universal time (universal = local + zone hours).
DateTimeRecord ToUniversal(const CalendarEvent& e) {
  return e.IsUniversal ? e.When : AddDaysToDateTime(e.When, e.ZoneHours / 24.0);
}
DateTimeRecord ToLocal(const CalendarEvent& e) {
  return e.IsUniversal ? AddDaysToDateTime(e.When, -e.ZoneHours / 24.0) : e.When;
}

}  // namespace

void SetCalendarStampClock(std::function<DateTimeRecord()> clock) { StampClock() = std::move(clock); }

std::string EscapeCalendarText(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\' || c == ';' || c == ',') {
      out += '\\';
      out += c;
    } else if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out;
}

std::string FoldICalendarLine(const std::string& line) {
  std::string out;
  std::size_t pos = 0;
  bool first = true;
  while (pos < line.size()) {
    // 75 octets a line, the continuation's leading blank included.
    std::size_t room = first ? 75 : 74;
    std::size_t end = std::min(line.size(), pos + room);
    // Never cut inside a UTF-8 sequence: step back over continuation bytes.
    while (end < line.size() && end > pos + 1 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) --end;
    if (!first) out += ' ';
    out.append(line, pos, end - pos);
    out += "\r\n";
    pos = end;
    first = false;
  }
  if (line.empty()) out += "\r\n";
  return out;
}

std::string FoldCalendarText(const std::string& text) {
  const std::string rest_all = BreaksAsBackslashN(text);
  std::string result;
  std::string_view rest = rest_all;
  auto append = [&result](std::string_view piece) {
    if (!result.empty()) result += "\r\n ";
    result += piece;
  };
  while (rest.size() >= 75) {
    // The last blank among the first 74 characters ends the piece; the blank itself becomes the
    // continuation's leading blank, so that a reader that takes the line break away reads the
    // text as it was.
    std::size_t blank = rest.substr(0, 74).rfind(' ');
    // A piece without a blank in reach runs on to its first blank (a word is never cut).
    if (blank == std::string_view::npos || blank == 0) {
      blank = rest.find(' ', 1);
      if (blank == std::string_view::npos) break;
    }
    append(rest.substr(0, blank));
    rest.remove_prefix(blank + 1);
  }
  append(rest);
  return result;
}

std::string CalendarFileHead(int mode, int radix_slot) {
  if (mode == kCalVCalendar) return "BEGIN:VCALENDAR\r\nVERSION:1.0\r\n";
  if (mode == kCalICalendar || mode == kCalDesktop) {
    std::string publisher = ProgramTables().PublisherName;
    if (publisher.empty()) publisher = "Halcyra";
    const std::string version = QCoreApplication::applicationVersion().toStdString();
    return "BEGIN:VCALENDAR\r\n" + FoldICalendarLine("PRODID:-//" + publisher + "//Halcyra " + version + "//EN") +
           "VERSION:2.0\r\nMETHOD:PUBLISH\r\n";
  }
  if (mode == kCalReport) {
    const std::string L = RtfLineEnd();
    std::string head = RtfDocStart(12) + RtfParaCentre() + RtfUnderline(RtfBold("HALCYRA INTERPRETATIONS")) + L +
                       RtfParaStart();
    if (RadixEventsChosen() && IsValidSlot(radix_slot)) {
      ReportText().clear();
      ChartDetailsText(radix_slot, 1);
      std::string details = ReportText();
      ReportText().clear();
      while (!details.empty() && (details.front() == '\r' || details.front() == '\n')) details.erase(0, 1);
      details = ReplaceAll("\r\n ", "\r\n", details);
      while (!details.empty() && details.front() == ' ') details.erase(0, 1);
      RtfText(details);
      head += L + RtfParaCentre() + details + L + RtfParaStart();
    }
    return head + L + L + RtfParaCentre() + RtfBold("Calendar Events") + L + RtfParaStart();
  }
  return {};
}

std::string CalendarFileTail(int mode) {
  if (mode == kCalVCalendar || mode == kCalICalendar || mode == kCalDesktop) return "END:VCALENDAR\r\n";
  if (mode == kCalReport) return RtfDocEnd();
  return {};
}

void WriteCalendarEvent(int mode, const CalendarEvent& e, std::string& out) {
  if (mode == kCalVCalendar || mode == kCalICalendar || mode == kCalDesktop) {
    const bool ical = mode != kCalVCalendar;
    const std::string dt = DateTimeValue(ToUniversal(e), false);
    out += "BEGIN:VEVENT\r\n";
    if (!ical) {
      out += "DTSTART:" + dt + "\r\n";
      if (!e.AllDay) out += "DTEND:" + dt + "\r\n";
      out += "TRANSP:1\r\n";
      out += "SUMMARY:" + BreaksAsBackslashN(e.Summary) + "\r\n";
      out += FoldCalendarText("DESCRIPTION:" + e.Description) + "\r\n";
      out += "CATEGORIES:" + BreaksAsBackslashN(e.Category) + "\r\n";
    } else {
      if (e.AllDay) {
        const DateTimeRecord d0 = ToLocal(e);
        out += "DTSTART;VALUE=DATE:" + DateValue(d0) + "\r\n";
        out += "DTEND;VALUE=DATE:" + DateValue(AddDaysToDateTime(d0, 1)) + "\r\n";
      } else {
        out += "DTSTART:" + dt + "\r\n";
      }
      out += "TRANSP:TRANSPARENT\r\n";
      out += FoldICalendarLine("UID:" + Uid(e));
      out += "DTSTAMP:" + DateTimeValue(NowUtc(), true) + "\r\n";
      out += FoldICalendarLine("SUMMARY:" + EscapeCalendarText(e.Summary));
      out += FoldICalendarLine("DESCRIPTION:" + EscapeCalendarText(e.Description));
      out += FoldICalendarLine("CATEGORIES:" + EscapeCalendarText(e.Category));
    }
    out += "END:VEVENT\r\n";
  } else if (mode == kCalReport) {
    const DateTimeRecord local = ToLocal(e);
    const std::string L = RtfLineEnd();
    // Every event gives its hour and minute, an event of the whole day its local midnight.
    const std::string time = FormatTime(local.Hour, local.Minute, 0, false, false, false);
    out += L + L + RtfBold(RtfEscape("Date & Time: " + DateText(local, 0) + "  " + time)) + L +
           RtfItalic(RtfEscape("Event: " + e.Summary));
    if (!e.Description.empty()) {
      // Interpretation texts carry their own style tags; their line breaks become paragraphs.
      std::string description = RtfEscape(e.Description);
      InterpTagsToRtf(description);
      RtfLineBreaks(description);
      out += L + "Description: " + description;
    }
  }
}

namespace {

std::string MoonInSignText(int sign, bool with_interps) {
  if (!with_interps || sign < 1 || sign > 12) return {};
  std::string text = PointLongName(1) + " in " + SignNames()[static_cast<std::size_t>(sign - 1)];
  // The calendar's own text of the Moon in the sign; the transit file's when the calendar's is missing.
  std::string topic;
  if (!CalendarSignText(1, sign, topic)) {
    const InterpretationServices& hooks = InterpretationHooks();
    if (hooks.OpenInterpFile && hooks.ReadInterpText && hooks.OpenInterpFile(7)) {
      SetCalendarInterpChart();
      bool no_text = true;
      hooks.ReadInterpText(17, 1, sign, 0, topic, no_text);
      if (no_text) topic.clear();
    }
  }
  if (!topic.empty()) text += "\r\n" + topic;
  return text;
}

void WriteLunarEvents(const DateTimeRecord& date, const MoonDayRecord& moon, const PhaseDayRecord& phase, int mode,
                      bool with_interps, float zone_hours, std::string& out) {
  const CalendarSettings& s = CalSettings();
  const std::string day = DateValue(date);
  auto event = [&](const DateTimeRecord& when, bool all_day, std::string summary, std::string description,
                   const std::string& key) {
    CalendarEvent e;
    e.When = when;
    e.IsUniversal = false;
    e.ZoneHours = zone_hours;
    e.AllDay = all_day;
    e.Summary = std::move(summary);
    e.Description = std::move(description);
    e.Category = s.AddCategory;
    e.Key = key + "|" + day + "|" + std::to_string(CalendarState().CachedChartId);
    WriteCalendarEvent(mode, e, out);
  };
  const std::string& moon_name = PointName(1);
  auto sign_name = [](int sign) { return sign >= 1 && sign <= 12 ? SignNames()[static_cast<std::size_t>(sign - 1)] : std::string(); };
  if (s.PrtMoonIngress) {
    if (moon.SignChanges)
      event(moon.IngressTime, false, moon_name + " enters " + sign_name(moon.SignAtEnd),
            MoonInSignText(moon.SignAtEnd, with_interps), "ingress");
    else
      event(DateTimeRecord{date.Year, date.Month, date.Day, 0, 0, 0}, true, moon_name + " in " + sign_name(moon.SignAtStart),
            MoonInSignText(moon.SignAtStart, with_interps), "sign");
  }
  if (s.PrtVOCEvent && moon.VoidStarts) event(moon.VoidStartTime, false, moon_name + " goes void of course", "", "void");
  if (phase.PhaseChanges) {
    const int q = static_cast<int>(phase.ElongationAtEnd / 90.0);
    event(phase.PhaseTime, false,
          LunarPhaseName(2 * q) + " at " + FormatZodiacPos(phase.MoonAtPhase),
          "", "phase");
    if (phase.EclipseToday) {
      std::string suffix;
      const std::string type = phase.EclipseKind == 1 ? SolarEclipseTypeText(phase.SolarEclipse.TypeCode, suffix, true)
                                                      : LunarEclipseTypeText(phase.LunarEclipse.TypeCode, suffix, false);
      event(phase.PhaseTime, false, type + " Eclipse" + suffix, "", "eclipse");
    }
  }
}

void WriteDynamicEventsForDay(const DateTimeRecord& date, int mode, bool with_interps, std::string& out) {
  DynamicReportClass& report = DynamicReport(kCalendarRequestKind);
  const double start = JulianDayAt0h(date.Day, date.Month, date.Year) + report.JulDayTrOffSet();
  report.FilterDynamicRep(start, start + 1, "", 0, 0, true);
  for (int i = 1; i <= report.TranLines(); ++i) {
    const int line = report.TrIndex(i);
    if (line < 1 || report.Event(line).TrFiltered) continue;
    const DynamicEvent& ev = report.Event(line);
    CalendarEvent e;
    JulianDayToDateTime(ev.TrJulDay, e.When);
    e.IsUniversal = true;
    e.ZoneHours = CalendarZoneAt(ev.TrJulDay).ZoneHours;
    e.Summary = CalendarEventSummary(line);
    if (with_interps) {
      std::string title, text;
      bool failed = false;
      CalendarEventText(line, title, text, failed);
      // The title and a line break begin the description, also when the event has no text of its own.
      e.Description = failed ? title : title + "\r\n" + text;
    }
    e.Category = CalSettings().AddCategory;
    e.Key = std::string(1, ev.TrEventSym) + "|" + e.Summary + "|" + DateTimeValue(e.When, false) + "|" + std::to_string(CalendarState().CachedChartId);
    WriteCalendarEvent(mode, e, out);
  }
}

}  // namespace

void WriteCalendarDayEvents(const DateTimeRecord& date, int slot, bool with_interps, int mode, std::string& out) {
  // The calendar run's own place and zone: the same zone makes the day's local times and turns
  // them back to universal time.
  const double noon = JulianDayAt0h(date.Day, date.Month, date.Year) + 0.5;
  const float zone_hours = CalendarZoneAt(noon).ZoneHours;
  MoonDayRecord moon;
  PhaseDayRecord phase;
  FindMoonSignAndVoidForDay(slot, date, zone_hours / 24.0, moon);
  FindLunarPhaseForDay(slot, date, zone_hours / 24.0, phase);
  WriteLunarEvents(date, moon, phase, mode, with_interps, zone_hours, out);
  WriteDynamicEventsForDay(date, mode, with_interps, out);
}

}  // namespace hy
