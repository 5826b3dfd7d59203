// The main window's menus and panels from a fresh start, as the user meets them: the band messages
// of the aspect highlighting panel, the font lists with a stored font that is not installed, the
// settings grid over a coloured or pictured background, the atlas row, the keys of Clone and Save
// Settings, the teacher-settings messages and the About window's layout.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBrowser>

#include <string>
#include <vector>

#include "halcyra/app/ui/about_help.h"
#include "halcyra/app/ui/main_background.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/chartwindows/ui/aspect_highlight_dialog.h"
#include "halcyra/chartwindows/ui/font_select_dialog.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/userfiles/teacher_package.h"
#include "halcyra/userfiles/ui/teacher_windows.h"
#include "halcyra/wheel/font_manager.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

class FullLookAMenusAndPanelsStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    SetBackgroundChoosers({});
    SetTeacherPackageAnswer({});
    if (window_) window_->SkipUnsavedCheck = true;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w != window_.get() && w->isVisible()) w->close();
    }
    QApplication::processEvents();
    test::ProgramRunTest::TearDown();
  }
  MainWindow& Start() {
    StartInstalled();
    window_->resize(1280, 800);
    window_->show();
    QApplication::processEvents();
    return *window_;
  }
  std::vector<std::string> Prompts() const {
    std::vector<std::string> prompts;
    for (const MessageRequest& r : boxes_->shown) prompts.push_back(r.prompt);
    return prompts;
  }
};

// Typing an orb out of order into a band of "By absolute tightness of orb:" gives the messages in
// their own words.
TEST_F(FullLookAMenusAndPanelsStartTest, BandOrbMessagesReadAsTheProgramGivesThem) {
  MainWindow& w = Start();
  w.Action("mnuAspectHighlighting")->trigger();
  QDialog* panel = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (auto* d = dynamic_cast<AspectHighlightDialog*>(top); d && d->isVisible()) panel = d;
  }
  ASSERT_NE(panel, nullptr);
  QApplication::setActiveWindow(panel);
  ASSERT_TRUE(QTest::qWaitForWindowActive(panel, test::kWaitBoundMs));
  panel->findChild<QRadioButton*>("optType5")->click();
  ASSERT_EQ(panel->findChild<QListWidget*>("lstOrbs")->currentRow(), 0);
  auto* orb = panel->findChild<QLineEdit*>("txtOrb");
  const struct {
    int band;
    const char* typed;
    const char* message;
  } cases[] = {{0, "2 30", "Orb must be set to a value less than than the next orb."},
               {1, "0 30", "Orb must be set to a value greater than the previous orb."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    panel->findChild<QListWidget*>("lstOrbs")->setCurrentRow(c.band);
    orb->setFocus(Qt::TabFocusReason);
    orb->selectAll();
    QTest::keyClicks(orb, c.typed);
    boxes_->shown.clear();
    panel->findChild<QPushButton*>("btnAdd")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(boxes_->shown.size(), 1u);
    EXPECT_EQ(boxes_->shown[0].prompt, c.message);
    EXPECT_EQ(boxes_->shown[0].style & 0xF0, kMbIconExclamation);
    EXPECT_EQ(boxes_->shown[0].title, "Halcyra");
  }
}

// A stored font name that no font of the system has selects the first entry of each list, and
// Select then keeps that first font; a name in other letter case with trailing blanks is found.
TEST_F(FullLookAMenusAndPanelsStartTest, AFontNameNotInstalledSelectsTheFirstFontOfTheList) {
  MainWindow& w = Start();
  FontManager().SetScreenFont("No Such Font Anywhere");
  FontManager().SetPrinterFont("Nor This One");
  {
    FontSelectDialog dialog(&w);
    auto* screen = dialog.findChild<QListWidget*>("ScreenFontList");
    auto* printer = dialog.findChild<QListWidget*>("PrinterFontList");
    ASSERT_GT(screen->count(), 3);
    EXPECT_EQ(screen->currentRow(), 0) << screen->currentItem()->text().toStdString();
    EXPECT_EQ(printer->currentRow(), 0) << printer->currentItem()->text().toStdString();
    const std::string first_screen = screen->item(0)->text().toStdString();
    const std::string first_printer = printer->item(0)->text().toStdString();
    dialog.Select();
    EXPECT_EQ(FontManager().ScreenFont(), first_screen);
    EXPECT_EQ(FontManager().PrinterFont(), first_printer);
  }
  FontSelectDialog probe(&w);
  const QString third = probe.findChild<QListWidget*>("ScreenFontList")->item(3)->text();
  FontManager().SetScreenFont(third.toLower().toStdString() + "   ");
  FontSelectDialog dialog(&w);
  auto* screen = dialog.findChild<QListWidget*>("ScreenFontList");
  ASSERT_NE(screen->currentItem(), nullptr);
  EXPECT_EQ(screen->currentItem()->text(), third);
}

// The settings grid keeps the system's face colour and its value colours under a yellow background
// and under a background picture.
TEST_F(FullLookAMenusAndPanelsStartTest, TheSettingsGridKeepsItsFaceColourOverAnyBackground) {
  MainWindow& w = Start();
  QWidget* info = w.findChild<QWidget*>("Info");
  ASSERT_NE(info, nullptr);
  const QColor face = QApplication::palette().color(QPalette::Window);
  // A point inside the last cell of the right column, clear of its short value ("0").
  const auto ground = [info] {
    QApplication::processEvents();
    const QImage image = info->grab().toImage();
    return image.pixelColor(image.width() - 6, image.height() * 13 / 14);
  };
  const auto value_colour = [&w](const char* name) {
    return w.findChild<QLabel*>(name)->palette().color(QPalette::WindowText);
  };
  ASSERT_EQ(ground(), face);

  // Right-click > Background Color... > yellow > OK.
  SetBackgroundChoosers({[](QWidget*, QColor& colour) {
                           colour = QColor(255, 255, 0);
                           return true;
                         },
                         {}});
  w.Background()->ChooseColour();
  EXPECT_EQ(ground(), face) << "the grid took the window's background colour";
  EXPECT_EQ(value_colour("Info1"), QColor(0, 0, 128));
  EXPECT_EQ(value_colour("Info4"), QColor(128, 0, 0));
  EXPECT_EQ(value_colour("Info14"), QColor(128, 0, 128));

  // Background Graphic... > a picture of red and green stripes, tiled.
  QImage stripes(16, 16, QImage::Format_RGB32);
  stripes.fill(Qt::red);
  QPainter(&stripes).fillRect(0, 0, 8, 16, Qt::green);
  const std::string picture = home() + "stripes.png";
  ASSERT_TRUE(stripes.save(QString::fromStdString(picture)));
  SetBackgroundChoosers({{}, [picture](QWidget*, std::string& path) {
                           path = picture;
                           return true;
                         }});
  w.Background()->ChooseGraphic();
  w.Background()->SetTile(true);
  EXPECT_EQ(ground(), face) << "the picture is drawn under the grid";
}

// Clone is Ctrl+O and Save Settings Ctrl+S, and no other command of the main window takes either key.
TEST_F(FullLookAMenusAndPanelsStartTest, CloneIsCtrlOAndSaveSettingsCtrlS) {
  MainWindow& w = Start();
  const struct {
    QKeySequence key;
    const char* item;
  } cases[] = {{QKeySequence(Qt::CTRL | Qt::Key_O), "mnuChartClone"},
               {QKeySequence(Qt::CTRL | Qt::Key_S), "SaveDefaults"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    EXPECT_EQ(w.Action(c.item)->shortcut(), c.key);
    for (QAction* a : w.findChildren<QAction*>()) {
      if (a != w.Action(c.item)) EXPECT_FALSE(a->shortcuts().contains(c.key)) << a->objectName().toStdString();
    }
  }
  // Pressed in the main window, Ctrl+S asks the Save Defaults question.
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w, test::kWaitBoundMs));
  boxes_->answers.push_back(MessageAnswer{2, false});
  QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
  ASSERT_EQ(boxes_->shown.size(), 1u);
  EXPECT_EQ(boxes_->shown[0].title, "Save Defaults");
}

// Load Teacher Settings... says that the teacher settings in use are removed before it unpacks the
// package, also when none were loaded; the message carries the exclamation icon, as Remove's does.
TEST_F(FullLookAMenusAndPanelsStartTest, LoadingTeacherSettingsFirstSaysTheCurrentOnesAreRemoved) {
  MainWindow& w = Start();
  std::string zip, error;
  ASSERT_TRUE(CreateTeacherPackage("Class", {}, zip, error)) << error;
  SetTeacherPackageAnswer([zip](const std::string&) { return zip; });
  boxes_->shown.clear();
  w.Action("UtilLoadTSettings")->trigger();
  ASSERT_TRUE(UseTeacherSettings());
  ASSERT_FALSE(boxes_->shown.empty());
  EXPECT_EQ(boxes_->shown[0].prompt, "The current teacher settings have been removed.");
  EXPECT_EQ(boxes_->shown[0].style & 0xF0, kMbIconExclamation);
  EXPECT_EQ(boxes_->shown[0].title, "Halcyra");

  boxes_->shown.clear();
  w.Action("UtilRemoveTSettings")->trigger();
  EXPECT_FALSE(UseTeacherSettings());
  ASSERT_EQ(boxes_->shown.size(), 1u) << ::testing::PrintToString(Prompts());
  EXPECT_EQ(boxes_->shown[0].prompt, "The current teacher settings have been removed.");
  EXPECT_EQ(boxes_->shown[0].style & 0xF0, kMbIconExclamation);
}

// The About window: the system's name at 0.81 of the window's height, the created line at 0.19,
// the logo 675 by 147 pixels centred across the window, every part inside it.
TEST_F(FullLookAMenusAndPanelsStartTest, TheAboutWindowPlacesItsLinesAtTheirFractions) {
  MainWindow& w = Start();
  AboutWindow about(&w);
  about.show();
  QApplication::processEvents();
  const int height = about.height(), width = about.width();
  auto* system = about.findChild<QLabel*>("lblWindows");
  auto* created = about.findChild<QLabel*>("lblCreated");
  auto* logo = about.findChild<QLabel*>("Image1");
  ASSERT_TRUE(system && created && logo);
  EXPECT_NEAR(system->geometry().top(), 0.81 * height, 1.0);
  EXPECT_NEAR(created->geometry().top(), 0.19 * height, 1.0);
  for (QLabel* line : {system, created}) {
    EXPECT_NEAR(line->geometry().center().x(), width / 2.0, 1.0) << line->objectName().toStdString();
  }
  EXPECT_EQ(logo->size(), QSize(675, 147));
  EXPECT_EQ(logo->pixmap().deviceIndependentSize().toSize(), QSize(675, 147));
  EXPECT_NEAR(logo->geometry().center().x(), width / 2.0, 1.0);
  // Nothing overlaps: created, published, logo, credits, the system's name and OK, top to bottom.
  const std::vector<QWidget*> order = {created, about.findChild<QLabel*>("lblPublished"), logo,
                                       about.findChild<QTextBrowser*>("txtCredits"), system,
                                       about.findChild<QPushButton*>("Command1")};
  for (std::size_t i = 0; i < order.size(); ++i) {
    ASSERT_NE(order[i], nullptr) << i;
    EXPECT_TRUE(about.rect().contains(order[i]->geometry())) << order[i]->objectName().toStdString();
    if (i > 0) EXPECT_LE(order[i - 1]->geometry().bottom(), order[i]->geometry().top()) << order[i]->objectName().toStdString();
  }
}

}  // namespace
}  // namespace hy
