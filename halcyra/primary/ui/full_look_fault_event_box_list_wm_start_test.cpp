// The derived-chart window's event box under a real window manager, from a fresh home: its list,
// dropped down, draws the chart's events in the plain type the box takes while it is dropped, not
// in the bold of the box itself.
//
// The outer test starts the display and the window manager and runs this test binary again on
// them, for the inner (otherwise disabled) test. Skipped where Xvfb, openbox or the X utilities
// are missing.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cstdlib>
#include <string>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/app/ui/window_manager_test_run.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/foundation/date_time_record.h"
#include "halcyra/subsidiary/ui/subsidiary_dialog.h"
#include "tests/activate_window.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

class FullLookFaultEventBoxListInnerStartTest : public test::WindowManagerStartTest {
 protected:
  void TearDown() override {
    if (window_) window_->SkipUnsavedCheck = true;
    WindowManagerStartTest::TearDown();
  }
};

// The dark pixels of a picture: how much ink its text took.
int Ink(const QImage& image) {
  int ink = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ink += qGray(image.pixel(x, y)) < 128;
  return ink;
}

// The text drawn black on white in the font, in a picture of the size.
QImage Drawn(const QString& text, const QFont& font, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setFont(font);
  p.setPen(Qt::black);
  p.drawText(QRect(QPoint(4, 0), size), Qt::AlignLeft | Qt::AlignVCenter, text);
  return image;
}

// Runs only on the display the outer test made.
TEST_F(FullLookFaultEventBoxListInnerStartTest, DISABLED_TheDroppedListIsDrawnInPlainType) {
  ASSERT_NO_FATAL_FAILURE(StartPastTheSplash(true));
  test::CastThroughChartNew(*window_, {"Natal", "1 Jan 2000", "12:00", "0:00"});
  ChartEvent wedding;
  wedding.Details.Name = "Wedding";
  SetDate(2010, 6, 1, wedding.Details.Moment);
  SlotEvents(CurrentChart()).push_back(wedding);
  window_->Action("ChartProgressed")->trigger();
  SubsidiaryDialog& derived = SubsidEntry();
  ASSERT_TRUE(test::WaitFor([&] { return derived.isVisible(); }));
  ASSERT_NO_FATAL_FAILURE(test::Activate(derived));
  auto* box = derived.findChild<QComboBox*>("cmbEventName");
  ASSERT_TRUE(box);
  ASSERT_EQ(box->count(), 1);
  ASSERT_TRUE(box->font().bold()) << "the box itself is bold";
  // The box's arrow pressed, as a user drops the list: the box takes the focus, then the list comes.
  box->setFocus(Qt::MouseFocusReason);
  ASSERT_TRUE(test::WaitFor([box] { return box->hasFocus(); }));
  QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(box->width() - 6, box->height() / 2));
  QAbstractItemView* list = box->view();
  ASSERT_TRUE(test::WaitFor([list] { return list->isVisible(); }));
  // No line highlighted: the text is drawn dark on the list's light ground.
  list->selectionModel()->clear();
  list->setCurrentIndex(QModelIndex());
  QApplication::processEvents();
  const QModelIndex first = box->model()->index(0, 0);
  const QRect line = list->visualRect(first);
  ASSERT_FALSE(line.isEmpty());
  const QImage shown = list->viewport()->grab(line).toImage();
  QFont plain = box->font();
  plain.setBold(false);
  QFont bold = plain;
  bold.setBold(true);
  const QString text = box->itemText(0);
  const int ink = Ink(shown);
  const int plain_ink = Ink(Drawn(text, plain, line.size()));
  const int bold_ink = Ink(Drawn(text, bold, line.size()));
  ASSERT_GT(bold_ink, plain_ink);
  EXPECT_LT(std::abs(ink - plain_ink), std::abs(ink - bold_ink))
      << "ink " << ink << ", plain " << plain_ink << ", bold " << bold_ink << "; delegate "
      << list->itemDelegate()->metaObject()->className() << ", list bold " << list->font().bold()
      << ", box bold " << box->font().bold();
  test::Screenshot(*list->window(), "event-box-dropped.png");
  box->hidePopup();
  derived.close();
}

TEST(FullLookFaultEventBoxListUnderWindowManagerTest, TheDroppedListIsDrawnInPlainType) {
  test::RunUnderWindowManager("1280x800", "FullLookFaultEventBoxListInnerStartTest.DISABLED_*", 1);
}

}  // namespace
}  // namespace hy
