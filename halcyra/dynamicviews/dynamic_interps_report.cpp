/*
 * Builds a rich-text document of interpretation texts for the events of a dynamic report and
 * writes it to a file as Windows-1252. WriteDynamicInterpretations numbers the hits first, then
 * has the document built: a heading section for each kind of method in use, then one entry per
 * transit group with its text and the dates of its hits. An interpretation file that cannot be
 * opened ends the content early and fills `problem`, but the document is still closed and written.
 * The texts come through the InterpretationHooks() functions, which may be unset.
 */
#include "halcyra/dynamicviews/dynamic_interps_report.h"

#include <algorithm>
#include <array>

#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/print_routines.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/interps/interp_files.h"
#include "halcyra/interps/interp_reports.h"
#include "halcyra/interps/interp_text.h"
#include "halcyra/interps/rich_text.h"
#include "halcyra/program/main_settings.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"

namespace hy {

namespace {

// Changes only a to z, so the bytes of accented letters in UTF-8 pass through whole.
std::string Upper(std::string t) {
  for (char& ch : t)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return t;
}

std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

// A topic or event text as document text: quoted for rich text, its style tags converted, its
// line breaks made paragraphs.
std::string DocText(std::string text) {
  // Escaping comes first: done later, it would also escape the control words that the next two
  // steps put in.
  text = RtfEscape(text);
  InterpTagsToRtf(text);
  RtfLineBreaks(text);
  return text;
}

// The date of an event at the report's place, as the program writes dates and as the event's line
// dates it (its clock cut down to the second).
std::string LocalDate(const DynamicReportClass& report, double jd) {
  const DateTimeRecord moment = CutLocalMoment(jd, report.ZoneHoursAt(jd));
  return FormatDate(moment.Day, moment.Month, moment.Year, 0, false);
}

}  // namespace

std::string DynamicInterpretationsDocument(DynamicReportClass& report, const std::string& header,
                                           std::string& problem) {
  problem.clear();
  const std::string L = RtfLineEnd();
  const InterpretationServices& hooks = InterpretationHooks();
  // The loop over the sources may change the shared kind, so it is kept here and put back before
  // the return.
  const int kept_kind = InterpFiles().CurrentInterpKind;
  SetInterpChart(report.RadixDynChart(), 0);
  std::string d = RtfDocStart(12) + RtfParaCentre() + RtfUnderline(RtfBold("HALCYRA DYNAMIC INTERPRETATIONS REPORT")) +
                  L + RtfParaStart() + L;

  // The methods of every run of the report (a merged report may hold several).
  std::array<bool, 7> methods{};
  // The loop starts at 1, so element 0 is not read as a run; likewise size() > 1 below means that
  // there is at least one.
  const auto& runs = DynamicRunList();
  for (std::size_t r = 1; r < runs.size(); ++r)
    for (std::size_t m = 0; m < methods.size(); ++m)
      if (runs[r].Request.EventFlags[m] != 0) methods[m] = true;
  struct Source {
    int kind, first, last;
    const char* word;
  };
  // `first` and `last` index `methods`, both inclusive: flags 0 to 3 call for the transits
  // section, 4 and 5 for progressions, 6 for directions. One flag set in the range is enough.
  static const Source sources[] = {{7, 0, 3, "TRANSITS"}, {8, 4, 5, "PROGRESSIONS"}, {9, 6, 6, "DIRECTIONS"}};
  // Reads from whichever file was opened last, so it is called only after OpenInterpFile. `none`
  // starts as true, and an unset hook therefore gives empty text.
  auto topic = [&hooks](int n) {
    std::string text;
    bool none = true;
    if (hooks.ReadInterpText) hooks.ReadInterpText(n, 0, 0, 0, text, none);
    return none ? std::string() : text;
  };
  bool stopped = false;
  for (const Source& s : sources) {
    if (!std::any_of(methods.begin() + s.first, methods.begin() + s.last + 1, [](bool on) { return on; })) continue;
    if (!hooks.OpenInterpFile || !hooks.OpenInterpFile(s.kind)) {
      // The failing kind is set and InterpFilePath() called, its result unused, before
      // InterpFileName is read for the message. Sections already written stay in the document.
      InterpFiles().CurrentInterpKind = s.kind;
      InterpFilePath();
      problem = "The interpretation file " + InterpFiles().InterpFileName +
                " could not be opened, so the report stops before its " + Upper(s.word) + " texts.";
      stopped = true;
      break;
    }
    d += L + RtfBold(RtfEscape(std::string(s.word) + ": " + topic(1))) + L + L + DocText(topic(3)) + L + L +
         RtfItalic(DocText("(c) " + topic(2))) + L;
  }

  if (!stopped) {
    std::string name = IsValidSlot(report.RadixDynChart()) ? ChartTable(report.RadixDynChart()).Record.Details.Name : "";
    // A chart slot that is not valid or a blank name falls back on the name kept with the first
    // run.
    if (Trimmed(name).empty() && runs.size() > 1) name = runs[1].RadixDynChartName;
    d += L + L + RtfParaCentre() + RtfUnderline(RtfBold(RtfEscape(Upper("Report for " + Trimmed(name))))) + L +
         RtfParaStart() + L + DocText(header);

    const MainSettingsRecord& settings = MainSettings();
    const TransitGroupTables& groups = TransitGroups();
    for (int i = 1; i <= groups.TransitGroupCount; ++i) {
      const int first = groups.TransitGroupStart.at(static_cast<std::size_t>(i));
      // The next group's start is this group's exclusive end, so the table needs one start beyond
      // the last group. Starts of 4 and 7 give elements 4, 5 and 6.
      const int end = groups.TransitGroupStart.at(static_cast<std::size_t>(i + 1));
      if (first < 1 || first >= end) continue;
      const int line = groups.TransitGroupLines.at(static_cast<std::size_t>(first));
      if (line < 1 || line > report.TranEvents()) continue;
      std::string description, text;
      bool missing = true;
      GetEventInterp(report, line, description, text, missing);
      std::string interp;
      if (!(settings.OmitEmptyDynText && missing) && !text.empty()) interp = L + DocText(text);
      const DynamicEvent& head = report.Event(line);
      std::string houses = OrdinalText(head.TranHouse) + " House";
      if (head.TrRaHouse != 0 && head.TrRaHouse != head.TranHouse) houses += " to " + OrdinalText(head.TrRaHouse) + " House";
      std::string entry = L + L + RtfBold(RtfEscape(Upper(description))) + " (" + houses + ")" + L;
      // `k` is the hit's place in its group. The first hit was checked above, so k == 1 is always
      // written and later hits can follow it with a separator.
      for (int j = first, k = 1; j < end; ++j, ++k) {
        const int hit = groups.TransitGroupLines.at(static_cast<std::size_t>(j));
        if (hit < 1 || hit > report.TranEvents()) continue;
        const DynamicEvent& e = report.Event(hit);
        std::string word;
        switch (e.TrEventSym) {
          case 'E': word = "Entering "; break;
          case 'X': word = "Exact "; break;
          case 'L': word = "Leaving "; break;
          case 'B': word = "Already "; break;
          default: break;
        }
        std::string before;
        if (k > 1) before = e.TrEventSym == 'E' ? L : ", ";  // entering again starts a new line
        else if (report.EnterLeave && (e.TrEventSym == 'X' || e.TrEventSym == 'L' || e.TrEventSym == 'B'))
          word = "In Orb " + report.StartDate() + ", " + word;  // already in orb when the period began
        // `before` stays outside RtfEscape because it may hold the rich-text line end.
        entry += before + RtfEscape(word + LocalDate(report, e.TrJulDay));
      }
      // OmitEmptyDynEntry drops the whole entry when its text is missing; OmitEmptyDynText above
      // drops only the text and keeps the heading and dates.
      if (!(settings.OmitEmptyDynEntry && missing)) d += entry + interp;
    }
  }
  // Whatever stopped the writing, the document ends as a document.
  d += RtfDocEnd();
  InterpFiles().CurrentInterpKind = kept_kind;
  return d;
}

bool WriteDynamicInterpretations(const std::string& path, bool beep, const std::string& header, std::string& error,
                                 std::string& problem) {
  DynamicReportClass& report = DynamicReport(0);
  NumberTransitHits(report, false);
  const std::string document = DynamicInterpretationsDocument(report, header, problem);
  // False means that the file was not written. A true result can still come with `problem` set,
  // for a document that stopped early.
  if (!WriteFileAtomically(path, Utf8ToCp1252(document), &error)) return false;
  if (beep) InfoBeepIfEnabled();
  return true;
}

}  // namespace hy
