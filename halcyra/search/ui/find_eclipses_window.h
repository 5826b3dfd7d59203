#pragma once
// The eclipse finder ("Find Eclipses"): the date range, kinds, Saros series and aspect condition
// of an eclipse search, the search itself with progress and Stop, the found eclipses in a sortable
// list, and the charts of the selected eclipses. One window for the run, kept between openings.
#include <QWidget>

#include "halcyra/search/eclipse_search.h"
#include "halcyra/search/eclipse_set.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace hy {

class FindEclipsesWindow : public QWidget {
  Q_OBJECT

 public:
  explicit FindEclipsesWindow(QWidget* parent = nullptr);

  // Fills the radix chart list from the calculated charts and shows the window.
  void Open();
  // Runs the search with the criteria shown (btnSearch).
  void Search();
  // Charts of the selected eclipses (btnChart): their slots, in list order.
  std::vector<int> MakeCharts();
  // btnQuit: stops a running search, else closes the window.
  void Quit();

  const EclipseSet& Eclipses() const { return set_; }
  EclipseSet& Eclipses() { return set_; }
  bool Searching() const { return searching_; }
  // Reads the controls into the criteria; false (with the parser's message) on a bad date.
  bool ReadSearchCriteria();
  const EclipseSearchCriteria& Criteria() const { return criteria_; }
  // Refills the list from the set (after a search or a sort).
  void ShowResults();
  // The criteria controls from and to the section "Eclipse Search" of the main settings.
  void LoadSearchSettings();
  void SaveSearchSettings();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void FillChartList();
  void ApplyEnabling();
  void UpdateChartButton();
  void SelectionToSet();

  EclipseSearchCriteria criteria_;
  EclipseSet set_;
  bool searching_ = false;
  bool close_after_search_ = false;
  bool placed_ = false;
  int sort_column_ = 3;

  QLineEdit* date_from_ = nullptr;
  QLineEdit* date_to_ = nullptr;
  QCheckBox* all_solar_ = nullptr;
  QListWidget* solar_options_ = nullptr;
  QCheckBox* all_lunar_ = nullptr;
  QListWidget* lunar_options_ = nullptr;
  QCheckBox* all_saros_ = nullptr;
  QLabel* saros_label_ = nullptr;
  QSpinBox* saros_ = nullptr;
  QCheckBox* use_fixed_ = nullptr;
  QLineEdit* fixed_pos_ = nullptr;
  QCheckBox* use_radix_ = nullptr;
  QComboBox* charts_ = nullptr;
  QLineEdit* aspects_ = nullptr;
  QLineEdit* points_ = nullptr;
  QComboBox* sort_ = nullptr;
  QTreeWidget* list_ = nullptr;
  QPushButton* search_button_ = nullptr;
  QPushButton* chart_button_ = nullptr;
  QPushButton* quit_button_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* calc_date_ = nullptr;
  QLabel* summary_ = nullptr;
};

// The one window of the run (made on first use).
FindEclipsesWindow& EclFind();
// Dynamic > Eclipse Search: opens the window.
void ShowFindEclipses(QWidget* parent);

}  // namespace hy
