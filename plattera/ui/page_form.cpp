/*
 * Runs the page-layout editor's main window: a preview on which objects are picked, dragged and
 * resized, beside a panel with the page sizes, the object list and the property rows with their
 * value box. The working state lives outside the widgets, in what Editor() and PropertyTable()
 * return, so an edit changes that state first and the widgets are then refilled from it. RefreshUI
 * redraws the preview and its marks, and with true also the caption and object list;
 * FillPropertyList refills the grid and value box from rows loaded beforehand. Objects, property
 * rows and page sizes are numbered from 1 with 0 for none, while grid and list rows count from 0.
 */
#include "plattera/ui/page_form.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <cmath>

#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/pages/page_layout.h"
#include "halcyra/pages/page_math.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/pages/page_object_class.h"
#include "halcyra/pages/page_preview.h"
#include "halcyra/pages/ui/page_browser.h"
#include "plattera/page/editor_state.h"
#include "plattera/page/page_sizes.h"
#include "plattera/page/property_catalog.h"
#include "plattera/page/property_files.h"
#include "plattera/page/xml_export.h"
#include "plattera/ui/page_dialogs.h"

namespace hy {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Gives 0 when there is no page size, object or class, so callers can test for 1, the circle,
// without checking the object themselves.
int ShapeOfObject(int index) {
  auto f = CurrentFormat();
  auto o = f ? f->Object(index) : nullptr;
  const PageObjectClass* t = o ? o->POClass() : nullptr;
  return t ? t->Shape() : 0;
}

// The fallback of 1024 by 768 gives FileNew and InitFormatList a size to work with even when no
// primary screen is reported.
QSize ScreenPixels() {
  const QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->size() : QSize(1024, 768);
}

int ScreenLogPixels() {
  const QScreen* s = QGuiApplication::primaryScreen();
  return s ? RoundEven(s->logicalDotsPerInchY()) : 96;
}

// The function object is created at the first call and handed out by reference, which is how
// SetPageFileAsker replaces it. While it is empty, AskPageFile shows the ordinary file dialogs.
PageFileAsker& Asker() {
  static PageFileAsker asker;
  return asker;
}

// The user's Pages folder, made when missing, with its closing slash: a dialog given a folder
// without it takes the folder's name for a file name and opens in the working folder.
std::string UserPagesFolder() {
  std::string folder = FolderPath(kFolderPages);
  // An empty path must leave here, because back() on an empty string is undefined.
  if (folder.empty()) return folder;
  if (folder.back() != '/') folder += '/';
  MakeFolderPath(folder);
  return folder;
}

// The name goes in as the starting point and comes out as the choice; cancelling the file dialog
// returns false and leaves it unchanged. An asker that has been set replaces the dialogs entirely,
// including the step that completes the extension.
bool AskPageFile(QWidget* parent, bool save, std::string& name) {
  if (Asker()) return Asker()(parent, save, name);
  const QString start = Q(name.empty() ? UserPagesFolder() : name);
  QString chosen = save ? QFileDialog::getSaveFileName(parent, "Save Page Layout As", start, "Page Files (*.pag)")
                        : QFileDialog::getOpenFileName(parent, "Open Page Layout File", start, "Page Layout (*.pag)");
  if (chosen.isEmpty()) return false;
  // The ending is compared without regard to case: "wheel" becomes "wheel.pag", while "wheel.PAG"
  // stays as it is.
  if (save && !chosen.endsWith(".pag", Qt::CaseInsensitive)) chosen += ".pag";
  name = chosen.toStdString();
  return true;
}

}  // namespace

std::string PageOpenFolder() {
  const std::string pages = JoinFolderPath(FolderPath(kFolderPages), "/");
  // Until the user keeps layouts of their own, the shipped layouts are where opening starts.
  if (FileExistsDir(pages + "*.pag") || FileExistsDir(pages + "*.PAG")) return pages;
  // When the program's folder has no layouts either, the answer is still the user's folder.
  const std::string shipped = JoinFolderPath(FolderPath(kFolderProgram), "/");
  return FileExistsDir(shipped + "*.pag") ? shipped : pages;
}

void SetPageFileAsker(PageFileAsker asker) { Asker() = std::move(asker); }

// ---- Preview ----

PagePreview::PagePreview(PageForm* form) : QWidget(form), form_(form) {
  setObjectName("Preview");
  // Without tracking, Qt sends move events only while a button is held, and mouseMoveEvent could
  // not find the handle under a hovering pointer.
  setMouseTracking(true);
  setMinimumSize(200, 150);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// Draws the page once into image_, and paintEvent merely copies that image, so a moving outline
// repaints without drawing the page again. The drawing call is handed Editor().Geometry, whose
// object rectangles SetMarks and paintEvent read, so Redraw has to come before SetMarks whenever
// the page has changed.
void PagePreview::Redraw() {
  auto f = CurrentFormat();
  // A QImage with a zero side is null and cannot be painted on, hence at least one pixel each way.
  image_ = QImage(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
  image_.fill(QColor(192, 192, 192));
  if (f) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QPainter painter(&image_);
    const int charts = Editor().CurrentPage ? Editor().CurrentPage->NumCharts() : 1;
    DrawPagePreview(painter, RectClass(0, 0, image_.width(), image_.height()), charts, *f, true, true, true, nullptr,
                    false, &Editor().Geometry);
    QGuiApplication::restoreOverrideCursor();
  }
  update();
}

// Takes an object number, or 0 to clear the marks. The marks are kept from this moment on, so it
// must be called again after anything that moves the object or redraws the page at another size.
void PagePreview::SetMarks(int index) {
  outline_on_ = false;
  marked_ = index;
  marks_ = index > 0 ? SelectionMarksFor(index) : std::vector<SelectionMark>();
  // "Columns..." goes with the marks of a flexible list: any other selection, none, or another
  // page size takes it away, so it never stands beside an object it does not belong to.
  auto f = CurrentFormat();
  auto o = f && index > 0 ? f->Object(index) : nullptr;
  const PageObjectClass* t = o ? o->POClass() : nullptr;
  const auto& rects = Editor().Geometry.objects;
  if (t && t->HasFlexibleListColumns() && index <= static_cast<int>(rects.size())) {
    const RectClass& r = rects[static_cast<std::size_t>(index - 1)];
    // A circle's top left corner lies outside its shape, so the button is placed from the centre
    // instead. The 2 pixels set it just off that point.
    const bool circle = t->Shape() == 1;
    form_->ShowColumnsButton((circle ? r.CenterX() : r.Left()) + 2, (circle ? r.CenterY() : r.Top()) + 2);
  } else {
    form_->HideColumnsButton();
  }
  update();
}

// Drops only the drag outline; the selection marks stay as they are.
void PagePreview::ClearOverlay() {
  outline_on_ = false;
  update();
}

void PagePreview::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, image_);
  const PageEditorState& e = Editor();
  // Marks are drawn only while the marked object is still the selected one, so a selection changed
  // elsewhere does not show the old object's marks before SetMarks is called again.
  if (marked_ > 0 && e.SelectedObject == marked_) {
    // An object waiting for its alignment partner has dark blue marks instead of black, until
    // AlignPendingObject or a click on empty space clears the pending state.
    const bool pending = e.PendingAlignObject == marked_ && e.PendingAlignKind != 0;
    painter.setPen(QPen(pending ? QColor(0, 0, 160) : Qt::black, 1));
    painter.setBrush(pending ? QColor(0, 0, 160) : Qt::black);
    // Centres a 6-pixel square on the mark: a mark at x 100 is drawn from 97 to 103.
    for (const SelectionMark& m : marks_) painter.drawRect(m.X - 3, m.Y - 3, 6, 6);
    const auto& rects = e.Geometry.objects;
    if (marked_ <= static_cast<int>(rects.size())) {
      const RectClass& r = rects[static_cast<std::size_t>(marked_ - 1)];
      const bool circle = ShapeOfObject(marked_) == 1;
      // The cross stands at the object's origin, which is the centre for a circle and the top left
      // corner for other shapes. Its arms are 2% of the page's drawn size, so a page drawn 500
      // pixels wide gives sideways arms of 10 pixels.
      const int x = circle ? RoundEven(r.Left() + r.Width() / 2.0) : r.Left();
      const int y = circle ? RoundEven(r.Top() + r.Height() / 2.0) : r.Top();
      const int w = RoundEven(e.Geometry.page.Width() * 0.02), h = RoundEven(e.Geometry.page.Height() * 0.02);
      painter.setPen(QPen(Qt::black, 1));
      painter.drawLine(x - w, y, x + w + 1, y);
      painter.drawLine(x, y - h, x, y + h + 1);
    }
  }
  if (outline_on_) {
    painter.setPen(QPen(QColor(255, 0, 0), 1));
    painter.setBrush(Qt::NoBrush);
    RectClass(outline_.left(), outline_.top(), outline_.width(), outline_.height()).DrawShape(painter, outline_shape_);
  }
}

// Starts a selection, a move or a resize. The choice is kept in mouse_state_: 0 is idle, 1 moves
// the object, and 2 or more is the number of the handle being pulled. Handle numbers are set
// beforehand by hovering, in mouseMoveEvent, and mouseReleaseEvent applies the result.
void PagePreview::mousePressEvent(QMouseEvent* event) {
  PageEditorState& e = Editor();
  const QPoint p = event->position().toPoint();
  button_down_ = true;
  dragging_ = event->button() == Qt::LeftButton;
  // The pointer already rests on a handle of the selected object, so this press begins a resize.
  // It returns before the hit test, which might otherwise select another object lying under the
  // handle.
  if (mouse_state_ >= 2) {
    press_ = p;
    return;
  }
  form_->HideColumnsButton();
  const int hit = ObjectAtPoint(p.x(), p.y());
  if (event->button() != Qt::RightButton) {
    e.SelectedObject = hit;
    // A click on empty space also abandons an alignment that was waiting for its second object.
    if (hit == 0) {
      e.PendingAlignKind = 0;
      e.PendingAlignObject = 0;
    } else {
      mouse_state_ = 1;
    }
    form_->ChooseObjectEntry(e.SelectedObject);
    SetMarks(e.SelectedObject);
    press_ = p;
    // Must follow the change of selection, since AlignPendingObject takes the newly selected
    // object as the one to align with. Clicking the waiting object itself leaves the alignment
    // waiting; when nothing is pending the call only clears the state.
    if (e.SelectedObject != e.PendingAlignObject) form_->AlignPendingObject();
  } else if (hit >= 1) {
    e.SelectedObject = hit;
    form_->ChooseObjectEntry(hit);
    SetMarks(hit);
    // The menu takes over the mouse, so the press is ended before it opens and is not left
    // standing as an unfinished drag.
    button_down_ = false;
    form_->ShowObjectMenu(event->globalPosition().toPoint());
  }
}

// mouseReleaseEvent applies a move or resize only while button_down_ is set, so clearing it makes
// the coming release change nothing.
void PagePreview::CancelPress() {
  button_down_ = false;
  unsetCursor();
}

void PagePreview::mouseMoveEvent(QMouseEvent* event) {
  const PageEditorState& e = Editor();
  if (e.SelectedObject == 0) return;
  const QPoint p = event->position().toPoint();
  if (!(event->buttons() & Qt::LeftButton)) {
    const int handle = HandleAt(marks_, p.x(), p.y());
    // Hovering stores the handle for the next press to read: this is how mousePressEvent knows
    // that a resize is meant. The cursor then shows the direction in which that handle pulls.
    mouse_state_ = handle;
    switch (handle) {
      case 2: case 3: case 7: setCursor(Qt::SizeHorCursor); break;
      case 4: case 5: setCursor(Qt::SizeVerCursor); break;
      case 6: setCursor(Qt::SizeBDiagCursor); break;
      default: unsetCursor(); break;
    }
    return;
  }
  if (!dragging_ || mouse_state_ == 0) return;
  // Measured from the point of the press, not from the previous move, so rounding does not add up
  // along a drag: a press at 100 followed by moves to 110 and 125 gives 10, then 25.
  const int dx = p.x() - press_.x(), dy = p.y() - press_.y();
  if (mouse_state_ == 1) setCursor(Qt::SizeAllCursor);
  // Only an outline is stored and painted while dragging. The object itself is changed at the
  // release, through ApplyObjectMove or ApplyObjectResize.
  const RectClass r = DragOutline(e.SelectedObject, mouse_state_, dx, dy);
  outline_ = QRect(r.Left(), r.Top(), r.Width(), r.Height());
  outline_shape_ = ShapeOfObject(e.SelectedObject);
  outline_on_ = true;
  update();
}

void PagePreview::mouseReleaseEvent(QMouseEvent* event) {
  PageEditorState& e = Editor();
  const QPoint p = event->position().toPoint();
  if (event->button() == Qt::LeftButton && e.SelectedObject > 0 && button_down_) {
    const int dx = p.x() - press_.x(), dy = p.y() - press_.y();
    bool changed = false;
    if (mouse_state_ == 1) {
      changed = ApplyObjectMove(e.SelectedObject, dx, dy);
    } else if (mouse_state_ >= 2) {
      changed = ApplyObjectResize(e.SelectedObject, mouse_state_, dx, dy);
    }
    // After a change the page is redrawn first and the object's entry is then chosen again, which
    // reloads its property rows so that the grid shows the new values. A plain click changes
    // nothing and needs only its marks.
    if (changed) {
      form_->RefreshUI(false);
      form_->ChooseObjectEntry(e.SelectedObject);
    } else {
      SetMarks(e.SelectedObject);
    }
  }
  // Runs at every release, even one that applied nothing, so the next press starts from idle. A
  // handle counts again only after the pointer has hovered over it once more.
  outline_on_ = false;
  press_ = QPoint();
  mouse_state_ = 0;
  button_down_ = false;
  dragging_ = false;
  unsetCursor();
  update();
}

// The page is drawn to the widget's own size, so a resize needs a new image and new mark
// positions. It is skipped while no page has been loaded.
void PagePreview::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (Editor().CurrentPage) form_->RefreshUI(false);
}

// ---- Main window ----

PageForm::PageForm(const EditorCommandLine& command_line, QWidget* parent) : QMainWindow(parent) {
  setObjectName("PageForm");
  setMinimumSize(640, 480);
  auto* central = new QWidget(this);
  auto* row = new QHBoxLayout(central);
  row->setContentsMargins(6, 6, 6, 6);
  preview_ = new PagePreview(this);
  row->addWidget(preview_, 1);
  auto* panel = new QWidget(central);
  panel->setObjectName("Picture1");
  panel->setFixedWidth(290);
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(new QLabel("Page Sizes", panel));
  size_list_ = new QListWidget(panel);
  size_list_->setObjectName("lstSize");
  size_list_->setMaximumHeight(90);
  column->addWidget(size_list_);
  auto* counts = new QHBoxLayout;
  counts->addWidget(new QLabel("Charts:", panel));
  charts_ = new QLabel(panel);
  charts_->setObjectName("lblCharts");
  counts->addWidget(charts_);
  counts->addStretch();
  counts->addWidget(new QLabel("Objects:", panel));
  num_objects_ = new QLabel(panel);
  num_objects_->setObjectName("lblNumObjects");
  counts->addWidget(num_objects_);
  column->addLayout(counts);
  objects_ = new QComboBox(panel);
  objects_->setObjectName("cmbObjects");
  // Lets eventFilter catch the Delete key before the combo box sees it.
  objects_->installEventFilter(this);
  column->addWidget(objects_);
  grid_ = new QTableWidget(0, 2, panel);
  grid_->setObjectName("PropertyList");
  grid_->horizontalHeader()->hide();
  grid_->verticalHeader()->hide();
  grid_->horizontalHeader()->setStretchLastSection(true);
  grid_->verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 2);
  // Values are edited in the box below the grid, not in its cells, so every edit passes through
  // CommitPropertyEdit.
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  // A press on a row hands the keyboard to the value box; a press below the last row leaves the
  // focus where it was, so the grid never takes it by a click.
  grid_->setFocusPolicy(Qt::TabFocus);
  // Mouse events inside a table go to its viewport, not to the table widget, so the filter has to
  // sit there.
  grid_->viewport()->installEventFilter(this);
  column->addWidget(grid_, 1);
  auto* value_row = new QHBoxLayout;
  value_ = new QComboBox(panel);
  value_->setObjectName("cmbProperty");
  value_->setEditable(true);
  // By default an editable combo box adds typed text to its list on Enter. That would change the
  // list's numbering, and the position of an item is what CommitPropertyEdit is given.
  value_->setInsertPolicy(QComboBox::NoInsert);
  value_row->addWidget(value_, 1);
  more_ = new QPushButton(">", panel);
  more_->setObjectName("btnMore");
  more_->setFixedWidth(28);
  value_row->addWidget(more_);
  column->addLayout(value_row);
  help_ = new QLabel(panel);
  help_->setObjectName("lblPropHelp");
  help_->setWordWrap(true);
  help_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  help_->setMinimumHeight(QFontMetrics(font()).height() * 5);
  help_->setFrameShape(QFrame::StyledPanel);
  column->addWidget(help_);
  column->addWidget(new QLabel("Description", panel));
  description_ = new QLineEdit(panel);
  description_->setObjectName("txtDesc");
  column->addWidget(description_);
  row->addWidget(panel);
  setCentralWidget(central);
  // A child of the preview, so it floats above the page and the positions passed to
  // ShowColumnsButton are the preview's own pixels.
  columns_ = new QPushButton("Columns...", preview_);
  columns_->setObjectName("btnEditColumns");
  columns_->hide();
  // Has to come before the loading step below, which shows or hides the Edit and Debug menus.
  BuildMenus();
  // As large as suits the preview, but never beyond the screen's free area (a small screen sees the
  // whole window, frame included).
  QSize size(960, 680);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QSize free = screen->availableGeometry().size() - QSize(16, 40);
    // The minimum size is applied last and so has the final word. With 800 by 600 free, the limit
    // is 784 by 560 and the window takes exactly that; with 1920 by 1040 free it stays 960 by 680.
    size = size.boundedTo(free).expandedTo(minimumSize());
  }
  resize(size);

  connect(size_list_, &QListWidget::currentRowChanged, this, [this](int r) { PageSizeClicked(r); });
  connect(objects_, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int k) {
    // Clearing and filling the list also changes its current index, and those changes must not be
    // taken for the user's choice of an object.
    if (!filling_) ObjectEntryChosen(k);
  });
  connect(grid_, &QTableWidget::cellClicked, this, [this](int r, int) {
    // The grid takes no focus by a click, so the value box does not report that editing has
    // finished. Typed text is therefore committed here, before CurrentRow changes, or it would be
    // applied to the newly clicked row.
    CommitValueIfChanged();
    PropertyRows& t = PropertyTable();
    // Checked after the commit, which may have refilled the rows. Grid row 2 is CurrentRow 3;
    // clicking the row already chosen only returns the focus to the value box.
    if (r + 1 <= static_cast<int>(t.Rows.size()) && r + 1 != t.CurrentRow) {
      t.CurrentRow = r + 1;
      FillPropertyList();
    }
    value_->setFocus();
  });
  // Qt sends activated for a choice by the user, not for setCurrentIndex, so filling the box in
  // code commits nothing.
  connect(value_, QOverload<int>::of(&QComboBox::activated), this, [this](int item) {
    const PropertyRows& t = PropertyTable();
    if (t.CurrentRow < 1 || t.CurrentRow > static_cast<int>(t.Rows.size())) return;
    std::string text = value_->itemText(item).toStdString();
    // The first argument is the item's place in the list counted from 1; typed text is committed
    // with 0 there.
    if (CommitPropertyEdit(item + 1, text, t.CurrentRow)) {
      // Takes the committed text as the new starting point, so that leaving the box afterwards
      // does not commit the same value a second time.
      edit_start_text_ = TrimBlanks(text);
      RefreshUI(false);
      FillPropertyList();
    }
  });
  // Enter on a row that offers a list takes the item the typed text names (blanks and case aside),
  // as choosing it would; a text that names none beeps and is then taken as typed.
  connect(value_->lineEdit(), &QLineEdit::returnPressed, this, [this] {
    if (value_->count() > 0) {
      const QString typed = value_->currentText().trimmed().toUpper();
      int found = -1;
      for (int i = 0; i < value_->count() && found < 0; ++i) {
        if (value_->itemText(i).trimmed().toUpper() == typed) found = i;
      }
      if (found >= 0) {
        value_->setCurrentIndex(found);
        // setCurrentIndex does not send activated, so it is sent by hand to run the same handler
        // as a choice with the mouse.
        Q_EMIT value_->activated(found);
      } else {
        BeepIfEnabled();
      }
    }
    // After an accepted list choice the text equals edit_start_text_ and this does nothing;
    // otherwise it commits what was typed.
    CommitValueIfChanged();
    RefreshUI(false);
    value_->setFocus();
  });
  // Qt sends this both on Enter, right after returnPressed, and when the focus leaves.
  // CommitValueIfChanged compares with the starting text, so the second arrival of the same text
  // is harmless.
  connect(value_->lineEdit(), &QLineEdit::editingFinished, this, [this] { CommitValueIfChanged(); });
  connect(more_, &QPushButton::clicked, this, [this] { MorePressed(); });
  connect(columns_, &QPushButton::clicked, this, [this] { EditFlexibleColumns(); });
  // The box turns light grey at its first change of text.
  connect(description_, &QLineEdit::textChanged, this, [this] {
    QPalette palette = description_->palette();
    palette.setColor(QPalette::Base, QColor(192, 192, 192));
    description_->setPalette(palette);
  });
  // textEdited reports typing only, not setText, so RefreshUI can fill this box without writing
  // back to the page.
  connect(description_, &QLineEdit::textEdited, this, [this](const QString& text) {
    int fi = 0, oi = 0;
    SetPropertyById(0, text.toStdString(), fi, oi, 1);
  });
  connect(description_, &QLineEdit::editingFinished, this, [this] {
    // Trimming through setText does not send textEdited, so the trimmed text has to be stored
    // explicitly below.
    description_->setText(description_->text().trimmed());
    int fi = 0, oi = 0;
    SetPropertyById(0, description_->text().toStdString(), fi, oi, 1);
  });

  // Load.
  PageEditorState& e = Editor();
  e.DebugSwitch = command_line.DebugSwitch;
  e.PageSizeIndexSwitch = command_line.PageSizeIndexSwitch;
  e.CurrentPageFile = command_line.File;
  // The Edit and Debug menus appear only when the command line sets the debug switch.
  edit_menu_->menuAction()->setVisible(e.DebugSwitch);
  debug_menu_->menuAction()->setVisible(e.DebugSwitch);
  // A file named on the command line that does not exist leads to a new page instead of an error.
  if (!e.CurrentPageFile.empty() && FileExists(e.CurrentPageFile)) {
    OpenWorkFile();
  } else {
    FileNew();
  }
  PageValid() = true;
  RefreshUI(true);
}

PageForm::~PageForm() {
  // A form destroyed while shown is closed by the window's own destructor, when this part of it is
  // gone: the focus leaving a value being typed must not reach the form's commits then.
  for (QObject* child : findChildren<QObject*>()) disconnect(child, nullptr, this, nullptr);
  objects_->removeEventFilter(this);
}

// Returns null for an unknown name. The aboutToShow handlers in BuildMenus use the result
// unchecked, so an action renamed there must be renamed in those handlers as well.
QAction* PageForm::Action(const std::string& name) const {
  for (const auto& [n, a] : actions_) {
    if (n == name) return a;
  }
  return nullptr;
}

void PageForm::BuildMenus() {
  // Each action is recorded in actions_ under its name, which is what Action() searches; the name
  // is also set as the Qt object name.
  auto add = [this](QMenu* menu, const std::string& name, const QString& text, auto slot,
                    const QKeySequence& key = QKeySequence()) {
    QAction* a = menu->addAction(text, this, slot);
    a->setObjectName(Q(name));
    if (!key.isEmpty()) a->setShortcut(key);
    actions_.emplace_back(name, a);
    return a;
  };
  QMenu* file = menuBar()->addMenu("&File");
  add(file, "mnuFileNew", "&New", [this] {
    // A true result from QuerySaveChanges means the command must not go on. The save itself is
    // passed in as a callback, whose false tells that nothing was saved.
    if (!QuerySaveChanges(PageIsChanged(), [this] { return FileSave(); })) {
      FileNew();
      RefreshUI(true);
    }
  }, QKeySequence("Ctrl+N"));
  // The desktop's standard keys, as in the main program and the wheel-design editor: Save on Ctrl+S,
  // Save As on Ctrl+Shift+S and Exit on Ctrl+Q, so that Ctrl+X stays Cut in the text fields.
  add(file, "mnuFileOpen", "&Open...", [this] { FileOpen(); }, QKeySequence("Ctrl+O"));
  add(file, "mnuPageBrowser", "Page &Browser...", [this] { FilePageBrowser(); }, QKeySequence("Ctrl+B"));
  add(file, "mnuFileSave", "&Save", [this] { FileSave(); }, QKeySequence("Ctrl+S"));
  add(file, "mnuFileSaveAs", "Save &As...", [this] { FileSaveAs(); }, QKeySequence("Ctrl+Shift+S"));
  file->addSeparator();
  add(file, "mnuEditDesc", "&Edit Page Description...", [this] { description_->setFocus(); description_->selectAll(); });
  file->addSeparator();
  add(file, "mnuExit", "E&xit", [this] { close(); }, QKeySequence("Ctrl+Q"));

  edit_menu_ = menuBar()->addMenu("&Edit");
  add(edit_menu_, "mnuUndo", "&Undo", [this] { RefreshUI(true); }, QKeySequence("Ctrl+Z"));
  add(edit_menu_, "mnuRedo", "&Redo", [this] { RefreshUI(true); }, QKeySequence("Ctrl+A"));

  object_menu_ = menuBar()->addMenu("&Object");
  add(object_menu_, "mnuObjectAdd", "&Add New Object...", [this] { AddObject(); });
  add(object_menu_, "mnuPopupEditFlexible", "Edit &Flexible List Columns...", [this] { EditFlexibleColumns(); });
  QMenu* order = object_menu_->addMenu("&Order");
  add(order, "mnuPopupMoveToFront", "Move Object to &Front", [this] { MoveToFront(); });
  add(order, "mnuPopupMoveToBack", "Move Object to &Back", [this] { MoveToBack(); });
  QMenu* position = object_menu_->addMenu("&Position");
  const char* kPositions[6] = {"At &Left", "Centre &Horizontally", "At &Right", "At &Top", "Centre &Vertically",
                               "At &Bottom"};
  for (int i = 1; i <= 6; ++i) {
    // The number is captured by value and selects the case in PositionObject, so the order of
    // kPositions has to match that switch.
    add(position, "mnuPopupPos" + std::to_string(i), kPositions[i - 1], [this, i] { PositionObject(i); });
  }
  QMenu* align = object_menu_->addMenu("&Align");
  const char* kAligns[6] = {"&Lefts", "Centres &Horizontally", "&Rights", "&Tops", "Centres &Vertically", "&Bottoms"};
  for (int i = 1; i <= 6; ++i) {
    // As with the positions, the order of kAligns has to match the cases in AlignPendingObject,
    // where the number ends up.
    add(align, "mnuPopupAlign" + std::to_string(i), kAligns[i - 1], [this, i] { AlignObject(i); });
  }
  add(object_menu_, "mnuPopupCopy", "Create &Copy of Object", [this] { CopyObject(); });
  add(object_menu_, "mnuPopupDelete", "&Delete Object", [this] { DeleteObject(); });
  // The entries are enabled at the moment of opening, because the selection changes without the
  // menu being told. The right-click menu is this same menu, so it gets the same treatment.
  connect(object_menu_, &QMenu::aboutToShow, this, [this] {
    const PageEditorState& e = Editor();
    const bool any = e.SelectedObject >= 1;
    Action("mnuPopupCopy")->setEnabled(any);
    Action("mnuPopupMoveToFront")->setEnabled(any);
    Action("mnuPopupMoveToBack")->setEnabled(any);
    auto f = CurrentFormat();
    auto o = f && any ? f->Object(e.SelectedObject) : nullptr;
    const PageObjectClass* t = o ? o->POClass() : nullptr;
    Action("mnuPopupEditFlexible")->setEnabled(t && t->HasFlexibleListColumns());
  });

  QMenu* page_size = menuBar()->addMenu("&Page Size");
  add(page_size, "mnuPageAddSize", "&Add New Page Size...", [this] { AddPageSize(); });
  add(page_size, "mnuPageDelSize", "&Delete Page Size...", [this] { DeletePageSize(); });
  connect(page_size, &QMenu::aboutToShow, this, [this] {
    const PageEditorState& e = Editor();
    // A page keeps at least one size, so deleting is offered only from two upwards; DeletePageSize
    // checks the same again.
    Action("mnuPageDelSize")->setEnabled(e.CurrentPage && e.CurrentPage->NumFormats() >= 2);
  });

  debug_menu_ = menuBar()->addMenu("&Debug");
  add(debug_menu_, "mnuTransXML", "&Translate to XML", [this] { TranslateToXml(); });
  QMenu* help = menuBar()->addMenu("&Help");
  add(help, "mnuHelpContents", "&Contents", [this] { ShowHelp(); }, QKeySequence(Qt::Key_F1));
}

void PageForm::OpenWorkFile() {
  // The hy:: prefix is essential: without it the name would mean this member, which would call
  // itself without end.
  hy::OpenWorkFile();
  InitFormatList();
}

// Rebuilds the list of sizes and picks the one to show: the last size that fits the screen, or
// else the first, unless the command line asked for a particular number. Call it whenever the page
// or its set of sizes has been replaced.
void PageForm::InitFormatList() {
  PageEditorState& e = Editor();
  filling_ = true;
  size_list_->clear();
  int show = 1;
  const QSize screen = ScreenPixels();
  for (int i = 1; i <= e.CurrentPage->NumFormats(); ++i) {
    auto f = e.CurrentPage->GetFormat(i);
    size_list_->addItem(Q(PageSizeDescription(*f)));
    if (IsScreenFormat(*f, screen.width(), screen.height())) show = i;
  }
  if (e.PageSizeIndexSwitch >= 1 && e.PageSizeIndexSwitch <= e.CurrentPage->NumFormats()) {
    // The requested number is used once and then cleared, so pages opened later are again matched
    // to the screen.
    show = e.PageSizeIndexSwitch;
    e.PageSizeIndexSwitch = 0;
  }
  filling_ = false;
  // Zero matches no size, so PageSizeClicked cannot skip the new page's size for having the same
  // number as the old page's.
  e.CurrentFormatIndex = 0;
  size_list_->setCurrentRow(show - 1);
  // The list sends no signal when the wanted row is already current. CurrentFormatIndex then still
  // differs from show, and the choice is carried out directly.
  if (e.CurrentFormatIndex != show) PageSizeClicked(show - 1);
}

void PageForm::PageSizeClicked(int row) {
  PageEditorState& e = Editor();
  if (filling_ || !e.CurrentPage) return;
  const int n = row + 1;
  // An emptied list reports row -1, which gives 0 here and is ignored, as is the size already
  // shown.
  if (n < 1 || n == e.CurrentFormatIndex) return;
  e.CurrentFormatIndex = n;
  // Object numbers count within one page size, so the old selection would point at an unrelated
  // object in the new one.
  e.SelectedObject = 0;
  if (auto f = CurrentFormat()) f->ValidatePage();
  RefreshUI(true);
}

// The redraw comes first because the marks are placed from the drawn geometry. Pass true when
// objects were added, removed or reordered, or when the page or size changed; false is enough when
// only values changed, but it does not refill the property rows.
void PageForm::RefreshUI(bool full) {
  preview_->Redraw();
  const PageEditorState& e = Editor();
  // A box that has the focus is left alone, since replacing its text while the user types would
  // move the cursor back to the start.
  if (e.CurrentPage && description_->text().toStdString() != e.CurrentPage->Description() && !description_->hasFocus()) {
    description_->setText(Q(e.CurrentPage->Description()));
    description_->setCursorPosition(0);
  }
  auto f = CurrentFormat();
  // A number beyond the objects now present clears the marks instead of asking for an object that
  // is not there.
  if (f && e.SelectedObject >= 1 && e.SelectedObject <= f->NumObjects()) {
    preview_->SetMarks(e.SelectedObject);
  } else {
    preview_->SetMarks(0);
  }
  if (full) {
    UpdatePageCaption();
    FillObjectList();
  }
}

void PageForm::UpdatePageCaption() {
  const PageEditorState& e = Editor();
  const std::string file = TrimBlanks(e.CurrentPageFile);
  setWindowTitle(Q("Plattera - " + (file.empty() ? std::string("New Page") : ShortenPath(file))));
  auto f = CurrentFormat();
  num_objects_->setText(QString::number(f ? f->NumObjects() : 0));
  charts_->setText(QString::number(e.CurrentPage ? e.CurrentPage->NumCharts() : 0));
}

// Entry 0 is the page itself, so an entry's index is also its object number. Finishes by loading
// the selected entry's property rows.
void PageForm::FillObjectList() {
  filling_ = true;
  objects_->clear();
  objects_->addItem("Page Properties");
  auto f = CurrentFormat();
  // Counts the objects of each class separately, so two texts with a line between them are
  // numbered (1), (1), (2). Entries without an object are counted together under 0.
  std::map<int, int> seen;
  for (int i = 1; f && i <= f->NumObjects(); ++i) {
    auto o = f->Object(i);
    const PageObjectClass* t = o ? o->POClass() : nullptr;
    const int count = ++seen[o ? o->ObjectClassID() : 0];
    objects_->addItem(Q((t ? t->FullName() : std::string("Unknown")) + " (" + std::to_string(count) + ")"));
  }
  filling_ = false;
  const int k = Editor().SelectedObject;
  objects_->setCurrentIndex(k);
  // Adding the first entry already made index 0 current, so with k at 0 the line above sends no
  // change signal and the rows would not be loaded without this call.
  ObjectEntryChosen(k);
}

// Setting the index a combo box already has sends no signal. The direct call in that case makes
// sure the property rows are reloaded either way.
void PageForm::ChooseObjectEntry(int k) {
  if (objects_->currentIndex() != k) {
    objects_->setCurrentIndex(k);  // fires ObjectEntryChosen
  } else {
    ObjectEntryChosen(k);
  }
}

void PageForm::ObjectEntryChosen(int k) {
  // The combo box reports -1 when it has no current entry.
  if (k < 0) return;
  PageEditorState& e = Editor();
  if (k == 0) {
    SelectPageObject(0);
  } else {
    GetObjectPropertyInfo(k, 0);
  }
  // The rows are loaded in either case, but while this flag is off the selection, the marks and
  // the grid stay as they were.
  if (object_click_update_) {
    e.SelectedObject = k;
    preview_->SetMarks(k);
    FillPropertyList();
  }
}

// Shows the rows already in PropertyTable() and prepares the value box for the current one. It
// does not load rows, so after a change of object they must have been loaded first, as
// ObjectEntryChosen does.
void PageForm::FillPropertyList() {
  PropertyRows& t = PropertyTable();
  grid_->setRowCount(static_cast<int>(t.Rows.size()));
  for (int r = 0; r < static_cast<int>(t.Rows.size()); ++r) {
    const PropertyRow& row = t.Rows[static_cast<std::size_t>(r)];
    grid_->setItem(r, 0, new QTableWidgetItem(Q(" " + row.Name)));
    grid_->setItem(r, 1, new QTableWidgetItem(Q(" " + FormatPropertyValue(row))));
  }
  grid_->resizeColumnToContents(0);
  // The two limits work in this order so that an empty table ends at 0. Row 9 kept from a longer
  // list becomes 6 in a list of six; with no rows it becomes 1 and then 0.
  if (t.CurrentRow < 1) t.CurrentRow = 1;
  if (t.CurrentRow > static_cast<int>(t.Rows.size())) t.CurrentRow = static_cast<int>(t.Rows.size());
  // Keeps the box from reporting the refill as changes made by the user.
  value_->blockSignals(true);
  value_->clear();
  if (t.CurrentRow >= 1) {
    grid_->selectRow(t.CurrentRow - 1);
    const PropertyRow& row = t.Rows[static_cast<std::size_t>(t.CurrentRow - 1)];
    const ValueChoices c = FillValueChoices(row);
    for (const std::string& item : c.Items) value_->addItem(Q(item));
    if (c.Selected >= 0) value_->setCurrentIndex(c.Selected);
    // Comes after setCurrentIndex, which puts the item's own text into the edit field and would
    // overwrite this one.
    value_->setEditText(Q(c.Text));
    more_->setEnabled(c.MoreEnabled);
    help_->setText(Q(row.Name + ": " + row.HelpText));
  } else {
    more_->setEnabled(false);
    help_->clear();
  }
  value_->blockSignals(false);
  // Read back from the box and trimmed, just as CommitValueIfChanged reads it, so an untouched
  // value compares equal.
  edit_start_text_ = TrimBlanks(value_->currentText().toStdString());
}

// The common path for typed values, called on Enter, on leaving the box and on a click in the
// grid. Unchanged text, blanks at the ends aside, does nothing; a rejected value is replaced by
// the row's present one when the list is refilled.
void PageForm::CommitValueIfChanged() {
  const std::string text = TrimBlanks(value_->currentText().toStdString());
  if (text == edit_start_text_) return;
  const PropertyRows& t = PropertyTable();
  std::string canonical = text;
  // Set before the commit: should the commit take the focus away, the editingFinished that follows
  // finds no difference and does not commit again.
  edit_start_text_ = text;
  if (CommitPropertyEdit(0, canonical, t.CurrentRow)) {
    RefreshUI(false);
    FillPropertyList();
  } else {
    FillPropertyList();
  }
}

// Gives the row number counted from 1, as TypePropertyValue and ChoosePropertyItem expect it, or 0
// when no row has the name. With equal names the first row wins.
int PageForm::FindPropertyRow(const std::string& name) const {
  const PropertyRows& t = PropertyTable();
  for (std::size_t i = 0; i < t.Rows.size(); ++i) {
    if (t.Rows[i].Name == name) return static_cast<int>(i + 1);
  }
  return 0;
}

// Enters a value in code by the same route as typing. FillPropertyList first records the row's
// present text, so entering that same text again commits nothing. A row outside the table is
// ignored.
void PageForm::TypePropertyValue(int row, const std::string& text) {
  PropertyRows& t = PropertyTable();
  if (row < 1 || row > static_cast<int>(t.Rows.size())) return;
  t.CurrentRow = row;
  FillPropertyList();
  value_->setEditText(Q(text));
  CommitValueIfChanged();
  RefreshUI(false);
}

void PageForm::ChoosePropertyItem(int row, int item) {
  PropertyRows& t = PropertyTable();
  if (row < 1 || row > static_cast<int>(t.Rows.size())) return;
  t.CurrentRow = row;
  FillPropertyList();
  // The item counts from 0, the row from 1. Sending activated runs the handler connected in the
  // constructor, so the value is committed and the window refreshed as for a choice by hand.
  if (item >= 0 && item < value_->count()) Q_EMIT value_->activated(item);
}

void PageForm::MorePressed() {
  const PropertyRows& t = PropertyTable();
  if (t.CurrentRow < 1 || t.CurrentRow > static_cast<int>(t.Rows.size())) return;
  const PropertyRow& row = t.Rows[static_cast<std::size_t>(t.CurrentRow - 1)];
  if (!IsFileKind(row.Kind)) return;
  auto f = CurrentFormat();
  // The object comes from the rows on display, not from the selection, so the dialog fits the
  // property being edited. Without an object or class, a chart count of 1 is used below.
  auto o = f && t.RowsObjectIndex > 0 ? f->Object(t.RowsObjectIndex) : nullptr;
  const PageObjectClass* type = o ? o->POClass() : nullptr;
  const PropertyFileDialog d =
      PropertyFileDialogFor(row.Kind, row.Name, FormatPropertyValue(row), type ? type->NumCharts() : 1);
  // A graphic file starts at the object's present picture, selected in the dialog.
  std::string start = d.Folder;
  if (row.Kind == kKindGraphicFile && !d.Name.empty()) start = JoinFolderPath(d.Folder, d.Name);
  const QString chosen = QFileDialog::getOpenFileName(this, Q(d.Title), Q(start), Q(d.Filter));
  if (chosen.isEmpty()) return;
  std::string name = PropertyFileName(row.Kind, chosen.toStdString());
  if (CommitPropertyEdit(0, name, t.CurrentRow)) {
    RefreshUI(false);
    FillPropertyList();
  }
}

void PageForm::FileNew() {
  const QSize screen = ScreenPixels();
  // The new page is somewhat smaller than the screen: on 1920 by 1080 it becomes 1825 by 1061.
  NewPage(screen.width() - 95, screen.height() - 19, ScreenLogPixels());
  InitFormatList();
}

void PageForm::FileOpen() {
  if (QuerySaveChanges(PageIsChanged(), [this] { return FileSave(); })) return;
  std::string chosen = Editor().CurrentPageFile;
  if (chosen.empty()) chosen = PageOpenFolder();
  if (!AskPageFile(this, false, chosen)) return;
  // The file name changes only after a choice has been made, because OpenWorkFile takes no name
  // and works from the editor's state. Cancelling leaves the present page and its name untouched.
  Editor().CurrentPageFile = chosen;
  OpenWorkFile();
  RefreshUI(true);
}

void PageForm::FilePageBrowser() {
  if (QuerySaveChanges(PageIsChanged(), [this] { return FileSave(); })) return;
  const std::string chosen = RunPageBrowser(-1, Editor().CurrentPageFile, false, "", false, this, true);
  // The page already open is not loaded again, even if its name comes back in other upper or lower
  // case.
  if (chosen.empty() || QString::compare(Q(chosen), Q(Editor().CurrentPageFile), Qt::CaseInsensitive) == 0) return;
  Editor().CurrentPageFile = chosen;
  OpenWorkFile();
  RefreshUI(true);
}

// Returns true only when the page was written. After a failure the page keeps its former file
// name, so a later Save does not aim at the place that failed.
bool PageForm::SaveTo(const std::string& chosen) {
  // A shipped layout is never written: the save goes to the user's own copy of the same name,
  // which both programs find before the shipped one.
  const std::string path = SaveTargetFor(chosen, kFolderPages);
  if (path != chosen) {
    ShowMessage("This page is one of the program's own pages, which stay as shipped. It is saved as your own copy:"
                "\r\n" + path + "\r\n\r\nYour copy is used from now on.",
                kMbOk | kMbIconInformation, "Save Page Layout");
  }
  const std::string previous = Editor().CurrentPageFile;
  // SaveCurrentPage takes no path, so the new name has to be in place before the call and is put
  // back if it fails.
  Editor().CurrentPageFile = path;
  if (SaveCurrentPage()) {
    UpdatePageCaption();
    return true;
  }
  Editor().CurrentPageFile = previous;
  return false;
}

// A page without a file goes to Save As, so false can also mean that the user cancelled.
// QuerySaveChanges receives this result when it offers to save.
bool PageForm::FileSave() {
  const std::string file = Editor().CurrentPageFile;
  if (file.empty()) return FileSaveAs();
  return SaveTo(file);
}

bool PageForm::FileSaveAs() {
  // A shipped layout's Save As starts at the user's copy of it, a new page's at the Pages folder.
  std::string chosen = Editor().CurrentPageFile;
  chosen = chosen.empty() ? UserPagesFolder() : SaveTargetFor(chosen, kFolderPages);
  if (!AskPageFile(this, true, chosen)) return false;
  return SaveTo(chosen);
}

void PageForm::AddObject() {
  InsertObjectDialog dialog(this);
  dialog.exec();
}

void PageForm::MoveToFront() {
  PageEditorState& e = Editor();
  auto f = CurrentFormat();
  if (!f) return;
  const int n = f->NumObjects();
  // The front is the highest object number, so an object already there has nothing to do.
  if (e.SelectedObject >= 1 && e.SelectedObject < n) {
    f->MoveObject(e.SelectedObject, n);
    // The selection follows the object to its new number; the old number would stand for a
    // different object.
    e.SelectedObject = n;
    RefreshUI(true);
  }
}

void PageForm::MoveToBack() {
  PageEditorState& e = Editor();
  auto f = CurrentFormat();
  if (!f) return;
  if (e.SelectedObject >= 2 && e.SelectedObject <= f->NumObjects()) {
    f->MoveObject(e.SelectedObject, 1);
    e.SelectedObject = 1;
    RefreshUI(true);
  }
}

// Origins and lengths are fractions of the page, with 1 as its full width or height. Index 1 to 3
// sets the horizontal place and 4 to 6 the vertical one, leaving the other direction alone.
void PageForm::PositionObject(int index) {
  PageEditorState& e = Editor();
  auto f = CurrentFormat();
  auto o = f && e.SelectedObject >= 1 ? f->Object(e.SelectedObject) : nullptr;
  if (!o) return;
  const bool circle = ShapeOfObject(e.SelectedObject) == 1;
  const float w = o->Length(1), h = o->Length(2);
  // A circle's origin is its centre, so half its size is added. With width 0.25, centring gives
  // 0.375 for a rectangle and 0.5 for a circle; at the right edge it is 0.75 and 0.875.
  const float hx = circle ? w / 2 : 0, hy = circle ? h / 2 : 0;
  switch (index) {
    case 1: o->SetOrigin(1, hx); break;
    case 2: o->SetOrigin(1, (1 - w) / 2 + hx); break;
    case 3: o->SetOrigin(1, 1 - (w - hx)); break;
    case 4: o->SetOrigin(2, hy); break;
    case 5: o->SetOrigin(2, (1 - h) / 2 + hy); break;
    case 6: o->SetOrigin(2, 1 - (h - hy)); break;
    default: return;
  }
  RefreshUI(false);
  // Reloads the property rows so that the grid shows the new origin.
  ChooseObjectEntry(e.SelectedObject);
}

// Only notes which object is to be aligned and how. The move happens at the next click on another
// object, when mousePressEvent calls AlignPendingObject.
void PageForm::AlignObject(int index) {
  PageEditorState& e = Editor();
  const int answer = ShowEditorMessage("Click on another object to align this this object with it.", kMbOkCancel,
                                       "Align this object?");
  if (answer == kIdOk) {
    e.PendingAlignKind = index;
    e.PendingAlignObject = e.SelectedObject;
    // Repaints the marks, which now appear in the colour for a pending alignment.
    if (e.SelectedObject > 0) preview_->SetMarks(e.SelectedObject);
  } else {
    e.PendingAlignKind = 0;
    e.PendingAlignObject = 0;
  }
}

// The object just clicked is the reference and stays put; the one noted by AlignObject moves. If
// either is absent, or no alignment is pending, the pending state is simply cleared.
void PageForm::AlignPendingObject() {
  PageEditorState& e = Editor();
  auto f = CurrentFormat();
  if (e.PendingAlignKind == 0 || e.SelectedObject == 0 || e.PendingAlignObject == 0 || !f) {
    e.PendingAlignKind = 0;
    e.PendingAlignObject = 0;
    return;
  }
  auto ref = f->Object(e.SelectedObject);
  auto moved = f->Object(e.PendingAlignObject);
  if (ref && moved) {
    const float left = std::max(ref->Origin(1), 0.0f), right = std::min(left + ref->Length(1), 1.0f);
    const float top = std::max(ref->Origin(2), 0.0f), bottom = std::min(top + ref->Length(2), 1.0f);
    // For a reference at 0.2 with width 0.4, left is 0.2 and right 0.6. An object 0.2 wide then
    // goes to 0.2 for lefts, 0.3 for centres and 0.4 for rights.
    switch (e.PendingAlignKind) {
      case 1: moved->SetOrigin(1, left); break;
      case 2: moved->SetOrigin(1, (left + right) / 2 - moved->Length(1) / 2); break;
      case 3: moved->SetOrigin(1, right - moved->Length(1)); break;
      case 4: moved->SetOrigin(2, top); break;
      case 5: moved->SetOrigin(2, (top + bottom) / 2 - moved->Length(2) / 2); break;
      case 6: moved->SetOrigin(2, bottom - moved->Length(2)); break;
      default: break;
    }
  }
  // An alignment serves one click. It is cleared before the refresh so that the marks are painted
  // in their normal colour again.
  e.PendingAlignKind = 0;
  e.PendingAlignObject = 0;
  RefreshUI(false);
  ChooseObjectEntry(e.SelectedObject);
}

void PageForm::CopyObject() {
  PageEditorState& e = Editor();
  auto f = CurrentFormat();
  auto o = f && e.SelectedObject >= 1 ? f->Object(e.SelectedObject) : nullptr;
  if (!o) return;
  auto copy = std::make_shared<PageObject>(o->Clone());
  // The copy goes to the page's origin, not on top of the object it was made from.
  copy->SetOrigin(1, 0);
  copy->SetOrigin(2, 0);
  f->AddObject(copy);
  // Selects the copy, counting on AddObject to place it last.
  e.SelectedObject = f->NumObjects();
  RefreshUI(true);
}

void PageForm::DeleteObject() {
  PageEditorState& e = Editor();
  auto f = CurrentFormat();
  // The entry in the object list decides what is deleted, not SelectedObject; entry 0 is the page
  // itself and cannot be deleted.
  const int index = objects_->currentIndex();
  if (!f || index < 1 || index > f->NumObjects()) {
    ShowEditorMessage("You must select an object before it can be deleted.", kMbOk, "Plattera");
    return;
  }
  f->DeleteObject(index);
  // The number no longer stands for the deleted object, so nothing is left selected.
  e.SelectedObject = 0;
  // The page's chart count is set anew after the deletion, but never below 1.
  e.CurrentPage->SetNumCharts(std::max<std::int16_t>(1, e.CurrentPage->MaxNumCharts()));
  HideColumnsButton();
  RefreshUI(true);
}

void PageForm::AddPageSize() {
  PageSizeDialog dialog(this);
  dialog.exec();
}

void PageForm::DeletePageSize() {
  PageEditorState& e = Editor();
  if (!e.CurrentPage || e.CurrentPage->NumFormats() < 2) return;
  if (ShowEditorMessage("Are you sure that you want to delete the current page size from the list of page sizes?",
                        kMbOkCancel | kMbIconQuestion, "Confirm Deletion") != kIdOk) {
    return;
  }
  e.CurrentPage->DeleteFormat(e.CurrentFormatIndex);
  e.PageChangedFlag = true;
  InitFormatList();
  // InitFormatList may have settled on the size that fits the screen, but after a deletion the
  // first size is shown. The direct call below does nothing if that size is already current.
  size_list_->setCurrentRow(0);
  PageSizeClicked(0);
}

void PageForm::EditFlexibleColumns() {
  auto f = CurrentFormat();
  auto o = f && Editor().SelectedObject >= 1 ? f->Object(Editor().SelectedObject) : nullptr;
  const PageObjectClass* t = o ? o->POClass() : nullptr;
  // Both the menu and the floating button lead here, so the object is checked again before the
  // dialog opens.
  if (!t || !t->HasFlexibleListColumns()) return;
  ColumnSelectionDialog dialog(this);
  dialog.exec();
}

void PageForm::TranslateToXml() { TranslateCurrentPageToXml(); }

void PageForm::ShowHelp() { ShowEditorHelp("Plattera"); }

// popup returns at once without waiting for a choice, so the caller must have finished with the
// mouse press beforehand.
void PageForm::ShowObjectMenu(const QPoint& global) { object_menu_->popup(global); }

void PageForm::HideColumnsButton() { columns_->hide(); }

void PageForm::ShowColumnsButton(int x, int y) {
  columns_->move(x, y);
  columns_->show();
  columns_->raise();
}

void PageForm::closeEvent(QCloseEvent* event) {
  // QuerySaveChanges answering true keeps the window open. SkipCloseQuestion closes it without
  // asking.
  if (!SkipCloseQuestion && QuerySaveChanges(PageIsChanged(), [this] { return FileSave(); })) {
    event->ignore();
    return;
  }
  event->accept();
}

// The object list takes the Delete key itself (as a character to search its entries for), so the
// key is caught on its way there.
bool PageForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_->viewport() &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick ||
       event->type() == QEvent::MouseButtonRelease)) {
    // Below the last row a press only takes the pending text: the row chosen stays chosen.
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    if (!grid_->indexAt(at).isValid()) {
      // Only the press commits, so a single click does not do it again on release. All three
      // events are swallowed, which keeps the table from changing its selected row.
      if (event->type() == QEvent::MouseButtonPress) CommitValueIfChanged();
      return true;
    }
  }
  if (watched == objects_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    DeleteKeyInObjectList();
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void PageForm::DeleteKeyInObjectList() {
  const int position = objects_->currentIndex();
  if (position == 1) return;
  auto f = CurrentFormat();
  if (!f || position < 1 || position > f->NumObjects()) {
    ShowEditorMessage("You must select an object before it can be deleted.", kMbOk, "Plattera");
    return;
  }
  auto o = f->Object(position);
  const PageObjectClass* t = o ? o->POClass() : nullptr;
  if (ShowEditorMessage("Do you wish to delete the currently selected object?\r\n\r\nObject" + std::to_string(position) +
                            ": " + (t ? t->FullName() : std::string()),
                        kMbOkCancel, "Confirm deletion") == kIdOk) {
    // DeleteObject reads the same current entry of the list, so no number needs to be passed.
    DeleteObject();
  }
}

// With an object selected, Escape abandons a drag: the coming release is made void, the outline
// goes and the marks return to the object's unchanged place. Without a selection the key is
// handled as usual.
void PageForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && Editor().SelectedObject != 0) {
    preview_->CancelPress();
    preview_->ClearOverlay();
    preview_->SetMarks(Editor().SelectedObject);
    return;
  }
  QMainWindow::keyPressEvent(event);
}

}  // namespace hy
