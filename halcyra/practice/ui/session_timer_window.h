#pragma once
// "Session Timer": times the consultation of one appointment (start, pause, resume, reset) and
// stores the time as the appointment's length. The session goes on while the window is closed.
#include <QDialog>

#include <cstdint>
#include <string>

#include "halcyra/practice/session_timer.h"

class QLabel;
class QPushButton;
class QTimer;

namespace hy {

class SessionTimerWindow : public QDialog {
  Q_OBJECT
 public:
  explicit SessionTimerWindow(QWidget* parent = nullptr);

  void LaunchForAppointment(std::int32_t appointment_id);
  std::int32_t AppointmentID() const { return appointment_id_; }
  const SessionTimerState& State() const { return state_; }

  // Buttons and the display's tick.
  void StartButton();
  void ResetButton();
  void SaveButton();
  void Tick();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void ResetTimer();
  SessionTimerState state_;
  std::int32_t appointment_id_ = 0;
  std::string client_full_name_;
  QLabel* lblAppointment_ = nullptr;
  QLabel* lblElapsed_ = nullptr;
  QLabel* lblTime_ = nullptr;
  QPushButton* btnStart_ = nullptr;
  QTimer* Timer1_ = nullptr;
  bool placed_ = false;
};

}  // namespace hy
