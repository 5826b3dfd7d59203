/*
 * Edits one client record and shows that client's appointments. LoadClientData copies the record
 * into numbered boxes, CopyFormInfoTo copies them back, and one table of member pointers serves
 * both directions. client_id_ is 0 for a client not yet added, and data_changed_ marks unsaved
 * edits; loading_ keeps the code's own filling from setting that mark. Creating a chart or an
 * appointment first has pending edits saved, since both start from the saved client. Closing
 * clears the form, so each opening reads the record afresh.
 */
#include "halcyra/practice/ui/client_details_window.h"

#include <QCloseEvent>
#include <QHideEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <vector>

#include "halcyra/calc/chart_record.h"
#include "halcyra/entry/ui/chart_entry_dialog.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/system_services.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/ui/window_services.h"
#include "halcyra/practice/appointment_records.h"
#include "halcyra/practice/client_records.h"
#include "halcyra/practice/practice_store.h"
#include "halcyra/practice/practice_text.h"
#include "halcyra/practice/ui/appointments_manager_window.h"
#include "halcyra/practice/ui/client_list_window.h"
#include "halcyra/practice/ui/practice_windows.h"
#include "halcyra/program/ui/main_window_base.h"
#include "platform/ui/entry_keys.h"

namespace hy {
namespace {

constexpr const char* kWindowName = "frmClientDetails";
// Box numbers that need their own handling: the two birth fields share one value in the record,
// and the notes use a multi-line widget.
constexpr int kBirthDate = 15, kBirthTime = 16, kNotesBox = 21;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The record field of each text box; the birth date and time (15, 16) have none of their own.
std::string ClientRecordClass::*const kBoxField[ClientDetailsWindow::kBoxes] = {
    &ClientRecordClass::Firstname,  &ClientRecordClass::Lastname,     &ClientRecordClass::Address1,
    &ClientRecordClass::Address2,   &ClientRecordClass::City,         &ClientRecordClass::State,
    &ClientRecordClass::Zip,        &ClientRecordClass::Country,      &ClientRecordClass::PhoneHome,
    &ClientRecordClass::PhoneWork,  &ClientRecordClass::Mobile,       &ClientRecordClass::Fax,
    &ClientRecordClass::Email,      &ClientRecordClass::Website,      &ClientRecordClass::Skype,
    nullptr,                        nullptr,                          &ClientRecordClass::Birthplace,
    &ClientRecordClass::Birthcountry, &ClientRecordClass::ReferredBy, &ClientRecordClass::CompanyName,
    &ClientRecordClass::Notes};

// Runs parallel to kBoxField: the same number gives a box its field, its label and its object
// name, so an entry added to one table needs its match in the other.
constexpr const char* kBoxLabel[ClientDetailsWindow::kBoxes] = {
    "Firstname:",   "Lastname:",     "Address1:",   "Address2:",     "City:",        "State/Province:",
    "ZIP/Postal Code:", "Country:",  "Phone (Home):", "Phone (Work):", "Cell/Mobile:", "Fax:",
    "Email:",       "Website:",      "Skype:",      "Birthdate:",    "Time:",        "Birth place:",
    "Birth Country/State:", "Referred By:", "Company Name:", "Notes:"};

}  // namespace

ClientDetailsWindow::ClientDetailsWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(kWindowName);
  setWindowTitle("Client Details");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setWindowFlag(Qt::WindowMinMaxButtonsHint, true);

  for (int n = 0; n < kBoxes; ++n) {
    // The notes are made separately below and are not in boxes_, which is why loops over boxes_
    // test each pointer.
    if (n == kNotesBox) continue;
    auto* box = new QLineEdit(this);
    box->setObjectName("txtBox" + QString::number(n));
    // A line edit applies this limit to text set by the code as well, so loaded fields are held to
    // 50 characters just as typed ones are. The notes have no such limit.
    box->setMaxLength(50);
    boxes_[static_cast<std::size_t>(n)] = box;
    connect(box, &QLineEdit::textChanged, this, &ClientDetailsWindow::Edited);
  }
  // Read at every leave as every field is; an unreadable one is emptied, the focus goes on.
  for (int n : {kBirthDate, kBirthTime}) FieldLeave::Watch(Box(n), [this, n](QWidget*) { BoxLeft(n); });
  notes_ = new QPlainTextEdit(this);
  notes_->setObjectName("txtBox21");
  notes_->setTabChangesFocus(true);  // Tab goes on to the next field, as in every other box
  connect(notes_, &QPlainTextEdit::textChanged, this, &ClientDetailsWindow::Edited);
  cmbTitle_ = new QComboBox(this);
  cmbTitle_->setObjectName("cmbTitle");
  cmbTitle_->setEditable(true);
  cmbTitle_->addItems({"", "Mr.", "Mrs.", "Ms.", "Miss", "Dr."});
  // This signal covers a title picked from the list as well as one typed in, since both change the
  // edit text.
  connect(cmbTitle_, &QComboBox::editTextChanged, this, &ClientDetailsWindow::Edited);

  // Left: the person and the address; right: the birth data, notes and appointments.
  auto* left = new QFormLayout;
  left->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  left->addRow("Title:", cmbTitle_);
  // The boxes run from 1800 twips to a little before the notes at 4860 twips, whatever the
  // window's width.
  const int left_box_width = static_cast<int>(std::lround(2900.0 / std::max(1, ScreenTwips().x)));
  // The order on screen differs from the box numbers: the company, 20, follows the last name. The
  // tab order below repeats this sequence, so change both together.
  for (int n : {0, 1, 20, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 19}) {
    Box(n)->setMinimumWidth(left_box_width);
    left->addRow(kBoxLabel[n], Box(n));
  }

  auto* right = new QGridLayout;
  right->addWidget(new QLabel(kBoxLabel[kBirthDate], this), 0, 0);
  auto* birth_row = new QHBoxLayout;
  birth_row->addWidget(Box(kBirthDate), 3);
  birth_row->addWidget(new QLabel(kBoxLabel[kBirthTime], this));
  birth_row->addWidget(Box(kBirthTime), 2);
  right->addLayout(birth_row, 0, 1);
  right->addWidget(new QLabel(kBoxLabel[17], this), 1, 0);
  right->addWidget(Box(17), 1, 1);
  right->addWidget(new QLabel(kBoxLabel[18], this), 2, 0);
  right->addWidget(Box(18), 2, 1);
  auto* chart = new QPushButton("Create Natal Chart", this);
  chart->setObjectName("btnCreateNatalChart");
  chart->setAutoDefault(false);
  right->addWidget(chart, 3, 1, Qt::AlignLeft);
  right->addWidget(new QLabel(kBoxLabel[kNotesBox], this), 4, 0, 1, 2);
  right->addWidget(notes_, 5, 0, 1, 2);
  auto* history_label = new QLabel("Appointment history:", this);
  history_label->setObjectName("lblAppHistory");
  auto* appointment = new QPushButton("Create Appointment", this);
  appointment->setObjectName("btnNewAppt");
  appointment->setAutoDefault(false);
  auto* history_row = new QHBoxLayout;
  history_row->addWidget(history_label);
  history_row->addStretch();
  history_row->addWidget(appointment);
  right->addLayout(history_row, 6, 0, 1, 2);
  lvAppHistory_ = new QTreeWidget(this);
  lvAppHistory_->setObjectName("lvAppHistory");
  lvAppHistory_->setHeaderLabels({"Date", "Duration", "Notes", "DateKey"});
  // The hidden column holds the uniform date and time text, by which the history is sorted in
  // place of the local text in column 0.
  lvAppHistory_->setColumnHidden(3, true);
  lvAppHistory_->setRootIsDecorated(false);
  lvAppHistory_->setAllColumnsShowFocus(true);
  lvAppHistory_->header()->setSortIndicatorShown(true);
  lvAppHistory_->header()->setSectionsClickable(true);
  lvAppHistory_->setColumnWidth(0, 140);
  lvAppHistory_->setColumnWidth(1, 90);
  right->addWidget(lvAppHistory_, 7, 0, 1, 2);
  right->setRowStretch(5, 1);
  right->setRowStretch(7, 1);

  auto* frame = new QGroupBox(this);
  frame->setObjectName("frmButtons");
  auto* buttons = new QHBoxLayout(frame);
  auto button = [&](const char* name, const char* caption) {
    auto* b = new QPushButton(caption, frame);
    b->setObjectName(name);
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  QPushButton* clear = button("btnClear", "New Client");
  btnClientCancel_ = button("btnClientCancel", "Undo Changes");
  btnClientSave_ = button("btnClientSave", "Save Changes");

  // Sized, the window gives its width to the notes and the history on the right; the person's
  // column keeps its own.
  auto* columns = new QHBoxLayout;
  columns->addLayout(left, 0);
  columns->addSpacing(12);
  columns->addLayout(right, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(frame);
  bottom->addStretch();
  layout->addLayout(bottom);

  connect(clear, &QPushButton::clicked, this, &ClientDetailsWindow::NewClientButton);
  connect(btnClientCancel_, &QPushButton::clicked, this, &ClientDetailsWindow::UndoChanges);
  connect(btnClientSave_, &QPushButton::clicked, this, &ClientDetailsWindow::SaveButton);
  connect(chart, &QPushButton::clicked, this, &ClientDetailsWindow::CreateNatalChart);
  connect(appointment, &QPushButton::clicked, this, &ClientDetailsWindow::CreateAppointment);
  connect(lvAppHistory_->header(), &QHeaderView::sectionClicked, this, &ClientDetailsWindow::HistoryHeaderClicked);
  connect(lvAppHistory_, &QTreeWidget::itemDoubleClicked, this, &ClientDetailsWindow::HistoryDoubleClicked);
  // Tab runs down the left column from the title, then through the birth fields, Create Natal
  // Chart and the notes, then the appointments and the buttons below.
  std::vector<QWidget*> order{cmbTitle_};
  for (int n : {0, 1, 20, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 19, kBirthDate, kBirthTime, 17, 18})
    order.push_back(Box(n));
  for (QWidget* w : std::initializer_list<QWidget*>{chart, notes_, appointment, lvAppHistory_, clear, btnClientCancel_,
                                                    btnClientSave_})
    order.push_back(w);
  // setTabOrder links two widgets at a time, so the chain is built pair by pair; a new field has
  // to be put into the vector to take its place in it.
  for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
  cmbTitle_->setFocus(Qt::OtherFocusReason);

  // As wide as the user likes, up to the screen's width; always 539 pixels high.
  resize(760, 539);
  FormMinMaxHook(this, 655, 539, 0, 539);
  RefreshButtons();
}

// Reads a box by number whichever widget holds it, so callers can treat the notes like the other
// boxes.
std::string ClientDetailsWindow::BoxText(int n) const {
  return n == kNotesBox ? notes_->toPlainText().toStdString() : Box(n)->text().toStdString();
}

// All the text widgets report here. While loading_ is set the change comes from the code and is
// not an edit.
void ClientDetailsWindow::Edited() {
  if (loading_) return;
  data_changed_ = true;
  RefreshButtons();
}

// Must run after a change to data_changed_ or client_id_; the caption tells the user whether a
// save adds a client or changes one.
void ClientDetailsWindow::RefreshButtons() {
  btnClientSave_->setEnabled(data_changed_);
  btnClientSave_->setText(client_id_ == 0 ? "Save Client" : "Save Changes");
  btnClientCancel_->setEnabled(data_changed_);
}

// Empties the form for a new client without asking; NewClientButton puts the question first. With
// the ID at 0, the next save adds a record.
void ClientDetailsWindow::Clear() {
  loading_ = true;
  client_id_ = 0;
  for (QLineEdit* box : boxes_) {
    if (box) box->clear();
  }
  notes_->clear();
  cmbTitle_->setEditText(QString());
  loading_ = false;
  data_changed_ = false;
  RefreshButtons();
}

// Shows a client's record in the form. Pending edits are overwritten without a question when
// another client is loaded or the load is forced.
void ClientDetailsWindow::LoadClientData(std::int32_t id, bool force) {
  // Without force, the client already shown is left as it is, together with any edits in progress.
  if (!force && id == client_id_) return;
  client_id_ = id;
  const ClientRecordClass* client = Clients().ClientByID(id);
  if (!client) {
    // No record has this ID, so the form is offered for a new client; unsaved edits are still
    // asked about first.
    NewClientButton();
    return;
  }
  loading_ = true;
  cmbTitle_->setEditText(Q(client->Title));
  for (int n = 0; n < kBoxes; ++n) {
    // The birth date and time have no member pointer and are filled from Birthday() after the
    // loop.
    if (!kBoxField[n]) continue;
    const QString text = Q(client->*kBoxField[n]);
    if (n == kNotesBox) {
      notes_->setPlainText(text);
    } else {
      Box(n)->setText(text);
    }
  }
  const KVDateTimeClass* birth = client->Birthday();
  // A client without a birthday gets two empty boxes; otherwise the one stored value is split into
  // its date and time text.
  Box(kBirthDate)->setText(birth ? Q(birth->LocalDateString()) : QString());
  Box(kBirthTime)->setText(birth ? Q(birth->LocalTimeString(false)) : QString());
  loading_ = false;
  data_changed_ = false;
  RefreshAppointmentList();
  RefreshButtons();
}

// Writes the form into the record in memory and leaves storing to SaveClientDetails. Texts are
// trimmed on the way.
void ClientDetailsWindow::CopyFormInfoTo(ClientRecordClass& client, bool is_new) {
  client.Title = TrimBlanks(cmbTitle_->currentText().toStdString());
  for (int n = 0; n < kBoxes; ++n) {
    if (kBoxField[n]) client.*kBoxField[n] = TrimBlanks(BoxText(n));
  }
  client.SetModifiedTime("");
  const std::string date = TrimBlanks(BoxText(kBirthDate));
  // The date decides: a time without a date is not kept, and a date is joined with whatever the
  // time box holds.
  client.SetBirthday(date.empty() ? std::string() : ComposeDateTimeString(date, BoxText(kBirthTime)));
  if (is_new) {
    client.Reserved1 = 0;
    client.Reserved2 = 0;
    client.SetCreatedTime("");
  }
  // Cleared before the record is stored, so a caller whose store fails has to set it again, as
  // SaveClientDetails does.
  data_changed_ = false;
  RefreshButtons();
}

// Copies the form into the record, stores the client list and updates the other open windows. It
// asks nothing and does not check for a name; SaveButton does both beforehand. On failure it
// returns false with the edits still marked as unsaved.
bool ClientDetailsWindow::SaveClientDetails() {
  ClientListClass& clients = Clients();
  ClientRecordClass* client = nullptr;
  bool is_new = false;
  if (client_id_ != 0) {
    client = clients.ClientByID(client_id_);
    if (!client) {
      ShowMessage("This client is no longer in the client list (it was deleted), so the changes cannot be saved.",
                  kMbIconExclamation, "Halcyra");
      return false;
    }
  } else {
    client = &clients.NewClient();
    // Kept even if the store below fails, so that a second try updates this record and does not
    // add the client twice.
    client_id_ = client->ID;
    is_new = true;
  }
  // A new client's creation time is set by its first save (also when an earlier try failed).
  CopyFormInfoTo(*client, is_new || !client->Created());
  if (!clients.SaveClients()) {
    // The list says why; the edits stay marked unsaved so that they are not dropped unnoticed.
    data_changed_ = true;
    RefreshButtons();
    return false;
  }
  // Other windows are told after a successful store, so they do not take over a name that was not
  // saved. Windows that are not shown are left out.
  if (ClientListShown()) ClientListForm().RefreshClient(client->ID, true);
  if (AppointmentsManagerShown() && AppointmentsManagerForm().SelectedAppointment()) {
    AppointmentsManagerForm().RefreshClientName(client->ID);
  }
  data_changed_ = false;
  RefreshButtons();
  return true;
}

// Builds the name from what is typed, not from the record: first and last name if both are there,
// else the one given, else the company. With just "Smith" as last name the result is "Smith"; with
// none of the three it is empty, which SaveButton refuses.
std::string ClientDetailsWindow::ClientDisplayName() const {
  const std::string first = BoxText(0), last = BoxText(1);
  if (!first.empty() && !last.empty()) return first + " " + last;
  if (!first.empty()) return first;
  if (!last.empty()) return last;
  return BoxText(20);
}

// Unsaved edits are lost just with the user's consent; any answer but Yes leaves the form as it
// is.
void ClientDetailsWindow::NewClientButton() {
  if (data_changed_ && ShowMessage("Client data has changed. Clear form and lose your changes?", kMbYesNo | kMbIconQuestion,
                                   "Clear Form") != kIdYes) {
    return;
  }
  Clear();
}

// Forced, because the client is already the one shown and an unforced load would return at once.
void ClientDetailsWindow::UndoChanges() { LoadClientData(client_id_, true); }

// Checks that there is a name, has the user confirm it, and leaves the work to SaveClientDetails.
void ClientDetailsWindow::SaveButton() {
  const std::string name = ClientDisplayName();
  if (name.empty()) {
    ShowMessage("Error: Information not saved, we need a name for the client.", kMbOk, "Halcyra");
    return;
  }
  const std::string question = client_id_ != 0 ? "Save changes to client " + name + "?"
                                               : "Add a new client named " + name + "?";
  if (ShowMessage(question, kMbYesNo | kMbIconQuestion, "Confirmation") == kIdYes) SaveClientDetails();
}

// Makes sure the stored client matches the form before another window works with it. True means
// nothing is pending; false means the user cancelled or the save failed, and the caller must stop.
bool ClientDetailsWindow::ConfirmSavedChanges() {
  if (!data_changed_) return true;
  if (ShowMessage("Save Client Changes?", kMbOkCancel | kMbIconQuestion, "Create Natal Chart") != kIdOk) return false;
  SaveClientDetails();
  // A failed save leaves the flag set, so this reports the outcome without using the return value
  // above.
  return !data_changed_;
}

// Carries the client's birth data over to the chart entry window and opens it.
void ClientDetailsWindow::CreateNatalChart() {
  if (!ConfirmSavedChanges()) return;
  // Still 0 here means the form was empty and unchanged, as edits would have been saved above and
  // given an ID.
  if (client_id_ == 0) {
    ShowMessage("Please fill in client data before clicking to create natal chart", kMbIconInformation, "Create Chart");
    return;
  }
  // Prepared as Chart > New prepares it, then filled from the form.
  ChartEntryDialog& entry = ChartEntryWindow();
  auto text = [&entry](const char* name, const std::string& value) {
    // The entry window's fields are found by object name; a name that is not found is passed over,
    // so renaming a field there would silently end its filling.
    if (auto* box = entry.findChild<QLineEdit*>(name)) box->setText(Q(value));
  };
  if (auto* comment = entry.findChild<QPlainTextEdit*>("txtComment")) comment->clear();
  if (auto* type = entry.findChild<QComboBox*>("cmbChartType")) type->setCurrentIndex(0);
  if (auto* apply = entry.findChild<QPushButton*>("btnApply")) apply->setEnabled(true);
  EditedChart() = 0;
  EntryEvents().clear();
  entry.SetCaptionNew();
  text("ChartName", ClientDisplayName());
  const std::string title = cmbTitle_->currentText().toStdString();
  if (auto* event_type = entry.findChild<QComboBox*>("cmbEventType")) {
    // Just these four titles choose an event type. With "Dr.", an empty title or one typed freely,
    // the type stays as it stands.
    if (title == "Mr.") event_type->setCurrentIndex(EventType::kMale);
    if (title == "Miss" || title == "Ms." || title == "Mrs.") event_type->setCurrentIndex(EventType::kFemale);
  }
  text("ChartTime", BoxText(kBirthTime));
  text("ChartDate", BoxText(kBirthDate));
  text("Country", BoxText(18));
  if (auto* place = entry.findChild<QComboBox*>("Placename")) place->setEditText(Q(BoxText(17)));
  bool found = false;
  // Comes after country and place have been filled in. The form is opened whatever found says, and
  // the user can go on from there.
  entry.LookupPlaceOnEntryForm(found);
  entry.LaunchAndThenShowForm(1, MainMenu());
}

// Opens the appointment book with a new entry for this client. Edits are saved first, because the
// book finds the client by ID in the client list.
void ClientDetailsWindow::CreateAppointment() {
  if (!ConfirmSavedChanges()) return;
  if (client_id_ == 0) {
    ShowMessage("Please fill in client data before clicking to create an appointment", kMbIconInformation,
                "Create Appointment");
    return;
  }
  AppointmentsManagerWindow& manager = AppointmentsManagerForm();
  ShowAndActivate(&manager);
  manager.CreateAppointmentFor(client_id_);
}

// Rebuilds the history from the appointment list for the client shown. Other windows call it after
// they change appointments, and the order always goes back to earliest first.
void ClientDetailsWindow::RefreshAppointmentList() {
  // A hidden window does no work here; showEvent calls this again once the window is visible.
  if (!isVisible()) return;
  lvAppHistory_->clear();
  if (client_id_ < 1) return;
  AppointmentListClass& appointments = AppointmentList();
  for (int i = 1; i <= appointments.Count(); ++i) {
    const AppointmentClass* a = appointments.Appointment(i);
    // Appointments without a date are left out, so the lines below can use ADate() without another
    // test.
    if (!a || a->ClientID != client_id_ || !a->ADate()) continue;
    auto* row = new QTreeWidgetItem(lvAppHistory_);
    row->setText(0, Q(a->ADate()->LocalDateTimeString(false)));
    row->setText(1, Q(a->DurationString(false)));
    row->setText(2, Q(TrimBlanks(a->Notes)));
    row->setText(3, Q(a->ADate()->UniformDateTimeString()));
    // HistoryDoubleClicked reads the ID from here to find the appointment in the book.
    row->setData(0, Qt::UserRole, a->ID);
  }
  history_key_ = 3;
  history_order_ = Qt::AscendingOrder;
  lvAppHistory_->sortItems(history_key_, history_order_);
}

// A click on Date sorts by the hidden key in column 3, and the arrow is put back on column 0.
// Duration and notes sort by their text. A repeated click reverses the order.
void ClientDetailsWindow::HistoryHeaderClicked(int column) {
  const int key = column == 0 ? 3 : column;
  if (key == history_key_) {
    history_order_ = history_order_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
  } else {
    history_key_ = key;
    history_order_ = Qt::AscendingOrder;
  }
  lvAppHistory_->sortItems(history_key_, history_order_);
  lvAppHistory_->header()->setSortIndicator(history_key_ == 3 ? 0 : history_key_, history_order_);
}

void ClientDetailsWindow::HistoryDoubleClicked() {
  AppointmentsManagerWindow& manager = AppointmentsManagerForm();
  ShowAndActivate(&manager);
  const QTreeWidgetItem* row = lvAppHistory_->currentItem();
  if (!row) return;
  const std::int32_t id = row->data(0, Qt::UserRole).toInt();
  // Selected before the calendar moves: a move refills the list, and that refill selects the
  // current appointment again, now on its own day.
  manager.SelectAppointment(id);
  manager.MatchDateRangeToAppt(id);
}

// Tidies a birth field when it is left. Readable text is rewritten in the standard form,
// unreadable text is cleared, and an empty box stays empty without a message. A rewrite that
// alters the text counts as an edit.
void ClientDetailsWindow::BoxLeft(int n) {
  QLineEdit* box = Box(n);
  const std::string text = box->text().toStdString();
  if (TrimBlanks(text).empty()) return;
  bool failed = false;
  if (n == kBirthDate) {
    std::int16_t day = 0, month = 0, year = 0, calendar = 0;
    ParseDate(text, day, month, year, failed, calendar, true, 0, 0);
    box->setText(failed ? QString() : Q(FormatDate(day, month, year, 0, false)));
  } else {
    std::int16_t hour = 0, minute = 0, second = 0;
    ParseTime(text, hour, minute, second, failed, true);
    // Seconds are passed on here, unlike in the appointment time, where they are set to 0.
    box->setText(failed ? QString() : Q(FormatTime(hour, minute, second, false, false, false)));
  }
}

// Places the window before it appears, beside the client list if that is open and at its saved
// position otherwise. This happens once per opening, as hideEvent resets placed_.
void ClientDetailsWindow::showEvent(QShowEvent* event) {
  if (!placed_) {
    placed_ = true;
    if (ClientListShown()) {
      // Beside the client list, the frames' tops level and 100 twips between them; where there is
      // no room right of the list the frame is pulled left onto the screen, at the list's top still.
      // Not framed yet, this window's frame is taken to be as the list's.
      const ClientListWindow& list_window = ClientListForm();
      const QRect list = list_window.frameGeometry();
      // The distance from the list's frame corner to its inner area, that is, its left border and
      // title bar.
      const QPoint inside = list_window.geometry().topLeft() - list.topLeft();
      // This window's own width plus the side borders of the list's frame.
      const int frame_width = width() + (list.width() - list_window.width());
      // At 15 twips per pixel the gap is 100 / 15, rounded to 7 pixels: a list frame at x 100 and
      // 600 wide puts this frame at 707.
      QPoint frame_at(list.x() + list.width() + static_cast<int>(std::lround(100.0 / ScreenTwips().x)), list.y());
      if (const QScreen* screen = list_window.screen()) {
        const QRect room = screen->availableGeometry();
        // QRect::right() is the last pixel inside, hence the + 1. On a screen from 0 to 1919, a
        // frame 1300 wide may start at 620 at most, so 707 becomes 620. The outer max wins when
        // the frame is wider than the screen and keeps its left edge in view.
        frame_at.setX(std::max(room.left(), std::min(frame_at.x(), room.right() + 1 - frame_width)));
      }
      // Framed before (shown earlier in the run), its native window is placed by its frame. Never
      // framed, the window is placed by its own area inside a frame as the list's.
      QWindow* handle = windowHandle();
      if (framed_before_ && handle) {
        move(frame_at);
        handle->setFramePosition(frame_at);
      } else {
        move(frame_at + inside);
      }
    } else {
      RestoreWindowPlacement(this, kWindowName, 0);
    }
  }
  QDialog::showEvent(event);
  framed_before_ = true;
  // Filled here because calls made while the window was hidden returned without doing anything.
  RefreshAppointmentList();
}

void ClientDetailsWindow::hideEvent(QHideEvent* event) {
  // Closed (not minimised), the window is placed again at its next showing, as a new loading is.
  if (!event->spontaneous()) placed_ = false;
  QDialog::hideEvent(event);
}

// True when nothing is unsaved or the user agrees to lose it. It just asks; the clearing is done
// in reject().
bool ClientDetailsWindow::MayLoseChanges() {
  return !data_changed_ || ShowMessage("Client data has changed. Close form and lose your changes?",
                                       kMbYesNo | kMbIconQuestion, "Close Client Details Form") == kIdYes;
}

void ClientDetailsWindow::closeEvent(QCloseEvent* event) {
  // A spontaneous close comes from the window system, such as the close box, and may be refused. A
  // close() called by the program goes through without a question.
  if (event->spontaneous() && !MayLoseChanges()) {
    event->ignore();
    return;
  }
  SaveWindowPlacement(this, kWindowName);
  // The base class calls reject() from here; the flag keeps that call from asking and saving the
  // placement a second time.
  closing_ = true;
  QDialog::closeEvent(event);  // closes through reject()
  closing_ = false;
}

void ClientDetailsWindow::reject() {
  // Escape closes the window as its close box does, with the same question.
  if (!closing_) {
    if (!MayLoseChanges()) return;
    SaveWindowPlacement(this, kWindowName);
  }
  // The window is hidden first and emptied afterwards, so the user does not see the fields go
  // blank.
  QDialog::reject();
  // Closed, the window keeps nothing of what it showed: its next opening starts empty, as a newly
  // loaded window does, and shows the client from the client file.
  loading_ = true;
  // With the ID back at 0, loading the same client at the next opening is not skipped as already
  // shown.
  client_id_ = 0;
  for (QLineEdit* box : boxes_) {
    if (box) box->clear();
  }
  notes_->clear();
  cmbTitle_->setEditText(QString());
  lvAppHistory_->clear();
  loading_ = false;
  data_changed_ = false;
  RefreshButtons();
}

}  // namespace hy
