#pragma once
// Plattera's main window: the preview of the page size shown (mouse editing) on the left; on the
// right the page sizes, the objects of the size shown, the property grid with its value editor,
// and the page description. Menus open, save and create page files, start the page browser, add,
// order, place, align, copy and delete objects, add and delete page sizes, and export XML.
#include <QImage>
#include <QMainWindow>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "plattera/editor/editor_shared.h"
#include "plattera/page/mouse_edit.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTableWidget;

namespace hy {

class PageForm;

// Asks for a page file name (save: the Save As dialog, else the Open dialog); false when cancelled.
// Tests answer it in place of the file dialogs.
using PageFileAsker = std::function<bool(QWidget* parent, bool save, std::string& name)>;
void SetPageFileAsker(PageFileAsker asker);
// Where Open starts when no layout is open: the Pages folder, or the shipped layouts while the
// Pages folder holds none.
std::string PageOpenFolder();

// The picture of the page size shown: the page drawing kept as an image, the selection marks, the
// anchor cross and the drag outline drawn over it.
class PagePreview : public QWidget {
  Q_OBJECT

 public:
  explicit PagePreview(PageForm* form);
  void Redraw();  // full redraw of the page image
  const QImage& Image() const { return image_; }
  void SetMarks(int index);
  void ClearOverlay();
  // Escape during a drag: the release that follows commits nothing.
  void CancelPress();
  int MouseState() const { return mouse_state_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  PageForm* form_;
  QImage image_;
  std::vector<SelectionMark> marks_;
  int marked_ = 0;
  int mouse_state_ = 0;
  bool button_down_ = false;
  // A left press on the preview, until its release: Escape ends button_down_ (the release commits
  // nothing) but the drag still draws its outline while the button is held.
  bool dragging_ = false;
  QPoint press_;
  QRect outline_;
  int outline_shape_ = 0;
  bool outline_on_ = false;
};

class PageForm : public QMainWindow {
  Q_OBJECT

 public:
  // Opens the command line's page file, or starts a new page.
  explicit PageForm(const EditorCommandLine& command_line, QWidget* parent = nullptr);
  ~PageForm() override;

  void OpenWorkFile();
  void InitFormatList();
  void RefreshUI(bool full);
  void SetObjectClickUpdate(bool on) { object_click_update_ = on; }

  // Commands (menus; tests call them too).
  void FileNew();
  void FileOpen();
  void FilePageBrowser();
  bool FileSave();
  bool FileSaveAs();
  void AddObject();
  void MoveToFront();
  void MoveToBack();
  void PositionObject(int index);
  void AlignObject(int index);
  void CopyObject();
  void DeleteObject();
  void AddPageSize();
  void DeletePageSize();
  void EditFlexibleColumns();
  void TranslateToXml();
  void ShowHelp();
  // Selects object k (0: the page entry) in the object list, as a click there does.
  void ChooseObjectEntry(int k);
  // Chooses row `row` (1-based) of the grid and commits `text` to it, as typing and Enter do.
  void TypePropertyValue(int row, const std::string& text);
  void ChoosePropertyItem(int row, int item);
  int FindPropertyRow(const std::string& name) const;
  void AlignPendingObject();
  void ShowObjectMenu(const QPoint& global);
  void HideColumnsButton();
  void ShowColumnsButton(int x, int y);

  PagePreview* Preview() const { return preview_; }
  QAction* Action(const std::string& name) const;
  bool SkipCloseQuestion = false;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenus();
  void DeleteKeyInObjectList();
  void UpdatePageCaption();
  void FillObjectList();
  void FillPropertyList();
  void ObjectEntryChosen(int k);
  void PageSizeClicked(int row);
  void CommitValueIfChanged();
  void MorePressed();
  bool SaveTo(const std::string& path);

  PagePreview* preview_ = nullptr;
  QListWidget* size_list_ = nullptr;
  QLabel* charts_ = nullptr;
  QLabel* num_objects_ = nullptr;
  QComboBox* objects_ = nullptr;
  QTableWidget* grid_ = nullptr;
  QComboBox* value_ = nullptr;
  QPushButton* more_ = nullptr;
  QLabel* help_ = nullptr;
  QLineEdit* description_ = nullptr;
  QPushButton* columns_ = nullptr;
  QMenu* object_menu_ = nullptr;
  QMenu* edit_menu_ = nullptr;
  QMenu* debug_menu_ = nullptr;
  std::vector<std::pair<std::string, QAction*>> actions_;
  bool object_click_update_ = true;
  bool filling_ = false;
  std::string edit_start_text_;
};

}  // namespace hy
