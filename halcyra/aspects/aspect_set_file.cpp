#include "halcyra/aspects/aspect_set_file.h"

#include <cmath>
#include <cstdint>

#include "halcyra/aspects/aspect_manager.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/index_sort.h"
#include "halcyra/foundation/message_box.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "platform/record_io.h"

namespace hy {
namespace {

const std::string kRemains = "Your previous aspect selection will remain in effect until you edit this file or "
                             "select another file";

void Report(bool show, const std::string& prompt, const std::string& title) {
  if (show) ShowMessage(prompt, kMbIconExclamation, title);
}

void ReadAspectRecord(RecordReader& in, AspectDefinition& a) {
  a.ID = in.I16();
  a.Name = in.FixedText(20);
  a.Abbrev = in.FixedText(4);
  a.Glyph = in.U8();
  a.Angle = in.Double();
  a.Weight = in.I16();
  a.Harmonic = in.Single();
  a.Enabled = in.Bool16();
  a.Colour = in.U32();
  a.LineStyle = in.I16();
  for (double& orb : a.Orbs) orb = in.Double();
}

void WriteAspectRecord(RecordWriter& out, const AspectDefinition& a) {
  out.I16(a.ID);
  out.FixedText(a.Name, 20);
  out.FixedText(a.Abbrev, 4);
  out.U8(a.Glyph);
  out.Double(a.Angle);
  out.I16(a.Weight);
  out.Single(a.Harmonic);
  out.Bool16(a.Enabled);
  out.U32(a.Colour);
  out.I16(a.LineStyle);
  for (double orb : a.Orbs) out.Double(orb);
}

// A finite orb that a file may hold; anything else would poison every comparison.
double SaneOrb(double orb) { return std::isfinite(orb) ? orb : 0.0; }

// Version 1. False (target untouched by the caller) when the header or the records are damaged.
bool ReadVersionOne(const std::string& bytes, AspectSet& set) {
  if (bytes.size() < kAspectSetHeaderSize) return false;
  RecordReader in(bytes);
  AspectSetHeader header = set.Header;
  header.Version = in.I16();
  header.Description = in.FixedText(80);
  header.OrbType = in.I16();
  header.Moieties = in.Bool16();
  header.TrueBody = in.Bool16();
  header.Unidirectional = in.Bool16();
  header.NumAspects = in.I16();
  const int n = header.NumAspects;
  if (n < kStandardAspectCount || n > kMaxSetAspects) return false;
  if (bytes.size() < kAspectSetHeaderSize + kAspectRecordSize * static_cast<std::size_t>(n)) return false;

  LoadStandardAspectSet(set);
  set.Header = header;
  set.Aspects.assign(static_cast<std::size_t>(n), AspectDefinition{});
  const AspectSet& standard = AspectTables().Standard;
  for (int pos = 1; pos <= n; ++pos) {
    AspectDefinition& a = set.Aspects[static_cast<std::size_t>(pos - 1)];
    ReadAspectRecord(in, a);
    if (!std::isfinite(a.Angle)) a.Angle = 0.0;
    for (double& orb : a.Orbs) orb = SaneOrb(orb);
    if (pos <= kStandardAspectCount) {
      const AspectDefinition* s = standard.At(pos);
      if (s && s->Angle > 0) a.Angle = s->Angle;
      a.Harmonic = s ? s->Harmonic : 0.0f;
    } else {
      a.Harmonic = 0.0f;
    }
  }
  // Ratios that the file does not hold keep the values the target had.
  for (int p = 1; p <= NumPoints() && in.remaining() >= 4; ++p) {
    const float r = in.Single();
    set.Ratios[static_cast<std::size_t>(p)] = std::isfinite(r) ? r : 1.0f;
  }
  return true;
}

void ReadOlderFormat(const std::string& bytes, const std::string& path, AspectSet& set) {
  LoadStandardAspectSet(set);
  set.Header.Description = "Edit this description in the Aspect Editor - " + FileNamePart(StripExtension(path));
  for (int p = 1; p <= NumPoints(); ++p) set.Ratios[static_cast<std::size_t>(p)] = 1.0f;
  const int records = static_cast<int>(bytes.size() / kOldAspectRecordSize);
  const AspectSet& standard = AspectTables().Standard;
  RecordReader in(bytes);
  for (int pos = 1; pos <= kStandardAspectCount && pos <= records; ++pos) {
    AspectDefinition& a = set.Aspects[static_cast<std::size_t>(pos - 1)];
    a.Enabled = in.Bool16();
    // Natal, progressed, transiting: luminary applying, luminary separating, other applying,
    // other separating.
    for (int kind = 1; kind <= 3; ++kind) {
      for (int column = 0; column <= 1; ++column) {
        for (int direction = 0; direction <= 1; ++direction) a.SetOrb(kind, column, direction, SaneOrb(in.Single()));
      }
    }
    if (const AspectDefinition* s = standard.At(pos)) a.Harmonic = s->Harmonic;
  }
}

void AssignIdentities(AspectSet& set, bool register_extras) {
  const int n = set.Count();
  const auto& glyph_of = AspectDisplay().AspectGlyph;
  auto give = [&](AspectDefinition& a, int id) {
    a.ID = static_cast<std::int16_t>(id);
    if (glyph_of) a.Glyph = glyph_of(id);
  };
  for (int pos = 1; pos <= kStandardLongitudeAspects && pos <= n; ++pos) give(*set.At(pos), pos);
  give(*set.At(n - 1), kParallelId);
  give(*set.At(n), kContraParallelId);
  if (!register_extras) return;
  std::vector<AspectDefinition>& extra = AspectTables().Extra;
  for (int pos = kStandardLongitudeAspects + 1; pos <= n - 2; ++pos) {
    AspectDefinition& a = *set.At(pos);
    if (!a.Enabled) continue;
    std::size_t k = 0;
    while (k < extra.size() &&
           !(extra[k].Glyph == a.Glyph && extra[k].Name == a.Name && extra[k].Abbrev == a.Abbrev)) {
      ++k;
    }
    if (k == extra.size()) {
      // Identities are 16-bit; past that the aspect keeps the identity its file gives it.
      if (extra.size() >= static_cast<std::size_t>(INT16_MAX - kContraParallelId)) continue;
      extra.push_back(a);
    }
    a.ID = static_cast<std::int16_t>(kContraParallelId + k + 1);
  }
}

}  // namespace

void ReadAspectSetFile(const std::string& path, bool show_messages, bool register_extras, AspectSet& target,
                       bool& failed) {
  failed = true;
  if (!FileExists(path)) return;
  FileHandle file = OpenFileChecked(path, kOpenTextRead);
  if (!file) return;
  const std::int64_t size = file.Size();
  const std::string bytes = size > 0 ? file.Read(static_cast<std::size_t>(size)) : std::string();
  CloseFileNum(file);

  if (bytes.empty()) {
    // The message promises that the previous selection remains, so nothing is replaced.
    Report(show_messages, "Aspect file " + path + " is empty. " + kRemains + " which is not empty.", "Empty File");
    return;
  }
  AspectSet read = target;
  const std::int16_t first = bytes.size() >= 2 ? static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[0]) |
                                                                          (static_cast<std::uint8_t>(bytes[1]) << 8))
                                               : std::int16_t{1};
  if (first > 0 && first != 1) {
    Report(show_messages, "Aspect file " + path + " has an invalid version number. " + kRemains + ".",
           "Wrong Version");
    return;
  }
  if (first == 1) {
    if (!ReadVersionOne(bytes, read)) {
      Report(show_messages, "Aspect file " + path + " is damaged: its aspects are missing or incomplete. " + kRemains + ".",
             "Damaged File");
      return;
    }
  } else {
    // The older format has no header: its first word is the first aspect's on/off flag, and the
    // file is exactly its 26 records long. Anything else starting with such a word is no aspect set.
    if (bytes.size() != kStandardAspectCount * kOldAspectRecordSize) {
      Report(show_messages,
             "Aspect file " + path + " is damaged: it has no version number and is not " +
                 std::to_string(kStandardAspectCount * kOldAspectRecordSize) +
                 " bytes long as an aspect file of the older format is. " + kRemains + ".",
             "Damaged File");
      return;
    }
    ReadOlderFormat(bytes, path, read);
  }
  AssignIdentities(read, register_extras);
  target = std::move(read);
  failed = false;
}

std::string AspectSetFilePath(const std::string& bare_name) {
  return MatchFileNameNoCase(FolderPath(kFolderAspects) + bare_name + ".asp");
}

std::string HylegAspectSetPath() {
  for (int folder : {kFolderAspects, kFolderProgram}) {
    const std::string path = MatchFileNameNoCase(FolderPath(folder) + "hyleg.asp");
    if (FileExists(path)) return path;
  }
  return {};
}

void LoadAspectSet(bool show_messages, bool& failed, const std::string& file_name) {
  const std::string path = file_name.empty() ? AspectSetFilePath(AspectManager().AspectFile()) : file_name;
  AspectTablesState& t = AspectTables();
  ReadAspectSetFile(path, show_messages, true, t.Active, failed);
  if (failed) return;
  SetAspectColours(t.Active);

  const int n = t.Active.Count();
  t.NumAspects = n;
  t.NumLongitudeAspects = n - 2;
  std::vector<float> keys(static_cast<std::size_t>(n - 1), 0.0f);
  t.AspectIndex.assign(static_cast<std::size_t>(n - 1), 0);
  t.EnabledAspectCount = 0;
  t.MaxOrbByKind.fill(0.0f);
  for (int pos = 1; pos <= n - 2; ++pos) {
    const AspectDefinition& a = *t.Active.At(pos);
    keys[static_cast<std::size_t>(pos)] = a.Enabled ? static_cast<float>(a.Angle) : 999.0f;
    t.AspectIndex[static_cast<std::size_t>(pos)] = static_cast<std::int16_t>(pos);
    if (!a.Enabled) continue;
    ++t.EnabledAspectCount;
    for (int kind = 1; kind <= 3; ++kind) {
      for (int column = 0; column <= 1; ++column) {
        for (int direction = 0; direction <= 1; ++direction) {
          const float orb = static_cast<float>(a.OrbOf(kind, column, direction));
          if (orb > t.MaxOrbByKind[static_cast<std::size_t>(kind)]) t.MaxOrbByKind[static_cast<std::size_t>(kind)] = orb;
        }
      }
    }
  }
  InsertSortIndexSingle(keys, t.AspectIndex, n - 2, false);
}

std::string AspectSetToBytes(const AspectSet& set) {
  RecordWriter out;
  out.I16(set.Header.Version);
  out.FixedText(set.Header.Description, 80);
  out.I16(set.Header.OrbType);
  out.Bool16(set.Header.Moieties);
  out.Bool16(set.Header.TrueBody);
  out.Bool16(set.Header.Unidirectional);
  out.I16(static_cast<std::int16_t>(set.Count()));
  for (const AspectDefinition& a : set.Aspects) WriteAspectRecord(out, a);
  for (int p = 1; p <= kMaxPoints; ++p) out.Single(set.Ratios[static_cast<std::size_t>(p)]);
  return out.Take();
}

bool WriteAspectSetFile(const std::string& path, const AspectSet& set) {
  return WriteFileAtomically(path, AspectSetToBytes(set));
}

}  // namespace hy
