/*
 * Lists the practice's clients in a sortable tree and runs deletion, email, export and details on
 * the selected rows. Each row carries its client's ID, and records are looked up by that ID, so
 * sorting can move rows freely. The selection decides what an action works on. Optional checkboxes
 * mirror it in both directions, with syncing_checks_ stopping one side's update from triggering
 * the other. A selection change also feeds the details window while that is shown, and a click can
 * hand a client to a waiting Appointment Manager. Text changes and new rows need Resort
 * afterwards, because the tree is not set to sort itself.
 */
#include "halcyra/practice/ui/client_list_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <vector>

#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/ui/file_dialogs.h"
#include "halcyra/chartfiles/ui/chart_database_dialog.h"
#include "halcyra/foundation/mail_service.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/ui/window_services.h"
#include "halcyra/practice/appointment_records.h"
#include "halcyra/practice/client_records.h"
#include "halcyra/practice/contact_import.h"
#include "halcyra/practice/practice_store.h"
#include "halcyra/practice/ui/appointments_manager_window.h"
#include "halcyra/practice/ui/client_details_window.h"
#include "halcyra/practice/ui/import_contact_window.h"
#include "halcyra/practice/ui/practice_windows.h"

namespace hy {
namespace {

// Serves as object name and as the key for the saved window placement, so saving and restoring
// must use the same string.
constexpr const char* kWindowName = "frmClients";
constexpr int kIdRole = Qt::UserRole;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Gives 0 for a null row, the same value as a row that never had an ID stored.
std::int32_t RowId(const QTreeWidgetItem* row) { return row ? row->data(0, kIdRole).toInt() : 0; }

}  // namespace

// Builds the form, wires it and fills it. RefreshClientList comes last because it uses the count
// label, the checkbox option and the Delete and Email buttons, which must exist by then.
ClientListWindow::ClientListWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(kWindowName);
  setWindowTitle("Client List");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setWindowFlag(Qt::WindowMinMaxButtonsHint, true);

  lblClients_ = new QLabel(this);
  lblClients_->setObjectName("lblClients");
  lblClients_->setAlignment(Qt::AlignCenter);
  lvClients_ = new QTreeWidget(this);
  lvClients_->setObjectName("lvClients");
  lvClients_->setColumnCount(4);
  lvClients_->setHeaderLabels({"Lastname", "Firstname", "Birthday", "BirthdayKey"});
  // Column 3 holds the sort text for birthdays and is never shown. HeaderClicked sends clicks on
  // the visible Birthday column to it.
  lvClients_->setColumnHidden(3, true);
  lvClients_->setRootIsDecorated(false);
  lvClients_->setUniformRowHeights(true);
  lvClients_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lvClients_->setAllColumnsShowFocus(true);
  lvClients_->header()->setSectionsClickable(true);
  lvClients_->header()->setSortIndicatorShown(true);
  lvClients_->header()->setStretchLastSection(false);
  for (int c = 0; c < 3; ++c) lvClients_->header()->setSectionResizeMode(c, QHeaderView::Stretch);
  chkMultiSelect_ = new QCheckBox("Show Checkboxes", this);
  chkMultiSelect_->setObjectName("chkMultiSelect");

  auto* actions = new QGroupBox("Client Actions", this);
  actions->setObjectName("Frame3");
  auto* grid = new QGridLayout(actions);
  auto button = [&](const char* name, const char* caption, int row, int column) {
    auto* b = new QPushButton(caption, actions);
    b->setObjectName(name);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press one
    // of them instead of opening the selected client through keyPressEvent.
    b->setAutoDefault(false);
    grid->addWidget(b, row, column);
    return b;
  };
  QPushButton* add = button("btnAddClient", "New", 0, 0);
  btnClientDelete_ = button("btnClientDelete", "Delete", 0, 1);
  btnEmailClients_ = button("btnEmailClients", "Email", 0, 2);
  QPushButton* select_all = button("btnSelectAll", "Select All", 0, 3);
  QPushButton* csv = button("btnClientImport", "Import CSV", 1, 0);
  QPushButton* export_list = button("btnExport", "Export List", 1, 1);
  QPushButton* charts = button("btnImportCharts", "Import Charts", 1, 2);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblClients_);
  layout->addWidget(lvClients_, 1);
  layout->addWidget(chkMultiSelect_);
  layout->addWidget(actions);

  connect(add, &QPushButton::clicked, this, &ClientListWindow::NewClient);
  connect(btnClientDelete_, &QPushButton::clicked, this, &ClientListWindow::DeleteClients);
  connect(btnEmailClients_, &QPushButton::clicked, this, &ClientListWindow::EmailClients);
  connect(select_all, &QPushButton::clicked, this, &ClientListWindow::SelectAll);
  connect(export_list, &QPushButton::clicked, this, &ClientListWindow::ExportList);
  connect(csv, &QPushButton::clicked, this, &ClientListWindow::ImportContacts);
  connect(charts, &QPushButton::clicked, this, &ClientListWindow::ImportCharts);
  connect(chkMultiSelect_, &QCheckBox::toggled, this, &ClientListWindow::ShowCheckboxes);
  connect(lvClients_->header(), &QHeaderView::sectionClicked, this, &ClientListWindow::HeaderClicked);
  connect(lvClients_, &QTreeWidget::itemSelectionChanged, this, &ClientListWindow::SelectionChanged);
  connect(lvClients_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* row) { RowClicked(row); });
  connect(lvClients_, &QTreeWidget::itemDoubleClicked, this, [this] { OpenSelectedInDetails(); });
  connect(lvClients_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* row) { CheckChanged(row); });

  resize(460, 440);
  FormMinMaxHook(this, 420, 380, 0, 0);
  RefreshClientList();
}

// ---- Rows ----

void ClientListWindow::FillRow(QTreeWidgetItem* row, const ClientRecordClass& client) const {
  row->setText(0, Q(client.Lastname));
  row->setText(1, Q(client.Firstname));
  const KVDateTimeClass* birth = client.Birthday();
  row->setText(2, birth ? Q(birth->LocalDateString()) : QString());
  row->setText(3, birth ? Q(birth->UniformDateString()) : QString());
  row->setData(0, kIdRole, client.ID);
}

// Searches row by row, since positions change with each sort. Returns null when no row has the ID.
QTreeWidgetItem* ClientListWindow::RowOf(std::int32_t id) const {
  for (int i = 0; i < lvClients_->topLevelItemCount(); ++i) {
    if (RowId(lvClients_->topLevelItem(i)) == id) return lvClients_->topLevelItem(i);
  }
  return nullptr;
}

void ClientListWindow::ShowCount() {
  lblClients_->setText("Clients (" + QString::number(lvClients_->topLevelItemCount()) + ")");
}

// Sorts by the remembered key and direction. When the key is the hidden column 3, the arrow goes
// on column 2, the birthday column the user sees.
void ClientListWindow::Resort() {
  lvClients_->sortItems(sort_key_, sort_order_);
  lvClients_->header()->setSortIndicator(sort_key_ == 3 ? 2 : sort_key_, sort_order_);
}

// A click on the current key reverses the direction, and a new key starts ascending. For example,
// with the key at 0, a click on Birthday (column 2) sets key 3 ascending, and a second click finds
// key 3 again and turns it descending.
void ClientListWindow::HeaderClicked(int column) {
  const int key = column == 2 ? 3 : column;
  if (key == sort_key_) {
    sort_order_ = sort_order_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
  } else {
    sort_key_ = key;
    sort_order_ = Qt::AscendingOrder;
  }
  Resort();
}

// Rebuilds all rows from the client store, which drops the selection and all ticks.
void ClientListWindow::RefreshClientList() {
  // Without the block, clearing and filling would run SelectionChanged and CheckChanged on a
  // half-built list. As no signal gets through, RefreshButtons has to be called by hand below.
  const QSignalBlocker block(lvClients_);
  lvClients_->clear();
  ClientListClass& clients = Clients();
  // The client store counts from 1, so the last index is Count() itself.
  for (int i = 1; i <= clients.Count(); ++i) {
    auto* row = new QTreeWidgetItem(lvClients_);
    FillRow(row, *clients.Client(i));
    if (chkMultiSelect_->isChecked()) row->setCheckState(0, Qt::Unchecked);
  }
  Resort();
  lvClients_->clearSelection();
  lvClients_->setCurrentItem(nullptr);
  RefreshButtons();
  ShowCount();
}

// Brings one client's row up to date, or adds it if the list lacks it. An ID without a record is
// ignored, and an existing row is not removed then.
void ClientListWindow::RefreshClient(std::int32_t id, bool do_selection) {
  const ClientRecordClass* client = Clients().ClientByID(id);
  if (!client) return;
  if (QTreeWidgetItem* row = RowOf(id)) {
    FillRow(row, *client);
    Resort();
    if (!do_selection || row->isSelected()) {
      lvClients_->scrollToItem(row);
    } else {
      // An existing row joins the current selection, whereas a newly added one, further down,
      // replaces it.
      SelectRow(row, true, false);
    }
    return;
  }
  auto* row = new QTreeWidgetItem(lvClients_);
  FillRow(row, *client);
  if (chkMultiSelect_->isChecked()) row->setCheckState(0, Qt::Unchecked);
  Resort();
  if (do_selection) {
    SelectRow(row, true, true);
  } else {
    lvClients_->scrollToItem(row);
  }
  ShowCount();
}

// Selects a row, adding to the selection unless clear_first is set, and shows its client in an
// open details window.
void ClientListWindow::SelectRow(QTreeWidgetItem* row, bool scroll, bool clear_first) {
  if (clear_first) {
    // The guard covers only the clearing. It must be off again before the row is selected, so that
    // SelectionChanged can tick the new row's checkbox.
    syncing_checks_ = true;
    lvClients_->clearSelection();
    if (chkMultiSelect_->isChecked()) {
      for (int i = 0; i < lvClients_->topLevelItemCount(); ++i) {
        lvClients_->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
      }
    }
    syncing_checks_ = false;
  }
  // The Select flag adds the row to the selection. The default command would drop the other
  // selected rows.
  lvClients_->setCurrentItem(row, 0, QItemSelectionModel::Select);
  row->setSelected(true);
  RefreshButtons();
  // Loads by this row explicitly, because no selection signal comes when the row was selected
  // already.
  if (ClientDetailsShown()) ClientDetailsForm().LoadClientData(RowId(row), false);
  if (scroll) lvClients_->scrollToItem(row);
}

void ClientListWindow::SelectClientByID(std::int32_t id, bool clear_first) {
  if (QTreeWidgetItem* row = RowOf(id)) SelectRow(row, true, clear_first);
}

void ClientListWindow::ScrollToClientID(std::int32_t id) {
  if (QTreeWidgetItem* row = RowOf(id)) lvClients_->scrollToItem(row);
}

// Prefers the current row, but only if it is selected, since a Ctrl+click can deselect a row and
// still leave it current. Otherwise the first selected row counts. Returns null when nothing is
// selected or the ID has no record.
ClientRecordClass* ClientListWindow::SelectedClient() const {
  const QList<QTreeWidgetItem*> rows = lvClients_->selectedItems();
  QTreeWidgetItem* row = lvClients_->currentItem();
  if (!row || !row->isSelected()) row = rows.isEmpty() ? nullptr : rows.front();
  return row ? Clients().ClientByID(RowId(row)) : nullptr;
}

void ClientListWindow::RefreshButtons() {
  const bool any = !lvClients_->selectedItems().isEmpty();
  btnClientDelete_->setEnabled(any);
  btnEmailClients_->setEnabled(any);
}

// ---- List events ----

void ClientListWindow::SelectionChanged() {
  if (chkMultiSelect_->isChecked() && !syncing_checks_) {
    syncing_checks_ = true;
    for (int i = 0; i < lvClients_->topLevelItemCount(); ++i) {
      QTreeWidgetItem* row = lvClients_->topLevelItem(i);
      row->setCheckState(0, row->isSelected() ? Qt::Checked : Qt::Unchecked);
    }
    syncing_checks_ = false;
  }
  RefreshButtons();
  const ClientRecordClass* client = SelectedClient();
  if (client && ClientDetailsShown()) ClientDetailsForm().LoadClientData(client->ID, false);
}

void ClientListWindow::RowClicked(QTreeWidgetItem* row) {
  // The Appointment Manager waits for the client of a new appointment.
  if (!row || !AppointmentsManagerShown()) return;
  AppointmentsManagerWindow& manager = AppointmentsManagerForm();
  if (!manager.AwaitingClient()) return;
  manager.SetClient(RowId(row));
  ShowAndActivate(&manager);
}

// Copies one checkbox to the selection. The tree reports text changes through the same signal, so
// this also runs after FillRow, where it merely sets the selection to match the tick again.
void ClientListWindow::CheckChanged(QTreeWidgetItem* row) {
  if (syncing_checks_ || !chkMultiSelect_->isChecked()) return;
  syncing_checks_ = true;
  row->setSelected(row->checkState(0) == Qt::Checked);
  syncing_checks_ = false;
  RefreshButtons();
}

// Loads without force, so opening the client already shown does not reload the form.
void ClientListWindow::OpenSelectedInDetails() {
  const ClientRecordClass* client = SelectedClient();
  if (!client) return;
  ClientDetailsWindow& details = ClientDetailsForm();
  ShowAndActivate(&details);
  details.LoadClientData(client->ID, false);
}

// Switching on ticks the rows already selected, and switching off leaves the selection as it was.
void ClientListWindow::ShowCheckboxes(bool on) {
  syncing_checks_ = true;
  for (int i = 0; i < lvClients_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = lvClients_->topLevelItem(i);
    if (on) {
      row->setCheckState(0, row->isSelected() ? Qt::Checked : Qt::Unchecked);
    } else {
      // Clearing the role removes the box itself. Setting it to Unchecked would leave an empty box
      // in the row.
      row->setData(0, Qt::CheckStateRole, QVariant());
    }
  }
  syncing_checks_ = false;
  if (QTreeWidgetItem* row = lvClients_->currentItem()) lvClients_->scrollToItem(row);
  RefreshButtons();
}

// ---- Buttons ----

void ClientListWindow::NewClient() {
  ClientDetailsWindow& details = ClientDetailsForm();
  ShowAndActivate(&details);
  details.Clear();
}

// Deletes the selected clients with their appointments after a confirmation, then brings the other
// open windows in line. The question names a single client but only counts several, as in "the 3
// selected clients".
void ClientListWindow::DeleteClients() {
  const QList<QTreeWidgetItem*> rows = lvClients_->selectedItems();
  if (rows.isEmpty()) {
    ShowMessage("Delete: No clients are selected", kMbIconInformation, "Delete Clients");
    return;
  }
  std::string what;
  if (rows.size() == 1) {
    const ClientRecordClass* client = Clients().ClientByID(RowId(rows.front()));
    what = "client " + (client ? client->FullName() : std::string());
  } else {
    what = "the " + std::to_string(rows.size()) + " selected clients";
  }
  if (ShowMessage("Do you want to DELETE forever " + what +
                      " from your client list (along with all associated appointments)?",
                  kMbYesNo | kMbIconQuestion, "DELETE - confirmation") != kIdYes) {
    return;
  }
  ClientListClass& clients = Clients();
  AppointmentListClass& appointments = AppointmentList();
  // Runs from the bottom up, so deleting row 5 does not shift rows 4 to 0, which are still to be
  // visited.
  for (int i = lvClients_->topLevelItemCount() - 1; i >= 0; --i) {
    QTreeWidgetItem* row = lvClients_->topLevelItem(i);
    if (!row->isSelected()) continue;
    clients.DeleteClient(RowId(row));
    appointments.DeleteClientAppointments(RowId(row));
    // Deleting the item takes it out of the tree. It comes last because both calls above read the
    // ID from it.
    delete row;
  }
  // Both files are rewritten; each save reports its own failure.
  clients.SaveClients();
  appointments.SaveAppointments();
  ShowCount();
  RefreshButtons();
  if (ClientDetailsWindow* details = ExistingClientDetails()) {
    // ID 0 means a new client is being entered, and that entry is kept. The form is emptied only
    // if its own client was among those deleted.
    if (details->ClientID() > 0 && !clients.ClientByID(details->ClientID())) details->Clear();
  }
  if (AppointmentsManagerShown()) AppointmentsManagerForm().UpdateAppointmentList(true);
}

// Starts one mail to all selected clients, each as a BCC entry so that they do not see each
// other's addresses. Clients without an address are skipped: of 3 selected with one lacking it, 2
// entries remain. A message appears only if no entry is left.
void ClientListWindow::EmailClients() {
  if (lvClients_->topLevelItemCount() == 0) return;
  const QList<QTreeWidgetItem*> rows = lvClients_->selectedItems();
  std::string recipients;
  for (QTreeWidgetItem* row : rows) {
    const ClientRecordClass* client = Clients().ClientByID(RowId(row));
    if (client && !client->Email.empty()) recipients += "BCC:" + client->Email + ";";
  }
  if (!recipients.empty()) {
    SendMailTo("", "Dear customers,", "", recipients);
    return;
  }
  ShowMessage(rows.isEmpty() ? "No clients selected" : "No selected clients have email addresses.",
              kMbIconInformation, "Email Clients");
}

void ClientListWindow::SelectAll() {
  // Without the guard, each newly selected row would make SelectionChanged go through all
  // checkboxes again, which for 100 rows means 10,000 updates.
  syncing_checks_ = true;
  for (int i = 0; i < lvClients_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = lvClients_->topLevelItem(i);
    if (chkMultiSelect_->isChecked()) row->setCheckState(0, Qt::Checked);
    row->setSelected(true);
  }
  syncing_checks_ = false;
  RefreshButtons();
}

void ClientListWindow::ExportList() {
  // csv first: a name typed without an extension becomes a .csv file.
  const QString csv_filter = "CSV or Text files (*.csv *.txt)";
  const QString vcard_filter = "vCard address book (*.vcf)";
  // Goes in as the preselected filter and is read again after the dialog to learn which one the
  // user picked.
  std::string chosen_filter = csv_filter.toStdString();
  const QString path = QString::fromStdString(AskSaveFileName(this, "Export to CSV", FolderPath(kFolderReports),
                                                              "HYContacts.csv",
                                                              (csv_filter + ";;" + vcard_filter).toStdString(),
                                                              &chosen_filter));
  if (path.isEmpty()) return;
  // Either the filter or the extension is enough for vCard. "List.VCF" becomes a vCard file even
  // under the CSV filter, and so does "list.csv" under the vCard filter.
  const bool vcard = QString::fromStdString(chosen_filter) == vcard_filter ||
                     QFileInfo(path).suffix().compare("vcf", Qt::CaseInsensitive) == 0;
  const bool written = vcard ? ExportToVCard(Clients(), path.toStdString())
                             : Clients().ExportToCSV(path.toStdString(), true);
  if (!written) {
    ShowMessage("Error exporting to file " + path.toStdString(), kMbIconExclamation, "File Export Error");
  }
}

void ClientListWindow::ImportContacts() { ShowAndActivate(&ImportContactForm()); }

void ClientListWindow::ImportCharts() { ChartDB(parentWidget()).Launch(1, 0); }

// ---- Window ----

void ClientListWindow::showEvent(QShowEvent* event) {
  // Restores the saved placement on the first showing only, so a window hidden and shown again
  // stays where the user last had it.
  if (!placed_) {
    placed_ = true;
    RestoreWindowPlacement(this, kWindowName, 0);
  }
  RefreshButtons();
  QDialog::showEvent(event);
}

void ClientListWindow::closeEvent(QCloseEvent* event) {
  SaveWindowPlacement(this, kWindowName);
  // Unticking runs ShowCheckboxes(false) through the toggled signal, so the list has no checkboxes
  // when it is next opened.
  chkMultiSelect_->setChecked(false);
  QDialog::closeEvent(event);
}

// Enter opens the selected client. Without one, the key goes on to QDialog like any other.
void ClientListWindow::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && SelectedClient()) {
    OpenSelectedInDetails();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace hy
