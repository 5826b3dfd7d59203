#include "halcyra/pages/ui/page_browser.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QFile>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <map>

#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/ui/window_services.h"
#include "halcyra/pages/image_cache.h"
#include "halcyra/pages/int_table.h"
#include "halcyra/pages/object_definitions.h"
#include "halcyra/pages/page_catalog.h"
#include "halcyra/pages/page_file.h"
#include "halcyra/pages/page_layout.h"
#include "halcyra/pages/page_preview.h"
#include "halcyra/pages/rect_class.h"
#include "halcyra/pages/ui/user_input_simple.h"
#include "halcyra/program/outside_programs.h"
#include "platform/folders.h"

namespace hy {

// The thumbnail grid: painted and driven by the browser.
class ThumbnailView : public QWidget {
 public:
  explicit ThumbnailView(PageBrowser* browser) : QWidget(browser), browser_(browser) {
    setObjectName("GraphicBrowser");
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(false);
  }

 protected:
  // The grid is drawn into a picture of its own; with no category to show (one just deleted) the
  // last picture stays on screen until another category is chosen.
  void paintEvent(QPaintEvent*) override {
    const qreal ratio = devicePixelRatioF();
    QImage picture(size() * ratio, QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    bool drawn = false;
    {
      QPainter painter(&picture);
      drawn = browser_->PaintThumbnails(painter);
    }
    if (drawn || last_.isNull()) last_ = picture;
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.drawImage(QPoint(0, 0), last_);
  }
  void mousePressEvent(QMouseEvent* e) override {
    setFocus();
    browser_->ThumbnailPress(e->pos().x(), e->pos().y(), e->button(), e->modifiers(), e->globalPosition().toPoint());
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    browser_->ThumbnailMove(e->pos().x(), e->pos().y(), e->buttons(), e->globalPosition().toPoint());
    setToolTip(QString::fromStdString(browser_->Tooltip()));
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) browser_->ThumbnailRelease(e->pos().x(), e->pos().y(), e->globalPosition().toPoint());
  }
  void mouseDoubleClickEvent(QMouseEvent*) override { browser_->ThumbnailDoubleClick(); }
  // The wheel scrolls the thumbnails, as it scrolls every other list of the desktop.
  void wheelEvent(QWheelEvent* e) override {
    if (auto* bar = browser_->findChild<QScrollBar*>("GraphicScroll"); bar && bar->isEnabled()) {
      QApplication::sendEvent(bar, e);
      return;
    }
    QWidget::wheelEvent(e);
  }
  void keyPressEvent(QKeyEvent* e) override {
    switch (e->key()) {
      case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_Left: case Qt::Key_Right:
        browser_->ThumbnailKey(e->key());
        return;
      default:
        QWidget::keyPressEvent(e);
    }
  }

 private:
  PageBrowser* browser_;
  QImage last_;
};

namespace {

constexpr int kThumb = 128;
constexpr int kTop = 20;
constexpr const char* kSection = "Page Browser";

std::map<std::string, std::function<void(const std::string&)>>& ApplyTargets() {
  static std::map<std::string, std::function<void(const std::string&)>> targets;
  return targets;
}

// The path goes to the editor as one argument, unchanged; no shell splits it.
bool StartEditor(const std::vector<std::string>& arguments) { return LaunchProgram({PageEditorProgram(), arguments}); }

void DrawCaption(QPainter& painter, const QRect& rect, const std::string& name, const std::string& description) {
  painter.save();
  QFont bold = painter.font();
  bold.setBold(true);
  painter.setFont(bold);
  painter.setPen(Qt::black);
  const QFontMetrics mb(bold);
  int y = rect.top() + 2;
  painter.drawText(QRect(rect.left(), y, rect.width(), mb.height()), Qt::AlignHCenter | Qt::AlignTop,
                   QString::fromStdString(name));
  y += mb.height();
  QFont normal = bold;
  normal.setBold(false);
  painter.setFont(normal);
  const QFontMetrics m(normal);
  const QString desc = QString::fromStdString(description);
  if (m.horizontalAdvance(desc) < rect.width()) {
    painter.drawText(QRect(rect.left(), y, rect.width(), m.height()), Qt::AlignHCenter | Qt::AlignTop, desc);
  } else {
    QString line;
    for (const QString& word : desc.split(' ', Qt::SkipEmptyParts)) {
      const QString next = line.isEmpty() ? word : line + ' ' + word;
      if (m.horizontalAdvance(next) > rect.width() && !line.isEmpty()) {
        if (y + m.height() > rect.bottom()) break;
        painter.drawText(QRect(rect.left(), y, rect.width(), m.height()), Qt::AlignHCenter | Qt::AlignTop, line);
        y += m.height();
        line = word;
      } else {
        line = next;
      }
    }
    if (!line.isEmpty() && y + m.height() <= rect.bottom() + 1) {
      painter.drawText(QRect(rect.left(), y, rect.width(), m.height()), Qt::AlignHCenter | Qt::AlignTop, line);
    }
  }
  painter.restore();
}

}  // namespace

PageBrowserState& PageBrowserStatus() {
  static PageBrowserState state;
  return state;
}

void ResetPageBrowserState() { PageBrowserStatus() = PageBrowserState(); }

void SetPageApplyTarget(const std::string& caller_tag, std::function<void(const std::string&)> apply) {
  ApplyTargets()[caller_tag] = std::move(apply);
}

// Beside the program file, not in the shipped data folder.
std::string PageEditorProgram() { return JoinPath(ProgramFileDir(), "plattera"); }

std::string RunPageBrowser(int chart_filter, const std::string& current_page_path, bool user_pages_only,
                           const std::string& caller_tag, bool show_apply, QWidget* parent, bool editor_mode) {
  PageBrowserStatus().Result.clear();
  PageBrowser browser(chart_filter, current_page_path, user_pages_only, caller_tag, show_apply, parent, editor_mode);
  browser.exec();
  return PageBrowserStatus().Result;
}

PageBrowser::PageBrowser(int chart_filter, const std::string& current_page_path, bool user_pages_only,
                         const std::string& caller_tag, bool show_apply, QWidget* parent, bool editor_mode)
    : QDialog(parent),
      chart_filter_(chart_filter),
      current_page_path_(current_page_path),
      user_pages_only_(user_pages_only),
      caller_tag_(caller_tag) {
  setObjectName("PageBrowser");
  setWindowTitle("Page Browser");
  setMinimumSize(440, 540);
  // The size grip in the bottom right corner, below the buttons' panel.
  setSizeGripEnabled(true);

  category_list_ = new QListWidget(this);
  category_list_->setObjectName("CategoryList");
  category_list_->setSortingEnabled(true);
  category_list_->setContextMenuPolicy(Qt::CustomContextMenu);
  thumbnails_ = new ThumbnailView(this);
  scroll_ = new QScrollBar(Qt::Vertical, this);
  scroll_->setObjectName("GraphicScroll");
  scroll_->setSingleStep(20);

  btn_cancel_ = new QPushButton("C&ancel", this);
  btn_cancel_->setObjectName("btnCancel");
  btn_edit_ = new QPushButton("Ed&it...", this);
  btn_edit_->setObjectName("btnPageEdit");
  btn_select_ = new QPushButton("&OK", this);
  btn_select_->setObjectName("btnSelect");
  btn_apply_ = new QPushButton("&Apply", this);
  btn_apply_->setObjectName("btnApply");
  chk_transparent_ = new QCheckBox("Transparent", this);
  chk_transparent_->setObjectName("chkTransparent");
  chk_auto_apply_ = new QCheckBox("Auto Apply", this);
  chk_auto_apply_->setObjectName("chkAutoApply");

  auto* categories = new QVBoxLayout;
  auto* label = new QLabel("Categories:", this);
  label->setObjectName("CategoryLabel");
  categories->addWidget(label);
  categories->addWidget(category_list_);
  auto* grid = new QHBoxLayout;
  grid->addLayout(categories, 1);
  grid->addWidget(thumbnails_, 3);
  grid->addWidget(scroll_);
  auto* bottom = new QHBoxLayout;
  bottom->setObjectName("picPanelBottom");
  // At the window's narrowest the buttons give way to their captions' width, so that "Transparent"
  // and "Auto Apply" stay whole beside them.
  for (QPushButton* b : {btn_cancel_, btn_edit_, btn_select_, btn_apply_}) {
    b->setMinimumWidth(std::max(56, b->fontMetrics().horizontalAdvance(QString(b->text()).remove('&')) + 20));
    bottom->addWidget(b);
  }
  auto* checks = new QVBoxLayout;
  checks->addWidget(chk_transparent_);
  checks->addWidget(chk_auto_apply_);
  bottom->addLayout(checks);
  bottom->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid, 1);
  layout->addLayout(bottom);

  thumb_menu_ = new QMenu(this);
  thumb_menu_->setObjectName("mnuPopUp2");
  auto on_menu_item = [this](void (PageBrowser::*command)()) {
    return [this, command] {
      if (CanSelectItem(menu_item_)) SelectItem(menu_item_);
      (this->*command)();
    };
  };
  mnu_select_ = thumb_menu_->addAction("&Select", this, on_menu_item(&PageBrowser::Ok));
  mnu_view_ = thumb_menu_->addAction("&View", this, on_menu_item(&PageBrowser::Apply));
  mnu_edit_ = thumb_menu_->addAction("&Edit...", this, on_menu_item(&PageBrowser::EditPage));
  mnu_copy_ = thumb_menu_->addAction("&Copy...", this, on_menu_item(&PageBrowser::CopyPage));
  mnu_delete_ = thumb_menu_->addAction("&Delete...", this, on_menu_item(&PageBrowser::DeletePage));
  mnu_create_ = thumb_menu_->addAction("&Create New Page...", this, &PageBrowser::CreateNewPage);
  mnu_show_images_ = thumb_menu_->addAction("Show &Images", this, &PageBrowser::ToggleShowImages);
  mnu_show_images_->setCheckable(true);

  connect(btn_cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(btn_edit_, &QPushButton::clicked, this, &PageBrowser::EditPage);
  connect(btn_select_, &QPushButton::clicked, this, &PageBrowser::Ok);
  connect(btn_apply_, &QPushButton::clicked, this, &PageBrowser::Apply);
  connect(chk_auto_apply_, &QCheckBox::clicked, this, [this](bool on) {
    if (active_ && on) Apply();
  });
  connect(chk_transparent_, &QCheckBox::toggled, this, [this](bool on) { SetFormTransparency(this, on); });
  connect(category_list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    if (item) SelectCategoryNumber(item->data(Qt::UserRole).toInt());
  });
  connect(category_list_, &QListWidget::customContextMenuRequested, this, &PageBrowser::ShowCategoryMenu);
  connect(scroll_, &QScrollBar::valueChanged, this, [this](int value) {
    scroll_offset_ = value;
    if (!scroll_updating_) thumbnails_->update();
  });

  // Load.
  btn_select_->setEnabled(false);
  btn_edit_->setEnabled(false);
  btn_apply_->setEnabled(false);
  btn_apply_->setVisible(show_apply);
  chk_auto_apply_->setChecked(true);
  chk_auto_apply_->setVisible(show_apply);
  mnu_view_->setVisible(show_apply);
  if (editor_mode) {
    btn_edit_->setVisible(false);
    mnu_edit_->setVisible(false);
    mnu_create_->setVisible(false);
    chk_transparent_->setVisible(false);
  }
  resize(680, 560);
  RestoreWindowPlacement(this, "PageBrowser" + caller_tag_, 0);

  PageBrowserState& state = PageBrowserStatus();
  if (!state.Cache) {
    state.Cache = std::make_unique<ImageCache>();
    state.CacheAvailable = state.Cache->PrepareForCaching();
  }
  if (state.CacheAvailable) {
    state.ShowImages = ReadIniString(kSection, "Show_Images", "True", "") == "True";
    mnu_show_images_->setVisible(true);
    mnu_show_images_->setChecked(state.ShowImages);
  } else {
    state.ShowImages = false;
    mnu_show_images_->setVisible(false);
  }
  if (!state.Catalog) {
    state.Catalog = std::make_unique<PageCatalog>();
    if (!state.Catalog->LoadUserSettings()) {
      ShowMessage("Error Loading Page Catalog.", kMbIconStop, "Page Catalog Error");
      state.Catalog->Clear();
    }
  } else {
    state.Catalog->ClearDeletedPages();
    state.Catalog->ScanForNewPages(kFolderPages, kAddedRecently);
  }
  LoadAllPages();
  FillCategoryList();
  PageCatalog& catalog = *state.Catalog;
  pending_page_ = catalog.LookupPageFullPath(current_page_path_);
  if (pending_page_ == 0) pending_page_ = catalog.LookupPage("uni", kFolderProgram);
  if (pending_page_ != 0 && !page_table_[pending_page_ - 1]) pending_page_ = 0;
  if (pending_page_ != 0) pending_category_ = catalog.PageCategory(pending_page_);
  scroll_offset_ = 0;
  ComputeGridLayout();
  Activate();
}

PageBrowser::~PageBrowser() = default;

void PageBrowser::LoadAllPages() {
  PageCatalog& catalog = *PageBrowserStatus().Catalog;
  page_table_.assign(catalog.NumPages(), nullptr);
  std::vector<std::string> invalid;
  for (int i = 1; i <= catalog.NumPages(); ++i) {
    if (user_pages_only_ && catalog.PagePath(i) != kFolderPages) continue;
    auto page = ReadPageFile(catalog.FullPagePath(i), 1, false);
    if (!page) {
      invalid.push_back(catalog.FullPagePath(i));
    } else if (PassesFilter(*page)) {
      page_table_[i - 1] = page;
    }
  }
  if (invalid.empty()) return;
  std::string text;
  if (invalid.size() == 1) {
    text = "Invalid Page File Found:\r\n\r\n" + invalid[0] + "\r\n\r\nDelete this file?";
  } else {
    text = "Invalid Page Files Found:\r\n\r\n";
    for (const std::string& p : invalid) text += p + "\r\n";
    text += "\r\nDelete these files?";
  }
  if (ShowMessage(text, kMbYesNo | kMbIconQuestion, "Page Browser - corrupt files detected") == kIdYes) {
    for (const std::string& p : invalid) QFile::remove(QString::fromStdString(p));
  }
}

bool PageBrowser::PassesFilter(const PageClass& page) const {
  const int n = page.NumCharts();
  const int f = chart_filter_;
  return f == -1 || (f <= -2 && n <= -f) || (f >= 0 && n == f);
}

void PageBrowser::FillCategoryList() {
  PageCatalog& catalog = *PageBrowserStatus().Catalog;
  category_list_->clear();
  for (int c = 1; c <= catalog.NumCategories(); ++c) {
    auto* item = new QListWidgetItem(QString::fromStdString(catalog.CategoryName(c)));
    item->setData(Qt::UserRole, c);
    category_list_->addItem(item);
  }
  HighlightCurrentCategory();
}

void PageBrowser::HighlightCurrentCategory() {
  const int current = PageBrowserStatus().CurrentCategory;
  for (int i = 0; i < category_list_->count(); ++i) {
    QListWidgetItem* item = category_list_->item(i);
    const bool on = item->data(Qt::UserRole).toInt() == current;
    item->setSelected(on);
    if (on) category_list_->setCurrentItem(item);
  }
}

void PageBrowser::Activate() {
  PageBrowserState& state = PageBrowserStatus();
  PageCatalog& catalog = *state.Catalog;
  if (pending_category_ != 0) state.CurrentCategory = static_cast<std::int16_t>(pending_category_);
  const bool dropped = catalog.ClearDeletedPages();
  const bool added = catalog.ScanForNewPages(kFolderPages, kAddedRecently) > 0;
  if (dropped || added) {
    // The page numbers changed: the table is read again (header and first format of each page).
    LoadAllPages();
    selected_ = 0;
    FillCategoryList();
  }
  BuildDisplayOrder();
  if (pending_category_ != 0) {
    selected_ = 0;
    IntTable* list = catalog.CategoryPages(state.CurrentCategory);
    const int position = list ? list->Lookup(static_cast<std::int16_t>(pending_page_)) : 0;
    if (position > 0) selected_ = display_order_->Lookup(static_cast<std::int16_t>(position));
    pending_category_ = 0;
    pending_page_ = 0;
  }
  active_ = true;
  HighlightCurrentCategory();
  UpdateScrollBar();
  UpdateButtons();
}

void PageBrowser::BuildDisplayOrder() {
  if (!display_order_) display_order_ = std::make_unique<IntTable>();
  display_order_->SetCount(0);
  PageBrowserState& state = PageBrowserStatus();
  IntTable* list = state.CurrentCategory > 0 ? state.Catalog->CategoryPages(state.CurrentCategory) : nullptr;
  if (!list || state.CurrentCategory > state.Catalog->NumCategories()) return;
  display_order_->SetAllocation(list->Count());
  for (int k = 1; k <= list->Count(); ++k) {
    const int page = list->Value(k);
    if (page < 1 || page > static_cast<int>(page_table_.size()) || !page_table_[page - 1]) continue;
    const std::string name = state.Catalog->PageName(page);
    int pos = display_order_->Count();
    while (pos >= 1 &&
           CompareTextNoCase(state.Catalog->PageName(list->Value(display_order_->Value(pos))), name) >= 0) {
      --pos;
    }
    display_order_->Insert(pos + 1, static_cast<std::int16_t>(k));
  }
}

int PageBrowser::DisplayCount() const { return display_order_ ? display_order_->Count() : 0; }

int PageBrowser::PageAt(int i) const {
  const PageBrowserState& state = PageBrowserStatus();
  if (i < 1 || i > DisplayCount() || state.CurrentCategory < 1) return 0;
  IntTable* list = state.Catalog->CategoryPages(state.CurrentCategory);
  return list ? list->Value(display_order_->Value(i)) : 0;
}

int PageBrowser::SelectedPage() const { return PageAt(selected_); }

void PageBrowser::ComputeGridLayout() {
  const int width = thumbnails_->width();
  columns_ = static_cast<int>((width - 20) / 148.0);
  if (columns_ < 1) {
    columns_ = 0;
    return;
  }
  gap_ = (width - columns_ * static_cast<double>(kThumb)) / (columns_ + 1);
  pitch_ = gap_ + kThumb;
  caption_height_ = static_cast<int>(std::lround(QFontMetrics(thumbnails_->font()).height() * 4 + 2));
  row_height_ = caption_height_ + 148;
  scroll_->setPageStep(row_height_);
}

void PageBrowser::UpdateScrollBar() {
  rows_ = 0;
  if (columns_ < 1 || PageBrowserStatus().CurrentCategory < 1) {
    thumbnails_->update();
    return;
  }
  if (!display_order_) BuildDisplayOrder();
  rows_ = (DisplayCount() + columns_ - 1) / columns_;
  scroll_updating_ = true;
  const int total = row_height_ * rows_ + 20;
  if (total <= thumbnails_->height()) {
    scroll_->setRange(0, 1);
    scroll_->setValue(0);
    scroll_offset_ = 0;
    scroll_->setEnabled(false);
  } else {
    const int maximum = total - thumbnails_->height();
    scroll_->setRange(0, maximum);
    scroll_offset_ = std::min(scroll_offset_, maximum);
    if (scroll_offset_ == 0 && selected_ > 0) scroll_offset_ = std::min(((selected_ - 1) / columns_) * row_height_, maximum);
    scroll_->setValue(scroll_offset_);
    scroll_->setEnabled(true);
  }
  scroll_updating_ = false;
  thumbnails_->update();
}

void PageBrowser::UpdateButtons() {
  const bool on = selected_ >= 1;
  btn_select_->setEnabled(on);
  btn_edit_->setEnabled(on);
  btn_apply_->setEnabled(on);
}

bool PageBrowser::PaintThumbnails(QPainter& painter) {
  PageBrowserState& state = PageBrowserStatus();
  painter.fillRect(thumbnails_->rect(), Qt::white);
  if (state.CurrentCategory < 1) return false;
  if (columns_ < 1) return true;
  QFont font = thumbnails_->font();
  if (DisplayCount() == 0) {
    QFont bold = font;
    bold.setBold(true);
    bold.setPointSize(11);
    painter.setFont(bold);
    painter.setPen(Qt::black);
    IntTable* list = state.Catalog->CategoryPages(state.CurrentCategory);
    const bool has_pages = list && list->Count() > 0;
    const int w = thumbnails_->width();
    painter.drawText(QRect(0, 20, w, 18), Qt::AlignHCenter,
                     has_pages ? "This category doesn't have any pages" : "This category is empty");
    if (has_pages) painter.drawText(QRect(0, 38, w, 18), Qt::AlignHCenter, "with the right number of charts");
    painter.setFont(font);
    return true;
  }
  for (int i = 1; i <= DisplayCount(); ++i) {
    const int column = (i - 1) % columns_ + 1;
    const int row = (i - 1) / columns_ + 1;
    const int top = (row - 1) * row_height_ + kTop - scroll_offset_;
    const int left = static_cast<int>(std::lround((column - 1) * pitch_ + gap_));
    const int bottom = top + caption_height_ + kThumb;
    if (bottom < 1 || top > thumbnails_->height()) continue;
    const int page = PageAt(i);
    auto layout = page_table_[page - 1];
    if (!layout) continue;
    if (i == selected_) {
      painter.setPen(Qt::black);
      painter.setBrush(QColor(255, 255, 204));
      RectClass(left - 4, top - 4, kThumb + 8, caption_height_ + kThumb + 8).DrawShape(painter, 0);
      painter.setBrush(Qt::NoBrush);
    }
    if (auto format = layout->GetFormat(1)) {
      DrawPagePreview(painter, RectClass(left, top, kThumb, kThumb), layout->NumCharts(), *format, false, false,
                      state.ShowImages, state.ShowImages ? state.Cache.get() : nullptr,
                      !layout->RightNumCharts(chart_filter_ < 0 ? 0 : chart_filter_));
    }
    painter.setFont(font);
    DrawCaption(painter, QRect(left, top + kThumb, kThumb, caption_height_), state.Catalog->PageName(page),
                layout->Description());
  }
  return true;
}

int PageBrowser::ItemAtPoint(int x, int y) const {
  if (columns_ < 1 || x < gap_ || y < kTop) return 0;
  const double cx = (x - gap_) / pitch_;
  const int column = static_cast<int>(cx) + 1;
  if (cx - (column - 1) > kThumb / pitch_ || column > columns_) return 0;
  const double cy = static_cast<double>(y + scroll_offset_ - kTop) / row_height_;
  const int row = static_cast<int>(cy) + 1;
  if (cy - (row - 1) > static_cast<double>(caption_height_ + kThumb) / row_height_ || row > rows_) return 0;
  const int position = (row - 1) * columns_ + column;
  return position <= DisplayCount() ? position : 0;
}

bool PageBrowser::CanSelectItem(int i) const {
  if (i < 1) return false;
  if (chart_filter_ == -1) return true;
  const int page = PageAt(i);
  return page > 0 && page_table_[page - 1] && page_table_[page - 1]->RightNumCharts(chart_filter_ < 0 ? 0 : chart_filter_);
}

void PageBrowser::SelectItem(int i) {
  selected_ = i;
  UpdateButtons();
  thumbnails_->update();
  if (btn_apply_->isVisibleTo(this) && chk_auto_apply_->isChecked() && i >= 1) Apply();
}

bool PageBrowser::SelectPage(int page) {
  PageBrowserState& state = PageBrowserStatus();
  if (state.CurrentCategory < 1) return false;
  IntTable* list = state.Catalog->CategoryPages(state.CurrentCategory);
  const int k = list ? list->Lookup(static_cast<std::int16_t>(page)) : 0;
  const int position = k > 0 ? display_order_->Lookup(static_cast<std::int16_t>(k)) : 0;
  if (position == 0) return false;
  SelectItem(position);
  return true;
}

void PageBrowser::SelectCategoryNumber(int category) {
  PageBrowserState& state = PageBrowserStatus();
  if (category == state.CurrentCategory) return;
  state.CurrentCategory = static_cast<std::int16_t>(category);
  HighlightCurrentCategory();
  selected_ = 0;
  BuildDisplayOrder();
  scroll_offset_ = 0;
  scroll_updating_ = false;
  UpdateScrollBar();
  UpdateButtons();
}

void PageBrowser::Apply() {
  const int page = SelectedPage();
  if (page == 0) return;
  PageBrowserState& state = PageBrowserStatus();
  const std::string path = state.Catalog->FullPagePath(page);
  state.Result = path;
  auto target = ApplyTargets().find(caller_tag_);
  if (!caller_tag_.empty() && target != ApplyTargets().end() && target->second) target->second(path);
  bool known = false;
  for (int i = 1; i <= RecentPages().count; ++i) {
    if (AsciiEqualNoCase(RecentPages().entries[i], path)) known = true;
  }
  if (!known) AddRecentPage(path);
  thumbnails_->setFocus();
}

void PageBrowser::Ok() {
  if (SelectedPage() == 0) return;
  Apply();
  accept();
}

void PageBrowser::Rescan() {
  PageBrowserState& state = PageBrowserStatus();
  pending_category_ = state.CurrentCategory;
  pending_page_ = SelectedPage();
  state.Catalog->ClearDeletedPages();
  state.Catalog->ScanForNewPages(kFolderPages, kAddedRecently);
  LoadAllPages();
  FillCategoryList();
  Activate();
}

void PageBrowser::ThumbnailPress(int x, int y, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                                 const QPoint& global) {
  item_under_mouse_ = ItemAtPoint(x, y);
  if (button == Qt::LeftButton) {
    if (CanSelectItem(item_under_mouse_)) {
      SelectItem(item_under_mouse_);
      drag_armed_ = true;
      drag_add_only_ = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    } else {
      SelectItem(0);
    }
  } else if (button == Qt::RightButton) {
    const bool on = CanSelectItem(item_under_mouse_);
    const int page = on ? PageAt(item_under_mouse_) : 0;
    mnu_select_->setVisible(on);
    mnu_copy_->setVisible(on);
    mnu_view_->setVisible(on && btn_apply_->isVisibleTo(this));
    mnu_edit_->setVisible(on && btn_edit_->isVisibleTo(this));
    mnu_delete_->setVisible(on && PageBrowserStatus().Catalog->PagePath(page) == kFolderPages);
    // The press itself selects nothing (with Auto Apply a selection would change the caller's page):
    // the menu's commands select the thumbnail it was opened on.
    menu_item_ = on ? item_under_mouse_ : 0;
    thumb_menu_->popup(global);
  }
}

int PageBrowser::CategoryUnderGlobal(const QPoint& global) const {
  const QPoint local = category_list_->viewport()->mapFromGlobal(global);
  if (!category_list_->viewport()->rect().contains(local)) return -1;
  QListWidgetItem* item = category_list_->itemAt(local);
  return item ? item->data(Qt::UserRole).toInt() : 0;
}

void PageBrowser::ThumbnailMove(int x, int y, Qt::MouseButtons buttons, const QPoint& global) {
  if (!(buttons & Qt::LeftButton)) {
    item_under_mouse_ = ItemAtPoint(x, y);
    if (item_under_mouse_ > 0 && CanSelectItem(item_under_mouse_)) {
      thumbnails_->setCursor(Qt::CrossCursor);
      tooltip_.clear();
    } else if (item_under_mouse_ > 0) {
      thumbnails_->unsetCursor();
      tooltip_ = "This page is for a different number of charts";
    } else {
      thumbnails_->unsetCursor();
      tooltip_.clear();
    }
    return;
  }
  if (!drag_armed_) return;
  const int category = CategoryUnderGlobal(global);
  if (category > 0 && category != PageBrowserStatus().CurrentCategory) {
    thumbnails_->setCursor(Qt::DragMoveCursor);
  } else if (category >= 0) {
    thumbnails_->setCursor(Qt::ForbiddenCursor);
  } else {
    thumbnails_->unsetCursor();
  }
}

void PageBrowser::ThumbnailRelease(int, int, const QPoint& global) {
  if (!drag_armed_) return;
  drag_armed_ = false;
  thumbnails_->unsetCursor();
  const int category = CategoryUnderGlobal(global);
  if (category > 0) DropSelectedOn(category, drag_add_only_);
}

void PageBrowser::DropSelectedOn(int category, bool add_only) {
  PageBrowserState& state = PageBrowserStatus();
  const int page = SelectedPage();
  if (page == 0 || state.CurrentCategory < 1 || category == state.CurrentCategory) return;
  if (add_only) {
    IntTable* list = state.Catalog->CategoryPages(category);
    if (list && list->Lookup(static_cast<std::int16_t>(page)) == 0) list->Append(static_cast<std::int16_t>(page));
    state.Catalog->SetChangedSinceLoad(true);
  } else {
    state.Catalog->MoveCategory(page, state.CurrentCategory, category);
    selected_ = 0;
    BuildDisplayOrder();
    UpdateScrollBar();
    UpdateButtons();
  }
}

void PageBrowser::ThumbnailDoubleClick() {
  if (selected_ >= 1) Ok();
}

void PageBrowser::ThumbnailKey(int key) {
  if (selected_ < 1 || columns_ < 1) return;
  int next = 0;
  if (key == Qt::Key_Up && selected_ > columns_) next = selected_ - columns_;
  if (key == Qt::Key_Down && selected_ + columns_ <= DisplayCount()) next = selected_ + columns_;
  if (key == Qt::Key_Right && columns_ != 1 && selected_ < DisplayCount() && selected_ % columns_ != 0) next = selected_ + 1;
  if (key == Qt::Key_Left && columns_ != 1 && (selected_ - 1) % columns_ != 0) next = selected_ - 1;
  if (next > 0) SelectItem(next);
}

void PageBrowser::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      if (drag_armed_) {
        drag_armed_ = false;
        thumbnails_->unsetCursor();
      } else {
        reject();
      }
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      Ok();
      return;
    case Qt::Key_Delete:
      if (selected_ >= 1) DeletePage(); else DeleteEmptyTopic();
      return;
    case Qt::Key_F5:
      Rescan();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

void PageBrowser::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ComputeGridLayout();
  UpdateScrollBar();
  thumbnails_->setFocus();
}

void PageBrowser::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() != QEvent::ActivationChange || closing_done_) return;
  // Each return to the window looks at the Pages folder again: a page saved meanwhile in the
  // page-layout editor, or removed by another program, shows (or goes) at once.
  if (isActiveWindow()) Activate();
  else active_ = false;
}

void PageBrowser::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  ComputeGridLayout();
  if (active_) UpdateScrollBar();
}

void PageBrowser::closeEvent(QCloseEvent* event) { QDialog::closeEvent(event); }

void PageBrowser::done(int result) {
  if (!closing_done_) {
    closing_done_ = true;
    PageBrowserState& state = PageBrowserStatus();
    if (state.Catalog && state.Catalog->ChangedSinceLoad()) state.Catalog->SaveUserSettings();
    page_table_.clear();
    SaveWindowPlacement(this, "PageBrowser" + caller_tag_);
  }
  QDialog::done(result);
}

void PageBrowser::ShowCategoryMenu(const QPoint& pos) {
  if (QListWidgetItem* item = category_list_->itemAt(pos)) SelectCategoryNumber(item->data(Qt::UserRole).toInt());
  PageBrowserState& state = PageBrowserStatus();
  QMenu menu(this);
  menu.setObjectName("mnuPopup1");
  menu.addAction("&Rename Topic...", this, &PageBrowser::RenameTopic);
  menu.addAction("&Add New Topic...", this, &PageBrowser::AddTopic);
  QAction* del = menu.addAction("&Delete Empty Topic", this, &PageBrowser::DeleteEmptyTopic);
  IntTable* list = state.CurrentCategory > 0 ? state.Catalog->CategoryPages(state.CurrentCategory) : nullptr;
  del->setVisible(list && list->Count() == 0);
  menu.exec(category_list_->viewport()->mapToGlobal(pos));
}

// ---- Commands ----

void PageBrowser::EditPage() {
  const int page = SelectedPage();
  if (page == 0) return;
  WriteObjectDefinitionFiles();
  // A shipped page stays as shipped (a normal user could not save it): the editor gets the user's
  // own copy in the Pages folder, made from the shipped page when there is none yet.
  const std::string path = PageBrowserStatus().Catalog->FullPagePath(page);
  const std::string target = SaveTargetFor(path, kFolderPages);
  if (target != path && !FileExists(target)) {
    const QString copy = QString::fromStdString(target);
    if (!QFile::copy(QString::fromStdString(path), copy)) {
      ShowMessage("Unable to write file " + target, kMbIconStop, "Cannot Write");
      return;
    }
    // The shipped file's read-only mode came along: the user's own copy must be savable.
    QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::WriteOwner);
  }
  StartEditor({target});
}

void PageBrowser::CreateNewPage() {
  StartEditor({});
}

void PageBrowser::CopyPage() {
  PageBrowserState& state = PageBrowserStatus();
  const int page = SelectedPage();
  if (page == 0 || !page_table_[page - 1]) return;
  std::string name = state.Catalog->PageName(page);
  if (!AskUserInput("New Page", "Enter the new page name (with no path or extension)", name)) return;
  name = TrimBlanks(name);
  if (name.empty()) return;
  // The copy goes into the user's Pages folder and nowhere else.
  if (name.find_first_of("/\\:") != std::string::npos || name == "." || name == "..") {
    ShowMessage("A page name cannot contain a folder or drive.", kMbIconStop, "Halcyra");
    return;
  }
  if (state.Catalog->LookupPage(name, kFolderPages) != 0) {
    ShowMessage("This Page already exists in the User Pages Directory\r\n\r\n" + name + ".pag", kMbIconStop, "Halcyra");
    return;
  }
  const std::string source = state.Catalog->FullPagePath(page);
  std::int16_t position = 0;
  const int added = state.Catalog->AddPage(name, kFolderPages, state.CurrentCategory, position);
  page_table_.resize(state.Catalog->NumPages());
  const std::string target = state.Catalog->FullPagePath(added);
  MakeFolderPath(FolderPath(kFolderPages));
  QFile::remove(QString::fromStdString(target));
  if (!QFile::copy(QString::fromStdString(source), QString::fromStdString(target))) {
    ShowMessage("Unable to write file " + target, kMbIconStop, "Cannot Write");
  }
  page_table_[added - 1] = ReadPageFile(target, 1, true);
  if (page_table_[added - 1]) {
    BuildDisplayOrder();
    UpdateScrollBar();
    SelectPage(added);
  }
}

void PageBrowser::DeletePage() {
  PageBrowserState& state = PageBrowserStatus();
  const int page = SelectedPage();
  if (page == 0) return;
  const std::string path = state.Catalog->FullPagePath(page);
  if (state.Catalog->PagePath(page) == kFolderProgram) {
    ShowMessage("This Page File cannot be deleted\r\n\r\n" + path, kMbIconExclamation, "Halcyra - Delete Page");
    return;
  }
  if (ShowMessage("Are you sure you wish to delete this file?\r\n\r\n" + path, kMbOkCancel | kMbIconExclamation,
                  "Halcyra - Delete Page") != kIdOk) {
    return;
  }
  if (page - 1 < static_cast<int>(page_table_.size())) page_table_.erase(page_table_.begin() + (page - 1));
  state.Catalog->DeletePage(page);
  selected_ = 0;
  BuildDisplayOrder();
  UpdateScrollBar();
  UpdateButtons();
  QFile::remove(QString::fromStdString(path));
}

void PageBrowser::AddTopic() {
  PageBrowserState& state = PageBrowserStatus();
  std::string name = "New Category";
  if (!AskUserInput("New Page Category", "Enter a new Page Category name", name)) return;
  name = TrimBlanks(name);
  if (name.empty()) return;
  if (state.Catalog->LookupCategory(name) != 0) {
    ShowMessage("This category already exists in the list", kMbIconStop, "Halcyra");
    return;
  }
  state.CurrentCategory = state.Catalog->AddCategory(name);
  FillCategoryList();
  selected_ = 0;
  BuildDisplayOrder();
  UpdateScrollBar();
  UpdateButtons();
}

void PageBrowser::RenameTopic() {
  PageBrowserState& state = PageBrowserStatus();
  if (state.CurrentCategory < 1) return;
  const std::string current = state.Catalog->CategoryName(state.CurrentCategory);
  std::string name = current;
  if (!AskUserInput("Rename Category", "Rename this Category", name)) return;
  name = TrimBlanks(name);
  if (name.empty() || name == current) return;
  const int found = state.Catalog->LookupCategory(name);
  if (found != 0 && found != state.CurrentCategory) {
    ShowMessage("This category already exists in the list", kMbIconStop, "Halcyra");
    return;
  }
  state.Catalog->SetCategoryName(state.CurrentCategory, name);
  FillCategoryList();
}

void PageBrowser::DeleteEmptyTopic() {
  PageBrowserState& state = PageBrowserStatus();
  if (state.CurrentCategory < 1) return;
  IntTable* list = state.Catalog->CategoryPages(state.CurrentCategory);
  if (!list || list->Count() != 0) return;
  state.Catalog->DeleteCategory(state.CurrentCategory);
  state.CurrentCategory = 0;
  FillCategoryList();
  BuildDisplayOrder();
  UpdateScrollBar();
}

void PageBrowser::ToggleShowImages() {
  PageBrowserState& state = PageBrowserStatus();
  if (!state.CacheAvailable) {
    state.ShowImages = false;
    return;
  }
  state.ShowImages = !state.ShowImages;
  mnu_show_images_->setChecked(state.ShowImages);
  WriteIniString(kSection, "Show_Images", state.ShowImages ? "True" : "False", "");
  thumbnails_->update();
}

}  // namespace hy
