#pragma once
// What the file-management window does to the user's own files: names checked, files copied,
// renamed, deleted and created. Every change is made so that a failure loses no file.
#include <string>

#include "halcyra/foundation/plain_file_name.h"

namespace hy {

// Chart kinds carry a comments file beside each chart file (same path, ".chm").
bool IsChartFileKind(int kind);
std::string CommentsFilePath(const std::string& chart_path);

// The target of a Copy or Rename, chosen in the save dialog in any folder: the kind's extension is
// added to a name without one while the file's own filter is in use ("*.*" keeps the name as
// typed); a base name longer than `max_length` is refused.
enum class TargetName { kOk, kBlank, kTooLong };
TargetName CheckTargetPath(const std::string& chosen, const std::string& extension, bool own_filter, int max_length,
                           std::string& path);

// Copies `source` to `target` through a temporary file beside the target, which replaces the target
// only once it is complete: a failed copy leaves both files as they were. False with `error`.
bool CopyUserFile(const std::string& source, const std::string& target, std::string& error);
// Renames `source` to `target`, replacing an existing target in one step.
bool RenameUserFile(const std::string& source, const std::string& target, std::string& error);
// The file and, for chart kinds, its comments file (when there is one) copied or renamed; the
// comments file follows only after the chart file succeeded.
bool CopyOrRenameWithComments(bool copy, int kind, const std::string& source, const std::string& target,
                              std::string& error);
// Deletes the file and, for chart kinds, then its comments file.
bool DeleteUserFile(int kind, const std::string& path, std::string& error);

// The one-line description shown for a file of a kind, or "(No description found)".
std::string UserFileDescription(int kind, const std::string& path);

// The new-file window's checks and the file it creates.
enum class NewFileName { kOk, kBlank, kNotPlain, kDuplicate, kTooLong };
// The extension of a new file of a kind (chart kinds: the current chart-file form).
std::string NewFileExtension(int kind, const std::string& kind_extension);
NewFileName CheckNewFileName(const std::string& folder, const std::string& typed, const std::string& extension,
                             std::string& path);
// Writes the initial content of a new file of the kind (the editors that follow are the window's).
// Kinds whose creation opens an editor are written by their own routines (point, aspect, colour
// and asteroid files) and are not handled here.
bool WriteEmptyUserFile(int kind, const std::string& path, std::string& error);

// The recently used folders (most recent first, each ending in '/', at most 10).
void AddRecentFolder(const std::string& folder);

}  // namespace hy
