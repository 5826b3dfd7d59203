#pragma once
// Asteroid selections (".ast": a title, an optional source line, then "number name" lines), the
// program-wide tables of the loaded selection, the catalogue of every asteroid on the machine,
// the library's asteroid name list and the extra-bodies tables.
#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <vector>

#include "halcyra/calc/element_bodies.h"
#include "halcyra/calc/swiss_eph.h"

namespace hy {

namespace AsteroidSourceCode {
enum : std::int16_t { kProgramElements = 0, kFolder = 1, kSwissEph = 2 };
}

struct AsteroidTables {
  std::vector<std::string> AsteroidNumbers{""};  // 1-based
  std::vector<std::string> AsteroidNames{""};
  std::vector<BodyPosition> AsteroidPositions;    // 0..n
  std::int32_t AsteroidCount = 0;
  std::int16_t AsteroidSource = 0;
  std::vector<std::string> SwissAsteroidNames;    // by catalogue number; empty outside a catalogue build
  // AsteroidState
  std::string LastAsteroidFile;
  std::string LastAsteroidTitle;
  std::int32_t LastAsteroidCount = 0;
  std::string LastExtraBodiesFile;
};
AsteroidTables& Asteroids();
void ResetAsteroids();

// The extra bodies loaded from the ".dat" file of a user-defined point.
struct ExtraBodyTables {
  std::string LoadedPath;
  int Count = 0;
  std::vector<ExtraBodyRecord> Bodies{ExtraBodyRecord{}};
  std::vector<std::string> Abbreviations{""};
  std::vector<std::string> Names{""};
  std::vector<BodyPosition> Positions{BodyPosition{}};
};
ExtraBodyTables& ExtraBodies();

// The program's own asteroid folder: the program data folder + "Asteroid/".
std::string OwnAsteroidFolder();
// True for a folder inside the user's own folders (documents, local application data), the own
// asteroid folder or the Swiss Ephemeris folder: the only places an asteroid file's source line or
// an "astpath" marker may point the asteroid folder at.
bool IsPermittedAsteroidFolder(const std::string& folder);

// Reads the title and source line; `in` is left at the first asteroid line. False when the
// stream ends before a second line.
bool ReadAsteroidFileHeader(std::istream& in, std::string& title);
void ReadAsteroidFile(const std::string& path, std::string& title, std::int32_t& count, bool& failed);

// The windows register these; unset they do nothing.
struct AsteroidEditorHooks {
  std::function<void()> HideCreateDialog;
  std::function<void(const std::string& display_name)> ShowAsteroidEditor;  // modal
};
void SetAsteroidEditorHooks(AsteroidEditorHooks hooks);
void CreateAsteroidFile(const std::string& path, const std::string& display_name);

// Writes the catalogue file (for the Swiss Ephemeris location the numbered asteroids of the
// library's "seasnam.txt", else the ephemeris files found in the asteroid folder); the loaded selection is forgotten (its tables serve as work tables).
void BuildAsteroidCatalog(const std::string& path);

// Entry `which` (or every entry 1..n when which is 0) of `positions`.
void CalcAsteroidPosition(int slot, double jd, double zodiac_offset, int coordinates,
                          const std::vector<std::string>& numbers, std::vector<std::string>& names,
                          std::vector<BodyPosition>& positions, int which);

void ReadExtraBodiesFile(const std::string& path, std::string& loaded_path, int& count,
                         std::vector<ExtraBodyRecord>& bodies, std::vector<std::string>& abbreviations,
                         std::vector<std::string>& names, std::vector<BodyPosition>& positions, bool& flag);

void ReadAsteroidNames();
void ClearAsteroidNames();
// The library's name of a numbered asteroid while the name list is loaded, else "".
std::string SwissAsteroidName(int number);

}  // namespace hy
