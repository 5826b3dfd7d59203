#include "halcyra/program/rulerships.h"

#include <QFileInfo>

#include <cmath>

#include "halcyra/program/main_settings.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "platform/record_io.h"

namespace hy {
namespace {

constexpr std::size_t kRulershipRecordSize = 163;

std::string SettingsFile(const std::string& name) {
  return MatchFileNameNoCase(FolderPath(kFolderSettings) + name);
}

}  // namespace

RulershipTablesRecord& RulershipTables() {
  static RulershipTablesRecord tables;
  return tables;
}
void ResetRulershipTables() { RulershipTables() = RulershipTablesRecord{}; }

RulershipSet ModernRulershipSet() {
  RulershipSet set;
  set.Name = set.ShortName = "Modern";
  const int rulers[12] = {7, 6, 5, 1, 3, 5, 6, 12, 8, 9, 10, 11};
  const int exalted[12] = {3, 1, 0, 8, 0, 5, 9, 10, 0, 7, 0, 6};
  const int falls[12] = {9, 10, 0, 7, 0, 6, 3, 1, 0, 8, 0, 5};
  for (int s = 1; s <= 12; ++s) {
    set.SignRulers[static_cast<std::size_t>(s)] = rulers[s - 1];
    set.SignExaltations[static_cast<std::size_t>(s)] = exalted[s - 1];
    set.SignFalls[static_cast<std::size_t>(s)] = falls[s - 1];
    // The Chaldean faces, Saturn, Jupiter, Mars, the Sun, Venus, Mercury and the Moon in turn from
    // Mars at 0 Aries, as the shipped sets have them.
    constexpr int kChaldean[7] = {9, 8, 7, 3, 6, 5, 1};
    for (int d = 0; d < 3; ++d)
      set.DecanRulers[static_cast<std::size_t>(3 * (s - 1) + d + 1)] = kChaldean[(2 + 3 * (s - 1) + d) % 7];
  }
  return set;
}

void LoadWeightsFile() {
  if (!EnsureUserFile("Weights.fil", kFolderSettings)) return;  // the defaults stay
  const std::string path = SettingsFile("Weights.fil");
  if (!QFileInfo(QString::fromStdString(path)).isFile()) return;  // the defaults stay
  const std::optional<std::string> bytes = ReadWholeFile(path);
  if (!bytes) return;
  auto& weights = RulershipTables().PointWeights;
  std::string number;
  std::size_t n = 0;
  auto take = [&] {
    const std::string t = TrimBlanks(number);
    number.clear();
    if (t.empty() || n >= weights.size()) return;
    weights[n++] = static_cast<int>(std::lround(ParseNumber(t)));
  };
  for (char c : *bytes) {
    if (c == ',' || c == '\n' || c == '\r') take();
    else number += c;
  }
  take();
}

void LoadRulerships() {
  RulershipTablesRecord& t = RulershipTables();
  const int num_points = std::min(NumPoints(), static_cast<int>(t.PointWeights.size()));
  for (int i = 0; i < num_points; ++i) t.PointWeights[static_cast<std::size_t>(i)] = 0;
  for (int p : {1, 2, 3, 22, 23}) t.PointWeights[static_cast<std::size_t>(p - 1)] = 3;
  for (int p : {5, 6, 7}) t.PointWeights[static_cast<std::size_t>(p - 1)] = 2;
  for (int p = 8; p <= 12; ++p) t.PointWeights[static_cast<std::size_t>(p - 1)] = 1;
  LoadWeightsFile();

  t.Sets.clear();
  // A user-files tree made before the file was shipped gets the default copy.
  EnsureUserFile("rulers2.fil", kFolderSettings);
  const std::string path = SettingsFile("rulers2.fil");
  const std::optional<std::string> bytes =
      QFileInfo(QString::fromStdString(path)).isFile() ? ReadWholeFile(path) : std::nullopt;
  const std::size_t count = bytes ? bytes->size() / kRulershipRecordSize : 0;
  for (std::size_t k = 0; k < count; ++k) {
    RecordReader in(std::string_view(*bytes).substr(k * kRulershipRecordSize, kRulershipRecordSize));
    RulershipSet set;
    set.Name = Cp1252ToUtf8(TrimBlanks(in.FixedText(40)));
    set.ShortName = Cp1252ToUtf8(TrimBlanks(in.FixedText(15)));
    for (int s = 1; s <= 12; ++s) {
      std::array<int, 9> b{};
      for (int& v : b) v = in.U8();
      set.SignRulers[static_cast<std::size_t>(s)] = b[0];
      set.SignExaltations[static_cast<std::size_t>(s)] = b[2];
      set.SignFalls[static_cast<std::size_t>(s)] = b[5];
      for (int d = 0; d < 3; ++d) set.DecanRulers[static_cast<std::size_t>(3 * (s - 1) + d + 1)] = b[6 + d];
    }
    t.Sets.push_back(std::move(set));
  }
  if (t.Sets.empty()) {
    // A file shorter than one record is treated like one that cannot be read.
    ShowMessage("Error attempting to read rulerships file: \r\n" + path +
                    "\r\n\r\nProgram will continue normally, but only be able to use modern rulerships.",
                kMbIconExclamation, "Non-Fatal File Error");
    t.Sets.push_back(ModernRulershipSet());
  }
  t.RulershipLevel = MainSettings().RulershipLevel;
  if (t.RulershipLevel < 1 || t.RulershipLevel > static_cast<int>(t.Sets.size())) t.RulershipLevel = 1;

  // Degree dignities: a short or damaged file keeps the degrees read before the bad record.
  t.DegreeDignities = {};
  const std::string dignity_path = FolderPath(kFolderProgram) + "degdig2.fil";
  const std::optional<std::string> dignities =
      QFileInfo(QString::fromStdString(dignity_path)).isFile() ? ReadWholeFile(dignity_path) : std::nullopt;
  bool dignities_whole = dignities.has_value();
  for (std::size_t d = 1; d <= 360 && dignities_whole; ++d) {
    if (dignities->size() < d * 5 || (*dignities)[(d - 1) * 5] == '\0') {
      dignities_whole = false;
      break;
    }
    for (std::size_t f = 0; f < 5; ++f) {
      t.DegreeDignities[d][f] = static_cast<unsigned char>((*dignities)[(d - 1) * 5 + f]);
    }
  }
  if (!dignities_whole) {
    ShowMessage("Bad file found 'degdig2.fil' in Halcyra system folder", kMbIconStop, "Halcyra");
  }

  SetSignRulerSource([](int sign, int scheme) {
    const auto& sets = RulershipTables().Sets;
    if (sign < 1 || sign > 12 || sets.empty()) return 0;
    if (scheme < 1 || scheme > static_cast<int>(sets.size())) scheme = 1;
    return sets[static_cast<std::size_t>(scheme - 1)].SignRulers[static_cast<std::size_t>(sign)];
  });
}

}  // namespace hy
