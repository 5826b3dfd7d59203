#pragma once
// The window that opened the chart page on view (a search window's View Chart): closing the chart
// view brings it back in front, in place of the main window. Empty when the page was opened from
// the main window; cleared by the chart view when it closes.
#include <QPointer>
#include <QWidget>

namespace hy {

inline QPointer<QWidget>& ChartPageCaller() {
  static QPointer<QWidget> caller;
  return caller;
}

}  // namespace hy
