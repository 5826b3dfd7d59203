// Where a balloon tip comes up: under the pointer, or above it near the screen's bottom, never over it
// (a tip over the pointer takes the mouse from its control, which hides the tip at once).
#include "halcyra/foundation/ui/balloon_tip.h"
#include "tests/wait_for.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace hy {
namespace {

TEST(BalloonTipTest, TheTipStandsBesideThePointerNeverOverIt) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  struct Case {
    const char* where;
    int tool_top;  // from the screen's top
    bool above;
  } cases[] = {
      {"control at the top", area.top() + 40, false},
      {"control at the bottom", area.bottom() - 30, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    QWidget tool(nullptr, Qt::FramelessWindowHint);
    tool.setGeometry(area.left() + 20, c.tool_top, 80, 24);
    tool.show();
    BalloonTip tip;
    tip.SetStyle(BalloonTip::kBalloon);
    tip.SetIcon(BalloonTip::kInformation);
    tip.SetTitle("Sun in Sagittarius");
    tip.SetTipText("Enters Capricorn on 21 Dec 2026\nat 3:50 pm");
    tip.SetDelayTime(0);
    tip.Create(&tool);
    const QPoint pointer = tool.mapToGlobal(QPoint(10, 12));
    QCursor::setPos(pointer);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&tool, &enter);
    test::WaitFor([&tip] { return tip.Window() && tip.Window()->isVisible(); });
    ASSERT_TRUE(tip.Window() && tip.Window()->isVisible());
    const QRect shown = tip.Window()->geometry();
    const QPoint at = QCursor::pos();
    EXPECT_FALSE(shown.contains(at)) << shown.y() << " " << shown.height() << " at " << at.y();
    EXPECT_TRUE(area.contains(shown));
    if (c.above) EXPECT_LT(shown.bottom(), at.y());
    else EXPECT_GT(shown.top(), at.y());
  }
}

}  // namespace
}  // namespace hy
