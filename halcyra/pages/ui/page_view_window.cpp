#include "halcyra/pages/ui/page_view_window.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <memory>

#include "halcyra/foundation/file_services.h"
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
  resize(895, 619);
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
