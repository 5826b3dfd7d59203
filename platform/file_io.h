#pragma once
// Whole-file reads and crash-safe whole-file writes.
#include <optional>
#include <string>

namespace hy {

// Reads a whole file as raw bytes. Returns nullopt when it cannot be opened; `error` then says why.
std::optional<std::string> ReadWholeFile(const std::string& path, std::string* error = nullptr);

// Writes `bytes` to `path` so that a crash at any moment leaves either the old file or the new one
// whole: a temporary file in the same folder is written, flushed to disk and renamed over the old.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error = nullptr);

// Test hook: when set, WriteFileAtomically stops after writing the temporary file and before the
// rename, as a crash there would (returns false). Reset to false after use.
void SimulateCrashBeforeRename(bool on);

}  // namespace hy
