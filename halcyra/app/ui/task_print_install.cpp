#include "halcyra/app/ui/task_print_install.h"

#include <QAction>
#include <QPrinter>

#include <array>
#include <cstdlib>

#include <string>
#include <vector>

#include "halcyra/aspects/aspect_manager.h"
#include "halcyra/aspects/aspect_set_file.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/chartfiles/chart_database.h"
#include "halcyra/chartwindows/page_entries.h"
#include "halcyra/chartfiles/save_calculated_chart.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/dynamicviews/ui/dynamic_entry_dialog.h"
#include "halcyra/dynamicviews/ui/time_map_window.h"
#include "halcyra/entry/ui/chart_entry_dialog.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/print_routines.h"
#include "halcyra/foundation/ui/print_queue.h"
#include "halcyra/pages/page_output.h"
#include "halcyra/pages/page_render.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/reports/report_buffer.h"
#include "halcyra/reports/report_output.h"
#include "halcyra/reports/report_run.h"
#include "halcyra/reports/ui/report_view.h"
#include "halcyra/subsidiary/subsidiary.h"
#include "halcyra/tasks/task_recording.h"
#include "halcyra/userfiles/apply_user_file.h"
#include "halcyra/wheel/colour_files.h"

namespace hy {

namespace {

int ChartIdOfSlot(int slot) { return IsValidSlot(slot) ? ChartTable(slot).ChartId : 0; }

// The report settings a Report step keeps are those in force when it is recorded.
void TakeReportSettings() {
  const MainSettingsRecord& m = MainSettings();
  TaskReportSettingsSource& r = TaskReportSettings();
  r.RepModulus = static_cast<float>(m.RepModulus);
  r.RepOrb = m.RepOrb;
  r.RulershipLevel = m.RulershipLevel;
  const ReportStyle& style = ReportStyleSwitches();
  r.GlyphsOn = style.GlyphsOn;
  r.ColorsOn = style.ColorsOn;
  r.BoldOn = style.BoldOn;
  r.HeaderOn = style.HeaderOn;
}

// One copy of a queued job on the program's printer; false asks to skip the job's other copies.
bool PrintQueuedJob(const QueueItem& item) {
  std::vector<int> ids;
  for (int k = 1; k <= kQueueChartCount; ++k) {
    if (item.Charts()[static_cast<std::size_t>(k)] != 0) ids.push_back(item.Charts()[static_cast<std::size_t>(k)]);
  }
  auto corrupt = [&item] {
    std::string charts;
    for (int k = 1; k <= 4; ++k) charts += " " + std::to_string(item.Charts()[static_cast<std::size_t>(k)]);
    return ShowMessage("Corrupt entry in print queue:\r\n\r\n" + item.Job() + charts +
                           "\r\n\r\nDo you wish to attempt to continue with the next item on the queue?",
                       kMbOkCancel | kMbIconExclamation, "Corrupt Print Queue") == kIdOk;
  };
  const std::string& job = item.Job();
  if (job.rfind("report", 0) == 0) {
    const int count = ids.size() >= 2 ? 2 : 1;
    if (ids.empty()) return corrupt();
    std::vector<int> slots(static_cast<std::size_t>(count), 0);
    bool failed = false;
    CollectChartSlots(ids.data(), slots.data(), count, failed);
    if (failed || job.size() <= 6) return corrupt();
    const int number = std::atoi(job.c_str() + 6);
    const int current = CurrentChart(), second = Reports().SecondChart;
    CurrentChart() = slots[0];
    Reports().SecondChart = count == 2 ? slots[1] : 0;
    bool report_failed = false;
    RunReport(number, report_failed);
    bool ok = !report_failed;
    if (ok) {
      QPrinter* printer = SetPrinterDevice(1, ReportName(number));
      ok = printer && PrintTextReport(*printer, kReportPrintPointSize);
    }
    CurrentChart() = current;
    Reports().SecondChart = second;
    return ok ? true : corrupt();
  }
  if (job == "transits" || job == "progs") {
    // The dynamic selection as it was queued has been put back; the report runs from it.
    QPrinter* printer = SetPrinterDevice(1, "Dynamic Report");
    const int saved_origin = DynamicRunMode();
    DynamicRunMode() = 0;
    const bool ok = printer && !ids.empty() && item.HasDynamicSnapshot() &&
                    PrintQueuedDynamicReport(ids[0], ids.size() > 1 ? ids[1] : 0, *printer);
    DynamicRunMode() = saved_origin;
    return ok ? true : corrupt();
  }
  if (job == "ephemeris") return corrupt();
  // A chart page: the layout file drawn for the job's charts.
  QPrinter* printer = SetPrinterDevice(0, "Chart Page");
  if (!printer) return corrupt();
  std::string sizes;
  bool redraw = false, failed = false;
  const int current = CurrentChart();
  RenderChartPage(kOutputPrinter, printer, 0, job, sizes, 0, ids, redraw, true, failed);
  CurrentChart() = current;
  return failed ? corrupt() : true;
}

// The settings a queued printout depends on; the returned routine puts them back and reloads
// the point selections, the aspect set and the colour files.
std::function<void()> CaptureQueueSettings() {
  const MainSettingsRecord& m = MainSettings();
  struct Captured {
    double rep_modulus, rep_orb;
    int rulership;
    bool glyphs, header, dyn_full_header;
    std::array<std::string, 7> wheels, dials;
    std::string parts, stars, points, aspected;
    std::string aspect_files[5];
    ColourScheme printer_scheme;
  } c{m.RepModulus, m.RepOrb, m.RulershipLevel, m.RepGlyphsOn, m.RepHeaderOn, m.DynFullHeaderOn, m.WheelFile,
      m.DialFile, m.PartsFileName, m.StarFileName, PointSelections().PointFileName, PointSelections().AspPntFileName,
      {}, ColourSchemes()[1]};
  const AspectManagerClass& a = AspectManager();
  c.aspect_files[kAspectFileStandard] = a.BaseAspectFile();
  c.aspect_files[kAspectFileStars] = a.StarFile();
  c.aspect_files[kAspectFileParts] = a.PartFile();
  c.aspect_files[kAspectFileAsteroids] = a.AsteroidFile();
  return [c] {
    MainSettingsRecord& s = MainSettings();
    s.RepModulus = c.rep_modulus;
    s.RepOrb = c.rep_orb;
    s.RulershipLevel = c.rulership;
    s.RepGlyphsOn = c.glyphs;
    s.RepHeaderOn = c.header;
    s.DynFullHeaderOn = c.dyn_full_header;
    s.WheelFile = c.wheels;
    s.DialFile = c.dials;
    s.PartsFileName = c.parts;
    s.StarFileName = c.stars;
    s.PointFileName = c.points;
    s.AspPntFileName = c.aspected;
    PointSelections().PointFileName = c.points;
    PointSelections().AspPntFileName = c.aspected;
    ColourSchemes()[1] = c.printer_scheme;
    for (int kind = kAspectFileStandard; kind <= kAspectFileAsteroids; ++kind) {
      if (!c.aspect_files[kind].empty()) AspectManager().SetAspectFile(c.aspect_files[kind], kind, false);
    }
    LoadStandardPointFiles();
    bool failed = false;
    LoadAspectSet(false, failed);
    LoadColourFiles();
  };
}

}  // namespace

void InstallTaskRecording() {
  ChartEntryHooks& entry = ChartEntryWindowHooks();
  entry.task_recording = [] { return TaskRecording(); };
  entry.record_cast_step = [](const ChartRecord& record, int chart_id) { RecordCastChartStep(record, chart_id); };
  ChartDatabaseHooks& db = ChartDatabaseWindowHooks();
  db.task_recording = [] { return TaskRecording(); };
  db.record_open_step = [](const ChartRecord& record, int chart_id, int number, const std::string& path, bool zarvex) {
    RecordOpenChartStep(record, chart_id, number, path, zarvex);
  };
  ChartSaveHooks& save = ChartSavingHooks();
  save.task_recording = [] { return TaskRecording(); };
  save.record_save_step = [](int chart_id) { RecordSaveChartStep(chart_id); };
  SubsidiaryWindowHooks().record_calculate = [](const SubsidiaryRequestRecord& request,
                                                const std::vector<int>& base_ids, int made_id) {
    if (!TaskRecording()) return;
    // A chart of one base keeps the request's moment as its date; a combined chart has none.
    RecordCalculateStep(request, base_ids.data(), static_cast<int>(base_ids.size()), made_id, base_ids.size() == 1);
  };
  SetReportStepRecorder([](int destination, int report, int first_slot, int second_slot, bool clear_first) {
    if (!TaskRecording()) return;
    TakeReportSettings();
    RecordReportStep(destination, report, ChartIdOfSlot(first_slot), second_slot > 0 ? ChartIdOfSlot(second_slot) : 0,
                     clear_first);
  });
  SetPageTaskRecorder([](const PageTaskStep& step) {
    if (!TaskRecording()) return;
    RecordPageStep(step.destination, step.chart_refs.data(), static_cast<int>(step.chart_refs.size()), step.page_name,
                   step.outside_pages_folder, step.captions, WheelOrDial());
  });
  TimeMapRecorder() = [](int destination) {
    if (!TaskRecording()) return;
    const DynamicReportClass& report = DynamicReport(0);
    RecordDynamicStep(kTaskTimemap, destination, DynamicRequest(0), report.RadixDynChartID(), 0, nullptr, false,
                      false);
  };
  SetUserFileSelectRecorder([](int kind, int sub_kind, const std::string& base_name) {
    RecordSelectFileStep(kind, sub_kind, base_name);
  });
}

void InstallPrintQueue() {
  PrintQueueServices services;
  services.capture_settings = CaptureQueueSettings;
  services.print_item = PrintQueuedJob;
  services.capture_dynamic = []() -> std::function<void(bool)> {
    std::function<void()> restore = CaptureDynamicEntry();
    if (!restore) return {};
    return [restore](bool) { restore(); };
  };
  services.menus_changed = [](bool enabled) {
    if (MainWindowBase* main = MainMenu()) {
      for (const char* name : {"PrintQueue", "PrintClear"}) {
        if (QAction* action = main->Action(name)) action->setEnabled(enabled);
      }
    }
  };
  SetPrintQueueServices(std::move(services));
}

}  // namespace hy
