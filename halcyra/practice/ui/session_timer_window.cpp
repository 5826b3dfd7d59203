/*
 * Shows the elapsed time of one appointment's session and writes it to the appointment's Duration
 * when the user saves. LaunchForAppointment sets the appointment and shows the window; showing it
 * starts Timer1_, whose timeout calls Tick once a second. state_ holds the time and the caption of
 * the Start button, and the button handlers change it first and then copy its texts into the
 * widgets. Closing the window stops the display timer but leaves state_ as it is.
 */
#include "halcyra/practice/ui/session_timer_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/ui/window_services.h"
#include "halcyra/practice/appointment_records.h"
#include "halcyra/practice/client_records.h"
#include "halcyra/practice/practice_store.h"
#include "halcyra/practice/ui/appointments_manager_window.h"
#include "halcyra/practice/ui/client_details_window.h"
#include "halcyra/practice/ui/practice_windows.h"

namespace hy {
namespace {
constexpr const char* kWindowName = "frmSessionTimer";
}  // namespace

SessionTimerWindow::SessionTimerWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(kWindowName);
  setWindowTitle("Session Timer");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  lblAppointment_ = new QLabel("Appointment:", this);
  lblAppointment_->setObjectName("lblAppointment");
  auto* frame = new QGroupBox("Session Timer", this);
  frame->setObjectName("Frame4");
  auto* grid = new QGridLayout(frame);
  auto button = [&](const char* name, const char* caption, int column) {
    auto* b = new QPushButton(caption, frame);
    b->setObjectName(name);
    // Buttons in a QDialog are auto-default unless told otherwise, so Enter could press one of
    // them without this.
    b->setAutoDefault(false);
    grid->addWidget(b, 0, column);
    return b;
  };
  btnStart_ = button("btnStart", "Start", 0);
  QPushButton* save = button("btnSave", "Save", 1);
  QPushButton* reset = button("btnReset", "Reset", 2);
  auto* elapsed_label = new QLabel("Time Elapsed:", frame);
  elapsed_label->setObjectName("Label5");
  lblElapsed_ = new QLabel("0:00:00", frame);
  lblElapsed_->setObjectName("lblElapsed");
  auto* time_label = new QLabel("Current Time:", frame);
  time_label->setObjectName("Label6");
  lblTime_ = new QLabel(frame);
  lblTime_->setObjectName("lblTime");
  QFont big = lblElapsed_->font();
  big.setPointSizeF(big.pointSizeF() * 1.6);
  big.setBold(true);
  lblElapsed_->setFont(big);
  grid->addWidget(elapsed_label, 1, 0);
  grid->addWidget(lblElapsed_, 1, 1, 1, 2);
  grid->addWidget(time_label, 2, 0);
  grid->addWidget(lblTime_, 2, 1, 1, 2);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblAppointment_);
  layout->addWidget(frame);

  Timer1_ = new QTimer(this);
  // Only the interval is set here; showEvent starts the timer, so a window that was built but
  // never shown does not tick.
  Timer1_->setInterval(1000);
  connect(Timer1_, &QTimer::timeout, this, &SessionTimerWindow::Tick);
  connect(btnStart_, &QPushButton::clicked, this, &SessionTimerWindow::StartButton);
  connect(reset, &QPushButton::clicked, this, &SessionTimerWindow::ResetButton);
  connect(save, &QPushButton::clicked, this, &SessionTimerWindow::SaveButton);
  resize(420, 210);
  FormMinMaxHook(this, 390, 200, 0, 0);
}

void SessionTimerWindow::LaunchForAppointment(std::int32_t appointment_id) {
  // A visible window keeps its appointment: a request for another one gets a message, and in both
  // cases the window is only brought to the front.
  if (isVisible()) {
    if (appointment_id != appointment_id_) {
      ShowMessage("Session Timer already running for " + lblAppointment_->text().toStdString(), kMbIconExclamation,
                  "Session Timer already running");
    }
    ShowAndActivate(this);
    return;
  }
  const AppointmentClass* appointment = AppointmentList().AppointmentByID(appointment_id);
  // An unknown ID returns before any member changes, so the previous appointment stays set and the
  // window is not shown.
  if (!appointment) return;
  appointment_id_ = appointment_id;
  lblAppointment_->setText(QString::fromStdString("Appointment: " + appointment->BriefDesc(Clients())));
  const ClientRecordClass* client = Clients().ClientByID(appointment->ClientID);
  // The client may be missing from the list; the name is then empty and the save question simply
  // shows none.
  client_full_name_ = client ? client->FullName() : std::string();
  ShowAndActivate(this);
}

void SessionTimerWindow::Tick() {
  lblTime_->setText(QLocale().toString(QTime::currentTime(), "h:mm:ss AP"));
  // state_ has to be brought up to date before its text is read, or the label would show the time
  // of the previous tick.
  state_.Tick();
  lblElapsed_->setText(QString::fromStdString(state_.ElapsedText()));
}

void SessionTimerWindow::StartButton() {
  state_.StartPauseResume();
  btnStart_->setText(QString::fromStdString(state_.ButtonCaption()));
  // Refreshes the labels at once instead of up to a second later, at the next timeout.
  Tick();
}

// Resets without asking: ResetButton asks first, and SaveButton calls it once the time is stored.
void SessionTimerWindow::ResetTimer() {
  state_.Reset();
  btnStart_->setText(QString::fromStdString(state_.ButtonCaption()));
  lblElapsed_->setText(QString::fromStdString(state_.ElapsedText()));
}

void SessionTimerWindow::ResetButton() {
  if (ShowMessage("Do you want to reset the timer to 00:00:00?", kMbYesNo | kMbIconQuestion, "RESET - confirmation") ==
      kIdYes) {
    ResetTimer();
  }
}

void SessionTimerWindow::SaveButton() {
  if (ShowMessage("Do you want to save the duration for the appointment of " + client_full_name_ + "?",
                  kMbYesNo | kMbIconQuestion, "Save Confirmation") != kIdYes) {
    return;
  }
  // The appointment is looked up again by its ID, since no pointer to it is kept between launch
  // and save and it may be gone by now.
  AppointmentClass* appointment = AppointmentList().AppointmentByID(appointment_id_);
  if (!appointment) return;
  appointment->Duration = state_.ElapsedWholeSeconds();
  // A failed save has told the user; the session is kept so that the time is not lost.
  if (!AppointmentList().SaveAppointments()) return;
  if (AppointmentsManagerShown()) AppointmentsManagerForm().SelectAppointment(appointment_id_);
  // The client's details are refreshed only if that window exists, is visible and shows the client
  // of this appointment.
  if (ClientDetailsWindow* details = ExistingClientDetails()) {
    if (details->isVisible() && details->ClientID() == appointment->ClientID) details->RefreshAppointmentList();
  }
  ResetTimer();
}

void SessionTimerWindow::showEvent(QShowEvent* event) {
  // The stored placement is applied at the first showing only; later showings leave the window
  // where it is.
  if (!placed_) {
    placed_ = true;
    RestoreWindowPlacement(this, kWindowName, 0);
  }
  Timer1_->start();
  QDialog::showEvent(event);
  // Fills both labels immediately, as they were not updated while the timer was stopped.
  Tick();
}

void SessionTimerWindow::closeEvent(QCloseEvent* event) {
  Timer1_->stop();
  SaveWindowPlacement(this, kWindowName);
  QDialog::closeEvent(event);
}

}  // namespace hy
