#pragma once
// The chart search: every chart of a list of chart files is read, calculated as far as the
// criteria need, tested with the program-wide criteria, and the matches are collected in
// `FoundCharts` and shown in the Chart Search Results window as they are found.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "halcyra/calc/chart_record.h"
#include "halcyra/search/search_criteria.h"

namespace hy {

struct MessageOwner;

// What the search tells the Chart Search Results window; the window installs these at start-up.
struct ChartSearchWindowHooks {
  // The window shows: caller's window name, criteria text; status "Searching for charts matching
  // criteria", the stop button reads "&Stop", the list is emptied.
  std::function<void(const std::string& caller, const std::string& criteria_text)> begin;
  std::function<void(const std::string& status)> status;
  // FoundCharts entry `index` (1-based) was added.
  std::function<void(int index)> add_row;
  // The search ended: the final status (empty when nothing was searched); the button reads "&Quit".
  std::function<void(const std::string& status)> finish;
  // The window the search works for, shown by `begin`: the boxes the search meets (a chart file
  // that cannot be read, the match limit) stand over it, and it is in front once they are answered.
  std::function<std::shared_ptr<MessageOwner>()> box_owner;
};
void SetChartSearchWindowHooks(ChartSearchWindowHooks hooks);

// Every file of `folder` whose name ends in "cht" (any case), appended to `names` as full paths.
void ListChartFiles(const std::string& folder, std::vector<std::string>& names);

// Runs a whole search of `paths` with the program-wide criteria; `caller` is the window name of
// the window that started it. Refused (false) while another search runs.
bool SearchChartFiles(const std::vector<std::string>& paths, const std::string& caller);

// The loops under SearchChartFiles, usable on their own: searched and found are running counts.
void SearchFileList(const std::vector<std::string>& paths, int limit, std::vector<ChartListRow>& found_charts,
                    long& searched, long& found);
void SearchChartFile(const std::string& folder, const std::string& file_name, int limit,
                     std::vector<ChartListRow>& found_charts, long& searched, long& found);

// Whether the chart meets the criteria; it is calculated into a temporary slot only as far as the
// criteria ask (not at all for chart-data conditions).
bool ChartMeetsCriteria(const ChartRecord& record, int radix_slot, const std::string& comments, int record_number,
                        SearchCriteria& criteria);

// The summary of a finished search, e.g. "<criterion> :  Finished - Found 3 from 120 searched (2.50%)".
std::string ChartSearchSummary(const SearchCriteria& criteria, long found, long searched);

// The chart database's find: one condition "Name contains <text>" over every chart file of
// `folder`, started by the window named `caller`.
bool SearchChartNames(const std::string& text, const std::string& folder, const std::string& caller);

}  // namespace hy
