#pragma once
// Colour files (".csg" signs and sign fills, ".cpt" points, ".cas" aspects; ".cnk" nakshatras are
// the nakshatra manager's) loaded into the program-wide colour tables, and the colour schemes of
// "colschem.ini" that bundle six colour-file names with the screen background.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace hy {

// Windows colour values: red in the low byte (0x00BBGGRR).
inline constexpr std::uint32_t ColourRgb(int r, int g, int b) {
  return static_cast<std::uint32_t>(r & 255) | (static_cast<std::uint32_t>(g & 255) << 8) |
         (static_cast<std::uint32_t>(b & 255) << 16);
}

// The kinds of colour file: 0 sign, 1 sign fill, 2 point, 3 aspect, 4 nakshatra line, 5 nakshatra fill.
struct ColourFileKindInfo {
  int count;              // colours in the file (kind 2: the points in use)
  const char* extension;  // with its dot
};
ColourFileKindInfo ColourFileKindOf(int kind);
// The kind the file-management dialogs are working on.
int& ColourFileKind();

struct ColourTablesRecord {
  std::array<std::uint32_t, 15> SignColours{};       // 1..14
  std::array<std::uint32_t, 13> SignFillColours{};   // 1..12
  std::array<std::uint32_t, 101> PointColours{};     // 1..NumPoints
  std::array<std::uint32_t, 27> AspectColours{};     // 1..26
};
ColourTablesRecord& ColourTables();

// The current colour-file names (no folder, no extension) and the screen background settings.
struct CurrentColourSettings {
  std::string ColSgnFileName = "elements";
  std::string ColSgnFillFileName = "elements";
  std::string ColNakFileName = "Nakshatra";
  std::string ColNakFillFileName = "Rainbow";
  std::string ColPntFileName = "tradit";
  std::string ColAspFileName = "standard";
  std::uint32_t BackColor = ColourRgb(255, 255, 255);
  std::string BackGraphic;
  bool TileBackGraphic = true;
  int Palette = 0;
};
CurrentColourSettings& CurrentColours();

struct ColourScheme {
  std::string Name;
  std::string AspectsFile, PointsFile, SignsFile, SignFillFile, NakshatraFile, NakshatraFillFile;
  std::uint32_t BackColor = ColourRgb(255, 255, 255);
  std::string BackGraphic;
  bool TileGraphic = true;
  int Palette = 0;
};

// 0 screen, 1 printer, 2 light background, 3 dark background.
std::array<ColourScheme, 4>& ColourSchemes();
int& CurrentSchemeIndex();

// Resets the tables, names, schemes and hooks (tests).
void ResetColourFiles();

// Full path of "colschem.ini" in the colour folder.
std::string ColourSchemeFilePath();

// Reads n colours into entries 1..n. The file's form is decided from its own bytes: the older form
// of two-byte palette indexes (0..15, high byte 0) is recognised only when the whole file reads as
// such indexes; anything else is four-byte colours, whatever n is.
void ReadColourFile(const std::string& path, std::uint32_t* table, int n, bool& failed);
// Writes n black colours (the start of a new colour file); false when the file cannot be written.
bool WriteBlankColourFile(const std::string& path, int kind);
// Writes the colours as a colour file (four bytes each).
bool WriteColourFile(const std::string& path, const std::vector<std::uint32_t>& colours);

// What a colour file that is not there does to its table: the main program reports it and keeps
// the colours; the companion editors, whose opening would have made the file empty, take colour 0
// for every entry, without a word.
enum class MissingColourFile { kReported, kBlack };
// Reads the six colour files named by the current settings into the tables (a file that cannot be
// opened is reported by OpenFileChecked and keeps its table).
void LoadColourFiles(MissingColourFile missing = MissingColourFile::kReported);

// The aspect subsystem copies the aspect colours into the current aspect set.
void SetAspectColourApplier(std::function<void()> apply);

// Colour-scheme operations; kind 1 = printer, any other = screen.
void LoadColourScheme(ColourScheme& scheme, int kind, const std::string& name);
// A scheme name as it can be stored: control characters and brackets, which would break the file's
// section lines, are replaced; blanks trimmed; at most 80 characters. Empty when nothing is left.
std::string CleanSchemeName(const std::string& name);
// Asks for a name (the installed name asker, preset to `name`) and writes the scheme under it.
void SaveColourScheme(ColourScheme& scheme, int kind, const std::string& name, bool& saved);
// Writes the scheme under the (cleaned) name without asking; false when the name is empty.
bool SaveColourSchemeAs(ColourScheme& scheme, int kind, const std::string& name);
// The window that asks for a scheme name: returns the entered text, empty for Cancel.
using SchemeNameAsker = std::function<std::string(const std::string& caption, const std::string& prompt,
                                                  const std::string& preset)>;
void SetSchemeNameAsker(SchemeNameAsker asker);
void SaveArtScheme(int n, const std::string& name);
void LoadColourSchemes(const std::array<std::string, 4>& names);
void ApplyColourScheme(const ColourScheme& scheme, int printer);
void UseSchemeColourFiles(const ColourScheme& scheme);
std::vector<std::string> ListColourSchemes(int kind);
void DeleteColourScheme(int kind, const std::string& name);
bool SchemesMatch(const ColourScheme& a, const ColourScheme& b);

}  // namespace hy
