#pragma once
// Listorel's one window: the entries of the Utilities menu file, edited and saved.
#include <QWidget>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "halcyra/program/outside_programs.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace hy {

class MainForm : public QWidget {
  Q_OBJECT

 public:
  // `menu_file` as the command line gives it; empty means "Halcyra9.mnu" of the Settings folder.
  explicit MainForm(const std::string& menu_file, QWidget* parent = nullptr);

  // The file that is read and saved.
  static std::string MenuFilePath(const std::string& command_line);
  const std::string& menu_path() const { return path_; }
  const std::vector<UtilityMenuEntry>& entries() const { return entries_; }
  bool changed() const { return changed_; }

  // Moves the selected entry one place up (-1) or down (+1).
  void MoveEntry(int step);
  // Writes the file when something changed; false (and still changed) when the write failed.
  bool Save();

  // Find File's dialog: given the window and the starting folder, the chosen file or "" for none.
  using FileChooser = std::function<std::string(QWidget* parent, const std::string& folder)>;
  static void SetFileChooser(FileChooser chooser);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Load();
  void ShowEntry(int position);
  // Stores the text of box `index` into the shown entry (trimmed), as the box loses the focus.
  void StoreBox(int index);
  void StoreAllBoxes();
  void FindFile();
  void NewEntry();
  void DeleteEntry();

  std::string path_;
  std::vector<UtilityMenuEntry> entries_;
  int position_ = 0;  // the list position whose entry the boxes show
  bool changed_ = false;
  bool unreadable_ = false;  // the file is there but could not be read: it is never written over
  bool showing_ = false;

  QListWidget* list_ = nullptr;
  std::array<QLineEdit*, 3> boxes_{};
  QPushButton* browse_ = nullptr;
  QToolButton* up_ = nullptr;
  QToolButton* down_ = nullptr;
  QPushButton* new_ = nullptr;
  QPushButton* delete_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* quit_ = nullptr;
};

}  // namespace hy
