#include "halcyra/calendar/ui/calendar_window.h"
#include "halcyra/foundation/ui/window_lifetime.h"

#include "halcyra/foundation/ui/file_dialogs.h"
#include "halcyra/foundation/ui/print_wait.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/program/dynamic_setup_list.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLabel>
#include <QDialog>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QGuiApplication>
#include <QScreen>
#include <QMoveEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include <exception>

#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/time_searches.h"
#include "halcyra/calendar/calendar_export.h"
#include "halcyra/calendar/calendar_request.h"
#include "halcyra/calendar/calendar_text.h"
#include "halcyra/calendar/calendar_views.h"
#include "halcyra/calendar/ui/calendar_options_dialog.h"
#include "halcyra/calendar/ui/calendar_picture.h"
#include "halcyra/foundation/ui/typed_date_edit.h"
#include "halcyra/chartwindows/page_image_output.h"
#include "halcyra/chartwindows/copy_image_codes.h"
#include "halcyra/chartwindows/ui/copy_image_dialog.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/system_services.h"
#include "halcyra/foundation/ui/url_opener.h"
#include "halcyra/foundation/ui/window_services.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/foundation/print_routines.h"
#include "halcyra/foundation/ui/form_frames.h"
#include "halcyra/foundation/ui/screen_fit.h"
#include "halcyra/interps/rich_text.h"
#include "halcyra/interps/ui/interp_document_window.h"
#include "halcyra/interps/ui/word_processor.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/program/program_tables.h"
#include "halcyra/program/startup.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"

namespace hy {

namespace {

QPointer<CalendarWindow>& Instance() {
  static QPointer<CalendarWindow> window;
  return window;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Set while a close asked for during the window's work is carried out after it.
bool& ClosingAfterWork() {
  static bool closing = false;
  return closing;
}

// The kind of a close asked for during the window's work (beside the kinds the window names).
constexpr int kCloseWork = 100;

// The window's views, as stored under "CalendarPeriod": 0 day, 1 week, 2 month; the drawing
// routines number them the other way round.
int ViewKindOf(int period) { return 2 - period; }

QSize MinimumOfView(int view) {
  static const QSize sizes[3] = {QSize(320, 350), QSize(1000, 350), QSize(1000, 800)};
  return view >= 0 && view <= 2 ? sizes[view] : QSize(0, 0);
}

// The size of the day view and the height of the week view, until the user has sized them (each
// view keeps its own placement): a day is a narrow column, a week a band across the screen.
constexpr QSize kDayViewSize(4605 / kTwipsPerPixel, 5385 / kTwipsPerPixel);
constexpr int kWeekViewHeight = 4905 / kTwipsPerPixel;

DateTimeRecord Today() {
  const QDate d = QDate::currentDate();
  return DateTimeRecord{static_cast<std::int16_t>(d.year()), static_cast<std::uint8_t>(d.month()),
                        static_cast<std::uint8_t>(d.day()), 0, 0, 0};
}

QIcon ViewIcon(int view) {
  QPixmap pm(24, 24);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::white);
  p.drawRect(2, 3, 19, 18);
  p.setBrush(QColor(200, 60, 40));
  p.drawRect(2, 3, 19, 4);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  const int cols = view == 0 ? 1 : 7 > 5 ? 5 : 7;
  const int rows = view == 2 ? 3 : 1;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < (view == 0 ? 1 : cols); ++c) {
      if (view == 0) p.drawRect(7, 10, 9, 8);
      else p.drawRect(4 + c * 3 + (c * 3) / 5, 10 + r * 3 + (view == 1 ? 2 : 0), 2, view == 1 ? 6 : 2);
    }
  return QIcon(pm);
}


// The category label that the events sent to the desktop calendar carry, asked before each export
// and kept with the calendar settings; false when the user gives the export up. The events go to an
// iCalendar file that the desktop's calendar takes in, so there are no entries of an earlier export
// to remove from here and no mail program to find: the dialog asks for the new label alone.
bool AskExportCategory(QWidget* parent) {
  QDialog dialog(parent);
  dialog.setObjectName("frmOutlook");
  dialog.setWindowTitle("Calendar Export Options");
  auto* layout = new QVBoxLayout(&dialog);
  auto* label = new QLabel("Use the following category label for newly exported calendar entries :-", &dialog);
  label->setWordWrap(true);
  layout->addWidget(label);
  auto* text = new QLineEdit(QString::fromStdString(CalSettings().AddCategory), &dialog);
  text->setObjectName("txtAddCategory");
  layout->addWidget(text);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  auto* ok = new QPushButton("&Export", &dialog);
  ok->setObjectName("btnOK");
  ok->setDefault(true);
  auto* cancel = new QPushButton("&Cancel", &dialog);
  cancel->setObjectName("btnCancel");
  row->addWidget(ok);
  row->addWidget(cancel);
  layout->addLayout(row);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  if (dialog.exec() != QDialog::Accepted) return false;
  CalSettings().AddCategory = TrimBlanks(text->text().toStdString());
  return true;
}

}  // namespace

CalendarWindow* CalendarWindowInstance() { return Instance().data(); }

void OpenCalendarWindow(QWidget* parent) {
  if (CalendarWindow* w = Instance().data()) {
    w->Reopen();
    return;
  }
  auto* w = new CalendarWindow(parent);
  ReleaseWithRun([] { delete Instance().data(); });
  w->setAttribute(Qt::WA_DeleteOnClose);
  Instance() = w;
  w->show();
  w->RefreshCalendar();
}

CalendarWindow::CalendarWindow(QWidget* parent) : QMainWindow(parent) {
  setObjectName(kCalendarWindowName);
  DynamicSetupListStale() = true;  // the dynamic selection dialog reads its saved selections again
  setWindowTitle("Calendar");
  setWindowFlag(Qt::Window);
  saved_selection_ = CurrentDynamicSelection();
  // The window's own placement first; the view's placement, when one was left, is laid over it.
  RestoreWindowPlacement(this, kCalendarWindowName, 0);
  view_ = ReadFormNumber(kCalendarWindowName, "RememberCalendarPeriod", "", -1) != 0
              ? static_cast<int>(ReadFormNumber(kCalendarWindowName, "CalendarPeriod", "", 0))
              : 0;
  if (view_ < 0 || view_ > 2) view_ = 0;
  LoadCalendarSettings();
  view_date_ = Today();

  auto* central = new QWidget;
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(4, 4, 4, 4);
  auto* band = new QHBoxLayout;
  auto* toolbar = new QToolBar;
  toolbar->setObjectName("Toolbar1");
  toolbar->setIconSize(QSize(24, 24));
  static const char* const tips[3] = {"View Day", "View Week", "View Month"};
  auto* group = new QActionGroup(this);
  for (int v = 0; v < 3; ++v) {
    QAction* a = toolbar->addAction(ViewIcon(v), tips[v]);
    a->setObjectName(QString("Btn%1").arg(v, 3, 10, QChar('0')));
    a->setCheckable(true);
    group->addAction(a);
    connect(a, &QAction::triggered, this, [this, v] { SetView(v); });
    view_buttons_[static_cast<std::size_t>(v)] = a;
  }
  // The three view buttons are shown whole at every width, the date controls right after them.
  toolbar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  band->addWidget(toolbar);
  band->addSpacing(5);
  auto* minus = new QPushButton("-");
  minus->setObjectName("btnChangeDay0");
  minus->setFixedWidth(28);
  auto* plus = new QPushButton("+");
  plus->setObjectName("btnChangeDay1");
  plus->setFixedWidth(28);
  // A typed date is taken once, when the typing ends; the arrows and the drop-down at once.
  date_ = new TypedDateEdit;
  date_->setObjectName("DTPicker1");
  date_->setCalendarPopup(true);
  date_->setDisplayFormat("d MMM yyyy");
  date_->setDate(QDate(view_date_.Year, view_date_.Month, view_date_.Day));
  connect(minus, &QPushButton::clicked, this, [this] { ChangeDay(-1); });
  connect(plus, &QPushButton::clicked, this, [this] { ChangeDay(1); });
  connect(date_, &QDateEdit::dateChanged, this, [this](const QDate& d) {
    view_date_ = DateTimeRecord{static_cast<std::int16_t>(d.year()), static_cast<std::uint8_t>(d.month()),
                                static_cast<std::uint8_t>(d.day()), 0, 0, 0};
    if (!loading_) RefreshCalendar();
  });
  band->addWidget(minus);
  band->addWidget(date_);
  band->addWidget(plus);
  band->addStretch(1);
  layout->addLayout(band);
  // The chart list on a line of its own: the day view's narrow column has no room for it beside
  // the buttons.
  charts_ = new QComboBox;
  charts_->setObjectName("cmbCharts");
  charts_->setMinimumContentsLength(12);
  charts_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  layout->addWidget(charts_);
  picture_ = new CalendarPicture;
  layout->addWidget(picture_, 1);
  setCentralWidget(central);
  BuildMenus();
  FillChartCombo();
  connect(charts_, &QComboBox::currentIndexChanged, this, [this](int) {
    if (CalSettings().UserSelectedSettings == 1) CalSettings().RadixChartId = ChartTable(RadixSlot()).ChartId;
    if (!loading_) RefreshCalendar();
  });
  view_buttons_[static_cast<std::size_t>(view_)]->setChecked(true);
  view_actions_[static_cast<std::size_t>(view_)]->setChecked(true);
  ApplyViewSize();
  loading_ = false;
}

void CalendarWindow::Reopen() {
  // Closed during its work and opened again before that work has ended: it stays open, and the
  // view its stopped calculation left unfinished is calculated again.
  const bool was_closing = close_after_work_;
  close_after_work_ = false;
  BringToFront(this);
  if (was_closing) RefreshCalendar();
}

CalendarWindow::~CalendarWindow() {
  if (Instance().data() == this) Instance() = nullptr;
}

QAction* CalendarWindow::Action(const char* name) const { return findChild<QAction*>(name); }

void CalendarWindow::BuildMenus() {
  QMenu* file = menuBar()->addMenu("&File");
  QAction* print = file->addAction("&Print");
  print->setObjectName("mnuPrint");
  connect(print, &QAction::triggered, this, [this] { work_.Run([this] { PrintCalendar(); }, kPrintWork); });
  QAction* exit = file->addAction("&Exit");
  exit->setObjectName("mnuExit");
  connect(exit, &QAction::triggered, this, &QWidget::close);

  QMenu* view = menuBar()->addMenu("&View");
  auto* group = new QActionGroup(this);
  static const char* const names[3] = {"&Day", "&Week", "&Month"};
  for (int v = 0; v < 3; ++v) {
    QAction* a = view->addAction(names[v]);
    a->setObjectName(QString("mnuView%1").arg(v));
    a->setCheckable(true);
    group->addAction(a);
    connect(a, &QAction::triggered, this, [this, v] { SetView(v); });
    view_actions_[static_cast<std::size_t>(v)] = a;
  }
  view->addSeparator();
  QAction* interps = view->addAction("&View Interpretations Report...");
  interps->setObjectName("mnuViewInterps");
  connect(interps, &QAction::triggered, this,
          [this] { work_.Run([this] { RunCalendarOutput(kCalReport); }, kOutputWork + kCalReport); });

  QMenu* prefs = menuBar()->addMenu("&Preferences");
  QAction* settings = prefs->addAction("Edit &Settings...");
  settings->setObjectName("mnuOptSettings");
  connect(settings, &QAction::triggered, this, [this] { work_.Run([this] { EditSettings(); }, kSettingsWork); });

  QMenu* exp = menuBar()->addMenu("&Export");
  QAction* copy = exp->addAction("&Copy/Send Image...");
  copy->setObjectName("mnuCopySend");
  connect(copy, &QAction::triggered, this, [this] { work_.Run([this] { CopySendImage(); }, kCopyWork); });
  QMenu* send = exp->addMenu("&Send Calendar Events");
  // The first entry hands the events to the desktop's own calendar program, the one this desktop
  // has in place of a mail program's calendar; the other two write the files as they are.
  static const struct { const char* caption; int mode; } items[3] = {
      {"to the Desktop &Calendar...", kCalDesktop}, {"to &iCalendar file...", kCalICalendar}, {"to &vCalendar file...", kCalVCalendar}};
  for (int i = 0; i < 3; ++i) {
    QAction* a = send->addAction(items[i].caption);
    a->setObjectName(QString("mnuExpEvents%1").arg(i));
    const int mode = items[i].mode;
    connect(a, &QAction::triggered, this,
            [this, mode] { work_.Run([this, mode] { RunCalendarOutput(mode); }, kOutputWork + mode); });
  }
}

void CalendarWindow::FillChartCombo() {
  const bool was = loading_;
  loading_ = true;
  charts_->clear();
  const CalculatedChartList& list = ChartList();
  int selected = 0;
  for (int i = 1; i <= list.NumListCharts(); ++i) {
    const int slot = GetChartSlot(list.ListChartIds[static_cast<std::size_t>(i - 1)]);
    std::string text, combo;
    if (slot > 0) ChartListText(slot, text, combo);
    charts_->addItem(Q(combo));
    if (MainMenu() && MainMenu()->ChartItemIsSelected(i)) selected = i;
  }
  if (charts_->count() > 0) charts_->setCurrentIndex(selected > 0 ? selected - 1 : 0);
  loading_ = was;
}

int CalendarWindow::RadixSlot() const {
  const CalculatedChartList& list = ChartList();
  const int i = charts_->currentIndex();
  if (i < 0 || i >= list.NumListCharts()) return CurrentChart();
  return GetChartSlot(list.ListChartIds[static_cast<std::size_t>(i)]);
}

QSize CalendarWindow::ViewMinimum() const {
  QSize minimum = MinimumOfView(view_);
  // A screen smaller than the view's minimum keeps the window on it.
  if (const QScreen* s = screen()) minimum = minimum.boundedTo(s->availableGeometry().size() - QSize(40, 60));
  return minimum;
}

void CalendarWindow::ApplyMinimumSize() { setMinimumSize(ViewMinimum()); }

void CalendarWindow::ApplyViewSize() {
  // Resized for another view, the window is drawn by the change of view, after the resize; the
  // resize itself draws nothing (it would draw the old view at the new size first).
  const bool was_changing = layout_changing_;
  layout_changing_ = true;
  ApplyViewGeometry();
  layout_changing_ = was_changing;
}

void CalendarWindow::ApplyViewGeometry() {
  if (isMaximized()) showNormal();
  // The minimum of the view left would hold the new view's size back.
  setMinimumSize(0, 0);
  const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  const QRect free = s ? s->availableGeometry() : QRect(QPoint(0, 0), kDayViewSize);
  // The window with the window manager's frame round it, or the room left for one before it has
  // a frame: a view as wide or as high as the screen has its whole frame on it.
  const bool framed = frameGeometry() != geometry();
  const QRect outer_now = framed ? frameGeometry() : FrameAllowedRound(geometry());
  const QSize frame = outer_now.size() - size();
  QRect outer;
  // The view's minimum holds also where its default size is smaller (the day view's width, the
  // week view's height): the window opens at its minimum there.
  const QSize minimum = ViewMinimum();
  if (view_ == 0) {
    const QSize day = kDayViewSize.expandedTo(minimum) + frame;
    outer = QRect(QPoint(free.left() + (free.width() - day.width()) / 2, outer_now.top()), day);
  } else if (view_ == 1) {
    outer = QRect(free.left(), outer_now.top(), free.width(), std::max(kWeekViewHeight, minimum.height()) + frame.height());
  } else {
    outer = free;
  }
  const QPoint inside = geometry().topLeft() - outer_now.topLeft();
  setGeometry(QRect(outer.topLeft() + inside, outer.size() - frame));
  // A placement the user left for this view wins over the default; without one the default stands
  // (what the default leaves, such as the day view's top, stays as the window's own section put it).
  const std::string view_section = std::string(kCalendarWindowName) + " " + std::to_string(view_);
  if (ReadIniNumber(FormSection(view_section, ""), "State", -1.0, FormDesktopPath()) != -1.0) {
    RestoreWindowPlacement(this, view_section, 0);
  }
  ApplyMinimumSize();
  FitWindowToScreen(this);
}

void CalendarWindow::SetView(int view) {
  if (view < 0 || view > 2) return;
  if (isVisible()) SaveWindowPlacement(this, std::string(kCalendarWindowName) + " " + std::to_string(view_));
  view_ = view;
  view_actions_[static_cast<std::size_t>(view)]->setChecked(true);
  view_buttons_[static_cast<std::size_t>(view)]->setChecked(true);
  ApplyViewSize();
  // The old view goes at once: while the new one is gathered the window shows its ground, not a
  // view the menu no longer ticks.
  picture_->Image() = GroundImage();
  picture_->repaint();
  RefreshCalendar();
}

QImage CalendarWindow::GroundImage() const {
  QImage image(picture_->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  // The picture's ground is the screen's background colour, as the charts' is.
  const std::uint32_t ground = BackgroundColour();
  image.fill(QColor(ground & 0xFF, (ground >> 8) & 0xFF, (ground >> 16) & 0xFF));
  return image;
}

void CalendarWindow::SetViewDate(const DateTimeRecord& d) { date_->setDate(QDate(d.Year, d.Month, d.Day)); }

void CalendarWindow::ChangeDay(int direction) {
  DateTimeRecord d = view_date_;
  if (view_ == 0) d = AddCalendarDays(d, direction);
  else if (view_ == 1) d = AddCalendarDays(d, 7 * direction);
  else {
    int month = d.Month + direction, year = d.Year;
    if (month == 0) { month = 12; --year; }
    if (month == 13) { month = 1; ++year; }
    d = DateTimeRecord{static_cast<std::int16_t>(year), static_cast<std::uint8_t>(month), 1, 0, 0, 0};
  }
  SetViewDate(d);
}

void CalendarWindow::RefreshCalendar() {
  work_.Run([this] { DrawCurrentView(); }, kRefreshWork);
}

void CalendarWindow::DrawCurrentView() {
  // The view as asked for now: a change asked for while it is calculated waits for the next run.
  const int view = view_;
  const DateTimeRecord date = view_date_;
  const int slot = RadixSlot();
  QImage image = GroundImage();
  const std::uint32_t ground = BackgroundColour();
  if (slot > 0 && ChartTable(slot).ChartId != 0) {
    try {
      CalendarOutput out;
      out.Mode = kCalScreen;
      GatherCalendarView(ViewKindOf(view), slot, date, out);
      // A newer view asked for meanwhile is drawn next: this one would only be replaced. A window
      // closed meanwhile draws nothing more.
      if (work_.Wanted(kRefreshWork) || close_after_work_) return;
      QPainter p(&image);
      p.setRenderHint(QPainter::Antialiasing, false);
      out.Painter = &p;
      out.Area = QRect(0, 0, image.width(), image.height());
      DrawCalendarView(ViewKindOf(view), slot, date, out);
      if (view != 0) {
        p.setPen(CalendarInkOn(0, ground));
        p.setBrush(Qt::NoBrush);
        p.drawRect(0, 0, image.width() - 1, image.height() - 1);
      }
    } catch (const std::exception& e) {
      ShowMessage(std::string("Error whilst attempting to render calendar: \n\n") + e.what(), kMbIconStop, "Halcyra");
    }
  }
  picture_->Image() = image;
  drawn_ = true;
  picture_->update();
}

bool CalendarWindow::PrintCalendar(QPrinter* target) {
  QPrinter* printer = target;
  if (!printer) {
    // Without a given printer the program's print dialog chooses it and asks for the copies.
    PrintRequest request("frmCalendar", "Print Calendar", "Send calendar to printer?");
    request.document_kind = "Calendar";
    request.orientation = 2;
    request.print = [this](QPrinter& chosen, int) { return PrintCalendar(&chosen); };
    return ShowPrintDialog(this, request);
  }
  // Asked by the print queue while the window is idle: the printout is the window's work, and a
  // click while it is calculated waits for it.
  if (!Busy()) {
    bool printed = false;
    work_.Run([&] { printed = PrintCalendar(printer); }, kPrintWork);
    return printed;
  }
  printer->setPageOrientation(QPageLayout::Landscape);
  printer->setDocName(QString("Halcyra - Calendar").left(31));
  CalendarOutput gathered;
  gathered.Mode = kCalPrinter;
  GatherCalendarView(ViewKindOf(view_), RadixSlot(), view_date_, gathered);
  QPainter p;
  if (!p.begin(printer)) {
    ShowMessage("The calendar could not be sent to the printer.", kMbIconExclamation, "Print Calendar");
    return false;
  }
  const QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
  DrawOnPage(p, QRect(0, 0, page.width(), page.height()), printer->resolution());
  p.end();
  drawn_ = true;
  return true;
}

void CalendarWindow::DrawOnPage(QPainter& p, const QRect& page, int dpi) {
  QRect area = page;
  // A week is a strip of a quarter of the page; a short page starts half an inch lower.
  if (view_ == 1) area.setHeight(area.height() / 4);
  if (static_cast<double>(page.height()) / dpi < 7.8) area.translate(0, dpi / 2);
  CalendarOutput out;
  out.Mode = kCalPrinter;
  out.Painter = &p;
  out.Area = area;
  DrawCalendarView(ViewKindOf(view_), RadixSlot(), view_date_, out);
}

void CalendarWindow::DrawPicture(QPainter& p, const QRect& box) {
  // A margin of 3 per cent of the picture on every side.
  const int mx = static_cast<int>(std::nearbyint(0.03 * box.width()));
  const int my = static_cast<int>(std::nearbyint(0.03 * box.height()));
  CalendarOutput out;
  out.Mode = kCalSvg;
  out.Painter = &p;
  out.Area = box.adjusted(mx, my, -mx, -my);
  DrawCalendarView(ViewKindOf(view_), RadixSlot(), view_date_, out);
}

PageImageRequest CalendarWindow::ImageRequest() {
  // The pictures are drawn again from the view gathered here, before their painters begin.
  if (RadixSlot() > 0 && ChartTable(RadixSlot()).ChartId != 0) {
    CalendarOutput gathered;
    gathered.Mode = kCalSvg;
    GatherCalendarView(ViewKindOf(view_), RadixSlot(), view_date_, gathered);
  }
  PageImageRequest request;
  request.shown = &picture_->Image();
  request.title = "HY Calendar";
  request.landscape = true;
  request.redraw = [this](QPainter& p, const QRect& area, bool pdf) {
    const int slot = RadixSlot();
    if (slot <= 0 || ChartTable(slot).ChartId == 0) return false;
    if (pdf) DrawOnPage(p, area, p.device()->logicalDpiY());
    else DrawPicture(p, area);
    return true;
  };
  return request;
}

bool CalendarWindow::RunCalendarOutput(int mode) {
  const int slot = RadixSlot();
  if (slot <= 0 || ChartTable(slot).ChartId == 0) return false;
  auto ask = [this](const QString& caption, const QString& suggested, const QString& filter) {
    if (AskSavePath) return AskSavePath(caption, suggested, filter);
    return Q(AskSaveFileName(this, caption.toStdString(), FolderPath(kFolderReports), suggested.toStdString(),
                             filter.toStdString()));
  };
  const QString folder = Q(FolderPath(kFolderReports));
  if (mode == kCalSvg || mode == kCalMetafile) {
    const QString path = ask("Save calendar picture...", folder + "HYCalendar.svg", "SVG picture (*.svg)");
    if (path.isEmpty()) return false;
    std::string error;
    if (!SavePageImage(ImageRequest(), path.toStdString(), PageImageFormat::kSvg, error)) {
      ShowMessage("Unable to write to file: " + path.toStdString() + "\n\nReason: " + error, kMbIconExclamation,
                  "Halcyra");
      return false;
    }
    last_file_ = path;
    return true;
  }
  if (!IsCalendarEventMode(mode)) return false;
  if (mode == kCalDesktop && !AskExportCategory(this)) return false;
  CalendarOutput out;
  out.Mode = mode;
  out.Text = CalendarFileHead(mode, slot);
  ShowCalendarView(ViewKindOf(view_), slot, view_date_, out);
  out.Text += CalendarFileTail(mode);
  drawn_ = true;
  std::string error;
  if (mode == kCalVCalendar || mode == kCalICalendar) {
    const QString ext = mode == kCalICalendar ? "ics" : "vcs";
    const QString path = ask("Save calendar events to file...", folder + "HY_Calendar." + ext,
                             (mode == kCalICalendar ? "iCalendar (*." : "vCalendar (*.") + ext + ")");
    if (path.isEmpty()) return false;
    if (!WriteFileAtomically(path.toStdString(), out.Text, &error)) {
      ShowMessage("Unable to write to file: " + path.toStdString() + "\n\nReason: " + error, kMbIconExclamation,
                  "Halcyra");
      return false;
    }
    last_file_ = path;
    return true;
  }
  if (mode == kCalDesktop) {
    // The desktop's calendar program imports the events from a file of their own; the events keep
    // their identities, so a second export updates them instead of adding them twice.
    static QTemporaryDir dir;
    const QString path = dir.path() + "/HY_Calendar.ics";
    if (!dir.isValid() || !WriteFileAtomically(path.toStdString(), out.Text, &error)) {
      ShowMessage("Unable to write the calendar events: " + error, kMbIconExclamation, "Halcyra");
      return false;
    }
    last_file_ = path;
    // When no program takes the file, the user is told where it is: kept in the Reports & Graphics
    // folder, since the temporary one goes with the program.
    const std::string events = out.Text;
    OpenLocalFile(path.toStdString(), [events](const DesktopOpenerResult& result) {
      if (result.Ok) return;
      // A calendar the user saved there under the same name is kept: this one takes a name of its own.
      std::string kept = FolderPath(kFolderReports) + "HY_Calendar.ics";
      if (FileExists(kept)) kept = UniqueFileName(kept);
      std::string write_error;
      if (MakeFolderPath(FolderPath(kFolderReports)) && WriteFileAtomically(kept, events, &write_error)) {
        ShowFileWhereItWent(kept, "No calendar program opened the events.");
      } else {
        ShowMessage("No calendar program opened the events, and they could not be kept in " + kept + ": " +
                        write_error,
                    kMbIconExclamation, "Halcyra");
      }
    });
    // The events are handed over: the export ends with the information sound.
    InfoBeepIfEnabled();
    return true;
  }
  // The interpretations report: rich text (or plain text when rich text is off) for the word
  // processor, in the program's own document window when no word processor opens it.
  const QString path = folder + "calendar" + Q(ReportFileExt());
  if (!MakeFolderPath(folder.toStdString()) || !WriteFileAtomically(path.toStdString(), Utf8ToCp1252(out.Text), &error)) {
    ShowMessage("Unable to delete old report file: \r\n\r\n" + path.toStdString() +
                    "\r\n\r\nPlease ensure that you have freed this file by exiting from your word-processor before "
                    "trying again.",
                kMbIconStop, "Cannot Delete");
    return false;
  }
  last_file_ = path;
  OpenDocumentOrShowIt(path.toStdString(), "Calendar Interpretations", out.Text, MainSettings().RTFOn, this);
  return true;
}

void CalendarWindow::CopySendImage() {
  const int code = AskCopyImage(this);
  if (code == 0) return;
  PageImageRequest request = ImageRequest();
  request.jpeg_quality = MainSettings().JPEGQuality;
  request.monochrome = MainSettings().MFMonochrome;
  if (CopyCodeToClipboard(code)) {
    // The picture as shown, with the view drawn again as SVG for the vector picture.
    if (code == 2) QApplication::clipboard()->setMimeData(PageClipboardData(request));
    else QApplication::clipboard()->setImage(picture_->Image());
    InfoBeepIfEnabled();
    return;
  }
  const PageImageFormat format = CopyCodeFormat(code);
  std::string path;
  if (AskSavePath) {
    const QString ext = ImageFormatExtension(format);
    path = AskSavePath("Save Image to File As...", Q(FolderPath(kFolderReports)) + "HYCalendar." + ext,
                       QString("%1 Files (*.%2)").arg(ext.toUpper(), ext))
               .toStdString();
  } else {
    path = AskCopyImageFile(this, "HYCalendar");
  }
  if (path.empty()) return;
  std::string error;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Written through a file of its own next to the old one: a copy that fails leaves the old file
  // whole, and nothing is mailed.
  bool ok = SavePageImage(request, path, format, error);
  if (ok) last_file_ = QString::fromStdString(path);
  // The mail is the calendar's: its subject names it, its text the version and the credits.
  if (ok && CopyCodeMails(code))
    ok = SendFilesByMail("Halcyra Calendar", "Output from Halcyra " + Startup().VersionText + "\r\n" + ProgramTables().CreditLine,
                         {path}, error);
  QApplication::restoreOverrideCursor();
  if (!ok) {
    ShowMessage(error, kMbIconExclamation, "Halcyra");
    return;
  }
  InfoBeepIfEnabled();
}

void CalendarWindow::EditSettings() {
  CalSettings().RadixChartId = ChartTable(RadixSlot()).ChartId;
  CalendarOptionsDialog dialog(this);
  dialog.exec();
  RefreshCalendar();
}

void CalendarWindow::closeEvent(QCloseEvent* event) {
  // Closed while its work runs (the close box or Escape in a search's yield), the window stops the
  // calculation and leaves the screen at once; it is put away once the work, which still uses it,
  // has ended. What was asked for meanwhile (a resize's new view) is not calculated for a window
  // that is closing.
  if (Busy() && !ClosingAfterWork()) {
    CancelRequested() = true;
    close_after_work_ = true;
    work_.Forget();
    work_.Run(
        [this] {
          // Opened again while its work stopped, the window stays.
          if (!close_after_work_) return;
          ClosingAfterWork() = true;
          close();
          ClosingAfterWork() = false;
        },
        kCloseWork);
    hide();
    event->ignore();
    return;
  }
  close_after_work_ = false;
  SaveCalendarSettings();
  // At close the placement goes to the window's own section; each view's section is written when
  // the user leaves that view for another.
  SaveWindowPlacement(this, kCalendarWindowName);
  SaveFormNumber(kCalendarWindowName, "CalendarPeriod", view_);
  drawn_ = false;
  // Nothing asked for during a calculation runs for a closed window.
  work_.Forget();
  CurrentDynamicSelection() = saved_selection_;
  QMainWindow::closeEvent(event);
}

void CalendarWindow::AdoptWindowFrame() {
  if (frame_adopted_ || !isVisible() || frameGeometry() == geometry()) return;
  frame_adopted_ = true;
  if (view_ == 0 || isMaximized()) return;
  // After the event that told of the frame: the new size then draws the view as a resize does.
  QTimer::singleShot(0, this, [this] {
    if (isVisible() && !isMaximized()) ApplyViewGeometry();
  });
}

void CalendarWindow::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  AdoptWindowFrame();
}

void CalendarWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  AdoptWindowFrame();
  // A resize while the first view is still calculated draws it again at the new size, after it.
  if ((drawn_ || Busy()) && !loading_ && !layout_changing_) RefreshCalendar();
}

void CalendarWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange) AdoptWindowFrame();
  // Charts calculated while the window was open join its list; the chosen one stays chosen.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && charts_->count() != ChartList().NumListCharts()) {
    const int id = charts_->count() > 0 ? ChartTable(RadixSlot()).ChartId : 0;
    FillChartCombo();
    const int row = ChartListRowOf(id);
    if (row > 0) charts_->setCurrentIndex(row - 1);
  }
}

void CalendarWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

}  // namespace hy
