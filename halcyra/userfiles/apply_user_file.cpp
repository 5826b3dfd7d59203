#include "halcyra/userfiles/apply_user_file.h"

#include <cstddef>

#include "halcyra/program/main_settings.h"
#include "halcyra/program/startup.h"
#include "halcyra/aspects/aspect_manager.h"
#include "halcyra/calc/asteroids.h"
#include "halcyra/calc/extra_points.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartfiles/save_calculated_chart.h"
#include "halcyra/entry/place_file.h"
#include "platform/cp1252.h"
#include "platform/folders.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/file_kinds.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/interps/interp_files.h"
#include "halcyra/userfiles/user_file_commands.h"
#include "halcyra/wheel/colour_files.h"
#include "halcyra/wheel/wheel_design.h"

namespace hy {
namespace {

std::size_t StyleIndex(int sub_kind) { return static_cast<std::size_t>((sub_kind >= 1 && sub_kind <= 7 ? sub_kind : 1) - 1); }

void ApplyColourFile(int sub_kind, const std::string& base) {
  CurrentColourSettings& c = CurrentColours();
  MainSettingsRecord& m = MainSettings();
  switch (sub_kind) {
    case 0: c.ColSgnFileName = m.ColSgnFileName = base; break;
    case 1: c.ColSgnFillFileName = m.ColSgnFillFileName = base; break;
    case 2: c.ColPntFileName = m.ColPntFileName = base; break;
    case 3: c.ColAspFileName = m.ColAspFileName = base; break;
    case 4: c.ColNakFileName = m.ColNakFileName = base; break;
    case 5: c.ColNakFillFileName = m.ColNakFillFileName = base; break;
    default: return;
  }
  // Reads every table of the current names; the aspect colours rebuild the aspect index.
  LoadColourFiles();
}

// The name becomes current only when its file could be read, so the name in force always says
// which selection is in force.
void ReadSelection(const std::string& path, const std::string& name, PointSelection& selection,
                   std::string& file_name) {
  bool failed = false;
  ReadPointFile(path, selection, true, failed);
  if (!failed) file_name = name;
}

// A chart's own point selection (the chart id is the negated sub-kind): the chart keeps the name
// and its slot is stored again; the program's selection is not touched.
void ApplyChartPointFile(int chart_id, const std::string& base) {
  // A chart that no longer exists must not take over (and clear) a list slot.
  if (chart_id <= 0 || chart_id > LastChartId()) return;
  const int slot = GetChartSlot(chart_id);
  if (!IsValidSlot(slot) || ChartTable(slot).ChartId != chart_id) return;
  // The general selection chosen for the chart makes it follow that selection again: it keeps no
  // name of its own (a long general name cut to the chart's field would name no file).
  ChartTable(slot).SelectionName =
      base == PointSelections().PointFileName ? std::string() : Utf8Left(base, kSelectionNameWidth);
  CallSaveChartSlot(slot, 1, 1);
}

void ApplyPointFile(int sub_kind, const std::string& base, const std::string& extension) {
  MainSettingsRecord& m = MainSettings();
  PointSelectionState& p = PointSelections();
  const std::string path = FolderPath(kFolderPointsColors) + base + extension;
  if (sub_kind < 0) {
    ApplyChartPointFile(-sub_kind, base);
  } else if (sub_kind <= 1 || sub_kind == 8) {
    // Reads the file into the selection in force.
    if (sub_kind == 0) ReadSelection(path, base, p.DisplayedPoints, p.PointFileName);
    if (sub_kind == 1) ReadSelection(path, base, p.AspectedPoints, p.AspPntFileName);
    if (sub_kind == 8) ReadSelection(path, base, p.TransitingPoints, p.WheelTransitFileName);
    if (sub_kind == 0) m.PointFileName = p.PointFileName;
    if (sub_kind == 1) m.AspPntFileName = p.AspPntFileName;
    if (sub_kind == 8) m.WheelTransitFileName = p.WheelTransitFileName;
  } else if (sub_kind >= 2 && sub_kind <= 7) {
    DynamicPointFileNames& d = DynamicPointFiles();
    std::string* const names[] = {&d.Transiting, &d.Progressing, &d.Radix,
                                  &d.ExtraTransiting, &d.ExtraProgressing, &d.ExtraRadix};
    *names[sub_kind - 2] = base;
  } else if (sub_kind == 9) {
    m.PatternPointsFileName = base;
  }
}

}  // namespace

void ApplySettingsFileChoices(const std::string& user_points_in_force) {
  const MainSettingsRecord& m = MainSettings();
  CurrentColourSettings& c = CurrentColours();
  const bool colours_changed = c.ColSgnFileName != m.ColSgnFileName || c.ColSgnFillFileName != m.ColSgnFillFileName ||
                               c.ColPntFileName != m.ColPntFileName || c.ColAspFileName != m.ColAspFileName ||
                               c.ColNakFileName != m.ColNakFileName || c.ColNakFillFileName != m.ColNakFillFileName;
  if (colours_changed) {
    c.ColSgnFileName = m.ColSgnFileName;
    c.ColSgnFillFileName = m.ColSgnFillFileName;
    c.ColPntFileName = m.ColPntFileName;
    c.ColAspFileName = m.ColAspFileName;
    c.ColNakFileName = m.ColNakFileName;
    c.ColNakFillFileName = m.ColNakFillFileName;
    LoadColourFiles();
  }
  // As at start-up.
  CurrentDesignDefaults().WheelFile = m.WheelFile;
  CurrentDesignDefaults().DialFile = m.DialFile;
  if (user_points_in_force != m.UDPFileName) {
    PointSelections().UDPFileName = m.UDPFileName;
    ReloadUserDefinedPoints();
  }
}

void FollowRenamedUserFile(int kind, const std::string& folder, const std::string& old_base,
                           const std::string& new_base) {
  if (old_base.empty() || old_base == new_base) return;
  auto same_folder = [](std::string a, std::string b) {
    while (!a.empty() && a.back() == '/') a.pop_back();
    while (!b.empty() && b.back() == '/') b.pop_back();
    return a == b;
  };
  if (!same_folder(folder, FileKindFolder(kind))) return;
  auto follow = [&](std::string& name) {
    if (name == old_base) name = new_base;
  };
  MainSettingsRecord& m = MainSettings();
  switch (kind) {
    case kFileKindPoints: {
      PointSelectionState& p = PointSelections();
      for (std::string* name : {&m.PointFileName, &m.AspPntFileName, &m.WheelTransitFileName, &m.PatternPointsFileName,
                                &p.PointFileName, &p.AspPntFileName, &p.WheelTransitFileName}) {
        follow(*name);
      }
      DynamicPointFileNames& d = DynamicPointFiles();
      for (std::string* name : {&d.Transiting, &d.Progressing, &d.Radix, &d.ExtraTransiting, &d.ExtraProgressing,
                                &d.ExtraRadix}) {
        follow(*name);
      }
      break;
    }
    case kFileKindColours: {
      CurrentColourSettings& c = CurrentColours();
      for (std::string* name : {&m.ColSgnFileName, &m.ColSgnFillFileName, &m.ColPntFileName, &m.ColAspFileName,
                                &m.ColNakFileName, &m.ColNakFillFileName, &c.ColSgnFileName, &c.ColSgnFillFileName,
                                &c.ColPntFileName, &c.ColAspFileName, &c.ColNakFileName, &c.ColNakFillFileName}) {
        follow(*name);
      }
      break;
    }
    case kFileKindCharts:
      follow(m.ChartFileName);
      follow(ChartSaving().ChartFileName);
      break;
    case kFileKindPlaces:
      follow(m.PlaceFileName);
      follow(CurrentPlaceFile().file_name);
      break;
    case kFileKindArabicParts: follow(m.PartsFileName); break;
    case kFileKindAsteroids:
      if (m.AstFileName == old_base) Asteroids().LastAsteroidFile.clear();
      follow(m.AstFileName);
      break;
    case kFileKindFixedStars:
      if (m.StarFileName == old_base) ExtraPointCache().StarFile.clear();
      follow(m.StarFileName);
      break;
    case kFileKindExtraBodies: follow(m.ElemFileName); break;
    case kFileKindExtraRing: follow(m.ExtraFileName); break;
    case kFileKindUserPoints:
      follow(m.UDPFileName);
      follow(PointSelections().UDPFileName);
      break;
    case kFileKindInterpretations:
      for (std::string& name : m.InterpFile) follow(name);
      break;
    default:
      break;
  }
}

std::string& ChosenFileBaseName() {
  static std::string name;
  return name;
}

DynamicPointFileNames& DynamicPointFiles() {
  static DynamicPointFileNames names;
  return names;
}
UserFileSelectRecorder& SelectRecorder() {
  static UserFileSelectRecorder recorder;
  return recorder;
}
void SetUserFileSelectRecorder(UserFileSelectRecorder recorder) { SelectRecorder() = std::move(recorder); }

void ApplyChosenUserFile(int kind, int sub_kind, const std::string& raw_folder, const std::string& raw_entry) {
  const std::string entry = TrimBlanks(raw_entry);
  if (!IsPlainFileName(entry)) return;
  std::string folder = raw_folder;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  AddRecentFolder(folder);
  const std::string full_path = folder + entry;
  const std::size_t dot = entry.rfind('.');
  const std::string base = dot == std::string::npos ? entry : entry.substr(0, dot);
  const std::string extension = dot == std::string::npos ? std::string() : entry.substr(dot);
  ChosenFileBaseName() = base;
  // The chosen file is now the current file of the kind; openers that hold no file of their own
  // (the dynamic selection's rows) read it back from there.
  CurrentFile().name = base;
  MainSettingsRecord& m = MainSettings();
  switch (kind) {
    case kFileKindPoints:
      ApplyPointFile(sub_kind, base, extension);
      break;
    case kFileKindAspects:
    case kFileKindAspectsNoLoad: {
      AspectManagerClass& manager = AspectManager();
      // Sub-kinds 1 to 3 are the star, parts and asteroid sets (a replayed step names its own).
      const int type = kind == kFileKindAspects && sub_kind >= 1 && sub_kind <= 3 ? sub_kind + 1 : 0;
      const int applied = type != 0 ? type : manager.CurrentType();
      manager.SetAspectFile(base, type, kind == kFileKindAspects && applied == kAspectFileStandard);
      break;
    }
    case kFileKindColours:
      ApplyColourFile(sub_kind, base);
      break;
    case kFileKindWheel:
      CurrentDesignDefaults().WheelFile[StyleIndex(sub_kind)] = entry;
      m.WheelFile[StyleIndex(sub_kind)] = entry;
      break;
    case kFileKindDial:
      CurrentDesignDefaults().DialFile[StyleIndex(sub_kind)] = entry;
      m.DialFile[StyleIndex(sub_kind)] = entry;
      break;
    case kFileKindInterpretations: {
      // The step names the sort its file is for (the window it was chosen in made that sort
      // current): replayed, that sort becomes current again, whatever another step left current.
      if (sub_kind < 1 || sub_kind > 12) break;
      CloseInterpFile();
      InterpFiles().CurrentInterpKind = sub_kind;
      m.InterpFile[static_cast<std::size_t>(sub_kind - 1)] = base;
      InterpFilePath();
      break;
    }
    case kFileKindCharts: {
      // A replayed step names the file by its base and the kind's first extension: the chart file
      // of that name the folder holds is the one meant, whichever of the chart formats it is.
      std::string ext = extension;
      if (!FileExists(full_path)) {
        for (const char* known : {".HYcht", ".cht", ".zvx"}) {
          const std::string found = MatchFileNameNoCase(folder + base + known);
          if (!FileExists(found)) continue;
          ext = found.substr(folder.size() + base.size());
          break;
        }
      }
      m.ChartFileName = base;
      m.ChartFileExt = ext;
      // Saving goes to the chart file now current.
      ChartSaving().ChartFileName = base;
      ChartSaving().ChartFileExt = ext;
      break;
    }
    case kFileKindPlaces:
      // The place window and the settings writer read the current place file, not the setting.
      m.PlaceFileName = CurrentPlaceFile().file_name = base;
      break;
    case kFileKindArabicParts:
      m.PartsFileName = base;
      break;
    case kFileKindAsteroids:
      m.AstFileName = base;
      // The engine reads the chosen file again before its next calculation.
      Asteroids().LastAsteroidCount = 0;
      Asteroids().LastAsteroidFile.clear();
      break;
    case kFileKindFixedStars:
      // The loaded stars are of the old file: the next chart reads the new one.
      m.StarFileName = base;
      ExtraPointCache().Stars.clear();
      ExtraPointCache().StarFile.clear();
      break;
    case kFileKindExtraBodies:
      m.ElemFileName = base;
      ExtraBodies().Count = 0;
      break;
    case kFileKindExtraRing:
      m.ExtraFileName = base;
      break;
    case kFileKindChartDialogs:
      ReturnedText() = full_path;
      break;
    case kFileKindUserPoints:
      m.UDPFileName = PointSelections().UDPFileName = base;
      // The chosen points take effect at once: the count, the selections and the listed charts.
      ReloadUserDefinedPoints();
      break;
    default:
      break;
  }
  // Select recorded as a step of the task list being recorded.
  if (SelectRecorder()) SelectRecorder()(kind, sub_kind, base);
}

}  // namespace hy
