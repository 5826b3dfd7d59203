/*
 * Runs the appointment book: a calendar and a range choice decide which stored appointments fill
 * the list, and the chosen one fills the details, as labels in view mode or inputs in edit mode.
 * Rows hold just an appointment ID, and the record is looked up again by that ID when needed.
 * current_appt_id_ ties list, details and buttons together and is 0 for a new appointment or none.
 * Changes in the inputs go through DetailEdited, which turns Save on unless filling_ is set. A
 * save writes the inputs to the record, stores the list, then refills the rows and details from
 * it.
 */
#include "halcyra/practice/ui/appointments_manager_window.h"

#include <QCalendarWidget>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <filesystem>

#include "halcyra/foundation/ui/typed_date_edit.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/interps/rich_text.h"
#include "halcyra/interps/ui/word_processor.h"
#include "halcyra/practice/invoice_settings.h"
#include "halcyra/practice/ui/session_recorder_window.h"
#include "halcyra/practice/ui/session_timer_window.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/ui/entry_keys.h"
#include "halcyra/foundation/mail_service.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/ui/window_services.h"
#include "halcyra/practice/appointment_records.h"
#include "halcyra/practice/client_records.h"
#include "halcyra/practice/practice_store.h"
#include "halcyra/practice/practice_text.h"
#include "halcyra/practice/ui/client_details_window.h"
#include "halcyra/practice/ui/client_list_window.h"
#include "halcyra/practice/ui/practice_windows.h"

namespace hy {
namespace {

// The object name of the window, and also the name under which its placement is saved and
// restored.
constexpr const char* kWindowName = "frmAppointmentsManager";
// The hidden third column, which holds the uniform date and time text. Sorting by time uses it
// because the visible Time column holds text in the local format, and the tree compares text.
constexpr int kSortTime = 2;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// A missing row gives 0, which SelectAppointment takes as no appointment chosen.
std::int32_t RowId(const QTreeWidgetItem* row) { return row ? row->data(0, Qt::UserRole).toInt() : 0; }

}  // namespace

AppointmentsManagerWindow::AppointmentsManagerWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(kWindowName);
  setWindowTitle("Appointment Manager");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setWindowFlag(Qt::WindowMinMaxButtonsHint, true);

  // The list of a range of days.
  auto* frmList = new QGroupBox("Appointment List", this);
  frmList->setObjectName("frmList");
  comboApptRange_ = new QComboBox(frmList);
  comboApptRange_->setObjectName("comboApptRange");
  // The order is fixed: the index is the range number tested by FillRow, UpdateAppointmentList and
  // MatchDateRangeToAppt, 0 for a day, 1 for its month, 2 for upcoming and 3 for previous.
  comboApptRange_->addItems(
      {"Day's Appointments", "Month's Appointments", "Upcoming Appointments", "Previous Appointments"});
  MonthView1_ = new QCalendarWidget(frmList);
  MonthView1_->setObjectName("MonthView1");
  MonthView1_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  lvAppList_ = new QTreeWidget(frmList);
  lvAppList_->setObjectName("lvAppList");
  lvAppList_->setHeaderLabels({"Time", "Client", "SortTime"});
  lvAppList_->setColumnHidden(kSortTime, true);
  lvAppList_->setRootIsDecorated(false);
  lvAppList_->setAllColumnsShowFocus(true);
  lvAppList_->header()->setSectionsClickable(true);
  lvAppList_->setColumnWidth(0, 130);
  auto* list_layout = new QVBoxLayout(frmList);
  list_layout->addWidget(comboApptRange_);
  list_layout->addWidget(MonthView1_);
  list_layout->addWidget(lvAppList_, 1);

  // The details of one appointment: labels in view mode, inputs in edit mode.
  auto* frmDetails = new QGroupBox("Appointment Details", this);
  frmDetails->setObjectName("frmDetails");
  auto label = [frmDetails](const char* name) {
    auto* l = new QLabel(frmDetails);
    l->setObjectName(name);
    return l;
  };
  lblClient_ = label("lblClient");
  btnClient_ = new QPushButton("Client Details", frmDetails);
  btnClient_->setObjectName("btnClient");
  // A dialog's push buttons are auto-default unless told otherwise, so Enter in a field could
  // press one. The button helper below turns this off as well.
  btnClient_->setAutoDefault(false);
  lblDate_ = label("lblDate");
  // A date typed whole ("14 Jan 2027" over the selected text) is read as that date; the arrows and
  // the drop-down calendar change it at once.
  appDatePicker_ = new TypedDateEdit(frmDetails);
  appDatePicker_->setObjectName("appDatePicker");
  appDatePicker_->setCalendarPopup(true);
  appDatePicker_->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
  lblTime_ = label("lblTime");
  txbAppointmentTime_ = new QLineEdit(frmDetails);
  txbAppointmentTime_->setObjectName("txbAppointmentTime");
  // Checked at every leave as every field is; a bad time keeps the focus.
  FieldLeave::Check(txbAppointmentTime_, {}, [this] { return TimeChecked(); });
  lblDuration_ = label("lblDuration");
  txbDuration_ = new QLineEdit(frmDetails);
  txbDuration_->setObjectName("txbDuration");
  rtbAppNotes_ = new QTextEdit(frmDetails);
  rtbAppNotes_->setObjectName("rtbAppNotes");
  // Notes are stored as plain text, so pasted formatting would be lost at the save; it is dropped
  // on entry instead.
  rtbAppNotes_->setAcceptRichText(false);

  auto button = [](QWidget* owner, QGridLayout* grid, const char* name, const char* caption, int row, int column) {
    auto* b = new QPushButton(caption, owner);
    b->setObjectName(name);
    b->setAutoDefault(false);
    grid->addWidget(b, row, column);
    return b;
  };
  frmControls_ = new QGroupBox("Appointment Actions", frmDetails);
  frmControls_->setObjectName("frmControls");
  auto* actions = new QGridLayout(frmControls_);
  QPushButton* btnNew = button(frmControls_, actions, "btnNew", "New Appt", 0, 0);
  btnEdit_ = button(frmControls_, actions, "btnEdit", "Edit Appt", 0, 1);
  btnAppointmentDelete_ = button(frmControls_, actions, "btnAppointmentDelete", "Delete Appt", 0, 2);
  btnEmailReminder_ = button(frmControls_, actions, "btnEmailReminder", "Email Reminder", 0, 3);
  btnAppointmentReceipt_ = button(frmControls_, actions, "btnAppointmentReceipt", "Create Receipt", 1, 0);
  btnTimer_ = button(frmControls_, actions, "btnTimer", "Session Timer", 1, 1);
  btnRecorder_ = button(frmControls_, actions, "btnRecorder", "Session Recorder", 1, 2);
  // The second group takes the place of the first while editing; SetEditMode shows one and hides
  // the other.
  frmControls2_ = new QGroupBox("Appointment Actions", frmDetails);
  frmControls2_->setObjectName("frmControls2");
  auto* edit_actions = new QGridLayout(frmControls2_);
  btnSave_ = button(frmControls2_, edit_actions, "btnSave", "Save", 0, 0);
  QPushButton* btnUndo = button(frmControls2_, edit_actions, "btnUndo", "Cancel", 0, 1);
  edit_actions->setColumnStretch(2, 1);

  auto* details = new QGridLayout(frmDetails);
  details->addWidget(new QLabel("Client:", frmDetails), 0, 0);
  details->addWidget(lblClient_, 0, 1);
  details->addWidget(btnClient_, 0, 2);
  details->addWidget(new QLabel("Date:", frmDetails), 1, 0);
  // Label and input share a grid cell here and in the time and length rows. This works because
  // SetEditMode hides one of each pair.
  details->addWidget(lblDate_, 1, 1, 1, 2);
  details->addWidget(appDatePicker_, 1, 1);
  details->addWidget(new QLabel("Time:", frmDetails), 2, 0);
  details->addWidget(lblTime_, 2, 1, 1, 2);
  details->addWidget(txbAppointmentTime_, 2, 1);
  details->addWidget(new QLabel("Length:", frmDetails), 3, 0);
  details->addWidget(lblDuration_, 3, 1, 1, 2);
  details->addWidget(txbDuration_, 3, 1);
  details->addWidget(new QLabel("Notes:", frmDetails), 4, 0, 1, 3);
  details->addWidget(rtbAppNotes_, 5, 0, 1, 3);
  details->addWidget(frmControls_, 6, 0, 1, 3);
  details->addWidget(frmControls2_, 7, 0, 1, 3);
  details->setColumnStretch(1, 1);
  details->setRowStretch(5, 1);

  auto* layout = new QHBoxLayout(this);
  layout->addWidget(frmList, 2);
  layout->addWidget(frmDetails, 3);

  // A new range needs a refill although the day is unchanged, so it is forced. A click in the
  // calendar is not, which lets UpdateAppointmentList skip work when the list would stay the same.
  connect(comboApptRange_, &QComboBox::currentIndexChanged, this, [this] { UpdateAppointmentList(true); });
  connect(MonthView1_, &QCalendarWidget::selectionChanged, this, [this] {
    // A day clicked while a new appointment is entered is that appointment's day.
    if (edit_mode_ && current_appt_id_ == 0) appDatePicker_->setDate(MonthView1_->selectedDate());
    UpdateAppointmentList(false);
  });
  connect(lvAppList_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* row) { SelectAppointment(RowId(row)); });
  connect(lvAppList_, &QTreeWidget::itemActivated, this,
          [this](QTreeWidgetItem* row) { SelectAppointment(RowId(row)); });
  connect(lvAppList_->header(), &QHeaderView::sectionClicked, this, &AppointmentsManagerWindow::HeaderClicked);
  // These signals also fire when the code fills the fields, so any method that fills them must set
  // filling_ first, or Save would light up without an edit.
  connect(txbAppointmentTime_, &QLineEdit::textChanged, this, &AppointmentsManagerWindow::DetailEdited);
  connect(txbDuration_, &QLineEdit::textChanged, this, &AppointmentsManagerWindow::DetailEdited);
  connect(rtbAppNotes_, &QTextEdit::textChanged, this, &AppointmentsManagerWindow::DetailEdited);
  connect(appDatePicker_, &QDateEdit::dateChanged, this, &AppointmentsManagerWindow::DetailEdited);
  connect(btnNew, &QPushButton::clicked, this, &AppointmentsManagerWindow::NewAppointmentButton);
  connect(btnEdit_, &QPushButton::clicked, this, &AppointmentsManagerWindow::EditButton);
  connect(btnClient_, &QPushButton::clicked, this, &AppointmentsManagerWindow::ClientButton);
  connect(btnSave_, &QPushButton::clicked, this, &AppointmentsManagerWindow::SaveButton);
  connect(btnUndo, &QPushButton::clicked, this, &AppointmentsManagerWindow::CancelButton);
  connect(btnAppointmentDelete_, &QPushButton::clicked, this, &AppointmentsManagerWindow::DeleteButton);
  connect(btnEmailReminder_, &QPushButton::clicked, this, &AppointmentsManagerWindow::EmailReminder);
  connect(btnAppointmentReceipt_, &QPushButton::clicked, this, &AppointmentsManagerWindow::CreateReceipt);
  connect(btnTimer_, &QPushButton::clicked, this, [this] {
    if (current_appt_id_ > 0) SessionTimerForm().LaunchForAppointment(current_appt_id_);
  });
  connect(btnRecorder_, &QPushButton::clicked, this, [this] {
    if (current_appt_id_ > 0) SessionRecorderForm().LaunchForAppointment(current_appt_id_);
  });

  resize(800, 560);
  FormMinMaxHook(this, 711, 503, 0, 0);
  // Opening: empty details in view mode, the list of today.
  ClearAppointment();
  SetEditMode(false);
  RefreshButtons();
  {
    // With its signal blocked the calendar cannot start a refill of its own; the forced update
    // below fills the list once, after the details and buttons are set up.
    const QSignalBlocker block(MonthView1_);
    MonthView1_->setSelectedDate(QDate::currentDate());
  }
  UpdateAppointmentList(true);
}

// ---- The list ----

void AppointmentsManagerWindow::FillRow(QTreeWidgetItem* row, const AppointmentClass& appointment) const {
  const ClientRecordClass* client = Clients().ClientByID(appointment.ClientID);
  const KVDateTimeClass* when = appointment.ADate();
  if (when) {
    row->setText(0, Q(comboApptRange_->currentIndex() == 0 ? when->LocalTimeString(false)
                                                           : when->LocalDateTimeString(false)));
    row->setText(kSortTime, Q(when->UniformDateTimeString()));
  }
  row->setText(1, client ? Q(client->FullName()) : QString());
  // The ID is the row's link back to its record; RowId reads it from this same column and role.
  row->setData(0, Qt::UserRole, appointment.ID);
}

// An appointment whose client is no longer found gets no row, although its record stays in the
// appointment list.
void AppointmentsManagerWindow::AddAppointmentRow(const AppointmentClass& appointment) {
  if (!Clients().ClientByID(appointment.ClientID)) return;
  // Constructed with the tree as parent, the item is appended to it and owned by it, so the
  // clear() of the next refill deletes it.
  FillRow(new QTreeWidgetItem(lvAppList_), appointment);
}

// Sorts by the current key. When that is the hidden time column, the arrow is put on the visible
// Time header, column 0.
void AppointmentsManagerWindow::Sort() {
  lvAppList_->sortItems(sort_key_, sort_order_);
  lvAppList_->header()->setSortIndicator(sort_key_ == kSortTime ? 0 : sort_key_, sort_order_);
}

// Column 1 sorts by client name; a click on any other header sorts by the hidden time key. A
// second click on the same header reverses the order, while a change of key starts ascending.
void AppointmentsManagerWindow::HeaderClicked(int column) {
  const int key = column == 1 ? 1 : kSortTime;
  if (key == sort_key_) {
    sort_order_ = sort_order_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
  } else {
    sort_key_ = key;
    sort_order_ = Qt::AscendingOrder;
  }
  Sort();
}

// Refills the list for the calendar's day and the chosen range, then selects the current
// appointment again. Unforced, it returns early when the day decides nothing new. Callers that
// changed the records or the range must force it, because the early return compares dates alone.
void AppointmentsManagerWindow::UpdateAppointmentList(bool force) {
  const QDate day = MonthView1_->selectedDate();
  const int range = comboApptRange_->currentIndex();
  if (!force && day.year() == list_year_ && day.month() == list_month_) {
    // In the month range a day in the same month changes nothing: with 3 March listed, a click on
    // 20 March returns here, while a click on 2 April refills. In the other ranges just the same
    // day returns.
    if (range == 1 || day.day() == list_day_) return;
  }
  lvAppList_->clear();
  list_year_ = day.year();
  list_month_ = day.month();
  list_day_ = day.day();
  AppointmentListClass& appointments = AppointmentList();
  // Positions in the appointment list run from 1 to Count(). Entries without a valid ID or a date
  // are passed over, so the range test below can rely on a date.
  for (int i = 1; i <= appointments.Count(); ++i) {
    const AppointmentClass* a = appointments.Appointment(i);
    if (!a || a->ID < 1 || !a->ADate()) continue;
    if (AppointmentInRange(*a->ADate(), range, list_year_, list_month_, list_day_)) AddAppointmentRow(*a);
  }
  // A refill drops the order chosen by header clicks and goes back to time: latest first for
  // previous appointments, earliest first for the other ranges.
  sort_key_ = kSortTime;
  sort_order_ = range == 3 ? Qt::DescendingOrder : Qt::AscendingOrder;
  Sort();
  // The rows are new, so the selection must be made again. This also redraws the details when not
  // editing, which brings them in line with the stored record.
  SelectAppointment(current_appt_id_);
}

// Makes an appointment the current one and brings row, buttons, details and an open client list in
// line with it. The ID is kept even when no row shows it, for example when the appointment lies
// outside the listed range; then no row is selected. An ID of 0 clears the details in view mode.
void AppointmentsManagerWindow::SelectAppointment(std::int32_t appointment_id) {
  current_appt_id_ = appointment_id;
  lvAppList_->clearSelection();
  if (appointment_id >= 1) {
    for (int i = 0; i < lvAppList_->topLevelItemCount(); ++i) {
      QTreeWidgetItem* row = lvAppList_->topLevelItem(i);
      if (RowId(row) != appointment_id) continue;
      lvAppList_->setCurrentItem(row);
      row->setSelected(true);
      lvAppList_->scrollToItem(row);
      break;
    }
  }
  RefreshButtons();
  // A refill of the list while an appointment is being entered keeps what was typed.
  if (!edit_mode_) ShowAppointment();
  if (ClientListShown() && current_appt_id_ > 0) {
    if (const AppointmentClass* a = SelectedAppointment()) ClientListForm().SelectClientByID(a->ClientID, true);
  }
}

// Rewrites an appointment's row in place, without a refill. The row keeps its position until the
// next sort, and an appointment that is not listed gets no row.
void AppointmentsManagerWindow::UpdateAppointment(std::int32_t appointment_id) {
  const AppointmentClass* a = AppointmentList().AppointmentByID(appointment_id);
  if (!a || !Clients().ClientByID(a->ClientID)) return;
  for (int i = 0; i < lvAppList_->topLevelItemCount(); ++i) {
    if (RowId(lvAppList_->topLevelItem(i)) == appointment_id) FillRow(lvAppList_->topLevelItem(i), *a);
  }
}

// Moves the calendar so that the range covers the appointment. In the month range it moves just
// for another month: for an appointment on 5 April, 20 March is changed to 5 April but 30 April
// stays. The upcoming and previous ranges leave the calendar alone. A moved calendar refills the
// list through its selectionChanged signal.
void AppointmentsManagerWindow::MatchDateRangeToAppt(std::int32_t appointment_id) {
  const AppointmentClass* a = AppointmentList().AppointmentByID(appointment_id);
  if (!a || !a->ADate()) return;
  const KVDateTimeClass& when = *a->ADate();
  const QDate day(when.Year, when.Month, when.Day);
  const int range = comboApptRange_->currentIndex();
  const QDate shown = MonthView1_->selectedDate();
  if (range == 0 || (range == 1 && (shown.year() != when.Year || shown.month() != when.Month))) {
    MonthView1_->setSelectedDate(day);
  }
}

// ---- The details ----

AppointmentClass* AppointmentsManagerWindow::SelectedAppointment() const {
  return current_appt_id_ == 0 ? nullptr : AppointmentList().AppointmentByID(current_appt_id_);
}

// Empties the fields without counting it as an edit. The IDs, the edit mode and details_changed_
// are left as they are, so callers set those themselves.
void AppointmentsManagerWindow::ClearAppointment() {
  filling_ = true;
  for (QLabel* l : {lblClient_, lblDate_, lblTime_, lblDuration_}) l->clear();
  txbAppointmentTime_->clear();
  txbDuration_->clear();
  rtbAppNotes_->clear();
  // The picker starts at the calendar's day, which gives a new appointment the day the user was
  // looking at.
  appDatePicker_->setDate(MonthView1_->selectedDate());
  filling_ = false;
}

// Fills the details from the current record, or leaves them empty when there is none. Taking the
// client ID from the record also ends a client pick that was pending for this appointment.
void AppointmentsManagerWindow::ShowAppointment() {
  ClearAppointment();
  const AppointmentClass* a = SelectedAppointment();
  if (!a) return;
  // ClearAppointment has set the flag back to false, so it is raised again for the filling that
  // follows.
  filling_ = true;
  current_client_id_ = a->ClientID;
  const ClientRecordClass* client = Clients().ClientByID(a->ClientID);
  lblClient_->setStyleSheet(QString());
  lblClient_->setText(client ? Q(client->FullName()) : QString("<Missing Client>"));
  if (const KVDateTimeClass* when = a->ADate()) {
    appDatePicker_->setDate(QDate(when->Year, when->Month, when->Day));
    lblDate_->setText(Q(when->LocalDateString()));
    txbAppointmentTime_->setText(Q(when->LocalTimeString(false)));
    // Labels and inputs get the same text, so a switch between view and edit mode shows the same
    // values without another fill.
    lblTime_->setText(txbAppointmentTime_->text());
  }
  if (a->Duration > 0) {
    txbDuration_->setText(Q(a->DurationString(false)));
    lblDuration_->setText(txbDuration_->text());
  }
  rtbAppNotes_->setPlainText(Q(a->Notes));
  filling_ = false;
  details_changed_ = false;
  RefreshButtons();
}

// Switches the details between labels and inputs. The callers here follow it with RefreshButtons,
// because the client button's enabled state depends on edit_mode_.
void AppointmentsManagerWindow::SetEditMode(bool editing) {
  edit_mode_ = editing;
  frmControls_->setVisible(!editing);
  frmControls2_->setVisible(editing);
  for (QWidget* w : std::initializer_list<QWidget*>{lblDate_, lblTime_, lblDuration_}) w->setVisible(!editing);
  for (QWidget* w : std::initializer_list<QWidget*>{appDatePicker_, txbAppointmentTime_, txbDuration_}) {
    w->setVisible(editing);
  }
  btnClient_->setText(editing ? "Pick Client" : "Client Details");
  // The notes have one widget for both modes, so they are disabled instead of hidden.
  rtbAppNotes_->setEnabled(editing);
}

// Derives the enabled state of the buttons from the two IDs and the two flags. It must run after a
// change to any of them.
void AppointmentsManagerWindow::RefreshButtons() {
  btnSave_->setEnabled(details_changed_);
  btnEdit_->setEnabled(current_appt_id_ >= 1);
  // In edit mode the button picks a client, so it works without one; in view mode it opens the
  // client's details and needs a valid ID.
  btnClient_->setEnabled(current_client_id_ >= 1 || edit_mode_);
  btnAppointmentDelete_->setEnabled(current_appt_id_ > 0);
  btnEmailReminder_->setEnabled(current_appt_id_ > 0);
  for (QPushButton* b : {btnAppointmentReceipt_, btnTimer_, btnRecorder_}) b->setEnabled(current_appt_id_ > 0);
}

// Reacts to the first real edit alone; later ones find the flag set and return, so typing does not
// refresh the buttons at each key.
void AppointmentsManagerWindow::DetailEdited() {
  if (filling_ || details_changed_) return;
  details_changed_ = true;
  RefreshButtons();
}

// Gives the appointment its client, which ends a pending pick because the ID is no longer
// negative. An unknown ID changes nothing, so a pending pick goes on waiting. The choice counts as
// an edit, even when the same client is chosen again.
void AppointmentsManagerWindow::SetClient(std::int32_t client_id) {
  const ClientRecordClass* client = Clients().ClientByID(client_id);
  if (!client) return;
  current_client_id_ = client_id;
  lblClient_->setStyleSheet(QString());
  lblClient_->setText(Q(client->FullName()));
  if (!details_changed_) {
    details_changed_ = true;
    RefreshButtons();
  }
}

// Puts a changed client name into the details and the rows. Rows do not hold the client ID, so it
// is found through the appointment record.
void AppointmentsManagerWindow::RefreshClientName(std::int32_t client_id) {
  const ClientRecordClass* client = Clients().ClientByID(client_id);
  if (!client) return;
  if (current_client_id_ == client_id) lblClient_->setText(Q(client->FullName()));
  for (int i = 0; i < lvAppList_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = lvAppList_->topLevelItem(i);
    const AppointmentClass* a = AppointmentList().AppointmentByID(RowId(row));
    if (a && a->ClientID == client_id) row->setText(1, Q(client->FullName()));
  }
}

// An empty time is accepted here, since SaveButton fills in noon for a new appointment.
bool AppointmentsManagerWindow::TimeChecked() {
  const std::string text = TrimBlanks(txbAppointmentTime_->text().toStdString());
  if (text.empty()) return true;
  std::int16_t hour = 0, minute = 0, second = 0;
  bool failed = false;
  ParseTime(text, hour, minute, second, failed, true);
  if (failed) return false;
  // The time is written back without the seconds that were read. If the text changes by this, it
  // reaches DetailEdited and counts as an edit.
  txbAppointmentTime_->setText(Q(FormatTime(hour, minute, 0, false, false, false)));
  return true;
}

// ---- Buttons ----

void AppointmentsManagerWindow::NewAppointmentButton() {
  ClearAppointment();
  current_appt_id_ = 0;
  current_client_id_ = 0;
  details_changed_ = false;
  lvAppList_->clearSelection();
  SetEditMode(true);
  RefreshButtons();
}

// Starts a new entry with the client already chosen. The entry counts as changed from the outset,
// so Save is available before anything is typed.
void AppointmentsManagerWindow::CreateAppointmentFor(std::int32_t client_id) {
  NewAppointmentButton();
  details_changed_ = true;
  SetClient(client_id);
  RefreshButtons();
}

void AppointmentsManagerWindow::EditButton() {
  SetEditMode(true);
  RefreshButtons();
}

// The red style stays on the label until SetClient or ShowAppointment removes it.
void AppointmentsManagerWindow::ShowPickPrompt() {
  lblClient_->setText("<Select from Client List>");
  lblClient_->setStyleSheet("color: red; font-weight: bold;");
}

// In edit mode this starts a client pick; in view mode it opens the current client's details.
void AppointmentsManagerWindow::ClientButton() {
  if (edit_mode_) {
    // A negative ID is what AwaitingClient reports as a pending pick.
    current_client_id_ = -1;
    ShowAndActivate(&ClientListForm());
    ShowPickPrompt();
    return;
  }
  if (current_client_id_ >= 1) {
    ClientDetailsWindow& details = ClientDetailsForm();
    ShowAndActivate(&details);
    // Loaded after showing, since the window skips its appointment history while hidden. Without
    // force, a client already loaded there is not read again, so edits under way in that window
    // are kept.
    details.LoadClientData(current_client_id_, false);
  }
}

// Checks client, time and date, asks the user, then writes the record, stores the list and returns
// to view mode. A false result means nothing was stored, and edit mode stays on. No record is
// created before the user has confirmed, so a refusal leaves the list untouched.
bool AppointmentsManagerWindow::SaveButton() {
  AppointmentListClass& appointments = AppointmentList();
  const ClientRecordClass* client = Clients().ClientByID(current_client_id_);
  const bool is_new = current_appt_id_ == 0;
  std::string time_text = TrimBlanks(txbAppointmentTime_->text().toStdString());
  if (!is_new) {
    if (current_appt_id_ < 1 || !appointments.AppointmentByID(current_appt_id_) || !client) return false;
  } else if (!client) {
    ShowMessage("Please select a client for this new appointment.", kMbOk, "Halcyra");
    return false;
  }
  if (is_new && time_text.empty()) {
    // Noon, shown in the box so that a retry after a failed save keeps it.
    time_text = "12:00 PM";
    txbAppointmentTime_->setText(QString::fromStdString(time_text));
  }
  std::int16_t hour = 0, minute = 0, second = 0;
  if (!time_text.empty()) {
    bool failed = false;
    ParseTime(time_text, hour, minute, second, failed, true);
    if (failed) return false;
  }
  // Date text that is still being typed must be taken over before the date is read below; if that
  // fails, the save stops.
  if (!appDatePicker_->TakeTypedNow()) return false;
  const QDate day = appDatePicker_->date();
  if (!is_new) {
    if (ShowMessage("Do you want to save your changes to this appointment?", kMbYesNo | kMbIconQuestion,
                    "Modify Appointment") != kIdYes) {
      return false;
    }
  } else {
    if (ShowMessage("Add a new appointment for " + client->FullName() + " on " +
                        QLocale().toString(day, QLocale::LongFormat).toStdString() + " at " + time_text + "?",
                    kMbYesNo | kMbIconQuestion, "New Appointment - confirmation") != kIdYes) {
      return false;
    }
    AppointmentClass& fresh = appointments.NewAppointment();
    // Taken over at once, so a retry after a failed store changes this record and does not add a
    // second one.
    current_appt_id_ = fresh.ID;
    fresh.SetCreatedTime("");
  }
  AppointmentClass& a = *appointments.AppointmentByID(current_appt_id_);
  a.ClientID = current_client_id_;
  a.SetDurationFromString(txbDuration_->text().toStdString());
  a.Notes = rtbAppNotes_->toPlainText().toStdString();
  a.SetModifiedTime("");
  // Date and time come from two fields but are stored as one value. The time parts start at 0 and
  // are overwritten by the parser when there is time text.
  a.SetAppointmentTime(FormatDateString(day.year(), day.month(), day.day(), hour, minute, second));
  if (!appointments.SaveAppointments()) {
    // The list said why; the details stay in edit mode, marked unsaved.
    details_changed_ = true;
    RefreshButtons();
    return false;
  }
  // The refill comes first, then the calendar follows the appointment. If 3 March is listed and
  // the appointment was moved to 10 March, the refilled list lacks it until the calendar goes to
  // the 10th and refills once more.
  UpdateAppointmentList(true);
  MatchDateRangeToAppt(a.ID);
  if (ClientDetailsWindow* details = ExistingClientDetails()) details->RefreshAppointmentList();
  details_changed_ = false;
  // Edit mode must end before the selection below, because SelectAppointment redraws the details
  // from the record in view mode alone.
  SetEditMode(false);
  SelectAppointment(a.ID);
  RefreshButtons();
  return true;
}

// Asks just when something was changed, then shows the stored record again, or empty fields when
// the entry was never added.
void AppointmentsManagerWindow::CancelButton() {
  if (details_changed_ && ShowMessage("Appointment Details have changed.  Are you sure you want to undo?",
                                      kMbYesNo | kMbIconQuestion, "Confirm Undo") != kIdYes) {
    return;
  }
  SetEditMode(false);
  if (current_appt_id_ != 0) {
    ShowAppointment();
  } else {
    ClearAppointment();
  }
  // ClearAppointment leaves this flag alone, so it is reset here for the case of a new entry.
  details_changed_ = false;
  RefreshButtons();
}

void AppointmentsManagerWindow::DeleteButton() {
  const QTreeWidgetItem* row = lvAppList_->currentItem();
  // A tree keeps its current row after clearSelection, so the row must also be selected before it
  // is taken as the one to delete.
  if (!row || !row->isSelected()) return;
  // Read before the refill below, which destroys the row.
  const std::int32_t id = RowId(row);
  if (ShowMessage("Do you want to delete the appointment of " + row->text(1).toStdString() + "?",
                  kMbYesNo | kMbIconQuestion, "Delete - confirmation") != kIdYes) {
    return;
  }
  AppointmentListClass& appointments = AppointmentList();
  appointments.DeleteAppointment(id);
  appointments.SaveAppointments();
  UpdateAppointmentList(true);
  if (ClientDetailsWindow* details = ExistingClientDetails()) details->RefreshAppointmentList();
}

// Needs an appointment with a date and a known client, and does nothing otherwise. A missing
// address or mail program is reported to the user.
void AppointmentsManagerWindow::EmailReminder() {
  const AppointmentClass* a = SelectedAppointment();
  const ClientRecordClass* client = a ? Clients().ClientByID(a->ClientID) : nullptr;
  if (!a || !client || !a->ADate()) return;
  if (client->Email.empty()) {
    ShowMessage("Cannot send email to this client - Email address is missing", kMbOk, "Halcyra");
    return;
  }
  const std::string body = "Dear " + client->FullName() + ",\r\n\r\n Please find below the details of your appointment: " +
                           "\r\n\r\n" + a->ADate()->LocalDateString() + " at " + a->ADate()->LocalTimeString(false) +
                           ".\r\n\r\nBest regards,";
  if (!SendMailTo("Meeting Reminder", body, "", client->Email)) {
    ShowMessage("No mail program is set up, so the reminder cannot be sent.", kMbIconExclamation, "Halcyra");
  }
}

// Generates the receipt text, writes it under one fixed name in the reports folder and opens it.
void AppointmentsManagerWindow::CreateReceipt() {
  if (current_appt_id_ <= 0) return;
  const std::string text = InvoiceSettings().GenerateRtfReceipt(current_appt_id_);
  if (text.empty()) {
    ShowMessage("Unable to generate a receipt for this appointment", kMbIconStop, "Broken Appointment");
    return;
  }
  const std::string path = FolderPath(kFolderReports) + "TemporaryReceipt" + ReportFileExt();
  std::error_code ec;
  // Each receipt reuses the same name, so the last one is removed first. If that fails, the work
  // stops here, before an old receipt could be opened as the new one.
  if (std::filesystem::exists(path, ec) && !std::filesystem::remove(path, ec)) {
    ShowMessage("Unable to generate a new receipt. Please close the last receipt before trying again.", kMbIconStop,
                "Cannot Display");
    return;
  }
  // The receipt names a client: only its owner may read it.
  std::string why;
  // The file is written in code page 1252, while the text handed on below is still the generated
  // UTF-8.
  if (!WriteFileAtomically(path, Utf8ToCp1252(text), &why)) {
    ShowMessage("The receipt could not be written to " + path + ".\r\n" + why, kMbIconStop, "Cannot Display");
    return;
  }
  std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ec);
  // rfind from position 0 can match just at the start, so the test is true for text that begins
  // with {\rtf and false for a plain text receipt.
  OpenDocumentOrShowIt(path, "Receipt", text, text.rfind("{\\rtf", 0) == 0, this, "Receipt");
}

// ---- Window ----

void AppointmentsManagerWindow::showEvent(QShowEvent* event) {
  // The saved placement is applied at the first showing alone; a window shown again stays where
  // the user left it.
  if (!placed_) {
    placed_ = true;
    RestoreWindowPlacement(this, kWindowName, 0);
  }
  QDialog::showEvent(event);
}

void AppointmentsManagerWindow::closeEvent(QCloseEvent* event) {
  // Saved before the base class closes the window, under the name showEvent restores from.
  SaveWindowPlacement(this, kWindowName);
  QDialog::closeEvent(event);
}

}  // namespace hy
