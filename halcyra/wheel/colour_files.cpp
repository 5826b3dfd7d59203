#include "halcyra/wheel/colour_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "halcyra/calc/point_names.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/system_services.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/user_files_setup.h"
#include "halcyra/wheel/nakshatra_mgr.h"
#include "platform/file_io.h"
#include "platform/folders.h"

namespace fs = std::filesystem;

namespace hy {
namespace {

constexpr std::uint32_t kPalette[16] = {
    ColourRgb(0, 0, 0),       ColourRgb(0, 0, 128),   ColourRgb(0, 128, 0),     ColourRgb(0, 128, 128),
    ColourRgb(128, 0, 0),     ColourRgb(128, 0, 128), ColourRgb(128, 128, 0),   ColourRgb(192, 192, 192),
    ColourRgb(128, 128, 128), ColourRgb(0, 0, 255),   ColourRgb(0, 255, 0),     ColourRgb(0, 255, 255),
    ColourRgb(255, 0, 0),     ColourRgb(255, 0, 255), ColourRgb(255, 255, 0),   ColourRgb(255, 255, 255)};

struct State {
  ColourTablesRecord tables;
  CurrentColourSettings current;
  std::array<ColourScheme, 4> schemes;
  int scheme_index = 0;
  int file_kind = 0;
  std::function<void()> aspect_applier;
  SchemeNameAsker name_asker;
};

State& S() {
  static State state;
  return state;
}

std::string RightTrim(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

std::string ColourPath(const std::string& name, const char* extension) {
  // A shipped colour file the user has lost is put back from the program's copy.
  EnsureUserFile(name + extension, kFolderPointsColors);
  return MatchFileNameNoCase(FolderPath(kFolderPointsColors) + name + extension);
}

std::string SectionFor(int kind, const std::string& name) {
  return (kind == 1 ? "Printer: " : "Screen: ") + name;
}

bool EnsureSchemeFile() {
  EnsureUserFile("colschem.ini", kFolderPointsColors);
  return FileExists(ColourSchemeFilePath());
}

}  // namespace

ColourFileKindInfo ColourFileKindOf(int kind) {
  switch (kind) {
    case 0: return {14, ".csg"};
    case 1: return {12, ".csg"};
    case 2: return {NumPoints(), ".cpt"};
    case 3: return {26, ".cas"};
    case 4: case 5: return {27, ".cnk"};
    default: return {0, ""};
  }
}

int& ColourFileKind() { return S().file_kind; }
ColourTablesRecord& ColourTables() { return S().tables; }
CurrentColourSettings& CurrentColours() { return S().current; }
std::array<ColourScheme, 4>& ColourSchemes() { return S().schemes; }
int& CurrentSchemeIndex() { return S().scheme_index; }
void ResetColourFiles() { S() = State{}; }
void SetAspectColourApplier(std::function<void()> apply) { S().aspect_applier = std::move(apply); }
void SetSchemeNameAsker(SchemeNameAsker asker) { S().name_asker = std::move(asker); }

std::string ColourSchemeFilePath() {
  return MatchFileNameNoCase(FolderPath(kFolderPointsColors) + "colschem.ini");
}

void ReadColourFile(const std::string& path, std::uint32_t* table, int n, bool& failed) {
  failed = true;
  // Binary opening would create a missing file: a missing one is reported and nothing is made.
  if (!FileExists(path)) {
    OpenFileChecked(path, kOpenTextRead);
    return;
  }
  FileHandle file = OpenFileChecked(path, kOpenBinary);
  if (!file) return;
  failed = false;
  const std::int64_t length = file.Size();
  if (length <= 0 || n <= 0) return;
  const std::string bytes = file.Read(static_cast<std::size_t>(std::min<std::int64_t>(length, 4LL * n)));
  // The older form: two-byte palette indexes, never longer than n of them, whose high bytes are 0
  // (an index outside the palette leaves its entry as it was). A file of four-byte colours has
  // green bytes in those places, so a point file of 50 colours is not taken for 100 palette
  // indexes when 100 points are in use.
  bool older = length <= 2LL * n && length % 2 == 0;
  for (std::size_t i = 0; older && i + 1 < bytes.size(); i += 2) {
    if (bytes[i + 1] != 0) older = false;
  }
  if (older) {
    for (int i = 1; i <= n && static_cast<std::size_t>(2 * i) <= bytes.size(); ++i) {
      const int index = static_cast<unsigned char>(bytes[static_cast<std::size_t>(2 * i - 2)]) |
                        (static_cast<unsigned char>(bytes[static_cast<std::size_t>(2 * i - 1)]) << 8);
      if (index >= 0 && index <= 15) table[i] = kPalette[index];
    }
    return;
  }
  // Entries past the end of a short file keep their colours.
  for (int i = 1; i <= n && static_cast<std::size_t>(4 * i) <= bytes.size(); ++i) {
    const std::size_t at = static_cast<std::size_t>(4 * (i - 1));
    table[i] = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
               (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8) |
               (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16) |
               (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24);
  }
}

bool WriteColourFile(const std::string& path, const std::vector<std::uint32_t>& colours) {
  std::string bytes;
  for (const std::uint32_t c : colours) {
    for (int k = 0; k < 4; ++k) bytes += static_cast<char>((c >> (8 * k)) & 0xFF);
  }
  // Through the safe-write routine: a save killed part-way keeps the old colours whole.
  return WriteFileAtomically(path, bytes);
}

bool WriteBlankColourFile(const std::string& path, int kind) {
  const ColourFileKindInfo info = ColourFileKindOf(kind);
  if (info.count <= 0) return false;
  return WriteColourFile(path, std::vector<std::uint32_t>(static_cast<std::size_t>(info.count), 0));
}

void LoadColourFiles(MissingColourFile missing) {
  State& s = S();
  bool failed = false;
  // A file that is not there at all is made, empty, and gives colour 0 throughout; one that cannot
  // be made (its folder is missing) is reported by the open and keeps its table.
  enum class Missing { kNo, kMadeEmpty, kNotMade };
  const auto make_when_missing = [missing](const std::string& path) {
    std::error_code ec;
    if (missing != MissingColourFile::kBlack || fs::exists(fs::symlink_status(path, ec))) return Missing::kNo;
    FileHandle made = OpenFileChecked(path, kOpenBinary);
    if (!made) return Missing::kNotMade;
    made.Close();
    return Missing::kMadeEmpty;
  };
  const auto read = [&](const std::string& path, std::uint32_t* table, int n) {
    switch (make_when_missing(path)) {
      case Missing::kMadeEmpty: std::fill(table + 1, table + n + 1, 0u); return;
      case Missing::kNotMade: return;
      case Missing::kNo: break;
    }
    ReadColourFile(path, table, n, failed);
  };
  const auto read_nakshatra = [&](const std::string& path, bool fill) {
    switch (make_when_missing(path)) {
      case Missing::kMadeEmpty:
        for (int n = 1; n <= 27; ++n) NakshatraMgr().SetColor(n, 0, fill);
        return;
      case Missing::kNotMade: return;
      case Missing::kNo: break;
    }
    NakshatraMgr().ReadColorFile(path, fill, failed);
  };
  read(ColourPath(RightTrim(s.current.ColSgnFileName), ".csg"), s.tables.SignColours.data(), 14);
  read(ColourPath(RightTrim(s.current.ColSgnFillFileName), ".csg"), s.tables.SignFillColours.data(), 12);
  read_nakshatra(ColourPath(TrimBlanksAndTabs(s.current.ColNakFileName), ".cnk"), false);
  read_nakshatra(ColourPath(TrimBlanksAndTabs(s.current.ColNakFillFileName), ".cnk"), true);
  read(ColourPath(RightTrim(s.current.ColPntFileName), ".cpt"), s.tables.PointColours.data(),
       std::min(NumPoints(), 100));
  read(ColourPath(RightTrim(s.current.ColAspFileName), ".cas"), s.tables.AspectColours.data(), 26);
  if (s.aspect_applier) s.aspect_applier();
}

void LoadColourScheme(ColourScheme& scheme, int kind, const std::string& name) {
  if (!EnsureSchemeFile()) return;
  const std::string file = ColourSchemeFilePath();
  const std::string section = SectionFor(kind, name);
  scheme.Name = name;
  scheme.AspectsFile = ReadIniString(section, "Aspects", scheme.AspectsFile, file);
  scheme.PointsFile = ReadIniString(section, "Points", scheme.PointsFile, file);
  scheme.SignsFile = ReadIniString(section, "Signs", scheme.SignsFile, file);
  scheme.SignFillFile = ReadIniString(section, "SignFill", scheme.SignFillFile, file);
  scheme.NakshatraFile = ReadIniString(section, "Nakshatra", scheme.NakshatraFile, file);
  scheme.NakshatraFillFile = ReadIniString(section, "NakshatraFill", scheme.NakshatraFillFile, file);
  if (kind != 1) {
    scheme.BackColor = static_cast<std::uint32_t>(
        static_cast<std::int64_t>(ReadIniNumber(section, "BackColor", static_cast<double>(scheme.BackColor), file)));
    scheme.BackGraphic = ReadIniString(section, "BackGraphic", scheme.BackGraphic, file);
    scheme.TileGraphic = ReadIniNumber(section, "TileGraphic", scheme.TileGraphic ? -1.0 : 0.0, file) != 0.0;
  }
  const double palette = ReadIniNumber(section, "Palette", scheme.Palette, file);
  scheme.Palette = palette >= 0 && palette <= 2 ? static_cast<int>(palette) : 0;
}

std::string CleanSchemeName(const std::string& name) {
  std::string out;
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127) {
      out += ' ';
    } else if (c == '[') {
      out += '(';
    } else if (c == ']') {
      out += ')';
    } else {
      out += c;
    }
  }
  out = TrimBlanks(out);
  // A leading ';' would make the section line a comment in some readers.
  while (!out.empty() && out[0] == ';') out = TrimBlanks(out.substr(1));
  if (out.size() > 80) out = TrimBlanks(out.substr(0, 80));
  return out;
}

bool SaveColourSchemeAs(ColourScheme& scheme, int kind, const std::string& name) {
  const std::string clean = CleanSchemeName(name);
  if (clean.empty()) return false;
  EnsureSchemeFile();
  const std::string file = FolderPath(kFolderPointsColors) + "colschem.ini";
  const std::string target = FileExists(ColourSchemeFilePath()) ? ColourSchemeFilePath() : file;
  const std::string section = SectionFor(kind, clean);
  scheme.Name = clean;
  WriteIniString(section, "Aspects", scheme.AspectsFile, target);
  WriteIniString(section, "Points", scheme.PointsFile, target);
  WriteIniString(section, "Signs", scheme.SignsFile, target);
  WriteIniString(section, "SignFill", scheme.SignFillFile, target);
  WriteIniString(section, "Nakshatra", scheme.NakshatraFile, target);
  WriteIniString(section, "NakshatraFill", scheme.NakshatraFillFile, target);
  if (kind != 1) {
    WriteIniNumber(section, "BackColor", scheme.BackColor, target);
    WriteIniNumber(section, "TileGraphic", scheme.TileGraphic ? -1 : 0, target);
    WriteIniString(section, "BackGraphic", scheme.BackGraphic, target);
  }
  WriteIniNumber(section, "Palette", scheme.Palette, target);
  return true;
}

void SaveColourScheme(ColourScheme& scheme, int kind, const std::string& name, bool& saved) {
  saved = false;
  if (!S().name_asker) return;
  const std::string entered = S().name_asker(
      "Save Color Scheme", "Enter a descriptive name under which to save the current scheme.", name);
  if (entered.empty()) return;
  saved = SaveColourSchemeAs(scheme, kind, entered);
}

void SaveArtScheme(int n, const std::string& name) {
  EnsureSchemeFile();
  WriteIniString("ArtSchemes", "Scheme" + std::to_string(n), CleanSchemeName(name),
                 FolderPath(kFolderPointsColors) + "colschem.ini");
}

void LoadColourSchemes(const std::array<std::string, 4>& names) {
  State& s = S();
  for (int i = 0; i < 4; ++i) {
    ColourScheme& scheme = s.schemes[static_cast<std::size_t>(i)];
    scheme.Name = names[static_cast<std::size_t>(i)];
    scheme.AspectsFile = s.current.ColAspFileName;
    scheme.PointsFile = s.current.ColPntFileName;
    scheme.SignsFile = s.current.ColSgnFileName;
    scheme.SignFillFile = s.current.ColSgnFillFileName;
    scheme.NakshatraFile = s.current.ColNakFileName;
    scheme.NakshatraFillFile = s.current.ColNakFillFileName;
    if (i != 1) {
      scheme.BackColor = s.current.BackColor;
      scheme.BackGraphic = s.current.BackGraphic;
      scheme.TileGraphic = s.current.TileBackGraphic;
      scheme.Palette = s.current.Palette;
    }
    if (!names[static_cast<std::size_t>(i)].empty()) LoadColourScheme(scheme, i, names[static_cast<std::size_t>(i)]);
  }
}

void UseSchemeColourFiles(const ColourScheme& scheme) {
  CurrentColourSettings& c = S().current;
  c.ColAspFileName = scheme.AspectsFile;
  c.ColPntFileName = scheme.PointsFile;
  c.ColSgnFileName = scheme.SignsFile;
  c.ColSgnFillFileName = scheme.SignFillFile;
  c.ColNakFileName = scheme.NakshatraFile;
  c.ColNakFillFileName = scheme.NakshatraFillFile;
  LoadColourFiles();
}

void ApplyColourScheme(const ColourScheme& scheme, int printer) {
  UseSchemeColourFiles(scheme);
  if (printer == 0) {
    CurrentColourSettings& c = S().current;
    c.BackColor = scheme.BackColor;
    BackgroundColour() = scheme.BackColor;
    SetContrastColour();
    c.BackGraphic = scheme.BackGraphic;
    if (!c.BackGraphic.empty() && FolderPart(c.BackGraphic).empty()) {
      c.BackGraphic = FolderPath(kFolderProgram) + c.BackGraphic;
    }
    c.TileBackGraphic = scheme.TileGraphic;
    c.Palette = scheme.Palette;
  }
  S().scheme_index = printer;
}

std::vector<std::string> ListColourSchemes(int kind) {
  std::vector<std::string> names;
  const std::string path = ColourSchemeFilePath();
  if (!FileExists(path)) return names;
  FileHandle file = OpenFileChecked(path, kOpenTextRead, 0, false, false);
  if (!file) return names;
  const std::string prefix = kind == 1 ? "[Printer: " : "[Screen: ";
  std::string line;
  while (file.ReadLine(line)) {
    if (line.rfind(prefix, 0) != 0) continue;
    std::string rest = RightTrim(line.substr(prefix.size()));
    if (!rest.empty()) rest.pop_back();
    names.push_back(rest);
  }
  return names;
}

void DeleteColourScheme(int kind, const std::string& name) {
  const std::string path = ColourSchemeFilePath();
  if (!FileExists(path)) return;
  WriteIniString(SectionFor(kind, name), "", "", path);
}

bool SchemesMatch(const ColourScheme& a, const ColourScheme& b) {
  return a.AspectsFile == b.AspectsFile && a.PointsFile == b.PointsFile && a.SignsFile == b.SignsFile &&
         a.SignFillFile == b.SignFillFile && a.NakshatraFile == b.NakshatraFile &&
         a.NakshatraFillFile == b.NakshatraFillFile && a.BackColor == b.BackColor &&
         a.BackGraphic == b.BackGraphic && a.Palette == b.Palette;
}

}  // namespace hy
