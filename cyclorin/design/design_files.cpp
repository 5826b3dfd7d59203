/*
 * Loads, compares and saves the design being edited, and works out its file names. Reading picks
 * the layout by file length, brings older layouts up to the current record and validates the
 * result. The editor state holds a current and a saved design; the change test compares them, and
 * a successful write makes the written record the new saved one.
 */
#include "cyclorin/design/design_files.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/wheel/design_checks.h"
#include "platform/folders.h"

namespace hy {
namespace {

// Where the five planet blocks begin in the version 1 and oldest layouts, and their sizes.
constexpr std::size_t kOldPlanetsAt = 482;
// The 24 bytes between the two block sizes are the 4, 8 and 12 bytes that ConvertWheelDesignOld
// appends to each block.
constexpr std::size_t kOldPlanetBlock = 52;
constexpr std::size_t kV1PlanetBlock = 76;

void PutSingle(std::string& out, float value) {
  char bytes[4];
  std::memcpy(bytes, &value, 4);
  out.append(bytes, 4);
}

}  // namespace

// One state for the whole process, created at the first call; callers share it by reference.
WheelEditorState& WheelEditor() {
  static WheelEditorState state;
  return state;
}

void ResetWheelEditor() { WheelEditor() = WheelEditorState{}; }

WheelDesignRecord DefaultWheelDesign() {
  WheelDesignRecord d = NewWheelDesign();
  ValidateWheelDesign(d);
  return d;
}

std::string ConvertWheelDesignOld(const std::string& oldest) {
  // 482 + 5 * 52 = 742 bytes are needed, so the substr calls below stay within the input.
  if (oldest.size() < kWheelDesignOldSize) return std::string();
  std::string v1 = oldest.substr(0, kOldPlanetsAt);
  // Its first field stands where version 1 keeps the version; version 1 is what it now is.
  v1[0] = 1;
  v1[1] = 0;
  for (int b = 0; b < 5; ++b) {
    v1 += oldest.substr(kOldPlanetsAt + static_cast<std::size_t>(b) * kOldPlanetBlock, kOldPlanetBlock);
    PutSingle(v1, 8.25f);                       // Signs FontSize
    v1.append(8, '\0');                         // the two tick flags, glyphs and signs as text: False
    v1.append(12, '\0');
  }
  v1.append(100, '\0');
  static_assert(kOldPlanetsAt + 5 * kV1PlanetBlock + 100 == kWheelDesignV1Size);
  return v1;
}

std::optional<WheelDesignRecord> ReadDesignForEditing(const std::string& path, std::string& error,
                                                      bool* unopenable) {
  // Cleared first, so that it is true only when open itself fails.
  if (unopenable) *unopenable = false;
  QFile file(QString::fromStdString(path));
  if (!file.exists()) {
    error = "File not found";
    return std::nullopt;
  }
  const qint64 length = file.size();
  // Checked before opening, so a wrong length is reported as such even for an unreadable file.
  if (length != static_cast<qint64>(kWheelDesignSize) && length != static_cast<qint64>(kWheelDesignV1Size) &&
      length != static_cast<qint64>(kWheelDesignOldSize)) {
    error = "The file is " + std::to_string(length) + " bytes long: a design file has 2964, 962 or 742 bytes.";
    return std::nullopt;
  }
  if (!file.open(QIODevice::ReadOnly)) {
    if (unopenable) *unopenable = true;
    error = file.errorString().toStdString();
    return std::nullopt;
  }
  const QByteArray data = file.readAll();
  std::string bytes(data.constData(), static_cast<std::size_t>(data.size()));
  // readAll does not report a read error itself; a short result is the sign of one.
  if (bytes.size() != static_cast<std::size_t>(length)) {
    error = "Input past end of file";
    return std::nullopt;
  }
  std::optional<WheelDesignRecord> design;
  if (bytes.size() == kWheelDesignSize) {
    design = WheelDesignFromBytes(bytes);
  } else {
    // The oldest layout takes two steps, 742 to 962 bytes and then to the current record.
    if (bytes.size() == kWheelDesignOldSize) bytes = ConvertWheelDesignOld(bytes);
    design = ConvertWheelDesignV1(bytes);
  }
  if (!design) {
    error = "The design record is damaged.";
    return std::nullopt;
  }
  ValidateWheelDesign(*design);
  return design;
}

bool DesignsDiffer(const WheelDesignRecord& a, const WheelDesignRecord& b) {
  // Comparing the serialized bytes makes the test cover exactly what a save would write.
  return WheelDesignToBytes(a) != WheelDesignToBytes(b);
}

bool DesignChanged(const WheelEditorState& state) {
  WheelDesignRecord current = state.CurrentDesign;
  // Evened out on a copy, so the state keeps the radius of the last redraw.
  current.DesignRadius = state.SavedDesign.DesignRadius;
  return DesignsDiffer(current, state.SavedDesign);
}

bool WriteEditedDesign(WheelEditorState& state, const std::string& path) {
  WheelDesignRecord out = state.CurrentDesign;
  out.DesignRadius = state.SavedDesign.DesignRadius;
  out.Version = 2;
  // Returns before SavedDesign is touched, so after a failed save DesignChanged still reports the
  // edits.
  if (!WriteWheelDesignFile(path, out)) return false;
  const std::int16_t shown = state.CurrentDesign.DesignRadius;
  state.SavedDesign = out;
  state.CurrentDesign.DesignRadius = shown;
  return true;
}

char ChartDigit(const WheelDesignRecord& design) {
  // Only 1 to 9 fit one digit; another count gives '1'.
  const int charts = design.NumCharts >= 1 && design.NumCharts <= 9 ? design.NumCharts : 1;
  return static_cast<char>('0' + charts);
}

std::string DesignExtension(const WheelDesignRecord& design) {
  // A full circle of 360 degrees is a wheel; 90 degrees with 3 charts gives "di3".
  return std::string(design.DialDegrees == 360.0f ? "wh" : "di") + ChartDigit(design);
}

std::string ProposedDesignName(const std::string& name, const WheelDesignRecord& design) {
  if (name.empty()) return name;
  std::string out = name;
  // With 3 charts "mine.wh1" becomes "mine.wh3".
  if (out.back() != ChartDigit(design)) out.back() = ChartDigit(design);
  return out;
}

std::string ResolveCommandLineDesign(const std::string& argument) {
  const std::string name = TrimBlanks(argument);
  if (name.empty()) return std::string();
  // A name with a slash is taken as a path and returned without a lookup.
  if (name.find('/') != std::string::npos) return name;
  // A bare name is one of the wheels and dials folder's designs.
  return MatchFileNameNoCase(FolderPath(kFolderWheelsDials) + name);
}

}  // namespace hy
