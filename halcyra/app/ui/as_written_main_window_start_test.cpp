// The main window as its user meets it from a fresh start: the first start that keeps London (the
// planet bar's times then in London's zone), the toolbar after Edit Toolbar > Save with no chart
// yet, the chart preview after a colour scheme change, the firdaria interpretations written under
// the user-files folder, and the page browser finding a page saved while it is open.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <string>

#include "tests/wait_for.h"
#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/main_bars.h"
#include "halcyra/foundation/ui/balloon_tip.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/entry/atlas_binding.h"
#include "halcyra/entry/remembered_places.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/ui/url_opener.h"
#include "halcyra/pages/page_catalog.h"
#include "halcyra/pages/ui/page_browser.h"
#include "halcyra/prefs/ui/colour_scheme_dialog.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/reports/ui/report_view.h"
#include "platform/atlas/atlas_fixture.h"
#include "platform/system_zone.h"

namespace hy {
namespace {

// Starts the whole program inside the test process, works it through its menu actions and checks
// what a user would see: tool tips, message boxes, preview pixels and written files. SetUp
// replaces the URL opener, so a file the program would open is recorded in opened_ instead. Tests
// call Start() first, which fills window_, and then CastLondon() where a chart is needed. The
// first-start test starts the program itself, because its atlas, zone and dialog answers must be
// in place beforehand. Actions that open a modal window go through AnswerModal, which answers from
// a timer while the action is still running.
class AsWrittenMainWindowStartTest : public test::ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    // The opener keeps a pointer to this fixture, so TearDown has to replace it before the fixture
    // is gone. Returning true tells the program that the file was opened.
    SetUrlOpener([this](const QUrl& url) {
      opened_.push_back(url.toLocalFile().toStdString());
      return true;
    });
  }
  // The zone and the atlas binding outlive a single test, so they are put back whether or not the
  // test changed them; otherwise a later test could start with London's zone or the fixture atlas.
  void TearDown() override {
    if (ReportViewExists()) DestroyReportView();
    SetUrlOpener({});
    SetSystemTimeZoneId("Australia/Adelaide");
    ResetAtlasBindingForTests();
    ResetPageBrowserState();
    ProgramRunTest::TearDown();
    InstalledMainWindowCommands() = {};
  }
  // Runs a nested event loop for the given time, so that timers and queued events are served while
  // the test waits. A plain sleep would hold them up.
  static void RunLoop(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
  }
  // Runs `action`; the first modal window it opens is handed to `answer` (which must close it).
  static void AnswerModal(const std::function<void(QWidget*)>& answer, const std::function<void()>& action) {
    // A modal window keeps `action` from returning until it closes, so the answer has to come from
    // a timer that the window's own event loop serves. If no modal window opens, `answer` is never
    // called and nothing here reports it; the caller's own checks must show that.
    QTimer poll;
    bool answered = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (answered) return;
      if (QWidget* modal = QApplication::activeModalWidget()) {
        // Set before the call, because an answer may process events itself, as the page browser's
        // does; the timer would then fire again and answer the same window twice.
        answered = true;
        answer(modal);
      }
    });
    poll.start(5);
    action();
    poll.stop();
  }
  void Start() {
    InstallFeatures();
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    ASSERT_TRUE(window_) << stop;
  }
  // Needs a started program with an empty chart list: the count is checked to be exactly 1 after
  // the cast.
  void CastLondon() {
    test::CastThroughChartNew(*window_, {"London 2000", "1 Jan 2000", "12:00", "GMT 0:00"});
    ASSERT_EQ(window_->GetChartCount(), 1);
  }
  // Local paths handed to the URL opener, in the order they came.
  std::vector<std::string> opened_;
};

TEST_F(AsWrittenMainWindowStartTest, AFirstStartThatKeepsLondonGivesThePlanetBarsTimesInLondonsZone) {
  std::string error;
  const std::string& atlas = atlas::SharedFixtureAtlas(&error);
  ASSERT_FALSE(atlas.empty()) << error;
  // The atlas, the system zone and the dialog runner are all set before the program starts, since
  // the start-up and its place question rely on them.
  ResetAtlasBindingForTests(atlas);
  SetSystemTimeZoneId("Europe/London");
  int asked = 0;
  // Stands in for running a dialog: the place question is answered by clicking its button
  // directly, and a dialog of another name gets 0 without being shown.
  SetAtlasModalRunner([&](QDialog& dialog) {
    if (dialog.objectName() != "FirstRunPlace") return 0;
    ++asked;
    dialog.findChild<QPushButton*>("KeepPlace")->click();
    return dialog.result();
  });
  InstallFeatures();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, true);
  ASSERT_TRUE(window_) << stop;
  // Gives work that start-up left to timers time to run; the question count and the default place
  // are read only after it.
  RunLoop(1800);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(TrimBlanks(DefaultPlace().Place), "London");
  // Every time of the bar's tool tips is London's (the shipped place was Adelaide).
  MainBars& bars = *window_->Bars();
  for (QLabel* panel : {bars.Phases(), bars.Eclipses(), bars.PanelPlanet(3), bars.PanelPlanet(1)}) {
    const BalloonTip* tip = bars.TipOf(panel);
    ASSERT_NE(tip, nullptr);
    const QString text = tip->Title() + "\n" + tip->TipText();
    // Both names are accepted because the bar shows times around the day of the run, which may
    // fall in London's winter or summer time. ACST and ACDT are the Adelaide pair.
    EXPECT_TRUE(text.contains("(GMT)") || text.contains("(BST)")) << text.toStdString();
    EXPECT_FALSE(text.contains("ACST") || text.contains("ACDT")) << text.toStdString();
  }
}

TEST_F(AsWrittenMainWindowStartTest, WithNoChartTheToolbarSavedInItsEditorStillSaysAChartIsNeeded) {
  Start();
  MainWindow& w = *window_;
  MainBars& bars = *w.Bars();
  // The editor is confirmed with nothing changed, so the save alone is what the buttons below have
  // to survive.
  AnswerModal([](QWidget* editor) { editor->findChild<QPushButton*>("btnOK")->click(); },
              [&] { w.Action("mnuToolbar")->trigger(); });
  // Progressed, Returns, Reports and Calendar stay clickable and say why they cannot run.
  for (int id : {3, 4, 14, 46}) {
    QAction* button = bars.Button(id);
    ASSERT_TRUE(button) << id;
    EXPECT_TRUE(button->isEnabled()) << id;
    // Emptied before each press, so the count of 1 belongs to this button alone and not to the one
    // before it.
    boxes_->shown.clear();
    button->trigger();
    ASSERT_EQ(boxes_->shown.size(), 1u) << id;
    EXPECT_NE(boxes_->shown[0].prompt.find("You must have at least one calculated chart before you can use this "
                                           "button."),
              std::string::npos)
        << id;
  }
  // The menu texts of the news service and the View keys.
  EXPECT_EQ(w.Action("mnuPrefView4")->text(), "View Vantor Latest");
  EXPECT_EQ(w.Action("mnuVantor")->text(), "&Vantor...");
  EXPECT_EQ(w.Action("mnuVantorOptions")->text(), "Vantor &Options...");
  EXPECT_EQ(w.Action("ViewChGr")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
  EXPECT_EQ(w.Action("ViewGrid")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
  EXPECT_EQ(w.Action("ViewPage")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F6));
  // Ashtkoot compatibility needs charts, as every report does.
  EXPECT_FALSE(w.Action("mnuAshtkoot")->isEnabled());
  // Birthday reminders with none stored: the message with its Help button.
  boxes_->shown.clear();
  w.Action("UtilBirthdays")->trigger();
  ASSERT_EQ(boxes_->shown.size(), 1u);
  EXPECT_EQ(boxes_->shown[0].prompt,
            "There are currently no birthday reminders.\r\n\r\nUse the Help button to find out how to add reminders to "
            "the list.");
  // Only this one bit is tested, so the box may carry other style bits as well.
  EXPECT_NE(boxes_->shown[0].style & 16384, 0);

  CastLondon();
  // The same action was disabled above; casting the chart in the running window must enable it
  // without a restart.
  EXPECT_TRUE(w.Action("mnuAshtkoot")->isEnabled());
  boxes_->shown.clear();
  w.Action("mnuChartBirthday")->trigger();
  ASSERT_EQ(boxes_->shown.size(), 1u);
  EXPECT_EQ(boxes_->shown[0].prompt,
            "You have added 1 charts to the birthday reminders list.\r\n\r\nUse the Help button to find out how to view "
            "the reminders list.");
  EXPECT_NE(boxes_->shown[0].style & 16384, 0);
}

TEST_F(AsWrittenMainWindowStartTest, TheChartPreviewIsDrawnAgainAfterAColourSchemeChange) {
  Start();
  MainWindow& w = *window_;
  w.resize(1040, 760);
  w.show();
  CastLondon();
  // Lets pending layout and painting finish before the first picture is taken. Otherwise the two
  // pictures could differ for a reason other than the colours.
  QApplication::processEvents();
  const QImage before = w.PreviewWheel()->grab().toImage();
  AnswerModal(
      [](QWidget* modal) {
        auto* dialog = dynamic_cast<ColourSchemeDialog*>(modal);
        ASSERT_TRUE(dialog);
        auto* schemes = dialog->findChild<QComboBox*>("cmbScheme");
        ASSERT_TRUE(schemes && schemes->count() >= 2);
        // Picks a scheme that is not the current one: index 0 gives 1, and anything else gives 0.
        // Both exist because at least two entries were asserted, and choosing the current scheme
        // again would leave nothing to compare.
        const int other = schemes->currentIndex() == 0 ? 1 : 0;
        dialog->ChooseScheme(schemes->itemText(other).toStdString());
        dialog->Ok();
      },
      [&] { w.Action("ColorsScheme")->trigger(); });
  QApplication::processEvents();
  const QImage after = w.PreviewWheel()->grab().toImage();
  EXPECT_NE(before, after) << "the preview still shows the old colours";
}

// On an 800x600 screen the preview is small: the chart's caption lines in its corner stand clear of
// the wheel, which takes the largest place left (no coloured ink of the wheel under the caption).
TEST_F(AsWrittenMainWindowStartTest, TheChartPreviewKeepsItsCaptionClearOfTheWheelOnASmallScreen) {
  Start();
  MainWindow& w = *window_;
  for (const QSize window_size : {QSize(800, 560), QSize(1040, 760)}) {
    w.resize(window_size);
    w.show();
    // The chart is cast on the first pass only; the second size reuses it, as CastLondon expects
    // to make the first chart.
    if (w.GetChartCount() == 0) CastLondon();
    QApplication::processEvents();
    w.SetPreviewOption(0);
    QApplication::processEvents();
    const std::string name = std::to_string(window_size.width()) + "x" + std::to_string(window_size.height());
    const QImage picture = w.PreviewWheel()->grab().toImage();
    test::Screenshot(*w.PreviewWheel(), ("preview-caption-" + name + ".png").c_str());
    const QRect caption = w.PreviewCaptionRect();
    const QRect square = w.PreviewWheelSquare();
    ASSERT_FALSE(caption.isEmpty()) << name;
    ASSERT_FALSE(square.isEmpty()) << name;
    // The wheel must take at least six tenths of the picture's shorter side: in a picture of
    // 300x200 the square has to be 120 or wider. Without this, shrinking the wheel would be an
    // easy way to clear the caption.
    EXPECT_GE(square.width(), std::min(picture.width(), picture.height()) * 0.6) << name << ": the wheel got small";
    // Counts pixels with a saturation above 80 on Qt's scale of 0 to 255. Black, white and grey
    // have saturation 0, so plain caption text does not count, while a single strongly coloured
    // pixel fails the test. QRect's right and bottom are inclusive, hence the limits of width - 1
    // and height - 1.
    int coloured = 0;
    for (int y = caption.top(); y <= std::min(caption.bottom(), picture.height() - 1); ++y)
      for (int x = caption.left(); x <= std::min(caption.right(), picture.width() - 1); ++x)
        coloured += QColor(picture.pixel(x, y)).saturation() > 80;
    EXPECT_EQ(coloured, 0) << name << ": the wheel's ink under the caption in a picture of " << picture.width() << "x"
                           << picture.height();
  }
}

TEST_F(AsWrittenMainWindowStartTest, FirdariaInterpretationsAreWrittenUnderTheUserFilesFolder) {
  Start();
  MainWindow& w = *window_;
  CastLondon();
  w.Action("ReportCurrent")->trigger();
  ASSERT_TRUE(ReportViewExists());
  ReportView& view = TheReportView();
  view.resize(1100, 760);
  view.show();
  QApplication::processEvents();
  // Reports first: the firdaria button is not among their controls.
  auto* firdaria = view.findChild<QPushButton*>("btnFirdaria");
  ASSERT_TRUE(firdaria);
  // isVisibleTo asks whether the button would show whenever the view does, so the result does not
  // depend on the view being on screen.
  EXPECT_FALSE(firdaria->isVisibleTo(&view));
  auto* tabs = view.findChild<QTabWidget*>("TabStrip1");
  tabs->setCurrentIndex(1);
  auto* list = view.findChild<QListWidget*>("lstPageObjects");
  int row = -1;
  // The row is found by its text, so the test does not depend on the list's order; row stays -1 if
  // the entry is missing, and the assertion below stops the test.
  for (int i = 0; i < list->count(); ++i) {
    if (list->item(i)->text() == "Firdaria") row = i;
  }
  ASSERT_GE(row, 0);
  list->setCurrentRow(row);
  QApplication::processEvents();
  ASSERT_TRUE(firdaria->isVisibleTo(&view));
  // Interps... > Interps for prev/cur/next.
  test::WhenReady([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }, [] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    QAction* item = menu->findChild<QAction*>("mnuFirdaria1");
    ASSERT_TRUE(item);
    // The item is looked up first, then the menu is closed, and only then is the command run, so
    // that the popup no longer holds the input while it works.
    menu->close();
    item->trigger();
  });
  // The menu's answer is arranged before this click, because the click may not return until the
  // popup has closed.
  firdaria->click();
  QApplication::processEvents();
  ASSERT_EQ(opened_.size(), 1u);
  const QFileInfo written(QString::fromStdString(opened_[0]));
  EXPECT_TRUE(written.isAbsolute());
  EXPECT_TRUE(written.exists());
  EXPECT_EQ(written.fileName().left(8), "firdaria");
  // Searching backwards from position 0 can match only at the start, so this checks that the path
  // begins with the user-files folder.
  EXPECT_EQ(opened_[0].rfind(FolderPath(kFolderUserFiles), 0), 0u) << opened_[0];
  // Back to the reports: the button goes again.
  tabs->setCurrentIndex(0);
  QApplication::processEvents();
  EXPECT_FALSE(firdaria->isVisibleTo(&view));
}

TEST_F(AsWrittenMainWindowStartTest, ThePageBrowserFindsAPageSavedWhileItIsOpenAndARightClickSelectsNothing) {
  Start();
  MainWindow& w = *window_;
  w.show();
  CastLondon();
  // Each flag starts at the value that fails its check at the end, as does the "unset" text. If
  // the browser never opens, or an assertion leaves the answer early, the test cannot pass by
  // accident.
  bool found_after_return = false, found_before = true, right_click_selected = true;
  std::string result_after_right_click = "unset";
  AnswerModal(
      [&](QWidget* modal) {
        auto* browser = dynamic_cast<PageBrowser*>(modal);
        ASSERT_TRUE(browser);
        QApplication::processEvents();
        PageCatalog& catalog = *PageBrowserStatus().Catalog;
        // A page saved elsewhere (in the page-layout editor) while the browser is open.
        const std::string saved = FolderPath(kFolderPages) + "Saved Elsewhere.pag";
        // QFile::copy refuses to overwrite, so success also shows that the page was not in the
        // folder before.
        ASSERT_TRUE(QFile::copy(QString::fromStdString(FolderPath(kFolderProgram) + "uni.pag"),
                                QString::fromStdString(saved)));
        // Looked up before the browser loses activation, to show that the catalogue does not know
        // the page yet.
        found_before = catalog.LookupPage("Saved Elsewhere", kFolderPages) > 0;
        // The user goes to another window and comes back.
        {
          // Opening and closing a second window takes activation from the browser and gives it
          // back. Its scope ends first, so it is destroyed before the browser is activated again.
          QDialog other(browser);
          other.setModal(true);
          other.show();
          other.activateWindow();
          QApplication::processEvents();
          other.close();
        }
        browser->activateWindow();
        QApplication::processEvents();
        found_after_return = catalog.LookupPage("Saved Elsewhere", kFolderPages) > 0;
        // A right-button press on a thumbnail opens the menu and selects nothing.
        browser->SelectItem(0);
        // Cleared after the selection is reset, so any text found later was put there by the
        // right-button press.
        PageBrowserStatus().Result.clear();
        int x = -1, y = -1;
        // Tries points 4 pixels apart in a 400x400 area, row by row, until one lies on a
        // selectable item. The break leaves only the inner loop; the x < 0 condition ends the
        // outer one.
        for (int yy = 0; yy < 400 && x < 0; yy += 4) {
          for (int xx = 0; xx < 400; xx += 4) {
            if (browser->ItemAtPoint(xx, yy) > 0 && browser->CanSelectItem(browser->ItemAtPoint(xx, yy))) {
              x = xx;
              y = yy;
              break;
            }
          }
        }
        ASSERT_GE(x, 0) << "no thumbnail to press on";
        browser->ThumbnailPress(x, y, Qt::RightButton, Qt::NoModifier, browser->mapToGlobal(QPoint(x, y)));
        QApplication::processEvents();
        // The selection and result are copied out before reject() closes the browser, so closing
        // it cannot affect what is checked.
        right_click_selected = browser->SelectedPage() != 0;
        result_after_right_click = PageBrowserStatus().Result;
        // The context menu is closed before the browser, so no popup is left open when the
        // browser's modal run ends.
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        browser->reject();
      },
      [&] { w.Action("ViewPage")->trigger(); });
  EXPECT_FALSE(found_before);
  EXPECT_TRUE(found_after_return);
  EXPECT_FALSE(right_click_selected);
  EXPECT_EQ(result_after_right_click, "");
}

}  // namespace
}  // namespace hy
