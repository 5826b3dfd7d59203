#pragma once
// The eclipse finder ("Find Eclipses"): the date range, kinds, Saros series and aspect condition
// of an eclipse search, the search itself with progress and Stop, the found eclipses in a drawn,
// sortable column report with their aspects, printing and copying of the report, and the charts of
// the selected eclipses. One window for the run, kept between openings.
#include <functional>
#include <memory>

#include <QSize>
#include <QWidget>

#include "halcyra/search/device_wrapper.h"
#include "halcyra/search/eclipse_report.h"
#include "halcyra/search/eclipse_search.h"
#include "halcyra/search/eclipse_set.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPaintDevice;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace hy {

class TypedNumberBox;

class EclipseReportView;

class FindEclipsesWindow : public QWidget {
  Q_OBJECT

 public:
  explicit FindEclipsesWindow(QWidget* parent = nullptr);
  ~FindEclipsesWindow() override;

  // Fills the radix chart list from the calculated charts and shows the window.
  void Open();
  // Runs the search with the criteria shown (btnSearch).
  void Search();
  // Charts of the selected eclipses (btnChart): one is shown on the current chart page, several are
  // added to the calculated-charts list and the main window gets the focus. Their slots, in order.
  std::vector<int> MakeCharts();
  // btnQuit: stops a running search, else closes the window.
  void Quit();

  const EclipseSet& Eclipses() const { return set_; }
  EclipseSet& Eclipses() { return set_; }
  bool Searching() const { return searching_; }
  // Reads the controls into the criteria; false (with the parser's message) on a bad date.
  bool ReadSearchCriteria();
  const EclipseSearchCriteria& Criteria() const { return criteria_; }
  // The criteria controls from and to the section "Eclipse Search" of the main settings.
  void LoadSearchSettings();
  void SaveSearchSettings();

  // The report view, its redraw and the style switches shared with the dynamic event list.
  EclipseReportView& ReportView() const { return *view_; }
  const EclipseReportContext& ReportContext() const { return report_; }
  void DrawReport(bool reset_scroll, bool recalc_bounds);
  // The style switches changed elsewhere: shows and draws them.
  void NotifyCheckboxChange();
  // Sorts the list by an eclipse column type, as a choice in the sort box.
  void SortReport(int column_type);

  // Printing and copying.
  std::string ReportHeaderText() const;
  std::string EclipseTypesText() const;
  int HeaderLineCount() const;
  std::string ReportAsText(bool include_aspects) const;
  // btnPrint: the page count asked, then the program's print dialog.
  void PrintList();
  // Prints the report on a page device (the print dialog's printer, or a PDF writer).
  bool PrintEclipseReport(QPaintDevice& printer);
  // btnCopy: the report as text on the clipboard.
  void CopyList();

  // The column layout file "EclCols.ini": read once a run, written at every close; the reset of
  // the column chooser deletes it and restores the standard layout and window size.
  void LoadEclipseColumnLayout();
  void SaveEclipseColumnLayout();
  void ResetEclipseReportSettings();
  // The right click on the headings: the column chooser; false when cancelled.
  bool ChooseColumns();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Clicks on the Aspects and Points fields: the file-management window on the eclipse aspect sets
  // and on the radix point selections; the field shows the file in force afterwards.
  void ChooseAspectSet();
  void ChoosePointSelection();
  void ApplyListFonts();
  void FillChartList();
  void ShowStyleSwitches();
  void ApplyEnabling();
  void UpdateChartButton();
  void EnableReportButtons();
  void SelectionChanged();
  void StyleSwitched();
  bool WithAspectsInPrint() const;

  EclipseSearchCriteria criteria_;
  EclipseSet set_;
  std::unique_ptr<DeviceWrapper> device_;
  EclipseReportContext report_;
  bool searching_ = false;
  bool close_after_search_ = false;
  bool placed_ = false;
  bool busy_ = false;
  bool columns_loaded_ = false;
  QSize layout_size_;  // the window size from "EclCols.ini", applied at the first opening

  QLineEdit* date_from_ = nullptr;
  // Month and year of the date a date field showed when it got the focus: a date typed without
  // them takes them.
  int entry_month_ = 1;
  int entry_year_ = 0;
  QLineEdit* date_to_ = nullptr;
  QCheckBox* all_solar_ = nullptr;
  QListWidget* solar_options_ = nullptr;
  QCheckBox* all_lunar_ = nullptr;
  QListWidget* lunar_options_ = nullptr;
  QCheckBox* all_saros_ = nullptr;
  QLabel* saros_label_ = nullptr;
  TypedNumberBox* saros_ = nullptr;
  QCheckBox* use_fixed_ = nullptr;
  QLineEdit* fixed_pos_ = nullptr;
  QCheckBox* use_radix_ = nullptr;
  QComboBox* charts_ = nullptr;
  QLineEdit* aspects_ = nullptr;
  QLineEdit* points_ = nullptr;
  QWidget* aspect_box_ = nullptr;
  QComboBox* sort_ = nullptr;
  QPlainTextEdit* report_header_ = nullptr;
  EclipseReportView* view_ = nullptr;
  QCheckBox* check_bold_ = nullptr;
  QCheckBox* check_colors_ = nullptr;
  QCheckBox* check_glyphs_ = nullptr;
  QCheckBox* copy_aspects_ = nullptr;
  QPushButton* search_button_ = nullptr;
  QPushButton* chart_button_ = nullptr;
  QPushButton* print_button_ = nullptr;
  QPushButton* copy_button_ = nullptr;
  QPushButton* quit_button_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* calc_date_ = nullptr;
};

// The one window of the run (made on first use).
FindEclipsesWindow& EclFind();
bool EclFindExists();
// Dynamic > Eclipse Search: opens the window.
void ShowFindEclipses(QWidget* parent);
// The smallest window size at a display scale (1 at 96 dots per inch).
QSize MinimumEclipseWindowSize(double display_scale);
// Told when the finder changed the shared report style switches (the dynamic event list follows).
void SetEclipseReportStyleObserver(std::function<void()> observer);

}  // namespace hy
