#include "halcyra/foundation/ui/program_end.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace hy {

namespace {
bool& RunEndingFlag() {
  static bool ending = false;
  return ending;
}
}  // namespace

bool RunEnding() { return RunEndingFlag(); }

void UnloadOtherWindows(QWidget* main) {
  // Snapshots: a window's close may delete another (a preview with its list) or show one.
  auto others = [main](bool shown) {
    std::vector<QPointer<QWidget>> list;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w == main || w->isVisible() != shown) continue;
      // A window never shown in this run has nothing of the user's to write.
      if (!shown && !w->testAttribute(Qt::WA_WState_Created)) continue;
      // Menus, tool tips and the like are no windows of their own.
      if (w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip || w->windowType() == Qt::Desktop) continue;
      list.emplace_back(w);
    }
    return list;
  };
  const bool was = RunEndingFlag();
  RunEndingFlag() = true;
  const std::vector<QPointer<QWidget>> shown = others(true);
  const std::vector<QPointer<QWidget>> hidden = others(false);
  for (const QPointer<QWidget>& w : shown) {
    if (w && w->isVisible()) w->close();
  }
  // A hidden window's close is sent to it directly: the window system's own close of a window it
  // does not show may not reach the window's unload at all.
  for (const QPointer<QWidget>& w : hidden) {
    if (!w || w->isVisible()) continue;
    QCloseEvent close;
    QCoreApplication::sendEvent(w.data(), &close);
    if (w && close.isAccepted() && w->testAttribute(Qt::WA_DeleteOnClose)) w->deleteLater();
  }
  // None stays on the screen, whatever its close did.
  for (const QPointer<QWidget>& w : shown) {
    if (w && w->isVisible()) w->hide();
  }
  RunEndingFlag() = was;
}

}  // namespace hy
