#pragma once
// The task player: replays the task list over charts the user chose, group after group of base
// charts, step after step. Chart, date and settings steps are carried out here; what needs a
// window (the chart view, the report and event windows, the printer, file dialogs, progress) goes
// through the services the program installs at start-up.
#include <functional>
#include <string>
#include <vector>

#include "halcyra/tasks/task_list.h"

namespace hy {

// What a Page step hands to the page output.
struct TaskPageOrder {
  std::string page_path;      // the layout file, folder included
  std::vector<int> chart_ids;  // the run's charts for the page's positions
  int destination = 0;         // TaskDestination
  bool captions = false;       // captions on copied pictures
  int wheel_or_dial = 0;       // 0 wheels, 1 dials
};

// What a Report step hands to the report window.
struct TaskReportOrder {
  int report_number = 0;
  int destination = 0;
  bool clear_clipboard = false;
  bool hide_after = false;
};

struct TaskPlayerServices {
  // The chart ids of the main list's selected rows, in list order.
  std::function<std::vector<int>()> selected_chart_ids;
  // The multi-wheel chart selection asks for `count` base charts under `caption`; its Run calls
  // `run` with the chosen ids. Shown modally.
  std::function<void(const std::string& caption, int count, const std::function<void(const std::vector<int>&)>& run)>
      ask_base_charts;
  // The main window shows the charts again (after a run, after charts were removed).
  std::function<void()> refresh_main_window;
  // Draws a page to the order's destination; `file_name` is the run's picture file name, offered
  // by the next save dialog. False when nothing was produced.
  std::function<bool(const TaskPageOrder& order, std::string& file_name)> draw_page;
  // Shows the report just run and sends it to its destination.
  std::function<void(const TaskReportOrder& order)> report_output;
  // The dynamic report request in force (its start already resolved) to the step's destination:
  // kind 3 event list, 4 time map. `merge`: add to the last report.
  std::function<void(int kind, int destination, int radix_id, int second_id, bool merge, bool clear_clipboard,
                     bool hide_after)>
      dynamic_output;
  // A graphic ephemeris step: the graphic ephemeris request in force (its start resolved)
  // calculated for the two charts (by id; the second may be the first) and the page sent to the
  // step's destination; `file_name` as for pages. `hide_after`: the window closes afterwards.
  std::function<void(int destination, int radix_id, int pos_id, bool hide_after, std::string& file_name)>
      graphic_ephemeris_output;
  // Progress between steps: the step about to run and the number of steps; false when the user
  // asked to stop. `done` closes the progress window.
  std::function<bool(int step, int steps, const std::string& text)> progress;
  std::function<void()> progress_done;
  // The settings were read again from the main settings file: the windows show them.
  std::function<void()> settings_reread;
  // A Select file step made `path`, a file of `kind`, current: the main window shows the files in
  // force, and an open chart database lists a chart file made current.
  std::function<void(int kind, const std::string& path)> selections_changed;
};
void SetTaskPlayerServices(TaskPlayerServices services);
TaskPlayerServices& TaskPlayer();

// The run's charts: entry r (1..15) is the chart id that chart reference r names.
std::vector<int>& RunChartList();

// A task list comes from a file, so it is outside input: every chart reference must lie within
// the run's 15 charts and every page file must be a plain file name. False with the reason.
bool CheckTaskListForReplay(std::string& reason);

// Replays the list over the selected charts (Run button, start-up file).
void RunTaskList();
// Runs every step once with `base_ids` (entries 1..BaseChartCount used; entry 0 unused). False
// when a step ended the run or the user stopped it (CancelRequested is then set).
bool RunTask(const std::vector<int>& base_ids);

// The start-up replay: the task file named by "AutoFile" of section "Assistant" (the Tasks folder
// when it names no folder) is loaded and run; then the one named by "LastFile" is loaded.
void RunStartupTaskFiles();
// True when the settings name a start-up task list ("AutoFile"), whether or not the file is there.
bool StartupTaskListNamed();

}  // namespace hy
