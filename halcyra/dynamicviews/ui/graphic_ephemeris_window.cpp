#include "halcyra/dynamicviews/ui/graphic_ephemeris_window.h"
#include "halcyra/foundation/ui/window_lifetime.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QSvgGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/calc/time_searches.h"
#include "halcyra/chartwindows/copy_image_codes.h"
#include "halcyra/chartwindows/ui/copy_image_dialog.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/dynamicviews/graphic_ephemeris.h"
#include "halcyra/dynamicviews/ui/financial_data_dialog.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/output_messages.h"
#include "halcyra/foundation/print_routines.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/foundation/ui/print_wait.h"
#include "halcyra/foundation/ui/window_services.h"
#include "halcyra/foundation/ui/screen_fit.h"
#include "halcyra/program/startup.h"
#include "platform/pdf_properties.h"
#include "halcyra/wheel/glyph_fonts.h"
#include "halcyra/wheel/graphic_ephemeris_page.h"
#include "platform/file_io.h"
#include "platform/ui/entry_keys.h"

namespace hy {

namespace {

// The window cannot be made narrower than this (pixels); the top row is laid out for it.
constexpr int kLeastWidth = 730;

GraphicEphemerisWindow*& Instance() {
  static GraphicEphemerisWindow* window = nullptr;
  return window;
}

GraphicEphemerisTaskHooks& TaskHooks() {
  static GraphicEphemerisTaskHooks hooks;
  return hooks;
}

// A step of the last run's charts, while tasks are recorded.
void RecordStep(int destination) {
  const GraphicEphemerisInfo& info = GraphicEphemerisRunInfo();
  if (TaskHooks().record_step && info.RadixChartID > 0)
    TaskHooks().record_step(destination, info.RadixChartID, info.PositionsChartID);
}

// The task destination that names a copy: the clipboard's bitmap or vector picture, or the file
// kind of its format (a copy sent by mail replays as its file).
int CopyTaskDestination(int code) {
  switch (code) {
    case 1: case 2: case 3: case 4: case 5: return code;
    case 6: return 5;
    case 7: case 8: return 9;
    default: return 10;
  }
}

// The page's financial overlay follows the financial data window at every drawing.
void TakeFinancialData() {
  GraphicEphemerisState& s = GraphicEphemeris();
  s.HasFinancial = false;
  if (frmImportCSVfinance* d = FinancialDataDialogIfMade()) s.HasFinancial = d->FinancialOverlay(s.Financial);
}

}  // namespace

// The drawing surface: the stored picture, the crosshair while the left button is held, the
// read-out under the pointer.
class GraphicEphemerisMap : public QWidget {
 public:
  explicit GraphicEphemerisMap(GraphicEphemerisWindow* owner) : QWidget(owner), owner_(owner) {
    setObjectName("Map");
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
  }
  QImage image;
  bool crosshair = false;
  QPoint last;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (!image.isNull()) p.drawImage(0, 0, image);
    if (crosshair) {
      const QRect r = GraphicEphemeris().PlotRect;
      p.setPen(palette().color(QPalette::WindowText));
      const int x = last.x(), y = last.y();
      p.drawLine(x, r.top(), x, y - 1);
      p.drawLine(x, y + 2, x, r.bottom());
      p.drawLine(r.left(), y, x - 1, y);
      p.drawLine(x + 2, y, r.right(), y);
    }
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    owner_->popup_->hide();
    last = e->position().toPoint();
    if (e->buttons() & Qt::LeftButton) Cross(true);
    const QString text = owner_->ReadoutAt(last);
    if (text.isEmpty()) return;
    owner_->popup_->setText(text);
    owner_->popup_->adjustSize();
    owner_->popup_->move(std::clamp(last.x() - owner_->popup_->width() / 2, 0, std::max(0, width() - owner_->popup_->width())),
                         std::min(last.y() + 15, height() - owner_->popup_->height()));
    owner_->popup_->show();
    owner_->popup_->raise();
  }
  void mousePressEvent(QMouseEvent* e) override {
    last = e->position().toPoint();
    if (e->button() == Qt::LeftButton) {
      Cross(true);
    } else if (e->button() == Qt::RightButton) {
      QMenu menu(this);
      menu.setObjectName("mnuOptions");
      QAction* copy = menu.addAction("Copy...");
      copy->setObjectName("mnuCopy");
      if (menu.exec(e->globalPosition().toPoint()) == copy) owner_->CopyPicture();
    }
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) Cross(false);
  }

 private:
  void Cross(bool on) {
    const QRect r = GraphicEphemeris().PlotRect;
    const bool inside = last.x() > r.left() && last.x() <= r.right() && last.y() > r.top() && last.y() <= r.bottom();
    crosshair = on && inside;
    setCursor(crosshair ? Qt::BlankCursor : Qt::ArrowCursor);
    update();
  }
  GraphicEphemerisWindow* owner_;
};

GraphicEphemerisWindow::GraphicEphemerisWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("Graphic");
  setWindowTitle("Graphic Ephemeris");
  setAttribute(Qt::WA_DeleteOnClose);
  // The arrows and Page keys move the mouse pointer from whichever control has the focus.
  SeeKeysFirst(this, {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown});
  header_ = new QLabel(this);
  header_->setObjectName("Header");
  header_->setTextFormat(Qt::PlainText);
  type_ = new QLabel(this);
  type_->setObjectName("lblType");
  type_->setTextFormat(Qt::PlainText);
  QFont bold = type_->font();
  bold.setBold(true);
  type_->setFont(bold);
  print_ = new QPushButton("&Print...", this);
  print_->setObjectName("PrintButton");
  copy_ = new QPushButton("&Copy", this);
  copy_->setObjectName("btnCopy");
  quit_ = new QPushButton("&Quit", this);
  quit_->setObjectName("QuitButton");
  map_ = new GraphicEphemerisMap(this);
  back_ = new QPushButton("<<", map_);
  back_->setObjectName("btnStep0");
  back_->setToolTip("Step Back");
  forward_ = new QPushButton(">>", map_);
  forward_->setObjectName("btnStep1");
  forward_->setToolTip("Step Forward");
  for (QPushButton* b : {back_, forward_}) {
    b->setFocusPolicy(Qt::NoFocus);
    b->resize(b->fontMetrics().horizontalAdvance(">>") + 20, b->sizeHint().height());
  }
  popup_ = new QLabel("PopupText", map_);
  popup_->setObjectName("lblPopup");
  popup_->setStyleSheet("QLabel { background: #ffffe8; color: black; border: 1px solid #808080; padding: 1px 3px; }");
  popup_->hide();
  connect(back_, &QPushButton::clicked, this, [this] { StepPeriod(-1); });
  connect(forward_, &QPushButton::clicked, this, [this] { StepPeriod(1); });
  connect(print_, &QPushButton::clicked, this, [this] { PrintPicture(); });
  connect(copy_, &QPushButton::clicked, this, [this] { CopyPicture(); });
  connect(quit_, &QPushButton::clicked, this, [this] { Quit(); });
  FormMinMaxHook(this, kLeastWidth, 500, 0, 0);
  resize(1000, 700);
  RestoreWindowPlacement(this, "Graphic", 2);
  FitWindowToScreen(this);
}

GraphicEphemerisWindow::~GraphicEphemerisWindow() {
  if (Instance() == this) Instance() = nullptr;
}

bool GraphicEphemerisWindow::Running() const { return GraphicEphemerisCalcInProgress(); }
const QImage& GraphicEphemerisWindow::Picture() const { return map_->image; }
QWidget* GraphicEphemerisWindow::Map() const { return map_; }

void GraphicEphemerisWindow::Layout() {
  // The title boxes and the buttons keep their places along the top edge, laid out for the
  // window's least width, whatever its size; only the drawing surface and its ">>" button follow
  // the size.
  const int margin = 6, gap = 8, button_gap = 6;
  const int button_h = print_->sizeHint().height();
  const int bw = std::max({print_->sizeHint().width(), copy_->sizeHint().width(), quit_->sizeHint().width(), 80});
  const int top_h = std::max(button_h, 2 * header_->fontMetrics().height() + 4);
  // The method box is as wide as its lines (at most half the room), the chart box has the rest.
  const int titles_w = kLeastWidth - 2 * margin - 2 * gap - 3 * bw - 2 * button_gap;
  int type_w = 0;
  for (const QString& line : type_->text().split('\n'))
    type_w = std::max(type_w, type_->fontMetrics().horizontalAdvance(line) + 4);
  type_w = std::clamp(type_w, titles_w / 4, titles_w / 2);
  const int header_w = titles_w - type_w;
  header_->setGeometry(margin, margin, header_w, top_h);
  type_->setGeometry(margin + header_w + gap, margin, type_w, top_h);
  int x = type_->geometry().right() + 1 + gap;
  for (QPushButton* b : {print_, copy_, quit_}) {
    b->setGeometry(x, margin, bw, button_h);
    x += bw + button_gap;
  }
  map_->setGeometry(margin, margin * 2 + top_h, width() - 2 * margin, height() - 3 * margin - top_h);
  back_->move(2, 2);
  forward_->move(map_->width() - forward_->width() - 8, 2);
}

void GraphicEphemerisWindow::ShowTitles() {
  const GraphicEphemerisInfo& info = GraphicEphemerisRunInfo();
  header_->setText(QString::fromStdString(info.ChartLine1 + "\n" + info.ChartLine2));
  type_->setText(QString::fromStdString(info.MethodTitle + "\n" + info.MethodDetail));
  Layout();  // the method box takes the width of its new lines
}

void GraphicEphemerisWindow::Redraw() {
  if (map_->width() <= 0 || map_->height() <= 0) return;
  TakeFinancialData();
  QImage image(map_->size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter p(&image);
    DrawGraphicEphemeris(p, kEphemScreen, 1, GraphicEphemeris());
  }
  map_->image = image;
  map_->update();
}

void GraphicEphemerisWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Layout();
  if (page_ready_ && !Running() && !isMinimized()) Redraw();
}

bool GraphicEphemerisWindow::Run(int radix_slot, int pos_slot) {
  if (Running()) return false;
  radix_slot_ = radix_slot;
  pos_slot_ = pos_slot;
  page_ready_ = false;
  print_->setEnabled(false);
  quit_->setText("&Cancel");
  popup_->hide();
  DynamicReport(1);
  std::string error;
  // The page grows while the run goes on: it is drawn again four times a second (drawn after a
  // fixed count of steps, a long run drew its growing page thousands of times), and events pass
  // every 20 ms so that "&Cancel" is heard.
  QElapsedTimer since_drawn, since_events;
  since_drawn.start();
  since_events.start();
  const bool ok = CalcGraphicEphemerisForSlots(
      radix_slot, pos_slot,
      [this, &since_drawn, &since_events](int) {
        if (since_drawn.elapsed() >= 250) {
          ShowTitles();
          Redraw();
          since_drawn.start();
        }
        if (since_events.elapsed() >= 20) {
          QApplication::processEvents();
          since_events.start();
        }
      },
      error);
  Finish();
  if (!ok) {
    waiting_steps_ = 0;
    ShowMessage(error, kMbIconExclamation, "Graphic Ephemeris");
    return false;
  }
  if (waiting_steps_ != 0) steps_.Run([this] { TakeWaitingSteps(); });
  return true;
}

void GraphicEphemerisWindow::Finish() {
  page_ready_ = true;
  print_->setEnabled(true);
  quit_->setText("&Quit");
  ShowTitles();
  if (close_after_run_) {
    // Quit during the run: the window closes now that nothing draws into it any more.
    close_after_run_ = false;
    close();
    return;
  }
  Redraw();
}

QString GraphicEphemerisWindow::ReadoutAt(QPoint at) const {
  const QRect r = GraphicEphemeris().PlotRect;
  const GraphicEphemerisState& s = GraphicEphemeris();
  const GraphicEphemerisInfo& info = GraphicEphemerisRunInfo();
  if (at.x() <= r.left() || at.x() > r.right() || r.width() <= 0) return {};
  if (at.y() <= r.top() || at.y() > r.bottom() || r.height() <= 0) return {};
  const double jd = (at.x() - r.left()) * s.Duration / (r.right() - r.left()) + s.JulDayStart;
  const double range = info.Range;
  const double value = info.Coordinate >= 2 ? (-2 * range) * (at.y() - r.top()) / (r.bottom() - r.top()) + range
                                            : range * (at.y() - r.top()) / (r.bottom() - r.top());
  double day = 0;
  int month = 1, year = 2000;
  JulianDayToDate(jd, day, month, year, false);
  std::string text = FormatDate(static_cast<int>(day), month, year, 0, false);
  if (s.Duration <= 7) {
    const double hours = (day - std::floor(day)) * 24;
    DateTimeRecord moment;
    moment.Hour = static_cast<std::int16_t>(hours);
    moment.Minute = static_cast<std::int16_t>((hours - std::floor(hours)) * 60);
    text += " " + TimeText(moment);
  }
  const std::string angle = FormatPosition(value, 0, 1, true, true, false, false, false, true);
  // The position is text already (its degree sign in UTF-8), not glyph codes.
  return QString::fromStdString(text) + " ;  " + QString::fromStdString(angle);
}

void GraphicEphemerisWindow::StepPeriod(int direction) {
  // A step asked for while a run goes on waits for it: the run still reads the request's dates.
  waiting_steps_ += direction;
  if (!Running()) steps_.Run([this] { TakeWaitingSteps(); });
}

void GraphicEphemerisWindow::TakeWaitingSteps() {
  if (waiting_steps_ == 0 || Running() || close_after_run_) return;
  // The steps asked for meanwhile are taken together: one run, from the start they all reach.
  const int steps = waiting_steps_;
  waiting_steps_ = 0;
  DynamicRequestRecord& r = DynamicRequest(1);
  const int n = r.Period * steps;
  int day = r.StartDate.Day, month = r.StartDate.Month, year = r.StartDate.Year;
  switch (r.OptDMY % 16) {
    case 0: {
      double d = 0;
      JulianDayToDate(JulianDayAt0h(day, month, year) + n, d, month, year, false);
      day = static_cast<int>(d);
      break;
    }
    case 1:
      month += n;
      if (month > 12) {
        year += (month - 1) / 12;
        month %= 12;
        if (month == 0) month = 12;
      } else if (month < 1) {
        const int t = (12 - month) / 12;
        year -= t;
        month += 12 * t;
      }
      break;
    default:
      year += n;
      break;
  }
  SetDate(static_cast<std::int16_t>(year), static_cast<std::int16_t>(month), static_cast<std::int16_t>(day), r.StartDate);
  Run(radix_slot_, pos_slot_);
}

bool GraphicEphemerisWindow::SaveCopy(const std::string& path, PageImageFormat format, bool monochrome,
                                      bool captions, int jpeg_quality, std::string& error) {
  if (Running()) {
    error = "Cannot copy until ephemeris generation has finished.";
    return false;
  }
  // The picture is first written under a private temporary folder of its own, named like the
  // copy, and only then moved to the chosen name or the clipboard: no fixed temporary name in a
  // shared folder, and SVG takes the place of a metafile.
  QTemporaryDir dir;
  if (!dir.isValid()) {
    error = "No temporary folder could be made.";
    return false;
  }
  const QString temp = dir.filePath(QString("HYEphem.") + ImageFormatExtension(format));
  GraphicEphemerisState& s = GraphicEphemeris();
  const bool keep_colour = s.PrintColour, keep_captions = s.IncludeCaptions;
  s.PrintColour = !monochrome;
  s.IncludeCaptions = captions;
  TakeFinancialData();
  bool written = false;
  QImage shown = map_->image;
  switch (format) {
    case PageImageFormat::kPng:
    case PageImageFormat::kBmp:
    case PageImageFormat::kJpeg:
      written = shown.save(temp, format == PageImageFormat::kPng ? "PNG" : format == PageImageFormat::kBmp ? "BMP" : "JPEG",
                           format == PageImageFormat::kJpeg ? jpeg_quality : -1);
      if (!written) error = "The picture could not be written.";
      break;
    case PageImageFormat::kGif:
      written = WriteGifFile(shown, temp.toStdString(), error);
      break;
    case PageImageFormat::kSvg: {
      QSvgGenerator svg;
      svg.setFileName(temp);
      svg.setSize(QSize(2000, 1400));
      svg.setViewBox(QRect(0, 0, 2000, 1400));
      svg.setResolution(160);
      svg.setTitle(QString::fromStdString(s.TitleMethod));
      QPainter p;
      written = p.begin(&svg);
      if (written) {
        DrawGraphicEphemeris(p, kEphemFile, 3, s);
        written = p.end();
      }
      if (!written) error = "The SVG picture could not be written.";
      break;
    }
    case PageImageFormat::kPdf: {
      QPdfWriter pdf(temp);
      pdf.setPageSize(QPageSize(QPageSize::A4));
      pdf.setPageOrientation(QPageLayout::Landscape);
      pdf.setResolution(200);
      pdf.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
      // Subject: the page's method line; title: the radix chart's details line.
      SetPdfProperties(pdf, kPdfCompany, "Halcyra " + Startup().VersionText, s.TitleMethod + ": " + s.TitleMethodDetail,
                       GraphicEphemerisRunInfo().ChartLine1);
      QPainter p;
      written = p.begin(&pdf);
      if (written) {
        DrawGraphicEphemeris(p, kEphemFile, 2, s);
        written = p.end();
      }
      if (!written) error = "The PDF file could not be written.";
      break;
    }
    default:
      error = "Choose a file name ending in .png, .svg, .pdf, .bmp, .jpg or .gif.";
      break;
  }
  s.PrintColour = keep_colour;
  s.IncludeCaptions = keep_captions;
  if (!written) return false;
  // Each file is checked: a missing or empty one is never reported as written.
  QFile made(temp);
  if (!made.open(QIODevice::ReadOnly) || made.size() == 0) {
    error = "The file " + temp.toStdString() + " was not made.";
    return false;
  }
  const QByteArray bytes = made.readAll();
  std::string why;
  if (!WriteFileAtomically(path, bytes.toStdString(), &why)) {
    // A PDF that cannot be replaced is most often one a viewer holds open.
    error = format == PageImageFormat::kPdf ? PdfNotWrittenText(path, why)
                                            : "Unable to write to file: " + path + "\n\nReason: " + why;
    return false;
  }
  return true;
}

bool GraphicEphemerisWindow::CreateEphemWMF(int destination, const std::string& path, bool monochrome,
                                            bool captions, std::string& error) {
  bool ok = false;
  if (destination == 2) {
    // The picture as shown, and the page drawn again as SVG for programs that take vectors.
    QTemporaryDir dir;
    const std::string svg = dir.isValid() ? dir.filePath("clip.svg").toStdString() : std::string();
    if (svg.empty()) {
      error = "No temporary folder could be made.";
      return false;
    }
    ok = SaveCopy(svg, PageImageFormat::kSvg, monochrome, captions, 90, error);
    if (ok) {
      QFile f(QString::fromStdString(svg));
      ok = f.open(QIODevice::ReadOnly);
      if (ok) {
        auto* data = new QMimeData;
        data->setImageData(map_->image);
        data->setData("image/svg+xml", f.readAll());
        QApplication::clipboard()->setMimeData(data);
      } else {
        error = "The SVG picture could not be read back.";
      }
    }
  } else if (destination == 4) {
    ok = SaveCopy(path, PageImageFormat::kSvg, monochrome, captions, 90, error);
  } else if (destination == 9 || destination == 10) {
    ok = SaveCopy(path, PageImageFormat::kPdf, monochrome, captions, 90, error);
  } else {
    error = "There is no vector copy of that kind.";
  }
  if (ok) InfoBeepIfEnabled();
  return ok;
}

void GraphicEphemerisWindow::ShowLastRun() {
  page_ready_ = true;
  ShowTitles();
  Redraw();
}

void GraphicEphemerisWindow::CopyPicture() {
  if (Running() || !print_->isEnabled()) {
    ShowMessage("Cannot copy until ephemeris generation has finished.", kMbIconExclamation, "Cannot Copy");
    return;
  }
  const int code = AskCopyImage(this);
  if (code == 0) return;
  repaint();
  const MainSettingsRecord& m = MainSettings();
  if (CopyCodeToClipboard(code)) {
    std::string error;
    if (code == 1) {
      QApplication::clipboard()->setImage(Picture());
    } else if (!CreateEphemWMF(2, std::string(), m.MFMonochrome, m.MFCaptions, error)) {
      ShowMessage(error, kMbIconExclamation, "Halcyra");
      return;
    }
    InfoBeepIfEnabled();
    RecordStep(CopyTaskDestination(code));
    return;
  }
  const std::string path = AskCopyImageFile(this, "HYEphem");
  if (path.empty()) return;
  std::string error;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  bool ok = SaveCopy(path, CopyCodeFormat(code), m.MFMonochrome, m.MFCaptions, m.JPEGQuality, error);
  QApplication::restoreOverrideCursor();
  if (ok && CopyCodeMails(code)) ok = MailCopiedImage(path, error);
  if (!ok) {
    ShowMessage(error, kMbIconExclamation, "Halcyra");
    return;
  }
  InfoBeepIfEnabled();
  RecordStep(CopyTaskDestination(code));
}

bool PrintGraphicEphemeris(QPrinter& printer) {
  GraphicEphemerisState& s = GraphicEphemeris();
  const bool keep = s.PrintColour;
  s.PrintColour = PrintColourDepth() > 2.0f;
  TakeFinancialData();
  QPainter p;
  if (!p.begin(&printer)) {
    s.PrintColour = keep;
    return false;
  }
  DrawGraphicEphemeris(p, kEphemPrinter, 2, s);
  p.end();
  s.PrintColour = keep;
  RecordStep(8);
  return true;
}

void GraphicEphemerisWindow::PrintPicture() {
  if (Running()) return;
  PrintRequest request("Graphic Ephemeris", "Print Graphic Ephemeris", "Send graphic ephemeris to printer?");
  request.document_kind = "Graphic Ephemeris";
  request.orientation = 2;
  request.print = [](QPrinter& printer, int) {
    if (PrintGraphicEphemeris(printer)) return true;
    ShowMessage("The printer could not be started.", kMbIconExclamation, "Print Graphic Ephemeris");
    return false;
  };
  ShowPrintDialog(this, request);
}

void GraphicEphemerisWindow::Quit() {
  // While recording, the step that showed this page closes the window after it on replay.
  if (TaskHooks().close_after_last_step) TaskHooks().close_after_last_step();
  if (Running()) {
    // The run stops at its next step; the window closes once nothing draws into it any more.
    CancelRequested() = true;
    GraphicEphemeris().StopRequested = true;
    close_after_run_ = true;
    return;
  }
  close();
}

void GraphicEphemerisWindow::closeEvent(QCloseEvent* event) {
  if (Running()) {
    CancelRequested() = true;
    GraphicEphemeris().StopRequested = true;
    close_after_run_ = true;
    event->ignore();
    return;
  }
  // Closed by its close box as by Quit: the recorded step closes the window after it on replay.
  if (TaskHooks().close_after_last_step) TaskHooks().close_after_last_step();
  waiting_steps_ = 0;  // nothing runs for a closed window
  map_->unsetCursor();
  AddPlotMark(true, 0, 0, 0);
  AddLabelPosition(true, 0);
  SaveWindowPlacement(this, "Graphic");
  QWidget::closeEvent(event);
}

void GraphicEphemerisWindow::keyPressEvent(QKeyEvent* event) {
  const int step = (event->modifiers() & Qt::ShiftModifier) ? 10 : 1;
  QPoint d;
  switch (event->key()) {
    case Qt::Key_Left: d = {-step, 0}; break;
    case Qt::Key_Right: d = {step, 0}; break;
    case Qt::Key_Up: d = {0, -step}; break;
    case Qt::Key_Down: d = {0, step}; break;
    case Qt::Key_PageUp: d = {0, -50}; break;
    case Qt::Key_PageDown: d = {0, 50}; break;
    default: QWidget::keyPressEvent(event); return;
  }
  QCursor::setPos(QCursor::pos() + d);
}

GraphicEphemerisWindow* GraphicEphemerisWindowInstance() { return Instance(); }

bool RunGraphicEphemeris(QWidget* parent, int radix_slot, int pos_slot) {
  const bool opened = !Instance();
  if (opened) {
    Instance() = new GraphicEphemerisWindow(parent);
    ReleaseWithRun([] { delete Instance(); });
  }
  GraphicEphemerisWindow* w = Instance();
  if (w->Running()) return false;
  BringToFront(w);
  const bool ok = w->Run(radix_slot, pos_slot);
  // Opening the window is what a task replays as View; stepping in it records nothing.
  if (ok && opened) RecordStep(7);
  return ok;
}

void SetGraphicEphemerisTaskHooks(GraphicEphemerisTaskHooks hooks) { TaskHooks() = std::move(hooks); }

}  // namespace hy
