/*
 * Three installers at the end connect the task player, the step recorders and the print queue to
 * the program's windows, by storing callables that do the work when they are called later. A
 * played step goes through the draw and output routines to the chart view, report view, dynamic
 * windows or printer, while a queued job goes through PrintQueuedJob. Several of these paths pass
 * their input through shared state (CurrentChart, Reports().SecondChart, DynamicRunMode) instead
 * of arguments, so the code here saves that state, sets it, runs, and puts it back. The name of
 * the last picture file travels by reference from step to step, and an empty path from the save
 * dialog means the user cancelled.
 */
#include "halcyra/app/ui/task_print_install.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QProgressDialog>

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
#include "halcyra/chartfiles/ui/chart_database_dialog.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/time_searches.h"
#include "halcyra/chartwindows/page_entries.h"
#include "halcyra/chartwindows/page_image_output.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/chartwindows/ui/multi_wheel_window.h"
#include "halcyra/dynamic/ui/dynamic_events_window.h"
#include "halcyra/foundation/file_kinds.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/ui/print_wait.h"
#include "halcyra/chartfiles/save_calculated_chart.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/dynamicviews/ui/dynamic_entry_dialog.h"
#include "halcyra/dynamicviews/ui/graphic_ephemeris_window.h"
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
#include "halcyra/tasks/task_dates.h"
#include "halcyra/tasks/task_player.h"
#include "halcyra/tasks/task_recording.h"
#include "halcyra/tasks/ui/start_date_dialog.h"
#include "halcyra/userfiles/apply_user_file.h"
#include "halcyra/wheel/colour_files.h"

namespace hy {

namespace {

// Turns a slot into the chart id that steps are recorded with; a slot that is not valid gives 0,
// the same value used for "no second chart".
int ChartIdOfSlot(int slot) { return IsValidSlot(slot) ? ChartTable(slot).ChartId : 0; }

// The report settings a Report step keeps are those in force when it is recorded.
void TakeReportSettings() {
  // The numbers come from the main settings but the four switches come from the report style in
  // force, not from RepGlyphsOn and RepHeaderOn in the main settings. The modulus is narrowed to
  // float on the way, so a value such as 0.1 is kept only to float precision.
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

// The slots of the first `count` of a queued job's charts (ids in the job's order). False when one
// cannot be loaded: a chart deleted from the calculated charts since it was queued, or one whose
// saved copy is gone (its slot comes back empty).
bool LoadQueuedCharts(const std::vector<int>& ids, int count, std::vector<int>& slots) {
  // Only the first `count` ids matter: with ids {7, 9} and count 1, chart 9 is neither checked nor
  // loaded. An empty list fails here for every count, which is what lets callers use ids[0] after
  // a true result.
  if (count < 1 || static_cast<int>(ids.size()) < count) return false;
  for (int k = 0; k < count; ++k) {
    // Rows are numbered from 1, so 0 means the id is not listed. All ids are checked before the
    // first load, so a job with a deleted chart loads nothing and leaves `slots` untouched.
    if (ChartListRowOf(ids[static_cast<std::size_t>(k)]) == 0) return false;
  }
  // The vector must have its full size before its data pointer is handed over, since the loader is
  // given only a pointer and a count.
  slots.assign(static_cast<std::size_t>(count), 0);
  bool failed = false;
  CollectChartSlots(ids.data(), slots.data(), count, failed);
  if (failed) return false;
  // A load that reports no failure is still checked id by id, because an empty slot can be valid
  // as a number and yet not hold the chart asked for.
  for (int k = 0; k < count; ++k) {
    const int slot = slots[static_cast<std::size_t>(k)];
    if (!IsValidSlot(slot) || ChartTable(slot).ChartId != ids[static_cast<std::size_t>(k)]) return false;
  }
  return true;
}

// One copy of a queued job on the program's printer; false asks to skip the job's other copies.
bool PrintQueuedJob(const QueueItem& item) {
  // Charts() is read from index 1, and zeros are dropped, which closes gaps: entries 12, 0, 15
  // become ids {12, 15}. From here on ids[1] means the second chart present, not the second
  // position in the queue entry.
  std::vector<int> ids;
  for (int k = 1; k <= kQueueChartCount; ++k) {
    if (item.Charts()[static_cast<std::size_t>(k)] != 0) ids.push_back(item.Charts()[static_cast<std::size_t>(k)]);
  }
  // The answer becomes the result of PrintQueuedJob: OK gives true, Cancel gives false. The ids in
  // the message are the raw entries, zeros included, so it shows what the queue item really holds.
  auto corrupt = [&item] {
    std::string charts;
    for (int k = 1; k <= 4; ++k) charts += " " + std::to_string(item.Charts()[static_cast<std::size_t>(k)]);
    return ShowMessage("Corrupt entry in print queue:\r\n\r\n" + item.Job() + charts +
                           "\r\n\r\nDo you wish to attempt to continue with the next item on the queue?",
                       kMbOkCancel | kMbIconExclamation, "Corrupt Print Queue") == kIdOk;
  };
  const std::string& job = item.Job();
  // This is a prefix test, and the report number follows directly: "report12" is read from offset
  // 6 and gives 12. A bare "report" has no number and is turned away below by the size check.
  if (job.rfind("report", 0) == 0) {
    // A report uses at most two charts, so further ids are ignored. With no ids the count is still
    // 1, and LoadQueuedCharts then refuses the job.
    const int count = ids.size() >= 2 ? 2 : 1;
    std::vector<int> slots;
    if (!LoadQueuedCharts(ids, count, slots) || job.size() <= 6) return corrupt();
    const int number = std::atoi(job.c_str() + 6);
    // RunReport takes only a number and finds its charts through these two shared values. Both are
    // put back below whether or not the report ran or printed, and before any message appears, so
    // the user's own chart choice survives the job.
    const int current = CurrentChart(), second = Reports().SecondChart;
    CurrentChart() = slots[0];
    Reports().SecondChart = count == 2 ? slots[1] : 0;
    bool report_failed = false;
    RunReport(number, report_failed);
    bool ok = !report_failed;
    if (ok) {
      QPrinter* printer = SetPrinterDevice(1, ReportName(number));
      // A failed printer setup gives a null pointer, which is tested before it is dereferenced and
      // counts as a failed copy.
      ok = printer && PrintTextReport(*printer, kReportPrintPointSize);
    }
    CurrentChart() = current;
    Reports().SecondChart = second;
    return ok ? true : corrupt();
  }
  if (job == "transits" || job == "progs") {
    // The dynamic selection as it was queued has been put back; the report runs from it.
    QPrinter* printer = SetPrinterDevice(1, "Dynamic Report");
    // Run mode 0 goes with the dynamic report and 1 with the graphic ephemeris; the earlier mode
    // is restored before corrupt() can open its message box.
    const int saved_origin = DynamicRunMode();
    DynamicRunMode() = 0;
    std::vector<int> slots;
    // The order of the tests matters. Without a printer nothing is loaded, and ids[0] is read only
    // after LoadQueuedCharts has proved that there is at least one id. Only the first chart has to
    // load here; the second id is passed on unchecked, or as 0 when there is none.
    const bool ok = printer && LoadQueuedCharts(ids, 1, slots) && item.HasDynamicSnapshot() &&
                    PrintQueuedDynamicReport(ids[0], ids.size() > 1 ? ids[1] : 0, *printer);
    DynamicRunMode() = saved_origin;
    return ok ? true : corrupt();
  }
  if (job == "ephemeris") {
    // The selection as it was queued has been put back; the page is calculated without its
    // window and printed.
    QPrinter* printer = SetPrinterDevice(2, "Graphic Ephemeris");
    const int saved_origin = DynamicRunMode();
    DynamicRunMode() = 1;
    std::vector<int> slots;
    const bool ok = printer && LoadQueuedCharts(ids, 1, slots) && item.HasDynamicSnapshot() &&
                    PrintQueuedGraphicEphemeris(ids[0], ids.size() > 1 ? ids[1] : 0, *printer);
    DynamicRunMode() = saved_origin;
    return ok ? true : corrupt();
  }
  // A chart page: the layout file drawn for the job's charts.
  QPrinter* printer = SetPrinterDevice(0, "Chart Page");
  // Every job name not matched above ends up here and is taken as the path of a page layout, so a
  // new kind of job needs its test before this point.
  if (!printer) return corrupt();
  std::string sizes;
  bool redraw = false, failed = false;
  // The page is drawn from the list of ids, not from the current chart; saving the current chart
  // keeps the drawing from changing what the user had selected.
  const int current = CurrentChart();
  RenderChartPage(kOutputPrinter, printer, 0, job, sizes, 0, ids, redraw, true, failed);
  CurrentChart() = current;
  return failed ? corrupt() : true;
}

// The settings a queued printout depends on; the returned routine puts them back and reloads
// the point selections, the aspect set and the colour files.
std::function<void()> CaptureQueueSettings() {
  const MainSettingsRecord& m = MainSettings();
  // The initialiser below fills these members by position, so a new member must be added at the
  // same place in both lists. All values are copies: `m` refers to the live settings, which a
  // queued job may change before the restore runs.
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
  // The routine owns its copy of the captured values, so it can be kept and called long after this
  // function has returned.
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
    // The point file names live both in the main settings and in the point selections. They were
    // captured from the selections alone and are written to both, so the two agree when the files
    // are reloaded.
    s.PointFileName = c.points;
    s.AspPntFileName = c.aspected;
    PointSelections().PointFileName = c.points;
    PointSelections().AspPntFileName = c.aspected;
    ColourSchemes()[1] = c.printer_scheme;
    // The loop relies on the aspect file kinds being consecutive numbers that fit the five-element
    // array. A kind whose captured name was empty is skipped and keeps whatever file it has now.
    for (int kind = kAspectFileStandard; kind <= kAspectFileAsteroids; ++kind) {
      if (!c.aspect_files[kind].empty()) AspectManager().SetAspectFile(c.aspect_files[kind], kind, false);
    }
    // The reloads come last, once every name is back in place; run earlier, they could pick up the
    // files of the job just printed.
    LoadStandardPointFiles();
    bool failed = false;
    LoadAspectSet(false, failed);
    LoadColourFiles();
  };
}

// This can be null when there is no main window; Qt then makes the dialogs and windows parentless.
QWidget* MainParent() { return MainMenu(); }

// The save dialog of a picture destination: its type offered, the run's last name offered again.
std::string ChooseTaskPictureFile(int destination, const std::string& last_name) {
  // The choice falls through to "bmp", which serves both the bitmap file and the bitmap clipboard
  // copy. The metafile destination is written as SVG, so its extension is "svg".
  const char* ext = destination == kDestDiskJpg   ? "jpg"
                    : destination == kDestDiskGif ? "gif"
                    : destination == kDestDiskPdf ? "pdf"
                    : destination == kDestDiskWmf ? "svg"
                                                  : "bmp";
  // The last name keeps its folder and base name and changes only its final extension: after
  // "/out/Page.one.jpg", a GIF step offers "/out/Page.one.gif". The first picture of a run starts
  // from HYPage in the reports folder.
  QString start = QString::fromStdString(last_name);
  if (start.isEmpty()) start = QString::fromStdString(FolderPath(kFolderReports)) + "HYPage." + ext;
  else start = QFileInfo(start).path() + "/" + QFileInfo(start).completeBaseName() + "." + ext;
  QFileDialog dialog(MainParent(), "Save Image to File As...", start,
                     QString("%1 files (*.%2)").arg(QString(ext).toUpper(), ext));
  dialog.setObjectName("SaveImageDialog");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // The suffix is added only to a name typed without one: "wheel" becomes "wheel.jpg", while
  // "wheel.png" stays as typed. The callers choose the format by destination, so such a name does
  // not change what is written.
  dialog.setDefaultSuffix(ext);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::string();
  return dialog.selectedFiles().first().toStdString();
}

// A Page step: the step's own page is drawn in the chart view first, and every copy is made from
// that page, so a picture never shows the page drawn before it.
bool DrawTaskPage(const TaskPageOrder& order, std::string& file_name) {
  const int destination = order.destination;
  // Printing does not go through the chart view: the page is rendered straight to the printer, and
  // the view keeps what it was showing.
  if (destination == kDestPrint) {
    // The print routine captures these copies by value, so it does not depend on `order` still
    // existing when the dialog calls it.
    const std::vector<int> ids = order.chart_ids;
    const std::string page = order.page_path;
    PrintRequest request("TaskList", "Print", kPrintPrompt);
    request.document_kind = "Chart Page";
    request.print = [ids, page](QPrinter& printer, int) {
      std::string sizes;
      bool redraw = false, failed = false;
      const int current = CurrentChart();
      RenderChartPage(kOutputPrinter, &printer, 0, page, sizes, 0, ids, redraw, true, failed);
      CurrentChart() = current;
      return !failed;
    };
    return ShowPrintDialog(MainParent(), request);
  }
  ChartView& view = ChartViewWindow();
  // The wheel or dial choice is set before the page is shown, so that it is already in force when
  // the charts are drawn.
  view.SetWheelOrDial(order.wheel_or_dial);
  if (!view.ShowChartsOnPage(order.page_path, order.chart_ids)) return false;
  view.show();
  // Pending events are handled before the shown entry and its image are fetched, so that the view
  // has had its chance to lay out and paint.
  QApplication::processEvents();
  const int entry = view.ShownEntry();
  QImage shown = view.EntryImage(entry);
  // A high-density screen can give an image with a ratio above 1: 1600 pixels at ratio 2 would
  // count as 800 units wide when painted. Setting 1 makes one unit equal one pixel in the saved
  // picture.
  shown.setDevicePixelRatio(1);
  switch (destination) {
    case kDestClipboardBmp: {
      // A bitmap copy goes through the same save dialog as the picture files: its Cancel drops the
      // copy, and the name chosen is offered to the next picture of the run.
      const std::string path = ChooseTaskPictureFile(destination, file_name);
      if (path.empty()) return false;
      file_name = path;
      return view.CopyToClipboard(false);
    }
    case kDestClipboardWmf:
      return view.CopyToClipboard(true);
    case kDestDiskBmp:
    case kDestDiskWmf:
    case kDestDiskJpg:
    case kDestDiskGif:
    case kDestDiskPdf: {
      const std::string path = ChooseTaskPictureFile(destination, file_name);
      if (path.empty()) return false;
      // The name is stored before the save is tried, so the next picture is offered it even if
      // this save fails.
      file_name = path;
      PageImageRequest request;
      request.entry = entry;
      request.shown = &shown;
      request.jpeg_quality = MainSettings().JPEGQuality;
      const PageImageFormat format = destination == kDestDiskBmp   ? PageImageFormat::kBmp
                                     : destination == kDestDiskJpg ? PageImageFormat::kJpeg
                                     : destination == kDestDiskGif ? PageImageFormat::kGif
                                     : destination == kDestDiskPdf ? PageImageFormat::kPdf
                                                                   : PageImageFormat::kSvg;
      std::string error;
      if (!SavePageImage(request, path, format, error)) {
        ShowMessage(error, kMbIconExclamation, "Halcyra");
        return false;
      }
      BeepIfEnabled();
      return true;
    }
    // For any other destination, showing the page was the whole step.
    default:
      return true;
  }
}

void TaskReportOutput(const TaskReportOrder& order) {
  ReportView& view = TheReportView(MainParent());
  view.show();
  // The second chart comes from the shared report state, not from the order. The report must be
  // shown before the switch, because printing and copying are not told which report to use.
  view.ShowReport(order.report_number, Reports().SecondChart);
  QApplication::processEvents();
  switch (order.destination) {
    case kDestPrint: view.PrintWithDialog(); break;
    case kDestClipboard: CopyReportToClipboard(order.clear_clipboard ? 1 : 0); break;
    default: break;
  }
  if (order.hide_after) view.hide();
}

void TaskDynamicOutput(int kind, int destination, int radix_id, int second_id, bool merge, bool clear_clipboard,
                       bool hide_after) {
  // Only the view destination starts a calculation here. The clipboard and print destinations send
  // on the dynamic report that is already there.
  if (kind == kTaskDynamicReport) {
    if (destination == kDestView) {
      const int saved = DynamicRunMode();
      DynamicRunMode() = 0;
      RunDynamicRequest(MainParent(), radix_id, second_id, merge);
      DynamicRunMode() = saved;
    } else if (destination == kDestClipboard) {
      CopyDynamicReportToClipboard(clear_clipboard ? 1 : 0);
    } else if (destination == kDestPrint) {
      PrintRequest request("DynamicView", "Print Current Dynamic Report", DynamicPrintPrompt(ProgramPrinter()));
      request.document_kind = "Dynamic Report";
      request.print = [](QPrinter& printer, int) {
        QPainter painter(&printer);
        std::string error;
        return PrintDynamicReport(painter, 0, error);
      };
      ShowPrintDialog(MainParent(), request);
    }
  } else if (kind == kTaskTimemap && DynamicReport(0).TranLines() > 0) {
    // The map draws on dynamic report 0, so a step with no lines there opens nothing. For
    // printing, the map has to be opened first, since the print routine belongs to the window; the
    // opener is an optional callable and is tested before use.
    if ((destination == kDestView || destination == kDestPrint) && TimeMapOpener()) TimeMapOpener()(MainParent());
    // Printed as from the map's Print button: the print dialog confirms it.
    if (destination == kDestPrint) {
      if (TimeMapWindow* map = TimeMapWindowInstance()) map->PrintFromButton();
    }
    if (hide_after) {
      if (QWidget* map = TimeMapWindowInstance()) map->hide();
    }
  }
  // This stands outside the branches, so the event list is hidden after a report step as well as
  // after a time map step.
  if (hide_after) {
    if (QWidget* events = DynamicEventsWindowInstance()) events->hide();
  }
}

// A graphic ephemeris step: the page calculated in its window, then sent on; files are named in
// the save dialog as for pages.
void TaskGraphicEphemerisOutput(int destination, int radix_id, int pos_id, bool hide_after, std::string& file_name) {
  const int radix_slot = GetChartSlot(radix_id);
  const int pos_slot = GetChartSlot(pos_id);
  if (!IsValidSlot(radix_slot)) return;
  // A position chart without a valid slot is replaced by the radix, which then supplies both sets
  // of positions. If the run fails, the function returns before anything is sent on or closed.
  if (!RunGraphicEphemeris(MainParent(), radix_slot, IsValidSlot(pos_slot) ? pos_slot : radix_slot)) return;
  GraphicEphemerisWindow* window = GraphicEphemerisWindowInstance();
  if (!window) return;
  QApplication::processEvents();
  const MainSettingsRecord& look = MainSettings();
  std::string error;
  bool ok = true;
  switch (destination) {
    case kDestPrint:
      window->PrintPicture();
      break;
    // The plain clipboard destination is treated as a bitmap copy here.
    case kDestClipboardBmp:
    case kDestClipboard:
      QApplication::clipboard()->setImage(window->Picture());
      break;
    case kDestClipboardWmf:
      ok = window->CreateEphemWMF(2, std::string(), look.MFMonochrome, look.MFCaptions, error);
      break;
    case kDestDiskBmp:
    case kDestDiskJpg:
    case kDestDiskGif:
    case kDestDiskWmf:
    case kDestDiskPdf: {
      const std::string path = ChooseTaskPictureFile(destination, file_name);
      // Cancel leaves the switch, not the function: `ok` is still true, so no message appears, and
      // the window is still closed if the step asks for it.
      if (path.empty()) break;
      file_name = path;
      if (destination == kDestDiskWmf || destination == kDestDiskPdf) {
        ok = window->CreateEphemWMF(destination, path, look.MFMonochrome, look.MFCaptions, error);
      } else {
        const PageImageFormat format = destination == kDestDiskJpg   ? PageImageFormat::kJpeg
                                       : destination == kDestDiskGif ? PageImageFormat::kGif
                                                                     : PageImageFormat::kBmp;
        ok = window->SaveCopy(path, format, look.MFMonochrome, look.MFCaptions, look.JPEGQuality, error);
        if (ok) InfoBeepIfEnabled();
      }
      break;
    }
    default:
      break;
  }
  if (!ok) ShowMessage(error, kMbIconExclamation, "Halcyra");
  if (hide_after) window->close();
}

// The guarded pointer becomes null when the dialog is deleted, whether by progress_done or by its
// parent window. The next run then sees null and builds a new dialog, and deleting twice does no
// harm.
QPointer<QProgressDialog>& TaskProgress() {
  static QPointer<QProgressDialog> progress;
  return progress;
}

bool TaskRunProgress(int step, int steps, const std::string& text) {
  if (!TaskProgress()) {
    auto* progress = new QProgressDialog("", "Cancel", 0, steps, MainParent());
    progress->setObjectName("TaskProgress");
    progress->setWindowTitle("Running Tasks");
    progress->setMinimumDuration(0);
    // With both switches on, a value reaching the maximum would reset and hide the dialog; off, it
    // stays for the run until progress_done deletes it.
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    QObject::connect(progress, &QProgressDialog::canceled, [] { CancelRequested() = true; });
    TaskProgress() = progress;
  }
  QProgressDialog& progress = *TaskProgress();
  progress.setMaximum(steps);
  // The bar shows finished steps, not the one starting: at step 3 of 5 it stands at 2, or 40
  // percent, while the label reads "Task 3 of 5".
  progress.setValue(step - 1);
  progress.setLabelText(QString("Task %1 of %2: %3").arg(step).arg(steps).arg(QString::fromStdString(text)));
  progress.show();
  // A click on Cancel is delivered while events are handled here, which sets the shared flag just
  // before it is read. A request made elsewhere through the same flag also gives false.
  QApplication::processEvents();
  return !CancelRequested();
}

}  // namespace

void InstallTaskPlayer() {
  TaskPlayerServices services;
  services.selected_chart_ids = [] {
    std::vector<int> ids;
    MainWindowBase* main = MainMenu();
    if (!main) return ids;
    const auto& listed = ChartList().ListChartIds;
    // Rows count from 1 and the id list from 0, hence row - 1. Both limits are needed: if the
    // window shows 5 rows but only 4 ids are listed, the loop stops at row 4 instead of reading
    // past the end.
    for (int row = 1; row <= main->GetChartCount() && row <= static_cast<int>(listed.size()); ++row) {
      if (main->ChartItemIsSelected(row)) ids.push_back(listed[static_cast<std::size_t>(row - 1)]);
    }
    return ids;
  };
  services.ask_base_charts = [](const std::string& caption, int count,
                                const std::function<void(const std::vector<int>&)>& run) {
    MultiWheel().AskTaskBaseCharts(caption, count, run);
  };
  services.refresh_main_window = [] {
    if (MainWindowBase* main = MainMenu()) {
      main->RefreshCurrentChart();
      main->update();
    }
  };
  services.draw_page = DrawTaskPage;
  services.report_output = TaskReportOutput;
  services.dynamic_output = TaskDynamicOutput;
  services.graphic_ephemeris_output = TaskGraphicEphemerisOutput;
  services.progress = TaskRunProgress;
  // Deleting through the guarded pointer is harmless when no dialog was made, as the pointer is
  // then null.
  services.progress_done = [] { delete TaskProgress().data(); };
  services.settings_reread = [] {
    LoadStandardPointFiles();
    if (MainWindowBase* main = MainMenu()) main->RefreshSettingsPanel();
  };
  services.selections_changed = [](int kind, const std::string& path) {
    if (MainWindowBase* main = MainMenu()) main->RefreshSettingsPanel();
    // An open chart database lists the chart file the step chose, as a choice in the file
    // manager makes it do.
    if (kind == kFileKindCharts && ChartDBLoaded() && ChartDB().isVisible() && ChartDB().ListFilePath() != path) {
      ChartDB().ListChosenFile(path);
    }
  };
  SetTaskPlayerServices(std::move(services));
  DateOptionsOpener() = EditStartDateRule;
  StartDateRuleResolver() = [](const std::string& rule_bytes, const DateTimeRecord& radix_date,
                               DateTimeRecord& start) {
    const TaskDateRule rule = LoadTaskDateRule(rule_bytes);
    // A rule of kind 0 or 1 leaves `start` as the caller passed it; the returned kind tells the
    // caller which case applied.
    if (rule.Kind >= 2) start = ResolveTaskDate(rule, radix_date);
    return static_cast<int>(rule.Kind);
  };
}

void InstallTaskRecording() {
  ChartEntryHooks& entry = ChartEntryWindowHooks();
  // The recording state is asked for at each call, not captured now, so the hooks can be installed
  // once and still follow recording being switched on and off.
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
    // The settings must be taken before the step is recorded, as they are not among the arguments
    // passed to RecordReportStep.
    TakeReportSettings();
    // Slots are turned into chart ids at once, and a second slot of 0 or less means that the
    // report has no second chart.
    RecordReportStep(destination, report, ChartIdOfSlot(first_slot), second_slot > 0 ? ChartIdOfSlot(second_slot) : 0,
                     clear_first);
  });
  SetPageTaskRecorder([](const PageTaskStep& step) {
    if (!TaskRecording()) return;
    // The wheel or dial choice is not part of the page step, so it is read from the program's
    // state at the moment of recording.
    RecordPageStep(step.destination, step.chart_refs.data(), static_cast<int>(step.chart_refs.size()), step.page_name,
                   step.outside_pages_folder, step.captions, WheelOrDial());
  });
  TimeMapRecorder() = [](int destination) {
    if (!TaskRecording()) return;
    const DynamicReportClass& report = DynamicReport(0);
    // The time map is recorded with request 0 and the radix of report 0, the same report it is
    // drawn from, and without a second chart. The graphic ephemeris below uses request 1, in line
    // with its run mode.
    RecordDynamicStep(kTaskTimemap, destination, DynamicRequest(0), report.RadixDynChartID(), 0, nullptr, false,
                      false);
  };
  // The event list's copy and print of a dynamic report.
  SetDynamicOutputRecorder([](int destination, bool clear_first, int radix_id, int second_id) {
    if (!TaskRecording()) return;
    RecordDynamicStep(kTaskDynamicReport, destination, DynamicRequest(0), radix_id, second_id, nullptr, false,
                      clear_first);
  });
  GraphicEphemerisTaskHooks graphic;
  graphic.record_step = [](int destination, int radix_id, int pos_id) {
    if (!TaskRecording()) return;
    RecordDynamicStep(kTaskGraphicEphemeris, destination, DynamicRequest(1), radix_id, pos_id, nullptr, false, false);
  };
  graphic.close_after_last_step = [] { MarkLastStepWindowClosed({kTaskGraphicEphemeris}); };
  SetGraphicEphemerisTaskHooks(std::move(graphic));
  // The event list and the time map mark the steps that showed them as the graphic ephemeris does.
  RecordedStepWindowCloser() = [](const std::vector<int>& kinds) { MarkLastStepWindowClosed(kinds); };
  // Unlike most recorders above, this one passes every selection on without testing TaskRecording
  // itself.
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
    // An empty capture must be returned as an empty function. Wrapped in the lambda below it would
    // look usable, and calling it would throw std::bad_function_call.
    if (!restore) return {};
    return [restore](bool) { restore(); };
  };
  services.menus_changed = [](bool enabled) {
    if (MainWindowBase* main = MainMenu()) {
      for (const char* name : {"PrintQueue", "PrintClear"}) {
        // An action the main window does not have comes back null and is skipped.
        if (QAction* action = main->Action(name)) action->setEnabled(enabled);
      }
    }
  };
  SetPrintQueueServices(std::move(services));
}

}  // namespace hy
