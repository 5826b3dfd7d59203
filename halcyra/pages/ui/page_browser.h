#pragma once
// The page browser: categories of the page catalogue on the left, the pages of the chosen
// category as thumbnails on the right (only pages whose chart count suits the caller). The user
// picks a page (OK, double click, Enter), applies it without closing (Apply), and organises the
// catalogue: drags pages between categories, adds, renames and removes categories, and copies,
// deletes, edits and creates page files.
#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QScrollBar;

namespace hy {

class ImageCache;
class IntTable;
class PageCatalog;
class PageClass;
class ThumbnailView;

// The browser's state that lives from one showing to the next during a run.
struct PageBrowserState {
  std::unique_ptr<PageCatalog> Catalog;
  std::unique_ptr<ImageCache> Cache;
  bool CacheAvailable = false;
  bool ShowImages = false;
  std::int16_t CurrentCategory = 0;
  std::string Result;
};
PageBrowserState& PageBrowserStatus();
void ResetPageBrowserState();

// Where Apply sends the page for a caller tag ("ChartView", "frmAnimate"); installed by those windows.
void SetPageApplyTarget(const std::string& caller_tag, std::function<void(const std::string& path)> apply);

// Shows the browser modally; returns the full path of the page last applied, or empty text. In
// editor mode (the page-layout editor opening a layout) OK takes the place of Edit, and Edit,
// Create New Page and Transparent are hidden.
std::string RunPageBrowser(int chart_filter, const std::string& current_page_path, bool user_pages_only,
                           const std::string& caller_tag, bool show_apply, QWidget* parent = nullptr,
                           bool editor_mode = false);

// The page-layout editor program beside the running program.
std::string PageEditorProgram();

class PageBrowser : public QDialog {
  Q_OBJECT

 public:
  PageBrowser(int chart_filter, const std::string& current_page_path, bool user_pages_only,
              const std::string& caller_tag, bool show_apply, QWidget* parent = nullptr, bool editor_mode = false);
  ~PageBrowser() override;

  // Operations the commands and tests use.
  int DisplayCount() const;
  int PageAt(int display_position) const;  // catalogue page number, 0 for none
  int SelectedPage() const;
  void SelectItem(int display_position);
  bool SelectPage(int page);
  void SelectCategoryNumber(int category);
  void Apply();
  void Ok();
  void Rescan();
  int ItemAtPoint(int x, int y) const;
  bool CanSelectItem(int display_position) const;
  const std::string& Tooltip() const { return tooltip_; }

  // Commands of the menus.
  void EditPage();
  void CreateNewPage();
  void CopyPage();
  void DeletePage();
  void AddTopic();
  void RenameTopic();
  void DeleteEmptyTopic();
  void ToggleShowImages();
  // Drags the selected page onto a category (add_only: Shift, Ctrl or Alt held at the press).
  void DropSelectedOn(int category, bool add_only);

  // For the thumbnail view.
  // False when there is nothing to draw (no current category): the view keeps its last drawing.
  bool PaintThumbnails(QPainter& painter);
  void ThumbnailPress(int x, int y, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint& global);
  void ThumbnailMove(int x, int y, Qt::MouseButtons buttons, const QPoint& global);
  void ThumbnailRelease(int x, int y, const QPoint& global);
  void ThumbnailDoubleClick();
  void ThumbnailKey(int key);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void done(int result) override;

 private:
  void LoadAllPages();
  void FillCategoryList();
  void HighlightCurrentCategory();
  void Activate();
  void BuildDisplayOrder();
  void ComputeGridLayout();
  void UpdateScrollBar();
  void UpdateButtons();
  bool PassesFilter(const PageClass& page) const;
  int CategoryUnderGlobal(const QPoint& global) const;
  void ShowCategoryMenu(const QPoint& pos);

  int chart_filter_;
  std::string current_page_path_;
  bool user_pages_only_;
  std::string caller_tag_;
  std::vector<std::shared_ptr<PageClass>> page_table_;  // by catalogue page number - 1
  std::unique_ptr<IntTable> display_order_;
  int selected_ = 0;
  int item_under_mouse_ = 0;
  int menu_item_ = 0;  // the thumbnail the pop-up menu was opened on
  int pending_category_ = 0;
  int pending_page_ = 0;
  int columns_ = 0;
  double gap_ = 0;
  double pitch_ = 148;
  int caption_height_ = 0;
  int row_height_ = 0;
  int rows_ = 0;
  int scroll_offset_ = 0;
  bool drag_armed_ = false;
  bool drag_add_only_ = false;
  bool active_ = false;
  bool scroll_updating_ = false;
  bool closing_done_ = false;
  std::string tooltip_;

  QListWidget* category_list_ = nullptr;
  ThumbnailView* thumbnails_ = nullptr;
  QScrollBar* scroll_ = nullptr;
  QPushButton* btn_cancel_ = nullptr;
  QPushButton* btn_edit_ = nullptr;
  QPushButton* btn_select_ = nullptr;
  QPushButton* btn_apply_ = nullptr;
  QCheckBox* chk_transparent_ = nullptr;
  QCheckBox* chk_auto_apply_ = nullptr;
  QMenu* thumb_menu_ = nullptr;
  QAction* mnu_select_ = nullptr;
  QAction* mnu_view_ = nullptr;
  QAction* mnu_edit_ = nullptr;
  QAction* mnu_copy_ = nullptr;
  QAction* mnu_delete_ = nullptr;
  QAction* mnu_create_ = nullptr;
  QAction* mnu_show_images_ = nullptr;
};

}  // namespace hy
