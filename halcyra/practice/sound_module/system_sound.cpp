// The system's sound input and output, through the multimedia library. Built as a module of its
// own that the recorder loads when a recording is first started or played, so that the
// multimedia and sound-server libraries are not loaded with the program.
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QAudioSource>
#include <QBuffer>
#include <QMediaDevices>

#include <cstring>
#include <memory>

#include "halcyra/practice/session_recording.h"

namespace hy {
namespace {

// Int16 matches the sample vectors, so they can be copied to and from the sound system byte for
// byte.
QAudioFormat FormatOf(const PcmFormat& pcm) {
  QAudioFormat format;
  format.setSampleRate(pcm.sample_rate);
  format.setChannelCount(pcm.channels);
  format.setSampleFormat(QAudioFormat::Int16);
  return format;
}

// Raw bytes from the system collect in `bytes_` and leave as whole samples. They outlive the stop,
// so a last TakeSamples still gets them.
class SystemInput : public AudioInputDevice {
 public:
  bool Start(const PcmFormat& pcm, std::string& why) override {
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull()) {
      why = "No sound input (microphone) is available to record from.";
      return false;
    }
    const QAudioFormat format = FormatOf(pcm);
    // Nothing here converts sound, so an input without this exact format is refused.
    if (!device.isFormatSupported(format)) {
      why = "The sound input cannot record 16-bit sound at " + std::to_string(pcm.sample_rate) + " Hz.";
      return false;
    }
    source_ = std::make_unique<QAudioSource>(device, format);
    io_ = source_->start();
    if (!io_ || source_->error() != QAudio::NoError) {
      why = "The sound input could not be opened.";
      source_.reset();
      return false;
    }
    return true;
  }
  void Stop() override {
    if (!source_) return;
    // Read before the source stops, because TakeSamples no longer reads from a stopped one.
    if (io_) bytes_ += io_->readAll();
    source_->stop();
  }
  std::vector<std::int16_t> TakeSamples() override {
    if (source_ && io_ && source_->state() != QAudio::StoppedState) bytes_ += io_->readAll();
    // A read may end inside a sample: of 5 bytes, 4 become two samples and the last waits for the
    // next call.
    const auto count = static_cast<std::size_t>(bytes_.size()) / sizeof(std::int16_t);
    std::vector<std::int16_t> samples(count);
    std::memcpy(samples.data(), bytes_.constData(), count * sizeof(std::int16_t));
    bytes_.remove(0, static_cast<qsizetype>(count * sizeof(std::int16_t)));
    return samples;
  }

 private:
  std::unique_ptr<QAudioSource> source_;
  QIODevice* io_ = nullptr;
  QByteArray bytes_;
};

class SystemOutput : public AudioOutputDevice {
 public:
  bool Start(const std::vector<std::int16_t>& samples, const PcmFormat& pcm, std::string& why) override {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
      why = "No sound output is available to play on.";
      return false;
    }
    channels_ = pcm.channels;
    rate_ = pcm.sample_rate;
    // This copies the samples; the caller's vector may go away while the sink still plays.
    buffer_.setData(reinterpret_cast<const char*>(samples.data()),
                    static_cast<qsizetype>(samples.size() * sizeof(std::int16_t)));
    buffer_.open(QIODevice::ReadOnly);
    sink_ = std::make_unique<QAudioSink>(device, FormatOf(pcm));
    sink_->start(&buffer_);
    // An underrun only means the sink is short of data for now, not that it failed to open.
    if (sink_->error() != QAudio::NoError && sink_->error() != QAudio::UnderrunError) {
      why = "The sound output could not be opened.";
      return false;
    }
    return true;
  }
  void Stop() override {
    if (sink_) sink_->stop();
  }
  void Pause() override {
    if (sink_) sink_->suspend();
  }
  void Resume() override {
    if (sink_) sink_->resume();
  }
  std::int64_t PlayedFrames() const override {
    // Microseconds to frames: 1500000 at 16000 Hz are 24000 frames.
    return sink_ ? static_cast<std::int64_t>(sink_->processedUSecs()) * rate_ / 1000000 : 0;
  }
  bool Finished() const override {
    // An exhausted buffer is not enough, as the sink may still be sounding what it took. A
    // suspended sink does not count as finished either, so a pause near the end can be resumed.
    return !sink_ || (buffer_.atEnd() && sink_->state() != QAudio::ActiveState &&
                      sink_->state() != QAudio::SuspendedState);
  }

 private:
  // Declared before the sink, so it is destroyed after it; the sink reads from this buffer through
  // a plain pointer.
  QBuffer buffer_;
  std::unique_ptr<QAudioSink> sink_;
  int channels_ = 1;
  int rate_ = 16000;
};

}  // namespace
}  // namespace hy

// The module's two entry points; the caller owns what they return.
extern "C" __attribute__((visibility("default"))) hy::AudioInputDevice* HyNewSystemSoundInput() {
  return new hy::SystemInput;
}
// C linkage keeps both names unmangled, so that they can be looked up by name in the loaded
// module.
extern "C" __attribute__((visibility("default"))) hy::AudioOutputDevice* HyNewSystemSoundOutput() {
  return new hy::SystemOutput;
}
