#pragma once
// What Select in the file-management window does: the chosen file becomes the program's current
// file of its kind and is loaded where that kind is kept, so callers only redraw afterwards.
#include <functional>
#include <string>

#include "halcyra/foundation/chart_destination.h"

namespace hy {

// Applies the file `entry` (name with extension) of `folder` for the kind and sub-kind the window
// was opened with. Names that are not plain file names are refused (nothing changes).
void ApplyChosenUserFile(int kind, int sub_kind, const std::string& folder, const std::string& entry);

// After the settings were read again (a task's Restore Settings): the files they name become the
// files in force again where a copy of the name is kept apart from the settings (colour files,
// wheel and dial designs, user-defined points). `user_points_in_force`: the user-defined points
// file loaded before the read (the read puts the new name in place without loading the file).
void ApplySettingsFileChoices(const std::string& user_points_in_force);

// A file of the kind renamed to another letter case of its name (`old_base` to `new_base`, both
// without extension, in `folder`): every setting that named it names it as it is now spelt, so the
// file in use stays in use. Settings name the files of their kind's folder; a rename elsewhere
// changes none.
void FollowRenamedUserFile(int kind, const std::string& folder, const std::string& old_base,
                           const std::string& new_base);

// The base name last chosen (`FileBaseName`). A chart destination (kind 14) hands its full path
// back through ReturnedText (chart_destination.h).
std::string& ChosenFileBaseName();

// The dynamic reports' current point files (base names): transiting, progressing and radix points
// (sub-kinds 2, 3, 4) and their extra points (5, 6, 7).
struct DynamicPointFileNames {
  std::string Transiting, Progressing, Radix;
  std::string ExtraTransiting, ExtraProgressing, ExtraRadix;
};
DynamicPointFileNames& DynamicPointFiles();
// Task recording of a Select: the kind, sub-kind and base name applied. Unset, nothing is recorded.
using UserFileSelectRecorder = std::function<void(int kind, int sub_kind, const std::string& base_name)>;
void SetUserFileSelectRecorder(UserFileSelectRecorder recorder);
UserFileSelectRecorder& SelectRecorder();

}  // namespace hy
