#pragma once
// The search dialog ("Chart Search" / "Electional Search"): the one window in which the user
// composes the conditions of both searches. A tab chooses the kind of condition, the editor below
// it builds one condition, Add and Replace put it into the list beside, and the list's buttons
// combine, negate, bracket, delete and clear conditions. The chart search reads chart files, the
// electional search a period at a place. The list of each search is kept in its own state file
// between showings, and criteria files add conditions or keep a list.
#include <QWidget>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "halcyra/search/search_criteria.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabBar;

namespace hy {

// Which search the dialog serves: 0 the chart search, 1 the electional search.
int& SearchMode();

class SearchDialog : public QWidget {
 public:
  explicit SearchDialog(QWidget* parent = nullptr);
  ~SearchDialog() override;

  // Shows the dialog in a mode (the menu commands and Refine).
  void ShowInMode(int mode);

  // ---- The condition list ----
  void Add();
  void Replace();
  void DeleteCurrent();
  void ClearList();
  void ToggleAndOr();
  void ToggleNot();
  void ToggleBracketsOfSelection();
  void RefillList();
  void UpdateDialogButtons();
  void ListClicked();

  // ---- The editor ----
  void SelectKind(int kind);
  void LayoutConditionEditor(int kind);
  void ShowCondition(int n);
  bool BuildCondition(SearchCriterion& criterion, bool focus_on_failure = true);
  void UpdateConditionPreview();
  void ShowAdvancedOptions(bool advanced);

  // ---- Files, period, search ----
  // Appends the conditions of a criteria file; false when it could not be read.
  bool AddFromFile(const std::string& path);
  bool SaveToFile(const std::string& path);
  void Search();
  void Quit();
  void EditSettings();
  void SetPeriod(const std::string& start_date, const std::string& start_time, const std::string& end_date,
                 const std::string& end_time);
  void ChooseFileOption(int option);
  void AddChartFiles(const std::vector<std::string>& paths);
  void ChangeAspectSet(const std::string& bare_name);

  bool Searching() const { return searching_; }
  const std::string& StateFile() const { return state_file_; }
  QListWidget* Conditions() const { return lstConditions_; }
  QTabBar* Tabs() const { return TabStrip1_; }
  QLabel* Preview() const { return lblCriterion_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildEditor(QGroupBox* frame);
  void BuildListFrame(QGroupBox* frame);
  void BuildLowerFrames(QWidget* holder);
  void ApplyMode();
  void Restore();
  void SaveState();
  void WriteWindowSettings();
  void ReadWindowSettings();
  void RebuildBaseCharts();
  void ShowSettingsSummary();
  void FillRow1(int kind);
  void Row1Changed();
  void Row2Changed();
  void Row3Changed();
  void PlaceValueBox(int row);
  void PickMidpointMember(int button);
  void MidpointMemberChosen();
  void ShowPairCaption(QLabel* label);
  void ViewPatterns();
  void ChooseAspectSet();
  void ChoosePatternPoints();
  void ValueBoxLeft();
  int Remembered(int row, int kind) const;
  void Remember(int row, int kind, int code);

  bool searching_ = false;
  int file_option_ = 0;
  int current_kind_ = 0;
  bool filling_ = false;
  bool restored_ = false;
  std::string last_added_text_;
  std::string criterion_text_;  // the condition the editor shows (lblCriterion), as built
  bool layout_done_ = false;
  std::string state_file_;
  bool state_save_reported_ = false;
  std::string item_prefix_;
  std::array<std::array<int, 13>, 4> remembered_{};

  QTabBar* TabStrip1_ = nullptr;
  QCheckBox* chkAdvanced_ = nullptr;
  QGroupBox* FrameLists_ = nullptr;
  QGridLayout* lists_grid_ = nullptr;
  QGridLayout* mp_grid_ = nullptr;
  QLabel* lblItem_[5] = {};
  QComboBox* cmbItem1_ = nullptr;
  QComboBox* cmbItem2_ = nullptr;
  QComboBox* cmbItem3_ = nullptr;
  QLineEdit* txtItem_ = nullptr;
  QGroupBox* FrameModifiers_ = nullptr;
  QLabel* lblPointModifier1_ = nullptr;
  QComboBox* cmbPointModifier1_ = nullptr;
  QLabel* lblAspectModifier_ = nullptr;
  QComboBox* cmbAspectModifier_ = nullptr;
  QLabel* lblPointModifier2_ = nullptr;
  QComboBox* cmbPointModifier2_ = nullptr;
  QGroupBox* FrameRadixOption_ = nullptr;
  QRadioButton* optRadix_[2] = {};
  QGroupBox* FrameMPs_ = nullptr;
  QLabel* lblMP1_ = nullptr;
  QLabel* lblMP2_ = nullptr;
  QPushButton* btnMP_[4] = {};
  QComboBox* cmbItemMP_ = nullptr;
  QComboBox* cmbItemMPMod_ = nullptr;
  QComboBox* cmbItemMPOrb_ = nullptr;
  QPushButton* btnPatterns_ = nullptr;
  QLineEdit* txtAspectSet_ = nullptr;
  QLineEdit* txtPatternPoints_ = nullptr;
  QLabel* lblCriterion_ = nullptr;
  QPushButton* btnAdd_ = nullptr;
  QPushButton* btnReplace_ = nullptr;

  QListWidget* lstConditions_ = nullptr;
  QPushButton* btnAndOr_ = nullptr;
  QPushButton* btnNot_ = nullptr;
  QPushButton* btnBrackets_ = nullptr;
  QPushButton* btnDelete_ = nullptr;
  QPushButton* btnClear_ = nullptr;
  QPushButton* btnCritOpen_ = nullptr;
  QPushButton* btnCritSave_ = nullptr;

  QGroupBox* frmFiles_ = nullptr;
  QRadioButton* optFiles_[3] = {};
  QListWidget* lstFiles_ = nullptr;
  QPushButton* btnFileAdd_ = nullptr;
  QPushButton* btnFileDel_ = nullptr;
  QPushButton* btnFileClear_ = nullptr;
  QGroupBox* frmPeriod_ = nullptr;
  QLineEdit* StartDate_ = nullptr;
  QLineEdit* StartTime_ = nullptr;
  QLineEdit* EndDate_ = nullptr;
  QLineEdit* EndTime_ = nullptr;
  QGroupBox* frmLocation_ = nullptr;
  QLabel* lblLocation_ = nullptr;
  QGroupBox* frmRadixChart_ = nullptr;
  QComboBox* cmbBaseChart_ = nullptr;
  QPushButton* btnOK_ = nullptr;
  QPushButton* btnCancel_ = nullptr;
};

SearchDialog& TheSearchDialog(QWidget* parent = nullptr);
bool SearchDialogLoaded();
void DestroySearchDialog();

// Opens the dialog in a mode (0 chart search, 1 electional search) as the menus do.
void OpenSearchDialog(QWidget* parent, int mode);

// How the dialog picks files (tests install their own): chart files to add, a criteria file to
// open (save false) or to save under (save true). An empty result is Cancel.
struct SearchDialogFileChoosers {
  std::function<std::vector<std::string>(QWidget* parent, const std::string& folder)> chart_files;
  std::function<std::string(QWidget* parent, const std::string& folder, bool save)> criteria_file;
};
void SetSearchDialogFileChoosers(SearchDialogFileChoosers choosers);

// The menu commands, the chart database's "Chart Search..." and the electional results window.
void InstallSearchDialog();

}  // namespace hy
