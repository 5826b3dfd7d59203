#include "halcyra/dynamic/ui/dynamic_events_window.h"
#include "halcyra/foundation/ui/window_lifetime.h"
#include "halcyra/foundation/ui/chart_page_caller.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QDialogButtonBox>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

#include "halcyra/foundation/clipboard_choice.h"
#include "halcyra/foundation/print_routines.h"
#include "halcyra/foundation/ui/print_wait.h"
#include <QPrinterInfo>
#include <QDate>
#include <QFont>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/calc/time_searches.h"
#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/dynamic/dynamic_extra_points.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/dynamic/ui/dynamic_columns_dialog.h"
#include "halcyra/dynamic/ui/dynamic_line_drawing.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/ui/form_frames.h"
#include "halcyra/foundation/ui/screen_fit.h"
#include "halcyra/foundation/ui/window_services.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/wheel/ui/control_font.h"

namespace hy {

namespace {
// True while a finished run sorts its report: only a key the user chooses puts the list back at its
// first line with no line selected.
bool& RunsOwnSort() {
  static bool running = false;
  return running;
}
}  // namespace

namespace {
DynamicOutputRecorder& OutputRecorder() {
  static DynamicOutputRecorder recorder;
  return recorder;
}
}  // namespace

namespace {
DynamicEventsWindow*& Instance() {
  static DynamicEventsWindow* window = nullptr;
  return window;
}
bool IsEmpty(const PointSelection& s) {
  for (int p = 1; p <= kMaxPoints; ++p)
    if (s.Flags[static_cast<std::size_t>(p)][1] || s.Flags[static_cast<std::size_t>(p)][2]) return false;
  return true;
}

// The event list shows whole lines only: the line the list's foot would cut is left blank.
class WholeLinesDelegate : public DynamicLineDelegate {
 public:
  explicit WholeLinesDelegate(QAbstractItemView* view) : DynamicLineDelegate(view), view_(view) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (option.rect.bottom() > view_->viewport()->rect().bottom()) return;
    DynamicLineDelegate::paint(painter, option, index);
  }

 private:
  QAbstractItemView* view_;
};

// The list of event lines. Its foot under the last whole line is blank, so two things the plain list
// does would go wrong there. A scroll shifts the drawn pixels and redraws only the strip that came
// in, which would leave the blank foot where the first incoming line now stands: every line is drawn
// again instead. And a press on the foot would pick the cut line and scroll it into view: it picks
// nothing, and the line picked before is picked no more, as after a press anywhere off the lines. A
// click in the scroll bar's track moves a page less one line, as Page Down does, so that
// the line at the edge stays in view. The scroll bar's value is the list's first line, and it goes
// on to the report's last line: scrolled to its end the list shows that line first, the page below
// it blank, so that every line can be read at the top of the page.
class EventLineList : public QListWidget {
 public:
  explicit EventLineList(QWidget* parent) : QListWidget(parent) {
    // The bar stands whether or not the lines fill the page, so the columns keep their room.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);  // the bar counts lines, not pixels
  }

 protected:
  void updateGeometries() override {
    // The list would end its range where the last line reaches the page's foot and pull the first
    // line back there: the range and the page are set again here, after it, at every layout, and
    // the first line kept.
    QScrollBar* bar = verticalScrollBar();
    const int first = bar->value();
    QListWidget::updateGeometries();
    bar->setRange(0, std::max(0, count() - 1));
    bar->setValue(first);
    const int line = sizeHintForRow(0);
    if (line <= 0) return;
    bar->setPageStep(std::max(1, viewport()->height() / line - 1));
  }
  void scrollContentsBy(int dx, int dy) override {
    QListWidget::scrollContentsBy(dx, dy);
    if (dy != 0) viewport()->update();
  }
  void mousePressEvent(QMouseEvent* event) override {
    pressed_on_foot_ = OnFoot(*event);
    if (pressed_on_foot_) {
      if (event->button() == Qt::LeftButton) clearSelection();
      return event->accept();
    }
    QListWidget::mousePressEvent(event);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (pressed_on_foot_) {
      pressed_on_foot_ = false;
      return event->accept();
    }
    QListWidget::mouseReleaseEvent(event);
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    pressed_on_foot_ = OnFoot(*event);
    if (pressed_on_foot_) {
      if (event->button() == Qt::LeftButton) clearSelection();
      return event->accept();
    }
    QListWidget::mouseDoubleClickEvent(event);
  }

 private:
  // At or under the top of the first line that does not fit whole.
  bool OnFoot(const QMouseEvent& event) const {
    const int line = sizeHintForRow(0);
    if (line <= 0) return false;
    return event.position().y() >= viewport()->height() / line * line;
  }
  bool pressed_on_foot_ = false;
};

// Over the list while a column border is dragged: the column being resized shows inverted, from its
// left border to where the dragged border now stands.
class DragColumnShade : public QWidget {
 public:
  explicit DragColumnShade(QWidget* viewport) : QWidget(viewport) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
  }
  void ShowBetween(int left, int right) {
    setGeometry(0, 0, parentWidget()->width(), parentWidget()->height());
    left_ = left;
    right_ = right;
    show();
    raise();
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.fillRect(QRect(QPoint(std::min(left_, right_), 0), QPoint(std::max(left_, right_), height())), Qt::white);
  }

 private:
  int left_ = 0, right_ = 0;
};

// The run's one-line status box (the date reached, then what a command did): a text longer than the
// narrow panel is cut with an ellipsis and shown whole as the tool tip, so that neither the panel
// nor the buttons below it move.
class StatusLine : public QLabel {
 public:
  explicit StatusLine(QWidget* parent) : QLabel(parent) { setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed); }
  QSize sizeHint() const override { return {0, fontMetrics().height() + 2 * frameWidth() + 4}; }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    drawFrame(&p);
    const QRect r = contentsRect().adjusted(2, 0, -2, 0);
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, r.width());
    const QString tip = shown == text() ? QString() : text();
    if (toolTip() != tip) setToolTip(tip);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(r, static_cast<int>(alignment()), shown);
  }
};

// The column titles over the list. The mouse near a border (4 pixels either side) can drag it; a
// click elsewhere on a title sorts, a right click chooses the columns. Nothing of that while a run
// goes on: the run still writes the layout's lines.
class ColumnTitles : public DynamicHeadingsBar {
 public:
  explicit ColumnTitles(QWidget* parent) : DynamicHeadingsBar(parent) {
    setObjectName("picHeader");
    setMouseTracking(true);
  }
  std::function<bool()> busy;
  std::function<void(int column)> title_clicked;
  std::function<void()> choose_columns;
  std::function<void()> layout_changed;
  // While a border is dragged: the resized column's left border and the dragged border (title x);
  // -1, -1 when the drag ends.
  std::function<void(int left, int right)> drag_moved;

 protected:
  void mouseMoveEvent(QMouseEvent* event) override {
    const int x = event->position().toPoint().x();
    if (dragging_) {
      new_x_ = std::max(x, min_x_);
      update();
      if (drag_moved) drag_moved(Border(drag_border_ - 1), new_x_);
      return;
    }
    if (event->buttons() != Qt::NoButton) return;
    const DynamicColumnLayoutRecord& layout = DynamicColumnLayout();
    // Only inner borders move: the first column starts at the edge, the last has its type's width.
    for (int i = 2; i <= std::min(layout.NumCols, 24); ++i) {
      if (std::abs(x - Border(i)) <= 4) {
        drag_border_ = i;
        min_x_ = Border(i - 1) + 3;
        setCursor(Qt::SizeHorCursor);
        return;
      }
    }
    drag_border_ = 0;
    unsetCursor();
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (busy && busy()) return;
    if (event->button() == Qt::RightButton) {
      if (choose_columns) choose_columns();
      return;
    }
    if (event->button() != Qt::LeftButton) return;
    if (drag_border_ > 0) {
      dragging_ = true;
      new_x_ = std::max(event->position().toPoint().x(), min_x_);
      update();
      if (drag_moved) drag_moved(Border(drag_border_ - 1), new_x_);
    }
    pressed_ = true;
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton || !pressed_) return;
    pressed_ = false;
    if (busy && busy()) {
      dragging_ = false;
      return;
    }
    DynamicColumnLayoutRecord& layout = DynamicColumnLayout();
    if (dragging_) {
      dragging_ = false;
      unsetCursor();
      if (drag_moved) drag_moved(-1, -1);
      if (drag_border_ >= 2 && drag_border_ <= std::min(layout.NumCols, 24)) {
        // The column left of the border changes width; every column right of it keeps its own.
        const double left = (new_x_ - kOffset) / Scale() + 4;
        const int delta = static_cast<int>(std::lround(left - layout.Cols[static_cast<std::size_t>(drag_border_)].Left));
        if (delta != 0)
          for (int k = drag_border_; k <= layout.NumCols + 1; ++k) layout.Cols[static_cast<std::size_t>(k)].Left += delta;
      }
      drag_border_ = 0;
      if (layout_changed) layout_changed();
      return;
    }
    // The title under the mouse: the last column whose left border lies left of it.
    const int x = event->position().toPoint().x();
    int column = 0;
    for (int i = 1; i <= std::min(layout.NumCols, 24) && Border(i) < x; ++i) column = i;
    if (column > 0 && title_clicked) title_clicked(column);
  }
  void paintEvent(QPaintEvent* event) override {
    {
      QPainter p(this);
      p.fillRect(rect(), palette().button());
      p.setPen(palette().color(QPalette::Light));
      p.drawLine(0, 0, width() - 1, 0);
      p.drawLine(0, 0, 0, height() - 1);
      p.setPen(palette().color(QPalette::Shadow));
      p.drawLine(0, height() - 1, width() - 1, height() - 1);
      p.drawLine(width() - 1, 0, width() - 1, height() - 1);
      const DynamicColumnLayoutRecord& layout = DynamicColumnLayout();
      for (int i = 2; i <= std::min(layout.NumCols, 24); ++i) {
        const int b = Border(i) - 3;
        p.setPen(palette().color(QPalette::Shadow));
        p.drawLine(b - 1, 1, b - 1, height() - 2);
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(b, 1, b, height() - 2);
      }
    }
    DynamicHeadingsBar::paintEvent(event);
    if (dragging_) {
      QPainter p(this);
      p.setPen(QPen(palette().color(QPalette::Text), 1));
      p.drawLine(new_x_, 0, new_x_, height());
    }
  }

 private:
  // The headings are drawn one pixel in, as the lines below sit inside the list's frame.
  static constexpr int kOffset = 5;
  double Scale() const { return DynamicColumnScale(fontMetrics()); }
  int Border(int i) const {
    const int left = DynamicColumnLayout().Cols[static_cast<std::size_t>(i)].Left;
    return kOffset + static_cast<int>(std::lround((left - 4) * Scale()));
  }
  int drag_border_ = 0, min_x_ = 0, new_x_ = 0;
  bool dragging_ = false, pressed_ = false;
};
}  // namespace

DynamicEventsWindow* DynamicEventsWindowInstance() { return Instance(); }

std::function<void(QWidget* parent)>& DynamicInterpsReporter() {
  static std::function<void(QWidget*)> reporter;
  return reporter;
}

std::function<void()>& DynamicSelectionHider() {
  static std::function<void()> hider;
  return hider;
}

QWidget* DynamicEventsWindow::ColumnHeader() const { return headings_; }

std::function<void(QWidget* parent)>& DynamicSelectionOpener() {
  static std::function<void(QWidget*)> opener;
  return opener;
}

std::function<void(QWidget* parent)>& TimeMapOpener() {
  static std::function<void(QWidget*)> opener;
  return opener;
}

DynamicEventsWindow::DynamicEventsWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Dynamic Events Report");
  setObjectName("DynamicView");
  // The header text, the column titles and the list on the left; the run's state, the sort key, the
  // style switches and the commands in a panel at the right, top to bottom.
  auto* layout = new QHBoxLayout(this);
  auto* report = new QVBoxLayout;
  layout->addLayout(report, 1);
  header_ = new QPlainTextEdit(this);
  header_->setObjectName("Rep");
  // The user may add to the header: the interpretations report takes the box's text as it stands.
  header_->setMaximumHeight(140);
  report->addWidget(header_);
  auto* header = new ColumnTitles(this);
  headings_ = header;
  header->busy = [this] { return running_; };
  header->title_clicked = [this](int column) { SortByColumn(column); };
  header->choose_columns = [this] { ChooseColumns(); };
  header->layout_changed = [this] {
    DropSelection();
    headings_->update();
    list_->viewport()->update();
  };
  report->addWidget(headings_);
  list_ = new EventLineList(this);
  list_->setObjectName("ReportBox");
  ApplyControlFont(list_);
  // Each line is drawn cell by cell, with glyphs and colours; its text is the plain form.
  list_->setItemDelegate(new WholeLinesDelegate(list_));
  list_->setUniformItemSizes(true);
  list_->installEventFilter(this);
  auto* shade = new DragColumnShade(list_->viewport());
  header->drag_moved = [header, shade, this](int left, int right) {
    if (left < 0) {
      shade->hide();
      return;
    }
    const auto at = [header, this](int x) {
      return list_->viewport()->mapFromGlobal(header->mapToGlobal(QPoint(x, 0))).x();
    };
    shade->ShowBetween(at(left), at(right));
  };
  report->addWidget(list_, 1);
  // The strip along the window's right edge, in a sunken bevel painted on the window, holds the panel.
  auto* strip = new QWidget(this);
  strip->setObjectName("picBottom");
  auto* strip_layout = new QVBoxLayout(strip);
  strip_layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(strip);
  KeepControlBevels(this, {strip});
  auto* controls = new QFrame(strip);
  controls->setObjectName("frmControls");
  strip_layout->addWidget(controls);
  auto* panel = new QVBoxLayout(controls);
  panel->setContentsMargins(4, 4, 4, 4);
  panel->setSpacing(3);
  type_ = new QLineEdit(controls);
  type_->setObjectName("Type");
  type_->setReadOnly(true);
  type_->setAlignment(Qt::AlignCenter);
  type_->setFocusPolicy(Qt::NoFocus);
  panel->addWidget(type_);
  status_ = new StatusLine(controls);
  status_->setObjectName("CalcDate");
  status_->setAlignment(Qt::AlignCenter);
  status_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel->addWidget(status_);
  progress_ = new QProgressBar(controls);
  progress_->setObjectName("PanelFlood");
  progress_->setRange(0, 100);
  panel->addWidget(progress_);
  panel->addWidget(new QLabel("Sort By", controls));
  sort_ = new QComboBox(controls);
  sort_->setObjectName("ComboSort");
  sort_->addItems({"Date/Time", "E/X/L Event", "Point 1", "Point 2", "Weighting", "Event Type", "Aspect",
                   "Position 1", "Position 2"});
  panel->addWidget(sort_);
  auto* style = new QGroupBox("Report Style", controls);
  style->setObjectName("Frame3D2");
  auto* style_column = new QVBoxLayout(style);
  style_column->setContentsMargins(6, 2, 6, 2);
  style_column->setSpacing(0);
  glyphs_ = new QCheckBox("Use &Glyphs", style);
  glyphs_->setObjectName("CheckGlyphs");
  glyphs_->setChecked(DynamicViewSwitches().GlyphsOn);
  colours_ = new QCheckBox("Use C&olors", style);
  colours_->setObjectName("CheckColors");
  colours_->setChecked(DynamicViewSwitches().ColorsOn);
  bold_ = new QCheckBox("&Bold Text", style);
  bold_->setObjectName("CheckBold");
  bold_->setChecked(DynamicViewSwitches().BoldOn);
  style_column->addWidget(glyphs_);
  style_column->addWidget(colours_);
  style_column->addWidget(bold_);
  panel->addWidget(style);
  auto command = [controls, panel](const char* caption, const char* name) {
    auto* button = new QPushButton(caption, controls);
    button->setObjectName(name);
    panel->addWidget(button);
    return button;
  };
  cancel_ = command("&Cancel", "CancelButton");
  // The time map of the report's transit groups, when the dynamic windows are installed.
  map_ = command("&Time Map", "MapButton");
  map_->setEnabled(false);
  info_ = command("Item &Info", "InfoButton");
  view_ = command("&View Chart", "ViewButton");
  // The caption keeps its two dots, as the window has always written it.
  export_ = command("Interps &Report..", "ExportButton");
  export_->setEnabled(false);
  copy_ = command("Co&py...", "CopyButton");
  print_ = command("&Print...", "PrintButton");
  new_ = command("&New Report", "NewButton");
  close_ = command("&Quit", "QuitButton");
  panel->addStretch(1);
  // Every control of the panel keeps its place: the panel is as wide as its controls need, whatever
  // the status line says.
  controls->setFixedWidth(controls->sizeHint().width());
  connect(map_, &QPushButton::clicked, this, [this] {
    if (DynamicReport(0).TranLines() >= 1 && TimeMapOpener()) TimeMapOpener()(this);
  });
  connect(export_, &QPushButton::clicked, this, [this] {
    if (!running_ && DynamicInterpsReporter()) DynamicInterpsReporter()(this);
  });
  connect(cancel_, &QPushButton::clicked, this, [] { CancelRequested() = true; });
  auto switched = [this] {
    if (!switches_ready_) return;
    DynamicViewSwitchesRecord& sw = DynamicViewSwitches();
    sw.GlyphsOn = glyphs_->isChecked();
    sw.ColorsOn = colours_->isChecked();
    sw.BoldOn = bold_->isChecked();
    if (DynamicViewSwitchesSaver()) DynamicViewSwitchesSaver()(sw);
    ApplyBold();
  };
  connect(glyphs_, &QCheckBox::toggled, this, switched);
  connect(colours_, &QCheckBox::toggled, this, switched);
  connect(bold_, &QCheckBox::toggled, this, switched);
  connect(close_, &QPushButton::clicked, this, [this] { Quit(); });
  connect(new_, &QPushButton::clicked, this, [this] { NewReport(); });
  connect(sort_, &QComboBox::activated, this, [this](int key) { SortReport(key); });
  connect(copy_, &QPushButton::clicked, this, [this] { CopyReport(); });
  connect(view_, &QPushButton::clicked, this, [this] { ViewEventChart(); });
  connect(info_, &QPushButton::clicked, this, [this] {
    const int line = SelectedLine();
    DynamicReportClass& report = DynamicReport(0);
    if (line < 1 || line > report.TranLines()) return;
    ShowDynamicItemSummary(this, report.TrIndex(line), false);
  });
  connect(list_, &QListWidget::itemDoubleClicked, info_, &QPushButton::click);
  connect(print_, &QPushButton::clicked, this, [this] {
    PrintRequest request("DynamicView", "Print Current Dynamic Report", DynamicPrintPrompt(ProgramPrinter()));
    request.document_kind = "Dynamic Report";
    request.print = [](QPrinter& printer, int) {
      QPainter painter;
      std::string error;
      if (!painter.begin(&printer)) error = "The printer could not be opened.";
      else if (!PrintDynamicReport(painter, 0, error)) painter.end();
      if (!error.empty()) ShowMessage("The report was not printed: " + error, 16, "Dynamic Report");
      return error.empty();
    };
    if (ShowPrintDialog(this, request) && OutputRecorder()) OutputRecorder()(8, false, radix_id_, pos_id_);
  });
  ApplyBold();
  // The program ending with the window up keeps its layout as closing it would.
  connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
    if (isVisible() && !running_) Unload();
  });
  // Where the window stood when it last went, then the width kept with the column layout (in
  // twips; the window's own width is the default).
  resize(1180, 640);
  RestoreWindowPlacement(this, "DynamicView", 0);
  const int twips = static_cast<int>(ReadIniNumber("Halcyra", "DynViewWidth", width() * 15.0, DynamicColumnsFile()));
  resize(std::clamp(twips / 15, 640, 4000), height());
  // Narrower or lower than this the columns and the button panel no longer fit.
  FormMinMaxHook(this, static_cast<int>(std::lround(640 * logicalDpiX() / 96.0)), 600, 0, 0);
  FitWindowToScreen(this);
}

void DynamicEventsWindow::ApplyBold() {
  QFont font = list_->font();
  font.setBold(DynamicViewSwitches().BoldOn);
  list_->setFont(font);
  headings_->update();
  // A redraw of the page keeps where the list stands but drops the line picked.
  list_->setCurrentRow(-1);
  list_->clearSelection();
  list_->viewport()->update();
}

void DynamicEventsWindow::DropSelection() {
  list_->setCurrentRow(-1);
  list_->clearSelection();
  list_->viewport()->update();
}

void DynamicEventsWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // The page is drawn anew for the new size, and a new page has no line picked.
  if (event->size() != event->oldSize()) DropSelection();
}

void DynamicEventsWindow::NotifyCheckboxChange() {
  switches_ready_ = false;
  const DynamicViewSwitchesRecord& sw = DynamicViewSwitches();
  glyphs_->setChecked(sw.GlyphsOn);
  colours_->setChecked(sw.ColorsOn);
  bold_->setChecked(sw.BoldOn);
  ApplyBold();
  switches_ready_ = true;
}

int DynamicEventsWindow::SelectedLine() const {
  // The list may hold a current line it made for itself (taking the focus, after a sort) without
  // the user picking it: that is no selection.
  const QListWidgetItem* current = list_->currentItem();
  return current && current->isSelected() ? list_->currentRow() + 1 : 0;
}

void DynamicEventsWindow::DeleteSelectedLine() {
  DynamicReportClass& report = DynamicReport(0);
  const int line = SelectedLine();
  // A key held down repeats: one delete finishes before the next is taken.
  if (running_ || deleting_ || line < 1 || line > report.TranLines()) return;
  deleting_ = true;
  const int top = list_->verticalScrollBar() ? list_->verticalScrollBar()->value() : 0;
  report.DeleteLine(line);
  ShowLines();
  if (list_->verticalScrollBar()) list_->verticalScrollBar()->setValue(top);
  if (report.TranLines() > 0) list_->setCurrentRow(std::min(line, report.TranLines()) - 1);
  map_->setEnabled(TimeMapOpener() && report.TranLines() > 0);
  deleting_ = false;
}

void DynamicEventsWindow::SortByColumn(int column) {
  const DynamicColumnLayoutRecord& layout = DynamicColumnLayout();
  if (running_ || column < 1 || column > std::min(layout.NumCols, 24) || DynamicReport(0).TranEvents() < 1) return;
  const int key = DynamicColumnSortKey(layout.Cols[static_cast<std::size_t>(column)].Type);
  sort_->setCurrentIndex(key);
  SortReport(key);
}

void DynamicEventsWindow::ChooseColumns() {
  if (running_) return;
  DynamicColumnsDialog chooser(this);
  if (chooser.exec() != QDialog::Accepted) return;
  // The chart columns of a merged report say which run a line comes from: they cannot be hidden.
  const bool positions_differ = positions_differ_, radix_differ = radix_differ_;
  DynamicColumnLayoutRecord& layout = DynamicColumnLayout();
  auto ensure = [&layout](int type) {
    for (int i = 1; i <= layout.NumCols; ++i)
      if (layout.Cols[static_cast<std::size_t>(i)].Type == type) return;
    if (layout.NumCols >= 24) return;
    const int right = layout.NumCols > 0 ? layout.Cols[static_cast<std::size_t>(layout.NumCols + 1)].Left : 4;
    ++layout.NumCols;
    layout.Cols[static_cast<std::size_t>(layout.NumCols)] = {type, 0, right};
    layout.Cols[static_cast<std::size_t>(layout.NumCols + 1)].Left = right + DynamicColumnDefaultWidth(type);
  };
  if (positions_differ) ensure(23);
  if (radix_differ) ensure(22);
  ShowLines();
  DropSelection();
}

void DynamicEventsWindow::Unload() {
  // While recording, the step that showed this report (or its time map) closes the window after it
  // on replay.
  if (RecordedStepWindowCloser()) RecordedStepWindowCloser()({3, 4});
  // A chart view quit from now on returns to the main window.
  if (ChartPageCaller() == this) ChartPageCaller() = nullptr;
  SaveWindowPlacement(this, "DynamicView");
  if (!layout_shown_) return;  // no report shown since the window last went: the file keeps what it holds
  // The window's layout goes once, when the window goes, into the section of the report it shows
  // (the runs listed now may be another window's, such as the graphic ephemeris's).
  layout_shown_ = false;
  std::string error;
  MakeFolderPath(FolderPath(kFolderAppDataLocal));
  if (!WriteDynRepColumns(radix_differ_, positions_differ_, width() * 15, error))
    ShowMessage("The column layout could not be kept: " + error, 48, "Dynamic Events Report");
}

void DynamicEventsWindow::NewReport() {
  if (running_) return;
  Unload();
  hide();
  if (DynamicSelectionOpener()) DynamicSelectionOpener()(parentWidget());
}

void DynamicEventsWindow::Quit() {
  if (running_) return;
  if (DynamicSelectionHider()) DynamicSelectionHider()();
  close();
}

void DynamicEventsWindow::closeEvent(QCloseEvent* event) {
  // Closing during a run stops it; the window stays to show what was found.
  if (running_) {
    CancelRequested() = true;
    event->ignore();
    return;
  }
  Unload();
  event->accept();  // not the dialog's own close, which would go through reject() (Quit) again
}

void DynamicEventsWindow::reject() {
  // Escape: Cancel while a run goes on, Quit afterwards.
  if (running_) CancelRequested() = true;
  else Quit();
}

bool DynamicEventsWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_ && event->type() == QEvent::KeyPress) {
    switch (static_cast<QKeyEvent*>(event)->key()) {
      case Qt::Key_Delete:
        DeleteSelectedLine();
        return true;
      case Qt::Key_PageDown:
        ScrollPage(1);
        return true;
      case Qt::Key_PageUp:
        ScrollPage(-1);
        return true;
      case Qt::Key_Up:
      case Qt::Key_Down:
        StepSelection(static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down ? 1 : -1);
        return true;
      default:
        break;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void DynamicEventsWindow::StepSelection(int direction) {
  const int count = list_->count();
  // The line picked, from 1; a current line the list made for itself without picking it is none.
  int line = SelectedLine();
  if (direction > 0 && line < count) ++line;
  if (direction < 0 && line > 1) --line;
  if (line < 1) return;
  list_->setCurrentRow(line - 1);
  // Off the page the list moves just far enough: the line becomes the last or the first one.
  list_->scrollToItem(list_->item(line - 1), QAbstractItemView::EnsureVisible);
}

void DynamicEventsWindow::ScrollPage(int direction) {
  const int count = list_->count();
  if (count < 1) return;
  const int row_height = std::max(1, list_->sizeHintForRow(0));
  const int page = std::max(1, list_->viewport()->height() / row_height);
  const QModelIndex first = list_->indexAt(QPoint(1, 1));
  const int top = first.isValid() ? first.row() : 0;
  // A page less one line, as the scroll bar's large change: the line at the edge stays in view. The
  // list goes on until its last line stands first. The line picked stays the one picked, on the page
  // or off it, as when the scroll bar moves the page: only Up and Down move the pick.
  const int last_top = count - 1;
  const int new_top = std::clamp(top + direction * std::max(1, page - 1), 0, last_top);
  list_->scrollToItem(list_->item(new_top), QAbstractItemView::PositionAtTop);
}

bool DynamicEventsWindow::Run() {
  // The run yields to the window system: a second start from anywhere waits for this one.
  if (running_) return false;
  running_ = true;
  // The window is in front and takes the keyboard while it runs: Escape and Alt+C reach Cancel
  // rather than the window that started the run.
  if (isVisible()) {
    raise();
    activateWindow();
  }
  list_->clear();
  header_->clear();
  shown_header_.clear();
  cancel_->setEnabled(true);
  cancel_->setFocus();
  close_->setEnabled(false);
  for (QWidget* w : {static_cast<QWidget*>(sort_), static_cast<QWidget*>(copy_), static_cast<QWidget*>(print_),
                     static_cast<QWidget*>(info_), static_cast<QWidget*>(view_), static_cast<QWidget*>(export_),
                     static_cast<QWidget*>(new_)})
    w->setEnabled(false);
  map_->setEnabled(false);
  // No key is chosen while the lines come in their stored order; the run's end chooses the saved one.
  sort_->setCurrentIndex(-1);
  progress_->setValue(0);
  progress_->setVisible(true);
  type_->setText("Initialising");
  status_->clear();
  DynamicServices& hooks = DynamicHooks();
  auto previous = hooks.ShowProgress;
  std::string shown_date, reached_date;
  QElapsedTimer since_shown;
  hooks.ShowProgress = [this, &shown_date, &reached_date, &since_shown](const std::string& pass,
                                                                         const std::string& date, double fraction) {
    if (!date.empty()) reached_date = date;
    // A new pass is named at once; the date box and the bar change twenty times a second at most:
    // the bar draws itself at once when its value changes, and a short report spent more time
    // drawing it than finding events.
    if (type_->text().toStdString() != pass) type_->setText(QString::fromStdString(pass));
    if (since_shown.isValid() && since_shown.elapsed() < 50) return;
    since_shown.start();
    if (date != shown_date) {
      shown_date = date;
      status_->setText(QString::fromStdString(date));
    }
    const int percent = static_cast<int>(fraction * 100 + 0.5);
    if (percent != progress_->value()) progress_->setValue(percent);
  };
  auto previous_header = hooks.ShowHeader;
  // The header shows while the passes run: the user sees which charts and events are being found.
  hooks.ShowHeader = [this](const std::string& text) {
    shown_header_ = QString::fromStdString(text).replace("\r\n", "\n");
    header_->setPlainText(shown_header_);
    // The run has read its column layout by now: the titles follow it.
    headings_->update();
  };
  // Each event the run stores is listed as soon as the window system gets its turn, in the order
  // found; the run's end sorts them. The lines wait for that turn together and are laid out at
  // once: a line added to the list drops its layout until the next turn, and a list drawn then
  // would stay blank for as long as the run keeps storing.
  DynamicReportClass& stored = DynamicReport(0);
  auto previous_stored = stored.OnEventStored;
  stored_waiting_.clear();
  stored.OnEventStored = [this](DynamicReportClass&, int event) {
    if (stored_waiting_.empty()) QTimer::singleShot(0, this, [this] { ListStoredEvents(); });
    stored_waiting_.push_back(event);
  };
  auto restore_hooks = [&] {
    hooks.ShowProgress = previous;
    hooks.ShowHeader = previous_header;
    stored.OnEventStored = previous_stored;
    stored_waiting_.clear();
  };
  DynamicRunMode() = 0;
  bool ran = false;
  try {
    ran = CalcDynamic(0, radix_id_, pos_id_, merge_);
  } catch (...) {
    running_ = false;
    restore_hooks();
    throw;
  }
  running_ = false;
  layout_shown_ = true;
  // The layout read for this report is the one of its variant: a merged report of several charts
  // has its own, with the chart columns. The window keeps it there when it goes.
  CheckMergedReportCharts(positions_differ_, radix_differ_);
  merge_ = false;
  restore_hooks();
  // The box keeps the last date the run reached (a date given between two redraws included).
  status_->setText(QString::fromStdString(reached_date));
  cancel_->setEnabled(false);
  close_->setEnabled(true);
  new_->setEnabled(true);
  export_->setEnabled(static_cast<bool>(DynamicInterpsReporter()));
  // The bar stays, full, beside "Finished": the run went to its end.
  progress_->setValue(100);
  type_->setText("Finished");
  sort_->setEnabled(true);
  copy_->setEnabled(true);
  info_->setEnabled(true);
  view_->setEnabled(true);
  // Without a printer set up the print dialog prints to a PDF file.
  print_->setEnabled(true);
  map_->setEnabled(TimeMapOpener() && DynamicReport(0).TranLines() > 0);
  const int key = DynamicViewSwitches().SortKey;
  sort_->setCurrentIndex(key >= 0 && key <= 8 ? key : 0);
  if (ran) {
    // A run that found nothing (or was stopped before its first event) has nothing to sort, but its
    // header and count still show.
    if (DynamicReport(0).TranEvents() < 1) ShowLines();
    else {
      // The run's own sort: the list is new, and where it stands is the run's business.
      RunsOwnSort() = true;
      SortReport(sort_->currentIndex());
      RunsOwnSort() = false;
    }
  }
  return ran;
}

void DynamicEventsWindow::ListStoredEvents() {
  // After the run the whole report is listed in its sorted order instead.
  if (!running_ || stored_waiting_.empty()) return;
  DynamicReportClass& report = DynamicReport(0);
  for (int event : stored_waiting_) {
    if (event < 1 || event > report.TranEvents()) continue;
    auto* item = new QListWidgetItem(DynamicLineText(report, event), list_);
    item->setData(Qt::UserRole, event);
  }
  stored_waiting_.clear();
  list_->doItemsLayout();
}

bool DynamicEventsWindow::RunFor(int radix_id, int pos_id, bool merge) {
  radix_id_ = radix_id;
  pos_id_ = pos_id;
  merge_ = merge;
  return Run();
}

void DynamicEventsWindow::ShowLines() {
  DynamicReportClass& report = DynamicReport(0);
  QString header = QString::fromStdString(DynamicHeaderText());
  header.replace("\r\n", "\n");
  // The engine's header goes into the box when it is new; a redraw keeps what the user typed there.
  if (header != shown_header_) {
    shown_header_ = header;
    header_->setPlainText(header);
  }
  headings_->update();
  list_->clear();
  list_->addItems(DynamicReportText(false).split('\n'));
  if (report.TranLines() == 0) list_->clear();
  for (int i = 0; i < list_->count(); ++i) list_->item(i)->setData(Qt::UserRole, report.TrIndex(i + 1));
}

void DynamicEventsWindow::SortReport(int key) {
  // A report without events keeps the order it has, and the choice is not remembered.
  if (DynamicReport(0).TranEvents() < 1) return;
  DynamicRequestRecord& r = DynamicRequest(0);
  r.SortIndex = static_cast<std::int16_t>(key);
  if (DynamicViewSwitches().SortKey != key) {
    DynamicViewSwitches().SortKey = key;
    if (DynamicViewSwitchesSaver()) DynamicViewSwitchesSaver()(DynamicViewSwitches());
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  DynamicReport(0).Sort(key, r.Period, r.OptDMY % 16);
  QApplication::restoreOverrideCursor();
  // A new order is read from its first line, with nothing selected. The focus goes to the list
  // first: a list taking the focus without a current line makes its first line current.
  ShowLines();
  if (RunsOwnSort()) return;
  list_->setFocus();
  list_->setCurrentRow(-1);
  list_->clearSelection();
  list_->scrollToTop();
}

void DynamicEventsWindow::ViewEventChart() {
  const int line = SelectedLine();
  DynamicReportClass& report = DynamicReport(0);
  if (line < 1 || line > report.TranLines() || report.TrIndex(line) <= 0) return;
  std::vector<int> ids;
  int page = 0;
  std::string reason;
  if (!OpenEventChart(report, report.TrIndex(line), ids, page, reason)) {
    if (!reason.empty()) ShowMessage(reason, 64, "View Chart");
    return;
  }
  // This window is the page's caller: quitting the chart view brings the event list back in front.
  ChartPageCaller() = this;
  if (EventChartPageOpener()) EventChartPageOpener()(page, ids);
  status_->setText(QString("Chart %1 calculated").arg(ids.back()));
}

void SetDynamicOutputRecorder(DynamicOutputRecorder recorder) { OutputRecorder() = std::move(recorder); }

bool CopyDynamicReportToClipboard(int mode, bool* cleared) {
  bool clear = false;
  if (!ChooseClipboardClear(mode, clear)) return false;
  if (cleared) *cleared = clear;
  QClipboard* clipboard = QApplication::clipboard();
  QString text = clear ? QString() : clipboard->text();
  QString header = QString::fromStdString(DynamicHeaderText());
  header.replace("\r\n", "\n").replace('\n', "\r\n");
  text += "DYNAMIC REPORT\r\n\r\n" + header.trimmed() + "\r\n\r\n";
  const DynamicColumnLayoutRecord& layout = DynamicColumnLayout();
  for (int k = 1; k <= std::min<int>(layout.NumCols, 25); ++k)
    text += QString::fromStdString(DynamicColumnHeading(layout.Cols[static_cast<std::size_t>(k)].Type)) + '\t';
  text += "\r\n\r\n";
  DynamicReportClass& report = DynamicReport(0);
  // Each line as the line cells write it in text: the cells of the current columns, one tab between
  // them (abbreviations, never glyphs); a blank separator line stays empty.
  for (int line = 1; line <= report.TranLines(); ++line)
    text += QString::fromStdString(FormatDynamicEventLine(report, report.TrIndex(line))) + "\r\n";
  text += "\r\n*** END REPORT ***\r\n";
  clipboard->setText(text);
  InfoBeepIfEnabled();
  return true;
}

void DynamicEventsWindow::CopyReport() {
  bool cleared = false;
  if (!CopyDynamicReportToClipboard(-1, &cleared)) return;
  status_->setText(QString("%1 lines copied").arg(DynamicReport(0).TranLines()));
  if (OutputRecorder()) OutputRecorder()(6, cleared, radix_id_, pos_id_);
}

QString DynamicEventsWindow::ItemInfoText() {
  const int line = SelectedLine();
  DynamicReportClass& report = DynamicReport(0);
  if (line < 1 || line > report.TranLines()) return {};
  return DynamicItemSummaryText(report.TrIndex(line), false);
}

namespace {
// The event's title and interpretation, spoken of the radix chart's person (its first name fills
// the texts' %1); the transit group's marks are cleared first, so that the group is found afresh.
QString EventInterpretation(DynamicReportClass& report, int event) {
  report.InitTranUsed();
  std::string title, text;
  bool no_text = true;
  if (InterpretationHooks().SetInterpChart) InterpretationHooks().SetInterpChart(report.RadixDynChart(), 0);
  GetEventInterp(report, event, title, text, no_text);
  QStringList out;
  if (!title.empty()) out << QString::fromStdString(title);
  if (!text.empty()) out << QString::fromStdString(text);
  return out.join('\n');
}
}  // namespace

QString DynamicItemSummaryText(int event, bool join_eclipses) {
  DynamicReportClass& report = DynamicReport(0);
  if (event <= 0 || event > report.TranEvents()) return {};
  QStringList out;
  out << EventInterpretation(report, event) << QString();
  for (const DynamicInfoLine& line : EventDetails(report, event, true, join_eclipses))
    out << (line.Event > 0 ? DynamicLineText(report, line.Event)
                           : QString::fromStdString(DynamicInfoLineText(report, line)));
  return out.join('\n');
}

DynamicListBoxMeasure MeasureDynamicListBox() {
  const auto measure = [](DynamicEventsWindow& window) {
    // A window not shown has not laid out its controls for its present size.
    if (!window.isVisible() && window.layout()) {
      window.layout()->invalidate();
      window.layout()->activate();
    }
    QListWidget* list = window.List();
    QFont regular = list->font();
    regular.setBold(false);  // the columns are measured in the regular font, bold or not
    DynamicListBoxMeasure m;
    m.width = list->width();
    m.scale_width = list->viewport()->width();
    m.column_scale = DynamicColumnScale(QFontMetrics(regular, list));
    return m;
  };
  if (Instance()) return measure(*Instance());
  DynamicEventsWindow unloaded;
  return measure(unloaded);
}

void ShowDynamicItemSummary(QWidget* parent, int event, bool join_eclipses) {
  DynamicReportClass& report = DynamicReport(0);
  if (event <= 0 || event > report.TranEvents()) return;
  const int width = MeasureDynamicListBox().width;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const QString interpretation = EventInterpretation(report, event);
  const std::vector<DynamicInfoLine> lines = EventDetails(report, event, true, join_eclipses);
  QApplication::restoreOverrideCursor();
  QDialog box(parent);
  box.setWindowTitle("Dynamic Item Summary");
  box.setObjectName("DynInfo");
  auto* v = new QVBoxLayout(&box);
  // The interpretation on top, the transit's lines below it as the event list draws them.
  auto* interps = new QPlainTextEdit(interpretation, &box);
  interps->setObjectName("Interps");
  interps->setReadOnly(true);
  v->addWidget(interps);
  v->addWidget(new DynamicHeadingsBar(&box));
  auto* report_box = new QListWidget(&box);
  report_box->setObjectName("ReportBox");
  ApplyControlFont(report_box);
  report_box->setItemDelegate(new DynamicLineDelegate(report_box));
  report_box->setSelectionMode(QAbstractItemView::NoSelection);
  for (const DynamicInfoLine& line : lines) {
    auto* item = new QListWidgetItem(report_box);
    item->setData(Qt::UserRole, line.Event);
    if (line.Event > 0) item->setText(DynamicLineText(report, line.Event));
    else if (!line.Aspects.empty()) item->setData(kRadixAspectsRole, RadixAspectRowData(line.Aspects));
    else item->setText(QString::fromStdString(line.Text));
  }
  // The text box keeps its one height; the line box is as high as the lines drawn in it and 6
  // pixels more, so the window is as high as what it shows: low for a transit of three lines,
  // higher for a station with its table of aspects.
  interps->setFixedHeight(118);
  v->addWidget(report_box);
  auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
  ok->button(QDialogButtonBox::Ok)->setObjectName("OKButton");
  ok->setCenterButtons(true);  // OK stands in the middle under the lines
  QObject::connect(ok, &QDialogButtonBox::accepted, &box, &QDialog::accept);
  v->addWidget(ok);
  int lines_height = 0;
  for (int i = 0; i < report_box->count(); ++i) lines_height += std::max(1, report_box->sizeHintForRow(i));
  int box_height = lines_height + 6 + 2 * report_box->frameWidth();
  // More lines than the screen holds: the box takes what is left of it and scrolls.
  if (const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen()) {
    const int rest = box.sizeHint().height() - report_box->sizeHint().height();
    const int room = screen->availableGeometry().height() - WindowFrameAllowance().height() - rest;
    box_height = std::max(std::min(box_height, room), report_box->sizeHintForRow(0) + 6 + 2 * report_box->frameWidth());
  }
  report_box->setFixedHeight(box_height);
  report_box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // As wide as the event list, so that a column layout that fits the list fits the summary.
  const QMargins margins = v->contentsMargins();
  box.resize(width + margins.left() + margins.right(), box.sizeHint().height());
  FitWindowToScreen(&box);
  box.exec();
}

QString DynamicLineText(DynamicReportClass& report, int event) {
  // Each cell starts at its column: the layout's units are pixels of a 5-pixel-wide character, so that the narrow columns hold their longest cells.
  const DynamicColumnLayoutRecord& layout = DynamicColumnLayout();
  const std::vector<std::string> cells = DynamicEventCells(report, event);
  QString text;
  for (std::size_t k = 0; k < cells.size(); ++k) {
    const auto& col = layout.Cols[k + 1];
    const int start = (col.Left - 4) / 5;
    const int width = std::max(1, (layout.Cols[k + 2].Left - col.Left) / 5);
    if (text.size() < start) text = text.leftJustified(start, ' ');
    text += QString::fromStdString(cells[k]).left(width - 1).leftJustified(width, ' ');
  }
  return text.trimmed();
}

QString DynamicColumnHeadings() {
  const DynamicColumnLayoutRecord& layout = DynamicColumnLayout();
  QString text;
  for (int k = 1; k <= layout.NumCols; ++k) {
    const int start = (layout.Cols[static_cast<std::size_t>(k)].Left - 4) / 5;
    if (text.size() < start) text = text.leftJustified(start, ' ');
    text += QString::fromStdString(DynamicColumnHeading(layout.Cols[static_cast<std::size_t>(k)].Type)) + ' ';
  }
  return text.trimmed();
}

QString DynamicReportText(bool with_header) {
  DynamicReportClass& report = DynamicReport(0);
  QStringList lines;
  if (with_header) {
    QString header = QString::fromStdString(DynamicHeaderText());
    header.replace("\r\n", "\n");
    lines << header.trimmed() << QString() << DynamicColumnHeadings();
  }
  for (int line = 1; line <= report.TranLines(); ++line) lines << DynamicLineText(report, report.TrIndex(line));
  return lines.join('\n');
}

namespace {
// The printer font at the report text size.
QFont DynamicPrintFont() {
  QFont font(QApplication::font());
  const double size = MainSettings().RepFontSize;
  font.setPointSizeF(size >= 6 && size <= 14 ? size : 10.0);
  return font;
}
// Report lines on one page: five lines of every page go to the page header, the title or repeated
// header and the headings.
int DynamicLinesThatFit(const QFontMetrics& metrics, int page_height) {
  const int height = metrics.lineSpacing() * 6 / 5;
  return std::max(1, page_height / std::max(1, height) - 5);
}
}  // namespace

std::string DynamicPrintPrompt(QPrinter& printer) {
  const QFontMetrics metrics(DynamicPrintFont(), &printer);
  const int per_page =
      DynamicLinesThatFit(metrics, printer.pageLayout().paintRectPixels(printer.resolution()).height());
  const std::string& header = DynamicHeaderText();
  int header_lines = 1;
  for (std::size_t at = header.find("\r\n"); at != std::string::npos; at = header.find("\r\n", at + 2)) ++header_lines;
  const int total = DynamicReport(0).TranLines() + header_lines;
  // A report that fills its last page exactly takes no page more.
  const int pages = (total - 1) / per_page + 1;
  const int last = (total - 1) % per_page + 1;
  return "Send " + std::to_string(pages) + " pages to printer? (Last page has " + std::to_string(last) + " lines)";
}

bool PrintDynamicReport(QPainter& painter, int lines_per_page, std::string& error) {
  auto* device = dynamic_cast<QPagedPaintDevice*>(painter.device());
  if (!painter.isActive() || !device) {
    error = "The output device is not ready.";
    return false;
  }
  QFont font = DynamicPrintFont();
  painter.setFont(font);
  const QFontMetrics metrics(font, painter.device());
  const int height = metrics.lineSpacing() * 6 / 5;
  const QRect page = painter.viewport();
  const int fit = DynamicLinesThatFit(metrics, page.height());
  // A page size of 0 or less (an unset setting) means as many as fit.
  const int per_page = lines_per_page > 0 ? std::min(lines_per_page, fit) : fit;
  // The columns stand where they stand in the event list's line box, stretched from its width to
  // the page's: a layout that fills the box fills the page. Columns beyond the box are narrowed to
  // the page rather than cut off.
  const DynamicColumnLayoutRecord& layout = DynamicColumnLayout();
  const DynamicListBoxMeasure box = MeasureDynamicListBox();
  double scale = box.scale_width > 0 ? box.column_scale * page.width() / box.scale_width : DynamicColumnScale(metrics);
  const int right_edge = layout.Cols[static_cast<std::size_t>(std::clamp(layout.NumCols + 1, 1, 25))].Left;
  if (right_edge > 0 && right_edge * scale > page.width()) scale = page.width() / static_cast<double>(right_edge);
  const DynamicViewSwitchesRecord& sw = DynamicViewSwitches();
  // Black-and-white printing sets no colours.
  auto* printer = dynamic_cast<QPrinter*>(painter.device());
  const bool colours = sw.ColorsOn && !(printer && printer->colorMode() == QPrinter::GrayScale);
  DynamicReportClass& report = DynamicReport(0);
  QString header = QString::fromStdString(DynamicHeaderText());
  header.replace("\r\n", "\n");
  const QStringList header_lines = header.trimmed().split('\n');
  // Later pages repeat the header's second line (the chart) under the page header.
  const QString second_line = header_lines.size() > 1 ? header_lines[1] : QString();
  int y = 0, page_number = 1;
  auto text_line = [&](const QString& text, int flags = Qt::AlignLeft) {
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, y, page.width(), height), flags | Qt::AlignVCenter, text);
    y += height;
  };
  // Every page starts with the header line the text printouts share.
  auto page_top = [&] {
    ShowStatusText(PageProgressText(page_number));
    PrintPageHeader(painter, page_number, 0, y, page.width(), font.pointSizeF());
    painter.setFont(font);
    y += height;
  };
  auto headings = [&] {
    QFont bold = font;
    bold.setBold(true);
    DrawDynamicCells(painter, QRect(0, y, page.width(), height), bold, Qt::black, DynamicHeadingCells(), scale,
                     true);
    y += height;
  };
  page_top();
  text_line("DYNAMIC REPORT", Qt::AlignHCenter);
  for (const QString& h : header_lines) text_line(h);
  text_line(QString());
  headings();
  int on_page = static_cast<int>(header_lines.size());
  for (int i = 1; i <= report.TranLines(); ++i) {
    if (on_page >= per_page) {
      if (!device->newPage()) {
        error = "A new page could not be started.";
        return false;
      }
      y = 0;
      on_page = 0;
      ++page_number;
      page_top();
      text_line(second_line);
      headings();
    }
    const int event = report.TrIndex(i);
    // A blank separator line prints as an empty line.
    if (event > 0)
      DrawDynamicCells(painter, QRect(0, y, page.width(), height), font, Qt::black,
                       DynamicEventDrawnCells(report, event, sw.GlyphsOn, colours), scale, true);
    y += height;
    ++on_page;
  }
  return painter.end();
}

void PrepareDefaultDynamicRequest() {
  DynamicRequestRecord& r = DynamicRequest(0);
  r = DynamicRequestRecord{};
  const QDate today = QDate::currentDate();
  r.StartDate.Year = static_cast<std::int16_t>(today.year());
  r.StartDate.Month = static_cast<std::uint8_t>(today.month());
  r.StartDate.Day = 1;
  r.Period = 1;
  r.OptDMY = JoinNibbles(2, 1);
  r.EventFlags[0] = -1;  // transits to radix
  r.EventFlags[8] = -1;  // sign ingresses
  r.EventFlags[11] = -1; // stations
  r.EventFlags[12] = 1;  // eclipses
  r.SettingsDesc = "Default Transits";
  r.ModAng = 360;
  DynamicPointTables& tables = DynamicPointSelections();
  if (IsEmpty(tables.Radix)) tables.Radix = BuiltInDynamicPoints(".pts");
  if (IsEmpty(tables.Transiting)) tables.Transiting = BuiltInDynamicPoints(".trp");
  if (IsEmpty(tables.Progressed)) tables.Progressed = BuiltInDynamicPoints(".prp");
  // Transits of the angles would step every quarter hour: the default leaves them out.
  for (int p : {22, 23, 24, 25, 26, 37, 38, 39, 40, 41, 42, 43, 44, 53})
    for (int c : {1, 2}) tables.Transiting.Set(p, c, false);
}

namespace {
// The one event list of the run, made on first use.
DynamicEventsWindow* LoadEventsWindow(QWidget* parent) {
  if (!Instance()) {
    Instance() = new DynamicEventsWindow(parent);
    QObject::connect(Instance(), &QObject::destroyed, [] { Instance() = nullptr; });
    ReleaseWithRun([] { delete Instance(); });
  }
  return Instance();
}
}  // namespace

bool RunDynamicRequest(QWidget* parent, int radix_id, int pos_id, bool merge) {
  if (Instance() && Instance()->Running()) return false;  // one run at a time
  LoadEventsWindow(parent);
  Instance()->show();
  Instance()->raise();
  const bool ran = Instance()->RunFor(radix_id, pos_id, merge);
  Instance()->activateWindow();
  // The list takes the keyboard with no line selected: a list taking the focus without a current
  // line would make its first line current.
  Instance()->List()->setFocus();
  Instance()->List()->setCurrentRow(-1);
  Instance()->List()->clearSelection();
  return ran;
}

void ShowDynamicTransits(QWidget* parent) {
  if (DynamicSelectionOpener()) {
    DynamicSelectionOpener()(parent);
    return;
  }
  if (!IsValidSlot(CurrentChart()) || ChartTable(CurrentChart()).ChartId == 0) {
    ShowMessage("Please calculate or open a chart first.", 48, "Dynamic Report");
    return;
  }
  LoadEventsWindow(parent);
  PrepareDefaultDynamicRequest();
  Instance()->show();
  Instance()->raise();
  Instance()->Run();
}

}  // namespace hy
