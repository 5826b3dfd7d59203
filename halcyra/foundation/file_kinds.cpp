#include "halcyra/foundation/file_kinds.h"
#include "halcyra/foundation/file_manager_presence.h"

#include <cctype>
#include <iterator>

#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"

namespace hy {
namespace {

const char* const kPointDescriptions[] = {
    "Displayed Points",         "Aspected Points",           "Transiting Points",
    "Progressing Points",       "Radix Points",              "Extra Transiting Points",
    "Extra Progressing Points", "Extra Radix Points",        "Displayed Transiting Points",
    "Aspect Pattern Points"};
const char* const kPointExtensions[] = {".pts", ".adp", ".trp", ".prp", ".pts",
                                        ".etp", ".epp", ".erp", ".trp", ".pts"};

const char* const kAspectDescriptions[] = {"Aspect Set",          "Fixed Star Aspect Set", "Arabic Part Aspect Set",
                                           "Asteroid Aspect Set", "Transiting Aspect Set", "Progressing Aspect Set",
                                           "Eclipse Aspect Set"};

const char* const kColourDescriptions[] = {"Sign Colors",  "Sign Fill Colors", "Point Colors",
                                           "Aspect Colors", "Nakshatra Colors", "Nakshatra Fill Colors"};
const char* const kColourExtensions[] = {".csg", ".csg", ".cpt", ".cas", ".cnk", ".cnk"};

const char* const kChartDialogDescriptions[] = {"Save Chart/s To...", "Copy Chart/s To...", "Import Events From...",
                                                "Export Events To..."};

template <typename Array>
bool InTable(const Array& table, int index) {
  return index >= 0 && index < static_cast<int>(std::size(table));
}

// Wheel and dial designs number their extensions 1 to 5; anything else is design 1.
std::string DesignExtension(const char* stem, int sub_kind) {
  const int n = (sub_kind >= 1 && sub_kind <= 5) ? sub_kind : 1;
  return std::string(stem) + std::to_string(n);
}

std::string TrimTrailingBlanks(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  return text;
}

std::function<FileListWindow*()>& FileManagerProvider() {
  static std::function<FileListWindow*()> provider;
  return provider;
}

FileListWindow*& CurrentWindow() {
  static FileListWindow* window = nullptr;
  return window;
}

// Fills a window's caption and list and selects the file; shared by both set-ups.
void PrepareWindow(FileListWindow& window, int kind, const std::string& description, const std::string& extension,
                   const std::string& name, const std::string& select_extension) {
  window.SetFileTypeCaption(description);
  window.SetFolder(FileKindFolder(kind));
  window.SetPattern(FileKindPattern(kind, extension));
  CurrentWindow() = &window;
  SelectFileInList(window, name, select_extension.empty() ? extension : select_extension);
}

}  // namespace

void GetFileTypeInfo(int kind, int sub_kind, std::string& description, std::string& extension) {
  switch (kind) {
    case kFileKindPoints:
      if (sub_kind < 0) {
        description = "Current Chart's Displayed Points";
        extension = ".pts";
      } else if (InTable(kPointDescriptions, sub_kind)) {
        description = kPointDescriptions[sub_kind];
        extension = kPointExtensions[sub_kind];
      }
      return;
    case kFileKindAspects:
    case kFileKindAspectsNoLoad:
      if (InTable(kAspectDescriptions, sub_kind)) description = kAspectDescriptions[sub_kind];
      extension = ".asp";
      return;
    case kFileKindColours:
      if (InTable(kColourDescriptions, sub_kind)) {
        description = kColourDescriptions[sub_kind];
        extension = kColourExtensions[sub_kind];
      }
      return;
    case kFileKindWheel:
      description = "Wheel Design";
      extension = DesignExtension(".wh", sub_kind);
      return;
    case kFileKindDial:
      description = "Dial Design";
      extension = DesignExtension(".di", sub_kind);
      return;
    case kFileKindPage: description = "Page Layout"; extension = ".pag"; return;
    case kFileKindInterpretations: description = "Interpretations"; extension = ".int"; return;
    case kFileKindCharts: description = "Charts"; extension = ".cht"; return;
    case kFileKindPlaces: description = "Places"; extension = ".plc"; return;
    case kFileKindArabicParts: description = "Arabic Parts"; extension = ".arp"; return;
    case kFileKindAsteroids: description = "Asteroids"; extension = ".ast"; return;
    case kFileKindFixedStars: description = "Fixed Stars"; extension = ".fst"; return;
    case kFileKindExtraBodies: description = "Extra Bodies"; extension = ".dat"; return;
    case kFileKindExtraRing: description = "Extra Ring Points"; extension = ".pte"; return;
    case kFileKindChartDialogs:
      if (InTable(kChartDialogDescriptions, sub_kind)) description = kChartDialogDescriptions[sub_kind];
      extension = ".cht";
      return;
    case kFileKindUserPoints: description = "User-Defined Points"; extension = ".ptu"; return;
    default:
      return;
  }
}

int FileKindFolderEntry(int kind) {
  switch (kind) {
    case kFileKindCharts:
    case kFileKindChartDialogs:
      return 7;
    case kFileKindPoints:
    case kFileKindColours:
    case kFileKindArabicParts:
    case kFileKindAsteroids:
    case kFileKindFixedStars:
    case kFileKindExtraBodies:
    case kFileKindExtraRing:
    case kFileKindUserPoints:
      return 9;
    case kFileKindAspects:
    case kFileKindAspectsNoLoad:
      return 8;
    case kFileKindWheel:
    case kFileKindDial:
      return 11;
    case kFileKindPage:
      return 10;
    case kFileKindInterpretations:
      return 14;
    case kFileKindPlaces:
      return 15;
    default:
      return -1;
  }
}

std::string FileKindPattern(int kind, const std::string& extension) {
  std::string pattern = "*" + extension;
  if (kind == kFileKindCharts || kind == kFileKindChartDialogs) pattern += ";*.HYcht;*.zvx";
  return pattern;
}

std::string FileKindFolder(int kind) {
  if (kind == kFileKindInterpretations) {
    const std::string interp = ReadIniString("Halcyra", "InterpPath", "");
    if (!interp.empty()) return JoinFolderPath(interp, "/");
  }
  const int entry = FileKindFolderEntry(kind);
  return entry < 0 ? std::string() : FolderPath(entry);
}

CurrentFileSelection& CurrentFile() {
  static CurrentFileSelection current;
  return current;
}

void ResetCurrentFile() {
  CurrentFile() = CurrentFileSelection();
  CurrentWindow() = nullptr;
  FileManagerProvider() = nullptr;
}

void SetFileManagerWindow(std::function<FileListWindow*()> provider) { FileManagerProvider() = std::move(provider); }

FileListWindow* CurrentFileWindow() { return CurrentWindow(); }

void SelectFileInList(FileListWindow& window, const std::string& name, const std::string& extension) {
  const std::string wanted = TrimTrailingBlanks(name + extension);
  const std::vector<std::string> names = window.FileNames();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (AsciiEqualNoCase(TrimTrailingBlanks(names[i]), wanted)) {
      window.SetSelectedIndex(static_cast<int>(i));
      return;
    }
  }
  if (window.SelectedIndex() < 0 && !names.empty()) window.SetSelectedIndex(0);
}

bool HasFileManagerWindow() { return static_cast<bool>(FileManagerProvider()); }

void SetupFileList(int kind, const std::string& name, int sub_kind, const std::string& select_extension) {
  std::string description;
  std::string extension;
  GetFileTypeInfo(kind, sub_kind, description, extension);
  CurrentFileSelection& current = CurrentFile();
  current.sub_kind = static_cast<std::int16_t>(sub_kind);
  current.kind = kind;
  current.name = name;
  current.extension = extension;

  FileListWindow* window = FileManagerProvider() ? FileManagerProvider()() : nullptr;
  if (!window) return;
  PrepareWindow(*window, kind, description, extension, name, select_extension);
  window->ShowModal();
}

void SetupFileListFromForm(FileListWindow& window, int kind, const std::string& name, int sub_kind) {
  std::string description;
  std::string extension;
  GetFileTypeInfo(kind, sub_kind, description, extension);
  CurrentFileSelection& current = CurrentFile();
  current.kind = kind;
  current.name = name;
  current.extension = extension;
  PrepareWindow(window, kind, description, extension, name, std::string());
  window.ShowModal();
}

}  // namespace hy
