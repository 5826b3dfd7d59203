#pragma once
// Aspect-set files (".asp"): reading a file into a set, with its checks and messages, the older
// header-less format, loading a file as the program-wide active set with the tables derived from
// it, and the stored form the editor and the shipped sets are written in.
//
// Layout (little-endian, text one byte a character padded with spaces): a 92-byte header
// (Version 2, Description 80, OrbType 2, Moieties 2, TrueBody 2, Unidirectional 2, NumAspects 2),
// NumAspects records of 145 bytes (ID 2, Name 20, Abbrev 4, Glyph 1, Angle 8, Weight 2,
// Harmonic 4, Enabled 2, Colour 4, LineStyle 2, 12 orbs of 8), then 100 Single orb ratios.
#include <cstddef>
#include <string>

#include "halcyra/aspects/aspect_set.h"

namespace hy {

inline constexpr std::size_t kAspectSetHeaderSize = 92;
inline constexpr std::size_t kAspectRecordSize = 145;
inline constexpr std::size_t kOrbRatiosSize = 400;
inline constexpr std::size_t kOldAspectRecordSize = 50;

// Reads `path` into `target`. `failed` is true when the file does not exist, cannot be opened, is
// empty, has a version other than 1, or is damaged (an aspect count outside 26..250 or fewer
// records than it announces); `target` is then left exactly as it was, and with `show_messages`
// the empty, wrong-version and damaged files are reported ("your previous aspect selection will
// remain in effect"). With `register_extras` the enabled user aspects get their identities from
// the extra-aspect table. No program-wide count changes.
void ReadAspectSetFile(const std::string& path, bool show_messages, bool register_extras, AspectSet& target,
                       bool& failed);

// Reads a file into the active set and rebuilds what is derived from it (colours, the counts,
// AspectIndex, EnabledAspectCount, MaxOrbByKind). An empty name means the active-set manager's
// current file in the aspect-sets folder (".asp" appended); another name is a full path. On
// failure nothing changes.
void LoadAspectSet(bool show_messages, bool& failed, const std::string& file_name = std::string());

// The aspect-sets folder's file of a bare name (".asp" appended), matched without regard to case.
std::string AspectSetFilePath(const std::string& bare_name);

// The hyleg search's set: "hyleg.asp" of the aspect-sets folder, else of the program-data folder;
// empty when neither exists.
std::string HylegAspectSetPath();

// The stored form of a set: header, records 1..NumAspects (the list's size is written as the
// count), then the 400 bytes of ratios.
std::string AspectSetToBytes(const AspectSet& set);
// Writes the stored form atomically; false when it could not be written.
bool WriteAspectSetFile(const std::string& path, const AspectSet& set);

}  // namespace hy
