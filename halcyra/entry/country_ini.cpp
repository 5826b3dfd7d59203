/*
 * Keeps an index that tells which place files hold records of a country, so a lookup need not open
 * every file. A refresh compares the stored file names with the folder and, when they differ or a
 * rebuild is asked for, reads each file and enters it under the countries met in it. Writer and
 * reader pass country names through the same escaping, which is what makes a section findable
 * again. Alternative country names come from a separate file and take no part in the index.
 */
#include "halcyra/entry/country_ini.h"

#include <QDir>
#include <QString>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>

#include "halcyra/entry/place_file.h"
#include "halcyra/entry/place_file_paths.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/text_utils.h"
#include "platform/folders.h"
#include "platform/profile.h"

namespace hy {
namespace {

constexpr int kMaxAlternates = 75;

// Text ends at the first NUL, and only blanks are stripped from both ends; an all-blank field
// gives an empty name.
std::string TrimCountry(const std::string& text) {
  std::string s = text.substr(0, text.find('\0'));
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// A missing or unreadable value counts as 0, so a section not yet in the index starts with no
// files.
int ToInt(const std::optional<std::string>& v) {
  if (!v) return 0;
  auto n = ParseProfileNumber(*v);
  return n ? static_cast<int>(*n) : 0;
}

// Place files of the folder in listing order, "MAPS.PLC" and unusable names left out.
std::vector<std::string> ListPlaceFiles() {
  std::vector<std::string> files;
  QDir dir(QString::fromStdString(PlacesFolder()));
  const QStringList names = dir.entryList(QDir::Files, QDir::Name);
  for (const QString& n : names) {
    const std::string name = n.toStdString();
    if (!WildcardMatch("*.plc", name)) continue;
    if (AsciiUpper(name) == "MAPS.PLC" || !IsIndexablePlaceFileName(name)) continue;
    files.push_back(name);
  }
  return files;
}

}  // namespace

std::string CountryIniPath() { return MatchFileNameNoCase(PlacesFolder() + "Country.INI"); }
std::string StateIniPath() { return MatchFileNameNoCase(PlacesFolder() + "State.INI"); }

bool& PlaceDataModified() {
  static bool modified = false;
  return modified;
}

// "%" is escaped too, so two different names cannot end up as the same section: "A[1]" becomes
// "A%5B1%5D", while a typed "A%5B" becomes "A%255B".
std::string CountrySectionName(const std::string& country) {
  std::string out;
  for (unsigned char c : country) {
    if (c < 0x20 || c == 0x7F || c == '[' || c == ']' || c == '%') {
      // Room for "%", two hex digits and the terminator; the unsigned loop variable keeps the
      // value within two digits.
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

bool IsIndexablePlaceFileName(const std::string& file_name) {
  return !file_name.empty() &&
         std::none_of(file_name.begin(), file_name.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; });
}

bool RefreshAtlasFileList(bool force) {
  const std::vector<std::string> files = ListPlaceFiles();
  const int n = static_cast<int>(files.size());
  const std::string path = CountryIniPath();
  ProfileDocument doc = ProfileDocument::Load(path);
  // Only the number and names of the files are compared, so an edit inside a file goes unnoticed
  // here unless force or ForceRefresh is set.
  bool rebuild = force || !doc.exists() || ToInt(doc.Get("Status", "ForceRefresh")) != 0 ||
                 ToInt(doc.Get("Status", "NumFiles")) != n;
  // With the counts already equal, a renamed file shows up as a stored name that the folder no
  // longer has.
  for (int i = 1; i <= n && !rebuild; ++i) {
    const auto name = doc.Get("Status", "File" + std::to_string(i));
    const bool listed = name && std::any_of(files.begin(), files.end(),
                                            [&](const std::string& f) { return ProfileNamesEqual(f, *name); });
    if (!listed) rebuild = true;
  }
  if (!rebuild) return false;

  // The new index is built in memory and replaces the old one in one write.
  ProfileDocument index;
  index.Set("Status", "NumFiles", std::to_string(n));
  for (int i = 0; i < n; ++i) {
    const std::string& file = files[static_cast<std::size_t>(i)];
    index.Set("Status", "File" + std::to_string(i + 1), file);
    auto records = ReadPlaceFile(PlacesFolder() + file);
    if (!records) break;  // the incomplete index is rebuilt at the next check
    std::string previous;
    std::set<std::string> met;
    for (const auto& r : *records) {
      const std::string country = TrimCountry(r.Country);
      // A cheap skip for runs of one country; the set below catches its later returns. For records
      // A, A, B, A the second stops here and the fourth at the set, so the file is entered once
      // under A.
      if (country == previous) continue;
      previous = country;
      if (!met.insert(country).second) continue;
      const std::string section = CountrySectionName(country);
      // The count is read back from the index being built, so numbering carries on across files:
      // the second file holding a country becomes File2 and raises Files to 2.
      const int count = ToInt(index.Get(section, "Files")) + 1;
      index.Set(section, "Files", std::to_string(count));
      index.Set(section, "File" + std::to_string(count), file);
    }
  }
  EnsureFolder(PlacesFolder());
  index.Save(path);
  PlaceDataModified() = false;
  return true;
}

std::vector<std::string> CountryPlaceFiles(const std::string& country) {
  std::vector<std::string> files;
  const std::string path = CountryIniPath();
  ProfileDocument doc = ProfileDocument::Load(path);
  const std::string section = CountrySectionName(country);
  const int n = ToInt(doc.Get(section, "Files"));
  // The upper bound keeps a damaged count in the file from driving a huge loop. A missing entry is
  // returned as an empty name, so positions still match the numbering.
  for (int k = 1; k <= n && k <= kMaxPlaceRecords; ++k) files.push_back(doc.Get(section, "File" + std::to_string(k)).value_or(""));
  return files;
}

// Empty parts are kept: "A,,B" gives three names with an empty one in the middle. The country is
// used as the key without the escaping that section names get.
std::vector<std::string> CountryAlternates(const std::string& country) {
  std::vector<std::string> out;
  const auto value = ProfileDocument::Load(StateIniPath()).Get("Alternates", country);
  if (!value || value->empty()) return out;
  std::size_t start = 0;
  while (static_cast<int>(out.size()) < kMaxAlternates) {
    const std::size_t comma = value->find(',', start);
    out.push_back(value->substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

}  // namespace hy
