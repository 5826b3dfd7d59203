// The page editor as a user meets it on the shipped single-wheel page: the wheel's "Zodiac" and
// "Force Color" rows offer and take the values 0 to 2, and a drag given up with Escape keeps its
// red outline on the preview while the button is held, then the release moves nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTest>

#include <string>

#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/pages/object_definitions.h"
#include "halcyra/pages/page_layout.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/pages/page_object_class.h"
#include "halcyra/pages/pages_test_fixture.h"
#include "halcyra/pages/rect_class.h"
#include "plattera/page/editor_state.h"
#include "plattera/page/page_sizes.h"
#include "plattera/page/property_catalog.h"
#include "plattera/ui/page_form.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

// Fixture that starts each test from a reset editor with the object definitions loaded.
// CurrentFormat() and Editor() are reached without going through a form, so the reset is repeated
// in TearDown to leave no open page to the next test.
class RowByRowBPageEditorStartTest : public test::PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    ResetEditor();
    WriteObjectDefinitionFiles();
    // A failed assertion here leaves SetUp at once; GoogleTest then skips the test body but still
    // runs TearDown.
    ASSERT_TRUE(ReadObjectDefinitions(FolderPath(kFolderAppDataLocal) + "objects.dfn", PageObjectTypes()));
    ReadListColumnTables();
  }
  void TearDown() override {
    ResetEditor();
    PagesTest::TearDown();
  }
  // The source is uni.pag whatever name is asked for; the argument only picks the destination
  // under home(), so each test edits its own copy. A failed copy is reported, yet the path is
  // still returned.
  std::string CopyOfShipped(const std::string& relative) {
    const std::string path = home() + relative;
    MakeFolderPath(path.substr(0, path.rfind('/') + 1));
    // QFile::copy refuses to overwrite, so an earlier file of that name has to go first.
    QFile::remove(QString::fromStdString(path));
    EXPECT_TRUE(QFile::copy(QString::fromStdString(test::SourceDataDir() + "uni.pag"), QString::fromStdString(path)));
    return path;
  }
  // Delivers the event synchronously, so its effects can be checked on the next line. The held
  // argument is the button state after the event, hence NoButton for a release.
  static void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
  // Object numbers start at 1, which leaves 0 free to mean that no page is open or no object has
  // this class. The first match wins.
  static int ObjectOfClass(int class_id) {
    auto f = CurrentFormat();
    for (int i = 1; f && i <= f->NumObjects(); ++i) {
      if (f->Object(i)->ObjectClassID() == class_id) return i;
    }
    return 0;
  }
  // Pixels of the preview in pure red (the drag outline's colour).
  static int RedPixels(QWidget* preview) {
    // grab() renders the widget afresh, so the count reflects its current state. Only exact (255,
    // 0, 0) counts; blended edge pixels do not.
    const QImage shot = preview->grab().toImage();
    int red = 0;
    for (int y = 0; y < shot.height(); ++y) {
      for (int x = 0; x < shot.width(); ++x) red += shot.pixelColor(x, y) == QColor(255, 0, 0);
    }
    return red;
  }
};

TEST_F(RowByRowBPageEditorStartTest, ZodiacAndForceColorOfferAndTakeZeroToTwo) {
  const std::string path = CopyOfShipped("pages/z.pag");
  PageForm form(ParseEditorCommandLine({path}));
  form.SkipCloseQuestion = true;
  form.resize(1000, 700);
  form.show();
  QApplication::setActiveWindow(&form);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form, test::kWaitBoundMs));
  const int wheel = ObjectOfClass(2);
  // Stops a not-found 0 from being used as an object number.
  ASSERT_GT(wheel, 0);
  auto object = CurrentFormat()->Object(wheel);
  form.ChooseObjectEntry(wheel);
  auto* value = form.findChild<QComboBox*>("cmbProperty");
  ASSERT_TRUE(value);
  for (const char* name : {"Zodiac", "Force Color"}) {
    const int row = form.FindPropertyRow(name);
    if (row <= 0 && std::string(name) == "Zodiac") continue;  // a type without a zodiac of its own
    ASSERT_GT(row, 0) << name;
    // FindPropertyRow counts from 1 and the table from 0, so row 3 is clicked as table row 2.
    emit form.findChild<QTableWidget*>("PropertyList")->cellClicked(row - 1, 1);
    QStringList offered;
    for (int i = 0; i < value->count(); ++i) offered << value->itemText(i);
    EXPECT_EQ(offered.join(' ').toStdString(), "0 1 2") << name;
    value->setFocus();
    // Typing replaces the selection; without it, "2" would join the old text, turning "0" into
    // "02" or "20".
    value->lineEdit()->selectAll();
    QTest::keyClicks(value, "2");
    QTest::keyClick(value, Qt::Key_Return);
    // Reads the page object itself, so a value that changed only in the combo box fails.
    const int stored = std::string(name) == "Zodiac" ? object->Zodiac() : object->ForceLineColor();
    EXPECT_EQ(stored, 2) << name;
    EXPECT_EQ(value->currentText().toStdString(), "2") << name;
  }
}

TEST_F(RowByRowBPageEditorStartTest, EscapeDuringADragKeepsTheOutlineUntilTheRelease) {
  const std::string path = CopyOfShipped("pages/d.pag");
  PageForm form(ParseEditorCommandLine({path}));
  form.SkipCloseQuestion = true;
  form.resize(1000, 700);
  form.show();
  QApplication::setActiveWindow(&form);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form, test::kWaitBoundMs));
  auto format = CurrentFormat();
  const int wheel = ObjectOfClass(2);
  ASSERT_GT(wheel, 0);
  const float x_before = format->Object(wheel)->Origin(1);
  // The geometry list is zero-based: object 1 sits at index 0. A wheel of 0 would wrap to a huge
  // index, which the assertion above prevents.
  const RectClass r = Editor().Geometry.objects[static_cast<std::size_t>(wheel - 1)];
  const QPoint centre(r.CenterX(), r.CenterY());
  QWidget* preview = form.Preview();
  // The page may hold red of its own, so later counts are compared with this one, with a margin of
  // 20 pixels.
  const int red_at_rest = RedPixels(preview);
  Mouse(preview, QEvent::MouseButtonPress, centre, Qt::LeftButton);
  Mouse(preview, QEvent::MouseMove, centre + QPoint(40, 0), Qt::LeftButton);
  EXPECT_GT(RedPixels(preview), red_at_rest + 20) << "the outline is drawn while dragging";
  QTest::keyClick(&form, Qt::Key_Escape);
  // The drag goes on: its outline follows the pointer until the button is released.
  Mouse(preview, QEvent::MouseMove, centre + QPoint(60, 10), Qt::LeftButton);
  EXPECT_GT(RedPixels(preview), red_at_rest + 20) << "the outline is gone after Escape";
  // Released 60 pixels right of the press, so a drag that was still committed would show up as a
  // changed origin.
  Mouse(preview, QEvent::MouseButtonRelease, centre + QPoint(60, 10), Qt::NoButton);
  EXPECT_EQ(format->Object(wheel)->Origin(1), x_before);  // the release commits nothing
  EXPECT_LE(RedPixels(preview), red_at_rest);
}

}  // namespace
}  // namespace hy
