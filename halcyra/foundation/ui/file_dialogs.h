#pragma once
// The system file dialogs the file services show.
#include <cstdint>
#include <string>

class QWidget;

namespace hy {

// "Save Image to File As...": starts in the Reports & Graphics folder with the name given the
// extension of the current image-output format; asks before overwriting and refuses read-only
// files. On a choice `name` becomes the chosen path and the folder is remembered for next time;
// Cancel sets `cancelled` and leaves `name` as it was.
void SaveImageDialog(QWidget* parent, std::string& name, bool& cancelled);

// "Select Graphic...": picks a picture file. Starts at `file_name` when it is set, else in the
// Reports & Graphics folder; `more_types` offers icons too. On a choice `file_name` becomes the
// chosen path and true is returned; Cancel returns false and leaves it as it was.
bool SelectBackgroundGraphic(QWidget* parent, std::string& file_name, bool more_types);

// A save dialog titled `caption`, starting in `folder` with `name` proposed (a `name` with a
// folder of its own starts there instead). `filters` are Qt name filters joined by ";;"; a name
// typed without an extension takes the first extension of the filter chosen when the dialog
// closes, unless `add_extension` is false: then it is used as typed. `chosen_filter`, when given,
// names the filter to start with and receives the one chosen. The chosen path, or empty on Cancel.
std::string AskSaveFileName(QWidget* parent, const std::string& caption, const std::string& folder,
                            const std::string& name, const std::string& filters,
                            std::string* chosen_filter = nullptr, bool confirm_overwrite = true,
                            bool add_extension = true);

// The first extension a name filter offers ("Text (*.txt *.asc)" gives "txt"); empty for "*".
std::string FirstFilterExtension(const std::string& filter);

// The folder picker: the chosen folder, or empty when cancelled. `root_folder` is a shell folder
// number (GetSpecialFolder) to start in; `flags` are kept for callers and not used.
std::string BrowseForFolder(QWidget* owner, const std::string& title, std::int32_t flags, int root_folder,
                            bool allow_new_folder);

}  // namespace hy
