#pragma once
// "Session Recorder": records the sound of an appointment's consultation into its wave file (each
// recording goes on at the end of the file), plays it back and keeps the file's path with the
// appointment.
#include <QDialog>
#include <QIcon>

#include <cstdint>

#include "halcyra/practice/session_recording.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTimer;

namespace hy {

class SessionRecorderWindow : public QDialog {
  Q_OBJECT
 public:
  explicit SessionRecorderWindow(QWidget* parent = nullptr);

  void LaunchForAppointment(std::int32_t appointment_id);
  std::int32_t AppointmentID() const { return appointment_id_; }
  SessionRecorderEngine& Engine() { return engine_; }
  bool RecordingChanged() const { return engine_.RecordingChanged(); }

  // Buttons.
  void RecordButton();
  void StopButton();
  void PauseButton();
  void PlayButton();
  void SaveRecording(bool show_message);
  void ResetButton();
  void BrowseButton();
  void FileNameLeft();
  void RefreshRecorderDisplay();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // Stores a new path with the appointment; false (after a message) for one it cannot keep.
  bool ChangePath(const std::string& path);
  void ShowPlaySlider();
  void SyncPlaySlider();
  // The length shown: the recorded length, while recording carried on between the input's blocks.
  std::int64_t RecordedLength();

  SessionRecorderEngine engine_;
  std::int32_t appointment_id_ = 0;
  bool playback_started_ = false;
  bool updating_slider_ = false;
  QLabel* lblAppointment_ = nullptr;
  QLineEdit* txbFilename_ = nullptr;
  QPushButton* btnPlay_ = nullptr;
  QPushButton* btnResetAudio_ = nullptr;
  QPushButton* btnSaveAudio_ = nullptr;
  QLabel* lblRecording_ = nullptr;
  QLabel* lblLength_ = nullptr;
  QSlider* playSlider_ = nullptr;
  QTimer* status_ = nullptr;
  bool placed_ = false;
  QIcon play_ready_icon_;
  QIcon play_idle_icon_;
  std::int64_t last_length_ = -1;      // the recorded length last seen while recording, ms
  std::int64_t last_length_time_ = 0;  // when it was first seen (SessionClockNow)
};

}  // namespace hy
