/*
 * Finds, opens and decodes interpretation files and returns the text of one topic. OpenInterpFile
 * works out the path, keeps an open file when the wanted kind shares its base name, and otherwise
 * loads the header, aspect map and names into the program-wide state from InterpFiles().
 * ReadInterpText then asks InterpRecordIndex for the position of a six-byte index entry, follows
 * it to the stored bytes, converts them to UTF-8 and fills in the persons' names and gender words.
 * Callers set CurrentInterpKind and open the file before reading; without an open file a read
 * yields the error text. Positions stored in a file count from 1, so seeks subtract 1.
 */
#include "halcyra/interps/interp_files.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <set>
#include <cstring>

#include "halcyra/program/main_settings.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/interps/interp_text.h"
#include "platform/cp1252.h"
#include "platform/folders.h"

namespace hy {
namespace {

// Indexed by kind - 1. Kinds 1, 4 and 5 share one name, as do 2, 8 and 9, so switching between
// them keeps the same file open unless the settings name different files.
constexpr const char* kDefaultBaseNames[kInterpKindCount] = {
    "standard", "progress", "SolReturn", "standard", "standard", "synastry",
    "transits", "progress", "progress",  "calendar", "firdaria", "midpoints"};
constexpr const char* kNoTypeText = "No text available for information of this type.";
constexpr const char* kOldVersionText = "No text available - old interpretation file version.";
constexpr const char* kReadErrorText = "Error whilst attempting to read interpretations file. The file may be corrupt.";

// Little-endian: the bytes 0x2C 0x01 give 44 + 256 = 300. There is no bounds check, so callers
// test the size of what they read first.
std::int16_t I16(const std::string& b, std::size_t at) {
  return static_cast<std::int16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}
std::int32_t I32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return static_cast<std::int32_t>(v);
}
// The four bytes are taken as the bit pattern of a float; memcpy does this without breaking the
// aliasing rules.
float F32(const std::string& b, std::size_t at) {
  const std::uint32_t v = static_cast<std::uint32_t>(I32(b, at));
  float f = 0;
  std::memcpy(&f, &v, sizeof f);
  return f;
}
// Settings may be padded with blanks or zero bytes; a value of nothing else becomes empty, which
// InterpFileBaseName takes as "use the default".
std::string RightTrim(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

void CloseOpenFile(InterpFileState& s) {
  if (s.InterpFile.IsOpen()) s.InterpFile.Close();
}

}  // namespace

InterpFileState& InterpFiles() {
  static InterpFileState state;
  return state;
}

void ResetInterpFiles() {
  // The file is closed before its state, handle included, is overwritten.
  CloseOpenFile(InterpFiles());
  InterpFiles() = InterpFileState();
  InterpPeople() = InterpPersons();
}

void CloseInterpFile() {
  InterpFileState& s = InterpFiles();
  CloseOpenFile(s);
  // A kind below 1 makes the next OpenInterpFile load the file again, and makes ReadInterpText
  // answer with the read-error text until then.
  s.OpenInterpKind = 0;
}

InterpPersons& InterpPeople() {
  static InterpPersons persons;
  return persons;
}

std::string InterpFileBaseName(int kind) {
  // A kind outside 1..12 gives an empty name and never reaches the two arrays, which are indexed
  // from 0.
  if (kind < 1 || kind > kInterpKindCount) return {};
  std::string name = RightTrim(MainSettings().InterpFile[static_cast<std::size_t>(kind - 1)]);
  return name.empty() ? kDefaultBaseNames[kind - 1] : name;
}

void InterpFilePath() {
  InterpFileState& s = InterpFiles();
  std::string folder = ReadIniString(kSecProduct, "InterpPath", "");
  if (folder.empty()) folder = FolderPath(kFolderInterpretations);
  else if (folder.back() != '/') folder += '/';
  s.InterpFileName = MatchFileNameNoCase(folder + InterpFileBaseName(s.CurrentInterpKind) + ".int");
}

// The number of points a file of this version has room for. It is also the row width in
// InterpRecordIndex, so a wrong value shifts the entries of the aspect and midpoint topics.
int InterpPointCount(int version) { return version < 200 ? 26 : version < 300 ? 36 : 50; }

void ReadInterpHeader(FileHandle& file, InterpHeader& header, std::int32_t& data_offset, bool& failed, bool report) {
  failed = false;
  header = InterpHeader();
  file.Seek(0);
  const std::string version = file.Read(2);
  if (version.size() < 2) {
    failed = true;
    return;
  }
  header.Version = I16(version, 0);
  // The program-wide version is set even when the header is refused below; a caller that reads
  // another file's header has to save and restore it.
  InterpFiles().InterpFileVersion = header.Version;
  if (header.Version > 300) {
    if (report) ShowMessage("Interpretation file was created by an incompatible version of the interpretation compiler.",
                kMbOk | kMbIconStop, "Version Number Error");
    failed = true;
    return;
  }
  // Older files lack types 20 to 22. Their bases stay 0, which InterpRecordIndex reports as "no
  // topics of this type".
  const int types = header.Version == 300 ? 22 : 19;
  // Version 300: 2 + 22 * 4 + 4 + 2 + 7 * 2 + 7 * 4 + 7 * 4 = 166 bytes. With 19 types it is 12
  // bytes less, 154.
  const std::size_t size = header.Version == 300 ? 166 : 154;
  file.Seek(0);
  const std::string b = file.Read(size);
  if (b.size() < size) {
    failed = true;
    return;
  }
  std::size_t at = 2;
  for (int t = 1; t <= types; ++t, at += 4) header.TypeBase[static_cast<std::size_t>(t)] = I32(b, at);
  header.DirectionalAspects = I32(b, at);
  at += 4;
  header.AspectCount = I16(b, at);
  at += 2;
  // The seven limits are stored by field, first the modes, then the weak and then the strong
  // values, so three loops are needed.
  for (int k = 1; k <= 7; ++k, at += 2) header.Balance[static_cast<std::size_t>(k)].Mode = I16(b, at);
  for (int k = 1; k <= 7; ++k, at += 4) header.Balance[static_cast<std::size_t>(k)].Weak = F32(b, at);
  for (int k = 1; k <= 7; ++k, at += 4) header.Balance[static_cast<std::size_t>(k)].Strong = F32(b, at);
  data_offset = static_cast<std::int32_t>(size);
}

void LoadInterpFile(bool& failed) {
  InterpFileState& s = InterpFiles();
  InterpHeader header;
  std::int32_t offset = 0;
  ReadInterpHeader(s.InterpFile, header, offset, failed);
  if (failed) return;
  // A damaged header (more aspects than there are codes, a short file) is refused without a message;
  // the next open tries the file again.
  const int m = header.AspectCount;
  // 52 bytes hold the 26 two-byte map numbers, followed by 12 bytes for each of the m names. The
  // range of m is tested before the cast, as a negative count would become a huge size.
  std::string rest = m >= 0 && m <= kInterpMaxAspects ? s.InterpFile.Read(52 + 12 * static_cast<std::size_t>(m)) : "";
  if (m < 0 || m > kInterpMaxAspects || rest.size() < 52 + 12 * static_cast<std::size_t>(m)) {
    failed = true;
    s.OpenInterpKind = -1;
    return;
  }
  s.InterpTypeBases = header.TypeBase;
  s.InterpDirectionalAspects = header.DirectionalAspects == -1;
  s.InterpAspectCount = m;
  s.InterpBalanceLimits = header.Balance;
  s.InterpAspectMap.fill(0);
  s.InterpAspectNames.fill({});
  for (int i = 1; i <= kInterpMaxAspects; ++i) {
    const int mapped = I16(rest, 2 * static_cast<std::size_t>(i - 1));
    // A number that points past the file's own aspects becomes 0, which the users of the map treat
    // as "aspect not in this file".
    s.InterpAspectMap[static_cast<std::size_t>(i)] = mapped >= 0 && mapped <= m ? mapped : 0;
  }
  for (int i = 1; i <= m; ++i)
    s.InterpAspectNames[static_cast<std::size_t>(i)] = Cp1252ToUtf8(rest.substr(52 + 12 * static_cast<std::size_t>(i - 1), 12));
  // With version 300 and 10 aspects the index starts at 166 + 52 + 120 + 1 = 339, counted from 1.
  s.InterpIndexStart = offset + 52 + 12 * m + 1;
  s.OpenInterpKind = s.CurrentInterpKind;
}

std::string ReadInterpFileDescription(const std::string& path) {
  FileHandle file = OpenFileChecked(path, kOpenTextRead);
  if (!file.IsOpen()) return {};
  InterpHeader header;
  std::int32_t offset = 0;
  bool failed = false;
  // The header reader notes the version of the file it reads: the open file's stays.
  const int version = InterpFiles().InterpFileVersion;
  // A list that shows descriptions is read again whenever its window comes back: a damaged file is
  // reported the first time it is read as it stands, not again each time its box is closed.
  static std::set<std::string> reported;
  const QFileInfo info(QString::fromStdString(path));
  const std::string state = path + '\n' + std::to_string(info.size()) + '\n' +
                            std::to_string(info.lastModified().toMSecsSinceEpoch());
  ReadInterpHeader(file, header, offset, failed, reported.count(state) == 0);
  if (failed) reported.insert(state);
  // Restored before the first return, so that a damaged file cannot leave its version behind for
  // the open one.
  InterpFiles().InterpFileVersion = version;
  const int m = header.AspectCount;
  // Type 1 holds a single entry (k = 0 in InterpRecordIndex), so its base alone locates the
  // description.
  const std::int32_t entry_base = header.TypeBase[1];
  if (failed || entry_base <= 0 || m < 0 || m > kInterpMaxAspects) return {};
  // The index starts after the header, the aspect map (26 numbers) and the aspect names; the
  // description's entry lies that far into it: a text position and a length.
  const std::int64_t entry_at = static_cast<std::int64_t>(offset) + 1 + 52 + 12 * m + entry_base;
  std::string entry;
  if (entry_at <= INT32_MAX && file.Seek(entry_at - 1)) entry = file.Read(6);
  if (entry.size() < 6) return {};
  const std::int32_t at = I32(entry, 0);
  // The length is unsigned: stored bytes 0xFF 0xFF mean 65535, not -1.
  const int length = static_cast<std::uint16_t>(I16(entry, 4));
  std::string raw;
  if (at > 0 && file.Seek(at - 1)) raw = file.Read(static_cast<std::size_t>(length));
  if (raw.size() < static_cast<std::size_t>(length)) return {};
  return TrimBlanks(Cp1252ToUtf8(raw));
}

void OpenInterpFile(bool& failed) {
  failed = false;
  InterpFileState& s = InterpFiles();
  InterpFilePath();
  // Base names are compared rather than kinds. After a failed load or CloseInterpFile the open
  // kind is below 1, which forces a fresh read.
  if (s.OpenInterpKind < 1 || InterpFileBaseName(s.CurrentInterpKind) != InterpFileBaseName(s.OpenInterpKind))
    CloseOpenFile(s);
  if (s.InterpFile.IsOpen()) return;
  s.InterpFile = OpenFileChecked(s.InterpFileName, kOpenTextRead);
  // A file that cannot be opened is a failure: its reader would otherwise fill a whole report with
  // read-error texts.
  if (!s.InterpFile.IsOpen()) {
    s.OpenInterpKind = -1;
    failed = true;
    return;
  }
  LoadInterpFile(failed);
  if (failed) {
    // Closed so that the next call reads the file again rather than using a half-loaded index.
    CloseOpenFile(s);
    s.OpenInterpKind = -1;
  }
}

// Turns topic numbers into a 1-based file position: index start + type base + 6 bytes for each
// entry before it. a, b and c are copies, so the swap for type 19 does not reach the caller.
void InterpRecordIndex(int type, int a, int b, int c, std::int32_t& position) {
  const InterpFileState& s = InterpFiles();
  position = 0;
  if (type < 1 || type > kInterpTypeCount) return;
  const std::int32_t base = s.InterpTypeBases[static_cast<std::size_t>(type)];
  if (base == 0) return;
  const int n = InterpPointCount(s.InterpFileVersion);
  const int m = s.InterpAspectCount;
  std::int64_t k = 0;
  // Three entries per item, for levels 0, 1 and 2: item 2 at level 1 is entry 3 * 1 + 1 = 4.
  auto level = [](int x, int lv) { return 3LL * (x - 1) + lv; };
  switch (type) {
    case 1: case 2: case 3: k = 0; break;
    case 4: case 5: case 11: case 12: k = a - 1; break;
    case 6: case 7: case 8: case 9: case 10: case 13: case 14: k = level(a, b); break;
    case 15:
      if (a > n) { position = -1; return; }
      k = a - 1;
      break;
    case 16: case 17:
      if (a > n) { position = -1; return; }
      k = 12LL * (a - 1) + b - 1;
      break;
    case 18: k = 12LL * (a - 1) + b - 1; break;
    case 19: {
      if (a < 1 || b < 1 || c < 1 || a > n || c > n || b > m) { position = -1; return; }
      const bool sorted = s.InterpFileVersion < 200 || !s.InterpDirectionalAspects;
      if (sorted && c < a) std::swap(a, c);
      // Before version 200 only pairs with a <= c are stored, so row a is a - 1 entries shorter
      // than the first. With n = 26, a = 2 and c = 3 the pair is number 26 - 0 + 1 = 27, and each
      // pair takes m entries.
      if (s.InterpFileVersion < 200)
        k = ((a - 1LL) * n - (a - 1LL) * (a - 2) / 2 + (c - a)) * m + b - 1;
      else if (s.InterpFileVersion < 300 || s.InterpDirectionalAspects)
        k = ((a - 1LL) * n + c - 1) * m + b - 1;
      else
        k = (a - 1LL) * n * m + (b - 1LL) * n + c - 1;
      break;
    }
    // A midpoint is the same in either order, so the smaller number picks the row: points 5 and 2
    // with n = 50 give 50 + 5 - 1 = 54.
    case 20: k = (std::min(a, b) - 1LL) * n + std::max(a, b) - 1; break;
    case 21: k = (a - 1LL) * n * n + (std::min(b, c) - 1LL) * n + std::max(b, c) - 1; break;
    // Here c is the single point and picks the block of n * n entries, while in type 21 it is a.
    case 22: k = (c - 1LL) * n * n + (std::min(a, b) - 1LL) * n + std::max(a, b) - 1; break;
    default: break;
  }
  // Numbers a file never holds (negative entries, far beyond the index) read as a damaged file.
  const std::int64_t pos = static_cast<std::int64_t>(s.InterpIndexStart) + base + 6 * k;
  position = k < 0 || pos > INT32_MAX ? -2 : static_cast<std::int32_t>(pos);
}

void ReadInterpText(int type, int a, int b, int c, std::string& text, bool& no_text) {
  InterpFileState& s = InterpFiles();
  no_text = true;
  text.clear();
  if (!s.InterpFile.IsOpen() || s.OpenInterpKind < 1) {
    text = kReadErrorText;
    return;
  }
  std::int32_t position = 0;
  InterpRecordIndex(type, a, b, c, position);
  if (position == 0) {
    text = kNoTypeText;
    return;
  }
  if (position == -1) {
    // Numbers above 50 exceed the point count of every version, so the file's age is not the
    // reason and the text stays empty.
    const bool user_point = ((type == 16 || type == 17) && a > 50) || (type == 19 && (a > 50 || c > 50));
    text = user_point ? "" : kOldVersionText;
    return;
  }
  std::string entry;
  if (position > 0 && s.InterpFile.Seek(position - 1)) entry = s.InterpFile.Read(6);
  if (entry.size() < 6) {
    text = kReadErrorText;
    return;
  }
  const std::int32_t at = I32(entry, 0);
  const int length = static_cast<std::uint16_t>(I16(entry, 4));
  // A zero position marks a topic without text; no_text is still true and the text empty.
  if (at == 0) return;
  std::string raw;
  if (at > 0 && s.InterpFile.Seek(at - 1)) raw = s.InterpFile.Read(static_cast<std::size_t>(length));
  if (raw.size() < static_cast<std::size_t>(length)) {
    text = kReadErrorText;
    return;
  }
  text = Cp1252ToUtf8(raw);
  // The file's own placeholder is 32 characters long. It is blanked, yet no_text becomes false, so
  // callers still treat the topic as present.
  if (text.compare(0, 32, "No text included for this topic.") == 0) text.clear();
  no_text = false;
  // One text per unordered pair in these files: a text written for (c, a) names the persons the
  // other way round.
  std::string name1 = InterpPeople().InterpNames[0], name2 = InterpPeople().InterpNames[1];
  int g1 = InterpPeople().InterpGenders[0], g2 = InterpPeople().InterpGenders[1];
  // InterpRecordIndex sorted its own copies, so c < a still shows the order the caller asked for.
  if (type == 19 && (s.InterpFileVersion < 200 || !s.InterpDirectionalAspects) && !name2.empty() && c < a) {
    std::swap(name1, name2);
    std::swap(g1, g2);
  }
  if (text.find('%') != std::string::npos) text = FillPlaceholders(text, {name1, name2});
  if (text.find('[') != std::string::npos) text = ChooseGenderWords(text, g1, g2);
}

}  // namespace hy
