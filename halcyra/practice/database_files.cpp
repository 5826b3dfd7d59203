#include "halcyra/practice/database_files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/file_io.h"

namespace hy {
namespace fs = std::filesystem;

namespace {

// Takes away what others may do with the path; never gives the owner a right the user took away
// (a folder made read-only stays so, and a save into it fails rather than changing it).
void KeepPrivate(const fs::path& path) {
  std::error_code ec;
  fs::permissions(path, fs::perms::group_all | fs::perms::others_all, fs::perm_options::remove, ec);
}

}  // namespace

DatabaseRead ReadDatabaseFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (ec && ec != std::errc::no_such_file_or_directory) return DatabaseRead::kUnreadable;
  if (!fs::exists(status)) return DatabaseRead::kMissing;
  if (!fs::is_regular_file(status)) return DatabaseRead::kUnreadable;
  std::optional<std::string> read = ReadWholeFile(path);
  if (!read) return DatabaseRead::kUnreadable;
  bytes = std::move(*read);
  return DatabaseRead::kRead;
}

bool WriteDatabaseFile(const std::string& path, const std::string& bytes, std::string* error) {
  const fs::path file(path);
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (ec) {
    if (error) *error = ec.message();
    return false;
  }
  KeepPrivate(file.parent_path());
  if (!WriteFileAtomically(path, bytes, error)) return false;
  KeepPrivate(file);
  return true;
}

bool RemoveDatabaseFile(const std::string& path, std::string* error) {
  std::error_code ec;
  fs::remove(path, ec);
  if (ec) {
    if (error) *error = ec.message();
    return false;
  }
  return true;
}

}  // namespace hy
