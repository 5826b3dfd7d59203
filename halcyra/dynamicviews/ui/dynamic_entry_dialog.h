#pragma once
// "Dynamic Reports Selection": the dialog in which the user asks for a dynamic report: the radix
// chart, the methods and events, the period, the place and zone, the point and aspect files, and
// named saved selections. "&View" checks the choices into the report request and runs it; the
// events appear in the dynamic report's event window.
#include <QDialog>

#include <array>
#include <functional>
#include <string>

#include "halcyra/entry/ui/place_field_checks.h"

#include "halcyra/foundation/date_time_record.h"

#include "halcyra/dynamic/dynamic_setups.h"
#include "halcyra/dynamic/dynamic_validate.h"

class QShowEvent;
class QCheckBox;
class QPrinter;
class QScrollArea;
class QComboBox;
class QToolButton;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace hy {

// The point and aspect files of a selection, in the order of the request's selection files:
// transiting, progressed and radix points, transiting and progressed aspect sets, extra
// transiting, progressed and radix points.
inline constexpr int kDynamicSelectionFileCount = 8;

class DynamicEntryDialog : public QDialog {
 public:
  // `mode`: 0 the dynamic report, 1 the graphic ephemeris.
  explicit DynamicEntryDialog(QWidget* parent = nullptr, int mode = 0);

  // Activation: the chart list follows the program's charts and its current chart, the saved
  // selections are listed, the panel shows which files the chosen events use.
  void Refresh();
  ~DynamicEntryDialog() override;
  // The dialog's state in the form the request check reads.
  DynamicEntryView View() const;
  // "&View": checks the choices into the report request; unless a check failed, runs it and shows
  // the events. False when nothing was run.
  bool ViewReport();
  // Checks the choices into the request of the dialog's mode and gives the chosen charts' slots
  // (the alternative radix 0 when none); false (message shown) when a choice cannot be used.
  bool CheckRequest(int& radix_slot, int& alt_slot);
  // Saves the current choices under `name` (an existing name is overwritten after the question);
  // false when nothing was saved.
  bool SaveSelectionAs(const QString& name);
  // Loads the saved selection at list position `index` (0-based) into the controls.
  void LoadSelection(int index);
  // Removes the selected saved selection after the question.
  void DeleteSelection();
  // The record of the current choices.
  DynamicSetupRecord SetupRecord(const std::string& name) const;
  // Puts a saved record into the controls.
  void ApplySetupRecord(const DynamicSetupRecord& record);
  // Fills the location fields from the radix chart (natal) or leaves them as typed (relocated).
  void FollowRadixPlace();
  // A double click on a unit button: the day before or after (unit 0); the first of this month, of
  // the one before when already the first, or of the next (1); 1 January likewise (2).
  void StepDate(int unit, bool forward);
  // Looks the typed place and country up in the atlas and fills the coordinates and zone; false
  // when the place is not found (the fields stay as typed).
  bool LookUpPlace();
  // "P&lace...": the atlas or the place database picks the place of the report.
  void OpenPlaceDialog();
  // Remembered place n (from 1, as listed under the place name) with its zone at the start date;
  // false when there is none or its zone could not be settled.
  bool PickRememberedPlace(int n);
  void FillPlaceList();
  // "&Relocated": the fields take the program's default place.
  void FillDefaultPlace();
  // Shows the other one of the parallels switches (declination, latitude), carrying its tick over.
  void TogglePlls();
  // The panel's rows: which files the chosen events use, and their names.
  void DrawPointAspectPanel();
  // A click on row n (0..7) of the panel: the file-management window on the row's kind; the file
  // chosen there becomes the row's file (cancel keeps it). Inactive rows do nothing.
  void ChooseRowFile(int n);
  // A click on `labelUDP`: the file-management window on the user-defined points files; the label
  // then names the file in use and the current chart is drawn again.
  void ChooseUserPoints();
  QLabel* UserPointsLabel() const { return udp_label_; }

  QListWidget* ChartList() const { return chart_list_; }
  QComboBox* AltRadix() const { return alt_radix_; }
  QComboBox* Progs() const { return progs_; }
  QComboBox* Dirns() const { return dirns_; }
  QToolButton* Multiplier() const { return multiplier_; }
  int MultiplierCode() const { return multiplier_code_; }
  // Chooses arc multiplier code 0..5 (the button's menu, a loaded selection).
  void mnuMult_Click(int index);
  QComboBox* PrimaryMethod() const { return dir_method_; }
  QCheckBox* CheckDyn(int index) const { return check_dyn_[static_cast<std::size_t>(index)]; }
  QLineEdit* ChartDate() const { return chart_date_; }
  QLineEdit* Period() const { return period_; }
  QRadioButton* OptionDay() const { return day_; }
  QRadioButton* OptionMonth() const { return month_; }
  QRadioButton* OptionYear() const { return year_; }
  QPushButton* NowButton() const { return now_; }
  QRadioButton* OptionNatal() const { return natal_; }
  QRadioButton* OptionReloc() const { return reloc_; }
  QComboBox* Placename() const { return place_; }
  QLineEdit* Country() const { return country_; }
  QLineEdit* Latitude() const { return latitude_; }
  QLineEdit* Longitude() const { return longitude_; }
  QLineEdit* TimezoneEntry() const { return zone_; }
  QCheckBox* AutoDST() const { return auto_dst_; }
  QPushButton* ZoneButton() const { return zone_button_; }
  QPushButton* PlaceButton() const { return place_button_; }
  // Row n (0..7) of the point and aspect panel: the file chosen for it ("" the program's own).
  QComboBox* SelectionFile(int n) const { return files_[static_cast<std::size_t>(n)]; }
  QComboBox* SetupList() const { return setup_list_; }
  QPushButton* SetupButton() const { return setup_button_; }
  QPushButton* TogglePllsButton() const { return toggle_plls_; }
  QPushButton* OKButton() const { return ok_; }
  QPushButton* QueueButton() const { return queue_; }
  // "&Queue...": after the question, one copy of the report (of the graphic ephemeris in that
  // mode) for the chosen charts goes on the print queue with the dialog's choices as they stand.
  // False when nothing was queued.
  bool QueueReport();
  QPushButton* CancelButton() const { return cancel_; }
  QCheckBox* Merge() const { return merge_; }

  // 0 dynamic report, 1 graphic ephemeris: the controls, saved selections and request of the mode.
  int Mode() const { return mode_; }
  void SetMode(int mode);
  QRadioButton* OptEphem(int index) const { return opt_ephem_[static_cast<std::size_t>(index)]; }
  QComboBox* EphemType() const { return ephem_type_; }
  QComboBox* ModAng() const { return mod_ang_; }
  QLabel* ModAngLabel() const { return mod_ang_label_; }
  QCheckBox* ChkEph(int index) const { return chk_eph_[static_cast<std::size_t>(index)]; }
  QPushButton* FinancialImportButton() const { return financial_; }
  // Leaving the modulus: the typed angle modulo 360, never below ten minutes, written back.
  void ModAngLeft();
  double ModAngValue() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void DirectionMethodChosen();
  // The controls of the current mode shown, the other mode's hidden; its caption.
  void ShowModeControls();
  void FitToScreen();
  void ShowRuleStartDate(bool radix_only);
  bool LeaveStartDate();
  void ShowUserArcRate();
  void FillSetupList(bool restore);
  void FillFileLists();
  void ChartChosen();
  void ShowChartInfo(int slot);
  QListWidget* chart_list_ = nullptr;
  QLabel* chart_info_ = nullptr;  // the radix chart's description and calculation details
  QComboBox* alt_radix_ = nullptr;
  QComboBox* progs_ = nullptr;
  QComboBox* dirns_ = nullptr;
  QToolButton* multiplier_ = nullptr;
  int multiplier_code_ = 0;
  PlaceFieldChecks place_checks_;
  QWidget* body_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  int rule_radix_slot_ = 0;
  int list_mode_ = -1;  // the mode the saved selections were listed for
  bool loaded_by_change_ = false;
  QLabel* multiplier_label_ = nullptr;
  QComboBox* dir_method_ = nullptr;
  QLabel* dir_method_label_ = nullptr;
  std::array<QCheckBox*, 18> check_dyn_{};
  QLineEdit* chart_date_ = nullptr;
  // The month and year of the start date as it was entered: a date typed without them takes them.
  std::int16_t date_month_ = 1, date_year_ = 0;
  QLineEdit* period_ = nullptr;
  QRadioButton* day_ = nullptr;
  QRadioButton* month_ = nullptr;
  QRadioButton* year_ = nullptr;
  QPushButton* now_ = nullptr;
  QRadioButton* natal_ = nullptr;
  QRadioButton* reloc_ = nullptr;
  QComboBox* place_ = nullptr;
  QLineEdit* country_ = nullptr;
  QLineEdit* latitude_ = nullptr;
  QLineEdit* longitude_ = nullptr;
  QLineEdit* zone_ = nullptr;
  QCheckBox* auto_dst_ = nullptr;
  QPushButton* zone_button_ = nullptr;
  QPushButton* place_button_ = nullptr;
  bool place_changed_ = false;
  bool loading_record_ = false;
  bool refreshing_ = false;
  int chart_list_watch_ = 0;
  // The radix list and the alternate chart box, as the calculated charts are now.
  // With `keep_choice` the radix chart picked here stays picked while it is listed; otherwise the
  // main window's current chart is picked.
  void FillChartLists(bool keep_choice);
  QPushButton* toggle_plls_ = nullptr;
  QHBoxLayout* plls_row_ = nullptr;
  std::array<QLabel*, kDynamicSelectionFileCount> file_labels_{};
  std::array<QComboBox*, kDynamicSelectionFileCount> files_{};
  QComboBox* setup_list_ = nullptr;
  QPushButton* setup_button_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* queue_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QCheckBox* merge_ = nullptr;
  QLabel* udp_label_ = nullptr;
  bool click_loading_ = false;
  bool selection_loaded_ = false;  // a saved selection has been read into the dialog
  void BuildEphemerisControls(QGridLayout* grid);
  int mode_ = 0;
  QGroupBox* events_box_ = nullptr;
  QGroupBox* aspects_box_ = nullptr;
  QGroupBox* points_box_ = nullptr;
  // The selection file a click at height y of a panel stands for, or -1.
  int PanelRowAt(const QGroupBox* panel, int y) const;
  QGroupBox* ephem_box_ = nullptr;
  std::array<QRadioButton*, 3> opt_ephem_{};
  QComboBox* ephem_type_ = nullptr;
  QLabel* mod_ang_label_ = nullptr;
  QComboBox* mod_ang_ = nullptr;
  std::array<QCheckBox*, 7> chk_eph_{};
  QPushButton* financial_ = nullptr;
  std::string date_rule_ = std::string(12, '\0');
};

// "Date &Options...": the start-date rule (its stored bytes) edited against the radix chart's date;
// `start` comes in as the date shown and goes out as the date the rule gives. True after OK.
// Installed by task automation; unset, the button stays disabled.
using StartDateRuleEditor =
    std::function<bool(QWidget* parent, std::string& rule, const DateTimeRecord& radix_date, DateTimeRecord& start)>;
StartDateRuleEditor& DateOptionsOpener();
// The kind of a stored start-date rule (0 none or unreadable) and, for kinds 2 and 3, the date it
// gives against the radix chart's date. Installed by task automation.
using StartDateRuleResolve =
    std::function<int(const std::string& rule, const DateTimeRecord& radix_date, DateTimeRecord& start)>;
StartDateRuleResolve& StartDateRuleResolver();

// Dynamic > Transits & Progressions: shows the one selection dialog (made at first use).
void ShowDynamicEntry(QWidget* parent);
// Dynamic > Graphic Ephemeris: the same dialog in its graphic-ephemeris mode.
void ShowGraphicEphemerisEntry(QWidget* parent);
void ShowDynamicEntryMode(QWidget* parent, int mode);
// The modulus list's form of an angle (degrees, minutes and seconds with their marks) and the
// plain form the angle reader takes.
QString ModAngText(double angle);
std::string StripModAngMarks(const std::string& text);
DynamicEntryDialog* DynamicEntryInstance();
// The dialog's choices as they stand, for a queued report; the returned routine puts them back.
std::function<void()> CaptureDynamicEntry();
// One queued dynamic report: the radix (and second) chart chosen by id, the report run from the
// restored choices and printed. False when a chart or the choices cannot be used.
bool PrintQueuedDynamicReport(int radix_id, int second_id, QPrinter& printer);
// One queued graphic ephemeris: calculated without its window from the restored choices (progress
// in the print dialog's status box) and printed. False when a chart or the choices cannot be
// used, or a calculation is already running.
bool PrintQueuedGraphicEphemeris(int radix_id, int second_id, QPrinter& printer);

}  // namespace hy
