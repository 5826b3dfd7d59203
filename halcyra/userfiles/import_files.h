#pragma once
// Import of charts and settings from another user-files folder. No older installation exists on
// this system, so the one source is a folder the user chooses ("Other location..."): its files are
// copied, never its settings keys; files meant for the program data folder (which the user cannot
// write) are reported as skipped.
#include <cstdint>
#include <string>
#include <vector>

namespace hy {

struct ImportSource {
  int Version = 0;
  std::string Caption = "Other location...";
  std::string ProgramFolder;
  std::string SettingsFolder;
  std::string AlmutensFolder;
  std::string AspectsFolder;
  std::string ChartsFolder;
  std::string InterpsFolder;
  std::string PagesFolder;
  std::string PointsFolder;
  std::string TasksFolder;
  std::string WheelsFolder;
};

// Import items (the dialog's item numbers).
enum ImportItem : int {
  kImportCharts = 0,
  kImportPlace = 1,
  kImportCompliments = 2,
  kImportDesigns = 3,
  kImportInterps = 4,
  kImportOtherSettings = 5,
};
// "Chart Files (Recommended for all users)" and the rest.
const char* ImportItemText(int item);

// True when `folder` is the program data folder or the current user-files folder.
bool IsCurrentUserFilesFolder(const std::string& folder);
// A chosen folder as a source: a user-files folder (with a "Settings" subfolder) gives every
// subfolder; any other folder is taken as a folder of chart files. Folders that do not exist are
// left empty.
ImportSource SourceFromChosenFolder(const std::string& folder);

struct ImportCounts {
  std::int32_t files = 0;
  std::int32_t settings = 0;
  std::int64_t considered = 0;
  std::int64_t merged = 0;
  std::vector<std::string> skipped;  // what could not be brought in, and why
};
// Runs the import of the ticked items with the same-name mode (CopyClashMode, 3 for "only files
// with different names") and chart merging on or off.
ImportCounts RunImport(const ImportSource& source, const std::vector<int>& items, int same_name_mode, bool merge);
// "Import finished." and the counts (the merge line only with merging on), then the skipped files.
std::string ImportFinishedText(const ImportCounts& counts, bool merge);

}  // namespace hy
