/*
 * Reads and edits settings files made of [section] headers and key=value lines. A ProfileDocument
 * keeps the text as a list of lines, so comments, blank lines and spelling survive an edit;
 * look-ups go through an index of line numbers that is built on first use, and an edit that shifts
 * lines must be followed by Changed() before the next look-up. The one-call functions load the
 * whole file, do one thing and, for a change, save it again. Numbers go through
 * FormatProfileNumber and ParseProfileNumber.
 */
#include "platform/profile.h"

#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include <sys/stat.h>

#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/folders.h"

namespace hy {
namespace {

std::string_view Trim(std::string_view s) {
  const auto is_blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

enum class LineKind { kOther, kSection, kKey };

// The views point into the line that was parsed and hold only as long as that line's text is
// unchanged.
struct Parsed {
  LineKind kind = LineKind::kOther;
  std::string_view name;   // section or key name
  std::string_view value;  // key value
};

// A ';' starts a comment only as the first non-blank character, so "a = 1;2" gives the key "a"
// with the value "1;2". The first '=' splits, and a value may contain more of them. Lines that fit
// neither form stay kOther.
Parsed ParseLine(std::string_view text) {
  Parsed p;
  const std::string_view t = Trim(text);
  if (t.empty() || t.front() == ';') return p;
  if (t.front() == '[') {
    std::string_view inner = t.substr(1);
    const auto close = inner.find(']');
    // Text after the bracket is dropped, and a header with no closing bracket takes the rest of
    // the line: "[ Main ] x" and "[Main" both name the section "Main".
    if (close != std::string_view::npos) inner = inner.substr(0, close);
    p.kind = LineKind::kSection;
    p.name = Trim(inner);
    return p;
  }
  const auto eq = t.find('=');
  if (eq == std::string_view::npos) return p;
  p.kind = LineKind::kKey;
  p.name = Trim(t.substr(0, eq));
  p.value = Trim(t.substr(eq + 1));
  return p;
}

bool IsAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The form two names that ProfileNamesEqual calls equal share.
std::string FoldName(std::string_view name) {
  if (IsAscii(name)) {
    std::string out(name);
    for (char& c : out)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
  }
  return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).toCaseFolded().toStdString();
}

}  // namespace

// Line numbers into lines_, valid only until a line is inserted or erased. Names are folded before
// they are stored, so look-ups must fold as well.
struct ProfileDocument::Index {
  std::unordered_map<std::string, int> headers;  // folded section name -> its first header line
  std::unordered_map<int, int> ends;             // header line -> the line after its section
  std::unordered_map<int, std::unordered_map<std::string, int>> keys;  // header -> folded key -> first line
};

const ProfileDocument::Index& ProfileDocument::Indexed() const {
  if (index_) return *index_;
  auto index = std::make_shared<Index>();
  int header = -1;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const Parsed p = ParseLine(lines_[i].text);
    if (p.kind == LineKind::kSection) {
      // A section runs up to the next header of any name. For the lines "[A]", "x=1", "[B]" the
      // ends are 0 -> 2 and 2 -> 3.
      if (header >= 0) index->ends[header] = static_cast<int>(i);
      header = static_cast<int>(i);
      // emplace does not overwrite, so when a section name is repeated the first header stays the
      // one found; the same holds for a repeated key below.
      index->headers.emplace(FoldName(p.name), header);
    } else if (p.kind == LineKind::kKey && header >= 0) {
      index->keys[header].emplace(FoldName(p.name), static_cast<int>(i));
    }
  }
  if (header >= 0) index->ends[header] = static_cast<int>(lines_.size());
  index_ = std::move(index);
  return *index_;
}

bool ProfileNamesEqual(std::string_view a, std::string_view b) {
  if (IsAscii(a) && IsAscii(b)) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
      if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
  }
  return QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()))
             .compare(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())), Qt::CaseInsensitive) == 0;
}

ProfileDocument ProfileDocument::FromUtf8(std::string_view text) {
  ProfileDocument doc;
  doc.exists_ = true;
  // A file keeps its own line ending (CR LF, LF or a lone CR, the first one it uses); a new file
  // gets CR LF, as the users' files have. Any of the three ends a line.
  const auto first_end = text.find_first_of("\r\n");
  if (first_end != std::string_view::npos) {
    if (text[first_end] == '\n') {
      doc.eol_ = "\n";
    } else if (first_end + 1 < text.size() && text[first_end + 1] == '\n') {
      doc.eol_ = "\r\n";
    } else {
      doc.eol_ = "\r";
    }
  }
  std::size_t start = 0;
  while (start < text.size()) {
    auto end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    doc.lines_.push_back({std::string(text.substr(start, end - start))});
    start = end + 1;
    // CR LF counts as one line end: in "a\r\nb" the CR is at 1, start becomes 2, and the LF there
    // moves it to 3. Otherwise an empty line would appear after each line.
    if (end < text.size() && text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return doc;
}

ProfileDocument ProfileDocument::FromCp1252(std::string_view bytes) { return FromUtf8(Cp1252ToUtf8(bytes)); }

ProfileDocument ProfileDocument::Load(const std::string& path) {
  std::string error;
  const auto bytes = ReadWholeFile(path, &error);
  if (!bytes) {
    ProfileDocument doc;
    // Unreadable is not missing: a file that is there but cannot be read must not be replaced.
    struct stat st{};
    if (!path.empty() && ::stat(path.c_str(), &st) == 0) {
      doc.unreadable_ = true;
      doc.read_error_ = error;
    }
    return doc;
  }
  return FromCp1252(*bytes);
}

// Every line gets the document's one line ending, the last too, so a file with mixed endings comes
// out uniform.
std::string ProfileDocument::ToUtf8() const {
  std::string out;
  for (const auto& line : lines_) {
    out += line.text;
    out += eol_;
  }
  return out;
}

std::string ProfileDocument::ToCp1252() const { return Utf8ToCp1252(ToUtf8()); }

bool ProfileDocument::Save(const std::string& path, std::string* error) const {
  if (unreadable_) {
    if (error) *error = "the file cannot be read (" + read_error_ + ")";
    return false;
  }
  return WriteFileAtomically(path, ToCp1252(), error);
}

int ProfileDocument::FindSection(std::string_view section) const {
  const Index& index = Indexed();
  const auto it = index.headers.find(FoldName(Trim(section)));
  return it == index.headers.end() ? -1 : it->second;
}

int ProfileDocument::SectionEnd(int header) const {
  const Index& index = Indexed();
  const auto it = index.ends.find(header);
  return it == index.ends.end() ? static_cast<int>(lines_.size()) : it->second;
}

int ProfileDocument::FindKey(int header, std::string_view key) const {
  const Index& index = Indexed();
  const auto keys = index.keys.find(header);
  if (keys == index.keys.end()) return -1;
  const auto it = keys->second.find(FoldName(Trim(key)));
  return it == keys->second.end() ? -1 : it->second;
}

// No value and an empty value differ: a missing section or key gives nullopt, while "key=" gives
// an empty string.
std::optional<std::string> ProfileDocument::Get(std::string_view section, std::string_view key) const {
  const int h = FindSection(section);
  if (h < 0) return std::nullopt;
  const int k = FindKey(h, key);
  if (k < 0) return std::nullopt;
  // The value is parsed from the line at each call, not kept in the index; that is why Set may
  // rewrite a line in place.
  return std::string(ParseLine(lines_[static_cast<std::size_t>(k)].text).value);
}

void ProfileDocument::Set(std::string_view section_in, std::string_view key_in, std::string_view value_in) {
  // A line break inside a name or value would let it write lines of its own.
  const auto one_line = [](std::string_view s) {
    std::string out(s);
    std::replace(out.begin(), out.end(), '\r', ' ');
    std::replace(out.begin(), out.end(), '\n', ' ');
    return out;
  };
  const std::string section_text = one_line(section_in);
  const std::string key_text = one_line(key_in);
  const std::string value_text = one_line(value_in);
  const std::string_view section = section_text;
  const std::string_view key = key_text;
  // A blank key stands for the whole section, so this call deletes it and the value is ignored.
  if (Trim(key).empty()) {
    RemoveSection(section);
    return;
  }
  // The value is written as given: the settings writer's sign form puts a blank before zero and
  // positive numbers, and readers trim it off again.
  const std::string_view value = value_text;
  int h = FindSection(section);
  if (h < 0) {
    lines_.push_back({"[" + std::string(Trim(section)) + "]"});
    lines_.push_back({std::string(Trim(key)) + "=" + std::string(value)});
    Changed();
    return;
  }
  const int k = FindKey(h, key);
  if (k >= 0) {
    // Keep the key as it is spelt in the file.
    const Parsed p = ParseLine(lines_[static_cast<std::size_t>(k)].text);
    // The right-hand side is built in full before the assignment, which matters because p.name
    // points into the text being replaced.
    lines_[static_cast<std::size_t>(k)].text = std::string(p.name) + "=" + std::string(value);
    return;  // the same key on the same line: the index still holds
  }
  // A new key goes after the section's last non-blank line, before the blank lines that separate it
  // from the next section.
  int insert_at = SectionEnd(h);
  while (insert_at - 1 > h && Trim(lines_[static_cast<std::size_t>(insert_at - 1)].text).empty()) --insert_at;
  // With "[A]", "x=1", a blank line and "[B]", the section ends at 3 and insert_at moves back to
  // 2, so the key lands right under x=1. In a section with nothing but blank lines it stops right
  // below the header.
  lines_.insert(lines_.begin() + insert_at, Line{std::string(Trim(key)) + "=" + std::string(value)});
  Changed();
}

bool ProfileDocument::RemoveKey(std::string_view section, std::string_view key) {
  const int h = FindSection(section);
  if (h < 0) return false;
  const int k = FindKey(h, key);
  if (k < 0) return false;
  lines_.erase(lines_.begin() + k);
  Changed();
  return true;
}

bool ProfileDocument::RemoveSection(std::string_view section) {
  bool removed = false;
  // A name may head several sections, and each pass removes the first one left. Changed() has to
  // come before the next FindSection, since the erase has shifted the line numbers.
  for (int h = FindSection(section); h >= 0; h = FindSection(section)) {
    lines_.erase(lines_.begin() + h, lines_.begin() + SectionEnd(h));
    Changed();
    removed = true;
  }
  return removed;
}

std::vector<std::string> ProfileDocument::Sections() const {
  std::vector<std::string> names;
  std::unordered_set<std::string> seen;
  for (const auto& line : lines_) {
    const Parsed p = ParseLine(line.text);
    if (p.kind != LineKind::kSection) continue;
    if (seen.insert(FoldName(p.name)).second) names.emplace_back(p.name);
  }
  return names;
}

// Only the first section of that name is read, the same one Get searches, so each key listed here
// can be fetched.
std::vector<std::string> ProfileDocument::Keys(std::string_view section) const {
  std::vector<std::string> keys;
  std::unordered_set<std::string> seen;
  const int h = FindSection(section);
  if (h < 0) return keys;
  const int end = SectionEnd(h);
  for (int i = h + 1; i < end; ++i) {
    const Parsed p = ParseLine(lines_[static_cast<std::size_t>(i)].text);
    if (p.kind != LineKind::kKey || p.name.empty()) continue;
    if (seen.insert(FoldName(p.name)).second) keys.emplace_back(p.name);
  }
  return keys;
}

bool ProfileDocument::HasSection(std::string_view section) const { return FindSection(section) >= 0; }

// --- One-call access ---------------------------------------------------------------------------

namespace {

ProfileDocument LoadProfile(const std::string& file) { return ProfileDocument::Load(MatchFileNameNoCase(file)); }

// Common path of the writing functions. `change` edits the document and returns whether there is
// something to save. The path is matched once and used for both loading and saving, so a file
// spelt in another case is updated rather than joined by a second one.
template <typename Change>
bool ChangeProfile(const std::string& file, Change change, std::string* error = nullptr) {
  if (file.empty()) return false;
  const std::string path = MatchFileNameNoCase(file);
  ProfileDocument doc = ProfileDocument::Load(path);
  if (doc.unreadable()) {
    if (error) *error = "the file cannot be read (" + doc.read_error() + ")";
    return false;
  }
  if (!change(doc)) return true;  // nothing to change: the file stays as it is
  return doc.Save(path, error);
}

}  // namespace

std::optional<std::string> ProfileRead(const std::string& file, std::string_view section, std::string_view key) {
  if (file.empty()) return std::nullopt;
  return LoadProfile(file).Get(section, key);
}

std::string ProfileReadString(const std::string& file, std::string_view section, std::string_view key,
                              std::string_view default_value) {
  auto v = ProfileRead(file, section, key);
  return v ? *v : std::string(default_value);
}

int ProfileReadInt(const std::string& file, std::string_view section, std::string_view key, int default_value) {
  const auto v = ProfileRead(file, section, key);
  if (!v) return default_value;
  const auto d = ParseProfileNumber(*v);
  // The range is checked before rounding, since lround and the cast need a result that fits. 2.5
  // is read as 3 and -2.5 as -3; a number beyond int gives the default, not a clipped value.
  if (!d || *d < std::numeric_limits<int>::min() || *d > std::numeric_limits<int>::max()) return default_value;
  return static_cast<int>(std::lround(*d));
}

double ProfileReadDouble(const std::string& file, std::string_view section, std::string_view key,
                         double default_value) {
  const auto v = ProfileRead(file, section, key);
  if (!v) return default_value;
  return ParseProfileNumber(*v).value_or(default_value);
}

bool ProfileReadBool(const std::string& file, std::string_view section, std::string_view key, bool default_value) {
  const auto v = ProfileRead(file, section, key);
  if (!v) return default_value;
  const QString s = QString::fromStdString(*v).trimmed().toLower();
  if (s == "true" || s == "yes" || s == "on") return true;
  if (s == "false" || s == "no" || s == "off") return false;
  const auto d = ParseProfileNumber(*v);
  if (!d) return default_value;
  return *d != 0.0;
}

bool ProfileWriteString(const std::string& file, std::string_view section, std::string_view key,
                        std::string_view value, std::string* error) {
  return ChangeProfile(
      file,
      [&](ProfileDocument& doc) {
        // Returning RemoveSection's result leaves the file unwritten when there was no such
        // section.
        if (Trim(key).empty()) return doc.RemoveSection(section);
        doc.Set(section, key, value);
        return true;
      },
      error);
}

bool ProfileWriteInt(const std::string& file, std::string_view section, std::string_view key, int value) {
  return ProfileWriteString(file, section, key, std::to_string(value));
}

bool ProfileWriteDouble(const std::string& file, std::string_view section, std::string_view key, double value) {
  return ProfileWriteString(file, section, key, FormatProfileNumber(value));
}

bool ProfileWriteBool(const std::string& file, std::string_view section, std::string_view key, bool value) {
  return ProfileWriteString(file, section, key, value ? "1" : "0");
}

bool ProfileDeleteKey(const std::string& file, std::string_view section, std::string_view key) {
  // Deleting a key that is not there counts as success: the change returns false and ChangeProfile
  // answers true without writing.
  return ChangeProfile(file, [&](ProfileDocument& doc) { return doc.RemoveKey(section, key); });
}

bool ProfileDeleteSection(const std::string& file, std::string_view section) {
  return ChangeProfile(file, [&](ProfileDocument& doc) { return doc.RemoveSection(section); });
}

std::vector<std::string> ProfileSections(const std::string& file) {
  if (file.empty()) return {};
  return LoadProfile(file).Sections();
}

std::vector<std::string> ProfileKeys(const std::string& file, std::string_view section) {
  if (file.empty()) return {};
  return LoadProfile(file).Keys(section);
}

// --- Numbers -------------------------------------------------------------------------------------

std::string FormatProfileNumber(double value) {
  if (!std::isfinite(value)) return "0";
  // Catches negative zero as well, which to_chars would write as "-0".
  if (value == 0.0) return "0";
  char buf[64];
  const double mag = std::fabs(value);
  // Without a precision, to_chars gives the shortest digits that read back as the same value.
  // Fixed form avoids exponents for ordinary sizes, as in 0.00001 or 250000, and its length stays
  // well under the buffer; sizes from 1e15 up or below 1e-5 may use an exponent.
  const auto format = (mag >= 1e-5 && mag < 1e15) ? std::chars_format::fixed : std::chars_format::general;
  const auto res = std::to_chars(buf, buf + sizeof buf, value, format);
  if (res.ec != std::errc()) return "0";
  return std::string(buf, res.ptr);
}

std::optional<double> ParseProfileNumber(std::string_view text) {
  std::string s(Trim(text));
  if (s.empty()) return std::nullopt;
  // A decimal comma (as a user's locale may have written it) reads like a point.
  if (s.find('.') == std::string::npos && std::count(s.begin(), s.end(), ',') == 1) {
    // So "1,5" is 1.5 and "1,234" is 1.234, not a thousands group. With two commas, or a comma
    // beside a point, the comma stays and the loop below refuses the text.
    std::replace(s.begin(), s.end(), ',', '.');
  }
  // from_chars would accept words such as "inf" and "nan"; letters other than e and E are kept out
  // here.
  for (char c : s) {
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return std::nullopt;
  }
  std::size_t start = 0;
  // from_chars takes a minus sign but no plus, so a leading plus is stepped over.
  if (s[0] == '+') {
    start = 1;
  }
  double value = 0;
  const char* first = s.data() + start;
  const char* last = s.data() + s.size();
  if (first == last || *first == '+') return std::nullopt;
  const auto res = std::from_chars(first, last, value, std::chars_format::general);
  // The whole text must be used up, so "1-2" fails, and so does a number too large for a double
  // such as 1e999.
  if (res.ec != std::errc() || res.ptr != last || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace hy
