/*
 * Maps registry-style calls onto a profile file: hive and key path become a section name, the
 * value name becomes a key, and the profile functions do the reading and writing. Registry64 keeps
 * no state of its own, so each call builds the file path and names afresh. Get, set and delete
 * must share SectionOf and KeyOf, or a value written would not be found again.
 */
#include "platform/registry.h"

#include <QDir>
#include <QString>

#include <cstdio>

#include "platform/folders.h"
#include "platform/profile.h"

namespace hy {
namespace {

// Different spellings of a path must give one section: "/Software/App/" under kHiveCurrentUser
// becomes "HKEY_CURRENT_USER\Software\App". Doubled separators inside the path stay as they are.
std::string SectionOf(std::uint32_t hive, const std::string& key_path) {
  std::string path = key_path;
  while (!path.empty() && (path.front() == '\\' || path.front() == '/')) path.erase(0, 1);
  while (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return Registry64::HiveName(hive) + "\\" + path;
}

std::string KeyOf(const std::string& value_name) { return value_name.empty() ? std::string("@") : value_name; }

// Cuts at the NUL before trimming, so blanks ahead of it go too: " ab \0x" gives "ab". Only spaces
// are trimmed; tabs stay.
std::string TrimNullAndBlanks(std::string s) {
  if (const auto nul = s.find('\0'); nul != std::string::npos) s.resize(nul);
  const auto first = s.find_first_not_of(' ');
  // Nothing but blanks: substr would throw if given npos as its start.
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(' ');
  return s.substr(first, last - first + 1);
}

}  // namespace

std::string Registry64::FilePath() { return SystemSettingsDir() + "registry.ini"; }

std::string Registry64::HiveName(std::uint32_t hive) {
  switch (hive) {
    case kHiveClassesRoot: return "HKEY_CLASSES_ROOT";
    case kHiveCurrentUser: return "HKEY_CURRENT_USER";
    case kHiveLocalMachine: return "HKEY_LOCAL_MACHINE";
    case kHiveUsers: return "HKEY_USERS";
    default: {
      char buf[32];
      std::snprintf(buf, sizeof buf, "HKEY_%08X", hive);
      return buf;
    }
  }
}

std::string Registry64::GetRegVal(std::uint32_t hive, const std::string& key_path,
                                  const std::string& value_name) const {
  // The empty default makes a missing value and an empty one look the same to the caller.
  return TrimNullAndBlanks(ProfileReadString(FilePath(), SectionOf(hive, key_path), KeyOf(value_name), ""));
}

bool Registry64::SetRegVal(std::uint32_t hive, const std::string& key_path, const std::string& value_name,
                           const std::string& value) const {
  // The registry file is ours: its folder is made when the first value is written.
  QDir().mkpath(QString::fromStdString(SystemSettingsDir()));
  // The value is written untrimmed; outer blanks are lost only when GetRegVal reads it.
  return ProfileWriteString(FilePath(), SectionOf(hive, key_path), KeyOf(value_name), value);
}

bool Registry64::DeleteRegVal(std::uint32_t hive, const std::string& key_path,
                              const std::string& value_name) const {
  return ProfileDeleteKey(FilePath(), SectionOf(hive, key_path), KeyOf(value_name));
}

Registry64& RegistryReader() {
  static Registry64 reader;
  return reader;
}

}  // namespace hy
