/*
 * Builds the lists of points a user can choose from, names point records, and keeps the list of
 * chosen points that is loaded from and saved to a points file. A record holds a type, two
 * parameters, a longitude and a source file name, and ExtraPointName turns these into its name,
 * abbreviation and glyph. PointCandidates lists the choices of one type, using ExtraPointName or,
 * for types with a source file, ReadSourceItems. PointsFileState then takes the chosen records:
 * LoadFileForEdit sets the path and list that AddPointRecord extends and SavePointsFile writes.
 * PointsFileMode must be set before loading, because it selects the reader and the limit.
 */
#include "halcyra/prefs/points_file.h"

#include <algorithm>
#include <cctype>

#include "halcyra/calc/asteroids.h"
#include "halcyra/calc/extra_point_files.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/wheel/font_manager.h"
#include "halcyra/wheel/glyph_set.h"
#include "platform/cp1252.h"
#include "platform/folders.h"

namespace hy {
namespace {

constexpr std::size_t kNameWidth = 24, kAbbrWidth = 7, kGlyphWidth = 3;

// Trims before cutting, so that blanks around a text do not use up its width.
std::string Cut(const std::string& utf8, std::size_t width) { return Utf8Left(TrimBlanks(utf8), width); }

// Glyph codes of the glyph catalogue as the characters a record holds.
std::string GlyphChars(const std::string& codes) { return Cp1252ToUtf8(codes); }

// Runs parallel to LunarPhaseKindNames: ExtraPointName reads both with the same index, so their
// order and length must match.
const std::vector<std::string>& PhaseAbbreviations() {
  static const std::vector<std::string> abbrs = {"SyzMo", "SyzSu", "SyzME", "NewMo", "FullMo", "SunFM"};
  return abbrs;
}
// Runs parallel to EclipseKindNames in the same way.
const std::vector<std::string>& EclipseAbbreviations() {
  static const std::vector<std::string> abbrs = {"Eclip", "SolEc", "TSolEc", "LunEc"};
  return abbrs;
}

// A source file of the types 3 to 6 in the Points & Colors folder; empty for a name with a folder
// part, which the records of a file may hold but must not lead anywhere.
std::string SourcePath(const std::string& name, const char* extension) {
  const std::string base = TrimBlanks(name);
  if (base.empty() || base.find_first_of("/\\") != std::string::npos || base == "." || base == "..") return {};
  return MatchFileNameNoCase(FolderPath(kFolderPointsColors) + base + extension);
}

struct SourceItem {
  std::string Name, Abbreviation;
};

// The items of a source file in file order; false when it cannot be read.
bool ReadSourceItems(int type, const std::string& file, std::vector<SourceItem>& items) {
  // Emptied first, so a failed read never leaves the items of an earlier file behind.
  items.clear();
  switch (type) {
    case UserPointType::kFixedStar: {
      const std::string path = SourcePath(file, ".fst");
      std::vector<FixedStarEntry> stars;
      if (path.empty() || !ReadFixedStarFile(path, stars)) return false;
      // A star's abbreviation is the start of its own name: "Regulus" gives "Reg".
      for (const FixedStarEntry& s : stars) items.push_back({TrimBlanks(s.Name), TrimBlanks(s.Name).substr(0, 3)});
      return true;
    }
    case UserPointType::kArabicPart: {
      const std::string path = SourcePath(file, ".arp");
      if (path.empty() || !LoadArabicPartsFile(path)) return false;
      // LoadArabicPartsFile reports only success; the parts themselves are taken from the shared
      // ArabicPartsTable(), so this loop has to follow the load.
      for (const ArabicPartDefinition& p : ArabicPartsTable().Parts) items.push_back({p.Name, p.Abbreviation});
      return true;
    }
    case UserPointType::kAsteroid: {
      const std::string path = SourcePath(file, ".ast");
      if (path.empty()) return false;
      std::string title;
      std::int32_t count = 0;
      bool failed = false;
      ReadAsteroidFile(path, title, count, failed);
      if (failed) return false;
      const AsteroidTables& a = Asteroids();
      // The asteroid tables are read from index 1. The count is checked against both tables, so a
      // count larger than either one cannot read past its end.
      for (std::int32_t i = 1; i <= count && static_cast<std::size_t>(i) < a.AsteroidNames.size() &&
                               static_cast<std::size_t>(i) < a.AsteroidNumbers.size();
           ++i) {
        // The asteroid's number serves as its abbreviation, which lets LookupAsteroidGlyph find a
        // glyph by number later.
        items.push_back({TrimBlanks(a.AsteroidNames[static_cast<std::size_t>(i)]),
                         TrimBlanks(a.AsteroidNumbers[static_cast<std::size_t>(i)])});
      }
      return true;
    }
    case UserPointType::kExtraBody: {
      const std::string path = SourcePath(file, ".dat");
      if (path.empty()) return false;
      // Read into tables of our own: the bodies the charts use stay as they are.
      std::string loaded;
      int count = 0;
      // Each table starts with a filler element at index 0, because the bodies are counted from 1,
      // as the loop below reads them.
      std::vector<ExtraBodyRecord> bodies{ExtraBodyRecord{}};
      std::vector<std::string> abbreviations{""}, names{""};
      std::vector<BodyPosition> positions{BodyPosition{}};
      bool flag = false;
      // The remembered file name is put back after the read, so that it still belongs to the
      // bodies the charts use and not to the file listed here.
      const std::string last_loaded = Asteroids().LastExtraBodiesFile;
      ReadExtraBodiesFile(path, loaded, count, bodies, abbreviations, names, positions, flag);
      Asteroids().LastExtraBodiesFile = last_loaded;
      // No body at all counts as a failed read, whether the file was unreadable or just empty.
      if (count < 1) return false;
      for (int i = 1; i <= count && static_cast<std::size_t>(i) < names.size(); ++i) {
        // A name without a matching abbreviation is still listed, with an empty abbreviation.
        const std::string abbr =
            static_cast<std::size_t>(i) < abbreviations.size() ? abbreviations[static_cast<std::size_t>(i)] : "";
        items.push_back({TrimBlanks(names[static_cast<std::size_t>(i)]), TrimBlanks(abbr)});
      }
      return true;
    }
    default:
      return false;
  }
}

const char* SourceGlyph(int type) {
  switch (type) {
    case UserPointType::kFixedStar: return "*";
    case UserPointType::kArabicPart: return "p";
    case UserPointType::kAsteroid: return "a";
    // Among the types with a source file, this is the glyph of an extra body.
    default: return "x";
  }
}

}  // namespace

const std::vector<std::string>& LunarPhaseKindNames() {
  // The order is part of the data: a record's Param1 of 1 to 6 picks the name at Param1 - 1, so 4
  // means "New Moon".
  static const std::vector<std::string> names = {"Syzygy Moon", "Syzygy Sun", "Syzygy Most Elevated",
                                                 "New Moon",    "Full Moon",  "Sun at Full Moon"};
  return names;
}

const std::vector<std::string>& EclipseKindNames() {
  // Param1 of 1 to 4 picks the name at Param1 - 1, so 3 means "Total Solar Eclipse".
  static const std::vector<std::string> names = {"Any Eclipse", "Solar Eclipse", "Total Solar Eclipse",
                                                 "Lunar Eclipse"};
  return names;
}

void ExtraPointName(UserPointRecord& r) {
  // These start empty and are copied to the record at the end in every case, so an index out of
  // range clears old texts instead of keeping them.
  std::string name, abbr, glyph;
  const int i = r.Param1, j = r.Param2;
  switch (r.PointType) {
    case UserPointType::kPoint:
      if (i >= 1 && i <= kFixedPointCount) {
        name = PointName(i);
        abbr = PointAbbreviation(i);
        glyph = GlyphChars(Glyphs().Point(i));
      }
      break;
    case UserPointType::kMidpoint:
      if (i >= 1 && i <= kFixedPointCount && j >= 1 && j <= kFixedPointCount) {
        name = PointName(i) + "/" + PointName(j);
        abbr = PointAbbreviation(i) + "/" + PointAbbreviation(j);
        // The codes are joined before they are converted. The width of 3 has room for one
        // character, the slash and one more.
        glyph = GlyphChars(Glyphs().Point(i) + "/" + Glyphs().Point(j));
      }
      break;
    case UserPointType::kFixedPosition:
      name = "Fixed " + FormatZodiacPos(r.FixedLongitude);
      abbr = "Fixed";
      glyph = "f";
      break;
    case UserPointType::kFixedStar:
    case UserPointType::kArabicPart:
    case UserPointType::kAsteroid:
    case UserPointType::kExtraBody: {
      std::vector<SourceItem> items;
      // The source file is read again on each call. Param1 counts its items from 1, so a source
      // that has since become shorter, or cannot be read, leaves the texts empty.
      if (ReadSourceItems(r.PointType, r.DataFile, items) && i >= 1 && i <= static_cast<int>(items.size())) {
        name = items[static_cast<std::size_t>(i - 1)].Name;
        abbr = items[static_cast<std::size_t>(i - 1)].Abbreviation;
        glyph = SourceGlyph(r.PointType);
      }
      break;
    }
    case UserPointType::kPriorLunarPhase:
      if (i >= 1 && i <= 6) {
        name = LunarPhaseKindNames()[static_cast<std::size_t>(i - 1)];
        abbr = PhaseAbbreviations()[static_cast<std::size_t>(i - 1)];
        glyph = "l";
      }
      break;
    case UserPointType::kPriorEclipse:
      if (i >= 1 && i <= 4) {
        name = EclipseKindNames()[static_cast<std::size_t>(i - 1)];
        abbr = EclipseAbbreviations()[static_cast<std::size_t>(i - 1)];
        glyph = "e";
      }
      break;
    case UserPointType::kNode:
      if (i >= 1 && i <= kFixedPointCount) {
        // Param2 selects the node: 0 is the north node, any other value the south node.
        name = std::string(j == 0 ? "Nth Node " : "Sth Node ") + PointName(i);
        abbr = std::string(j == 0 ? "N " : "S ") + PointAbbreviation(i);
        glyph = j == 0 ? "N" : "S";
      }
      break;
    default:
      break;
  }
  r.Name = Cut(name, kNameWidth);
  r.Abbreviation = Cut(abbr, kAbbrWidth);
  r.Symbol = Cut(glyph, kGlyphWidth);
}

std::vector<AvailablePointEntry> PointCandidates(int type, const std::array<std::string, 4>& type_files,
                                                 bool& failed) {
  failed = false;
  std::vector<AvailablePointEntry> out;
  auto add = [&out](UserPointRecord& r, int item_value, const std::string& list_text) {
    out.push_back({r.Name, r.Abbreviation, r.Symbol, item_value, list_text});
  };
  // One scratch record serves the whole list: the loops change only its parameters and
  // ExtraPointName rewrites its texts each time.
  UserPointRecord r;
  r.PointType = static_cast<std::int16_t>(type);
  switch (type) {
    case UserPointType::kPoint:
      for (int i = 1; i <= kFixedPointCount; ++i) {
        r.Param1 = static_cast<std::int16_t>(i);
        ExtraPointName(r);
        add(r, i, r.Symbol + " " + r.Name);
      }
      break;
    case UserPointType::kMidpoint:
      // 1225 is 50 * 49 / 2, the number of different pairs among 50 points.
      out.reserve(1225);
      for (int i = 1; i < kFixedPointCount; ++i) {
        // Starting at i + 1 gives each pair once and never pairs a point with itself.
        for (int j = i + 1; j <= kFixedPointCount; ++j) {
          r.Param1 = static_cast<std::int16_t>(i);
          r.Param2 = static_cast<std::int16_t>(j);
          ExtraPointName(r);
          // The value packs both points, the higher one in the hundreds: points 1 and 2 give 2 *
          // 100 + 1 = 201.
          add(r, j * 100 + i, r.Symbol + "  " + r.Name);
        }
      }
      break;
    case UserPointType::kFixedStar:
    case UserPointType::kArabicPart:
    case UserPointType::kAsteroid:
    case UserPointType::kExtraBody: {
      // The source files belong to types 3 to 6 in order, so type 5 uses index 2.
      const std::string& file = type_files[static_cast<std::size_t>(type - 3)];
      std::vector<SourceItem> items;
      if (!ReadSourceItems(type, file, items)) {
        // Only these two types report a failure; an unreadable file of fixed stars or Arabic parts
        // just gives an empty list.
        failed = type == UserPointType::kAsteroid || type == UserPointType::kExtraBody;
        break;
      }
      for (std::size_t k = 0; k < items.size(); ++k) {
        AvailablePointEntry e;
        // The items are named here directly, because ExtraPointName would read the whole file
        // again for each one. The cuts must stay the same as there, so that a candidate and its
        // record show the same texts.
        e.Name = Cut(items[k].Name, kNameWidth);
        e.Abbreviation = Cut(items[k].Abbreviation, kAbbrWidth);
        e.Glyph = SourceGlyph(type);
        // Counted from 1, as ExtraPointName expects in Param1.
        e.ItemValue = static_cast<int>(k + 1);
        e.ListText = type >= UserPointType::kAsteroid ? e.Name + "  " + e.Abbreviation : e.Name;
        out.push_back(std::move(e));
      }
      break;
    }
    case UserPointType::kPriorLunarPhase:
    case UserPointType::kPriorEclipse: {
      // These counts must agree with the ranges ExtraPointName accepts and with the lists of kind
      // names.
      const int count = type == UserPointType::kPriorLunarPhase ? 6 : 4;
      for (int i = 1; i <= count; ++i) {
        r.Param1 = static_cast<std::int16_t>(i);
        ExtraPointName(r);
        add(r, i, r.Name);
      }
      break;
    }
    case UserPointType::kNode: {
      // Nodes are offered for points 4 to 19, 27 and 28 only: 18 points with two nodes each, so 36
      // candidates.
      std::vector<int> planets;
      for (int p = 4; p <= 19; ++p) planets.push_back(p);
      planets.push_back(27);
      planets.push_back(28);
      for (int p : planets) {
        for (int south = 0; south <= 1; ++south) {
          r.Param1 = static_cast<std::int16_t>(p);
          r.Param2 = static_cast<std::int16_t>(south);
          ExtraPointName(r);
          // The hundreds tell the two nodes of a point apart: for point 4 the north node is 4 and
          // the south node 104.
          add(r, south * 100 + p, r.Name);
        }
      }
      break;
    }
    default:
      break;
  }
  return out;
}

std::string PointListText(const UserPointRecord& record) {
  return TrimBlanks(record.Name) + "; " + TrimBlanks(record.Abbreviation);
}

void PointsFileState::LoadFileForEdit(const std::string& path) {
  // Exactly the named file's records: nothing of an earlier file or an edit left by Cancel stays.
  SelectedPoints.clear();
  // The path is kept as it was given, even when the read fails, and SavePointsFile writes to it;
  // the name matched without regard to case serves for reading.
  EditFilePath = path;
  const std::string found = MatchFileNameNoCase(path);
  auto read = PointsFileMode == 1 ? ReadUserPointFile(found) : ReadExtraRingPointFile(found);
  // A missing file is not "unread": it starts an empty list that can be saved without a question.
  FileUnread = !read && FileExists(found);
  if (read) SelectedPoints = std::move(*read);
}

bool PointsFileState::AddPointRecord(UserPointRecord& record) {
  // The limit is tested before the search for duplicates, so a full list gives the message even
  // for a point it already holds.
  if (static_cast<int>(SelectedPoints.size()) >= Limit()) {
    if (PointsFileMode == 1) {
      ShowMessage("The maximum of 50 User-Defined chart points has been reached.\r\n\r\n"
                  "You must delete some existing points before you can add any more.",
                  kMbIconStop, "Halcyra");
    } else {
      ShowMessage("The maximum of 100 extra chart points has been reached.  You must delete some existing points "
                  "before you can add any more.",
                  kMbIconStop, "Halcyra");
    }
    return true;
  }
  int same_type = 0;
  bool glyph_in_use = false;
  const std::string glyph = Utf8ToCp1252(record.Symbol);
  for (const UserPointRecord& p : SelectedPoints) {
    // Points of other types neither count towards the number nor make a glyph taken.
    if (p.PointType != record.PointType) continue;
    ++same_type;
    if (Utf8ToCp1252(p.Symbol) == glyph) glyph_in_use = true;
    // Identity rests on type, parameters, longitude and source file. Name and glyph are left out,
    // since the glyph may have been numbered when the point was added.
    if (p.Param1 == record.Param1 && p.Param2 == record.Param2 && p.FixedLongitude == record.FixedLongitude &&
        TrimBlanks(p.DataFile) == TrimBlanks(record.DataFile)) {
      return false;  // the same point once is enough
    }
  }
  if (glyph_in_use && record.PointType >= UserPointType::kFixedPosition &&
      record.PointType <= UserPointType::kPriorEclipse) {
    // The first fixed position keeps "f"; the second finds it in use with one point of its type
    // listed and becomes "f2", the third "f3". The caller's record is changed too, not just the
    // copy in the list.
    record.Symbol = Utf8Left(TrimBlanks(record.Symbol) + std::to_string(same_type + 1), kGlyphWidth);
  }
  SelectedPoints.push_back(record);
  return false;
}

void PointsFileState::LookupAsteroidGlyph(std::size_t k) {
  if (k >= SelectedPoints.size()) return;
  UserPointRecord& r = SelectedPoints[k];
  const GlyphSet& glyphs = Glyphs();
  const std::string abbr = TrimBlanks(r.Abbreviation);
  int match = 0;
  // An abbreviation made up of digits is compared as a number with the index of each extra glyph;
  // any other is compared as text without regard to case. Glyphs count from 1, so a match of 0
  // means none was found, and the first match ends the search.
  if (!abbr.empty() && IsAllDigits(abbr)) {
    const int number = std::atoi(abbr.c_str());
    for (int e = 1; e <= glyphs.NumExtraPoints() && match == 0; ++e) {
      if (glyphs.ExtraIndex(e) == number) match = e;
    }
  } else {
    for (int e = 1; e <= glyphs.NumExtraPoints() && match == 0; ++e) {
      if (AsciiLower(TrimBlanks(glyphs.ExtraAbbr(e))) == AsciiLower(abbr)) match = e;
    }
  }
  if (match == 0) return;
  // Symbol and font change together, as the character is meant for that font; without a match both
  // stay as they were.
  r.Symbol = Utf8Left(GlyphChars(glyphs.ExtraChar(match)), kGlyphWidth);
  r.SymbolFont = FontManagerClass::StdAstFont();
}

bool PointsFileState::SavePointsFile() {
  // A file whose points could not be read is not replaced by this list unless the user says so:
  // its points would be gone.
  const std::string target = MatchFileNameNoCase(EditFilePath);
  // The file is looked for again at this point: if it has disappeared since loading, there is
  // nothing left to lose and no question is asked.
  if (FileUnread && FileExists(target)) {
    const int answer = ShowMessage(
        "The points file " + EditFilePath +
            " could not be read when it was opened, so its points are not in this list.\r\n\r\n"
            "Saving replaces everything the file holds with the points listed here. Replace it?",
        kMbYesNo | kMbIconExclamation | kMbDefButton2, "Halcyra");
    // Returns before the read-only mark is cleared, so a file the user decides to keep is not
    // touched at all.
    if (answer != kIdYes) return true;
  }
  // A read-only file is made writable first: the saved file is the user's to change again.
  if (IsReadOnly(target)) ClearReadOnly(target);
  if (WriteUserPointFile(EditFilePath, SelectedPoints)) {
    // From here on the file holds exactly this list, so the next save need not ask. A failed write
    // leaves the flag set.
    FileUnread = false;
    return false;
  }
  ShowMessage("The points file could not be written:\r\n" + EditFilePath, kMbIconStop, "Halcyra");
  return true;
}

bool IsUserPointsFileInUse(const std::string& path) {
  const std::string name = TrimBlanks(PointSelections().UDPFileName);
  // Without a selected file nothing is in use; going on would build a path from the extension
  // alone.
  if (name.empty()) return false;
  const std::string in_use = MatchFileNameNoCase(FolderPath(kFolderPointsColors) + name + ".ptu");
  // Both paths go through the same matching before they are compared, so that a file name typed in
  // another case can still be recognised.
  return MatchFileNameNoCase(path) == in_use;
}

}  // namespace hy
