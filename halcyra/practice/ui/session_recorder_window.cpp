/*
 * Shows the recorder for one appointment and turns its buttons into calls on engine_, which holds
 * the sound and its file. LaunchForAppointment sets the appointment and path, after which
 * recording, saving, playing and resetting all work on that path. RefreshRecorderDisplay derives
 * labels, buttons and slider from the state of the engine, both after a button and from a timer
 * that runs from showEvent until an accepted closeEvent. Path changes from the text field and the
 * file dialog meet in ChangePath, which keeps appointment, field and engine on the same file.
 */
#include "halcyra/practice/ui/session_recorder_window.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <filesystem>

#include "halcyra/foundation/ui/file_dialogs.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/ui/window_services.h"
#include "halcyra/practice/appointment_records.h"
#include "halcyra/practice/client_records.h"
#include "halcyra/practice/practice_store.h"
#include "halcyra/practice/session_timer.h"
#include "platform/cp1252.h"

namespace hy {
namespace {

// Serves as the object name and as the key under which the window's placement is saved and
// restored, so changing it loses the stored placement.
constexpr const char* kWindowName = "frmSessionRecorder";

std::string Lower(std::string text) {
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char can give for non-ASCII bytes.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

SessionRecorderWindow::SessionRecorderWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(kWindowName);
  setWindowTitle("Session Recorder");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  lblAppointment_ = new QLabel("Appointment:", this);
  lblAppointment_->setObjectName("lblAppointment");
  txbFilename_ = new QLineEdit(this);
  txbFilename_->setObjectName("txbFilename");
  auto* browse = new QPushButton("Audio File Location", this);
  browse->setObjectName("btnBrowse");
  // Buttons in a QDialog are auto-default, so Enter in the file name field would press one; this
  // is turned off here and in the button helper below.
  browse->setAutoDefault(false);
  auto* file_row = new QHBoxLayout;
  file_row->addWidget(txbFilename_, 1);
  file_row->addWidget(browse);

  auto* recorder = new QGroupBox(this);
  recorder->setObjectName("frmRecorder");
  auto* transport = new QHBoxLayout(recorder);
  auto button = [this](QWidget* owner, QHBoxLayout* row, const char* name, const char* caption,
                       QStyle::StandardPixmap icon) {
    auto* b = new QPushButton(style()->standardIcon(icon), caption, owner);
    b->setObjectName(name);
    b->setAutoDefault(false);
    row->addWidget(b);
    return b;
  };
  btnPlay_ = button(recorder, transport, "btnPlay", "Play", QStyle::SP_MediaPlay);
  // Two pictures for Play: its own when the recording can be played, a greyed one when it cannot
  // (unsaved or nothing yet); the button stays pressable so that its question can offer to save.
  play_ready_icon_ = btnPlay_->icon();
  play_idle_icon_ = QIcon(play_ready_icon_.pixmap(btnPlay_->iconSize(), QIcon::Disabled));
  QPushButton* stop = button(recorder, transport, "btnStop", "Stop", QStyle::SP_MediaStop);
  QPushButton* pause = button(recorder, transport, "btnPause", "Pause", QStyle::SP_MediaPause);
  QPushButton* record = button(recorder, transport, "btnRecord", "Record", QStyle::SP_DialogYesButton);
  auto* controls = new QGroupBox(this);
  controls->setObjectName("frmControls");
  auto* control_row = new QHBoxLayout(controls);
  btnResetAudio_ = button(controls, control_row, "btnResetAudio", "Reset", QStyle::SP_DialogResetButton);
  btnSaveAudio_ = button(controls, control_row, "btnSaveAudio", "Save recording", QStyle::SP_DialogSaveButton);
  auto* frames = new QHBoxLayout;
  frames->addWidget(recorder, 3);
  frames->addWidget(controls, 2);

  lblRecording_ = new QLabel("Recording", this);
  lblRecording_->setObjectName("lblRecording");
  lblRecording_->setStyleSheet("color: #c00000; font-weight: bold;");
  lblRecording_->setVisible(false);
  lblLength_ = new QLabel("Recording Length: 0.0 seconds", this);
  lblLength_->setObjectName("lblLength");
  auto* status_row = new QHBoxLayout;
  status_row->addWidget(lblLength_, 1);
  status_row->addWidget(lblRecording_);
  playSlider_ = new QSlider(Qt::Horizontal, this);
  playSlider_->setObjectName("playSlider");
  playSlider_->setTickPosition(QSlider::TicksBelow);
  playSlider_->setVisible(false);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblAppointment_);
  layout->addLayout(file_row);
  layout->addLayout(frames);
  layout->addLayout(status_row);
  layout->addWidget(playSlider_);
  layout->addStretch();

  status_ = new QTimer(this);
  // 50 ms gives twenty refreshes a second. The timer is only set up here and starts when the
  // window is shown.
  status_->setInterval(50);
  connect(status_, &QTimer::timeout, this, &SessionRecorderWindow::RefreshRecorderDisplay);
  connect(record, &QPushButton::clicked, this, &SessionRecorderWindow::RecordButton);
  connect(stop, &QPushButton::clicked, this, &SessionRecorderWindow::StopButton);
  connect(pause, &QPushButton::clicked, this, &SessionRecorderWindow::PauseButton);
  connect(btnPlay_, &QPushButton::clicked, this, &SessionRecorderWindow::PlayButton);
  // The button asks for a message on success; PlayButton saves without one, because playback
  // follows at once.
  connect(btnSaveAudio_, &QPushButton::clicked, this, [this] { SaveRecording(true); });
  connect(btnResetAudio_, &QPushButton::clicked, this, &SessionRecorderWindow::ResetButton);
  connect(browse, &QPushButton::clicked, this, &SessionRecorderWindow::BrowseButton);
  // editingFinished comes with Enter and also when the field loses the focus, so the path is
  // checked without a button of its own.
  connect(txbFilename_, &QLineEdit::editingFinished, this, &SessionRecorderWindow::FileNameLeft);
  resize(560, 260);
  FormMinMaxHook(this, 420, 260, 0, 260);
}

// Takes up another appointment only while hidden. If the window is already visible, it keeps its
// appointment and recording, tells the user so when a different one was asked for, and comes to
// the front. An unknown id does nothing.
void SessionRecorderWindow::LaunchForAppointment(std::int32_t appointment_id) {
  if (isVisible()) {
    if (appointment_id != appointment_id_) {
      ShowMessage("Session Recorder already running for " + lblAppointment_->text().toStdString(),
                  kMbOk | kMbIconExclamation, "Session Recorder already running");
    }
    ShowAndActivate(this);
    return;
  }
  AppointmentClass* appointment = AppointmentList().AppointmentByID(appointment_id);
  if (!appointment) return;
  appointment_id_ = appointment_id;
  lblAppointment_->setText(QString::fromStdString("Appointment: " + appointment->BriefDesc(Clients())));
  if (appointment->RecordingPath.empty()) {
    // A missing folder and a name that cannot be formed both end as an empty name, so one message
    // covers the two and the appointment stays as it was.
    const std::string name = EnsureRecordingsFolder().empty() ? "" : RecordingFileName(*appointment, Clients());
    if (name.empty()) {
      ShowMessage("The Recordings folder cannot be made, or its path is too long for a recording's name.",
                  kMbIconExclamation, "Session Recorder");
      return;
    }
    // The name is stored with the appointment at once, so the next launch finds the same file
    // instead of forming a name again.
    appointment->RecordingPath = name;
    AppointmentList().SaveAppointments();
  }
  txbFilename_->setText(QString::fromStdString(appointment->RecordingPath));
  engine_.SetPath(appointment->RecordingPath);
  // A position or slider left from the recording shown before does not apply to this one.
  playback_started_ = false;
  playSlider_->setVisible(false);
  ShowAndActivate(this);
  RefreshRecorderDisplay();
}

void SessionRecorderWindow::RecordButton() {
  std::string why;
  if (!engine_.Record(why)) {
    ShowMessage(why, kMbIconExclamation, "Session Recorder");
    return;
  }
  // Runs only once recording has started; after a failure the playback display stays as it is. The
  // old slider position has no meaning for a new recording.
  playback_started_ = false;
  playSlider_->setVisible(false);
  RefreshRecorderDisplay();
}

void SessionRecorderWindow::StopButton() {
  engine_.Stop();
  RefreshRecorderDisplay();
}

void SessionRecorderWindow::PauseButton() {
  engine_.Pause();
  RefreshRecorderDisplay();
}

// Plays from the slider's position, after offering to save a changed recording. With neither sound
// in memory nor a file the button does nothing.
void SessionRecorderWindow::PlayButton() {
  if (engine_.LengthMs() == 0 && !engine_.FileExists()) return;
  if (engine_.RecordingChanged()) {
    if (ShowMessage("Recording has changed - Save it so you can play it back?", kMbOkCancel, "Save Work?") != kIdOk) {
      return;
    }
    SaveRecording(false);
    // SaveRecording returns no result, so a recording still marked as changed is how a failed save
    // shows; the user has been told by then.
    if (engine_.RecordingChanged()) return;
  }
  // A visible slider at 4000 of 10000 starts playback at 4 seconds; one standing at its end, or
  // hidden, starts at 0.
  const std::int64_t start = playSlider_->isVisible() && playSlider_->value() < playSlider_->maximum()
                                 ? playSlider_->value()
                                 : 0;
  std::string why;
  if (!engine_.Play(start, why)) {
    ShowMessage(why, kMbIconExclamation, "Session Recorder");
    return;
  }
  playback_started_ = true;
  ShowPlaySlider();
}

// Writes the recording and reports a failure in every case, a success only when show_message is
// set. An empty recording is passed over without a message.
void SessionRecorderWindow::SaveRecording(bool show_message) {
  if (engine_.LengthMs() == 0) return;
  std::string why;
  if (!engine_.Save(why)) {
    ShowMessage("The recording could not be saved to " + engine_.Path() + ".\r\n" + why, kMbIconExclamation,
                "Session Recorder");
    return;
  }
  if (engine_.FileExists() && show_message) {
    ShowMessage("Recording successfully saved, and can now be played back.", kMbOk, "Saved");
  }
  RefreshRecorderDisplay();
}

// Asks up to two separate questions: No to the first leaves everything alone, while No to the
// second gives up the changes but keeps the file on disk.
void SessionRecorderWindow::ResetButton() {
  if (engine_.RecordingChanged() &&
      ShowMessage("Recording has changed - reset and lose your changes?", kMbYesNo, "Reset Warning") != kIdYes) {
    return;
  }
  engine_.Discard();
  if (engine_.FileExists() &&
      ShowMessage("Delete existing recording " + engine_.Path() + "?", kMbYesNo, "Delete Recording?") == kIdYes) {
    std::error_code ec;
    // With an error code remove does not throw; it returns false both on an error and when there
    // was no file to remove.
    if (!std::filesystem::remove(engine_.Path(), ec)) {
      ShowMessage("The recording " + engine_.Path() + " could not be deleted.", kMbIconExclamation,
                  "Session Recorder");
    }
  }
  engine_.SetPath(engine_.Path());
  RefreshRecorderDisplay();
}

// Moves the appointment to another file, or returns false and leaves it on its present one. The
// checks that can refuse come before the first change, so a refusal has only the text field to put
// back. Both callers add ".wav" beforehand.
bool SessionRecorderWindow::ChangePath(const std::string& path) {
  AppointmentClass* appointment = AppointmentList().AppointmentByID(appointment_id_);
  if (!appointment) return false;
  // The limit counts characters, not bytes, so an accented letter of two UTF-8 bytes counts once.
  if (Utf8Length(path) > kMaxRecordingPath) {
    ShowMessage("The path of a recording can have at most " + std::to_string(kMaxRecordingPath) +
                    " characters; please choose a shorter one.",
                kMbIconExclamation, "Session Recorder");
    txbFilename_->setText(QString::fromStdString(appointment->RecordingPath));
    return false;
  }
  // Paths that differ only in case count as the same: "Take.wav" for "take.wav" changes nothing
  // and raises no question. This also ends the common case of leaving the field without an edit.
  if (Lower(path) == Lower(appointment->RecordingPath)) return true;
  if (engine_.RecordingChanged() &&
      ShowMessage("Recording has changed - reset and lose your changes?", kMbYesNo, "Reset Warning") != kIdYes) {
    txbFilename_->setText(QString::fromStdString(appointment->RecordingPath));
    return false;
  }
  appointment->RecordingPath = path;
  AppointmentList().SaveAppointments();
  txbFilename_->setText(QString::fromStdString(path));
  engine_.SetPath(path);
  RefreshRecorderDisplay();
  return true;
}

void SessionRecorderWindow::BrowseButton() {
  const QString chosen = QString::fromStdString(AskSaveFileName(
      this, "Choose session recording filename", FolderPath(kFolderReports), engine_.Path(), "WAV Files (*.wav)"));
  // An empty result means the dialog was cancelled, and the present path stays.
  if (chosen.isEmpty()) return;
  QString path = chosen;
  if (!path.endsWith(".wav")) path += ".wav";
  ChangePath(path.toStdString());
}

void SessionRecorderWindow::FileNameLeft() {
  QString text = txbFilename_->text().trimmed();
  // A name typed as "take" becomes "take.wav", and the field shows the full name before ChangePath
  // judges it.
  if (!text.endsWith(".wav")) text += ".wav";
  txbFilename_->setText(text);
  ChangePath(text.toStdString());
}

void SessionRecorderWindow::ShowPlaySlider() {
  // The slider works in int while the engine counts in 64 bits, so longer values are cut to the
  // int maximum instead of wrapping. The unit is milliseconds: the steps below are 1 and 10
  // seconds.
  const int length = static_cast<int>(std::min<std::int64_t>(engine_.LengthMs(), INT32_MAX));
  updating_slider_ = true;
  playSlider_->setRange(0, length);
  playSlider_->setSingleStep(1000);
  playSlider_->setPageStep(10000);
  // About ten ticks over the whole length: 65000 ms gives one every 6500. Below 10 ms the division
  // gives 0, which is raised to 1.
  playSlider_->setTickInterval(std::max(length / 10, 1));
  updating_slider_ = false;
  playSlider_->setVisible(true);
  // Comes after the new range, because a slider clamps its value to the range it has at that
  // moment.
  SyncPlaySlider();
}

void SessionRecorderWindow::SyncPlaySlider() {
  updating_slider_ = true;
  playSlider_->setValue(static_cast<int>(std::min<std::int64_t>(engine_.PositionMs(), INT32_MAX)));
  updating_slider_ = false;
}

// The sound input hands over what it recorded in blocks of a second or more; between two blocks
// the length goes on from the last one by the time passed, so that it grows while recording.
std::int64_t SessionRecorderWindow::RecordedLength() {
  const std::int64_t length = engine_.LengthMs();
  if (engine_.CurrentMode() != SessionRecorderEngine::Mode::kRecording) {
    // No real length equals -1, so the next recording begins by storing its own length and time
    // instead of counting on from an old moment.
    last_length_ = -1;
    return length;
  }
  const std::int64_t now = SessionClockNow();
  // A length of 1000 first seen at clock 5000 is returned as 1000; at 5050, with no new block, the
  // result is 1050. When the engine reports 2000, that becomes the new base and 2000 is returned.
  if (length == last_length_) return length + (now - last_length_time_);
  last_length_ = length;
  last_length_time_ = now;
  return length;
}

void SessionRecorderWindow::RefreshRecorderDisplay() {
  // The engine is polled first, so that the mode, length and position read below belong to its
  // current state.
  engine_.Poll();
  using Mode = SessionRecorderEngine::Mode;
  const Mode mode = engine_.CurrentMode();
  const std::int64_t length = RecordedLength();
  const bool can_play = (mode != Mode::kRecording && engine_.PositionMs() >= 1) || engine_.FileExists();
  if (!playback_started_ || !can_play) {
    lblLength_->setText(QString::fromStdString("Recording Length: " + FormatRecordingTime(length)));
  } else {
    // While playing, the engine knows the position; otherwise the slider's value is shown, which
    // is also where PlayButton would start.
    const std::int64_t at = mode == Mode::kPlaying ? engine_.PositionMs() : playSlider_->value();
    lblLength_->setText(QString::fromStdString("Playback Position: " + FormatRecordingTime(at)));
  }
  // Stricter than can_play: unsaved changes rule it out too, because they must be saved before
  // playback. It governs the icon and the slider, not whether Play can be pressed.
  const bool ready = mode != Mode::kRecording && !engine_.RecordingChanged() && can_play;
  // Play cannot start while the input records; otherwise it is pressed, and asks to save first.
  btnPlay_->setEnabled(mode != Mode::kRecording);
  btnPlay_->setIcon(ready ? play_ready_icon_ : play_idle_icon_);
  if (ready) {
    // The slider waits for a first playback, so opening an appointment with an existing file does
    // not show it yet.
    if (!playSlider_->isVisible() && playback_started_) ShowPlaySlider();
    if (mode == Mode::kPlaying) SyncPlaySlider();
  } else {
    playSlider_->setVisible(false);
  }
  lblRecording_->setVisible(mode == Mode::kRecording);
  // Saving needs a full stop; while recording, playing or paused the button stays off, even with
  // unsaved changes.
  btnSaveAudio_->setEnabled(mode == Mode::kStopped && engine_.RecordingChanged());
  btnResetAudio_->setEnabled(length >= 1);
}

void SessionRecorderWindow::showEvent(QShowEvent* event) {
  // The stored placement is applied on the first show only; later shows keep the place the window
  // has in this run.
  if (!placed_) {
    placed_ = true;
    RestoreWindowPlacement(this, kWindowName, 0);
  }
  // Started on every show, because closing stops it.
  status_->start();
  QDialog::showEvent(event);
}

void SessionRecorderWindow::closeEvent(QCloseEvent* event) {
  if (engine_.RecordingChanged() || engine_.CurrentMode() == SessionRecorderEngine::Mode::kRecording) {
    // Recording is stopped before the question, so nothing more is recorded while the user
    // decides. Any answer but Yes keeps the window open with the stopped recording, which can then
    // be saved.
    engine_.Stop();
    // The question is asked only of a visible window; closing a hidden one drops the recording
    // without a prompt.
    if (engine_.RecordingChanged() && isVisible() && ShowMessage("Recording has not been saved - exit anyway?", kMbYesNo,
                                                  "Unsaved Recording Warning") != kIdYes) {
      event->ignore();
      return;
    }
  }
  // Reached when nothing is unsaved or the loss was accepted. The window object lives on after
  // closing, so the recording and the timer have to be ended here and not in a destructor.
  engine_.Discard();
  status_->stop();
  SaveWindowPlacement(this, kWindowName);
  QDialog::closeEvent(event);
}

}  // namespace hy
