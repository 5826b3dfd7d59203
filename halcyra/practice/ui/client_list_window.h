#pragma once
// "Client List": every client of the practice in a sortable list, the hub from which clients are
// made, opened, deleted, mailed, exported (comma-separated or vCard) and imported from contact files
// or the chart database, and from which the
// Appointment Manager's client pick is answered.
#include <QDialog>

#include <cstdint>

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace hy {

class ClientRecordClass;

class ClientListWindow : public QDialog {
  Q_OBJECT
 public:
  explicit ClientListWindow(QWidget* parent = nullptr);

  ClientRecordClass* SelectedClient() const;
  void SelectClientByID(std::int32_t id, bool clear_first);
  void ScrollToClientID(std::int32_t id);
  // Redraws the client's row, or adds it when it has none.
  void RefreshClient(std::int32_t id, bool do_selection);
  void RefreshClientList();
  void RefreshButtons();

  // Buttons.
  void NewClient();
  void DeleteClients();
  void EmailClients();
  void SelectAll();
  void ExportList();
  void ImportCharts();
  // "Import CSV": the contact import (comma-separated or vCard files).
  void ImportContacts();

  QTreeWidget* List() const { return lvClients_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FillRow(QTreeWidgetItem* row, const ClientRecordClass& client) const;
  QTreeWidgetItem* RowOf(std::int32_t id) const;
  void SelectRow(QTreeWidgetItem* row, bool scroll, bool clear_first);
  void ShowCount();
  void Resort();
  void HeaderClicked(int column);
  void SelectionChanged();
  void RowClicked(QTreeWidgetItem* row);
  void OpenSelectedInDetails();
  void ShowCheckboxes(bool on);
  void CheckChanged(QTreeWidgetItem* row);

  QTreeWidget* lvClients_ = nullptr;
  QLabel* lblClients_ = nullptr;
  QCheckBox* chkMultiSelect_ = nullptr;
  QPushButton* btnClientDelete_ = nullptr;
  QPushButton* btnEmailClients_ = nullptr;
  int sort_key_ = 0;  // the column the rows are ordered by (3 = the birth-date key)
  Qt::SortOrder sort_order_ = Qt::AscendingOrder;
  bool syncing_checks_ = false;
  bool placed_ = false;
};

}  // namespace hy
