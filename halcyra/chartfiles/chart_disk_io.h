#pragma once
// The file primitives every chart-file routine goes through: whole reads, crash-safe rewrites
// with the "~" and ".bak" companions, and the one message for a file that cannot be used.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hy {

bool ChartFileExists(const std::string& path);
std::int64_t ChartFileSize(const std::string& path);  // -1 when missing

// Reads a whole file without touching its attributes. On failure reports it (unless quiet) and
// returns nullopt.
std::optional<std::string> ReadChartDiskFile(const std::string& path, bool quiet = false);

// Reads `length` bytes at `offset`; nullopt when the file is missing or shorter than that.
std::optional<std::string> ReadChartDiskBytes(const std::string& path, std::int64_t offset, std::int64_t length);

// Replaces a file's whole content atomically (temporary file in the same folder, flushed, renamed).
// A read-only file is made writable first: that is the one place attributes are changed.
bool ReplaceChartDiskFile(const std::string& path, const std::string& bytes, std::string* error = nullptr);

// Writes `bytes` at `offset` (zero-filling any gap) by an atomic rewrite of the whole file.
bool PatchChartDiskFile(const std::string& path, std::int64_t offset, const std::string& bytes,
                        std::string* error = nullptr);

// One file of a safe rewrite: the new content goes to path + "~" first, the old content is kept as
// path + ".bak" (when asked), then the new content replaces the file and the "~" copy is removed.
struct SafeRewriteFile {
  std::string path;
  std::string bytes;
};

// Rewrites the files in the order given. Every step is an atomic replace, so a crash at any point
// leaves each file either old or new, whole. On failure `error` says why. Without `keep_backup`
// nothing of the old files stays beside the new ones.
bool SafeRewrite(const std::vector<SafeRewriteFile>& files, std::string* error, bool keep_backup = true);

// What a save of `path` that was killed left and nothing needs: its temporaries, and a "~" copy
// equal to the file. Called when the file is opened.
void RemoveFinishedSaveLeftovers(const std::string& path);

// "Error <n>: <description>" with the file named, through the message box; for opens that fail.
void ReportChartFileError(const std::string& path, const std::string& what);
// Reports a damaged chart file: what was read is kept and the file itself is not changed.
void ReportDamagedChartFile(const std::string& path, const std::string& detail);

// Path helpers of the chart files.
std::string PathWithoutExtension(const std::string& path);  // drops the last extension of the name
std::string PathExtension(const std::string& path);         // without the dot; empty when none

namespace chartfiles_testing {
// Makes the n-th atomic replace from now (1 = the next) stop before its rename, as a crash there
// would; every later replace of the same save also stops. 0 switches it off.
void CrashAtAtomicWrite(int n);
}  // namespace chartfiles_testing

}  // namespace hy
