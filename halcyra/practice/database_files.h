#pragma once
// The two practice databases on disk: private files in a private folder, rewritten whole and
// atomically, and read in one piece.
#include <optional>
#include <string>

namespace hy {

enum class DatabaseRead { kRead, kMissing, kUnreadable };

// The whole file into `bytes`; a missing file is an empty database, not a failure.
DatabaseRead ReadDatabaseFile(const std::string& path, std::string& bytes);
// Makes the folder (mode 0700), writes the file atomically and leaves it at mode 0600.
bool WriteDatabaseFile(const std::string& path, const std::string& bytes, std::string* error);
// An empty list leaves no file: true when the file is gone afterwards.
bool RemoveDatabaseFile(const std::string& path, std::string* error);

}  // namespace hy
