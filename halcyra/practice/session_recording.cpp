/*
 * Names the recording files, reads and writes them as 16-bit PCM through libsndfile, and runs the
 * recorder on top. The recorder needs a path first; that call also takes over the sound format of
 * an existing file. Recording then gathers samples in memory through regular polling, saving
 * appends them to the file, and playback reads only the file. Recording, playing, saving,
 * discarding and changing the path all begin by stopping, so at most one device is active at a
 * time.
 */
#include "halcyra/practice/session_recording.h"

#include <sndfile.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "halcyra/foundation/folder_table.h"
#include "halcyra/practice/appointment_records.h"
#include "halcyra/practice/client_records.h"
#include "platform/cp1252.h"
#include "platform/deferred_library.h"

namespace hy {

std::string EnsureRecordingsFolder() {
  const std::string folder = FolderPath(kFolderUserFiles) + "Recordings/";
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec) && !std::filesystem::create_directories(folder, ec)) return {};
  // Recordings of consultations are private.
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
  // The permissions above are set on each successful call, so a folder that existed before is
  // narrowed too.
  return folder;
}

// "Ann/Lee" gives "Ann_Lee" and ".." gives "__"; an empty text stays empty. The bytes are taken as
// unsigned, so those of a multi-byte UTF-8 character are not mistaken for control characters and
// pass unchanged.
std::string SafeFileNamePart(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    const bool special = c < 0x20 || c == 0x7F || std::string_view(" /\\:*?\"<>|'`$&;!~%{}[]#").find(static_cast<char>(c)) !=
                                                     std::string_view::npos;
    out += special ? '_' : static_cast<char>(c);
  }
  // A name of dots only would name a folder.
  if (out.find_first_not_of('.') == std::string::npos) out = std::string(out.size(), '_');
  return out;
}

// Only composes the path; the folder is made by EnsureRecordingsFolder. An appointment without a
// date gets zeros, and an unknown client an empty name part.
std::string RecordingFileName(const AppointmentClass& appointment, const ClientListClass& clients) {
  const std::string folder = FolderPath(kFolderUserFiles) + "Recordings/";
  const ClientRecordClass* client = clients.ClientByID(appointment.ClientID);
  const std::string date = appointment.ADate() ? appointment.ADate()->UniformDateString() : "0000-00-00";
  const std::string name = SafeFileNamePart(client ? client->FullName() : std::string());
  const std::string fixed = folder + date + "_" + ".wav";
  const std::size_t fixed_chars = Utf8Length(fixed);
  // `fixed` is the path without the name, and at least one character must remain for the name.
  // With 60 fixed characters the name may have 90. Both counts are in characters, not bytes, so
  // the cut does not split a character.
  if (fixed_chars + 1 > kMaxRecordingPath) return {};
  return folder + date + "_" + Utf8Left(name, kMaxRecordingPath - fixed_chars) + ".wav";
}

// Negative input counts as 0. 125000 ms is 2 whole minutes and 5.0 seconds, "2:5.0"; 3725000 ms is
// 62 minutes, so 1 hour and 02 minutes, "1:02:5.0".
std::string FormatRecordingTime(std::int64_t milliseconds) {
  const double seconds = static_cast<double>(std::max<std::int64_t>(milliseconds, 0)) / 1000.0;
  const auto minutes = static_cast<std::int64_t>(seconds / 60);
  char text[64];
  if (minutes < 1) {
    std::snprintf(text, sizeof text, "%.1f seconds", seconds);
  } else if (minutes < 60) {
    std::snprintf(text, sizeof text, "%lld:%.1f", static_cast<long long>(minutes), seconds - minutes * 60.0);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld:%.1f", static_cast<long long>(minutes / 60),
                  static_cast<long long>(minutes % 60), seconds - minutes * 60.0);
  }
  return text;
}

// ---- Wave files ----

namespace {

// The sound-file library's functions, bound when a wave file is first read or written.
#define HY_SOUND_FILE_FUNCTIONS(X) X(sf_open) X(sf_close) X(sf_seek) X(sf_strerror) X(sf_write_short) X(sf_read_short) X(sf_error)
HY_DEFERRED_FUNCTIONS(SoundFileLibrary, SoundFile, "The sound file library (libsndfile)", "libsndfile.so.1",
                      HY_SOUND_FILE_FUNCTIONS)

}  // namespace

// The outputs are written only after the file has opened; on failure they keep the caller's
// values.
bool WaveFileInfo(const std::string& path, std::int64_t& frames, PcmFormat& format) {
  const SoundFileLibrary& sf = SoundFile();
  if (!sf.error.empty()) return false;
  SF_INFO info{};
  SNDFILE* file = sf.sf_open(path.c_str(), SFM_READ, &info);
  if (!file) return false;
  frames = info.frames;
  format.sample_rate = info.samplerate;
  format.channels = info.channels;
  sf.sf_close(file);
  return true;
}

bool AppendToWaveFile(const std::string& path, const std::vector<std::int16_t>& samples, const PcmFormat& format,
                      std::string& why) {
  const SoundFileLibrary& sf = SoundFile();
  if (!sf.error.empty()) {
    why = sf.error;
    return false;
  }
  std::error_code ec;
  const bool exists = std::filesystem::exists(path, ec);
  SF_INFO info{};
  SNDFILE* file = nullptr;
  if (exists) {
    // Read-write, so that new sound goes after what is there and the header is brought up to date.
    file = sf.sf_open(path.c_str(), SFM_RDWR, &info);
    // Samples are appended as they are, without conversion, so another rate or channel count would
    // play at the wrong speed or with mixed-up channels.
    if (file && (info.samplerate != format.sample_rate || info.channels != format.channels)) {
      sf.sf_close(file);
      why = "The recording file holds sound of another form.";
      return false;
    }
    if (file) sf.sf_seek(file, 0, SEEK_END);
  } else {
    info.samplerate = format.sample_rate;
    info.channels = format.channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    // The narrowed mask makes the file private from the moment it is created. The mask belongs to
    // the whole process, so it is put back right after the open.
    const mode_t old_mask = umask(077);
    file = sf.sf_open(path.c_str(), SFM_WRITE, &info);
    umask(old_mask);
  }
  if (!file) {
    // Without a file handle the library reports the error of the last failed open.
    why = sf.sf_strerror(nullptr);
    return false;
  }
  const auto count = static_cast<sf_count_t>(samples.size());
  const sf_count_t written = sf.sf_write_short(file, samples.data(), count);
  // Must be asked before the close, which ends the handle.
  const int error = sf.sf_error(file);
  sf.sf_close(file);
  if (!exists) std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ec);
  if (written != count || error != SF_ERR_NO_ERROR) {
    why = "The sound could not be written in full.";
    return false;
  }
  return true;
}

bool ReadWaveFile(const std::string& path, std::vector<std::int16_t>& samples, PcmFormat& format) {
  const SoundFileLibrary& sf = SoundFile();
  if (!sf.error.empty()) return false;
  SF_INFO info{};
  SNDFILE* file = sf.sf_open(path.c_str(), SFM_READ, &info);
  if (!file) return false;
  format.sample_rate = info.samplerate;
  format.channels = info.channels;
  // The library counts frames, the vector single samples: 1000 stereo frames need 2000 entries.
  samples.assign(static_cast<std::size_t>(info.frames * info.channels), 0);
  const sf_count_t read = sf.sf_read_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
  sf.sf_close(file);
  // Drops the zeros left over when fewer samples were read than the header promised.
  samples.resize(static_cast<std::size_t>(std::max<sf_count_t>(read, 0)));
  return true;
}

// ---- Devices ----

namespace {
// Holds factories, not open devices. Until they are installed both are empty, which Record and
// Play test before calling them.
AudioDevices& Devices() {
  static AudioDevices devices;
  return devices;
}
}  // namespace

void SetAudioDevices(AudioDevices devices) { Devices() = std::move(devices); }
const AudioDevices& InstalledAudioDevices() { return Devices(); }

// ---- The recorder ----

void SessionRecorderEngine::SetPath(const std::string& path) {
  // Stopping comes first because it still adds samples to `pending_`, which belong to the old path
  // and are cleared next. Unsaved sound is therefore lost on a change of path.
  Stop();
  path_ = path;
  pending_.clear();
  file_frames_ = 0;
  format_ = PcmFormat();
  PcmFormat existing;
  // New sound must be recorded in the form of the existing file, or AppendToWaveFile refuses it.
  // Without a readable file the defaults stay, 16000 Hz mono.
  if (WaveFileInfo(path_, file_frames_, existing)) format_ = existing;
}

bool SessionRecorderEngine::FileExists() const {
  std::error_code ec;
  return !path_.empty() && std::filesystem::exists(path_, ec);
}

std::int64_t SessionRecorderEngine::FramesToMs(std::int64_t frames) const {
  // Multiplying first keeps the fraction of a second: 24000 frames at 16000 Hz are 1500 ms.
  return format_.sample_rate > 0 ? frames * 1000 / format_.sample_rate : 0;
}

std::int64_t SessionRecorderEngine::LengthMs() const {
  // `pending_` counts samples, so it is divided by the channels before it joins the frames. At
  // 16000 Hz stereo, 32000 saved frames and 8000 pending samples make 36000 frames, 2250 ms.
  return FramesToMs(file_frames_ + static_cast<std::int64_t>(pending_.size()) / std::max(format_.channels, 1));
}

// When stopped or recording, the position is the end of the sound, where new samples go.
std::int64_t SessionRecorderEngine::PositionMs() const {
  if (mode_ == Mode::kPlaying && output_) return FramesToMs(play_start_frame_ + output_->PlayedFrames());
  if (mode_ == Mode::kPaused) return paused_position_ms_;
  return LengthMs();
}

bool SessionRecorderEngine::Record(std::string& why) {
  // Ends any running device but keeps `pending_`, so a second recording continues the unsaved
  // first one.
  Stop();
  if (!Devices().input) {
    why = "No sound input is available to record from.";
    return false;
  }
  input_ = Devices().input();
  if (!input_ || !input_->Start(format_, why)) {
    input_.reset();
    if (why.empty()) why = "No sound input is available to record from.";
    return false;
  }
  mode_ = Mode::kRecording;
  return true;
}

void SessionRecorderEngine::Poll() {
  if (mode_ == Mode::kRecording && input_) {
    const std::vector<std::int16_t> samples = input_->TakeSamples();
    pending_.insert(pending_.end(), samples.begin(), samples.end());
  }
  // Playback that runs out is noticed only here; without polling the mode would stay at playing.
  if (mode_ == Mode::kPlaying && output_ && output_->Finished()) {
    output_->Stop();
    output_.reset();
    mode_ = Mode::kStopped;
  }
}

// Leaves unsaved sound in `pending_`; only the devices and the mode are reset.
void SessionRecorderEngine::Stop() {
  Poll();
  if (input_) {
    // The device is stopped before the last samples are taken, so that sound arriving since the
    // poll is still collected.
    input_->Stop();
    const std::vector<std::int16_t> rest = input_->TakeSamples();
    pending_.insert(pending_.end(), rest.begin(), rest.end());
    input_.reset();
  }
  if (output_) {
    output_->Stop();
    output_.reset();
  }
  // Only whole frames are kept.
  const auto channels = static_cast<std::size_t>(std::max(format_.channels, 1));
  // 7 stereo samples become 6. A leftover half frame would shift the channels of everything
  // recorded after it.
  pending_.resize(pending_.size() / channels * channels);
  mode_ = Mode::kStopped;
}

void SessionRecorderEngine::Pause() {
  if (mode_ == Mode::kPlaying && output_) {
    // Read while the mode is still playing; once paused, PositionMs returns this stored value.
    paused_position_ms_ = PositionMs();
    output_->Pause();
    mode_ = Mode::kPaused;
  } else if (mode_ == Mode::kPaused && output_) {
    output_->Resume();
    mode_ = Mode::kPlaying;
  } else if (mode_ == Mode::kRecording) {
    // A recording cannot be paused and resumed: it ends here, and the next Record goes on at its
    // end.
    Stop();
  }
}

bool SessionRecorderEngine::Play(std::int64_t start_ms, std::string& why) {
  Stop();
  std::vector<std::int16_t> samples;
  PcmFormat format;
  if (!ReadWaveFile(path_, samples, format) || !Devices().output) {
    why = "The recording cannot be played.";
    return false;
  }
  const std::int64_t frames = static_cast<std::int64_t>(samples.size()) / std::max(format.channels, 1);
  // Milliseconds to frames: 1500 ms at 16000 Hz is frame 24000. Negative starts count as 0.
  std::int64_t start = format.sample_rate * std::max<std::int64_t>(start_ms, 0) / 1000;
  if (start >= frames) start = 0;  // at the end: from the beginning again
  // Samples are interleaved, so frame 24000 of a stereo file begins at sample 48000.
  samples.erase(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(start * format.channels));
  output_ = Devices().output();
  if (!output_ || !output_->Start(samples, format, why)) {
    output_.reset();
    if (why.empty()) why = "No sound output is available to play on.";
    return false;
  }
  // The device was given only the sound from here on and counts from 0; PositionMs adds this
  // start.
  play_start_frame_ = start;
  mode_ = Mode::kPlaying;
  return true;
}

bool SessionRecorderEngine::Save(std::string& why) {
  Stop();
  if (pending_.empty()) return true;
  if (!AppendToWaveFile(path_, pending_, format_, why)) return false;
  // Cleared only after a successful append, so a failed save keeps the sound in memory.
  pending_.clear();
  PcmFormat format;
  // The length is read back from the file, since the samples just cleared now count there.
  WaveFileInfo(path_, file_frames_, format);
  return true;
}

void SessionRecorderEngine::Discard() {
  Stop();
  pending_.clear();
  file_frames_ = 0;
  PcmFormat format;
  // If the file cannot be read, the length is 0 and the format in use stays.
  if (WaveFileInfo(path_, file_frames_, format)) format_ = format;
}

}  // namespace hy
