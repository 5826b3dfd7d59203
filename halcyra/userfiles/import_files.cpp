/*
 * Brings charts, places, designs and interpretations from a folder the user chose into the current
 * user-files folders, then words the result. A chosen folder first becomes an ImportSource, in
 * which an empty path means there is nothing to take from there. RunImport works through the
 * ticked items in the order given and gathers copies, merges and skipped names in one
 * ImportCounts, which ImportFinishedText turns into the closing message. Source paths must end in
 * a slash, since file names are appended to them directly.
 */
#include "halcyra/userfiles/import_files.h"

#include <QDir>

#include <algorithm>
#include <QString>

#include "halcyra/entry/remembered_places.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/program/dynamic_setup_list.h"
#include "halcyra/program/rulerships.h"
#include "halcyra/userfiles/file_merger.h"

namespace hy {
namespace {

// CopyFolderFiles' mode for "Only import files with different names": a file the target folder
// already has stays as it is.
constexpr int kCopyNewNamesOnly = 3;

// Compares canonical paths, so links and ".." spellings of one folder count as the same. Qt gives
// an empty canonical path for a missing folder, so two missing folders would compare equal; the
// exists() test rules that out.
bool SameFolder(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  return QDir(QString::fromStdString(a)).canonicalPath() == QDir(QString::fromStdString(b)).canonicalPath() &&
         QDir(QString::fromStdString(a)).exists();
}

// Files matching `patterns` from `from` into folder-table entry `entry`; nothing when `from` is empty.
void CopyInto(const std::string& from, int entry, const std::string& patterns, int mode, ImportCounts& counts) {
  if (from.empty()) return;
  CopyFolderFiles(from, FolderPath(entry), patterns, mode, counts.files);
}

// What would go into the program data folder: shared by every user and not theirs to write.
void SkipProgramFolderCopy(const std::string& from, const std::string& patterns, ImportCounts& counts) {
  // Only looks and reports: each matching name goes into the skipped list and no file is touched.
  if (from.empty() || !FolderExists(from)) return;
  const QStringList names = QDir(QString::fromStdString(from))
                                .entryList(QString::fromStdString(patterns).split('|'), QDir::Files, QDir::Name);
  for (const QString& name : names) {
    counts.skipped.push_back(from + name.toStdString() + " (the program data folder is not written)");
  }
}

// Where the default place file lies: beside an older installation's program, or in the Places
// folder of a user-files folder (a backup of one among them); empty when neither has it.
std::string PlaceFileFolder(const ImportSource& source) {
  if (source.ProgramFolder.empty()) return {};
  // The folder's own Place0.fil wins when the Places subfolder has one too.
  if (FileExistsDir(source.ProgramFolder + "Place0.fil")) return source.ProgramFolder;
  // The subfolder names are indexed from the Charts entry, so a folder-table number must have
  // kFolderCharts subtracted first.
  const std::string places =
      JoinFolderPath(source.ProgramFolder + FolderTable().user_subfolder_names[kFolderPlaces - kFolderCharts], "/");
  return FileExistsDir(places + "Place0.fil") ? places : std::string();
}

}  // namespace

// The texts must stay in the order of ImportItem, whose values index them; a number outside 0 to 5
// gives an empty string.
const char* ImportItemText(int item) {
  static const char* const kTexts[] = {
      "Chart Files (Recommended for all users)",
      "Default Place Details (Recommended for all users)",
      "Compliments Text (Recommended for all users)",
      "Pages/Wheels/Points/Aspects/Tasks & related files (For advanced users only)",
      "Interpretation Files (For advanced users only)",
      "Other Saved Settings (For advanced users only)"};
  return item >= 0 && item < 6 ? kTexts[item] : "";
}

bool IsCurrentUserFilesFolder(const std::string& folder) {
  return SameFolder(folder, FolderPath(kFolderProgram)) || SameFolder(folder, FolderPath(kFolderUserFiles));
}

ImportSource SourceFromChosenFolder(const std::string& folder) {
  // No older installation keeps its files beside its program file here (that layout, told by the
  // program file's version, belongs to another system), so a folder is never read as one.
  ImportSource s;
  if (folder.empty()) return s;
  // "loose" and "loose/" both become "loose/", ready for the names added below.
  const std::string root = JoinFolderPath(folder, "/");
  s.ProgramFolder = root;
  s.SettingsFolder = root + "Settings/";
  // The Settings subfolder alone decides how the folder is read. Without it only the charts and
  // program paths stay set, so "loose/" yields ChartsFolder "loose/" and nothing for the designs'
  // own folders.
  if (FolderExists(s.SettingsFolder)) {
    s.AlmutensFolder = root + "Almutens & Dignities/";
    s.AspectsFolder = root + "Aspects/";
    s.ChartsFolder = root + "Charts/";
    s.InterpsFolder = root + "Interpretations/";
    s.PagesFolder = root + "Pages/";
    s.PointsFolder = root + "Points & Colors/";
    s.TasksFolder = root + "Tasks/";
    s.WheelsFolder = root + "Wheels & Dials/";
  } else {
    s.SettingsFolder.clear();
    s.ChartsFolder = root;
  }
  // Works through pointers so that clearing reaches the fields of s itself. A design folder
  // missing from the source thus ends up empty, and CopyInto passes over it.
  for (std::string* field : {&s.ProgramFolder, &s.SettingsFolder, &s.AlmutensFolder, &s.AspectsFolder,
                             &s.ChartsFolder, &s.InterpsFolder, &s.PagesFolder, &s.PointsFolder, &s.TasksFolder,
                             &s.WheelsFolder}) {
    if (!field->empty() && !FolderExists(*field)) field->clear();
  }
  return s;
}

ImportCounts RunImport(const ImportSource& source, const std::vector<int>& items, int mode, bool merge) {
  ImportCounts counts;
  for (int item : items) {
    switch (item) {
      case kImportCharts:
        // A chart file the Charts folder already has is never overwritten; merging brings in
        // only the charts it lacks.
        CopyInto(source.ChartsFolder, kFolderCharts, "*.cht|*.chm|*.HYcht", kCopyNewNamesOnly, counts);
        // Runs after the copy, so files just copied are met again: with A and B in the source and
        // only A here, B is copied, then both are considered, and B adds no charts because its
        // copy already holds them. The empty test is needed because this call doesn't go through
        // CopyInto.
        if (merge && !source.ChartsFolder.empty()) {
          FileMerger merger;
          std::vector<std::string> not_merged;
          merger.MergeChartFiles(source.ChartsFolder, FolderPath(kFolderCharts), counts.considered, counts.merged,
                                 &not_merged);
          for (const std::string& name : not_merged) counts.skipped.push_back(name + " (not merged)");
        }
        break;
      case kImportPlace:
        // Always overwrites, whatever same-name mode was chosen. The remembered places are cleared
        // only once the copy has been made, and stay untouched when the source has no place file.
        if (const std::string from = PlaceFileFolder(source); !from.empty()) {
          CopyInto(from, kFolderPlaces, "Place0.fil", kCopyOverwrite, counts);
          ClearRememberedPlaces(0);
          ClearRememberedPlaces(1);
          LoadSavePlaceList(0, false);
        }
        break;
      case kImportCompliments:
        break;  // settings keys come only from an older installation's settings file
      case kImportDesigns:
        CopyInto(source.PagesFolder, kFolderPages, "*.pag", mode, counts);
        CopyInto(source.WheelsFolder, kFolderWheelsDials, "*.wh*", mode, counts);
        CopyInto(source.WheelsFolder, kFolderWheelsDials, "*.di*", mode, counts);
        CopyInto(source.AspectsFolder, kFolderAspects, "*.asp", mode, counts);
        CopyInto(source.PointsFolder, kFolderPointsColors, "*.pts|*.erp|*.trp|*.etp|*.prp|*.epp|*.adp", mode, counts);
        CopyInto(source.PointsFolder, kFolderPointsColors, "*.cpt|*.csg|*.cas", mode, counts);
        CopyInto(source.PointsFolder, kFolderPointsColors, "*.fst", mode, counts);
        CopyInto(source.PointsFolder, kFolderPointsColors, "*.ast", mode, counts);
        // An empty ProgramFolder must be caught here: joined with "asteroid/" it would no longer
        // be empty and would name a path relative to the working directory.
        if (!source.ProgramFolder.empty()) SkipProgramFolderCopy(source.ProgramFolder + "asteroid/", "*.elm", counts);
        CopyInto(source.PointsFolder, kFolderPointsColors, "*.dat", mode, counts);
        CopyInto(source.AlmutensFolder, kFolderAlmutensDignities, "*.alm", mode, counts);
        SkipProgramFolderCopy(source.ProgramFolder, "*.alm", counts);
        CopyInto(source.PointsFolder, kFolderPointsColors, "*.arp", mode, counts);
        CopyInto(source.PointsFolder, kFolderPointsColors, "*.pte", mode, counts);
        CopyInto(source.TasksFolder, kFolderTasks, "*.tsk", mode, counts);
        CopyInto(source.SettingsFolder, kFolderSettings, "*.HYcri", mode, counts);
        // The chosen mode doesn't apply to this file or to the rulerships and setup files below.
        // Loading follows the copy so that the program works with the imported file without a
        // restart.
        if (!source.ProgramFolder.empty() && FileExistsDir(source.ProgramFolder + "Weights.fil")) {
          CopyInto(source.ProgramFolder, kFolderSettings, "Weights.fil", kCopyKeepOldAsNumbered, counts);
          LoadWeightsFile();
        }
        if (!source.ProgramFolder.empty() && FileExistsDir(source.ProgramFolder + "Rulers2.fil")) {
          CopyInto(source.ProgramFolder, kFolderSettings, "Rulers2.fil", kCopyKeepOldAsNumbered, counts);
          LoadRulerships();
        }
        CopyInto(source.SettingsFolder, kFolderSettings, "dynsetup.fil|ephsetup.fil", kCopyKeepOldAsNumbered, counts);
        // Set whenever designs are imported, even if no setup file came across.
        DynamicSetupListStale() = true;
        break;
      case kImportInterps:
        CopyInto(source.InterpsFolder, kFolderInterpretations, "*.int", mode, counts);
        break;
      // kImportOtherSettings ends here as well, so ticking it copies nothing.
      default:
        break;
    }
  }
  return counts;
}

std::string ImportFinishedText(const ImportCounts& counts, bool merge) {
  std::string text = "Import finished.\r\n\r\n" + std::to_string(counts.files) + " files were imported.\r\n\r\n" +
                     std::to_string(counts.settings) + " settings were imported.";
  if (merge) {
    text += "\r\n\r\n" + std::to_string(counts.considered) + " files were considered for merge, bringing in " +
            std::to_string(counts.merged) + " merged charts.";
  }
  if (!counts.skipped.empty()) {
    text += "\r\n\r\nNot imported:";
    // Keeps the message to a readable length: 18 skipped files give 15 names and "... and 3 more",
    // while exactly 15 give no such line.
    const std::size_t shown = std::min<std::size_t>(counts.skipped.size(), 15);
    for (std::size_t i = 0; i < shown; ++i) text += "\r\n" + counts.skipped[i];
    if (shown < counts.skipped.size()) text += "\r\n... and " + std::to_string(counts.skipped.size() - shown) + " more";
  }
  return text;
}

}  // namespace hy
