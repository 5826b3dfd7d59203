#pragma once
// The registry stand-in: a profile file "registry.ini" in the system settings folder. A value named
// `value_name` under `key_path` of a hive lives in the section "<HIVE>\<key path>" (hive by its
// usual name, key path as given, matched without regard to case) under the key `value_name`; the
// unnamed default value is the key "@". There is no 32/64-bit split: both views are the one file.
#include <cstdint>
#include <string>

namespace hy {

// Hive numbers as the callers pass them.
inline constexpr std::uint32_t kHiveClassesRoot = 0x80000000u;
inline constexpr std::uint32_t kHiveCurrentUser = 0x80000001u;
inline constexpr std::uint32_t kHiveLocalMachine = 0x80000002u;
inline constexpr std::uint32_t kHiveUsers = 0x80000003u;

class Registry64 {
 public:
  // The value as text, cut at a NUL and trimmed; empty when the key or value does not exist.
  std::string GetRegVal(std::uint32_t hive, const std::string& key_path, const std::string& value_name) const;
  // Writes a value (for installers, set-up and tests). False when the file could not be written.
  bool SetRegVal(std::uint32_t hive, const std::string& key_path, const std::string& value_name,
                 const std::string& value) const;
  bool DeleteRegVal(std::uint32_t hive, const std::string& key_path, const std::string& value_name) const;

  // The file behind the registry (system settings folder + "registry.ini").
  static std::string FilePath();
  // "HKEY_CURRENT_USER" etc.; "HKEY_<hex>" for an unknown number.
  static std::string HiveName(std::uint32_t hive);
};

// The program's one registry reader.
Registry64& RegistryReader();

}  // namespace hy
