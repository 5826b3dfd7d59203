#pragma once
// Folder choosing shared by the user-file windows: the folder browser dialog with a start folder,
// and the folder list that the file-management and chart merge windows show beside their files.
#include <QSet>
#include <QString>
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

// A tree of the folders of the file system (no files), every folder with one fixed picture;
// choosing a folder calls `moved`.
class FolderList : public QTreeView {
 public:
  explicit FolderList(QWidget* parent = nullptr);
  // Shows and selects `folder`, expanding the folders above it; the folders above are listed in
  // the background, and the folder is scrolled to again once the one holding it is listed.
  void SetPath(const std::string& folder);
  std::string Path() const;
  // True until the folder holding the one set is listed.
  bool Loading() const;
  std::function<void(const std::string& folder)> moved;

 protected:
  // A click or a key of the user's own ends the keeping in view.
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool ShowPath();
  QFileSystemModel* model_ = nullptr;
  QString shown_;        // the folder set, while the folders above it are being listed
  QSet<QString> listed_;  // the folders listed so far
  bool setting_ = false;
  bool following_ = false;     // the folder set is kept in view as the folders above it come in
  bool follow_queued_ = false;
};

}  // namespace hy
