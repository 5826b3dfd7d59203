#pragma once
// "Multi-Wheel Chart Selection": chooses the charts of a page with several chart positions (bi- and
// other multi-wheels, synastry grids), one calculated chart a position, then shows the page in the
// chart view, prints it or opens the report window for the first two charts.
#include <QDialog>

#include <array>
#include <functional>
#include <string>
#include <vector>

class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;

#include "halcyra/chartwindows/chart_window_hooks.h"

namespace hy {

// The chart id of each chart position 1..12 (0 none), read by the print path and the openers.
std::array<int, 12>& MultiWheelChartIds();
// The page being set up, and a chart view entry chosen in advance to take the charts (0: a new
// entry).
std::string& MultiWheelPageFile();
int& ChosenPageSlot();

class MultiWheelWindow : public QDialog {
  Q_OBJECT

 public:
  explicit MultiWheelWindow(QWidget* parent = nullptr);

  // Caption, one position line a placement text, empty positions, first position selected, View,
  // Print and Reports disabled; shown (modal when asked).
  void FillPageChartList(const std::string& description, const std::vector<std::string>& placements, bool modal);
  int PageChartCount() const { return page_chart_count_; }
  // The base charts of a task list run: `count` lines "Chart n", Run in View's place, Print and
  // Reports hidden, Quit disabled. Run hides the window and hands the chosen chart ids to `run`.
  // Shown modally; afterwards the window is its usual self again.
  void AskTaskBaseCharts(const std::string& caption, int count, std::function<void(const std::vector<int>&)> run);
  bool InTaskMode() const { return static_cast<bool>(task_run_); }
  // The charts handed to the report writer: the report's caption, lines "Chart 1" to "Chart n",
  // Print and Reports hidden; View confirms the choice. Shown modally; the chart ids chosen, or
  // none when the window was left another way.
  std::vector<int> ChooseHandOverCharts(const std::string& caption, int count);
  bool InHandOverMode() const { return hand_over_mode_; }

  // As the user's clicks: a position (0-based), a calculated chart row (0-based).
  void ClickPosition(int position);
  void ClickChart(int row);
  // Selects the row of a chart id as a click would (false when the list does not hold it).
  bool ClickChartId(int chart_id);
  void Clear();
  void View();
  void Print();
  void Reports();
  void Quit();

  // The compatibility (Ashtkoot) page: its Reports takes View's place and runs the compatibility
  // reports; held while the caption is that page's description.
  bool InAshtkootMode() const;
  // The main list's selected rows (true = selected, by row), read when the Ashtkoot page is activated
  // with no chart placed yet.
  void SetListSelectionSource(std::function<std::vector<bool>()> source) { selection_source_ = std::move(source); }
  // Each activation: the buttons' places for the mode; the Ashtkoot page's first charts.
  void Activated();
  // The synastry interpretations: View hands the chosen pair to the interpretations (the window
  // stays open) and Print and Reports stay off. Cleared by every new filling and by Quit.
  void SetSynastryInterpMode(bool on);
  bool SynastryInterpMode() const { return synastry_interp_mode_; }

  QListWidget* WheelList() const { return wheel_list_; }
  QListWidget* ChartList() const { return chart_list_; }
  QPushButton* ViewButton() const { return ok_; }
  QPushButton* PrintButton() const { return print_; }
  QPushButton* ReportButton() const { return report_; }
  const QImage& DetailsPicture() const { return details_image_; }
  std::string PositionText(int position) const;  // 0-based

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FillChartList();
  void ChartClicked();
  void MakeCurrent(int slot);
  void PositionClicked();
  void ShowDetails(int slot);
  void UpdateButtons();
  void ArrangeForMode();
  std::string LineFor(int position, int chart_id) const;

  QListWidget* wheel_list_ = nullptr;
  QListWidget* chart_list_ = nullptr;
  QLabel* details_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* print_ = nullptr;
  QPushButton* report_ = nullptr;
  QPushButton* clear_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QHBoxLayout* buttons_ = nullptr;
  std::function<std::vector<bool>()> selection_source_;
  std::function<void(const std::vector<int>&)> task_run_;
  QImage details_image_;
  int details_slot_ = 0;
  int page_chart_count_ = 0;
  bool synastry_interp_mode_ = false;
  bool hand_over_mode_ = false;
  bool hand_over_chosen_ = false;
  std::vector<std::string> prefixes_;
  bool filling_ = false;
};

// The program's one window, made on first use.
MultiWheelWindow& MultiWheel();
bool MultiWheelExists();
void DestroyMultiWheel();

// Opens the window for a page file: its description and positions; with `chart_ids`, position after
// position takes those charts (as clicks do). False when the page cannot be read.
bool FillPageChartListFromFile(const std::string& page_file, const std::vector<int>& chart_ids, bool modal);

// A two-chart choice on a page made for it (Reports > Synastry with other than two charts selected):
// the description and the two positions' texts; View shows `page_file` for the pair.
void OpenMultiWheelForPair(const std::string& page_file, const std::string& description,
                           const std::string& placement1, const std::string& placement2);

// Whether Print may be offered: always, since without a printer the dialog prints to a PDF file.
bool PrinterAvailable();

}  // namespace hy
