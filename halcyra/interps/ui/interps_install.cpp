#include "halcyra/interps/ui/interps_install.h"

#include <QPageSize>
#include <QPrinterInfo>

#include "halcyra/program/main_settings.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/foundation/ui/window_services.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/interps/interp_files.h"
#include "halcyra/interps/interp_reports.h"
#include "halcyra/interps/rich_text.h"
#include "halcyra/chartwindows/chart_window_hooks.h"
#include "halcyra/interps/interp_generator.h"
#include "halcyra/interps/ui/interp_document_window.h"
#include "halcyra/interps/ui/interp_report_dialog.h"
#include "halcyra/interps/ui/interps_window.h"
#include "halcyra/reports/report_window_hooks.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/foundation/degree_math.h"
#include <QFile>
#include "halcyra/interps/ui/midpoint_options_dialog.h"
#include "halcyra/interps/ui/word_processor.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"

namespace hy {
namespace {

MidpointOptionsRunner& OptionsRunner() {
  static MidpointOptionsRunner runner;
  return runner;
}

bool PrinterPaper(int& width, int& height) {
  const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
  if (printer.isNull()) return false;
  const QSizeF points = printer.defaultPageSize().size(QPageSize::Point);
  if (points.isEmpty()) return false;
  width = static_cast<int>(points.width() * 20 + 0.5);
  height = static_cast<int>(points.height() * 20 + 0.5);
  return true;
}

// Saves the document and opens it in the word processor, or in the program's own window when no
// word processor can.
void SaveAndOpen(MainWindowBase* window, const std::string& name, const std::string& title, const std::string& document) {
  const std::string path = InterpDocumentPath(name);
  std::string error;
  if (!MakeFolderPath(FolderPath(kFolderReports)) || !WriteFileAtomically(path, Utf8ToCp1252(document), &error)) {
    ShowMessage("Error encountered whilst generating report file:\r\n\r\n" + path + "\r\n" + error,
                kMbOk | kMbIconStop, "Report Error");
    return;
  }
  OpenDocumentOrShowIt(path, title, document, MainSettings().RTFOn, window);
}

std::string ChartTitle(int slot) {
  std::string name = ChartTable(slot).Record.Details.Name;
  while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
  return name;
}

}  // namespace

void SetMidpointOptionsRunner(MidpointOptionsRunner runner) { OptionsRunner() = std::move(runner); }

std::string InterpDocumentPath(const std::string& name) { return FolderPath(kFolderReports) + name + ReportFileExt(); }

namespace {

// The window belongs to the window it is opened from (the main window, or the chart view for a
// pick on a wheel), unless it is open already.
void ShowInterpsWindow(QWidget* parent) {
  Interps& w = TheInterps(parent);
  BelongTo(w, parent, true);
  w.PrepareToShow();
  BringToFront(&w);
  w.Activate();
}

void OpenInterpsForPick(const InterpSelectionRecord& pick) {
  InterpSelectionState& s = InterpSelectionFields();
  s.InterpChart1 = pick.Slot1;
  s.InterpChart2 = pick.Slot2 != 0 ? pick.Slot2 : pick.Slot1;
  s.InterpPointA = pick.Point1;
  s.InterpPointB = pick.Point2;
  s.InterpHouse = pick.House;
  s.InterpSign = pick.Sign;
  s.InterpLongitude = pick.Longitude;
  s.InterpAspect = 0;
  s.InterpSymbolKind = pick.Kind;
  // A pick on a wheel of two charts reads the pair's file (a couple's synastry, transits ...).
  InterpFiles().CurrentInterpKind = s.InterpChart2 != s.InterpChart1 ? InterpKindOfCharts(s.InterpChart1, s.InterpChart2) : 1;
  ShowInterpsWindow(OpeningWindow());
}

}  // namespace

// The full report dialog on one chart (second 0) or a synastry pair, as the main window's commands
// and the multi-wheel selection open it: Current Chart mode, the pair's persons, the file of the
// pair's kind.
void RunInterpretationsReport(QWidget* parent, int first, int second, bool view) {
  InterpSelectionState& s = InterpSelectionFields();
  const bool pair = second != 0 && second != first;
  s.InterpChart1 = first;
  s.InterpChart2 = pair ? second : 0;
  const ChartSlot& a = ChartTable(first);
  const ChartSlot& b = ChartTable(pair ? second : first);
  s.InterpLunarPhase = static_cast<int>(FMod(a.Longitude[1] - b.Longitude[3], 360.0) / 45.0) % 8 + 1;
  InterpFiles().CurrentInterpKind = pair ? 6 : 1;
  s.InterpChartMode = true;
  if (InterpsExists()) {
    TheInterps().ModeChart()->setChecked(true);
    TheInterps().ModeGeneral()->setChecked(false);
  }
  bool failed = false;
  OpenInterpFile(failed);
  if (failed) return;
  SetInterpChart(first, pair ? second : 0);
  s.InterpReportView = view;
  RunIntPrint(parent);
}

namespace {

// Writes the firdaria document of the report window's chart as "firdaria" in the reports folder and
// opens it, unless an old one cannot be removed.
void FirdariaInterpsFromReport(QWidget* parent, int variant, int range) {
  const int slot = CurrentChart();
  if (!IsValidSlot(slot)) return;
  std::string document;
  if (PlanetaryPeriodsInterpReport(slot, variant, range, document) != -1) return;
  MakeFolderPath(FolderPath(kFolderReports));
  const std::string path = FolderPath(kFolderReports) + "firdaria" + ReportFileExt();
  const QString qpath = QString::fromStdString(path);
  if (QFile::exists(qpath) && !QFile::remove(qpath)) {
    ShowMessage("Unable to delete old report file: \r\n\r\n" + path +
                    "\r\n\r\nPlease ensure that you have freed this file by exiting from your word-processor before "
                    "trying again.",
                kMbOk | kMbIconStop, "Cannot Delete");
    return;
  }
  std::string error;
  if (!WriteFileAtomically(path, Utf8ToCp1252(document), &error)) {
    ShowMessage("Error encountered whilst generating report file:\r\n\r\n" + path + "\r\n" + error,
                kMbOk | kMbIconStop, "Report Error");
    return;
  }
  OpenDocumentOrShowIt(path, "Firdaria Interpretations - " + ChartTitle(slot), document, MainSettings().RTFOn, parent);
}

}  // namespace

void RunInterpsCommand(MainWindowBase* window, const std::string& item) {
  // The chart of the main list's current entry, made current (reloaded when its slot was reused);
  // without an entry there is no chart.
  int slot = CurrentChart();
  if (window) {
    int id = 0;
    slot = window->GetChartIndex(id) ? GetChartSlot(id) : 0;
    if (IsValidSlot(slot)) CurrentChart() = slot;
  }
  if (item == "HelpInterp") {
    // The current chart's first point in longitude order, or the file's introduction without a chart.
    InterpSelectionState& s = InterpSelectionFields();
    s = InterpSelectionState{};
    InterpFiles().CurrentInterpKind = 1;
    if (IsValidSlot(slot)) {
      const ChartSlot& chart = ChartTable(slot);
      s.InterpChart1 = slot;
      s.InterpPointA = chart.DisplayedCount > 0 && chart.DisplayList[1] > 0 ? chart.DisplayList[1] : 3;
      s.InterpSymbolKind = 1;
    } else {
      s.InterpSymbolKind = 7;
    }
    ShowInterpsWindow(window);
    return;
  }
  if (item == "InterpsSyn") {
    // Exactly two charts selected in the list make the pair at once, in list order; with any other
    // number it is chosen on the multi-wheel selection, whose View hands it on.
    if (window && window->GetChartSelCount() == 2) {
      int first = 0, second = 0;
      if (GetSelectedChartPair(window, first, second)) RunInterpretationsReport(window, first, second, true);
      return;
    }
    const ChartWindowServices& chart_windows = ChartWindowServiceHooks();
    if (chart_windows.OpenMultiWheelForSynastryInterps)
      chart_windows.OpenMultiWheelForSynastryInterps(ViewMenuPage(9), "Synastry Interpretations Reports", " 1st  Chart",
                                                     " 2nd  Chart", {});
    return;
  }
  // Without a current chart the chart's reports silently do nothing.
  if (!IsValidSlot(slot)) return;
  if (item == "InterpsFull") {
    RunInterpretationsReport(window, slot, 0, true);
    return;
  }
  std::string document;
  if (item.rfind("mnuMidpoints", 0) == 0) {
    const int section = item == "mnuMidpoints1" ? 1 : 0;
    // Only the planets-to-midpoints report has options; the general report has no dialog.
    if (section == 0) {
      MidpointReportSettings().MidpointReportCancelled = false;
      {
        frmMidpMod dialog(window);
        if (OptionsRunner()) OptionsRunner()(dialog);
        else dialog.exec();
      }
      if (MidpointReportSettings().MidpointReportCancelled) return;
    }
    if (MidpointInterpReport(slot, section, document) == 0) return;  // the file's own message was shown
    SaveAndOpen(window, "Midpoint", "Midpoint Interpretations - " + ChartTitle(slot), document);
  } else if (item.rfind("mnuFirdaria", 0) == 0) {
    const int range = item.back() - '0';
    if (range < 0 || range > 2) return;
    PlanetaryPeriodsInterpReport(slot, MainSettings().FirdariaVariant ? 1 : 0, range, document);
    SaveAndOpen(window, "firdaria", "Firdaria Interpretations - " + ChartTitle(slot), document);
  }
}

void InstallInterpretations() {
  SetPaperSizeSource(&PrinterPaper);
  SetReportFirdariaInterpsOpener(&FirdariaInterpsFromReport);
  SetSynastryInterpsOpener([](int first, int second, QWidget* parent) {
    RunInterpretationsReport(parent, first, second, true);
  });
  SetInterpsCommand(&RunInterpsCommand);
  SetInterpretationOpener(&OpenInterpsForPick);
  SetInterpretationCloser([] {
    if (InterpsExists()) TheInterps().hide();
  });
  // The dynamic report's event titles and texts: transits (7), progressions (8), directions (9).
  InterpretationServices& hooks = InterpretationHooks();
  hooks.OpenInterpFile = [](int kind) {
    InterpFiles().CurrentInterpKind = kind;
    // A kind without a file is not reported once per event; its events keep their titles' words.
    InterpFilePath();
    if (!FileExists(InterpFiles().InterpFileName)) return false;
    bool failed = false;
    OpenInterpFile(failed);
    return !failed;
  };
  hooks.AspectEntry = [](int aspect, std::string& name) {
    const InterpFileState& s = InterpFiles();
    const int entry = aspect >= 1 && aspect <= kInterpMaxAspects ? s.InterpAspectMap[static_cast<std::size_t>(aspect)] : 0;
    name = entry > 0 ? s.InterpAspectNames[static_cast<std::size_t>(entry)] : std::string();
    return entry;
  };
  hooks.ReadInterpText = [](int topic, int a, int b, int c, std::string& text, bool& no_text) {
    ReadInterpText(topic, a, b, c, text, no_text);
  };
  hooks.SetInterpChart = [](int chart1, int chart2) { SetInterpChart(chart1, chart2); };
}

}  // namespace hy
