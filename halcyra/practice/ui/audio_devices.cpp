#include "halcyra/practice/ui/audio_devices.h"

#include <memory>
#include <string>

#include "halcyra/practice/session_recording.h"
#include "platform/deferred_library.h"

namespace hy {
namespace {

// The sound module (built beside the program) is loaded when a recording is first started or
// played; the multimedia and sound-server libraries come with it.
DeferredLibrary& SoundModule() {
  static DeferredLibrary module("The sound module", ProgramModuleFiles("libhy_system_sound.so"));
  return module;
}

// Stands for a device when the module cannot be loaded: starting it says why.
class Unavailable : public AudioInputDevice, public AudioOutputDevice {
 public:
  explicit Unavailable(std::string why) : why_(std::move(why)) {}
  bool Start(const PcmFormat&, std::string& why) override { return Fail(why); }
  bool Start(const std::vector<std::int16_t>&, const PcmFormat&, std::string& why) override { return Fail(why); }
  void Stop() override {}
  void Pause() override {}
  void Resume() override {}
  std::vector<std::int16_t> TakeSamples() override { return {}; }
  std::int64_t PlayedFrames() const override { return 0; }
  bool Finished() const override { return true; }

 private:
  bool Fail(std::string& why) {
    why = why_;
    return false;
  }
  std::string why_;
};

template <typename Device>
std::unique_ptr<Device> MakeDevice(const char* entry) {
  std::string why;
  Device* (*make)() = nullptr;
  if (SoundModule().Open(&why) && SoundModule().Bind(entry, make, &why)) {
    if (Device* device = make()) return std::unique_ptr<Device>(device);
    why = "The sound module could not make a sound device.";
  }
  return std::make_unique<Unavailable>(why);
}

}  // namespace

void InstallSystemAudioDevices() {
  AudioDevices devices;
  devices.input = [] { return MakeDevice<AudioInputDevice>("HyNewSystemSoundInput"); };
  devices.output = [] { return MakeDevice<AudioOutputDevice>("HyNewSystemSoundOutput"); };
  SetAudioDevices(std::move(devices));
}

}  // namespace hy
