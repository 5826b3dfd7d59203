#pragma once
// The file-management window ("File Management"): the one place where the user picks a user data
// file of a kind, and copies, renames, deletes, edits and creates them. Opened through SetupFileList.
#include <QDialog>

#include <functional>
#include <string>
#include <vector>

#include "halcyra/foundation/file_kinds.h"

class QBoxLayout;
class QFrame;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QToolButton;

namespace hy {

class FolderList;

class FileManagerDialog : public QDialog, public FileListWindow {
 public:
  explicit FileManagerDialog(QWidget* parent = nullptr);

  // FileListWindow
  void SetFileTypeCaption(const std::string& description) override;
  void SetFolder(const std::string& folder) override;
  void SetPattern(const std::string& pattern) override;
  std::vector<std::string> FileNames() const override;
  int SelectedIndex() const override;
  void SetSelectedIndex(int index) override;
  void ShowModal() override;
  void RereadFiles() override { Refresh(); }

  const std::string& Folder() const { return folder_; }
  std::string SelectedEntry() const;  // empty when nothing is selected
  // Re-reads the folder, keeps the selected index where it can, and sets the buttons.
  void Refresh();
  bool PreviewShown() const;

  // The commands of the buttons.
  void SelectFile();
  void EditFile();
  void CopyOrRename(bool copy);
  void DeleteFile();
  void CreateFile();
  void ChooseRecentFolder(int index);  // 0-based
  void DefaultChartsFolder();
  // The Folder button: shows or hides the folder list (chart kinds only; the choice is kept).
  void ToggleFolderList();
  bool FolderListShown() const;
  // Moves the list to another folder, as choosing it in the folder list does.
  void MoveToFolder(const std::string& folder);

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 public:
  // Cancel: the window is hidden (kept for the next opening) and nothing is applied.
  void reject() override;

 private:
  void ShowDescription();
  // Shows or hides the design preview; with `adjust_window` the window grows by the preview's width
  // when it is shown and shrinks by it when hidden, staying centred.
  void ShowDesignPreview(bool show, bool adjust_window);
  // The height of the frame across the top with its three lines, whatever they hold.
  int TopFrameHeight() const;
  // Saves the placement and the preview's state for the next start.
  void SavePlacement() const;
  void RebuildRecentFolderMenu();
  void ShowFolderLists();

  std::string folder_, pattern_;
  QLabel* file_type_ = nullptr;
  QLabel* file_path_ = nullptr;
  QLabel* file_text_ = nullptr;
  QLabel* preview_ = nullptr;
  // The window's width before the preview was added (0 while unknown): the window may not take
  // all the width showing the preview asks for (the screen's edge), and hiding the preview must
  // not take off more than it was given.
  int width_without_preview_ = 0;
  // What the preview was last drawn from (design file with its time and size, chart): the picture
  // is drawn again only when one of them changes.
  std::string preview_key_;
  QFrame* top_ = nullptr;
  QBoxLayout* body_ = nullptr;
  QListWidget* files_ = nullptr;
  FolderList* folders_ = nullptr;
  bool folder_lists_shown_ = false;
  QPushButton *select_ = nullptr, *edit_ = nullptr, *copy_ = nullptr, *rename_ = nullptr, *delete_ = nullptr,
              *create_ = nullptr, *cancel_ = nullptr, *folder_button_ = nullptr;
  QToolButton* recent_ = nullptr;
  QMenu* recent_menu_ = nullptr;
};

// The program's one file-management window (created on first use).
FileManagerDialog& FileManagerWindow();
bool FileManagerExists();
void DestroyFileManager();

// The save dialog of Copy and Rename (tests answer it): `path` comes in as the source and goes out
// as the chosen path in any folder; `own_filter` false when "*.*" was chosen. False: cancelled.
using FileNameAsker =
    std::function<bool(QWidget* parent, const std::string& title, std::string& path, bool& own_filter)>;
void SetFileNameAsker(FileNameAsker asker);

// An editor of a kind of user file, opened by Edit on the selected file (and after Create where the
// kind's creation does not open one itself). The subsystem that owns the editor registers it.
using UserFileEditor = std::function<void(QWidget* parent, int sub_kind, const std::string& folder,
                                          const std::string& entry)>;
void SetUserFileEditor(int kind, UserFileEditor editor);
bool HasUserFileEditor(int kind, int sub_kind);
// Opens the registered editor on a file (nothing when the kind has none).
void OpenUserFileEditor(QWidget* parent, int kind, int sub_kind, const std::string& folder, const std::string& entry);

// How a kind whose files are made by their own editor creates a new file (Create): the subsystem
// that owns the editor registers it; such a kind gets Create enabled.
using UserFileCreator = std::function<void(QWidget* parent)>;
void SetUserFileCreator(int kind, UserFileCreator creator);

// Registers the window with SetupFileList and the editors that exist, the chart database's export
// and file choice, and the place window's file choice. Called once at start-up.
void InstallUserFiles();

}  // namespace hy
