#pragma once
// The report window "Chart Reports & Tabulations": the report list, style switches, the report
// area with its scroll bar, and Charts, Copy, Save, Print and Quit.
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

class QMenu;
class QPrinter;

namespace Ui {
class ReportView;
}

#include "halcyra/reports/report_window_hooks.h"

namespace hy {

class ReportBox;

class ReportView : public QWidget {
  Q_OBJECT

 public:
  explicit ReportView(QWidget* parent = nullptr);
  ~ReportView() override;

  // Chooses report `number` in the list and runs it for chart A = the current chart and chart B
  // (0 = none).
  void ShowReport(int number, int second_chart);
  // The compatibility reports of the stored Ashtkoot pair: the list holds only "Ashtkoot Summary"
  // and "Ashtkoot Detailed", the first shown; `second_chart` is chart B of the window.
  void ShowAshtkootReports(int second_chart);
  bool ShowsAshtkootList() const;
  // Runs the chosen report again and redraws (report charts or style changed).
  void ReDisplay();
  // What the window does each time it comes to the front: the ordinary report list back once the
  // Ashtkoot mode has ended, and the report or tabulation on show made again when the current chart
  // or the second chart is no longer the one it shows, or was calculated again in its slot (edited,
  // toggled) or the displayed points changed since. `afresh` makes it again in any case (the
  // Reports menu's command).
  void Activate(bool afresh = false);
  // Runs the selected report again, or shows the selected tabulation, whichever tab is up.
  void ShowCurrentTab();
  void DisplayOptionRefresh() { ReDisplay(); }

  ReportBox* Box() const;
  int ShownReport() const { return shown_report_; }

  // Prints the shown report on a printer already set up (the print dialog's work).
  bool PrintReport(QPrinter& printer, int* pages = nullptr);
  void CopyReport();
  void PrintWithDialog();

  // The tabulations tab: shows entry `entry` (1-based) of the tabulation list.
  void SelectTabulation(int entry);
  // Draws the selected tabulation into the report area and sets up the option fields it uses.
  void ShowTabulation();
  void ShowReleasingControls(bool show);
  // Draws the selected tabulation on a printer already set up.
  bool PrintTabulation(QPrinter& printer);
  // Copies or saves the shown tabulation as a picture: 1 clipboard bitmap, 2 clipboard vector picture
  // (SVG), 3 bitmap file, 4 SVG file, 5 JPEG file, 6 JPEG by e-mail, 7 GIF file, 8 GIF by e-mail,
  // 9 PDF file, 10 PDF by e-mail (the codes of "Copy Image To...").
  // False when nothing was written.
  bool CopyTabulation(int destination, const std::string& path);
  bool ShowsTabulations() const;
  int SelectedTabulation() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void RunChosen();
  void UpdateScrollRange();
  void StyleChanged();
  void ChooseCharts();
  void BuildChartOptions();
  void EnableFields(int number);
  void CheckModulus();
  void CheckOrb();
  void TabChanged(int tab);
  void CheckTargetDate();
  void RedrawTabulation();
  void FillReportList(bool ashtkoot);

  std::unique_ptr<Ui::ReportView> ui_;
  int shown_report_ = 0;
  // The charts of the text report last run (its task steps and queued prints name them).
  int report_chart1_ = 0;
  int report_chart2_ = 0;
  // The charts the window shows, report or tabulation; -1 before anything was shown.
  int shown_chart1_ = -1;
  int shown_chart2_ = -1;
  // What the shown charts were calculated from, and the displayed points then (see Activate).
  std::string shown_state_;
  bool activating_ = false;
  bool controls_ready_ = false;
  bool orb_enter_ = false;  // the orb field is being left by Enter, not by the focus moving on
  QMenu* chart_options_ = nullptr;
};

// The one report window of the run, created on first use.
ReportView& TheReportView(QWidget* owner = nullptr);
bool ReportViewExists();
void DestroyReportView();

// Task recording of a report shown (destination 7), copied (6) or printed (8), with the slots of
// its charts; installed by task recording.
using ReportStepRecorder =
    std::function<void(int destination, int report, int first_slot, int second_slot, bool clear_first)>;
void SetReportStepRecorder(ReportStepRecorder recorder);
ReportStepRecorder& ReportRecorder();

}  // namespace hy
