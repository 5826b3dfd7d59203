#include "halcyra/calc/asteroids.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>

#include "halcyra/calc/point_names.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/folders.h"

namespace hy {

namespace {
constexpr long kMaxSwissAsteroidNumber = 2000000;
}  // namespace

namespace {

AsteroidEditorHooks& EditorHooks() {
  static AsteroidEditorHooks hooks;
  return hooks;
}

std::string RightTrim(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\n' || s.back() == '\t')) s.pop_back();
  return s;
}

bool GetLine(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  line = Cp1252ToUtf8(line);
  return true;
}

bool AllDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

}  // namespace

AsteroidTables& Asteroids() {
  static AsteroidTables tables;
  return tables;
}
void ResetAsteroids() {
  Asteroids() = AsteroidTables{};
  ExtraBodies() = ExtraBodyTables{};
}

ExtraBodyTables& ExtraBodies() {
  static ExtraBodyTables tables;
  return tables;
}

std::string OwnAsteroidFolder() { return FolderPath(kFolderProgram) + "Asteroid/"; }

bool IsPermittedAsteroidFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  if (folder.empty()) return false;
  std::error_code ec;
  const fs::path target = fs::weakly_canonical(fs::path(folder), ec);
  if (ec) return false;
  auto inside = [&](const std::string& root) {
    if (root.empty()) return false;
    std::error_code ec2;
    const fs::path base = fs::weakly_canonical(fs::path(root), ec2);
    if (ec2 || base.empty()) return false;
    auto t = target.begin();
    for (auto b = base.begin(); b != base.end(); ++b, ++t) {
      if (b->empty()) continue;  // the trailing separator's empty element
      if (t == target.end() || *t != *b) return false;
    }
    return true;
  };
  return inside(FolderRootPath(FolderRoot::kDocuments)) || inside(FolderRootPath(FolderRoot::kLocalAppData)) ||
         inside(OwnAsteroidFolder()) || inside(FolderPath(kFolderSwissEph));
}

bool ReadAsteroidFileHeader(std::istream& in, std::string& title) {
  std::string second;
  if (!GetLine(in, title) || !GetLine(in, second)) return false;
  const auto start = in.tellg();
  bool source_line = true;
  std::int16_t source = AsteroidSourceCode::kProgramElements;
  std::string folder = second;
  if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  // The error-code form: a second line that is no path at all (a word over 255 characters gives
  // "File name too long") is an asteroid list like any other, never a thrown exception.
  std::error_code folder_ec;
  if (folder.size() > 1 && std::filesystem::is_directory(folder, folder_ec)) {
    // A file may name a folder anywhere; only one of the user's own is taken as the asteroid folder.
    if (IsPermittedAsteroidFolder(folder)) {
      SetFolderPath(kFolderAsteroids, second);
      source = AsteroidSourceCode::kFolder;
    }
  } else if (second == "HALCYRA") {
    source = AsteroidSourceCode::kProgramElements;
  } else if (second == "SWISSEPH") {
    SetFolderPath(kFolderAsteroids, FolderPath(kFolderSwissEph));
    source = AsteroidSourceCode::kSwissEph;
  } else {
    source_line = false;
  }
  in.clear();
  in.seekg(0);
  GetLine(in, title);
  if (source_line) GetLine(in, second);
  (void)start;
  Asteroids().AsteroidSource = source;
  return true;
}

void ReadAsteroidFile(const std::string& path, std::string& title, std::int32_t& count, bool& failed) {
  AsteroidTables& t = Asteroids();
  title = t.LastAsteroidTitle;
  if (count >= 1 && count == t.LastAsteroidCount && CompareTextNoCase(path, t.LastAsteroidFile) == 0) return;
  failed = true;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ShowMessage(ErrorDescription(53) + ": " + path, kMbIconExclamation, "File Error");
    return;
  }
  auto read_error = [](const std::string& description) {
    ShowMessage(description, kMbIconExclamation, "Asteroid File Error");
  };
  std::string new_title;
  const std::int16_t old_source = t.AsteroidSource;
  if (!ReadAsteroidFileHeader(in, new_title)) {
    t.AsteroidSource = old_source;
    read_error(ErrorDescription(62));  // input past end of file
    return;
  }
  std::vector<std::string> numbers{""}, names{""};
  std::string line;
  while (GetLine(in, line)) {
    const auto blank = line.find(' ');
    if (blank == std::string::npos) {
      read_error("Line " + std::to_string(numbers.size()) + " of the asteroid list has no number and name: \"" +
                 line + "\"");
      return;
    }
    numbers.push_back(line.substr(0, blank));
    names.push_back(RightTrim(line.substr(blank + 1)));
  }
  t.AsteroidNumbers = std::move(numbers);
  t.AsteroidNames = std::move(names);
  count = static_cast<std::int32_t>(t.AsteroidNumbers.size()) - 1;
  t.AsteroidPositions.assign(count + 1, BodyPosition{});
  for (auto& p : t.AsteroidPositions) p = BodyPosition{0, 0, 0, 0, 0, 0};
  title = new_title;
  failed = false;
  t.LastAsteroidFile = path;
  t.LastAsteroidTitle = new_title;
  t.LastAsteroidCount = count;
  t.AsteroidCount = count;
}

void SetAsteroidEditorHooks(AsteroidEditorHooks hooks) { EditorHooks() = std::move(hooks); }

void CreateAsteroidFile(const std::string& path, const std::string& display_name) {
  if (!WriteFileAtomically(path, "New Asteroid Selection\r\n")) {
    ShowMessage(ErrorDescription(75) + ": " + path, kMbIconExclamation, "File Error");
    return;
  }
  if (EditorHooks().HideCreateDialog) EditorHooks().HideCreateDialog();
  if (EditorHooks().ShowAsteroidEditor) EditorHooks().ShowAsteroidEditor(display_name);
}

void BuildAsteroidCatalog(const std::string& path) {
  AsteroidTables& t = Asteroids();
  // The work tables are the selection tables: the selection they held is forgotten.
  t.LastAsteroidFile.clear();
  t.LastAsteroidCount = 0;
  t.AsteroidCount = 0;
  // Every source lists only the asteroids whose files are found, plus the seven built in: a name of
  // the library's name list alone gives no position.
  std::vector<std::string> found;
  const std::string folder = FolderPath(kFolderAsteroids);
  std::error_code ec;
  if (!folder.empty() && std::filesystem::is_directory(folder, ec)) {
    std::vector<std::string> elements, swiss;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      const std::string name = it->path().filename().string();
      const std::string upper = AsciiUpper(name);
      if (WildcardMatch("*.ELM", upper)) elements.push_back(it->path().string());
      else if (WildcardMatch("S*.SE1", upper)) swiss.push_back(it->path().string());
    }
    std::sort(elements.begin(), elements.end());
    std::sort(swiss.begin(), swiss.end());
    found = elements;
    for (const auto& p : swiss) {
      const std::string base = AsciiUpper(StripExtension(FileNamePart(p)));
      if (base.rfind("SE", 0) == 0 ? AllDigits(base.substr(2)) : AllDigits(base.substr(1))) found.push_back(p);
    }
  }
  for (const char* fixed : {"N0000119.ELM", "N0000219.ELM", "N0000319.ELM", "N0000419.ELM", "N0000519.ELM",
                            "N0001019.ELM", "N0206019.ELM"})
    found.push_back(fixed);

  std::vector<std::string> numbers{""}, names{""};
  for (const auto& line : found) {
    const std::string base = StripExtension(FileNamePart(line));
    const std::string upper = AsciiUpper(base);
    std::string number_text;
    if (upper.rfind("SE", 0) == 0 || upper.rfind("S", 0) == 0) {
      std::string rest = upper.substr(upper.rfind("SE", 0) == 0 ? 2 : 1);
      if (!rest.empty() && rest.back() == 'S') rest.pop_back();
      number_text = std::to_string(std::atol(rest.c_str()));
    } else if (!base.empty() && base[0] == 'U') {
      number_text = base.substr(0, 8);
    } else {
      number_text = std::to_string(std::atol(base.substr(1, 5).c_str()));
    }
    const long value = std::atol(number_text.c_str());
    const int point = AsteroidPointNumber(static_cast<std::int32_t>(value));
    numbers.push_back(number_text);
    names.push_back(point > 0 ? PointLongName(point) : ElementFileBodyName(line, static_cast<int>(value)));
  }
  // Later duplicates of a number text are left out; the first found keeps its place.
  std::map<std::string, int> first_of;
  std::string text = "All Available Asteroids - Do Not Edit\r\n";
  switch (t.AsteroidSource) {
    case AsteroidSourceCode::kProgramElements: text += "HALCYRA\r\n"; break;
    case AsteroidSourceCode::kFolder: text += FolderPath(kFolderAsteroids) + "\r\n"; break;
    case AsteroidSourceCode::kSwissEph: text += "SWISSEPH\r\n"; break;
    default: break;
  }
  for (std::size_t i = 1; i < numbers.size(); ++i) {
    if (!first_of.emplace(numbers[i], static_cast<int>(i)).second) continue;
    text += numbers[i] + " " + names[i] + "\r\n";
  }
  t.AsteroidNumbers = std::move(numbers);
  t.AsteroidNames = std::move(names);
  WriteFileAtomically(path, Utf8ToCp1252(text));
}

void CalcAsteroidPosition(int slot, double jd, double zodiac_offset, int coordinates,
                          const std::vector<std::string>& numbers, std::vector<std::string>& names,
                          std::vector<BodyPosition>& positions, int which) {
  const int upper = static_cast<int>(positions.size()) - 1;
  const int first = which == 0 ? 1 : which;
  const int last = which == 0 ? upper : which;
  if (static_cast<int>(positions.size()) <= last) positions.resize(last + 1);
  bool swiss_first = true;
  auto swiss = [&](int i) {
    positions[i] = BodyPosition{};
    if (i < static_cast<int>(numbers.size())) positions[i] = CalcBodySwiss(jd, zodiac_offset, coordinates, numbers[i]);
  };
  auto elements = [&](int i) {
    positions[i] = BodyPosition{};
    ElementAsteroidPosition(slot, jd, zodiac_offset, coordinates, numbers, names, positions, i);
  };
  for (int i = first; i <= last; ++i) {
    if (swiss_first) swiss(i);
    else elements(i);
    if (positions[i].Longitude < 0) {
      if (swiss_first) elements(i);
      else swiss(i);
      swiss_first = !swiss_first;
    }
  }
}

void ReadExtraBodiesFile(const std::string& path, std::string& loaded_path, int& count,
                         std::vector<ExtraBodyRecord>& bodies, std::vector<std::string>& abbreviations,
                         std::vector<std::string>& names, std::vector<BodyPosition>& positions, bool& flag) {
  AsteroidTables& t = Asteroids();
  if (count >= 1 && CompareTextNoCase(path, t.LastExtraBodiesFile) == 0) return;
  flag = false;
  bodies.assign(1, ExtraBodyRecord{});
  // A file that cannot be read leaves no bodies: the count of the file read before must not stand
  // for this one.
  if (!ParseExtraBodiesText(path, bodies, count)) {
    count = 0;
    loaded_path.clear();
    t.LastExtraBodiesFile.clear();
    return;
  }
  if (count < 1) return;
  abbreviations.assign(count + 1, "");
  names.assign(count + 1, "");
  positions.assign(count + 1, BodyPosition{0, 0, 0, 0, 0, 0});
  for (int i = 1; i <= count && i < static_cast<int>(bodies.size()); ++i) {
    names[i] = TrimBlanks(bodies[i].Name);
    abbreviations[i] = TrimBlanks(bodies[i].Abbreviation);
  }
  loaded_path = path;
  t.LastExtraBodiesFile = path;
}

void ReadAsteroidNames() {
  std::ifstream in(FolderPath(kFolderSwissEph) + "seasnam.txt", std::ios::binary);
  if (!in) return;
  auto& table = Asteroids().SwissAsteroidNames;
  table.assign(12601, "");
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const long n = std::atol(line.substr(0, 6).c_str());
    // A number past every catalogued asteroid is damage; it must not size the table.
    if (n < 1 || n > kMaxSwissAsteroidNumber) continue;
    if (n >= static_cast<long>(table.size())) table.resize(n + 100);
    table[n] = line.size() > 6 ? line.substr(6) : "";
  }
}

void ClearAsteroidNames() { std::vector<std::string>().swap(Asteroids().SwissAsteroidNames); }

std::string SwissAsteroidName(int number) {
  const auto& table = Asteroids().SwissAsteroidNames;
  if (number < 1 || number >= static_cast<int>(table.size())) return "";
  return table[number];
}

}  // namespace hy
