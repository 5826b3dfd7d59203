#pragma once
// "Time Zone Tables" (choose, add, edit, delete and dump zone-history tables) and "Edit Time Zone
// Table" (one table's description, continuation and change entries). Both hand the table number
// through ZoneTableNumber().
#include <QDialog>

#include <functional>
#include <string>
#include <vector>

#include "halcyra/entry/zone_table.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QPushButton;

namespace hy {

struct ZoneTableHooks {
  // Shows the editor for ZoneTableNumber() (0 = a new table); by default a modal ZoneEditDialog.
  std::function<void()> edit_table;
  // The time-zone dialog opened by the editor's "..." button.
  std::function<void(QWidget* caller)> time_zone;
};
ZoneTableHooks& ZoneTableDialogHooks();

class ZoneTableDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ZoneTableDialog(QWidget* parent = nullptr);

  void FillList(std::int32_t select_number);
  void SelectClicked();
  void EditClicked();
  void NewClicked();
  void DeleteClicked();
  void DumpTables();
  // Item data (table number) of the selected line, -1 when none.
  std::int32_t SelectedNumber() const;
  bool SelectLine(std::int32_t number);

  QListWidget* List1 = nullptr;
  QPushButton* btnSelect = nullptr;
  QPushButton* btnEdit = nullptr;
  QPushButton* btnDelete = nullptr;
  QPushButton* btnNew = nullptr;
  QPushButton* btnQuit = nullptr;

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

class ZoneEditDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ZoneEditDialog(QWidget* parent = nullptr);

  // The four texts of an entry: date, time, zone, offset.
  std::vector<std::string> FormatZoneEntry(const ZoneChangeRecord& entry) const;
  bool ReadZoneEntryFields(ZoneChangeRecord& out);
  // Stores the fields into the current entry; false when a field is bad (reported).
  bool StoreCurrentZoneEntry();
  // Sorts the entries by date (stable); true when their order changed.
  bool SortZoneEntries();
  void SelectEntry(int index);
  // An entry field left: the entry is stored and the field rewritten; false when it cannot be
  // stored (said in a box), the fields then showing the stored entry again.
  bool FieldLeft(QLineEdit* field);
  void AddEntry();
  void DeleteEntry();
  void VerifyToggled(bool ticked);
  void NextTableChosen(int row);
  void ZoneButtonClicked();
  // Save: true when the table was saved and the window closed.
  bool SaveClicked();

  const ZoneTableHeader& header() const { return header_; }
  const std::vector<ZoneChangeRecord>& entries() const { return entries_; }
  int current() const { return current_; }

  QLineEdit* txtDesc = nullptr;
  QComboBox* cmbTables = nullptr;
  QCheckBox* chkVerify = nullptr;
  QTreeWidget* List1 = nullptr;  // the entries in four columns: date, time, zone, offset
  QLineEdit* txtDate = nullptr;
  QLineEdit* txtTime = nullptr;
  QLineEdit* TimezoneEntry = nullptr;
  QPushButton* btnZone = nullptr;
  QPushButton* btnAdd = nullptr;
  QPushButton* btnDelete = nullptr;
  QPushButton* btnSort = nullptr;
  QPushButton* btnSave = nullptr;
  QPushButton* btnCancel = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void RebuildList();
  void SetRow(QTreeWidgetItem* item, const ZoneChangeRecord& e) const;
  void SetCurrentRow(int row);

  ZoneTableHeader header_;
  std::vector<ZoneChangeRecord> entries_;
  std::vector<ZoneNameRecord> names_;
  std::string loaded_description_;
  int current_ = -1;  // 0-based index of the entry the fields show
  int default_month_ = 1;
  int default_year_ = 0;
  bool selecting_ = false;
  bool zone_left_by_keys_ = false;  // the zone field was last left by Tab or Shift+Tab
};

// Shows "Time Zone Tables" modally with a caption; ZoneTableNumber() carries the table in and out.
void ShowZoneTableDialog(const std::string& caption);

}  // namespace hy
