#pragma once
// "Place Database": browses, edits, adds, finds and deletes the places of the current place file,
// assigns zone-history tables, copies places to another file, and hands the chosen place to the
// window that opened it.
//
// How a caller takes a place: it stores its window name in PlaceCallerName() and shows the dialog
// (OpenPlaceDatabase). On Select the dialog writes the place into that window's controls of the
// shared names (Placename, Country, TimezoneEntry, Latitude, Longitude), with the zone in force at
// the window's ChartDate/ChartTime, calls its ShowLookupSuccess slot when it has one, and emits
// PlaceChosen with the same place. LastChosenPlace() keeps it for callers that prefer to read it.
#include <QDialog>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "halcyra/entry/atlas_place_record.h"

class QLineEdit;
class QTreeWidget;
class QPushButton;
class QRadioButton;
class QGroupBox;

namespace hy {

// The dialogs the Place Database opens, replaceable so that tests (and windows not built yet) can
// answer them.
struct PlaceDbHooks {
  // "Find Place": the text entered, empty when cancelled.
  std::function<std::string()> find_text;
  // The zone-table dialog, shown with a caption; it reads and leaves ZoneTableNumber().
  std::function<void(const std::string& caption)> zone_tables;
  // The file-management dialog for place files: the chosen name without extension, empty when
  // cancelled.
  std::function<std::string()> choose_place_file;
  // The copy dialog.
  std::function<void()> copy_places;
  // The time-zone dialog for the zone field.
  std::function<void(QWidget* caller, const std::string& zone_text)> time_zone;
  // Makes a place the second favourite (the preferences dialog's caller); by default
  // RememberPlace(place, 0, 2).
  std::function<void(const PlaceRecord&)> remember_favourite;
  // The receiving window of a caller name; by default the top-level window of that object name.
  std::function<QWidget*(const std::string& name)> find_caller;
};
PlaceDbHooks& PlaceDatabaseHooks();

class PlaceDatabaseDialog : public QDialog {
  Q_OBJECT
 public:
  explicit PlaceDatabaseDialog(QWidget* parent = nullptr);

  void LoadPlaceFile();
  void PlaceDbShowRecord();
  void PlaceDbSaveRecord();

  // Button actions (public so other windows and tests can drive them).
  void NewClicked();
  void EnterClicked();
  void CancelClicked();
  void SelectAll(bool all);
  void SetNameOrder(bool country_first);
  void FindClicked();
  void TableClicked();
  void ZoneClicked();
  void DeleteClicked();
  void FileClicked();
  void SelectClicked();
  // The list-click action (also run after bulk selections).
  void ListClicked();
  // Lost-focus handling of one of the five fields.
  void FieldLeft(QLineEdit* field);
  void FieldEntered(QLineEdit* field);

  // The selected list positions (0-based).
  std::set<int> SelectedPositions() const;
  bool changed() const { return changed_; }
  bool new_record() const { return new_record_; }

  QTreeWidget* Places = nullptr;  // the place list in two columns (place and country, in the name order)
  QLineEdit* Placename = nullptr;
  QLineEdit* Country = nullptr;
  QLineEdit* TimezoneEntry = nullptr;
  QLineEdit* Latitude = nullptr;
  QLineEdit* Longitude = nullptr;
  QLineEdit* FileName = nullptr;
  QLineEdit* Records = nullptr;
  QLineEdit* SelRecs = nullptr;
  QGroupBox* NameOrder = nullptr;
  QRadioButton* FirstLast = nullptr;
  QRadioButton* LastLast = nullptr;
  QPushButton* OKButton = nullptr;
  QPushButton* EnterButton = nullptr;
  QPushButton* AddButton = nullptr;
  QPushButton* ZoneButton = nullptr;
  QPushButton* btnZTable = nullptr;
  QPushButton* PurgeButton = nullptr;
  QPushButton* CopyButton = nullptr;
  QPushButton* FindButton = nullptr;
  QPushButton* ClearButton = nullptr;
  QPushButton* AllButton = nullptr;
  QPushButton* FileButton = nullptr;
  QPushButton* CancelButton = nullptr;

 Q_SIGNALS:
  // The place handed to the caller by Select, with the caller's name.
  void PlaceChosen(const hy::PlaceRecord& place, const QString& caller);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void reject() override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  bool CheckFields(bool& uses_table, std::int32_t& table);
  void FillPlaceColumns(const std::vector<std::string>& lines, bool country_first);
  void ShowZoneLock();
  void SelectOnly(int position);
  int CurrentPosition() const;

  bool changed_ = false;
  bool new_record_ = false;
  bool list_clicks_handled_ = false;
  std::string entry_text_;
};

// The one program-wide window (created on first use) and its reset for tests.
PlaceDatabaseDialog& PlaceDatabaseWindow();
void ResetPlaceDatabaseWindow();

// Opens the dialog for a caller: PlaceCallerName = caller_name, then shown modally.
void OpenPlaceDatabase(const std::string& caller_name);

// The place the last Select handed over.
PlaceRecord& LastChosenPlace();

}  // namespace hy
