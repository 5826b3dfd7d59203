#pragma once
// "Subsidiary Chart Data Entry": one modeless window shared by the families of subsidiary charts
// (progressions, directions and transits; harmonics and transforms; locality; Vedic). The main
// window's Chart menu sets the family, sets the window up and shows it; OK and Apply turn its
// fields into a SubsidiaryRequest and make one chart per selected base chart.
#include <QDialog>
#include <functional>
#include <memory>
#include <cstdint>
#include <string>
#include <vector>

#include "halcyra/foundation/ui/one_run_at_a_time.h"
class QGroupBox;
class QRadioButton;
class QScrollArea;

namespace Ui {
class SubsidiaryDialog;
}

namespace hy {

struct ChartDetails;
struct EntryPlaceFields;

// The family the window is set up for (a ChartType code: 2, 6, 14 or 16 here).
int& SubsidiaryKind();
// The list entry last chosen per family (ChartType 1..18), kept in "HYSettings.ini".
int* SelectedMethods();

// What the window asks of the windows around it; unset entries do nothing / cancel.
class ReturnOptionsWindow;
struct SubsidiaryDialogHooks {
  // The main window's current chart row (0-based, -1 none).
  std::function<int()> current_list_row;
  // The main window's selection: how many rows, and whether row (from 1) is one of them.
  std::function<int()> main_selection_count;
  std::function<bool(int row)> main_row_selected;
  // Runs the advanced return options window modally; true on OK (unset: the window's own exec).
  std::function<bool(class ReturnOptionsWindow& window)> run_return_options;
  // The life-event picker of a chart slot, shown modally: the chosen event's number (from 1), or 0
  // when the user cancelled. The picker may edit and store the chart's events. Unset: the events
  // button drops down the window's own event list.
  std::function<int(QWidget* parent, int slot)> choose_life_event;
};
SubsidiaryDialogHooks& SubsidiaryDialogWindowHooks();

class SubsidiaryDialog : public QDialog {
  Q_OBJECT

 public:
  explicit SubsidiaryDialog(QWidget* parent = nullptr);
  ~SubsidiaryDialog() override;

  // Prepares the window for SubsidiaryKind(): caption, frames, method list, remembered entry.
  void SetupSubsidEntry();
  void ChartListClick();
  void MethodListClick();
  // OK (keep_open false) and Apply (true).
  void CreateSubsidiaryChart(bool keep_open);
  // The combined-chart steps of OK and Apply: compatibility checks, then one chart of all selected.
  void CreateCombinedChart(bool keep_open);
  void Now();
  void SetMultiplierCode(int code);
  // The date arrows: field 0..2 in the order shown, step -1 or +1.
  bool StepDate(int index, int step);
  // The number box's spin: -1 down (whole number, at least 2 for harmonics), +1 up (at most 9999).
  void StepNumber(int step);
  // Rebuilds the base-chart list from the calculated-charts list.
  void RefillChartList();
  // Activation of the combined family: two charts selected in the main window are selected here.
  void MirrorMainSelection();
  bool EvaluateZone();
  void SaveSelectedMethods();
  void RestoreSelectedMethods();

  // Place lookup of the typed place and country; true when found (fields filled).
  bool LookupPlace();
  // The remembered places listed under the place field, the typed place kept.
  void FillRecentPlacesCombo();
  // Remembered place n (from 1) applied with the moment the date and time fields give.
  void PlaceListPick(int n);
  // A looked-up or picked place shown in the place, country, coordinate and zone fields, the zone
  // no longer the user's own.
  void ShowPlaceFields(const EntryPlaceFields& fields);
  // Fills the moment and place fields from life event n (from 1) of the focused base chart.
  void ApplyLifeEvent(int n);
  // The events button: the life-event picker for the focused base chart, then its choice applied.
  void ChooseLifeEvent();

  ::Ui::SubsidiaryDialog* ui() const { return ui_.get(); }

 public Q_SLOTS:
  // Shows "Lookup successful" for a second (also called by the Place Database).
  void ShowLookupSuccess();

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void reject() override;

 private:
  void ApplyLocationOption(bool natal);
  // With "Auto DST" ticked, the zone in the field is the atlas's for the frame's place at the shown
  // moment, unless the user typed a mean or apparent local time (which keeps no daylight saving).
  bool FollowsDaylightSaving() const;
  // True when choosing a base chart puts its own moment into the frame (the rising and setting,
  // the locality and most lunar entries at the natal place).
  bool StartsFromBaseChartMoment() const;
  void FollowDaylightSaving();
  // Tells the moment of `d` (its date and time in its zone) in the zone the atlas gives its place
  // then, the date and time moved with it; `d` stays as it is when the atlas does not know the place.
  void TellInZoneOfPlace(ChartDetails& d);
  void SetFrameEventState(bool enabled);
  void SetFrameEventLocationState(bool enabled);
  void FillPairs();
  void ShowBaseChartDetails(bool suits);
  // The details' height: all their lines, or what the screen leaves when it is too low for them.
  // `laid_out`: the layout is up to date (it is measured as it stands, not asked to lay out again).
  void FitDetailsToScreen(bool laid_out);
  std::unique_ptr<::Ui::SubsidiaryDialog> ui_;
  bool FieldLeft(QObject* field, QWidget* to);
  bool setup_complete_ = false;
  bool place_changed_ = false;
  bool zone_typed_ = false;  // the zone field holds what the user typed, not a zone the window set
  bool mirroring_ = false;
  bool skip_activation_ = false;
  // The time the time field showed when it got the focus: a time left changed is no longer the event's.
  int time_at_focus_[3] = {-1, -1, -1};
  bool event_applied_ = false;  // the moment and place shown came from a life event  // a field's check is showing its message
  bool activation_done_ = false;
  // The present has been put into the moment fields since the window was made.
  bool present_taken_ = false;
  int multiplier_code_ = 0;
  bool rise_visual_ = true;  // the rise/set horizon last chosen
  bool prenatal_female_ = false;  // the subject's sex the prenatal family showed last
  int sex_frame_family_ = 0;      // which family's choice the shared option frame holds (8 or 9)
  // Which return a return search finds (shown for the returns family only).
  ::QGroupBox* ret_frame_ = nullptr;
  ::QRadioButton* option_current_ = nullptr;
  ::QRadioButton* option_nearest_ = nullptr;
  ::QRadioButton* option_next_ = nullptr;
  // Holds the base chart's details, which scroll on a screen too low for them.
  ::QScrollArea* details_scroll_ = nullptr;
  ReturnOptionsWindow* return_options_ = nullptr;
  // The advanced options window was confirmed: the next creation takes its choices.
  bool advanced_confirmed_ = false;
  bool advanced_keep_open_ = false;
  std::vector<std::int16_t> listed_ids_;
  // A return or epoch search lets events pass: OK or Apply pressed meanwhile waits for it (and
  // is dropped when the search's OK has hidden the window).
  OneRunAtATime work_;
};

// The one window of the program, created on first use.
SubsidiaryDialog& SubsidEntry();
// The Chart menu commands: set the family, set the window up, show it modeless.
void ShowSubsidiaryDialog(int kind, QWidget* parent);

}  // namespace hy
