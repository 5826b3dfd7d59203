#pragma once
// "New Chart Data Entry" / "Edit Chart Data": the dialog in which the moment and place of a natal
// or event chart are typed. Each field is checked and rewritten in the display form when it loses
// the focus; OK and OK More cast the chart into the calculated-charts table. One program-wide
// window, hidden (never destroyed) between uses so that its fields carry over.
#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "halcyra/calc/chart_record.h"

class QComboBox;
class QLineEdit;
class QTimer;

namespace Ui {
class ChartEntryDialog;
}

class QRect;

namespace hy {

class ChartEntryDialog;
struct DriverHooks;
struct EntryPlaceFields;

// Program-wide values of chart entry.
int& EditedChart();              // the slot being edited; 0 for a new chart
EventList& EntryEvents();        // life events of the chart being entered
EventList& EventsExchange();     // the list handed to and from the life-events editor
bool& DialogCancelled();         // set before a modal editor, cleared by it when its result is taken
bool& NewChartUnsaved();         // the chart being stored exists in no chart file
bool& NowButtonGiveSecs();       // main setting: Now keeps the seconds
std::int16_t& LastEntryMonth();  // month and year shown when the date field got the focus
std::int16_t& LastEntryYear();

// The windows and services the dialog opens or tells, replaceable by tests and by windows built
// later. Unset entries do nothing, except the three place and zone dialogs, which open the real ones.
struct ChartEntryHooks {
  std::function<void(ChartEntryDialog&)> open_atlas;
  std::function<void(ChartEntryDialog&)> open_place_database;
  std::function<void(ChartEntryDialog&)> open_zone_dialog;
  // The life-events editor on EventsExchange() under the chart name; clears DialogCancelled() when
  // its list is to be taken.
  std::function<void(const std::string& chart_name)> edit_events;
  // The comments editor on the dialog's txtComment.
  std::function<void(ChartEntryDialog&)> edit_comments;
  // Task recording: whether it is on, and a Cast chart step for the record, its date and chart id.
  std::function<bool()> task_recording;
  std::function<void(const ChartRecord& record, int chart_id)> record_cast_step;
  // The chart database dialog is hidden after a new chart cast from its Edit without replacing.
  std::function<void()> hide_chart_database;
  // The main window refreshes its panel of the moment at the default place.
  std::function<void()> refresh_default_place_panel;
};
ChartEntryHooks& ChartEntryWindowHooks();

class ChartEntryDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ChartEntryDialog(QWidget* parent = nullptr);
  ~ChartEntryDialog() override;

  // Keeps the caller (activated again after OK) and shows the window; modal 1 = modal.
  void LaunchAndThenShowForm(int modal, QWidget* caller);
  void AddChartType(QComboBox* combo, int chart_type, int method);
  void SetCaptionNew();
  // A new chart starts unspecified (natal) whatever the window showed before; the name rule may
  // then set the event type until one is picked.
  void ResetEventType();
  // Looks the typed place and country up and, when found, fills the coordinates and time zone.
  void LookupPlaceOnEntryForm(bool& found);
  void SetCaptionEdit();
  // Copy and edit launches: a chart written into the fields.
  void FillChartEntryForm(const ChartRecord& record, const std::string& comment, const EventList& events);
  void FillEventEntryForm(const ChartDetails& details);
  // The moment and place fields, validated with messages; false (focus on the failing field) on
  // the first bad one.
  bool ReadEntryFormDetails(ChartDetails& details);
  bool ReadChartEntryForm(ChartRecord& record, std::string& comment);
  // The date and time alone, checked as ReadEntryFormDetails checks them (message, focus back).
  bool CheckMomentFields();
  // The date and time fields read, each refused with its message and the focus back in it.
  bool ReadMomentFields(std::int16_t& d, std::int16_t& m, std::int16_t& y, std::int16_t& cal, std::int16_t& h,
                        std::int16_t& mi, std::int16_t& s);
  // OK (close) and OK More (keep open).
  void AcceptChartEntry(bool close);

  // Button actions.
  void Now();
  // The zone the atlas gives the place in the fields at the present moment; false when the atlas is
  // off or does not know the place.
  bool AtlasZoneNow(float& hours, std::string& abbreviation) const;
  void Restore();
  // No taller than the screen leaves, so that OK can be reached at 800x600.
  void FitToScreen();
  void FitToScreen(const QRect& room);
  void SaveAsDefault();
  // Date arrows: index 0..2 in the order shown, step -1 or +1.
  bool StepDate(int index, int step);
  void OpenPlaceDialog();
  void OpenZoneDialog();
  void EditLifeEvents();
  void EditComments();
  void Cancel();
  // Shows the replace box (the chart database's Edit) unticked.
  void ShowReplaceBox();
  bool ReplaceBoxTicked() const;

  // The activation steps (also run when the window is shown).
  void ActivateEntry();
  void FillRecentPlacesCombo();

  bool place_changed() const { return place_changed_; }
  bool lookup_found() const { return lookup_found_; }
  int selected_place() const { return selected_place_; }
  QWidget* caller_form() const { return caller_form_; }

 public Q_SLOTS:
  void ShowLookupSuccess();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void Load();
  void FieldEntered(QObject* field);
  void FieldLeft(QObject* field, QWidget* to);
  bool LeaveName();
  bool LeaveDate();
  bool LeaveTime();
  bool LeaveLatitude();
  bool LeaveLongitude();
  bool EvaluateZone();
  void ReevaluateIfZoneStarts(const char* prefix1, const char* prefix2 = nullptr);
  void ApplyEventTypeRule();
  void PlaceEntered();
  void PlaceLeft(QWidget* to);
  void CountryLeft(QWidget* to);
  // `report`: a bad date or time shows its message; false while another field's check has its
  // message up (that field reports its own value).
  void PlaceListPick(bool report = true);
  void RunPlaceLookup();
  void SelectPlaceMatchingText();
  void TakeFocusBack(QLineEdit* field);
  EntryPlaceFields PlaceFields() const;
  void SetPlaceFields(const EntryPlaceFields& fields);
  int CastChart(const ChartRecord& record, const std::string& comment);

  std::unique_ptr<::Ui::ChartEntryDialog> ui_;
  QTimer* timLookup_ = nullptr;
  QPointer<QWidget> caller_form_;
  bool place_changed_ = false;
  // The zone or coordinates were typed (or the zone chosen) over what the place gave.
  bool typed_over_ = false;
  bool name_changed_ = false;
  // The event type was set by the window itself (Now, the name rule, a new chart), not picked: at
  // OK it follows the name as it then stands.
  bool event_type_auto_ = false;
  bool setting_event_type_ = false;
  void SetEventTypeAutomatically(int type);
  bool reactivate_ = true;
  bool lookup_found_ = false;
  bool date_filled_ = false;
  int selected_place_ = -1;  // list entry of the place combo picked (0-based); -1 none
  bool place_typed_ = false;  // the place name was typed since the field was entered
  std::string country_at_place_exit_;
  std::string lookup_warning_;
  std::string lookup_warning_title_;
  QPointer<QWidget> failed_field_;  // the field whose check failed last, until its text changes
};

// The one program-wide window (created on first use) and its reset for tests.
ChartEntryDialog& ChartEntryWindow();
void ResetChartEntryWindow();

// Fills the calculation driver's hooks that belong here: the replace box, the dialog's state after
// a replacing save, and saving to chart files. Start-up composes them with the other hooks.
void AddChartEntryDriverHooks(DriverHooks& hooks);

}  // namespace hy
