#include "halcyra/pages/ui/page_view_window.h"

#include <QAction>
#include <QFileDialog>
#include <QImage>
#include <QPrintDialog>
#include <QPrinter>
#include <QLabel>
#include <QPixmap>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <memory>

#include "halcyra/foundation/file_services.h"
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

void PageViewWindow::SavePageAs() {
  if (page_file_.empty()) return;
  const QString name = QFileDialog::getSaveFileName(
      this, "Save Page As", QString::fromStdString(StripExtension(FileNamePart(page_file_)) + ".pdf"),
      "PDF document (*.pdf);;SVG drawing (*.svg);;PNG picture (*.png);;JPEG picture (*.jpg)");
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
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  const PageOutputResult r = PrintChartPage(printer, page_file_, chart_ids_);
  if (!r.Ok) ShowMessage(r.Error, kMbOk | kMbIconExclamation, "Print Page");
}

const QImage& PageViewWindow::Image() const { return *image_; }

bool PageViewWindow::ShowPage(const std::string& page_file, const std::vector<int>& chart_ids) {
  page_file_ = page_file;
  chart_ids_ = chart_ids;
  setWindowTitle(QString::fromStdString("Chart Page - " + StripExtension(FileNamePart(page_file))));
  return Redraw();
}

bool PageViewWindow::Redraw() {
  if (page_file_.empty()) return false;
  const QSize size = picture_->size().expandedTo(QSize(320, 240));
  // A page keeps its own shape: the picture is the largest one of the page's ratio in the window.
  *image_ = QImage(size, QImage::Format_RGB32);
  std::string sizes;
  bool redraw = false, failed = false;
  PageRenderOptions options;
  options.target.window_width = size.width() + 95;
  options.target.window_height = size.height();
  RenderChartPage(kOutputScreen, image_, 0, page_file_, sizes, 0, chart_ids_, redraw, false, failed, 0, options);
  if (failed) return false;
  picture_->setPixmap(QPixmap::fromImage(*image_));
  return true;
}

void PageViewWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (isVisible()) Redraw();
}

PageViewWindow& PageView() {
  static std::unique_ptr<PageViewWindow> window;
  if (!window) window = std::make_unique<PageViewWindow>();
  return *window;
}

}  // namespace hy
