#pragma once
// "Appointment Manager": the appointment book. Lists the appointments of a day, of its month, or
// all after or before it; shows, creates, edits, saves and deletes appointments; picks their
// client from the Client List; mails the client a reminder; writes receipts; and opens the session
// timer and recorder.
#include <QDialog>

#include <cstdint>

class QCalendarWidget;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace hy {

class TypedDateEdit;

class AppointmentClass;

class AppointmentsManagerWindow : public QDialog {
  Q_OBJECT
 public:
  explicit AppointmentsManagerWindow(QWidget* parent = nullptr);

  // A client pick from the Client List is pending.
  bool AwaitingClient() const { return current_client_id_ < 0; }
  void SetClient(std::int32_t client_id);
  void RefreshClientName(std::int32_t client_id);
  AppointmentClass* SelectedAppointment() const;
  void MatchDateRangeToAppt(std::int32_t appointment_id);
  void CreateAppointmentFor(std::int32_t client_id);
  void UpdateAppointmentList(bool force);
  void SelectAppointment(std::int32_t appointment_id);
  void UpdateAppointment(std::int32_t appointment_id);
  void ClearAppointment();
  void ShowAppointment();
  void SetEditMode(bool editing);

  // Buttons.
  void NewAppointmentButton();
  void EditButton();
  void ClientButton();
  bool SaveButton();
  void CancelButton();
  void DeleteButton();
  void EmailReminder();
  // Writes the appointment's receipt and hands it to the word processor.
  void CreateReceipt();

  std::int32_t CurrentApptID() const { return current_appt_id_; }
  std::int32_t CurrentClientID() const { return current_client_id_; }
  bool DetailsChanged() const { return details_changed_; }
  bool EditModeOn() const { return edit_mode_; }
  QTreeWidget* List() const { return lvAppList_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void RefreshButtons();
  void AddAppointmentRow(const AppointmentClass& appointment);
  void FillRow(QTreeWidgetItem* row, const AppointmentClass& appointment) const;
  void HeaderClicked(int column);
  void Sort();
  void DetailEdited();
  // Reads the typed time and rewrites it; false (after the parser's message) when unreadable.
  bool TimeChecked();
  void ShowPickPrompt();

  QComboBox* comboApptRange_ = nullptr;
  QCalendarWidget* MonthView1_ = nullptr;
  QTreeWidget* lvAppList_ = nullptr;
  QLabel* lblClient_ = nullptr;
  QPushButton* btnClient_ = nullptr;
  QLabel* lblDate_ = nullptr;
  TypedDateEdit* appDatePicker_ = nullptr;
  QLabel* lblTime_ = nullptr;
  QLineEdit* txbAppointmentTime_ = nullptr;
  QLabel* lblDuration_ = nullptr;
  QLineEdit* txbDuration_ = nullptr;
  QTextEdit* rtbAppNotes_ = nullptr;
  QGroupBox* frmControls_ = nullptr;
  QGroupBox* frmControls2_ = nullptr;
  QPushButton* btnSave_ = nullptr;
  QPushButton* btnEdit_ = nullptr;
  QPushButton* btnAppointmentDelete_ = nullptr;
  QPushButton* btnEmailReminder_ = nullptr;
  QPushButton* btnAppointmentReceipt_ = nullptr;
  QPushButton* btnTimer_ = nullptr;
  QPushButton* btnRecorder_ = nullptr;

  std::int32_t current_appt_id_ = 0;
  std::int32_t current_client_id_ = 0;
  bool details_changed_ = false;
  bool edit_mode_ = false;
  bool filling_ = false;  // code fills the details: no edit
  int list_year_ = 0, list_month_ = 0, list_day_ = 0;
  int sort_key_ = 2;
  Qt::SortOrder sort_order_ = Qt::AscendingOrder;
  bool placed_ = false;
};

}  // namespace hy
