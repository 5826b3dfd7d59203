#pragma once
// Whole-file reads and crash-safe whole-file writes.
#include <optional>
#include <string>

namespace hy {

// Reads a whole file as raw bytes. Returns nullopt when it cannot be opened; `error` then says why.
std::optional<std::string> ReadWholeFile(const std::string& path, std::string* error = nullptr);

// Writes `bytes` to `path` so that a crash at any moment leaves either the old file or the new one
// whole: a temporary file in the same folder ("<name>.hysave-XXXXXX") is written, flushed to disk
// and renamed over the old. Temporaries that killed saves of the same file left are removed first.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error = nullptr);

// Removes the temporaries that saves of `path` left when they were killed before their rename.
void RemoveSaveLeftovers(const std::string& path);

// Removes every save temporary left in `folder` (and its subfolders, `depth` levels down) by saves
// that were killed before their rename. Start-up runs it over the user folders.
void RemoveSaveLeftoversIn(const std::string& folder, int depth = 1);

// Test hook: when set, WriteFileAtomically stops after writing the temporary file and before the
// rename, as a crash there would (returns false). Reset to false after use.
void SimulateCrashBeforeRename(bool on);

// Test hook: when 0 or more, WriteFileAtomically's writes fail with "no space left" once that many
// bytes are written, as on a full disk. -1 turns it off.
void SimulateWriteFailureAfter(long long bytes);

// Test hook: ReadWholeFile of this path fails with "permission denied", as for a file left owned by
// another user. Empty turns it off.
void SimulateUnreadableFile(const std::string& path);

}  // namespace hy
