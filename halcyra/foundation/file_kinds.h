#pragma once
// The kinds of user data files: their descriptions, extensions and home folders.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace hy {

// File kinds (`FileKind` codes) as the file-management window and the task steps use them.
enum FileKindCode : int {
  kFileKindPoints = 0,
  kFileKindAspects = 1,
  kFileKindColours = 2,
  kFileKindWheel = 3,
  kFileKindDial = 4,
  kFileKindPage = 5,
  kFileKindInterpretations = 6,
  kFileKindCharts = 7,
  kFileKindPlaces = 8,
  kFileKindArabicParts = 9,
  kFileKindAsteroids = 10,
  kFileKindFixedStars = 11,
  kFileKindExtraBodies = 12,
  kFileKindExtraRing = 13,
  kFileKindChartDialogs = 14,
  kFileKindAspectsNoLoad = 15,
  kFileKindUserPoints = 16,
};

// Description and extension (with its dot) of a kind and sub-kind. A kind or sub-kind that the
// table does not know leaves the outputs as they were (kinds 1/15 and 14 still set the extension).
void GetFileTypeInfo(int kind, int sub_kind, std::string& description, std::string& extension);

// The `FolderTable` entry that holds files of a kind, or -1 when the kind has none. Kind 6 is
// entry 14 here; the "InterpPath" setting that may replace it is applied by FileKindFolder.
int FileKindFolderEntry(int kind);

// The folder (ending in '/') whose files the file-management window lists for a kind; empty for an
// unknown kind.
std::string FileKindFolder(int kind);

// The file pattern of a kind's list ("*.pts"; chart kinds also list the other chart-file forms).
std::string FileKindPattern(int kind, const std::string& extension);

// The kind, sub-kind, file name and extension the file-management window was last set up for.
struct CurrentFileSelection {
  std::int32_t kind = 0;      // CurrentFileKind
  std::int16_t sub_kind = 0;  // CurrentFileSubKind
  std::string name;           // CurrentFileName
  std::string extension;      // CurrentFileExt
};
CurrentFileSelection& CurrentFile();
void ResetCurrentFile();

// A window that lists the files of one folder and pattern: the file-management window and the
// other file-selection windows, as the file services drive them.
class FileListWindow {
 public:
  virtual ~FileListWindow() = default;
  // The caption label that names the kind of file listed.
  virtual void SetFileTypeCaption(const std::string& description) = 0;
  // The folder (ending in '/') and the patterns (separated by ';') of the list.
  virtual void SetFolder(const std::string& folder) = 0;
  virtual void SetPattern(const std::string& pattern) = 0;
  // The listed file names, in list order.
  virtual std::vector<std::string> FileNames() const = 0;
  virtual int SelectedIndex() const = 0;  // -1 when nothing is selected
  virtual void SetSelectedIndex(int index) = 0;
  virtual void ShowModal() = 0;
  // Reads the folder again (a file was written into it while the window was open).
  virtual void RereadFiles() {}
};

// The file-management window, registered by the window that provides it; without one, SetupFileList
// only records the current selection.
void SetFileManagerWindow(std::function<FileListWindow*()> provider);
// The window last set up (the current file window); null before the first set-up.
FileListWindow* CurrentFileWindow();

// Selects the first entry equal to name + extension (trailing blanks removed, case ignored); when
// none matches and nothing is selected, the first entry of a non-empty list.
void SelectFileInList(FileListWindow& window, const std::string& name, const std::string& extension);
// Sets up the file-management window for a kind and shows it modally. `select_extension` is the
// extension of the file to select; empty means the kind's own.
void SetupFileList(int kind, const std::string& name, int sub_kind, const std::string& select_extension);
// The same on a given window; the current sub-kind is left as it was.
void SetupFileListFromForm(FileListWindow& window, int kind, const std::string& name, int sub_kind);

}  // namespace hy
