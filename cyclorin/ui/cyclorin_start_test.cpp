// Cyclorin as a user meets it: started without a design it shows the default one; started with
// the full path of a shipped design it opens it, saves it unchanged byte for byte, takes a circle
// and a chart added with the mouse, a colour and a font size from the property grid, a circle
// dragged, and saves it under a name for two charts that the main program reads back as it was
// edited and draws. A damaged file gives "Open Error" and the default design, the file untouched.
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>
#include <QFileDialog>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <cmath>
#include <cstdlib>
#include <sys/stat.h>
#include <vector>

#include "cyclorin/design/design_files.h"
#include "cyclorin/design/editor_tables.h"
#include "cyclorin/design/wheel_preview.h"
#include "cyclorin/ui/wheel_widgets.h"
#include "cyclorin/ui/wheel_window.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/wheel/design_checks.h"
#include "halcyra/wheel/wheel_test_fixture.h"
#include "halcyra/wheel/zodiac_ring.h"
#include "platform/file_io.h"
#include "platform/message_backend.h"
#include "plattera/editor/editor_shared.h"
#include "tests/file_permissions.h"
#include "tests/text_places.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

class CyclorinStartTest : public test::WheelTest {
 protected:
  void SetUp() override {
    WheelTest::SetUp();
    ResetWheelEditor();
    InitEditorGlobals("cyclorin.html");
    InitWheelEditorGlobals();
  }
  void TearDown() override {
    SetWheelFileAsker({});
    SetWheelColourAsker({});
    ResetWheelEditor();
    WheelTest::TearDown();
  }
  // A click (press and release) on the preview at distance r to the right of its centre.
  static void ClickPreview(WheelWindow& w, double r, Qt::MouseButtons held = Qt::LeftButton) {
    Mouse(w, QEvent::MouseButtonPress, r, held);
    Mouse(w, QEvent::MouseButtonRelease, r, Qt::NoButton);
  }
  static void Mouse(WheelWindow& w, QEvent::Type type, double r, Qt::MouseButtons held) {
    QWidget* p = w.Preview();
    const QPointF at(p->width() / 2.0 + r, p->height() / 2.0);
    QMouseEvent e(type, at, p->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(p, &e);
  }
  static void Shot(QWidget& w, const char* name) {
    if (const char* dir = std::getenv("HY_SCREENSHOT_DIR")) {
      QApplication::processEvents();
      w.grab().save(QString(dir) + "/" + name);
    }
  }
  bool Shown(const std::string& title) const {
    for (const MessageRequest& m : const_cast<CyclorinStartTest*>(this)->messages().shown) {
      if (m.title == title) return true;
    }
    return false;
  }
  static WheelDesignRecord& Design() { return WheelEditor().CurrentDesign; }
};

TEST_F(CyclorinStartTest, WithoutADesignTheDefaultOneIsShownAndACircleCanBeDragged) {
  WheelWindow w("");
  w.SkipCloseQuestion = true;
  w.resize(900, 640);
  w.show();
  QApplication::processEvents();
  EXPECT_EQ(w.windowTitle().toStdString(), "Cyclorin - New Wheel");
  // The desktop's standard keys, as in the main program and the page-layout editor.
  for (const auto& [name, key] : {std::pair{"mnuFileSave", "Ctrl+S"}, std::pair{"mnuFileSaveAs", "Ctrl+Shift+S"},
                                  std::pair{"mnuExit", "Ctrl+Q"}, std::pair{"mnuFileOpen", "Ctrl+O"}}) {
    QAction* a = w.findChild<QAction*>(name);
    ASSERT_TRUE(a) << name;
    EXPECT_EQ(a->shortcut(), QKeySequence(key)) << name;
  }
  EXPECT_EQ(w.findChild<QLabel*>("lblDesc")->text().toStdString(), "Simple Wheel with Zodiac Ring");
  EXPECT_EQ(w.findChild<QLabel*>("lblWheelType")->text().toStdString(), "Single Wheel");
  EXPECT_EQ(w.ObjectText(0), "General Properties");
  EXPECT_GE(w.FindObject(" - Chart 1 Extra Ring Points"), 0);
  EXPECT_GE(w.FindObject("Chart 1 Zodiac/Dial (1)"), 0);
  EXPECT_EQ(w.PropertyTable().Row(1).Name, "House Anchor Chart");
  // The preview's radius follows its picture.
  const QWidget* preview = w.Preview();
  EXPECT_EQ(Design().DesignRadius, PreviewScaleFor(preview->width(), preview->height()).Radius);
  Shot(w, "cyclorin_new_wheel.png");
  w.resize(640, 500);
  w.ChooseObject(w.FindObject("Chart 1 Planets"));
  QApplication::processEvents();
  EXPECT_EQ(Design().DesignRadius, PreviewScaleFor(preview->width(), preview->height()).Radius);
  Shot(w, "cyclorin_small.png");
  w.ChooseObject(0);

  // Circle 2 dragged outwards stops one pixel inside circle 1.
  const double R = Design().DesignRadius;
  Mouse(w, QEvent::MouseButtonPress, 0.9 * R, Qt::LeftButton);
  EXPECT_EQ(w.SelectedCircle(), 2);
  EXPECT_EQ(w.PropertyTable().Row(1).Name, "Radius");
  Mouse(w, QEvent::MouseMove, 1.3 * R, Qt::LeftButton);
  Mouse(w, QEvent::MouseButtonRelease, 1.3 * R, Qt::NoButton);
  EXPECT_NEAR(Design().Radius[1], std::round((R - 1) / R * 1000) / 1000, 1e-6);
  EXPECT_EQ(w.SelectedCircle(), 0);
  EXPECT_TRUE(DesignChanged(WheelEditor()));
  // Delete in the object list deletes the chosen circle; its rings follow.
  w.ChooseObject(w.FindObject("Circle 4"));
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(w.findChild<QComboBox*>("cmbObjects"), &del);
  EXPECT_EQ(Design().NumCircles, 4);
  EXPECT_EQ(Design().HouseNumbers[0].InnerCircle, 4);
  EXPECT_EQ(w.findChild<QLabel*>("lblCircles")->text().toStdString(), "4");
  // Nothing but a redraw is no change.
  WheelEditor().SavedDesign = Design();
  w.RedrawPreview();
  EXPECT_FALSE(DesignChanged(WheelEditor()));
}

TEST_F(CyclorinStartTest, AShippedDesignIsOpenedEditedSavedAndReadBackByTheMainProgram) {
  MakeFolderPath(FolderPath(kFolderWheelsDials));
  EnsureUserFile("uni2.wh1", kFolderWheelsDials);
  const std::string original = ReadFile(DesignFolderFile("uni2.wh1"));
  ASSERT_EQ(original.size(), kWheelDesignSize);
  const std::string path = WriteFile("my designs/Uni2.wh1", original);

  WheelWindow w(path);
  w.resize(900, 640);
  w.show();
  QApplication::processEvents();
  ASSERT_EQ(WheelEditor().DesignFileName, path);
  EXPECT_EQ(w.windowTitle().toStdString().rfind("Cyclorin - ", 0), 0u);
  EXPECT_TRUE(w.windowTitle().endsWith("/Uni2.wh1")) << w.windowTitle().toStdString();  // as the file is named

  // Saved unchanged: the same 2964 bytes.
  w.SaveCommand();
  EXPECT_TRUE(Shown("File Saved"));
  EXPECT_EQ(ReadFile(path), original);

  // A circle added halfway between circles 2 and 3.
  const double R = Design().DesignRadius;
  const int circles = Design().NumCircles;
  const double between = (Design().Radius[1] + Design().Radius[2]) / 2;
  w.Action("mnuNewCircle")->trigger();
  ClickPreview(w, between * R);
  ASSERT_EQ(Design().NumCircles, circles + 1);
  EXPECT_NEAR(Design().Radius[2], between, 0.003);
  // A click on a circle refuses to add one there.
  messages().shown.clear();
  w.Action("mnuNewCircle")->trigger();
  ClickPreview(w, Design().Radius[2] * R);
  EXPECT_EQ(Design().NumCircles, circles + 1);
  EXPECT_TRUE(Shown("Add a Circle"));

  // A chart added between the new circle and circle 2.
  const int charts = Design().NumCharts;
  w.Action("mnuAddChart")->trigger();
  ClickPreview(w, (Design().Radius[1] + Design().Radius[2]) / 2 * R);
  ASSERT_EQ(Design().NumCharts, charts + 1);
  EXPECT_EQ(w.findChild<QLabel*>("lblCharts")->text().toInt(), charts + 1);

  // Circle 1's line red, chart 1's planet glyphs typed as 10 points.
  w.ChooseObject(w.FindObject("Circle 1"));
  w.SelectPropertyRow(w.FindPropertyRow("LineColor"));
  w.ChoosePropertyValue("Red");
  EXPECT_EQ(Design().LineColor[0], 0x0000FF);
  EXPECT_TRUE(w.RedrawTimer()->isActive());
  w.ChooseObject(w.FindObject("Chart 1 Planets"));
  w.SelectPropertyRow(w.FindPropertyRow("Glyphs FontSize"));
  w.TypePropertyValue("10");
  EXPECT_FLOAT_EQ(Design().Planets[0].GlyphsFontSize, 11.25f);
  Shot(w, "cyclorin_edited.png");

  // Closing asks first; Cancel keeps the window.
  messages().QueueAnswer(kIdCancel);
  QCloseEvent close;
  QApplication::sendEvent(&w, &close);
  EXPECT_FALSE(close.isAccepted());
  EXPECT_TRUE(Shown("Save Changes?"));

  // Two charts now: File > Save asks for a name for them.
  const std::string saved = home() + "my designs/Mine.wh" + std::to_string(charts + 1);
  std::string proposed = "unset";
  SetWheelFileAsker([&](bool save, const std::string& offered, std::string& chosen) {
    EXPECT_TRUE(save);
    proposed = offered;
    chosen = saved;
    return true;
  });
  w.SaveCommand();
  EXPECT_EQ(proposed, "");
  ASSERT_EQ(WheelEditor().DesignFileName, saved);
  EXPECT_FALSE(DesignChanged(WheelEditor()));
  EXPECT_EQ(ReadFile(path), original);

  // The main program reads the same fields back, needs no repair, and draws it.
  bool repaired = true;
  auto read = ReadWheelDesignFile(saved, true, &repaired);
  ASSERT_TRUE(read);
  EXPECT_FALSE(repaired);
  EXPECT_FALSE(DesignsDiffer(*read, WheelEditor().SavedDesign));
  EXPECT_EQ(read->NumCircles, circles + 1);
  EXPECT_EQ(read->NumCharts, charts + 1);
  EXPECT_EQ(read->LineColor[0], 0x0000FF);
  QImage image(400, 400, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter p(&image);
    const WheelProjector wheel(QPointF(200, 200), 190, 0);
    DrawDesignCircles(p, *read, wheel);
    DrawZodiacRing(p, *read, wheel);
  }
  const QColor edge = image.pixelColor(200 - 190, 200);
  EXPECT_GT(edge.red(), 150) << "circle 1 is drawn red";
  w.SkipCloseQuestion = true;
}

TEST_F(CyclorinStartTest, ADamagedFileGivesOpenErrorAndTheDefaultDesign) {
  MakeFolderPath(FolderPath(kFolderWheelsDials));
  EnsureUserFile("uni2.wh1", kFolderWheelsDials);
  const std::string bytes = ReadFile(DesignFolderFile("uni2.wh1")) + "x";
  const std::string path = WriteFile("long.wh1", bytes);
  WheelWindow w(path);
  w.SkipCloseQuestion = true;
  EXPECT_TRUE(Shown("Open Error"));
  EXPECT_TRUE(WheelEditor().DesignFileName.empty());
  EXPECT_EQ(w.windowTitle().toStdString(), "Cyclorin - New Wheel");
  EXPECT_EQ(Design().NumCircles, 5);
  // Save now asks for a name: the damaged file is never written over.
  SetWheelFileAsker([](bool, const std::string&, std::string&) { return false; });
  w.SaveCommand();
  EXPECT_EQ(ReadFile(path), bytes);
  // A bare name is found in the wheels and dials folder whatever its letter case.
  WheelWindow named("UNI2.WH1");
  named.SkipCloseQuestion = true;
  EXPECT_EQ(WheelEditor().DesignFileName, DesignFolderFile("uni2.wh1"));
}

// A design saved where no file can be made (a folder the user may not write in, a system folder)
// is a file that cannot be opened: the box names the path under "Open Error" and nothing is made.
// "Save Error" is kept for a write that fails once the file is open (here a full disk).
TEST_F(CyclorinStartTest, ASaveWhereNoFileCanBeMadeIsAnOpenError) {
  const std::string closed = home() + "closed/";
  MakeFolderPath(closed);
  ASSERT_EQ(::chmod(closed.c_str(), 0555), 0);
  struct Case {
    std::string path;
    bool full_disk;
    const char* title;
  };
  const Case cases[] = {{closed + "mine.wh1", false, "Open Error"},
                        {"/sys/mine.wh1", false, "Open Error"},
                        {home() + "mine.wh1", true, "Save Error"}};
  WheelWindow w("");
  w.SkipCloseQuestion = true;
  w.show();
  for (const Case& c : cases) {
    SetWheelFileAsker([&c](bool, const std::string&, std::string& chosen) {
      chosen = c.path;
      return true;
    });
    messages().shown.clear();
    {
      test::HeldToFilePermissions held;
      if (c.full_disk) SimulateWriteFailureAfter(0);
      w.SaveAsCommand();
      SimulateWriteFailureAfter(-1);
    }
    std::vector<std::string> titles;
    for (const MessageRequest& m : messages().shown) titles.push_back(m.title);
    ASSERT_FALSE(titles.empty()) << c.path;
    EXPECT_EQ(titles.front(), c.title) << c.path;
    EXPECT_FALSE(Shown(c.full_disk ? "Open Error" : "Save Error")) << c.path;
    if (!c.full_disk) EXPECT_EQ(messages().shown.front().prompt, c.path);
    EXPECT_FALSE(Shown("File Saved")) << c.path;
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(c.path))) << c.path;
    EXPECT_EQ(WheelEditor().DesignFileName, c.path);
  }
  ::chmod(closed.c_str(), 0755);
}

// A design file that may not be read is a file that cannot be opened: its path under "Open Error"
// and no more (a permission has no file error message), the design in the window kept.
TEST_F(CyclorinStartTest, ADesignThatMayNotBeReadIsAnOpenError) {
  MakeFolderPath(FolderPath(kFolderWheelsDials));
  EnsureUserFile("uni2.wh1", kFolderWheelsDials);
  const std::string path = WriteFile("locked.wh1", ReadFile(DesignFolderFile("uni2.wh1")));
  ASSERT_EQ(::chmod(path.c_str(), 0), 0);
  WheelWindow w("");
  w.SkipCloseQuestion = true;
  Design().NumCircles = 4;
  messages().shown.clear();
  {
    test::HeldToFilePermissions held;
    w.OpenWheelFile(path);
  }
  ::chmod(path.c_str(), 0644);
  std::vector<std::string> boxes;
  for (const MessageRequest& m : messages().shown) boxes.push_back(m.title + ": " + m.prompt);
  EXPECT_EQ(boxes, std::vector<std::string>{"Open Error: " + path});
  EXPECT_EQ(Design().NumCircles, 4);
}

// "Ruler Abbr - Vertical" on a ring of signs names each sign's ruler from the first rulership set
// of rulers2.fil; on a ring of decanates, each decanate's ruler.
TEST_F(CyclorinStartTest, RulerLabelsNameTheRulerOfEachDivision) {
  WheelWindow w("");
  w.SkipCloseQuestion = true;
  w.resize(900, 640);
  w.show();
  QApplication::processEvents();
  w.ChooseObject(w.FindObject("Chart 1 Zodiac/Dial (1)"));
  w.SelectPropertyRow(w.FindPropertyRow("Glyph Type"));
  w.ChoosePropertyValue("Ruler Abbr - Vertical");
  ASSERT_EQ(Design().Zodiac(1, 1).GlyphType, 10);
  QStringList abbreviations;
  for (int p = 1; p <= 35; ++p) abbreviations << QString::fromStdString(PointAbbreviations(p)).trimmed();
  const std::pair<const char*, const char*> cases[] = {
      {"30", "Mar Ven Mer Mon Sun Mer Ven Plu Jup Sat Ura Nep"},
      {"10", "Mar Sun Ven Mer Mon Sat Jup Mar Sun Ven Mer Mon Sat Jup Mar Sun Ven Mer "
             "Mon Sat Jup Mar Sun Ven Mer Mon Sat Jup Mar Sun Ven Mer Mon Sat Jup Mar"}};
  for (const auto& [interval, rulers] : cases) {
    w.SelectPropertyRow(w.FindPropertyRow("Division Interval"));
    w.TypePropertyValue(interval);
    ASSERT_EQ(Design().Zodiac(1, 1).DivisionInterval, std::atoi(interval));
    const QWidget* preview = w.Preview();
    test::TextPlaces device(preview->size());
    {
      QPainter painter(&device);
      DrawWheelPreview(painter, Design(), preview->width(), preview->height());
    }
    QStringList shown;
    for (const test::TextPlaces::Text& t : device.Texts) {
      if (abbreviations.contains(t.Words.trimmed())) shown << t.Words.trimmed();
    }
    EXPECT_EQ(shown.join(' ').toStdString(), rulers) << "Division Interval " << interval;
  }
  Shot(w, "cyclorin_sign_rulers.png");
}

// In a fresh home, before anything made the user's Wheels & Dials folder, the save and open
// dialogs open in that folder (made for them), never in the folder the program was started from.
class SecondLookWheelDialogFolderStartTest : public CyclorinStartTest {};

TEST_F(SecondLookWheelDialogFolderStartTest, TheDialogsOpenInTheWheelsAndDialsFolder) {
  std::string folder = FolderPath(kFolderWheelsDials);
  if (folder.back() != '/') folder += '/';
  QDir(QString::fromStdString(folder)).removeRecursively();
  ASSERT_FALSE(QDir(QString::fromStdString(folder)).exists());
  WheelWindow w("");
  w.SkipCloseQuestion = true;
  w.show();
  std::vector<QString> opened_in;
  // Each dialog is looked at once it is shown, and closed (whatever it is, so that none stays open).
  auto look = [&opened_in] {
    QTimer::singleShot(0, [&opened_in] {
      test::WaitFor([] { return QApplication::activeModalWidget() != nullptr; });
      QWidget* modal = QApplication::activeModalWidget();
      auto* file_dialog = qobject_cast<QFileDialog*>(modal);
      opened_in.push_back(file_dialog ? file_dialog->directory().absolutePath() + "/" : QString("(no file dialog)"));
      if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    });
  };
  look();
  w.SaveAsCommand();
  look();
  w.OpenCommand();
  ASSERT_EQ(opened_in.size(), 2u);
  for (const QString& in : opened_in) EXPECT_EQ(in.toStdString(), folder);
}

}  // namespace
}  // namespace hy
