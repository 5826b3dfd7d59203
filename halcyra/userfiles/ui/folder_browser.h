#pragma once
// Folder choosing shared by the user-file windows: the folder browser dialog with a start folder,
// and the folder list that the file-management and chart merge windows show beside their files.
#include <QTreeView>

#include <functional>
#include <string>

class QFileSystemModel;

namespace hy {

// The folder dialog: title, start folder; the chosen folder, or "" when cancelled. `new_style`
// offers the dialog's own "new folder" command. It belongs to `parent`, or else to the window it is
// opened from.
std::string BrowseForFolderFrom(const std::string& title, const std::string& start_folder, bool new_style,
                                QWidget* parent = nullptr);
// Answers the dialog instead of the user (tests).
using FolderBrowserAnswer = std::function<std::string(const std::string& title, const std::string& start_folder)>;
void SetFolderBrowserAnswer(FolderBrowserAnswer answer);

// A tree of the folders of the file system (no files); choosing a folder calls `moved`.
class FolderList : public QTreeView {
 public:
  explicit FolderList(QWidget* parent = nullptr);
  // Shows and selects `folder` (expanding the folders above it).
  void SetPath(const std::string& folder);
  std::string Path() const;
  std::function<void(const std::string& folder)> moved;

 private:
  QFileSystemModel* model_ = nullptr;
  bool setting_ = false;
};

}  // namespace hy
