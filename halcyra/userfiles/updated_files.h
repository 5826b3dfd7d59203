#pragma once
// Updated distributed files: a release that changes shipped user files ships a list of them
// ("Updates9<d>.ini" in the shipped Settings defaults). Once per list the user is offered the
// changed files; new files are copied as well. A copy that fails is named and offered again at the
// next start: the list is retired only when every file it names arrived (or the user said No).
#include <string>
#include <vector>

namespace hy {

// The list's name is chosen at start-up (FindUpdatesListDigit, UpdatedFilesListName).

// One entry of the list: "Charts\Ada.HYcht" split into its category and file name, with the shipped
// source and the user's destination (both empty when the entry cannot be placed: an unknown
// category, or a file name that is not plain).
struct UpdatedFileEntry {
  std::string text;
  std::string source;
  std::string destination;
};
UpdatedFileEntry ResolveUpdatedFileEntry(const std::string& text);

struct UpdatedFilesList {
  std::vector<std::string> new_files;      // section "New"
  std::vector<std::string> updated_files;  // section "Updated"
};
UpdatedFilesList ReadUpdatedFilesList(const std::string& path);
// The user's copy of the list in the Settings folder.
std::string UserUpdatedFilesListPath();

// What the main window's activation does before it offers the list: nothing once the list is
// retired; otherwise a brand-new tree retires it unasked, and a missing user copy is fetched from
// the shipped defaults. True when the list is now there to be offered.
bool PrepareUpdatedFilesList();

// Copies the entries (replacing the user's files); the entries that could not be copied, each with
// the reason, come back in `failed`.
void CopyUpdatedFiles(const std::vector<std::string>& entries, std::vector<std::string>& failed,
                      std::vector<std::string>* reasons = nullptr);
// Answers the list: with nothing failed it is retired; otherwise it is rewritten to hold only the
// failed entries (as updated files), to be offered again at the next start.
bool AnswerUpdatedFilesList(const std::vector<std::string>& failed);

}  // namespace hy
