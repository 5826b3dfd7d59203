#pragma once
// The report area of the report window: draws the rows of the report line buffer from the first
// visible row, scrolled by the window's scroll bar and the mouse wheel, and keeps clickable links.
#include <QImage>
#include <QRect>
#include <QWidget>
#include <functional>
#include <vector>

namespace hy {

class ReportBox : public QWidget {
  Q_OBJECT

 public:
  explicit ReportBox(QWidget* parent = nullptr);

  void SetFirstRow(int row);
  int FirstRow() const { return first_row_; }
  // Whole lines that fit in the area.
  int PageLines() const;
  double LinePitch() const;
  double PointSize() const { return point_size_; }

  struct Link {
    QRect rect;
    int row = 0;
    int column = 0;
  };
  void AddReportLink(const QRect& rect, int row, int column) { links_.push_back({rect, row, column}); }
  void ClearReportLinks() { links_.clear(); }
  const std::vector<Link>& Links() const { return links_; }
  std::function<void(int row, int column)> LinkClicked;
  // A tabulation drawn for the area (device pixels); a null picture shows the report rows again.
  void SetTabulation(const QImage& picture);
  const QImage& Tabulation() const { return tabulation_; }
  std::function<void(int steps)> WheelScrolled;
  std::function<void(const QPoint& global)> ContextMenuAsked;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  int first_row_ = 1;
  double point_size_ = 9.0;
  std::vector<Link> links_;
  QImage tabulation_;
};

}  // namespace hy
