/*
 * Checks names for user files and copies, renames, deletes, creates and describes the files
 * themselves. The two name checks only build a path and hand it back; the file operations then
 * take such a path and report failure as false with a text in `error`. For chart kinds the chart
 * file is handled first and its comments file, found by CommentsFilePath, after it. The
 * recent-folder list lives in MainSettings and is the only shared state changed here.
 */
#include "halcyra/userfiles/user_file_commands.h"

#include <QFile>
#include <QFileInfo>
#include <optional>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>
#include <fstream>

#include "halcyra/program/main_settings.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/foundation/file_kinds.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/interps/interp_files.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"

namespace hy {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

std::string TrimRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

// An empty folder stays empty; a slash added to it would turn it into the root folder.
std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// Longest path a user file may have, as the file dialogs of the program allow.
constexpr std::size_t kMaxPathLength = 256;

}  // namespace

bool IsChartFileKind(int kind) { return kind == kFileKindCharts || kind == kFileKindChartDialogs; }

// A dot counts only after the last slash: "/u/Ada.HYcht" gives "/u/Ada.chm", while "/u.old/Ada"
// has no extension and gives "/u.old/Ada.chm". A path that already ends in ".chm" comes back
// unchanged, which is why callers compare the result with their input before they touch it.
std::string CommentsFilePath(const std::string& chart_path) {
  const std::size_t slash = chart_path.rfind('/');
  const std::size_t dot = chart_path.rfind('.');
  const std::string stem = (dot != std::string::npos && (slash == std::string::npos || dot > slash))
                               ? chart_path.substr(0, dot)
                               : chart_path;
  return stem + ".chm";
}

// `path` stays empty unless the result is kOk.
TargetName CheckTargetPath(const std::string& chosen, const std::string& extension, bool own_filter, int max_length,
                           std::string& path) {
  path.clear();
  const std::string trimmed = TrimBlanks(chosen);
  const std::size_t slash = trimmed.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : trimmed.substr(0, slash + 1);
  std::string file = TrimBlanks(slash == std::string::npos ? trimmed : trimmed.substr(slash + 1));
  if (file.empty()) return TargetName::kBlank;
  const std::size_t dot = file.rfind('.');
  // A name whose only dot comes first, such as ".abc", counts as having no extension and gets one.
  if (own_filter && (dot == std::string::npos || dot == 0)) file += extension;
  const std::size_t stem = file.rfind('.');
  // The limit applies to the name without folder and extension, counted in bytes: "Ada.HYcht"
  // measures 3. It is taken after the extension was added, so an added extension never counts
  // against the name.
  const std::size_t base_length = stem == std::string::npos || stem == 0 ? file.size() : stem;
  if (static_cast<int>(base_length) > max_length) return TargetName::kTooLong;
  path = folder + file;
  return TargetName::kOk;
}

bool CopyUserFile(const std::string& source, const std::string& target, std::string& error) {
  std::string why;
  const std::optional<std::string> bytes = ReadWholeFile(source, &why);
  // The source is read whole before the target is touched. Each failure must leave a text in
  // `error`, since CopyUpdatedFiles judges the outcome by that text alone.
  if (!bytes) {
    error = "Cannot read " + source + ": " + why;
    return false;
  }
  // The one safe-write routine: every write is checked and the old target stays whole on failure.
  if (!WriteFileAtomically(target, *bytes, &why)) {
    error = "Cannot write " + target + ": " + why;
    return false;
  }
  // The copy is the user's own: never read-only, whatever the source was.
  QFile::setPermissions(Q(target), QFile::permissions(Q(target)) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
  return true;
}

bool RenameUserFile(const std::string& source, const std::string& target, std::string& error) {
  // An unchanged name succeeds without a look at the disk, so this comes before the check that the
  // source exists.
  if (source == target) return true;
  if (!QFileInfo::exists(Q(source))) {
    error = "File not found: " + source;
    return false;
  }
  // rename(2) replaces an existing target atomically, so no file is lost in between.
  if (std::rename(source.c_str(), target.c_str()) != 0) {
    error = "Cannot rename " + source + " to " + target + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

bool CopyOrRenameWithComments(bool copy, int kind, const std::string& source, const std::string& target,
                              std::string& error) {
  const bool ok = copy ? CopyUserFile(source, target, error) : RenameUserFile(source, target, error);
  // Past this point the chart file is already in place, so a later false concerns the comments
  // file only.
  if (!ok || !IsChartFileKind(kind)) return ok;
  const std::string comments = CommentsFilePath(source);
  const std::string new_comments = CommentsFilePath(target);
  // `comments == source` means the file handled is itself a ".chm" and has no companion. The
  // checks below keep the deletion from hitting the target just written, or a path that is also
  // the source's, as when "Ada.chm" is copied to "Ada.HYcht".
  if (comments == source || !QFileInfo::exists(Q(comments))) {
    // The target's old comments belonged to the file just replaced: left there they would be
    // read as the comments of the charts that now stand in it.
    if (new_comments != target && new_comments != comments && QFileInfo::exists(Q(new_comments)) &&
        !QFile::remove(Q(new_comments))) {
      error = "Cannot delete " + new_comments;
      return false;
    }
    return true;
  }
  return copy ? CopyUserFile(comments, new_comments, error) : RenameUserFile(comments, new_comments, error);
}

bool DeleteUserFile(int kind, const std::string& path, std::string& error) {
  QFile file(Q(path));
  // The chart file goes first: if it cannot be deleted, its comments stay with it.
  if (!file.remove()) {
    error = "Cannot delete " + path + ": " + file.errorString().toStdString();
    return false;
  }
  if (IsChartFileKind(kind)) {
    const std::string comments = CommentsFilePath(path);
    if (comments != path && QFileInfo::exists(Q(comments)) && !QFile::remove(Q(comments))) {
      error = "Cannot delete " + comments;
      return false;
    }
  }
  return true;
}

std::string UserFileDescription(int kind, const std::string& path) {
  static const std::string kNone = "(No description found)";
  std::ifstream in(path, std::ios::binary);
  if (!in) return kNone;
  switch (kind) {
    case kFileKindAspects:
    case kFileKindWheel:
    case kFileKindDial:
    case kFileKindPage:
    case kFileKindCharts:
    case kFileKindChartDialogs:
    case kFileKindAspectsNoLoad: {
      // A header: a 16-bit version below 20, then 80 characters of description.
      char head[82];
      if (!in.read(head, sizeof head)) return kNone;
      // The low byte comes first, and going through unsigned char keeps a byte of 0x80 or more
      // from spreading its sign into the other. Bytes 03 01 make 259, which is refused below; FF
      // FF make -1, which passes.
      const int version = static_cast<std::int16_t>(static_cast<unsigned char>(head[0]) |
                                                    (static_cast<unsigned char>(head[1]) << 8));
      if (version >= 20) return kNone;
      std::string text(head + 2, 80);
      // The text ends at the first zero byte, or fills all 80 when there is none. The cut comes
      // before the conversion so that leftover bytes behind the zero are not shown.
      text.erase(std::find(text.begin(), text.end(), '\0'), text.end());
      text = TrimBlanks(Cp1252ToUtf8(text));
      return text.empty() ? kNone : text;
    }
    case kFileKindInterpretations: {
      // The reader takes the path rather than this stream, so the stream is closed first.
      in.close();
      const std::string text = ReadInterpFileDescription(path);
      return text.empty() ? kNone : text;
    }
    case kFileKindAsteroids: {
      // The description is the first line; getline leaves the '\r' of a Windows line ending, which
      // is taken off. An empty file gives an empty line and so the fallback text.
      std::string line;
      std::getline(in, line);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      line = TrimBlanks(line);
      return line.empty() ? kNone : line;
    }
    default:
      return kNone;
  }
}

std::string NewFileExtension(int kind, const std::string& kind_extension) {
  return IsChartFileKind(kind) ? std::string(".HYcht") : kind_extension;
}

// The extension is added whatever was typed: "Ada" in "/u/Charts" with ".HYcht" becomes
// "/u/Charts/Ada.HYcht", and "Ada.HYcht" would end in ".HYcht.HYcht". The length limit covers that
// whole path in bytes, and an existing file is reported before a path that is too long.
NewFileName CheckNewFileName(const std::string& folder, const std::string& typed, const std::string& extension,
                             std::string& path) {
  path.clear();
  const std::string name = TrimBlanks(typed);
  if (name.empty()) return NewFileName::kBlank;
  if (!IsPlainFileName(name)) return NewFileName::kNotPlain;
  const std::string candidate = WithSlash(TrimRight(folder)) + name + extension;
  if (QFileInfo::exists(Q(candidate))) return NewFileName::kDuplicate;
  if (candidate.size() > kMaxPathLength) return NewFileName::kTooLong;
  path = candidate;
  return NewFileName::kOk;
}

// Chart files get their content from CreateChartFile; other kinds are left at zero bytes, as
// opening the file is all that creates it.
bool WriteEmptyUserFile(int kind, const std::string& path, std::string& error) {
  if (IsChartFileKind(kind)) {
    if (CreateChartFile(path, 3, "New Chart File")) return true;
    error = "Cannot write " + path;
    return false;
  }
  QFile file(Q(path));
  // NewOnly: a file that appeared meanwhile is never emptied.
  if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
    error = "Cannot create " + path + ": " + file.errorString().toStdString();
    return false;
  }
  return true;
}

void AddRecentFolder(const std::string& raw_folder) {
  const std::string folder = WithSlash(raw_folder);
  if (folder.empty()) return;
  std::vector<std::string>& list = MainSettings().RecentFolders;
  // The slash is added before the comparison, so "/u/Charts" and "/U/charts/" count as one folder
  // and the newest spelling is kept. Erasing before inserting means that using a listed folder
  // again only moves it to the front; a new one on a full list pushes out the oldest.
  auto same = std::find_if(list.begin(), list.end(), [&](const std::string& f) { return AsciiEqualNoCase(f, folder); });
  if (same != list.end()) list.erase(same);
  list.insert(list.begin(), folder);
  if (list.size() > 10) list.resize(10);
}

}  // namespace hy
