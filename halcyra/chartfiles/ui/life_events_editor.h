#pragma once
// "Life Events": the modal editor of one chart's life events, each a moment and place with a memo.
// It edits a copy; the opener stores an accepted list where it belongs.
#include <QDialog>
#include <QStringList>

#include <functional>
#include <string>

#include "halcyra/calc/chart_record.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace hy {

struct PlacePairState;

class LifeEventsEditor : public QDialog {
  Q_OBJECT
 public:
  explicit LifeEventsEditor(const EventList& events, QWidget* parent = nullptr);

  void SetChartName(const std::string& name);
  void SetEventPointer(int n);
  // True when the list was accepted and differs from the one handed in.
  bool Changed() const { return accepted_changed_; }
  const EventList& Events() const { return events_; }
  int CurrentEvent() const { return current_; }

  void AddNew();
  void DeleteEvent();
  void SortEvents();
  void ImportEvents();
  void ExportEvents();
  void EditComments();
  void Now();
  bool StepDate(int index, int step);
  void OpenPlaceDialog();
  void OpenZoneDialog();
  bool Save();
  // Writes the fields into event n; a field that fails its check leaves that part of the event.
  void StoreCurrentEvent(int n);

 public Q_SLOTS:
  void ShowLookupSuccess();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;

 private:
  void FillEventList(int line);
  void UpdateEventLine(int n);
  void SetEventFieldsEnabled(bool on);
  void LineClicked();
  void ShowEvent(int n);
  bool LeaveField(QObject* field, QWidget* to);
  bool EvaluateZone(bool store);
  void RunLookup(bool show_success);
  void ApplyRememberedPlace();
  // The place, country, zone and coordinate texts shown.
  QStringList PlaceTexts() const;
  // The place and country fields' state that decides what leaving either of them runs.
  PlacePairState PairState() const;

  EventList original_;
  EventList events_;
  int current_ = 0;
  // The zone or coordinates were typed over what the place gave.
  bool typed_over_ = false;
  bool place_changed_ = false;
  bool lookup_found_ = false;
  // The country text when the place field was last left or the pair last settled by leaving the
  // country ("" once the place field has the focus).
  std::string country_at_place_exit_;
  bool filling_ = false;
  bool accepted_changed_ = false;
  bool closing_asked_ = false;

  QListWidget* lstEvents_ = nullptr;
  QLineEdit* ChartName_ = nullptr;
  QLineEdit* ChartDate_ = nullptr;
  QLineEdit* ChartTime_ = nullptr;
  QComboBox* Placename_ = nullptr;
  QLineEdit* Country_ = nullptr;
  QLineEdit* TimezoneEntry_ = nullptr;
  QLineEdit* Latitude_ = nullptr;
  QLineEdit* Longitude_ = nullptr;
  QCheckBox* CheckAuto_ = nullptr;
  QLabel* lblLookupSuccess_ = nullptr;
  QPlainTextEdit* Memo_ = nullptr;
  QTimer* timLookup_ = nullptr;
  QPushButton* NowButton_ = nullptr;
  QPushButton* PlaceButton_ = nullptr;
  QPushButton* ZoneButton_ = nullptr;
  QPushButton* btnDel_ = nullptr;
  QPushButton* btnExport_ = nullptr;
  QPushButton* btnComments_ = nullptr;
  QPushButton* CancelButton_ = nullptr;
  QPushButton* OK_Command_ = nullptr;
  QList<QPushButton*> date_steps_;
};

// The file dialog of Import and Export (tests replace it): the chosen path, empty on Cancel.
void SetLifeEventsFileChooser(std::function<std::string(QWidget*, const std::string&)> chooser);

// The opening protocol: true (with `events` replaced) when the user accepted a changed list.
bool EditLifeEvents(QWidget* parent, const std::string& chart_name, EventList& events);

}  // namespace hy
