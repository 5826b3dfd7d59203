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
      if (!shown && !w->testAttribute(Qt::WA_WState_ExplicitShowHide)) continue;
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
  // The program's close is sent to each window directly, as the program's own (not the window
  // system's, which a window takes for its close box and answers by hiding itself).
  auto unload = [](const QPointer<QWidget>& w) {
    QCloseEvent close;
    QCoreApplication::sendEvent(w.data(), &close);
    if (!w || !close.isAccepted()) return;
    w->hide();
    if (w->testAttribute(Qt::WA_DeleteOnClose)) w->deleteLater();
  };
  for (const QPointer<QWidget>& w : shown) {
    if (w && w->isVisible()) unload(w);
  }
  for (const QPointer<QWidget>& w : hidden) {
    if (w && !w->isVisible()) unload(w);
  }
  // None stays on the screen, whatever its close did.
  for (const QPointer<QWidget>& w : shown) {
    if (w && w->isVisible()) w->hide();
  }
  RunEndingFlag() = was;
}

}  // namespace hy
