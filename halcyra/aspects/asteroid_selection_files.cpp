/*
 * Reads, composes and writes asteroid lists, and finds the catalogue and asteroid folder they
 * belong with. Number texts stay as read in memory; comparing and saving pass them through one
 * leading-number parser, so differently written forms of a number meet in one saved form. Entry
 * lines become UTF-8 on reading, and the composed text returns to the code page in one step. The
 * marker and the catalogue path follow the folder and asteroid settings at the moment of the call,
 * so those must be set first.
 */
#include "halcyra/aspects/asteroid_selection_files.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "halcyra/calc/asteroids.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/folders.h"

namespace hy {
namespace {

// The leading number's text (digits with an optional sign and fraction), blanks skipped.
std::string LeadingNumber(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const std::size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  bool digits = false, dot = false;
  for (; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (std::isdigit(c)) digits = true;
    else if (c == '.' && !dot) dot = true;
    else break;
  }
  // A sign or dot without a digit counts as no number; "1.2.3" gives "1.2", since the second dot
  // ends the scan.
  return digits ? text.substr(start, i - start) : std::string();
}

// Strips trailing separators of either kind before adding one, so folders that differ only in
// their ending compare equal.
std::string WithSlash(std::string folder) {
  while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder + "/";
}

}  // namespace

double AsteroidNumberValue(const std::string& number_text) {
  const std::string lead = LeadingNumber(number_text);
  return lead.empty() ? 0.0 : std::atof(lead.c_str());
}

std::string AsteroidNumberForSave(const std::string& number_text) {
  const double v = AsteroidNumberValue(number_text);
  // Zero, negative and unreadable numbers keep their text, so an entry without a usable number is
  // not turned into "0".
  if (!(v > 0)) return number_text;
  char buf[64];
  // Fifteen significant digits keep 1000000 out of the exponent form that plain %g would give it.
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

std::string PaddedAsteroidNumber(const std::string& number_text) {
  const std::string t = TrimBlanks(number_text);
  // The length limit also keeps the unsigned 6 - t.size() below from wrapping; "433" gets three
  // zeros and becomes "000433".
  if (t.empty() || t.size() > 6) return number_text;
  for (unsigned char c : t) {
    if (!std::isdigit(c)) return number_text;
  }
  return std::string(6 - t.size(), '0') + t;
}

bool SameAsteroidNumber(const std::string& a, const std::string& b) {
  return AsteroidNumberForSave(TrimBlanks(a)) == AsteroidNumberForSave(TrimBlanks(b));
}

bool ReadAsteroidListFile(const std::string& path, std::vector<AsteroidEntry>& entries, std::string& description) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // Saved at once, because the calls that follow may change errno. A missing file returns false
    // silently; only an existing one that will not open brings a message.
    const int code = errno;
    if (FileExists(path)) {
      ShowMessage("The asteroid list " + path + " cannot be read (" + std::strerror(code) + "). It is left as it was.",
                  kMbIconExclamation, "File Error");
    }
    return false;
  }
  entries.clear();
  description.clear();
  std::string title;
  if (!ReadAsteroidFileHeader(in, title)) {
    // A file of one line (a new selection) is an empty selection; the location stays as it was.
    in.clear();
    // The error flags have to be cleared before this, as a seek on a failed stream does nothing.
    in.seekg(0);
    std::string line;
    if (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      description = Cp1252ToUtf8(line);
    }
    return true;
  }
  description = title;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line = Cp1252ToUtf8(line);
    // Only the first blank separates, so a name may contain more of them. A line starting with a
    // blank yields an empty number and is dropped below.
    const auto blank = line.find(' ');
    if (blank == std::string::npos) continue;
    AsteroidEntry e{line.substr(0, blank), line.substr(blank + 1)};
    if (e.Number.empty()) continue;
    entries.push_back(std::move(e));
  }
  return true;
}

std::string AsteroidSourceMarker() {
  const std::string folder = WithSlash(FolderPath(kFolderAsteroids));
  if (CompareTextNoCase(folder, WithSlash(OwnAsteroidFolder())) == 0) return "HALCYRA";
  if (folder == WithSlash(FolderPath(kFolderSwissEph))) return "SWISSEPH";
  return FolderPath(kFolderAsteroids);
}

std::string AsteroidSelectionText(const std::string& description, const std::vector<AsteroidEntry>& entries) {
  std::string text = TrimBlanks(description) + "\r\n" + AsteroidSourceMarker() + "\r\n";
  std::set<std::string> written;
  for (const AsteroidEntry& e : entries) {
    if (e.Number.empty()) continue;
    const std::string number = AsteroidNumberForSave(e.Number);
    // The set holds the saved form, so "000433" after "433" is skipped; the first entry's name and
    // place in the order win.
    if (!written.insert(TrimBlanks(number)).second) continue;
    text += number + " " + e.Name + "\r\n";
  }
  return Utf8ToCp1252(text);
}

bool WriteAsteroidSelectionFile(const std::string& path, const std::string& description,
                                const std::vector<AsteroidEntry>& entries, std::string* error) {
  return WriteFileAtomically(path, AsteroidSelectionText(description, entries), error);
}

std::string AsteroidCatalogPath() {
  static const char* const kPrefix[] = {"hy", "po", "se"};
  const int kind = Asteroids().AsteroidSource;
  return WithSlash(FolderPath(kFolderAppDataLocal)) + "ast_" + kPrefix[kind >= 0 && kind <= 2 ? kind : 0] + ".all";
}

std::string FindAstpathFolder(bool& marker_found) {
  namespace fs = std::filesystem;
  marker_found = false;
  // Documents are searched before local application data, and the first marker ends the search
  // even when its folder is then refused.
  for (const FolderRoot root : {FolderRoot::kDocuments, FolderRoot::kLocalAppData}) {
    std::error_code ec;
    const fs::path base(FolderRootPath(root));
    if (!fs::is_directory(base, ec)) continue;
    for (auto it = fs::recursive_directory_iterator(base, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (it->is_directory(ec) && !name.empty() && name[0] == '.') {
        it.disable_recursion_pending();
        continue;
      }
      // Depth 0 is the root's direct content, so folders at depth 9 are still looked at but not
      // entered.
      if (it.depth() > 8) it.disable_recursion_pending();
      if (!it->is_regular_file(ec) || CompareTextNoCase(name, "astpath") != 0) continue;
      marker_found = true;
      std::ifstream in(it->path(), std::ios::binary);
      std::string line;
      std::getline(in, line);
      line = TrimBlanks(line);
      while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
      // Blanks that stood before a carriage return only become trailing once it is gone, hence the
      // second trim.
      line = TrimBlanks(line);
      if (line.empty()) return "";
      fs::path folder(line);
      if (folder.is_relative()) folder = it->path().parent_path() / folder;
      // Normalised first, so that ".." parts are folded away before the permission check sees the
      // path.
      const std::string result = WithSlash(folder.lexically_normal().string());
      return IsPermittedAsteroidFolder(result) ? result : std::string();
    }
  }
  return "";
}

}  // namespace hy
