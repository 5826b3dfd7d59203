/*
 * Reads fixed-star and Arabic-parts files and works out the longitude of an Arabic part in a chart
 * slot. Both readers report an unusable file through one once-a-run message. Stars go into the
 * caller's vector, while parts stay in a single process-wide table that CalcArabicPart and the
 * installed services read by number, so a part number means something only after its file is
 * loaded. A part is term 1 + term 2 - term 3, and a negative longitude marks a missing value along
 * the whole way. InstallExtraPointFileServices connects these functions to the extra-point
 * calculation.
 */
#include "halcyra/calc/extra_point_files.h"

#include <cmath>
#include <set>

#include "halcyra/calc/angle_math.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "platform/record_io.h"

namespace hy {
namespace {

using calc_math::FMod;

// A file that cannot be used is reported once a run: charts are cast by the dozen.
void ReportOnce(const std::string& path, const std::string& why) {
  // The key is the path in lower case, so "A.FST" and "a.fst" count as one file. A later failure
  // of the same path is silent even when its reason differs.
  static std::set<std::string> reported;
  if (!reported.insert(AsciiLower(path)).second) return;
  ShowMessage("Error during file read:\r\n\r\n" + path + "\r\n\r\n" + why, kMbOk | kMbIconExclamation, "Halcyra");
}

// Sign number 1 to 12 of a longitude: 310 / 30 is 10.33, cut to 10, plus 1 gives 11. The upper
// bound keeps a quotient that rounds up to 12 from yielding a thirteenth sign.
int SignOf(double longitude) {
  const double lon = FMod(longitude, 360.0);
  return std::min(12, static_cast<int>(lon / 30.0) + 1);
}

// Longitude of one term, or a negative value when it has none.
double TermLongitude(int slot, const ArabicPartDefinition& part, int t, int depth) {
  const ChartSlot& chart = ChartTable(slot);
  const int code = part.Code[static_cast<std::size_t>(t)];
  // Both lookups check the number first, because it comes straight from the file and would
  // otherwise index outside the chart's arrays.
  auto point = [&](int p) { return IsValidPointNumber(p) ? chart.Longitude[static_cast<std::size_t>(p)] : -1.0; };
  auto cusp = [&](int h) { return h >= 1 && h <= kHouseCount ? chart.Cusps[static_cast<std::size_t>(h)] : -1.0; };
  // Finds the sign of the given longitude, then the chart position of that sign's ruler. A missing
  // longitude is passed on as missing, since SignOf would wrap -1 to 359 and name sign 12.
  auto ruler = [&](double lon) {
    if (lon < 0) return -1.0;
    return point(SignRulerOf(SignOf(lon), std::max(1, ArabicPartsRulership())));
  };
  switch (part.Kind[static_cast<std::size_t>(t)]) {
    // Wrapping keeps a negative stored degree from being read as a missing value: -20 becomes 340.
    case 0: return FMod(part.Value[static_cast<std::size_t>(t)], 360.0);
    case 1: return point(code);
    case 2: return ruler(point(code));
    case 3: return cusp(code);
    case 4: return ruler(cusp(code));
    case 5: {
      // A part made of parts: a chain that loops back has no value.
      const auto& parts = ArabicPartsTable().Parts;
      // Depth starts at 0 and grows by one for each nested part, so a part that names itself ends
      // here with -1, and that -1 travels back through every level. An honest chain nested deeper
      // than this limit has no value either.
      if (depth >= 8 || code < 1 || code > static_cast<int>(parts.size())) return -1.0;
      const ArabicPartDefinition& other = parts[static_cast<std::size_t>(code - 1)];
      double sum = 0;
      for (int i = 0; i < 3; ++i) {
        const double v = TermLongitude(slot, other, i, depth + 1);
        if (v < 0) return -1.0;
        sum += i == 2 ? -v : v;
      }
      return FMod(sum, 360.0);
    }
    // Goes back through the general extra-point routine for the same slot; when no phase is found,
    // its longitude of -1 becomes this term's missing value.
    case 6: {
      UserPointRecord phase;
      phase.PointType = UserPointType::kPriorLunarPhase;
      phase.Param1 = static_cast<std::int16_t>(code);
      BodyPosition pos;
      CalcUserPointPosition(slot, phase, pos);
      return pos.Longitude;
    }
    default: return -1.0;
  }
}

}  // namespace

bool ReadFixedStarFile(const std::string& path, std::vector<FixedStarEntry>& stars) {
  stars.clear();
  std::string error;
  const std::optional<std::string> bytes = ReadWholeFile(MatchFileNameNoCase(path), &error);
  if (!bytes) {
    ReportOnce(path, error.empty() ? "The file cannot be opened." : error);
    return false;
  }
  if (bytes->size() < 2) {
    ReportOnce(path, "The file holds no fixed stars.");
    return false;
  }
  // The count is a signed 16-bit number. Zero or a negative one is taken as no stars, passes the
  // size check below and ends in the "holds no fixed stars" message.
  RecordReader head(std::string_view(*bytes).substr(0, 2));
  const int stated = head.I16();
  const std::size_t count = stated > 0 ? static_cast<std::size_t>(stated) : 0;
  // A record or a text the file does not hold fails the load: a star list is never read in part.
  if (bytes->size() < 2 + count * kFixedStarRecordSize) {
    ReportOnce(path, "The file holds fewer fixed stars than it says (" + std::to_string(count) + ").");
    return false;
  }
  for (std::size_t i = 0; i < count; ++i) {
    // Each record gets a reader of its own, so offsets count from the start of the record and a
    // field cannot run into the next star.
    RecordReader in(std::string_view(*bytes).substr(2 + i * kFixedStarRecordSize, kFixedStarRecordSize));
    FixedStarEntry star;
    star.Name = Cp1252ToUtf8(TrimBlanks(in.FixedText(24)));
    star.Designation = Cp1252ToUtf8(TrimBlanks(in.FixedText(8)));
    // Skips the fields not used here. The last six bytes of the 78 hold the text's position (4)
    // and length (2).
    in.Seek(72);
    const std::int32_t position = in.I32();
    const std::int16_t length = in.I16();
    // Each star has its own text or none.
    if (length > 0) {
      // Positions count from 1 at the start of the file, so position 1 with length 5 covers bytes
      // 0 to 4. The position is tested first because subtracting 1 from 0 as an unsigned number
      // would wrap round.
      if (position < 1 || static_cast<std::size_t>(position) - 1 + static_cast<std::size_t>(length) > bytes->size()) {
        ReportOnce(path, "The text of star " + std::to_string(i + 1) + " lies outside the file.");
        // Drops the stars already read, so that a failed load leaves the vector empty.
        stars.clear();
        return false;
      }
      star.Text = bytes->substr(static_cast<std::size_t>(position) - 1, static_cast<std::size_t>(length));
    }
    stars.push_back(std::move(star));
  }
  if (stars.empty()) {
    ReportOnce(path, "The file holds no fixed stars.");
    return false;
  }
  return true;
}

ArabicPartsTableRecord& ArabicPartsTable() {
  static ArabicPartsTableRecord table;
  return table;
}

int& ArabicPartsRulership() {
  static int set = 0;
  return set;
}

bool LoadArabicPartsFile(const std::string& path) {
  ArabicPartsTableRecord& table = ArabicPartsTable();
  // A table is reused only while it names its file. After a failed load File is empty, so the same
  // path is read again.
  if (!table.File.empty() && CompareTextNoCase(table.File, path) == 0) return !table.Parts.empty();
  // Cleared before reading, so a file that cannot be opened leaves no parts of the previous one
  // behind.
  table = {};
  std::string error;
  const std::optional<std::string> bytes = ReadWholeFile(MatchFileNameNoCase(path), &error);
  if (!bytes) {
    ReportOnce(path, error.empty() ? "The file cannot be opened." : error);
    return false;
  }
  const std::string text = Cp1252ToUtf8(*bytes);
  std::vector<ArabicPartDefinition> parts;
  std::string::size_type start = 0;
  int line_number = 0;
  while (start < text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = TrimBlanks(text.substr(start, end - start));
    start = end + 1;
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';') continue;
    std::vector<std::string> items(12);
    std::int16_t count = 0;
    ParseQuotedList(line, items, count, ",");
    // Eleven items are enough because the abbreviation, the twelfth, may be left out.
    if (count < 11) {
      // The parts before the bad line stay, but the table names no file, so the next load of any
      // file reads it again.
      table.Parts = std::move(parts);
      ReportOnce(path, "Line " + std::to_string(line_number) + " is not an Arabic part.");
      return false;
    }
    ArabicPartDefinition part;
    // The nine numbers stand in groups of three: for i = 1 the kind, code and value are items 3, 4
    // and 5.
    for (std::size_t i = 0; i < 3; ++i) {
      part.Kind[i] = static_cast<int>(std::lround(ParseNumber(items[3 * i])));
      part.Code[i] = static_cast<int>(std::lround(ParseNumber(items[3 * i + 1])));
      part.Value[i] = ParseNumber(items[3 * i + 2]);
    }
    part.DayNight = static_cast<int>(std::lround(ParseNumber(items[9])));
    part.Name = items[10];
    part.Abbreviation = count >= 12 ? items[11] : std::string();
    parts.push_back(std::move(part));
  }
  // Named only after the last line has been accepted; the early return at the top takes a named
  // table as completely loaded.
  table.File = path;
  table.Parts = std::move(parts);
  return !table.Parts.empty();
}

// Leaves `position` untouched on failure and sets only longitude and latitude on success. The
// part's day or night limit is not tested here; the caller has to do that.
bool CalcArabicPart(int slot, int part, BodyPosition& position) {
  const auto& parts = ArabicPartsTable().Parts;
  if (!IsValidSlot(slot) || part < 1 || part > static_cast<int>(parts.size())) return false;
  const ArabicPartDefinition& def = parts[static_cast<std::size_t>(part - 1)];
  double sum = 0;
  for (int i = 0; i < 3; ++i) {
    const double v = TermLongitude(slot, def, i, 0);
    if (v < 0) return false;
    sum += i == 2 ? -v : v;
  }
  position.Longitude = FMod(sum, 360.0);
  position.Latitude = 0;
  return true;
}

void InstallExtraPointFileServices() {
  // Works on a copy of the registered services and fills the gaps, since SetExtraPointHooks
  // replaces the whole set.
  ExtraPointHooks hooks = ExtraPointServices();
  if (!hooks.LoadFixedStarFile) hooks.LoadFixedStarFile = &ReadFixedStarFile;
  // The four Arabic-part services are installed together, because count, day/night and position
  // all refer to the table that this loader fills.
  if (!hooks.LoadArabicPartsFile) {
    hooks.LoadArabicPartsFile = &LoadArabicPartsFile;
    hooks.ArabicPartCount = [] { return static_cast<int>(ArabicPartsTable().Parts.size()); };
    hooks.ArabicPartDayNight = [](int part) {
      const auto& parts = ArabicPartsTable().Parts;
      return part >= 1 && part <= static_cast<int>(parts.size()) ? parts[static_cast<std::size_t>(part - 1)].DayNight : 0;
    };
    hooks.CalcArabicPart = &CalcArabicPart;
  }
  if (!hooks.FindEclipseBefore) hooks.FindEclipseBefore = &LibraryEclipseBefore;
  SetExtraPointHooks(std::move(hooks));
}

}  // namespace hy
