/*
 * Carries out an updated-files list: it takes each entry from the shipped defaults to the user's
 * own folder and keeps on disk what is still to be done. PrepareUpdatedFilesList puts the list in
 * the Settings folder, ReadUpdatedFilesList splits it into entries, CopyUpdatedFiles resolves and
 * copies them, and AnswerUpdatedFilesList turns the failures into a retired or a shorter list.
 * Nothing is remembered in memory between these calls.
 */
#include "halcyra/userfiles/updated_files.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/user_files_setup.h"
#include "halcyra/userfiles/user_file_commands.h"
#include "platform/folders.h"
#include "platform/profile.h"

namespace hy {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The match is exact, case included: "charts" gives -1, and ResolveUpdatedFileEntry then leaves
// both paths empty.
int CategoryEntry(const std::string& category) {
  static const std::pair<const char*, int> kCategories[] = {
      {"Charts", kFolderCharts},   {"Aspects", kFolderAspects},
      {"Points & Colors", kFolderPointsColors}, {"Pages", kFolderPages},
      {"Wheels & Dials", kFolderWheelsDials},   {"Almutens & Dignities", kFolderAlmutensDignities},
      {"Tasks", kFolderTasks},     {"Interpretations", kFolderInterpretations},
      {"Places", kFolderPlaces},   {"Maps", kFolderMaps},
      {"Settings", kFolderSettings}};
  for (const auto& [name, entry] : kCategories) {
    if (category == name) return entry;
  }
  return -1;
}

// The count stands in one section and the entries, File1 upwards, in another. A missing or
// non-numeric count reads as 0; a missing entry is kept as an empty string, which CopyUpdatedFiles
// later reports as failed.
std::vector<std::string> ReadSection(const ProfileDocument& doc, const char* count_section, const char* section) {
  std::vector<std::string> entries;
  const int count = QString::fromStdString(doc.Get(count_section, "File").value_or("0")).toInt();
  for (int k = 1; k <= count && k <= 100000; ++k) {
    entries.push_back(doc.Get(section, "File" + std::to_string(k)).value_or(""));
  }
  return entries;
}

}  // namespace

UpdatedFileEntry ResolveUpdatedFileEntry(const std::string& text) {
  UpdatedFileEntry e;
  e.text = text;
  const std::size_t cut = text.find('\\');
  if (cut == std::string::npos) return e;
  const int entry = CategoryEntry(text.substr(0, cut));
  const std::string name = text.substr(cut + 1);
  // The cut is at the first backslash, so "Charts\Old\Ada.HYcht" leaves "Old\Ada.HYcht" as the
  // name and is refused: an entry cannot reach into a subfolder.
  if (entry < 0 || !IsPlainFileName(name) || name.find('\\') != std::string::npos) return e;
  e.source = DefaultUserFilesFolder(entry) + name;
  e.destination = FolderPath(entry) + name;
  return e;
}

UpdatedFilesList ReadUpdatedFilesList(const std::string& path) {
  const ProfileDocument doc = ProfileDocument::Load(path);
  UpdatedFilesList list;
  list.new_files = ReadSection(doc, "TotalNew", "New");
  list.updated_files = ReadSection(doc, "TotalUpdated", "Updated");
  return list;
}

std::string UserUpdatedFilesListPath() {
  return MatchFileNameNoCase(FolderPath(kFolderSettings) + UpdatedFilesListName());
}

bool PrepareUpdatedFilesList() {
  if (UpdatedFilesListName().empty()) return false;
  const std::string settings = FolderPath(kFolderSettings);
  if (QFileInfo(Q(MatchFileNameNoCase(settings + RetiredFilesListName()))).isFile()) return false;
  if (QFileInfo(Q(UserUpdatedFilesListPath())).isFile()) {
    RetireUpdatedFilesList();
  } else {
    const std::string shipped = MatchFileNameNoCase(DefaultUserFilesFolder(kFolderSettings) + UpdatedFilesListName());
    if (QFileInfo(Q(shipped)).isFile()) {
      std::string error;
      CopyUserFile(shipped, settings + UpdatedFilesListName(), error);
    }
  }
  // The error of a failed copy is dropped above, because this second look at the disk gives the
  // answer however the list came or went.
  return QFileInfo(Q(UserUpdatedFilesListPath())).isFile();
}

void CopyUpdatedFiles(const std::vector<std::string>& entries, std::vector<std::string>& failed,
                      std::vector<std::string>* reasons) {
  // One failure does not stop the rest. An empty `error` means success, so each branch that fails
  // has to set it; `failed` and `reasons` are appended to in step and share their indexes.
  for (const std::string& text : entries) {
    const UpdatedFileEntry e = ResolveUpdatedFileEntry(text);
    std::string error;
    if (e.source.empty()) {
      error = "it names no user-files folder";
    } else if (!QFileInfo(Q(e.source)).isFile()) {
      error = "the shipped file is missing";
    } else if (!FolderExists(e.destination.substr(0, e.destination.find_last_of('/') + 1))) {
      error = "the folder it belongs in is missing";
    } else {
      CopyUserFile(e.source, e.destination, error);
    }
    if (!error.empty()) {
      failed.push_back(text);
      if (reasons) reasons->push_back(error);
    }
  }
}

bool AnswerUpdatedFilesList(const std::vector<std::string>& failed) {
  const std::string list = UserUpdatedFilesListPath();
  if (failed.empty()) {
    const std::string retired = FolderPath(kFolderSettings) + RetiredFilesListName();
    // QFile::rename does not overwrite, so an older retired list has to go first.
    QFile::remove(Q(retired));
    return QFile::rename(Q(list), Q(retired));
  }
  // Starting from an empty document drops the entries that arrived. Two failures give a count of 2
  // with File1 and File2, numbered from 1 as ReadSection expects.
  ProfileDocument doc;
  doc.Set("TotalNew", "File", "0");
  doc.Set("TotalUpdated", "File", std::to_string(failed.size()));
  for (std::size_t k = 0; k < failed.size(); ++k) doc.Set("Updated", "File" + std::to_string(k + 1), failed[k]);
  return doc.Save(list);
}

}  // namespace hy
