/*
 * Reads, replaces and patches chart files by path, and words the messages for files that cannot be
 * used. Every write ends in AtomicWrite: PatchChartDiskFile builds the whole new content in memory
 * and gives it to ReplaceChartDiskFile, which lifts a read-only mark first. SafeRewrite puts the
 * "~" and ".bak" companions around those replaces, and RemoveFinishedSaveLeftovers clears up after
 * an interrupted one. The two crash variables are shared by all writes, so a simulated crash lasts
 * until CrashAtAtomicWrite is called again.
 */
#include "halcyra/chartfiles/chart_disk_io.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

#include "halcyra/foundation/message_box.h"
#include "platform/file_io.h"

namespace hy {
namespace {

int g_crash_countdown = 0;  // 0 = off; 1 = the next atomic write crashes
// Stays set once the countdown runs out, so later writes stop before their rename too; only
// CrashAtAtomicWrite clears it.
bool g_crashed = false;

QString Q(const std::string& s) { return QString::fromStdString(s); }

bool AtomicWrite(const std::string& path, const std::string& bytes, std::string* error) {
  // With a count of 2, the first write lowers it to 1 and goes through, and the second lowers it
  // to 0 and sets g_crashed. At 0 the left test fails, so the count is not lowered further.
  if (g_crash_countdown > 0 && --g_crash_countdown == 0) g_crashed = true;
  // Switched on for this one call only, so that other users of WriteFileAtomically are not
  // affected.
  if (g_crashed) SimulateCrashBeforeRename(true);
  const bool ok = WriteFileAtomically(path, bytes, error);
  if (g_crashed) SimulateCrashBeforeRename(false);
  return ok;
}

void MakeWritable(const std::string& path) {
  QFile f(Q(path));
  if (!f.exists()) return;
  const auto perms = f.permissions();
  // Only adds the write bits; the other permissions stay as they were.
  if (!(perms & QFileDevice::WriteOwner)) f.setPermissions(perms | QFileDevice::WriteOwner | QFileDevice::WriteUser);
}

}  // namespace

namespace chartfiles_testing {
void CrashAtAtomicWrite(int n) {
  g_crash_countdown = n;
  g_crashed = false;
}
}  // namespace chartfiles_testing

bool ChartFileExists(const std::string& path) {
  if (path.empty()) return false;
  QFileInfo fi(Q(path));
  return fi.exists() && fi.isFile();
}

std::int64_t ChartFileSize(const std::string& path) {
  QFileInfo fi(Q(path));
  // A folder counts as missing too. An empty file gives 0, so -1 stays unambiguous.
  if (!fi.exists() || !fi.isFile()) return -1;
  return fi.size();
}

std::optional<std::string> ReadChartDiskFile(const std::string& path, bool quiet) {
  std::string error;
  auto bytes = ReadWholeFile(path, &error);
  if (!bytes && !quiet) ReportChartFileError(path, error);
  return bytes;
}

std::optional<std::string> ReadChartDiskBytes(const std::string& path, std::int64_t offset, std::int64_t length) {
  if (offset < 0 || length < 0) return std::nullopt;
  QFile f(Q(path));
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  // A range past the end is refused as a whole, not cut short: in a file of 100 bytes, offset 96
  // passes with length 4 but not with length 5.
  if (f.size() < offset + length) return std::nullopt;
  if (!f.seek(offset)) return std::nullopt;
  const QByteArray data = f.read(length);
  if (data.size() != length) return std::nullopt;
  return std::string(data.constData(), static_cast<std::size_t>(data.size()));
}

bool ReplaceChartDiskFile(const std::string& path, const std::string& bytes, std::string* error) {
  MakeWritable(path);
  return AtomicWrite(path, bytes, error);
}

bool PatchChartDiskFile(const std::string& path, std::int64_t offset, const std::string& bytes, std::string* error) {
  if (offset < 0) return false;
  std::string content;
  // A missing file counts as empty, so a patch can also create it.
  if (ChartFileExists(path)) {
    auto old = ReadWholeFile(path, error);
    if (!old) return false;
    content = std::move(*old);
  }
  const auto end = static_cast<std::size_t>(offset) + bytes.size();
  // Only ever grows the content. With 10 old bytes, offset 12 and 4 new bytes, end is 16: bytes 10
  // and 11 become zero and the new ones fill 12 to 15. A patch inside the file leaves its length
  // alone.
  if (content.size() < end) content.resize(end, '\0');
  content.replace(static_cast<std::size_t>(offset), bytes.size(), bytes);
  return ReplaceChartDiskFile(path, content, error);
}

bool SafeRewrite(const std::vector<SafeRewriteFile>& files, std::string* error, bool keep_backup) {
  // First every "~" copy, so that a crash before any final name changes leaves them all for recovery.
  for (const auto& f : files) {
    if (!AtomicWrite(f.path + "~", f.bytes, error)) return false;
  }
  for (const auto& f : files) {
    // A file that does not exist yet has no old content to keep.
    if (keep_backup && ChartFileExists(f.path)) {
      auto old = ReadWholeFile(f.path, error);
      if (!old) return false;
      // An earlier ".bak" is replaced in one step, never deleted first.
      if (!ReplaceChartDiskFile(f.path + ".bak", *old, error)) return false;
    }
    if (!ReplaceChartDiskFile(f.path, f.bytes, error)) return false;
    // Removed only once the file holds the new content. A stop between two files leaves the first
    // new, and the second old with its "~" copy still beside it.
    QFile::remove(Q(f.path + "~"));
  }
  return true;
}

void RemoveFinishedSaveLeftovers(const std::string& path) {
  // The companions are written by atomic replaces of their own, so each name can have its own
  // temporaries.
  for (const char* companion : {"", "~", ".bak", ".damaged"}) RemoveSaveLeftovers(path + companion);
  // A "~" copy equal to the file is what a save killed just before removing it left; one that
  // differs is the only copy of an unfinished save and stays.
  const std::string copy = path + "~";
  // Comparing sizes first saves reading both files. When the file itself is missing its size is
  // -1, which no existing copy has, so the "~" copy stays.
  if (!ChartFileExists(copy) || ChartFileSize(copy) != ChartFileSize(path)) return;
  const auto a = ReadWholeFile(copy);
  const auto b = ReadWholeFile(path);
  if (a && b && *a == *b) QFile::remove(Q(copy));
}

void ReportChartFileError(const std::string& path, const std::string& what) {
  ShowMessage("Error 75: Path/File access error" + std::string("\r\n\r\n") + path +
                  (what.empty() ? std::string() : "\r\n" + what),
              kMbOk | kMbIconStop, "File Open Error");
}

void ReportDamagedChartFile(const std::string& path, const std::string& detail) {
  ShowMessage("The chart file " + path + " is damaged: " + detail +
                  "\r\n\r\nThe charts that could be read are shown; the file itself has not been changed.",
              kMbOk | kMbIconExclamation, "Damaged Chart File");
}

std::string PathWithoutExtension(const std::string& path) {
  const auto slash = path.find_last_of('/');
  const auto dot = path.find_last_of('.');
  // A dot before the last slash belongs to a folder: "/a.b/chart" comes back unchanged, while
  // "/a/x.y.cht" becomes "/a/x.y".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  return path.substr(0, dot);
}

std::string PathExtension(const std::string& path) {
  const auto slash = path.find_last_of('/');
  const auto dot = path.find_last_of('.');
  // The same folder rule as in PathWithoutExtension, so both agree on where a name splits.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return path.substr(dot + 1);
}

}  // namespace hy
