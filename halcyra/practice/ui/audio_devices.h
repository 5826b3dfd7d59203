#pragma once
// The system's sound input and output for the session recorder.
namespace hy {

// Installs them as the recorder's devices.
void InstallSystemAudioDevices();

}  // namespace hy
