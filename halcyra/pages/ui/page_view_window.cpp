/*
 * Keeps one chart page on screen and sends it out through copy, save and print commands. ShowPage
 * stores the page file and chart ids, and Redraw renders from that stored pair, so a resize can
 * repeat the drawing without the caller. Each drawing also refreshes the list of placed glyphs,
 * which DescribeAt searches when the user clicks. The output commands start again from the page
 * file instead of the screen image, and do nothing until a page has been set.
 */
#include "halcyra/pages/ui/page_view_window.h"
#include "halcyra/foundation/ui/window_lifetime.h"

#include <QAction>
#include <QFileDialog>
#include <QImage>
#include <QMouseEvent>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <QPrinter>

#include "halcyra/foundation/ui/file_dialogs.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/ui/print_queue.h"
#include "halcyra/foundation/ui/print_wait.h"
#include <QLabel>
#include <QPixmap>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <memory>

#include "halcyra/calc/point_names.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/pagedraw/page_outputs.h"
#include "halcyra/pages/page_output.h"
#include "halcyra/pages/page_render.h"

namespace hy {

PageViewWindow::PageViewWindow(QWidget* parent) : QDialog(parent) {
  setObjectName("PageView");
  setWindowTitle("Chart Page");
  setModal(false);
  picture_ = new QLabel(this);
  picture_->setObjectName("Window");
  picture_->setAlignment(Qt::AlignCenter);
  picture_->setMinimumSize(320, 240);
  // Ignored keeps the pixmap's own size out of the layout; otherwise a page drawn in a large
  // window would stop the window from shrinking again. The 320 x 240 minimum still holds.
  picture_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(picture_);
  image_ = new QImage();
  // The page goes out through the context menu: clipboard, picture, SVG or PDF file, printer.
  auto add = [this](const char* name, const QString& text, const QKeySequence& keys, void (PageViewWindow::*slot)()) {
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    action->setShortcut(keys);
    connect(action, &QAction::triggered, this, slot);
    // Adding the action to the window makes its shortcut work there and, with the
    // ActionsContextMenu policy set below, lists it in the right-click menu.
    addAction(action);
  };
  add("actCopyPage", "&Copy Page", QKeySequence::Copy, &PageViewWindow::CopyPage);
  add("actSavePageAs", "&Save Page As...", QKeySequence::Save, &PageViewWindow::SavePageAs);
  add("actPrintPage", "&Print Page...", QKeySequence::Print, &PageViewWindow::PrintPage);
  setContextMenuPolicy(Qt::ActionsContextMenu);
  resize(895, 619);
}

void PageViewWindow::CopyPage() {
  if (page_file_.empty()) return;
  const PageOutputResult r = CopyChartPageToClipboard(page_file_, chart_ids_, 2000, 0);
  if (!r.Ok) ShowMessage(r.Error, kMbOk | kMbIconExclamation, "Copy Page");
}

// The reports folder and the page's own name with .pdf are only the suggestion: "wheel.pag" is
// offered as "wheel.pdf". An empty answer from the dialog ends the command without a message.
void PageViewWindow::SavePageAs() {
  if (page_file_.empty()) return;
  const QString name = QString::fromStdString(
      AskSaveFileName(this, "Save Page As", FolderPath(kFolderReports), StripExtension(FileNamePart(page_file_)) + ".pdf",
                      "PDF document (*.pdf);;SVG drawing (*.svg);;PNG picture (*.png);;JPEG picture (*.jpg)"));
  if (name.isEmpty()) return;
  PageFileRequest request;
  request.LayoutFile = page_file_;
  request.ChartRefs = chart_ids_;
  request.Path = name.toStdString();
  request.WidthPx = 2400;
  request.ReplaceExisting = true;  // the file dialog has asked before replacing
  const PageOutputResult r = WriteChartPageFile(request);
  if (!r.Ok) ShowMessage(r.Error, kMbOk | kMbIconExclamation, "Save Page As");
}

void PageViewWindow::PrintPage() {
  if (page_file_.empty()) return;
  PrintRequest request("PageView", "Print Chart Page", kPrintPrompt);
  request.document_kind = "Chart Page";
  // Both callbacks read the page file and chart ids through this when they run, so they use the
  // page held at that moment.
  request.print = [this](QPrinter& printer, int) {
    const PageOutputResult r = PrintChartPage(printer, page_file_, chart_ids_);
    if (!r.Ok) ShowMessage(r.Error, kMbOk | kMbIconExclamation, "Print Page");
    return r.Ok;
  };
  request.queue = [this](int copies) {
    // Chart ids go in from index 1 and index 0 stays zero: ids 7 and 12 give charts[1] = 7 and
    // charts[2] = 12, with the rest zero. Ids beyond kQueueChartCount are dropped.
    QueueCharts charts{};
    for (std::size_t k = 0; k < chart_ids_.size() && k < static_cast<std::size_t>(kQueueChartCount); ++k)
      charts[k + 1] = static_cast<std::int16_t>(chart_ids_[k]);
    PrintQueue().AddToQueue(page_file_, charts, 0, 0, copies, false);
  };
  ShowPrintDialog(this, request);
}

// The reference stays bound to one QImage whose content each Redraw replaces; copy it to keep a
// particular drawing.
const QImage& PageViewWindow::Image() const { return *image_; }

bool PageViewWindow::ShowPage(const std::string& page_file, const std::vector<int>& chart_ids) {
  // The page and charts must be stored before Redraw, which takes no arguments and reads them from
  // here.
  page_file_ = page_file;
  chart_ids_ = chart_ids;
  setWindowTitle(QString::fromStdString("Chart Page - " + StripExtension(FileNamePart(page_file))));
  return Redraw();
}

bool PageViewWindow::Redraw() {
  if (page_file_.empty()) return false;
  // Never renders below 320 x 240, even if the label is smaller at this moment.
  const QSize size = picture_->size().expandedTo(QSize(320, 240));
  // A page keeps its own shape: the picture is the largest one of the page's ratio in the window.
  *image_ = QImage(size, QImage::Format_RGB32);
  std::string sizes;
  bool redraw = false, failed = false;
  PageRenderOptions options;
  options.target = ScreenTargetForPicture(size.width(), size.height());
  // Slot 0's records are cleared before rendering and copied after it, so wheels_ does not pick up
  // glyphs from an earlier drawing in that slot.
  ClearDrawnWheels(0);
  RenderChartPage(kOutputScreen, image_, 0, page_file_, sizes, 0, chart_ids_, redraw, false, failed, 0, options);
  wheels_.clear();
  for (const DrawnWheelRecord& w : DrawnWheels())
    if (w.PageSlot == 0) wheels_.push_back(w);
  // On failure the label keeps the pixmap it had.
  if (failed) return false;
  picture_->setPixmap(QPixmap::fromImage(*image_));
  return true;
}

QString PageViewWindow::DescribeAt(QPoint image_point) const {
  static const char* const kSigns[] = {"Aries", "Taurus", "Gemini", "Cancer", "Leo", "Virgo",
                                       "Libra", "Scorpio", "Sagittarius", "Capricorn", "Aquarius", "Pisces"};
  for (const DrawnWheelRecord& w : wheels_) {
    for (const PlacedGlyph& g : w.Glyphs) {
      // Two extra pixels on every side make small glyphs easier to hit. Where boxes overlap, the
      // first in drawing-record order wins.
      if (!g.Box.adjusted(-2, -2, 2, 2).contains(image_point)) continue;
      // The double fmod brings any finite longitude into 0 to below 360, negatives included: -10
      // becomes 350. For 45.5 the steps below give sign 1, 15.5 degrees within it, and so 15°30′
      // Taurus.
      const double lon = std::fmod(std::fmod(g.Longitude, 360.0) + 360.0, 360.0);
      const int sign = std::min(11, static_cast<int>(lon / 30.0));
      const double in_sign = lon - sign * 30.0;
      const int degrees = static_cast<int>(in_sign);
      const int minutes = std::min(59, static_cast<int>((in_sign - degrees) * 60.0));
      // Point numbers count from 1. One outside the range gives an empty name, but the position is
      // still returned.
      const std::string name = g.Point >= 1 && g.Point <= kMaxPoints
                                   ? TrimBlanks(PointNameState().PointNames[static_cast<std::size_t>(g.Point)])
                                   : std::string();
      return QString::fromStdString(name) + QStringLiteral(" %1\u00B0%2\u2032 ").arg(degrees).arg(minutes, 2, 10, QChar('0')) +
             kSigns[sign];
    }
  }
  return QString();
}

void PageViewWindow::mousePressEvent(QMouseEvent* event) {
  // The picture is centred in its label: turn the click into a place on the picture.
  const QPoint in_label = picture_->mapFrom(this, event->position().toPoint());
  const QPoint offset((picture_->width() - image_->width()) / 2, (picture_->height() - image_->height()) / 2);
  const QString text = DescribeAt(in_label - offset);
  if (!text.isEmpty()) QToolTip::showText(event->globalPosition().toPoint(), text, this);
  QDialog::mousePressEvent(event);
}

void PageViewWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // A hidden window skips the rendering; ShowPage draws for itself whether or not the window is
  // visible.
  if (isVisible()) Redraw();
}

PageViewWindow& PageView() {
  static std::unique_ptr<PageViewWindow> window;
  if (!window) {
    window = std::make_unique<PageViewWindow>();
    // The reset leaves the pointer null, so a later call builds a new window and registers its
    // release again. Don't keep the returned reference beyond that release.
    ReleaseWithRun([] { window.reset(); });
  }
  return *window;
}

}  // namespace hy
