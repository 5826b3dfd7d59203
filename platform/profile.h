#pragma once
// Profile (INI) files with the semantics their users' existing files rely on: section and key names
// match without regard to case, the first match wins, lines beginning with ';' are comments, values
// are read as written (only the blanks around them removed), an empty key deletes a whole section,
// and sections are listed in file order. Files are Windows-1252 on disk and UTF-8 in memory, and
// every rewrite goes through WriteFileAtomically so that a crash never leaves half a file.
//
// Every call opens, reads (and writes) and closes the file: nothing is cached, so a read always
// sees the latest write. A missing or unreadable file reads as empty; a write that fails returns
// false and leaves the old file as it was. A file that exists but cannot be read is never written:
// what it holds is not known, so a rewrite would replace it with the few keys being set.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hy {

// One profile file held in memory: its lines as written, so that a rewrite keeps comments, blank
// lines and the order of everything it does not touch.
class ProfileDocument {
 public:
  ProfileDocument() = default;
  // Parses bytes in Windows-1252 (or UTF-8 text already converted; see FromUtf8).
  static ProfileDocument FromCp1252(std::string_view bytes);
  static ProfileDocument FromUtf8(std::string_view text);
  // Loads a file; a missing or unreadable file gives an empty document (exists() false). An
  // unreadable one is marked so (unreadable(), read_error()).
  static ProfileDocument Load(const std::string& path);

  // Writes the document (Windows-1252, atomically). Creates the folder's file, not the folder.
  // A document loaded from a file that could not be read is refused (false).
  bool Save(const std::string& path, std::string* error = nullptr) const;
  std::string ToCp1252() const;
  std::string ToUtf8() const;

  bool exists() const { return exists_; }
  bool unreadable() const { return unreadable_; }
  const std::string& read_error() const { return read_error_; }

  // The value of the first key of that name in the first section of that name, blanks trimmed.
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  // Sets the first matching key, or appends it to the first matching section, or appends the
  // section at the end. An empty key deletes the section (every section of that name).
  void Set(std::string_view section, std::string_view key, std::string_view value);
  // Removes the first matching key of the first matching section. True when one was removed.
  bool RemoveKey(std::string_view section, std::string_view key);
  // Removes every section of that name with all its lines. True when one was removed.
  bool RemoveSection(std::string_view section);

  // Section names in file order, each name once (the first spelling).
  std::vector<std::string> Sections() const;
  // Key names of the first section of that name, in file order, each once.
  std::vector<std::string> Keys(std::string_view section) const;
  bool HasSection(std::string_view section) const;

 private:
  struct Line {
    std::string text;  // the line as written, without its line ending
  };
  struct Index;
  int FindSection(std::string_view section) const;                  // index of the header line or -1
  int SectionEnd(int header) const;                                 // index after the section's last line
  int FindKey(int header, std::string_view key) const;              // line index or -1
  // Sections and keys are looked up through an index built once per version of the lines, so
  // that reading a large file key by key stays linear.
  const Index& Indexed() const;
  void Changed() { index_.reset(); }
  std::vector<Line> lines_;
  bool exists_ = false;
  bool unreadable_ = false;
  std::string read_error_;
  std::string eol_ = "\r\n";  // the file's own line ending, used when the document is written
  mutable std::shared_ptr<const Index> index_;
};

// Case-insensitive comparison of names (Unicode case folding of UTF-8 text).
bool ProfileNamesEqual(std::string_view a, std::string_view b);

// --- One-call access to a file ---------------------------------------------------------------

std::optional<std::string> ProfileRead(const std::string& file, std::string_view section, std::string_view key);
std::string ProfileReadString(const std::string& file, std::string_view section, std::string_view key,
                              std::string_view default_value);
// A missing key, or a value that is not a number, gives the default.
int ProfileReadInt(const std::string& file, std::string_view section, std::string_view key, int default_value);
double ProfileReadDouble(const std::string& file, std::string_view section, std::string_view key,
                         double default_value);
// "1", "-1", "true", "yes", "on" are true; "0", "false", "no", "off" false; anything else the default.
bool ProfileReadBool(const std::string& file, std::string_view section, std::string_view key, bool default_value);

// An empty key deletes the section. Returns false when the file could not be written (or read
// first); `error` then says why.
bool ProfileWriteString(const std::string& file, std::string_view section, std::string_view key,
                        std::string_view value, std::string* error = nullptr);
bool ProfileWriteInt(const std::string& file, std::string_view section, std::string_view key, int value);
bool ProfileWriteDouble(const std::string& file, std::string_view section, std::string_view key, double value);
// Written as "1" / "0".
bool ProfileWriteBool(const std::string& file, std::string_view section, std::string_view key, bool value);
bool ProfileDeleteKey(const std::string& file, std::string_view section, std::string_view key);
bool ProfileDeleteSection(const std::string& file, std::string_view section);

std::vector<std::string> ProfileSections(const std::string& file);
std::vector<std::string> ProfileKeys(const std::string& file, std::string_view section);

// --- Numbers as stored in settings -----------------------------------------------------------

// The shortest decimal text that reads back as the same double, with "." as separator, no
// thousands separators, no exponent for ordinary magnitudes (1e-5 up to 1e15), "0" for zero.
std::string FormatProfileNumber(double value);
// Reads a whole text (blanks around it allowed) as a number with "." or "," as decimal separator.
// Leading zeros are allowed ("007.5"). Anything else gives nullopt.
std::optional<double> ParseProfileNumber(std::string_view text);

}  // namespace hy
