#pragma once
// Set-up shared by the chart-file fuzz targets: message boxes are recorded, never shown, and the
// record of shown boxes is cleared each run so memory stays flat.
#include <memory>

#include "platform/message_backend.h"

namespace hy::fuzz {

inline RecordingMessageBackend& QuietMessages() {
  static RecordingMessageBackend* backend = [] {
    auto b = std::make_unique<RecordingMessageBackend>();
    auto* raw = b.get();
    SetMessageBackend(std::move(b));
    return raw;
  }();
  backend->shown.clear();
  return *backend;
}

}  // namespace hy::fuzz
