/*
 * Runs the program-wide criteria over the charts in a list of files and collects the matches in
 * SearchState().FoundCharts. SearchChartFiles prepares the criteria, sets missing files aside and
 * hands the rest to SearchFileList, which calls SearchChartFile for each; that reads the records
 * and puts them to ChartMeetsCriteria. The searched and found counts are passed by reference, so
 * they run on across files, and the match limit or a stop request ends the loops at both levels.
 * Progress reaches the results window through the hooks.
 */
#include "halcyra/search/chart_search.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/time_searches.h"
#include "halcyra/calc/work_slot_calc.h"
#include "halcyra/chartfiles/chart_comments.h"
#include "halcyra/chartfiles/chart_disk_io.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/chartfiles/save_calculated_chart.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/search/criteria_combine.h"
#include "halcyra/search/criteria_text.h"
#include "halcyra/search/criterion_eval.h"
#include "platform/message_owner.h"

namespace hy {

namespace {

// One set of hooks for the whole program. They start empty, so each call tests its hook first and
// a search also runs without a window.
ChartSearchWindowHooks& WindowHooks() {
  static ChartSearchWindowHooks hooks;
  return hooks;
}

std::string Percent(long found, long searched) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f%%", searched > 0 ? 100.0 * static_cast<double>(found) / searched : 0.0);
  return buf;
}

std::string Counts(long found, long searched) {
  return std::to_string(found) + " from " + std::to_string(searched) + " searched (" + Percent(found, searched) + ")";
}

void Status(const std::string& text) {
  if (WindowHooks().status) WindowHooks().status(text);
}

}  // namespace

void SetChartSearchWindowHooks(ChartSearchWindowHooks hooks) { WindowHooks() = std::move(hooks); }

void ListChartFiles(const std::string& folder, std::vector<std::string>& names) {
  QDir dir(QString::fromStdString(folder));
  std::string base = folder;
  if (!base.empty() && base.back() != '/' && base.back() != '\\') base += '/';
  for (const QFileInfo& info : dir.entryInfoList(QDir::Files, QDir::Name)) {
    if (!info.fileName().toLower().endsWith("cht")) continue;
    names.push_back(base + info.fileName().toStdString());
  }
}

// Evaluates every line before joining them, since brackets and connectors settle the outcome only
// together. An empty set matches nothing and returns before a slot is taken. AnalyseCriteriaNeeds
// must have set the Needs flags for the current lines.
bool ChartMeetsCriteria(const ChartRecord& record, int radix_slot, const std::string& comments, int record_number,
                        SearchCriteria& criteria) {
  const int n = criteria.Count();
  if (n == 0) return false;
  int slot = AllocTempChartSlot();
  if (criteria.NeedsPositions) {
    if (IsMomentChart(record.ChartType, record.Method)) {
      CalcChartForListing(record, slot, criteria.FirstPoint, criteria.LastPoint, criteria.NeedsEquatorial,
                          criteria.NeedsHouses, &criteria.Points);
    } else {
      // A derived chart is calculated in full, into the work slot only: a search lists nothing.
      CalcChartFromDetails(record, "", EventList{}, "", record_number, slot);
    }
  }
  std::vector<bool> results(static_cast<std::size_t>(n) + 1);
  std::vector<int> brackets(static_cast<std::size_t>(n) + 1), connectors(static_cast<std::size_t>(n) + 1);
  for (int i = 1; i <= n; ++i) {
    // A reference, because EvaluateCriterion can write to the line: a midpoint modulus of 0 comes
    // back as 360.
    SearchCriterion& line = criteria.Items[static_cast<std::size_t>(i - 1)];
    brackets[static_cast<std::size_t>(i)] = line.Brackets;
    connectors[static_cast<std::size_t>(i)] = line.AndWithPrevious;
    double closeness = 0.0;
    results[static_cast<std::size_t>(i)] =
        EvaluateCriterion(record, slot, radix_slot, comments, record_number, line, closeness);
  }
  const bool meets = CombineResults(results, brackets, connectors, 1, n);
  FreeTempChartSlot(slot);
  return meets;
}

void SearchChartFile(const std::string& folder, const std::string& file_name, int limit,
                     std::vector<ChartListRow>& found_charts, long& searched, long& found) {
  // Joined as they stand, so a folder that is not empty must end in a separator.
  const std::string path = folder + file_name;
  int count = 0;
  int handle = OpenChartFile(path, count);
  if (handle < 1) return;
  const int format = CurrentFileFormat();
  if (count <= 0) {
    CloseChartFile(format, handle);
    return;
  }
  // Built before this file's count is added, so the figures cover earlier files only: after 11
  // matches in a first file of 30, the second shows 11 from 30.
  std::string status = "Now searching " + file_name;
  if (searched != 0) status += " : Found " + Counts(found, searched);
  Status(status);
  // The whole file is counted at once, so a stop at the first match among 30 charts still reports
  // 1 from 30, and unreadable records count too.
  searched += count;
  SearchStateRecord& state = SearchState();
  SearchCriteria& criteria = state.Criteria;
  const ChartSaveState& saving = ChartSaving();
  for (int i = 1; i <= count; ++i) {
    SearchYield();
    if (state.SearchStopRequested) break;
    ChartRecord record;
    if (!ReadChartRecord(format, handle, i, record)) continue;
    // The overrides go in before the test, so the criteria and the listed row both see them. The
    // zodiac comes first because the default house system is looked up from it.
    if (saving.OverrideZodiac) record.Zodiac = static_cast<std::uint8_t>(CalcOptions().Ayanamsa);
    if (saving.OverrideCoords) record.Coordinates = static_cast<std::uint8_t>(DriverOptions().Coords);
    if (saving.OverrideHouses) record.HouseSystem = static_cast<std::uint8_t>(DefaultHouseSystem(record.Zodiac));
    std::string comments;
    if (criteria.NeedsComments && record.CommentRecord > 0) {
      // The current format's comments are read through the chart file by chart number, those of
      // other formats through a .chm file of the same base name by the record's comment number.
      comments = TrimBlanks(TrimNull(format == ChartFileFormat::kCurrent
                                         ? ReadChartComments(format, path, i)
                                         : ReadChartComments(format, PathWithoutExtension(path) + ".chm", record.CommentRecord)));
    }
    if (!ChartMeetsCriteria(record, criteria.RadixSlot, comments, i, criteria)) continue;
    ChartListRow row;
    row.Folder = folder;
    row.FileName = file_name;
    row.RecordNumber = i;
    row.Record = std::move(record);
    row.Comments = std::move(comments);
    found_charts.push_back(std::move(row));
    ++found;
    if (WindowHooks().add_row) WindowHooks().add_row(static_cast<int>(found_charts.size()));
    if (found >= limit) break;
  }
  CloseChartFile(format, handle);
}

void SearchFileList(const std::vector<std::string>& paths, int limit, std::vector<ChartListRow>& found_charts,
                    long& searched, long& found) {
  for (const std::string& path : paths) {
    const std::size_t cut = path.find_last_of("/\\");
    // The separator stays with the folder so that SearchChartFile can rejoin the two: "x/A.cht"
    // splits into "x/" and "A.cht".
    const std::string folder = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
    const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    SearchChartFile(folder, name, limit, found_charts, searched, found);
    // Needed here as well, because the breaks in SearchChartFile leave only its own loop.
    if (found >= limit || SearchState().SearchStopRequested) break;
  }
}

std::string ChartSearchSummary(const SearchCriteria& criteria, long found, long searched) {
  std::string summary = criteria.Count() != 1 ? std::to_string(criteria.Count()) + " criteria : "
                                              : CriterionListLine(criteria, 1, false) + " : ";
  std::string text = summary + " Finished - Found ";
  // Drops leading blanks that a criterion's text can bring. The text contains "Finished", so a
  // non-blank is always found.
  text.erase(0, text.find_first_not_of(' '));
  return text + Counts(found, searched);
}

bool SearchChartFiles(const std::vector<std::string>& paths, const std::string& caller) {
  SearchStateRecord& state = SearchState();
  if (state.SearchRunning) return false;
  SearchCriteria& criteria = state.Criteria;
  PrepareSearch(criteria, criteria.AspectSetName);
  state.SearchRunning = true;
  state.SearchStopRequested = false;
  state.FoundCharts.clear();
  if (WindowHooks().begin) WindowHooks().begin(caller, CriteriaSummaryText(criteria));
  // Comes after begin, which shows the window box_owner returns, and lasts to the end of the
  // function so that the limit message is covered too.
  const ShownOverOwner over(WindowHooks().box_owner ? WindowHooks().box_owner() : nullptr);
  long searched = 0, found = 0;
  // A chart file that is not there is named in the status, never searched (or made) empty.
  std::vector<std::string> present, missing;
  for (const std::string& path : paths) {
    if (FileExists(path)) {
      present.push_back(path);
    } else {
      const std::size_t cut = path.find_last_of("/\\");
      missing.push_back(cut == std::string::npos ? path : path.substr(cut + 1));
    }
  }
  SearchFileList(present, MatchLimit, state.FoundCharts, searched, found);
  std::string final_status = searched > 0 ? ChartSearchSummary(criteria, found, searched)
                                          : std::string("Finished - no charts were searched");
  if (!missing.empty()) {
    std::string names;
    for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + name;
    final_status += (missing.size() == 1 ? " - chart file not found: " : " - chart files not found: ") + names;
  }
  // Both flags are cleared before finish, so the hook finds the search over. The limit message
  // comes last, when the final status has already been handed on.
  state.SearchStopRequested = false;
  state.SearchRunning = false;
  if (WindowHooks().finish) WindowHooks().finish(final_status);
  if (found >= MatchLimit) {
    ShowMessage("This search was terminated early as the limit of " + std::to_string(MatchLimit) +
                    " matches was reached.",
                kMbIconExclamation, "Halcyra");
  }
  return true;
}

// Replaces the program-wide criteria with a single line. SearchChartFiles would also refuse during
// a running search, but only after that search's criteria had been overwritten, hence the check
// here. Text match 0 finds the text anywhere in the name: "day 1" hits Day 1 and Day 10 to 19, 11
// of 30 daily charts.
bool SearchChartNames(const std::string& text, const std::string& folder, const std::string& caller) {
  SearchStateRecord& state = SearchState();
  if (state.SearchRunning) return false;
  SearchCriterion name;
  name.Kind = kChartData;
  name.Item1 = 1;
  name.TextMatch = 0;
  name.TextValue = text;
  state.Criteria.Items = {name};
  state.Criteria.RadixChartId = 0;
  std::vector<std::string> paths;
  ListChartFiles(folder, paths);
  return SearchChartFiles(paths, caller);
}

}  // namespace hy
