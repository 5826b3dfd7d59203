#pragma once
// Interpretation files (".int"): which file belongs to which interpretation kind, the binary header
// and index, and the reading of one topic's text. One file is open at a time; it stays open between
// reads and is reopened only when a kind with another base name is wanted.
#include <array>
#include <cstdint>
#include <string>

#include "halcyra/foundation/file_services.h"

namespace hy {

// The twelve interpretation kinds (1 natal ... 11 planetary periods, 12 midpoints).
inline constexpr int kInterpKindCount = 12;
inline constexpr int kInterpTypeCount = 22;
inline constexpr int kInterpMaxAspects = 26;

struct InterpBalanceLimit {
  std::int16_t Mode = 0;
  float Weak = 0;
  float Strong = 0;
};

struct InterpHeader {
  std::int16_t Version = 0;
  std::array<std::int32_t, kInterpTypeCount + 1> TypeBase{};  // [1..22]
  std::int32_t DirectionalAspects = 0;
  std::int16_t AspectCount = 0;
  std::array<InterpBalanceLimit, 8> Balance{};  // [1..7]
};

// The open file's state (program-wide, one set).
struct InterpFileState {
  int CurrentInterpKind = 1;  // set by callers before OpenInterpFile
  int OpenInterpKind = 0;     // 0 before the first load, -1 after a failed load
  std::string InterpFileName;
  FileHandle InterpFile;  // open when a file is loaded
  int InterpFileVersion = 0;
  std::array<std::int32_t, kInterpTypeCount + 1> InterpTypeBases{};
  bool InterpDirectionalAspects = false;
  int InterpAspectCount = 0;
  std::array<int, kInterpMaxAspects + 1> InterpAspectMap{};      // program aspect code -> file's number
  std::array<std::string, kInterpMaxAspects + 1> InterpAspectNames{};  // [1..M], 12 characters
  std::int32_t InterpIndexStart = 0;  // 1-based position of the index's first byte
  std::array<InterpBalanceLimit, 8> InterpBalanceLimits{};
};
InterpFileState& InterpFiles();
// Closes the file and forgets everything (tests, a new run).
void ResetInterpFiles();
// Closes the open file; the next OpenInterpFile reads it afresh.
void CloseInterpFile();

// The base name of a kind (the settings' InterpFile1..12; "standard" ... "midpoints" by default).
std::string InterpFileBaseName(int kind);
// Sets InterpFileName for CurrentInterpKind: the InterpPath setting (when not empty) or the
// Interpretations folder, the base name and ".int".
void InterpFilePath();
// Makes the file of CurrentInterpKind the open file. `failed` is set when the file cannot be
// opened (after the open error's message), has a version this program cannot read, or is damaged.
void OpenInterpFile(bool& failed);
// Reads the header at the start of the file: version 300 (166 bytes) or older (154 bytes, midpoint
// topics absent). A version above 300 shows "Version Number Error" and fails.
void ReadInterpHeader(FileHandle& file, InterpHeader& header, std::int32_t& data_offset, bool& failed,
                      bool report = true);
void LoadInterpFile(bool& failed);
// The description topic of an interpretation file (empty when it has none or cannot be read); the
// file open for reading texts is not touched.
std::string ReadInterpFileDescription(const std::string& path);
int InterpPointCount(int version);
// Position of a topic's index entry; 0 when the file has no topics of the type, -1 when the numbers
// are outside what the file's version can hold.
void InterpRecordIndex(int type, int a, int b, int c, std::int32_t& position);

// The two persons whose names fill "%1"/"%2" and whose sexes choose the bracketed words.
struct InterpPersons {
  std::array<std::string, 2> InterpNames;
  std::array<int, 2> InterpGenders{};  // 1 female, 0 otherwise
};
InterpPersons& InterpPeople();

// The text of one topic with names and gender choices filled in; `no_text` when there is none (the
// text then holds the reason, or is empty).
void ReadInterpText(int type, int a, int b, int c, std::string& text, bool& no_text);

}  // namespace hy
