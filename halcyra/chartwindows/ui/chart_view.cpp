#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/chartwindows/ui/dial_panel_place.h"
#include "halcyra/foundation/ui/program_end.h"
#include "halcyra/foundation/ui/window_lifetime.h"

#include "halcyra/foundation/ui/file_dialogs.h"
#include "halcyra/foundation/degree_math.h"
#include "halcyra/pagedraw/placed_glyphs.h"

#include "halcyra/chartwindows/dial_pointer.h"
#include "halcyra/chartwindows/ui/chart_option_items.h"
#include "halcyra/chartwindows/ui/midpoint_orb_input.h"
#include "halcyra/chartwindows/ui/animation_window.h"
#include "halcyra/chartwindows/ui/chart_selection_panel.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>
#include <QKeyEvent>
#include <QActionGroup>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QAction>
#include <QPrinter>

#include "halcyra/foundation/ui/print_queue.h"
#include "halcyra/foundation/ui/print_wait.h"
#include "platform/ui/qt_message_backend.h"
#include "halcyra/foundation/ui/chart_page_caller.h"
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "halcyra/program/main_settings.h"
#include "halcyra/program/startup.h"
#include "halcyra/program/ui/chart_option_files.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartwindows/page_entries.h"
#include "halcyra/chartwindows/page_image_output.h"
#include "halcyra/chartwindows/ui/aspect_highlight_dialog.h"
#include "halcyra/chartwindows/copy_image_codes.h"
#include "halcyra/foundation/print_routines.h"
#include "halcyra/chartwindows/ui/copy_image_dialog.h"
#include "halcyra/chartwindows/ui/font_select_dialog.h"
#include "halcyra/chartwindows/ui/multi_wheel_window.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/request_scope.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/ui/window_services.h"
#include "halcyra/pagedraw/page_object_props.h"
#include "halcyra/pagedraw/ui/object_properties_dialog.h"
#include "halcyra/pagedraw/chart_pointer.h"
#include "halcyra/pagedraw/wheel_object.h"
#include "halcyra/pages/displayed_pages.h"
#include "halcyra/pages/page_file.h"
#include "halcyra/pages/page_object_class.h"
#include "halcyra/pages/page_layout.h"
#include "halcyra/pages/page_output.h"
#include "halcyra/pages/page_render.h"
#include "halcyra/pages/ui/page_browser.h"
#include "halcyra/pages/ui/pages_install.h"
#include "halcyra/pages/ui/user_input_simple.h"
#include "halcyra/wheel/display_options.h"
#include <QCursor>
#include "ui_chart_view.h"

namespace hy {

// The page picture: paints the shown entry's image and passes mouse and keys to the window.
class ChartPicture : public QWidget {
 public:
  explicit ChartPicture(ChartView* view) : QWidget(nullptr), view_(view) {
    setObjectName("Window");
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::CrossCursor);
  }
  void SetImage(const QImage* image) {
    image_ = image;
    if (image_ && !image_->isNull()) resize(image_->deviceIndependentSize().toSize());
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (image_ && !image_->isNull()) {
      p.drawImage(QPoint(0, 0), *image_);
    } else {
      p.fillRect(rect(), palette().window());
    }
  }
  void mousePressEvent(QMouseEvent* e) override {
    setFocus();
    if (e->button() == Qt::LeftButton) view_->ClickPicture(e->position());
    if (e->button() == Qt::RightButton) view_->RightClick(e->position(), e->globalPosition().toPoint());
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (view_->DraggingPointer()) view_->DragPicture(e->position());
  }
  void mouseReleaseEvent(QMouseEvent*) override { view_->ReleasePicture(); }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) view_->DoubleClickPicture(e->position());
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_PageUp && e->modifiers() == Qt::NoModifier) {
      view_->PageKey(false);
    } else if (e->key() == Qt::Key_PageDown && e->modifiers() == Qt::NoModifier) {
      view_->PageKey(true);
    } else {
      QWidget::keyPressEvent(e);
    }
  }

 private:
  ChartView* view_;
  const QImage* image_ = nullptr;
};

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

constexpr int kViewTypes = 3;

ChartView*& Instance() {
  static ChartView* view = nullptr;
  return view;
}

int WheelOrDialValue() { return WheelOrDial(); }

// The Wheel/Dial box and the style button as the program-wide choice stands.
void ShowWheelOrDialChoice(Ui::ChartView& ui) {
  const int choice = std::clamp(WheelOrDialValue(), 0, 1);
  ui.cmbWheelType->setCurrentIndex(choice);
  // W is Swap's letter too (and A, of Pages, Animate's): a shared letter moves the focus between
  // the buttons, as on every desktop, and clicks neither.
  ui.btnWheel->setText(choice == 0 ? "&Wheel Style..." : "D&ial Style...");
}

std::function<void(const InterpSelectionRecord&)>& InterpOpener() { return ChartWindowOpenerHooks().Interpretation; }
std::function<void()>& InterpCloser() { return ChartWindowOpenerHooks().InterpretationCloser; }
std::function<int(QWidget*, int, std::function<void(int)>)>& RectifyOpener() { return ChartWindowOpenerHooks().Rectify; }

// The wheels an animation of the page shows: one for the View menu's single-wheel pages, two to five
// for its bi- to quin-wheel pages, else the page's own chart count.
int AnimatedWheelCount(const std::string& page) {
  const auto& pages = MainSettings().ViewMenuPages;
  auto is_menu_page = [&](int i) {
    const std::string& menu_page = pages[static_cast<std::size_t>(i)];
    return !menu_page.empty() && SameFile(page, FileInForce(menu_page, kFolderPages));
  };
  for (int i = 0; i <= 3; ++i) {
    if (is_menu_page(i)) return 1;
  }
  for (int i = 5; i <= 8; ++i) {
    if (is_menu_page(i)) return i - 3;
  }
  return std::clamp<int>(PageFileChartCount(page), 1, 5);
}

// 15 ÷ the screen's twips per pixel: 1 on a 96-dots-per-inch screen.
double ScreenScaleOf(const QWidget& w) { return w.logicalDpiY() > 0 ? w.logicalDpiY() / 96.0 : 1.0; }

}  // namespace

ChartView::ChartView(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::ChartView>()) {
  ui_->setupUi(this);
  setObjectName("ChartView");
  // The panel at the right edge is 1425 twips wide: its commands stand one under the other, no
  // higher than their captions need, and the view choices wrap their captions.
  ui_->picPanel->setFixedWidth(qRound(1425 / 15.0 * ScreenScaleOf(*this)));
  for (QWidget* w : ui_->picPanel->findChildren<QWidget*>()) {
    if (qobject_cast<QPushButton*>(w)) w->setFixedHeight(std::max(w->fontMetrics().height() + 3, 20));
    // Each control takes the panel's width, whatever its caption would like.
    if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w)) {
      w->setSizePolicy(QSizePolicy::Ignored, w->sizePolicy().verticalPolicy());
    }
  }
  setWindowFlag(Qt::Window);
  picture_ = new ChartPicture(this);
  ui_->pictureArea->setWidget(picture_);
  ui_->pictureArea->setBackgroundRole(QPalette::Dark);
  ui_->cmbWheelType->addItems({"Wheel", "Dial"});
  ShowWheelOrDialChoice(*ui_);
  // Its own activation is watched here (the choice may have changed elsewhere meanwhile).
  installEventFilter(this);

  pair_timer_ = new QTimer(this);
  pair_timer_->setInterval(3000);
  pair_timer_->setSingleShot(true);
  connect(pair_timer_, &QTimer::timeout, this, &ChartView::EndPendingPair);

  connect(ui_->ChartList, &QListWidget::currentRowChanged, this, [this] {
    if (!filling_rows_) RowSelected();
  });
  QRadioButton* options[kViewTypes] = {ui_->optViewType0, ui_->optViewType1, ui_->optViewType2};
  for (int i = 0; i < kViewTypes; ++i) {
    connect(options[i], &QRadioButton::clicked, this, [this, i] { SetViewType(i); });
  }
  connect(ui_->cmbWheelType, &QComboBox::activated, this, [this](int i) { SetWheelOrDial(i); });
  ui_->cmbPageSize->hide();
  connect(ui_->cmbPageSize, &QComboBox::activated, this, [this](int i) { SelectPageSize(i); });
  connect(ui_->btnPage, &QPushButton::clicked, this, &ChartView::OpenPageBrowser);
  // A right click on the page list opens the page browser too, for the page selected there.
  ui_->ChartList->viewport()->installEventFilter(this);
  connect(ui_->ReDrawButton, &QPushButton::clicked, this, &ChartView::DoReDraw);
  connect(ui_->SwapButton, &QPushButton::clicked, this, &ChartView::SwapCharts);
  connect(ui_->ImageButton, &QPushButton::clicked, this, &ChartView::CopySendCommand);
  connect(ui_->QuitButton, &QPushButton::clicked, this, &ChartView::Quit);
  // The Quit button has a fixed place in the panel (Layout sets it), not the foot of the column.
  ui_->panelLayout->removeWidget(ui_->QuitButton);
  // Features of other windows that are not here yet stay disabled.
  connect(ui_->SaveButton, &QPushButton::clicked, this, &ChartView::SaveChart);
  // Animate: the animation takes the place of this window, with as many wheels as the shown page
  // has, the main list's chart fixed inside and its transits moving outside, as Dynamic > Animate
  // Chart and Animate BiWheel start it.
  connect(ui_->animPage, &QPushButton::clicked, this, [this] {
    const ChartViewEntry* entry = ViewEntry(SelectedEntry());
    if (!entry) return;
    const int wheels = AnimatedWheelCount(entry->PageFile);
    // The shown page is the one animated when it has that many charts (a chart with its grid, say).
    CurrentPagePath() = entry->PageFile;
    Quit();
    RunAnimateCommand(MainMenu(), "Animate" + std::to_string(wheels));
  });
  connect(ui_->btnCharts, &QPushButton::clicked, this, &ChartView::ChooseChart);
  // Wheel Style: the design of the page's wheels in the file-management window.
  connect(ui_->btnWheel, &QPushButton::clicked, this, &ChartView::WheelStyleCommand);
  for (QPushButton* b : {ui_->TransitButton, ui_->RectifyButton,
                         ui_->PrintButton, ui_->ReportButton}) {
    b->setEnabled(false);
  }
  connect(ui_->PrintButton, &QPushButton::clicked, this, [this] {
    PrintRequest request("ChartView", "Print Current Image", kPrintPrompt);
    request.document_kind = "Chart Page";
    request.print = [this](QPrinter& printer, int) { return PrintPage(printer); };
    request.queue = [this](int copies) {
      const ChartViewEntry* e = ViewEntry(SelectedEntry());
      if (!e) return;
      QueueCharts charts{};
      for (int k = 0; k < e->NumCharts && k < kQueueChartCount; ++k)
        charts[static_cast<std::size_t>(k) + 1] = static_cast<std::int16_t>(e->ChartIds[static_cast<std::size_t>(k)]);
      PrintQueue().AddToQueue(e->PageFile, charts, 0, 0, copies, false);
    };
    ShowPrintDialog(this, request);
  });
  connect(ui_->ReportButton, &QPushButton::clicked, this, &ChartView::OpenReports);
  // Transits: the dynamic selection dialog in its reports mode, as the main window opens it.
  connect(ui_->TransitButton, &QPushButton::clicked, this, [] {
    if (MainWindowBase* main = MainMenu()) {
      if (QAction* a = main->Action("DynTransits"); a && a->isEnabled()) a->trigger();
    }
  });
  if (RectifyOpener()) {
    // The first chart of the selected page is rectified; an applied change takes its place there.
    ui_->RectifyButton->setEnabled(true);
    connect(ui_->RectifyButton, &QPushButton::clicked, this, [this] {
      ChartViewEntry* e = ViewEntry(SelectedEntry());
      if (!e || e->NumCharts < 1) return;
      const int entry = SelectedEntry();
      // Every Apply shows the adjusted chart at once, behind the still open dialog.
      RectifyOpener()(this, e->ChartIds[0], [this, entry](int new_id) {
        ChartViewEntry* shown = ViewEntry(entry);
        if (!shown || new_id <= 0) return;
        const int row = ui_->ChartList->currentRow();
        std::string old_text(1, ' '), new_text(1, ' ');
        old_text += std::to_string(shown->ChartIds[0]);
        new_text += std::to_string(new_id);
        shown->ChartIds[0] = new_id;
        if (const auto at = shown->RowText.find(old_text); at != std::string::npos)
          shown->RowText.replace(at, old_text.size(), new_text);
        FillRows();
        SelectRow(row + 1);
        DoReDraw();
      });
    });
  }
  BuildMenus();

  // The dial pointer panel, shown over a dial's hub by a click there.
  dial_panel_ = new QFrame(picture_);
  dial_panel_->setObjectName("pnlDial");
  dial_panel_->setFrameShape(QFrame::StyledPanel);
  dial_panel_->setAutoFillBackground(true);
  auto* dial_layout = new QHBoxLayout(dial_panel_);
  dial_layout->setContentsMargins(3, 3, 3, 3);
  // The stepper's left half steps forward (increasing longitude runs leftwards over the top of the
  // wheel, where the panel sits), its right half backward.
  auto* fwd = new QToolButton(dial_panel_);
  fwd->setObjectName("btnSpinForward");
  fwd->setArrowType(Qt::LeftArrow);
  fwd->setAutoRepeat(true);
  fwd->setAutoRepeatInterval(200);
  fwd->setToolTip("Step the pointer forward");
  auto* back = new QToolButton(dial_panel_);
  back->setObjectName("btnSpinBack");
  back->setArrowType(Qt::RightArrow);
  back->setAutoRepeat(true);
  back->setAutoRepeatInterval(200);
  back->setToolTip("Step the pointer back");
  auto* ptr_options = new QToolButton(dial_panel_);
  ptr_options->setObjectName("btnPtrOptions");
  ptr_options->setText("Options...");
  dial_layout->addWidget(fwd);
  dial_layout->addWidget(back);
  dial_layout->addWidget(ptr_options);
  connect(back, &QToolButton::clicked, this, [this] { StepPointer(false); });
  connect(fwd, &QToolButton::clicked, this, [this] { StepPointer(true); });
  pointer_menu_ = new QMenu("Pointer", this);
  pointer_menu_->setObjectName("mnuHdr");
  auto* modes = new QActionGroup(pointer_menu_);
  const char* mode_names[3] = {"Step by &Degree", "Step by &Minute", "Step by &Planet"};
  const int mode_codes[3] = {0, 1, 2};
  for (int i = 0; i < 3; ++i) {
    QAction* a = pointer_menu_->addAction(mode_names[i]);
    a->setObjectName(QString("mnuPtr%1").arg(mode_codes[i]));
    a->setCheckable(true);
    a->setChecked(mode_codes[i] == pointer_step_mode_);
    modes->addAction(a);
    const int code = mode_codes[i];
    connect(a, &QAction::triggered, this, [this, code] { pointer_step_mode_ = code; });
  }
  pointer_menu_->addSeparator();
  QAction* orb = pointer_menu_->addAction("Change Orb...");
  orb->setObjectName("mnuOrb");
  connect(orb, &QAction::triggered, this, &ChartView::ChangeDialOrb);
  // Which of a multi-chart dial's charts the pointer follows; filled when the panel is shown.
  chart_separator_ = pointer_menu_->addSeparator();
  chart_separator_->setObjectName("mnuChartSep");
  chart_separator_->setVisible(false);
  for (int i = 1; i <= 5; ++i) {
    QAction* a = pointer_menu_->addAction(QString("Chart %1").arg(i));
    a->setObjectName(QString("mnuChart%1").arg(i));
    a->setCheckable(true);
    a->setVisible(false);
    connect(a, &QAction::triggered, this, [this, i] { FollowChart(i); });
    chart_items_[static_cast<std::size_t>(i)] = a;
  }
  connect(ptr_options, &QToolButton::clicked, this, [this, ptr_options] {
    pointer_menu_->popup(ptr_options->mapToGlobal(QPoint(0, ptr_options->height())));
  });
  // The first dial is drawn before the panel is shown over it: its list already starts below it.
  dial_panel_->adjustSize();
  DialPanelHeight() = dial_panel_->height();
  dial_panel_->hide();

  // Display switch changes redraw the shown page (the start-up made the switches before this window).
  DisplayOptions().SetRefresher(2, [] {
    if (ChartViewExists()) ChartViewWindow().DisplayOptionRefresh();
  });
  FormMinMaxHook(this, 640, 480, 0, 0);
  RestoreWindowPlacement(this, "ChartView", 2);
  UpdateButtons();
}

ChartView::~ChartView() {
  SaveWindowPlacement(this, "ChartView");
  if (Instance() == this) Instance() = nullptr;
}

void ChartView::BuildMenus() {
  options_menu_ = new QMenu("Chart &Options", this);
  options_menu_->setObjectName("ChartOptions");
  // Offered over a page object: its properties, written back into the page layout.
  AddObjectPropertiesItem(options_menu_, object_items_, this, [this] { EditObjectProperties(); });
  AddChartOptionFileChoices(options_menu_, this, ChartOptionsFlavour::kChartWindow);
  AddDisplayOptionsMenu(options_menu_);
  AddHighlightItem(options_menu_, this);
  AddSuperimpositionAndSchemeItems(options_menu_, this, [this] { DoReDraw(); });
  AddFontsItem(options_menu_, this);
  AddGridSettingsItem(options_menu_, object_items_, this, [this] { DoReDraw(); });
}

void ChartView::WheelStyleCommand() {
  // One style for all the page's wheels: its design is offered; mixed styles: the options menu.
  const DisplayedPageSlot* page = DisplayedPage(shown_entry_);
  const int n = page ? std::min<int>(page->PageWheelCount, 12) : 0;
  int style = 0;
  std::string offered;
  bool same = n > 0;
  for (int k = 0; k < n && same; ++k) {
    const DisplayedWheel& w = page->PageWheels[static_cast<std::size_t>(k)];
    const int s = w.SmallWheel ? 6 : std::clamp<int>(w.NumCharts, 1, 5);
    if (k == 0) style = s;
    same = s == style;
    offered = TrimBlanks(w.WheelFile);
  }
  if (same && style > 0) {
    ChooseStyleDesign(WheelOrDial() == 1, style, offered);
  } else {
    options_menu_->popup(QCursor::pos());
  }
  DoReDraw();
}

ChartView& ChartViewWindow() {
  if (!Instance()) {
    Instance() = new ChartView(MainMenu());
    ReleaseWithRun(DestroyChartView);
  }
  return *Instance();
}

bool ChartViewExists() { return Instance() != nullptr; }

void DestroyChartView() { delete Instance(); }

int ChartView::SelectedEntry() const {
  const int row = ui_->ChartList->currentRow();
  return row < 0 ? 0 : ImageSlotOfIndex(row + 1);
}

const QImage& ChartView::EntryImage(int entry) const {
  static const QImage none;
  return entry >= 1 && entry <= 17 ? images_[static_cast<std::size_t>(entry)] : none;
}

void ChartView::FillRows() {
  filling_rows_ = true;
  ui_->ChartList->clear();
  for (int r = 1; r <= ChartViewRowCount(); ++r) {
    const ChartViewEntry* e = ViewEntry(ImageSlotOfIndex(r));
    auto* item = new QListWidgetItem(Q(e ? e->RowText : std::string()));
    item->setToolTip(Q(e ? e->Caption : std::string()));
    ui_->ChartList->addItem(item);
  }
  filling_rows_ = false;
}

bool ChartView::ShowChartsOnPage(const std::string& page_file, const std::vector<int>& chart_ids) {
  if (chart_ids.empty()) return false;
  if (!FileExists(page_file)) {
    ShowMessage("Page file not found: " + page_file, kMbIconStop, "Halcyra");
    return false;
  }
  if (!ReadPageFile(page_file, 0, false)) {
    ShowMessage("Invalid page file:\r\n\r\n" + page_file, kMbIconStop, "Page Layout Error");
    return false;
  }
  const int needed = std::max<int>(1, PageFileChartCount(page_file));
  if (static_cast<int>(chart_ids.size()) > needed) {
    // As many pages as the charts fill; charts left over in an incomplete group are not shown.
    bool shown = false;
    for (std::size_t i = 0; i + needed <= chart_ids.size(); i += static_cast<std::size_t>(needed)) {
      shown = OpenPage(page_file, std::vector<int>(chart_ids.begin() + static_cast<std::ptrdiff_t>(i),
                                                   chart_ids.begin() + static_cast<std::ptrdiff_t>(i) + needed)) ||
              shown;
    }
    return shown;
  }
  if (static_cast<int>(chart_ids.size()) < needed) {
    // Charts are missing: the positions are chosen in the multi-wheel selection, whose View shows the page.
    ChosenPageSlot() = 0;
    FillPageChartListFromFile(page_file, {}, false);
    return false;
  }
  return OpenPage(page_file, chart_ids);
}

bool ChartView::ReplaceEntryCharts(int entry, const std::vector<int>& chart_ids) {
  ChartViewEntry* e = ViewEntry(entry);
  if (!e || chart_ids.empty()) return false;
  const CurrentChartKept kept;  // the page's charts are this window's; the program's current chart stays
  SetEntryCharts(entry, chart_ids);
  images_[static_cast<std::size_t>(entry)] = QImage();
  if (DisplayedPageSlot* slot = DisplayedPage(entry)) *slot = DisplayedPageSlot{};
  FillRows();
  if (!isVisible()) show();
  raise();
  for (int row = 1; row <= ChartViewRowCount(); ++row) {
    if (ImageSlotOfIndex(row) == entry) {
      if (ui_->ChartList->currentRow() == row - 1) {
        RowSelected();
      } else {
        SelectRow(row);
      }
      break;
    }
  }
  return !images_[static_cast<std::size_t>(entry)].isNull();
}

bool ChartView::OpenPage(const std::string& page_file, const std::vector<int>& chart_ids) {
  std::vector<int> ids = chart_ids;
  const int needed = PageFileChartCount(page_file);
  // Too few charts for the page: the last one fills the remaining places.
  while (static_cast<int>(ids.size()) < needed) ids.push_back(ids.back());
  if (const int shown = FindViewEntry(page_file, ids); shown > 0) {
    // The page is listed already: its line is selected and the page drawn again, no line added;
    // what its earlier drawing left for the hit tests goes.
    record_entry_ = shown;
    ClearDrawnWheels(shown);
    if (isMinimized()) showNormal();
    if (!isVisible()) show();
    raise();
    activateWindow();
    for (int row = 1; row <= ChartViewRowCount(); ++row) {
      if (ImageSlotOfIndex(row) != shown) continue;
      if (ui_->ChartList->currentRow() == row - 1) {
        Redraw();
      } else {
        images_[static_cast<std::size_t>(shown)] = QImage();
        SelectRow(row);
      }
      break;
    }
    return !images_[static_cast<std::size_t>(shown)].isNull();
  }
  const int entry = StorePageEntry(page_file, ids);
  record_entry_ = entry;
  images_[static_cast<std::size_t>(entry)] = QImage();
  size_index_[static_cast<std::size_t>(entry)] = 0;
  if (DisplayedPageSlot* slot = DisplayedPage(entry)) *slot = DisplayedPageSlot{};
  FillRows();
  if (isMinimized()) showNormal();
  if (!isVisible()) show();
  raise();
  activateWindow();
  // The row of the page just opened becomes current (an entry taken again keeps its place in the list).
  int row_of_entry = ChartViewRowCount();
  for (int row = 1; row <= ChartViewRowCount(); ++row) {
    if (ImageSlotOfIndex(row) == entry) row_of_entry = row;
  }
  ui_->ChartList->setCurrentRow(row_of_entry - 1);
  if (MainWindowBase* main = MainMenu()) {
    for (const char* name : {"LastImage", "ClearImages"}) {
      if (QAction* a = main->Action(name)) a->setEnabled(true);
    }
  }
  return !images_[static_cast<std::size_t>(entry)].isNull();
}

void ChartView::ApplyPage(const std::string& page_file) {
  const int e = SelectedEntry();
  if (ChartViewEntry* entry = ViewEntry(e)) {
    entry->PageFile = page_file;
    size_index_[static_cast<std::size_t>(e)] = 0;
    // The line and its tool tip name the page now shown (its charts stay).
    SetEntryCharts(e, std::vector<int>(entry->ChartIds.begin(), entry->ChartIds.begin() + std::max(1, entry->NumCharts)));
    const int row = ui_->ChartList->currentRow();
    FillRows();
    if (row >= 0 && row < ui_->ChartList->count()) {
      filling_rows_ = true;
      ui_->ChartList->setCurrentRow(row);
      filling_rows_ = false;
    }
    DoReDraw();
  }
}

void ChartView::DoReDraw() { Redraw(); }

void ChartView::DisplayOptionRefresh() {
  if (MainSettings().ViewChartAutoRedraw && isVisible()) Redraw();
}

void ChartView::PopulatePageSizesList(const std::string& sizes, int n) {
  filling_sizes_ = true;
  ui_->cmbPageSize->clear();
  std::vector<std::string> names;
  std::int16_t count = 0;
  SplitString(sizes, names, count, "\t");
  for (int i = 0; i < std::min<int>(count, 99); ++i) ui_->cmbPageSize->addItem(Q(names[static_cast<std::size_t>(i)]), i + 1);
  if (n >= 1 && n <= ui_->cmbPageSize->count()) ui_->cmbPageSize->setCurrentIndex(n - 1);
  filling_sizes_ = false;
}

void ChartView::RowSelected() {
  const int e = SelectedEntry();
  ChartViewEntry* entry = ViewEntry(e);
  if (!entry) return;
  // The page's chart is current while the page is shown and drawn; the main list's current chart
  // is current again afterwards, for the commands that follow it (Interps > View among them).
  const CurrentChartKept kept;
  shown_entry_ = e;
  EndPendingPair();
  HideDialPanel();
  ShowWheelOrDialChoice(*ui_);
  CurrentChart() = GetChartSlot(entry->ChartIds[0]);
  QRadioButton* options[kViewTypes] = {ui_->optViewType0, ui_->optViewType1, ui_->optViewType2};
  options[std::clamp(entry->ViewType, 0, 2)]->setChecked(true);
  UpdateButtons();
  QImage& image = images_[static_cast<std::size_t>(e)];
  if (image.isNull() || image.deviceIndependentSize().toSize() != PictureSizeFor(e)) {
    Redraw();
  } else {
    picture_->SetImage(&image);
  }
}

void ChartView::UpdateButtons() {
  const ChartViewEntry* e = ViewEntry(SelectedEntry());
  const bool any = e != nullptr;
  ui_->SwapButton->setEnabled(any && e->NumCharts >= 2);
  ui_->ReDrawButton->setEnabled(any);
  ui_->animPage->setEnabled(any);
  ui_->btnCharts->setEnabled(any);
  ui_->ImageButton->setEnabled(any);
  ui_->optViewType0->setVisible(!any || !e->NormalViewUnavailable);
  // One chart that is not yet in a chart file can be saved from here.
  ui_->SaveButton->setEnabled(any && e->NumCharts == 1 && MainMenu() && CanSaveChart(GetChartSlot(e->ChartIds[0]), false));
  ui_->PrintButton->setEnabled(any && PrinterAvailable());
  ui_->ReportButton->setEnabled(any && e->NumCharts < 3 && ReportWindowOpenerSet());
  QAction* transits = MainMenu() ? MainMenu()->Action("DynTransits") : nullptr;
  ui_->TransitButton->setEnabled(any && transits && transits->isEnabled());
}

bool ChartView::PrintPage(QPrinter& printer) {
  const ChartViewEntry* e = ViewEntry(SelectedEntry());
  if (!e) return false;
  std::vector<int> ids(e->ChartIds.begin(), e->ChartIds.begin() + e->NumCharts);
  std::string sizes;
  bool redraw = false, failed = false;
  const CurrentChartKept kept;
  // The shown page's slot: each wheel prints with the chart and pointer the user left on it.
  RenderChartPage(kOutputPrinter, &printer, SelectedEntry(), e->PageFile, sizes, 0, ids, redraw, false, failed);
  return !failed;
}

void ChartView::OpenReports() {
  const ChartViewEntry* e = ViewEntry(SelectedEntry());
  if (!e || e->NumCharts < 1) return;
  // The first chart is the report's chart, the second (when the page has one) its partner.
  int current = GetChartSlot(e->ChartIds[0]);
  int second = e->NumCharts > 1 ? GetChartSlot(e->ChartIds[1]) : 0;
  if (second != 0 && second == current) current = GetChartSlot(e->ChartIds[0]);
  CurrentChart() = current;
  // The chart view's reports are the ordinary ones: the compatibility list ends here.
  AshtkootMode() = false;
  OpenReportWindow(current, second);
}

QSize ChartView::PictureSizeFor(int entry) const {
  const ChartViewEntry* e = ViewEntry(entry);
  // The area as it is without scroll bars: a bar a previous picture needed takes no room from the next.
  QSize area = ui_->pictureArea->maximumViewportSize();
  area = area.expandedTo(QSize(200, 150));
  if (!e || (e->ViewType == 0 && !e->NormalViewUnavailable)) return area;
  // The sheet's height to width: the page's printed format, else a portrait printer page.
  double p = 6815.0 / 4676.0;
  if (auto page = ReadPageFile(e->PageFile, 0, false)) {
    for (int i = 1; i <= page->NumFormats(); ++i) {
      auto f = page->GetFormat(i);
      if (f && f->ForPrinter() && f->XPixels() > 0 && f->YPixels() > 0) {
        p = static_cast<double>(f->YPixels()) / f->XPixels();
        break;
      }
    }
  }
  const double w = area.width(), h = area.height();
  const bool taller = h / w <= p;  // the sheet is taller, for its width, than the area
  if (e->ViewType == 1) {
    // The whole sheet fitted into the area.
    return taller ? QSize(qRound(h / p), qRound(h)) : QSize(qRound(w), qRound(p * w));
  }
  // Scrolling preview: the sheet keeps the area's width and scrolls down, or (a sheet wider, for
  // its height, than the area) keeps its height and scrolls sideways; the scroll bar takes its room.
  if (taller) {
    const double sheet_w = w - ui_->pictureArea->verticalScrollBar()->sizeHint().width();
    return QSize(qRound(sheet_w), qRound(p * sheet_w));
  }
  const double sheet_h = h - ui_->pictureArea->horizontalScrollBar()->sizeHint().height();
  return QSize(qRound(sheet_h / p), qRound(sheet_h));
}

bool ChartView::Redraw() {
  const int e = SelectedEntry();
  ChartViewEntry* entry = ViewEntry(e);
  if (!entry) return false;
  // What the page meets is told over this window, which the user then finds in front.
  const MessageOwnerScope owner(this);
  // Drawing makes the page's charts current in turn; the current chart is given back after.
  const CurrentChartKept kept;
  // The row's tool tip names the page's charts as they stand now: in their order after Swap, by
  // their present names.
  RebuildEntryCaption(e);
  if (QListWidgetItem* item = ui_->ChartList->currentItem()) item->setToolTip(Q(entry->Caption));
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const QSize size = PictureSizeFor(e);
  const qreal dpr = devicePixelRatioF();
  QImage image(QSize(std::max(1, qRound(size.width() * dpr)), std::max(1, qRound(size.height() * dpr))),
               QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  DisplayedPageSlot* slot = DisplayedPage(e);
  const bool new_slot = slot && slot->PageFile != entry->PageFile;
  if (slot) slot->PageViewType = entry->ViewType;
  std::string sizes;
  bool redraw = !new_slot, failed = false;
  PageRenderOptions options;
  options.target = ScreenTargetForPicture(image.width(), image.height());
  std::vector<int> ids(entry->ChartIds.begin(), entry->ChartIds.begin() + entry->NumCharts);
  // A task list gets the page once per showing: the drawings that follow a resize are
  // not steps of their own.
  options.record_step = e == record_entry_;
  record_entry_ = 0;
  RenderChartPage(kOutputScreen, &image, e, entry->PageFile, sizes, size_index_[static_cast<std::size_t>(e)], ids,
                  redraw, new_slot, failed, 0, options);
  QApplication::restoreOverrideCursor();
  if (slot) {
    entry->NormalViewUnavailable = slot->PagePrinterOnly;
    if (entry->ViewType != slot->PageViewType) entry->ViewType = slot->PageViewType;
  }
  // The page sizes: every format of the page, the screen ones by their sizes.
  filling_sizes_ = true;
  ui_->cmbPageSize->clear();
  ui_->cmbPageSize->addItem("Best Fit", 0);
  if (auto page = ReadPageFile(entry->PageFile, 0, false)) {
    for (int i = 1; i <= page->NumFormats(); ++i) {
      auto f = page->GetFormat(i);
      if (!f) continue;
      ui_->cmbPageSize->addItem(f->ForPrinter() ? QString("Printed Page %1").arg(i)
                                                : QString("%1 x %2").arg(f->XPixels()).arg(f->YPixels()),
                                i);
    }
  }
  ui_->cmbPageSize->setCurrentIndex(std::max(0, ui_->cmbPageSize->findData(size_index_[static_cast<std::size_t>(e)])));
  filling_sizes_ = false;
  if (failed) {
    // The renderer has said why; keep what was shown before.
    UpdateButtons();
    return false;
  }
  image.setDevicePixelRatio(dpr);
  images_[static_cast<std::size_t>(e)] = image;
  entry->DrawnWidth = size.width();
  entry->DrawnHeight = size.height();
  picture_->SetImage(&images_[static_cast<std::size_t>(e)]);
  // A full-page preview shows the sheet in the middle of the area.
  ui_->pictureArea->setAlignment(entry->ViewType == 1 ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignTop));
  shown_entry_ = e;
  QRadioButton* options_buttons[kViewTypes] = {ui_->optViewType0, ui_->optViewType1, ui_->optViewType2};
  options_buttons[std::clamp(entry->ViewType, 0, 2)]->setChecked(true);
  UpdateButtons();
  // The pointer panel belongs to a dial: once its wheel is drawn as a wheel (or the page has none),
  // it goes; while it is a dial, the panel follows the pointer as drawn now (a resized picture
  // draws the dial smaller, at another centre).
  if (dial_wheel_ > 0) {
    bool still_dial = false;
    if (const DisplayedPageSlot* page = DisplayedPage(e); page && dial_wheel_ <= page->PageWheelCount) {
      const DisplayedWheel& w = page->PageWheels[static_cast<std::size_t>(dial_wheel_ - 1)];
      const PageHitResult hub = HitTestChartPage(e, w.CentreX, w.CentreY);
      still_dial = hub.Kind == 7 && hub.Wheel == dial_wheel_;
      if (still_dial) PositionDialPanel(*dial_panel_, w.CentreX, w.CentreY, w.InnerRadius, dpr);
    }
    if (!still_dial) HideDialPanel();
  }
  return true;
}

void ChartView::SelectRow(int row) {
  if (row >= 1 && row <= ui_->ChartList->count()) ui_->ChartList->setCurrentRow(row - 1);
}


void ChartView::SetViewType(int view_type) {
  ChartViewEntry* e = ViewEntry(SelectedEntry());
  if (!e || view_type < 0 || view_type >= kViewTypes) return;
  if (e->ViewType != view_type) {
    e->ViewType = view_type;
    Redraw();
  }
  if (ui_->ReDrawButton->isVisible()) ui_->ReDrawButton->setFocus();
}

void ChartView::SetWheelOrDial(int wheel_or_dial) {
  wheel_or_dial = std::clamp(wheel_or_dial, 0, 1);
  const bool changed = wheel_or_dial != WheelOrDialValue();
  WheelOrDial() = wheel_or_dial;
  ShowWheelOrDialChoice(*ui_);
  if (changed) Redraw();
}


void ChartView::SelectPageSize(int index) {
  if (filling_sizes_) return;
  const int e = SelectedEntry();
  if (e < 1 || index < 0 || index >= ui_->cmbPageSize->count()) return;
  ui_->cmbPageSize->setCurrentIndex(index);
  size_index_[static_cast<std::size_t>(e)] = ui_->cmbPageSize->itemData(index).toInt();
  Redraw();
}

void ChartView::ReplaceFirstChart(int chart_id) {
  const int e = SelectedEntry();
  if (!ViewEntry(e) || chart_id <= 0) return;
  record_entry_ = e;  // other charts on the page: shown anew
  SetEntryFirstChart(e, chart_id);
  const int row = ui_->ChartList->currentRow();
  if (QListWidgetItem* item = ui_->ChartList->item(row)) item->setText(Q(ViewEntry(e)->RowText));
  Redraw();
}

void ChartView::ChooseChart() {
  const int e = SelectedEntry();
  const ChartViewEntry* entry = ViewEntry(e);
  if (!entry) return;
  if (entry->NumCharts > 1) {
    // Several charts: the multi-wheel selection, filled position by position with the entry's charts;
    // its View redraws this entry.
    const std::vector<int> ids(entry->ChartIds.begin(), entry->ChartIds.begin() + entry->NumCharts);
    if (!ReadPageFile(entry->PageFile, 0, false)) return;
    if (FillPageChartListFromFile(entry->PageFile, ids, false)) ChosenPageSlot() = e;
    CurrentChart() = GetChartSlot(entry->ChartIds[0]);
    return;
  }
  RunChartSelection(this, "A", entry->ChartIds[0], [this](int id) { ReplaceFirstChart(id); });
}

void ChartView::SwapCharts() {
  const int e = SelectedEntry();
  ChartViewEntry* entry = ViewEntry(e);
  if (!entry || entry->NumCharts < 2) return;
  record_entry_ = e;  // other charts on the page: shown anew
  SwapEntryCharts(e);
  const int row = ui_->ChartList->currentRow();
  if (QListWidgetItem* item = ui_->ChartList->item(row)) item->setText(Q(entry->RowText));
  Redraw();
}

void ChartView::SaveChart() {
  const ChartViewEntry* e = ViewEntry(SelectedEntry());
  MainWindowBase* main = MainMenu();
  if (!e || e->NumCharts != 1 || !main) return;
  // The main window's Save works on its selected chart: select this page's chart there.
  const CalculatedChartList& list = hy::ChartList();
  for (int row = 1; row <= list.NumListCharts(); ++row) {
    if (list.ListChartIds[static_cast<std::size_t>(row - 1)] == e->ChartIds[0]) {
      main->SelectSingleChart(row);
      if (QAction* save = main->Action("ChartSave")) save->trigger();
      break;
    }
  }
  UpdateButtons();
}

void ChartView::ClearImages() {
  ResetChartViewEntries();
  for (QImage& i : images_) i = QImage();
  shown_entry_ = 0;
  picture_->SetImage(nullptr);
  FillRows();
  UpdateButtons();
  if (MainWindowBase* main = MainMenu()) {
    for (const char* name : {"LastImage", "ClearImages"}) {
      if (QAction* a = main->Action(name)) a->setEnabled(false);
    }
  }
}

void ChartView::OpenPageBrowser() {
  const ChartViewEntry* e = ViewEntry(SelectedEntry());
  const int filter = e ? e->NumCharts : -1;
  const std::string page = RunPageBrowser(filter, e ? e->PageFile : std::string(), false, "ChartView", true, this);
  if (!page.empty()) ApplyPage(page);
}

void ChartView::PageKey(bool page_down) {
  QScrollBar* h = ui_->pictureArea->horizontalScrollBar();
  QScrollBar* v = ui_->pictureArea->verticalScrollBar();
  if (!page_down) {
    h->setValue(0);
    v->setValue(0);
    return;
  }
  // The visible area is the window less the side panel, so the picture's right edge comes into view.
  if (picture_->height() <= ui_->pictureArea->viewport()->height()) {
    h->setValue(h->maximum());
  } else {
    v->setValue(v->maximum());
  }
}

QWidget* ChartView::Picture() const { return picture_; }

bool ChartView::PairPending() const { return pair_timer_->isActive(); }

void ChartView::EndPendingPair() {
  first_point_ = QPointF();
  pair_timer_->stop();
  picture_->setCursor(Qt::CrossCursor);
}

void ChartView::InterpretHit(const PageHitResult& hit) {
  InterpSelectionRecord& s = InterpSelection();
  s = InterpSelectionRecord{hit.Kind, hit.Point1, hit.Point2, hit.House, hit.Slot1, hit.Slot2, hit.Longitude, hit.Sign};
  if (hit.Kind != 0 && InterpOpener()) InterpOpener()(s);
}

PageHitResult ChartView::ClickPicture(QPointF position) {
  last_click_ = position;
  const int e = shown_entry_;
  const qreal dpr = images_[static_cast<std::size_t>(std::clamp(e, 0, 17))].devicePixelRatio();
  const QPointF device = position * dpr;
  PageHitResult hit = HitTestChartPage(e, static_cast<float>(device.x()), static_cast<float>(device.y()));
  if (hit.Kind == 7) {
    // A dial's hub: the first click shows the pointer panel, later ones turn the pointer there.
    EndPendingPair();
    if (dial_panel_->isVisible() && dial_wheel_ == hit.Wheel) {
      SetPointer(hit.Wheel, hit.Longitude);  // the mouse's direction on the dial's scale
    } else {
      ShowDialPanel(hit.Wheel);
    }
    // Held, the button drags the pointer round with the mouse.
    drag_.Wheel = hit.Wheel;
    drag_.Centre = QPointF(hit.CentreX, hit.CentreY);
    drag_.Reference = hit.Reference;
    drag_.DialDegrees = hit.DialDegrees;
    return hit;
  }
  if (hit.Wheel > 0) HideDialPanel();
  if (hit.Kind == 6) {
    // An aspect grid's cell is a pair by itself.
    EndPendingPair();
    InterpretHit(hit);
    return hit;
  }
  if (!PairPending()) {
    if (hit.Kind == 1 || hit.Kind == 2) {
      first_point_ = device;
      pair_timer_->start();
      picture_->setCursor(Qt::SizeAllCursor);
    }
    return hit;
  }
  // A second press while a first point waits: two different points make a pair.
  const PageHitResult first =
      HitTestChartPage(e, static_cast<float>(first_point_.x()), static_cast<float>(first_point_.y()));
  EndPendingPair();
  if (const std::optional<PageHitResult> pair = PairOfPointHits(first, hit)) {
    InterpretHit(*pair);
    return *pair;
  }
  return hit;
}

PageHitResult ChartView::DoubleClickPicture(QPointF position) {
  EndPendingPair();
  const qreal dpr = images_[static_cast<std::size_t>(std::clamp(shown_entry_, 0, 17))].devicePixelRatio();
  const QPointF device = position * dpr;
  const PageHitResult hit =
      HitTestChartPage(shown_entry_, static_cast<float>(device.x()), static_cast<float>(device.y()));
  // Only a found item is interpreted; a grid corner or empty place opens nothing.
  if (hit.Kind != 0) InterpretHit(hit);
  return hit;
}

bool ChartView::ChangeDialOrb() {
  if (!AskMidpointOrb(this)) return false;
  if (dial_wheel_ > 0) {
    const int wheel = dial_wheel_;
    Redraw();
    ShowDialPanel(wheel);
  }
  return true;
}

bool ChartView::DialPanelVisible() const { return dial_panel_->isVisible(); }

void ChartView::ShowDialPanel(int wheel) {
  const DisplayedPageSlot* page = DisplayedPage(shown_entry_);
  if (!page || wheel < 1 || wheel > kPageWheelSlots) return;
  const DisplayedWheel& w = page->PageWheels[static_cast<std::size_t>(wheel - 1)];
  const qreal dpr = images_[static_cast<std::size_t>(shown_entry_)].devicePixelRatio();
  dial_panel_->adjustSize();
  DialPanelHeight() = dial_panel_->height();
  PositionDialPanel(*dial_panel_, w.CentreX, w.CentreY, w.InnerRadius, dpr);
  dial_panel_->show();
  dial_panel_->raise();
  dial_wheel_ = wheel;
  FillPointerChartItems();
}

// The wheel position's chart slot (1..5) of the dial the panel stands on; 0 when it has none.
int ChartView::DialChartSlot(int item) const {
  const DisplayedPageSlot* page = DisplayedPage(shown_entry_);
  const ChartViewEntry* entry = ViewEntry(shown_entry_);
  if (!page || !entry || dial_wheel_ < 1 || dial_wheel_ > kPageWheelSlots || item < 1 || item > 5) return 0;
  const DisplayedWheel& w = page->PageWheels[static_cast<std::size_t>(dial_wheel_ - 1)];
  if (item > w.NumCharts) return 0;
  const int place = w.ChartNum[static_cast<std::size_t>(item - 1)];
  if (place < 1 || place > entry->NumCharts) return 0;
  return ChartSlotFromRef(entry->ChartIds[static_cast<std::size_t>(place - 1)]);
}

void ChartView::FillPointerChartItems() {
  const DisplayedPageSlot* page = DisplayedPage(shown_entry_);
  if (!page || dial_wheel_ < 1) return;
  const DisplayedWheel& w = page->PageWheels[static_cast<std::size_t>(dial_wheel_ - 1)];
  const int first = DialChartSlot(1);
  const int pointer_id = w.ChartId > 0 ? w.ChartId : (IsValidSlot(first) ? ChartTable(first).ChartId : 0);
  int shown = 0;
  for (int i = 1; i <= 5; ++i) {
    QAction* a = chart_items_[static_cast<std::size_t>(i)];
    const int slot = DialChartSlot(i);
    const bool visible = w.NumCharts > 1 && IsValidSlot(slot);
    a->setVisible(visible);
    if (!visible) continue;
    ++shown;
    // "&", the chart's id, a blank and its name.
    a->setText(QString("&%1 %2").arg(ChartTable(slot).ChartId).arg(Q(TrimBlanks(ChartTable(slot).Record.Details.Name))));
    a->setChecked(ChartTable(slot).ChartId == pointer_id);
  }
  chart_separator_->setVisible(shown > 0);
}

bool ChartView::FollowChart(int item) {
  DisplayedPageSlot* page = DisplayedPage(shown_entry_);
  const int slot = DialChartSlot(item);
  if (!page || dial_wheel_ < 1 || !IsValidSlot(slot)) return false;
  const int wheel = dial_wheel_;
  page->PageWheels[static_cast<std::size_t>(wheel - 1)].ChartId = static_cast<std::int16_t>(ChartTable(slot).ChartId);
  Redraw();
  ShowDialPanel(wheel);
  return true;
}

void ChartView::HideDialPanel() {
  dial_panel_->hide();
  dial_wheel_ = 0;
}

void ChartView::SetPointer(int wheel, double position) {
  DisplayedPageSlot* page = DisplayedPage(shown_entry_);
  if (!page || wheel < 1 || wheel > kPageWheelSlots) return;
  // Kept to whole arc-minutes, the finest step of the pointer.
  page->PageWheels[static_cast<std::size_t>(wheel - 1)].PointerPosition = std::round(position * 60.0) / 60.0;
  Redraw();
  ShowDialPanel(wheel);
}

void ChartView::DragPicture(QPointF position) {
  if (drag_.Wheel < 1) return;
  const qreal dpr = images_[static_cast<std::size_t>(std::clamp(shown_entry_, 0, 17))].devicePixelRatio();
  const QPointF device = position * dpr;
  if (const std::optional<double> at = drag_.PointerAt(device)) SetPointer(drag_.Wheel, *at);
}

void ChartView::ReleasePicture() { drag_ = PointerDrag{}; }

void ChartView::StepPointer(bool forward) {
  DisplayedPageSlot* page = DisplayedPage(shown_entry_);
  if (!page || dial_wheel_ < 1) return;
  DisplayedWheel& w = page->PageWheels[static_cast<std::size_t>(dial_wheel_ - 1)];
  const double degrees = [&] {
    const WheelDesignRecord d = ReadObjectDesign(w.WheelFile, std::max<int>(1, w.NumCharts), true);
    return d.DialDegrees > 0 ? static_cast<double>(d.DialDegrees) : 360.0;
  }();
  // The pointer's chart, else the wheel's own first chart, gives the points of a step by planet.
  const ChartViewEntry* entry = ViewEntry(shown_entry_);
  const int first = std::clamp<int>(w.ChartNum[0], 1, std::max(1, entry->NumCharts));
  const int slot = GetChartSlot(w.ChartId > 0 ? w.ChartId : entry->ChartIds[static_cast<std::size_t>(first - 1)]);
  const double p = StepDialPointer(w.PointerPosition, degrees, pointer_step_mode_, forward, slot);
  SetPointer(dial_wheel_, p);
}

void ChartView::RightClick(QPointF position, QPoint global) {
  // The object under the mouse becomes the selected page object.
  const QPointF device = position * images_[static_cast<std::size_t>(std::clamp(shown_entry_, 0, 17))].devicePixelRatio();
  OfferPageObjectItems(object_items_, shown_entry_, static_cast<float>(device.x()), static_cast<float>(device.y()));
  // Centred on the mouse.
  const QSize menu = options_menu_->sizeHint();
  options_menu_->popup(global - QPoint(menu.width() / 2, menu.height() / 2));
}

bool ChartView::EditObjectProperties() {
  const PageObjectSelection selection = SelectedPageObject();
  if (selection.Object < 1 || selection.Entry != shown_entry_) return false;
  const qreal dpr = images_[static_cast<std::size_t>(std::clamp(shown_entry_, 0, 17))].devicePixelRatio();
  if (!ShowPageObjectInfo(picture_, selection.Entry, selection.Object, dpr)) return false;
  // A change to a shipped page went to the user's own copy: the page is drawn from it from now on.
  if (const DisplayedPageSlot* drawn = DisplayedPage(shown_entry_)) {
    if (ChartViewEntry* e = ViewEntry(shown_entry_); e && !drawn->PageObjectList.PageFile.empty())
      e->PageFile = drawn->PageObjectList.PageFile;
  }
  DoReDraw();
  return true;
}

bool ChartView::CopyToClipboard(bool vector) {
  const int e = shown_entry_;
  if (e < 1 || images_[static_cast<std::size_t>(e)].isNull()) return false;
  QImage plain = images_[static_cast<std::size_t>(e)];
  plain.setDevicePixelRatio(1);
  if (vector) {
    QApplication::clipboard()->setMimeData(PageClipboardData(e, plain));
  } else {
    QApplication::clipboard()->setImage(plain);
  }
  return true;
}

bool ChartView::SaveImageAs(const std::string& path, std::string& error) {
  const PageImageFormat format = ImageFormatOfPath(path);
  if (format == PageImageFormat::kUnknown) {
    error = "Choose a file name ending in .png, .svg, .pdf, .bmp, .jpg or .gif.";
    return false;
  }
  QImage plain = images_[static_cast<std::size_t>(std::clamp(shown_entry_, 0, 17))];
  plain.setDevicePixelRatio(1);
  PageImageRequest request;
  request.entry = shown_entry_;
  request.shown = &plain;
  // The copy options are program-wide ("Copy Image To..."); captions are read by the page drawing.
  request.jpeg_quality = MainSettings().JPEGQuality;
  request.monochrome = MainSettings().MFMonochrome;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool ok = SavePageImage(request, path, format, error);
  QApplication::restoreOverrideCursor();
  return ok;
}

bool ChartView::SendImage(const std::string& path, std::string& error) {
  // A file that could not be written is never sent.
  if (!SaveImageAs(path, error)) return false;
  return MailCopiedImage(path, error);
}

void ChartView::CopySendCommand() {
  if (shown_entry_ < 1) return;
  const int code = AskCopyImage(this);
  if (code == 0) return;
  repaint();
  if (CopyCodeToClipboard(code)) {
    if (CopyToClipboard(code == 2)) InfoBeepIfEnabled();
    return;
  }
  const std::string path = AskCopyImageFile(this, "HYPage");
  if (path.empty()) return;
  std::string error;
  const bool ok = CopyCodeMails(code) ? SendImage(path, error) : SaveImageAs(path, error);
  if (!ok) {
    const bool pdf = ImageFormatOfPath(path) == PageImageFormat::kPdf;
    ShowMessage(error, kMbIconExclamation, pdf ? "Halcyra" : "Copy Error");
    return;
  }
  InfoBeepIfEnabled();
}

void ChartView::Quit() {
  EndPendingPair();
  if (InterpCloser()) InterpCloser()();
  hide();
  // The window the page was opened from comes back in front: a search window that opened it, or
  // the main window.
  QWidget* caller = ChartPageCaller();
  ChartPageCaller() = nullptr;
  if (caller && caller->isVisible()) {
    ShowAndActivate(caller);
    return;
  }
  if (MainWindowBase* main = MainMenu()) {
    if (main->isVisible()) {
      main->raise();
      main->activateWindow();
    }
  }
}

void ChartView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Sized by the window manager once it is shown, or as a box over it comes and goes: the page
  // drawn again is part of the request that showed it.
  const WindowSystemRedraw resized;
  Layout();
}

void ChartView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  ShowWheelOrDialChoice(*ui_);
}


void ChartView::Layout() {
  if (isMinimized()) return;
  // A short window (its outer height at most 8400 twips) keeps only the commands used most.
  const double scale = ScreenScaleOf(*this);
  const bool compact = frameGeometry().height() <= qRound(8400 / 15.0 * scale);
  // The page sizes are chosen through the page's own formats: the list stays hidden in both layouts.
  ui_->cmbPageSize->setVisible(false);
  for (QWidget* w : {static_cast<QWidget*>(ui_->btnPage), static_cast<QWidget*>(ui_->btnCharts),
                     static_cast<QWidget*>(ui_->btnWheel), static_cast<QWidget*>(ui_->pnlViewOptions),
                     static_cast<QWidget*>(ui_->animPage)}) {
    w->setVisible(!compact);
  }
  PlaceQuitButton(compact, scale);
  const int e = SelectedEntry();
  if (e > 0 && isVisible()) {
    const QSize wanted = PictureSizeFor(e);
    if (images_[static_cast<std::size_t>(e)].deviceIndependentSize().toSize() != wanted) Redraw();
  }
}

int QuitButtonTop(bool compact, double screen_scale) {
  return qRound((compact ? 6420 : 7500) / 14.0 * screen_scale);
}

void ChartView::PlaceQuitButton(bool compact, double scale) {
  QWidget* panel = ui_->picPanel;
  QVBoxLayout* column = ui_->panelLayout;
  const QMargins m = column->contentsMargins();
  const int foot = m.left();  // the panel's margin all round, as the form gives it
  const int height = ui_->QuitButton->sizeHint().boundedTo(ui_->QuitButton->maximumSize()).height();
  int top = QuitButtonTop(compact, scale);
  // A window shorter than the place keeps the button in reach at the panel's foot.
  if (panel->height() > 0) top = std::max(0, std::min(top, panel->height() - foot - height));
  ui_->QuitButton->setGeometry(m.left(), top, std::max(1, panel->width() - m.left() - m.right()), height);
  // The column above ends where the button begins: the list gives up the room the others need.
  const int below = std::max(foot, panel->height() - top + column->spacing());
  if (below != m.bottom()) column->setContentsMargins(m.left(), m.top(), m.right(), below);
}

void ChartView::closeEvent(QCloseEvent* event) {
  // Closing the window only hides it; it keeps its pages until the program ends.
  if (QApplication::closingDown() || RunEnding()) {
    event->accept();
    return;
  }
  event->ignore();
  Quit();
}

bool ChartView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == this && event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible() &&
      ui_->cmbWheelType->currentIndex() != std::clamp(WheelOrDialValue(), 0, 1)) {
    // The wheel or dial choice is the program's: another window (the animation, File Management)
    // changed it while this one stood open, and the page shown was drawn for the other choice.
    ShowWheelOrDialChoice(*ui_);
    const WindowSystemRedraw activated;
    if (ViewEntry(SelectedEntry())) Redraw();
    return false;
  }
  if (watched == ui_->ChartList->viewport() &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick ||
       event->type() == QEvent::MouseButtonRelease) &&
      static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
    // The right button leaves the selected row as it is.
    if (event->type() == QEvent::MouseButtonRelease) OpenPageBrowser();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void ChartView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    Quit();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace hy
