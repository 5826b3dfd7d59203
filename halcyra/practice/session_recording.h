#pragma once
// Recording a consultation: where the sound file of an appointment lives, the wave file itself
// (recordings are appended to what is there), and the recorder's state between the window and the
// sound devices. The devices sit behind a small interface, so that the recorder runs the same with
// the system's sound input and output as with PCM fed by a test.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hy {

class AppointmentClass;
class ClientListClass;

// Longest path an appointment keeps for its recording (its database field).
inline constexpr std::size_t kMaxRecordingPath = 150;

// The "Recordings" folder of the user files (private: 0700), made when missing; "" when it cannot be.
std::string EnsureRecordingsFolder();
// A name that stays one file name: blanks, path separators and other characters that files,
// shells or other systems read specially become "_".
std::string SafeFileNamePart(const std::string& text);
// Recordings folder + "2024-03-05_Client_One.wav", the client's name shortened so that the path
// fits the appointment's field; "" when even the shortest name does not fit.
std::string RecordingFileName(const AppointmentClass& appointment, const ClientListClass& clients);
// "45.2 seconds", "2:5.0", "1:02:5.0".
std::string FormatRecordingTime(std::int64_t milliseconds);

struct PcmFormat {
  int sample_rate = 16000;
  int channels = 1;
  bool operator==(const PcmFormat&) const = default;
};

// 16-bit PCM wave files through the sound-file library. A file is made with mode 0600.
bool WaveFileInfo(const std::string& path, std::int64_t& frames, PcmFormat& format);
bool AppendToWaveFile(const std::string& path, const std::vector<std::int16_t>& samples, const PcmFormat& format,
                      std::string& why);
bool ReadWaveFile(const std::string& path, std::vector<std::int16_t>& samples, PcmFormat& format);

class AudioInputDevice {
 public:
  virtual ~AudioInputDevice() = default;
  // False with the reason when there is nothing to record from.
  virtual bool Start(const PcmFormat& format, std::string& why) = 0;
  virtual void Stop() = 0;
  // Interleaved samples that arrived since the last call.
  virtual std::vector<std::int16_t> TakeSamples() = 0;
};

class AudioOutputDevice {
 public:
  virtual ~AudioOutputDevice() = default;
  virtual bool Start(const std::vector<std::int16_t>& samples, const PcmFormat& format, std::string& why) = 0;
  virtual void Stop() = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  // Frames played so far; Finished once the last one was handed to the device.
  virtual std::int64_t PlayedFrames() const = 0;
  virtual bool Finished() const = 0;
};

struct AudioDevices {
  std::function<std::unique_ptr<AudioInputDevice>()> input;
  std::function<std::unique_ptr<AudioOutputDevice>()> output;
};
// Installed at start-up (the system's devices) and by tests.
void SetAudioDevices(AudioDevices devices);
const AudioDevices& InstalledAudioDevices();

// The recorder of one file: recorded sound is held until Save appends it to the file.
class SessionRecorderEngine {
 public:
  enum class Mode { kStopped, kRecording, kPlaying, kPaused };

  void SetPath(const std::string& path);
  const std::string& Path() const { return path_; }
  Mode CurrentMode() const { return mode_; }
  bool RecordingChanged() const { return !pending_.empty(); }

  // Starts recording at the end of what there is; false with the reason (no input device).
  bool Record(std::string& why);
  // Collects what the device recorded, and notices the end of playback.
  void Poll();
  void Stop();
  void Pause();
  // Plays the saved file from `start_ms` (from the start when at the end).
  bool Play(std::int64_t start_ms, std::string& why);
  // Appends what was recorded to the file.
  bool Save(std::string& why);
  // Forgets what was recorded and not saved.
  void Discard();

  std::int64_t LengthMs() const;
  std::int64_t PositionMs() const;
  bool FileExists() const;

 private:
  std::int64_t FramesToMs(std::int64_t frames) const;
  std::string path_;
  Mode mode_ = Mode::kStopped;
  PcmFormat format_;
  std::int64_t file_frames_ = 0;
  std::vector<std::int16_t> pending_;
  std::int64_t play_start_frame_ = 0;
  std::int64_t paused_position_ms_ = 0;
  std::unique_ptr<AudioInputDevice> input_;
  std::unique_ptr<AudioOutputDevice> output_;
};

}  // namespace hy
