#include "platform/file_io.h"

#include "platform/file_access.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <atomic>
#include <vector>

namespace hy {
namespace {
std::atomic<unsigned long> g_files_written{0};
bool g_crash_before_rename = false;
long long g_fail_write_after = -1;
std::string g_unreadable_path;

// A save writes "<name>.hysave-XXXXXX" beside the file: a name no user file has, so that what a
// killed save leaves can be found and removed without touching anything else.
constexpr char kSaveInfix[] = ".hysave-";
constexpr int kSaveRandomLength = 6;

// Paths are handled as the bytes they are, end to end: a name that is not valid UTF-8 is saved
// under that same name, never under a decoded-and-re-encoded one.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string SaveTarget(const std::string& path) {
  // A link is written through, as an editor would: the file it names is replaced.
  struct stat st{};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  std::vector<char> buffer(PATH_MAX + 1);
  const ssize_t n = ::readlink(path.c_str(), buffer.data(), PATH_MAX);
  if (n <= 0) return path;
  std::string target(buffer.data(), static_cast<std::size_t>(n));
  if (target.front() != '/') target = FolderOf(path) + "/" + target;
  return target;
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

std::string ErrorText(int code) { return std::strerror(code); }

// Writes all of `bytes`, going on after short writes; false with errno set when the disk refuses.
bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    std::size_t chunk = bytes.size() - done;
    if (g_fail_write_after >= 0) {
      const auto allowed = static_cast<long long>(g_fail_write_after) - static_cast<long long>(done);
      if (allowed <= 0) {
        errno = ENOSPC;
        return false;
      }
      chunk = std::min<std::size_t>(chunk, static_cast<std::size_t>(allowed));
    }
    const ssize_t n = ::write(fd, bytes.data() + done, chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// After a rename the folder's entry is flushed too, so a power loss keeps the old file or the new.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}
// True when `path` is a regular file holding exactly `bytes`. Compared block by block, so a file
// of another size costs one stat.
bool HoldsBytes(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st{};
  bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) == bytes.size();
  char block[1 << 16];
  std::size_t at = 0;
  while (same && at < bytes.size()) {
    const ssize_t n = ::read(fd, block, std::min(sizeof block, bytes.size() - at));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || std::memcmp(block, bytes.data() + at, static_cast<std::size_t>(n)) != 0) same = false;
    else at += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return same;
}

// The error that keeps an existing file from being read (0 when it is readable or not there).
int UnreadableCode(const std::string& path, const std::string& target) {
  if (!g_unreadable_path.empty() && (path == g_unreadable_path || target == g_unreadable_path)) return EACCES;
  struct stat st{};
  if (::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  const int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd >= 0) {
    ::close(fd);
    return 0;
  }
  return errno == EACCES || errno == EPERM ? errno : 0;
}

}  // namespace

bool FileExistsButIsUnreadable(const std::string& path) { return UnreadableCode(path, SaveTarget(path)) != 0; }

void SimulateCrashBeforeRename(bool on) { g_crash_before_rename = on; }
void SimulateWriteFailureAfter(long long bytes) { g_fail_write_after = bytes; }
void SimulateUnreadableFile(const std::string& path) { g_unreadable_path = path; }

std::optional<std::string> ReadWholeFile(const std::string& path, std::string* error) {
  if (!g_unreadable_path.empty() && path == g_unreadable_path) {
    if (error) *error = ErrorText(EACCES);
    return std::nullopt;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = ErrorText(errno);
    return std::nullopt;
  }
  struct stat st{};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    if (error) *error = ErrorText(EISDIR);
    return std::nullopt;
  }
  // The size the file had when opened is read straight into the text (no second copy of a large
  // file); whatever has been added since comes behind it through the block.
  std::string data(st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0, '\0');
  std::size_t got = 0;
  char block[1 << 16];
  for (;;) {
    const bool direct = got < data.size();
    const ssize_t n = direct ? ::read(fd, data.data() + got, data.size() - got) : ::read(fd, block, sizeof block);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int code = errno;
      ::close(fd);
      if (error) *error = ErrorText(code);
      return std::nullopt;
    }
    if (n == 0) break;
    if (!direct) data.append(block, static_cast<std::size_t>(n));
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  data.resize(got);
  return data;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error) {
  auto fail = [error](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (path.empty()) return fail(ErrorText(ENOENT));
  const std::string target = SaveTarget(path);
  // A file that is there but cannot be read is never replaced: what it holds could not be known,
  // so nothing of it could have been kept.
  if (const int code = UnreadableCode(path, target); code != 0) {
    return fail(ErrorText(code) + ": the file cannot be read, so it is left as it was");
  }
  // A save that would write what the file already holds leaves it alone: settings, lists and
  // definitions are saved again at every start, and each real save waits for the disk.
  if (!g_crash_before_rename && g_fail_write_after < 0 && HoldsBytes(target, bytes)) return true;
  RemoveSaveLeftovers(target);
  std::string temp_name = target + kSaveInfix + std::string(kSaveRandomLength, 'X');
  const int fd = ::mkstemp(temp_name.data());
  if (fd < 0) return fail(ErrorText(errno));
  auto abandon = [&](int code) {
    ::close(fd);
    ::unlink(temp_name.c_str());
    return fail(ErrorText(code));
  };
  // The new file keeps the old one's permissions; a first save gets what any new file would.
  struct stat old{};
  ::fchmod(fd, ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : NewFileMode());
  // Every write, the flush to disk and the close are checked: a full disk shows at any of them,
  // and then the old file stays as it was.
  if (!WriteAll(fd, bytes)) return abandon(errno);
  if (::fsync(fd) != 0) return abandon(errno);
  if (g_crash_before_rename) {
    ::close(fd);
    return fail("simulated crash");
  }
  if (::close(fd) != 0) {
    const int code = errno;
    ::unlink(temp_name.c_str());
    return fail(ErrorText(code));
  }
  // rename() replaces the old file in one step: a crash leaves the old file or the new one.
  if (std::rename(temp_name.c_str(), target.c_str()) != 0) {
    const int code = errno;
    ::unlink(temp_name.c_str());
    return fail(ErrorText(code));
  }
  SyncFolder(FolderOf(target));
  ++g_files_written;
  return true;
}

unsigned long FilesWrittenSoFar() { return g_files_written; }

bool CopyToNewFile(const std::string& from, const std::string& to, std::string* error) {
  auto fail = [error](int code) {
    if (error) *error = ErrorText(code);
    return false;
  };
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return fail(errno);
  struct stat st{};
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int code = errno != 0 ? errno : EINVAL;
    ::close(in);
    return fail(S_ISDIR(st.st_mode) ? EISDIR : code);
  }
  std::string temp_name = to + kSaveInfix + std::string(kSaveRandomLength, 'X');
  const int out = ::mkstemp(temp_name.data());
  if (out < 0) {
    const int code = errno;
    ::close(in);
    return fail(code);
  }
  auto abandon = [&](int code) {
    ::close(in);
    ::close(out);
    ::unlink(temp_name.c_str());
    return fail(code);
  };
  ::fchmod(out, (st.st_mode & 07777) | S_IRUSR | S_IWUSR);
  // The kernel copies the bytes (no trip through this process) where it can; a file system that
  // cannot gets plain reads and writes.
  bool by_kernel = true;
  for (;;) {
    if (by_kernel) {
      const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
      if (n > 0) continue;
      if (n == 0) break;
      if (errno == EINTR) continue;
      if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return abandon(errno);
      by_kernel = false;
    }
    char block[1 << 16];
    const ssize_t n = ::read(in, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return abandon(errno);
    if (n == 0) break;
    if (!WriteAll(out, std::string(block, static_cast<std::size_t>(n)))) return abandon(errno);
  }
  ::close(in);
  if (::close(out) != 0) {
    const int code = errno;
    ::unlink(temp_name.c_str());
    return fail(code);
  }
  // Put in place only where nothing is: a file that came meanwhile stays as it is.
  if (::renameat2(AT_FDCWD, temp_name.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
    int code = errno;
    if (code == EINVAL || code == ENOSYS) code = ::link(temp_name.c_str(), to.c_str()) == 0 ? 0 : errno;
    if (code != 0) {
      ::unlink(temp_name.c_str());
      return fail(code);
    }
    ::unlink(temp_name.c_str());
  }
  return true;
}

void FlushFilesToDisk(const std::vector<std::string>& paths) {
  std::vector<std::string> folders;
  for (const std::string& path : paths) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    ::fdatasync(fd);
    ::close(fd);
    std::string folder = FolderOf(path);
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(std::move(folder));
  }
  for (const std::string& folder : folders) SyncFolder(folder);
}

void RemoveSaveLeftovers(const std::string& path) {
  const std::string prefix = NameOf(path) + kSaveInfix;
  const std::string folder = FolderOf(path);
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  // Compared by hand: a file name may hold characters that a name filter takes as wildcards.
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() == prefix.size() + kSaveRandomLength && name.compare(0, prefix.size(), prefix) == 0) {
      ::unlink((folder + "/" + name).c_str());
    }
  }
  ::closedir(dir);
}

void RemoveSaveLeftoversIn(const std::string& folder, int depth) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  std::vector<std::string> leftovers, subfolders;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const std::string full = folder + "/" + name;
    // The listing gives each entry's kind on most file systems; only the others are looked up.
    bool is_dir = entry->d_type == DT_DIR;
    bool is_file = entry->d_type == DT_REG;
    if (entry->d_type == DT_UNKNOWN) {
      struct stat st{};
      if (::lstat(full.c_str(), &st) != 0) continue;
      is_dir = S_ISDIR(st.st_mode);
      is_file = S_ISREG(st.st_mode);
    }
    if (is_dir) {
      if (depth > 0) subfolders.push_back(full);
      continue;
    }
    if (!is_file) continue;
    const std::size_t at = name.rfind(kSaveInfix);
    if (at != std::string::npos && at > 0 && name.size() == at + std::strlen(kSaveInfix) + kSaveRandomLength) {
      leftovers.push_back(full);
    }
  }
  ::closedir(dir);
  for (const std::string& file : leftovers) ::unlink(file.c_str());
  for (const std::string& sub : subfolders) RemoveSaveLeftoversIn(sub, depth - 1);
}

}  // namespace hy
