/*
 * Turns a property's value kind and present value into the settings of a file dialog, and turns
 * the path chosen there into the shorter name to store. Both functions ask StandardFolder for the
 * kind's folder, so the folder a dialog falls back to is the same one PropertyFileName strips
 * again. A kind added to one switch has to be considered in the other.
 */
#include "plattera/page/property_files.h"

#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/text_utils.h"
#include "plattera/page/property_catalog.h"

namespace hy {
namespace {

// Kinds without a case of their own, such as points, star and parts files, share the points and
// colors folder.
int StandardFolder(int kind) {
  switch (kind) {
    case kKindWheelFile: return kFolderWheelsDials;
    case kKindAspectsFile: return kFolderAspects;
    case kKindGraphicFile: return kFolderPages;
    case kKindDignityFile: return kFolderAlmutensDignities;
    default: return kFolderPointsColors;
  }
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

PropertyFileDialog PropertyFileDialogFor(int kind, const std::string& property_name, const std::string& current,
                                         int num_charts) {
  PropertyFileDialog d;
  d.Title = "Select " + TrimBlanks(property_name);
  auto simple = [&](const std::string& label, const std::string& pattern) {
    d.Pattern = pattern;
    d.Filter = label + " (" + pattern + ")";
  };
  switch (kind) {
    // The chart count is part of the extension: 2 charts give the filter "Wheel Files (*.wh2)".
    case kKindWheelFile: simple("Wheel Files", "*.wh" + std::to_string(num_charts)); break;
    case kKindPointsFile: simple("Points Files", "*.pts"); break;
    case kKindAspectsFile: simple("Aspect Files", "*.asp"); break;
    case kKindGraphicFile:
      d.Filter = "All Graphics Files (*.bmp *.rle *.wmf *.emf *.jpg *.jpeg *.ico);;Bitmaps (*.bmp);;Metafiles (*.wmf);;"
                 "JPEG (*.jpg *.jpeg)";
      break;
    case kKindDignityFile: simple("Dignity/Almuten Files", "*.alm"); break;
    case kKindStarFile: simple("Fixed Star Files", "*.fst"); break;
    case kKindPartsFile: simple("Arabic Part Files", "*.arp"); break;
    case kKindAsteroidFile: simple("Asteroid Files", "*.ast"); break;
    case kKindBodiesFile: simple("Body Element Files", "*.dat"); break;
    case kKindExtraRingFile: simple("Extra Ring Files", "*.pte"); break;
    default: break;
  }
  const std::string folder = FolderOf(current);
  // A stored name without a folder stands for a file in the standard folder, so the dialog starts
  // there.
  d.Folder = folder.empty() ? JoinFolderPath(FolderPath(StandardFolder(kind)), "") : folder;
  if (kind == kKindGraphicFile) {
    const std::string name = TrimBlanks(current);
    const std::size_t slash = name.find_last_of('/');
    d.Name = slash == std::string::npos ? name : name.substr(slash + 1);
  }
  return d;
}

std::string PropertyFileName(int kind, const std::string& chosen_path) {
  std::string name = TrimBlanks(chosen_path);
  const std::string standard = JoinFolderPath(FolderPath(StandardFolder(kind)), "");
  // Only files directly in the folder match; one in a subfolder keeps its whole path. The added 1
  // skips the slash after the folder.
  if (!standard.empty() && FolderOf(name) == standard) name = name.substr(standard.size() + 1);
  if (kind != kKindGraphicFile) {
    const std::size_t slash = name.find_last_of('/');
    const std::size_t dot = name.find_last_of('.');
    // In "my.charts/uni" the last dot is at 2 and the name starts at 10, so nothing is cut.
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    // A dot that starts the file name (a hidden file) is no extension.
    if (dot != std::string::npos && dot > start) name.erase(dot);
  }
  return name;
}

}  // namespace hy
