#include "halcyra/foundation/file_services.h"

#include <algorithm>
#include <deque>
#include <set>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/plain_file_name.h"
#include "halcyra/foundation/mail_service.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "platform/cp1252.h"
#include "platform/file_access.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "platform/record_io.h"

namespace fs = std::filesystem;

namespace hy {
namespace {

constexpr char kSep = '/';
const char* const kCrLf = "\r\n";

std::size_t FileNameStart(std::string_view path) {
  const std::size_t slash = path.rfind(kSep);
  return slash == std::string_view::npos ? 0 : slash + 1;
}

// Position of the extension's dot within the file-name part, or npos.
std::size_t ExtensionDot(std::string_view path) {
  const std::size_t start = FileNameStart(path);
  const std::size_t dot = path.rfind('.');
  return (dot == std::string_view::npos || dot < start) ? std::string_view::npos : dot;
}

bool PathExists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

int ErrorNumber(const std::error_code& ec, const std::string& path) {
  return ec.category() == std::generic_category() || ec.category() == std::system_category()
             ? ErrorNumberFromErrno(ec.value(), path)
             : 75;
}

// Copies through a temporary file in the target's folder and a rename, so that a failed copy
// never leaves a half-written target in place of an old one.
bool CopyOneFile(const std::string& source, const std::string& target, int& error_number) {
  error_number = 0;
  // A target that cannot be read is not replaced: what it holds could not be kept.
  if (FileExistsButIsUnreadable(target)) {
    error_number = 75;
    return false;
  }
  // Named as the safe-write routine names its temporaries, so that what a killed copy leaves is
  // removed at the next start like theirs.
  std::string temp = target + ".hysave-XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    error_number = ErrorNumberFromErrno(errno, target);
    return false;
  }
  ::close(fd);
  std::error_code ec;
  fs::copy_file(source, temp, fs::copy_options::overwrite_existing, ec);
  if (!ec) {
    // A read-only source must not make the copy read-only.
    fs::permissions(temp, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
    ec.clear();
    fs::rename(temp, target, ec);
  }
  if (ec) {
    error_number = ErrorNumber(ec, ec.value() == ENOENT ? source : target);
    std::error_code ignored;
    fs::remove(temp, ignored);
    return false;
  }
  return true;
}

int AskOverwrite(const std::string& source, const std::string& target) {
  const std::string prompt = std::string("File already exists. Do you you wish to overwrite it?") + kCrLf + kCrLf +
                             "From file: " + source + kCrLf + "To file: " + target + kCrLf + kCrLf +
                             "Choose YES to overwrite it." + kCrLf + kCrLf +
                             "Choose NO to skip this file and leave it unchanged." + kCrLf + kCrLf +
                             "Choose CANCEL to skip all remaining files of this type.";
  return ShowMessage(prompt, kMbYesNoCancel, "Halcyra");
}

int AskCopyFailed(const std::string& source, const std::string& target, int error_number) {
  const std::string prompt = std::string("Error occurred whilst copying file.") + kCrLf + "From: " + source + kCrLf +
                             "To: " + target + kCrLf + kCrLf + ErrorDescription(error_number);
  return ShowMessage(prompt, kMbAbortRetryIgnore | kMbIconInformation, "Halcyra");
}

// Copies one pattern's files; false when the user chose Abort.
bool CopyPatternFiles(const std::string& source, const std::string& target, const std::string& pattern, int mode,
                      std::int32_t& copied) {
  std::error_code ec;
  if (!fs::is_directory(target, ec)) MakeFolderPath(JoinPath(target, "/"));

  std::vector<std::string> names;
  for (fs::directory_iterator it(source, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::error_code type_ec;
    if (!it->is_regular_file(type_ec)) continue;
    const std::string name = it->path().filename().string();
    if (WildcardMatch(pattern, name)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());

  for (const std::string& name : names) {
    const std::string from = JoinPath(source, name);
    const std::string to = JoinPath(target, name);
    const bool clash = PathExists(to);
    // Mode 3 takes only files with new names: the target's file of the same name stays.
    if (clash && mode == 3) continue;
    if (clash && mode == kCopyAskUser) {
      const int answer = AskOverwrite(from, to);
      if (answer == kIdNo) continue;
      if (answer == kIdCancel) return true;
    }
    for (;;) {
      int error_number = 0;
      bool ok = true;
      if (clash && mode == kCopyKeepOldAsNumbered && PathExists(to)) {
        // The old file must be out of the way before the copy, or it would be lost.
        ok = RenameFileWithCompanion(to, UniqueFileName(to));
        if (!ok) error_number = 58;
      }
      if (ok) ok = CopyChartFile(from, to);
      if (ok) {
        ++copied;
        break;
      }
      if (error_number == 0) error_number = FileExists(from) ? 75 : 53;
      const int answer = AskCopyFailed(from, to, error_number);
      if (answer == kIdRetry) continue;
      if (answer == kIdAbort) return false;
      break;  // Ignore
    }
  }
  return true;
}

bool CopyPatterns(const std::string& source, const std::string& target, const std::string& patterns, int mode,
                  std::int32_t& copied) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t bar = patterns.find('|', start);
    const std::string pattern = TrimBlanksAndTabs(patterns.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (!pattern.empty() && !CopyPatternFiles(source, target, pattern, mode, copied)) return false;
    if (bar == std::string::npos) return true;
    start = bar + 1;
  }
}

// Deletes everything inside `folder` and then the folder itself.
bool DeleteTree(const fs::path& folder, std::int32_t& error_number, std::string& error_text) {
  auto fail = [&](const std::error_code& ec, const std::string& where) {
    error_number = ErrorNumber(ec, where);
    error_text = ErrorDescription(error_number);
    return false;
  };
  std::error_code ec;
  // Entries of a folder can only be removed while the folder itself is writable.
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ec);
  ec.clear();
  std::vector<fs::directory_entry> entries;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(*it);
  if (ec) return fail(ec, folder.string());
  for (const fs::directory_entry& entry : entries) {
    std::error_code type_ec;
    const fs::file_status status = entry.symlink_status(type_ec);
    if (fs::is_directory(status)) {
      if (!DeleteTree(entry.path(), error_number, error_text)) return false;
    } else if (!fs::remove(entry.path(), ec) && ec) {
      return fail(ec, entry.path().string());
    }
  }
  if (!fs::remove(folder, ec) && ec) return fail(ec, folder.string());
  return true;
}

bool IsRootFolder(const fs::path& path) {
  const fs::path normal = path.lexically_normal();
  return normal == normal.root_path() || normal.empty();
}

SendMailFunction& MailFunction() {
  static SendMailFunction send;
  return send;
}

std::vector<std::string> DefaultSearchRoots() {
  std::vector<std::string> roots;
  if (const char* home = std::getenv("HOME"); home && *home) roots.push_back(home);
  for (const char* mount : {"/media", "/mnt", "/run/media", "/usr/share/libswe", "/usr/local/share"}) {
    roots.push_back(mount);
  }
  return roots;
}

RecentPageMenuFunction& RecentMenuFunction() {
  static RecentPageMenuFunction update;
  return update;
}

}  // namespace

// ---- Path and name operations ----

bool HasBackslash(std::string_view text) { return text.find(kSep) != std::string_view::npos; }

std::string FileNamePart(std::string_view path) { return std::string(path.substr(FileNameStart(path))); }

std::string FolderPart(std::string_view path) {
  const std::size_t slash = path.rfind(kSep);
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

std::string StripExtension(std::string_view path) {
  const std::size_t dot = ExtensionDot(path);
  return std::string(dot == std::string_view::npos ? path : path.substr(0, dot));
}

std::string ExtensionPart(std::string_view path) {
  const std::size_t dot = ExtensionDot(path);
  return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot + 1));
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  return JoinFolderPath(std::string(folder), std::string(name));
}

std::string StripTrailingSlash(std::string_view path) {
  if (!path.empty() && path.back() == kSep) path.remove_suffix(1);
  return std::string(path);
}

bool IsPathLengthOk(std::string_view path) { return Utf8Length(path) <= 256; }

std::string ShortFileName(std::string_view path) {
  const std::size_t nul = path.find('\0');
  if (nul != std::string_view::npos) path = path.substr(0, nul);
  return TrimBlanksAndTabs(path);
}

std::string ShortFolderWithSlash(std::string_view folder) { return JoinPath(ShortFileName(folder), "/"); }

std::string GetLongPath(std::string_view path) { return std::string(path); }

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  if (PathExists(a) && PathExists(b)) {
    const bool same = fs::equivalent(a, b, ec);
    if (!ec) return same;
  }
  return fs::path(a).lexically_normal() == fs::path(b).lexically_normal();
}

bool IsShippedFile(const std::string& path) {
  const std::string& program = FolderPath(kFolderProgram);
  if (program.empty() || path.empty()) return false;
  // Compared as the file system resolves them: a path may reach the folder by a link or by "..".
  std::error_code ec;
  fs::path folder = fs::weakly_canonical(fs::absolute(fs::path(program), ec), ec);
  if (ec) folder = fs::path(program).lexically_normal();
  fs::path file = fs::weakly_canonical(fs::absolute(fs::path(path), ec), ec);
  if (ec) file = fs::path(path).lexically_normal();
  std::string folder_text = folder.string();
  if (folder_text.empty() || folder_text.back() != '/') folder_text += '/';
  const std::string file_text = file.string();
  return file_text.size() > folder_text.size() && file_text.compare(0, folder_text.size(), folder_text) == 0;
}

std::string SaveTargetFor(const std::string& path, int entry) {
  if (!IsShippedFile(path)) return path;
  const std::string& folder = FolderPath(entry);
  if (folder.empty()) return path;
  MakeFolderPath(folder);
  return JoinFolderPath(folder, fs::path(path).filename().string());
}

std::string FileInForce(const std::string& path, int entry) {
  if (!IsShippedFile(path)) return path;
  const std::string& folder = FolderPath(entry);
  if (folder.empty()) return path;
  const std::string copy = JoinFolderPath(folder, fs::path(path).filename().string());
  return FileExists(copy) ? copy : path;
}

// ---- FileHandle ----

FileHandle::~FileHandle() { Close(); }

FileHandle::FileHandle(FileHandle&& other) noexcept { *this = std::move(other); }

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    Close();
    file_ = std::exchange(other.file_, nullptr);
    path_ = std::move(other.path_);
    mode_ = other.mode_;
    record_length_ = other.record_length_;
    error_ = other.error_;
  }
  return *this;
}

std::string FileHandle::Read(std::size_t count) {
  std::string bytes(count, '\0');
  if (!file_) {
    error_ = 52;
    return {};
  }
  const std::size_t got = std::fread(bytes.data(), 1, count, file_);
  bytes.resize(got);
  if (got < count) error_ = std::ferror(file_) ? 57 : 62;
  return bytes;
}

bool FileHandle::Write(std::string_view bytes) {
  if (!file_ || mode_ == kOpenTextRead) {
    error_ = 52;
    return false;
  }
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    error_ = ErrorNumberFromErrno(errno, path_);
    return false;
  }
  return true;
}

bool FileHandle::ReadLine(std::string& line) {
  line.clear();
  if (!file_) return false;
  int c = std::fgetc(file_);
  if (c == EOF) return false;
  for (; c != EOF && c != '\n'; c = std::fgetc(file_)) {
    if (c != '\r') line.push_back(static_cast<char>(c));
  }
  return true;
}

bool FileHandle::Seek(std::int64_t position) {
  if (!file_ || position < 0 || fseeko(file_, static_cast<off_t>(position), SEEK_SET) != 0) {
    error_ = 63;  // bad record number
    return false;
  }
  return true;
}

std::int64_t FileHandle::Position() const { return file_ ? static_cast<std::int64_t>(ftello(file_)) : 0; }

std::int64_t FileHandle::Size() const {
  if (!file_) return 0;
  std::fflush(file_);
  std::error_code ec;
  const auto size = fs::file_size(path_, ec);
  return ec ? 0 : static_cast<std::int64_t>(size);
}

bool FileHandle::AtEnd() const { return !file_ || Position() >= Size(); }

bool FileHandle::ReadRecord(std::int64_t number, std::string& bytes) {
  bytes.clear();
  if (record_length_ <= 0 || number < 1 || !Seek((number - 1) * record_length_)) return false;
  bytes = Read(static_cast<std::size_t>(record_length_));
  return static_cast<int>(bytes.size()) == record_length_;
}

bool FileHandle::WriteRecord(std::int64_t number, std::string_view bytes) {
  if (record_length_ <= 0 || number < 1 || !Seek((number - 1) * record_length_)) return false;
  std::string record(bytes.substr(0, static_cast<std::size_t>(record_length_)));
  record.resize(static_cast<std::size_t>(record_length_), '\0');
  return Write(record);
}

bool FileHandle::Flush() { return file_ && std::fflush(file_) == 0; }

void FileHandle::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

int ErrorNumberFromErrno(int errno_value, const std::string& path) {
  switch (errno_value) {
    case 0: return 0;
    case ENOENT: {
      const std::string folder = FolderPart(path);
      std::error_code ec;
      return folder.empty() || fs::is_directory(folder, ec) ? 53 : 76;
    }
    case ENOTDIR: return 76;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY: return 70;
    case EISDIR: return 75;
    case ENOSPC:
    case EDQUOT: return 61;
    case EMFILE:
    case ENFILE: return 67;
    case ENAMETOOLONG:
    case EINVAL: return 52;
    case EIO: return 57;
    case EEXIST: return 58;
    case ENOMEM: return 7;
    default: return 75;
  }
}

namespace {
OpenFailureReport& OpenReport() {
  static OpenFailureReport report;
  return report;
}
}  // namespace

void SetOpenFailureReport(OpenFailureReport report) { OpenReport() = std::move(report); }

FileHandle OpenFileChecked(const std::string& path, int mode, int record_length, bool clear_read_only, bool report) {
  FileHandle handle;
  if (mode < kOpenTextWrite || mode > kOpenBinary) return handle;
  if (clear_read_only && IsReadOnly(path)) ClearReadOnly(path);

  std::FILE* file = nullptr;
  int error = 0;
  std::error_code ec;
  if (path.empty()) {
    error = 52;
  } else if (fs::is_directory(path, ec)) {
    error = 75;
  } else {
    switch (mode) {
      case kOpenTextWrite: file = std::fopen(path.c_str(), "wb"); break;
      case kOpenTextRead: file = std::fopen(path.c_str(), "rb"); break;
      case kOpenTextAppend: file = std::fopen(path.c_str(), "ab"); break;
      default:
        file = std::fopen(path.c_str(), "r+b");
        if (!file && errno == ENOENT) file = std::fopen(path.c_str(), "w+b");
        break;
    }
    if (!file) error = ErrorNumberFromErrno(errno, path);
  }

  if (!file) {
    if (report && OpenReport()) {
      OpenReport()(path, error);
    } else if (report) {
      ShowMessage(path + kCrLf + kCrLf + "Error " + std::to_string(error) + ": " + ErrorDescription(error), kMbOk,
                  "File Open Error");
    }
    handle.error_ = error;
    return handle;
  }
  handle.file_ = file;
  handle.path_ = path;
  handle.mode_ = mode;
  handle.record_length_ = mode == kOpenRandom ? record_length : 0;
  return handle;
}

void CloseFileNum(FileHandle& file) { file.Close(); }

// ---- Files on disk ----

bool IsPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

bool FileExists(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  if (fs::is_directory(path, ec)) return false;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file) {
    std::fclose(file);
    return true;
  }
  // A file that is there but may not be read is there: taken for missing, it would be replaced by
  // a default or a new file, and the user's would be gone.
  return FileExistsButIsUnreadable(path);
}

bool DeleteFileIfExists(const std::string& path, std::string& error) {
  if (path.empty() || !PathExists(path)) return true;
  std::error_code ec;
  if (fs::is_directory(fs::symlink_status(path, ec))) {
    error = ErrorDescription(75);
    return false;
  }
  if (!fs::remove(path, ec) && ec) {
    error = ErrorDescription(ErrorNumber(ec, path));
    return false;
  }
  return true;
}

bool IsReadOnly(const std::string& path) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (ec || !fs::exists(status)) return false;
  return (status.permissions() & fs::perms::owner_write) == fs::perms::none;
}

void ClearReadOnly(const std::string& path) {
  std::error_code ec;
  fs::permissions(path, fs::perms::owner_write | fs::perms::owner_read, fs::perm_options::add, ec);
}

bool EnsureUserFile(const std::string& name, int entry) {
  const std::string& folder = FolderPath(entry);
  if (folder.empty() || name.empty()) return false;
  if (FileExists(MatchFileNameNoCase(folder + name))) return true;
  switch (entry) {
    case 7: case 8: case 9: case 11: case 12: case 13: case 14: case 15: case 16: case 18: break;
    default: return false;
  }
  const std::string defaults = DefaultUserFilesFolder(entry);
  if (defaults.empty()) return false;
  const std::string source = MatchFileNameNoCase(defaults + name);
  if (!FileExists(source)) return false;
  if (!MakeFolderPath(folder)) return false;
  return CopyChartFile(source, folder + name) && FileExists(folder + name);
}

std::string UniqueFileName(const std::string& path) {
  const std::string stem = StripExtension(path);
  const std::string extension = ExtensionPart(path);
  for (long n = 2;; ++n) {
    std::string candidate = stem + "_" + std::to_string(n);
    if (ExtensionDot(path) != std::string::npos) candidate += "." + extension;
    if (!PathExists(candidate)) return candidate;
  }
}

bool RenameFileWithCompanion(const std::string& old_path, const std::string& new_path) {
  // Renaming onto an existing file would silently replace it.
  if (PathExists(new_path) && !SameFile(old_path, new_path)) return false;
  std::error_code ec;
  fs::rename(old_path, new_path, ec);
  if (ec) return false;
  if (ExtensionPart(old_path) == "cht") {
    const std::string companion = StripExtension(old_path) + ".chm";
    const std::string new_companion = StripExtension(new_path) + ".chm";
    if (FileExists(companion) && !PathExists(new_companion)) fs::rename(companion, new_companion, ec);
  }
  return true;
}

bool CopyChartFile(const std::string& source, const std::string& target) {
  int error_number = 0;
  if (SameFile(source, target) || !CopyOneFile(source, target, error_number)) return false;
  if (IsReadOnly(target)) ClearReadOnly(target);
  if (ExtensionPart(source) == "cht") {
    const std::string companion = StripExtension(source) + ".chm";
    if (FileExists(companion)) CopyOneFile(companion, StripExtension(target) + ".chm", error_number);
  }
  return true;
}

void CopyFolderFiles(const std::string& source, const std::string& target, const std::string& patterns, int mode,
                     std::int32_t& copied) {
  if (SameFile(StripTrailingSlash(source), StripTrailingSlash(target))) return;
  CopyPatterns(source, target, patterns, mode, copied);
}

std::int32_t ShellCopyFiles(const std::string& source, const std::string& target, bool show_confirmations) {
  (void)show_confirmations;  // folders are always made without asking; replacing a file always asks
  const std::string src = ShortFileName(source);
  const std::string dst = StripTrailingSlash(ShortFileName(target));
  if (src.empty() || dst.empty()) return 52;

  std::vector<std::string> items;
  const std::string name = FileNamePart(src);
  std::string folder = FolderPart(src);
  if (folder.empty() && !src.empty() && src[0] == kSep) folder = "/";
  if (name.find_first_of("*?") != std::string::npos) {
    std::error_code ec;
    for (fs::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end; it.increment(ec)) {
      if (WildcardMatch(name, it->path().filename().string())) items.push_back(it->path().string());
    }
    std::sort(items.begin(), items.end());
    if (ec) return ErrorNumber(ec, folder);
  } else {
    if (!PathExists(src)) return 53;
    items.push_back(StripTrailingSlash(src));
  }

  if (!MakeFolderPath(dst + "/")) return 76;
  for (const std::string& item : items) {
    std::error_code ec;
    const fs::path to = fs::path(dst) / fs::path(item).filename();
    if (fs::is_directory(fs::symlink_status(item, ec))) {
      fs::copy(item, to, fs::copy_options::recursive | fs::copy_options::skip_existing | fs::copy_options::copy_symlinks,
               ec);
      if (ec) return ErrorNumber(ec, to.string());
      continue;
    }
    if (PathExists(to.string())) {
      const int answer = AskOverwrite(item, to.string());
      if (answer == kIdNo) continue;
      if (answer == kIdCancel) return 1223;  // cancelled by the user
    }
    int error_number = 0;
    if (!CopyOneFile(item, to.string(), error_number)) return error_number;
  }
  return 0;
}

bool WriteTextFile(const std::string& path, const std::string& text) {
  // The open step of the write: a missing folder or a file that may not be written is reported as
  // the open error it is.
  const std::string folder = FolderPart(path);
  std::error_code ec;
  int open_error = 0;
  if (path.empty()) open_error = 52;
  else if (!folder.empty() && !fs::is_directory(folder, ec)) open_error = 76;
  else if (fs::is_directory(path, ec)) open_error = 75;
  else if (PathExists(path) && ::access(path.c_str(), W_OK) != 0) open_error = 70;
  if (open_error != 0) {
    ShowMessage(path + kCrLf + kCrLf + "Error " + std::to_string(open_error) + ": " + ErrorDescription(open_error),
                kMbOk, "File Open Error");
    return false;
  }
  std::string error;
  if (!WriteFileAtomically(path, Utf8ToCp1252(text) + kCrLf, &error)) {
    ShowMessage(std::string("Error during file write:") + kCrLf + kCrLf + error, kMbIconStop, "Error");
    return false;
  }
  return true;
}

bool DeleteFolderTree(const std::string& folder, std::int32_t& error_number, std::string& error_text) {
  const std::string path = StripTrailingSlash(TrimBlanksAndTabs(folder));
  if (path.empty()) return false;
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(path, ec);
  if (!fs::exists(status)) return true;
  if (fs::is_symlink(status)) {
    // A link to a folder is removed itself; what it points at is not ours to delete.
    if (!fs::remove(path, ec) && ec) {
      error_number = ErrorNumber(ec, path);
      error_text = ErrorDescription(error_number);
      return false;
    }
    return true;
  }
  if (!fs::is_directory(status) || IsRootFolder(path)) {
    error_number = 75;
    error_text = ErrorDescription(75);
    return false;
  }
  return DeleteTree(path, error_number, error_text);
}

bool DeleteFolderContents(const std::string& folder, std::int32_t& error_number, std::string& error_text) {
  error_number = 0;
  error_text.clear();
  const std::string path = StripTrailingSlash(TrimBlanksAndTabs(folder));
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(path, ec);
  if (path.empty() || !fs::is_directory(status) || IsRootFolder(path)) {
    error_number = 76;
    error_text = ErrorDescription(76);
    return false;
  }
  return DeleteTree(path, error_number, error_text);
}

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  // Iterative match with backtracking to the last '*'.
  std::size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || AsciiEqualNoCase(pattern.substr(p, 1), name.substr(n, 1)))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// ---- Searching folders ----

std::vector<std::string> FindFilesUnder(const std::vector<std::string>& roots, const std::string& name_pattern,
                                        const FileSearchLimits& limits) {
  std::vector<std::string> found;
  const std::string pattern = FileNamePart(ShortFileName(name_pattern));
  if (pattern.empty()) return found;

  struct Pending {
    fs::path folder;
    int depth;
  };
  std::deque<Pending> queue;
  for (const std::string& root : roots) {
    if (!root.empty()) queue.push_back({fs::path(StripTrailingSlash(root).empty() ? "/" : StripTrailingSlash(root)), 0});
  }
  std::set<std::pair<dev_t, ino_t>> visited;  // a bind mount can lead back to a folder already seen
  std::int64_t folders = 0;
  while (!queue.empty()) {
    const Pending current = std::move(queue.front());
    queue.pop_front();
    struct stat info {};
    if (::stat(current.folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) continue;
    if (!visited.insert({info.st_dev, info.st_ino}).second) continue;
    if (limits.max_folders > 0 && ++folders > limits.max_folders) break;

    std::error_code ec;
    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator it(current.folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
      entries.push_back(*it);
    }
    if (ec && entries.empty()) continue;  // unreadable: skip it
    std::sort(entries.begin(), entries.end(),
              [](const fs::directory_entry& a, const fs::directory_entry& b) { return a.path() < b.path(); });
    for (const fs::directory_entry& entry : entries) {
      std::error_code type_ec;
      const fs::file_status link_status = entry.symlink_status(type_ec);
      if (fs::is_directory(link_status)) {
        if (current.depth + 1 <= limits.max_depth) queue.push_back({entry.path(), current.depth + 1});
        continue;
      }
      if (fs::is_symlink(link_status) && fs::is_directory(entry.status(type_ec))) continue;
      if (!fs::is_regular_file(entry.status(type_ec))) continue;
      if (!WildcardMatch(pattern, entry.path().filename().string())) continue;
      found.push_back(entry.path().string());
      if (limits.max_matches > 0 && found.size() >= limits.max_matches) return found;
    }
  }
  return found;
}

void RunFileFind(const std::string& name_pattern, const std::string& folder, const std::string& output_file) {
  std::string error;
  DeleteFileIfExists(output_file, error);
  std::string lines;
  for (const std::string& path : FindFilesUnder({folder}, name_pattern)) lines += Utf8ToCp1252(path) + kCrLf;
  WriteFileAtomically(output_file, lines, &error);
}

std::vector<std::string>& FileSearchRoots() {
  static std::vector<std::string> roots = DefaultSearchRoots();
  return roots;
}

void ResetFileSearchRoots() { FileSearchRoots() = DefaultSearchRoots(); }

void SearchDrivesForFile(const std::string& name_pattern, std::string& folder) {
  FileSearchLimits limits;
  limits.max_matches = 1;
  const std::vector<std::string> found = FindFilesUnder(FileSearchRoots(), name_pattern, limits);
  folder = found.empty() ? std::string() : FolderPart(found.front());
}

// ---- Image save formats ----

ImageOutputOptions& ImageOutput() {
  static ImageOutputOptions options;
  return options;
}

std::optional<ImageSaveFormat> ImageSaveFormatFor(int format, const std::string& metafile_extension) {
  switch (format) {
    case 3: return ImageSaveFormat{"bmp", "BMP Files (*.bmp)"};
    case 4: {
      std::string ext = metafile_extension;
      if (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
      if (ext.empty()) ext = "svg";
      return ImageSaveFormat{ext, "Metafiles (*." + ext + ")"};
    }
    case 5:
    case 6: return ImageSaveFormat{"jpg", "JPEG Files (*.jpg *.jpeg)"};
    case 7:
    case 8: return ImageSaveFormat{"gif", "GIF Files (*.gif)"};
    case 9:
    case 10: return ImageSaveFormat{"pdf", "PDF Files (*.pdf)"};
    default: return std::nullopt;
  }
}

std::string ProposedImageName(const std::string& name, const std::string& extension) {
  return StripExtension(name) + "." + extension;
}

// ---- LenString ----

void WriteLenString(FileHandle& file, const std::string& text) {
  RecordWriter writer;
  WriteLenString(writer, text);
  file.Write(writer.data());
}

std::string ReadLenString(FileHandle& file) {
  // The reader views its bytes: they must outlive it.
  const std::string length_bytes = file.Read(4);
  RecordReader length_reader(length_bytes);
  const std::int32_t length = length_reader.I32();
  if (!length_reader.ok() || length <= 0) return {};
  // A damaged length must not make us allocate far past the end of the file.
  const std::int64_t left = file.Size() - file.Position();
  if (length > left) {
    file.Seek(file.Size());
    return {};
  }
  return Cp1252ToUtf8(file.Read(static_cast<std::size_t>(length)));
}

void WriteLenString(RecordWriter& writer, const std::string& text) {
  const std::string bytes = Utf8ToCp1252(text);
  writer.I32(static_cast<std::int32_t>(bytes.size()));
  writer.Bytes(bytes);
}

std::string ReadLenString(RecordReader& reader) {
  const std::int32_t length = reader.I32();
  if (!reader.ok() || length <= 0) return {};
  if (static_cast<std::size_t>(length) > reader.remaining()) {
    reader.Skip(static_cast<std::size_t>(length));  // clears ok()
    return {};
  }
  return Cp1252ToUtf8(reader.Bytes(static_cast<std::size_t>(length)));
}

// ---- Mail ----

void SetSendMailFunction(SendMailFunction send) { MailFunction() = std::move(send); }

bool SendMailTo(const std::string& subject, const std::string& body, const std::string& attachments,
                const std::string& recipients) {
  if (!MailFunction()) return false;
  MailFunction()(subject, body, attachments, recipients);
  return true;
}

std::string MailAttachmentList(const std::vector<std::string>& items) {
  std::string list = items.empty() ? std::string() : items.front();
  for (std::size_t i = 1; i < items.size(); ++i) {
    if (items[i].empty() || !FileExists(items[i])) continue;
    if (!list.empty()) list += ";";
    list += items[i];
  }
  return list;
}

void SendFilesByMail(const std::string& subject, const std::string& body, const std::vector<std::string>& items) {
  const std::string attachments = MailAttachmentList(items);
  if (MailFunction()) MailFunction()(subject, body, attachments, std::string());
}

// ---- Recent pages ----

RecentPageList& RecentPages() {
  static RecentPageList list;
  return list;
}

void ResetRecentPages() {
  RecentPages() = RecentPageList();
  RecentMenuFunction() = nullptr;
}

void SetRecentPageMenuFunction(RecentPageMenuFunction update) { RecentMenuFunction() = std::move(update); }

void AddRecentPage(const std::string& page_file) {
  RecentPageList& list = RecentPages();
  list.count = std::clamp(list.count, 0, kMaxRecentPages);
  if (!page_file.empty()) {
    int p = 0;
    for (int i = 1; i <= list.count; ++i) {
      if (AsciiEqualNoCase(list.entries[i], page_file)) {
        p = i;
        break;
      }
    }
    if (p == 0) {
      if (list.count < kMaxRecentPages) ++list.count;
      p = list.count;
    }
    for (int i = p; i >= 2; --i) list.entries[i] = list.entries[i - 1];
    list.entries[1] = page_file;
  }
  if (!RecentMenuFunction()) return;
  for (int i = 1; i <= list.count; ++i) {
    RecentMenuFunction()(i, "&" + std::to_string(i) + " " + FileNamePart(list.entries[i]));
  }
}

}  // namespace hy
