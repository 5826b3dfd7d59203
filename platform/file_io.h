#pragma once
// Whole-file reads and crash-safe whole-file writes.
#include <optional>
#include <string>
#include <vector>

namespace hy {

// Reads a whole file as raw bytes. Returns nullopt when it cannot be opened; `error` then says why.
std::optional<std::string> ReadWholeFile(const std::string& path, std::string* error = nullptr);

// Writes `bytes` to `path` so that a crash at any moment leaves either the old file or the new one
// whole: a temporary file in the same folder ("<name>.hysave-XXXXXX") is written, flushed to disk
// and renamed over the old. Temporaries that killed saves of the same file left are removed first.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error = nullptr);
// How many files this process has written through WriteFileAtomically so far: a reader that keeps a
// file's contents drops them when this has moved.
unsigned long FilesWrittenSoFar();

// Copies `from` to `to`, which must not exist yet: an existing file is never replaced (false, and
// `error` says so). The copy is written under a save temporary's name and put in place whole, so
// that a killed copy leaves no part of a file under the target's name, but it is not flushed to
// disk: nothing that existed could be lost by it, and a caller copying many files flushes them
// once with FlushFilesToDisk. The copy gets the source's permissions, always writable by its owner.
bool CopyToNewFile(const std::string& from, const std::string& to, std::string* error = nullptr);

// Flushes the given files' contents to disk, then their folders' entries.
void FlushFilesToDisk(const std::vector<std::string>& paths);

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
