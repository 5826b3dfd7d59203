#pragma once
// A window that shows a chart page for chosen charts, drawn to the window's size. The main
// window's page commands show their pages here until the chart view takes them over.
#include <QDialog>
#include <QPoint>
#include <QString>

#include "halcyra/pagedraw/placed_glyphs.h"

#include <string>
#include <vector>

class QLabel;

namespace hy {

class PageViewWindow : public QDialog {
  Q_OBJECT

 public:
  explicit PageViewWindow(QWidget* parent = nullptr);

  // Draws the page for the charts (chart ids); false when the page could not be drawn.
  bool ShowPage(const std::string& page_file, const std::vector<int>& chart_ids);
  const QImage& Image() const;
  // The point whose glyph is drawn at a place of the picture ("Sun 0°36′ Aries"); empty elsewhere.
  QString DescribeAt(QPoint image_point) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  bool Redraw();
  // Copy, Save Page As and Print of the shown page.
  void CopyPage();
  void SavePageAs();
  void PrintPage();

  QLabel* picture_ = nullptr;
  std::string page_file_;
  std::vector<int> chart_ids_;
  QImage* image_ = nullptr;
  std::vector<DrawnWheelRecord> wheels_;  // what the last drawing placed, for naming clicked glyphs
};

// The one page window of the run (created on first use).
PageViewWindow& PageView();

}  // namespace hy
