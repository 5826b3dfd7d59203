// The aspect highlighting and filtering panel from a fresh start: Apply, an automatic apply and OK
// draw again every window that shows a chart (the main window's preview and the Clone windows
// beside the chart view), and the aspect pattern chosen for the filter is kept by Save Settings.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>

#include <fstream>
#include <sstream>
#include <string>

#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/chartwindows/ui/aspect_highlight_dialog.h"
#include "halcyra/chartwindows/ui/chart_preview_window.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/program/main_settings.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

class FullLookFaultAspectPanelStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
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
  // Chart Options > Aspect Highlighting & Filtering...: the panel the menu shows.
  static QDialog* OpenPanel(MainWindow& w) {
    w.Action("mnuAspectHighlighting")->trigger();
    QApplication::processEvents();
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (auto* panel = dynamic_cast<AspectHighlightDialog*>(top); panel && panel->isVisible()) return panel;
    }
    return nullptr;
  }
  static QImage Picture(QWidget* widget) {
    QApplication::processEvents();
    return widget->grab().toImage();
  }
};

TEST_F(FullLookFaultAspectPanelStartTest, ApplyAutoApplyAndOkDrawTheMainPreviewAndTheClonesAgain) {
  MainWindow& w = Start();
  test::CastThroughChartNew(w, {"Filtered", "1 Jan 1990", "12:00", "GMT"});
  ASSERT_EQ(w.GetChartCount(), 1);
  w.Action("mnuChartClone")->trigger();
  ChartPreviewWindow* clone = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->windowTitle() == "Clone 1" && top->isVisible()) clone = dynamic_cast<ChartPreviewWindow*>(top);
  }
  ASSERT_NE(clone, nullptr) << "no Clone window";
  const QImage preview_plain = Picture(w.PreviewWheel());
  const QImage clone_plain = Picture(clone);

  QDialog* panel = OpenPanel(w);
  ASSERT_NE(panel, nullptr);
  // Highlighting by tightness of orb, then Apply: both pictures are drawn again with thicker lines.
  panel->findChild<QRadioButton*>("optType1")->click();
  EXPECT_EQ(Picture(w.PreviewWheel()), preview_plain) << "a highlight method reaches the program only by Apply";
  panel->findChild<QPushButton*>("btnApply")->click();
  const QImage preview_highlighted = Picture(w.PreviewWheel());
  EXPECT_NE(preview_highlighted, preview_plain) << "Apply left the main window's preview as it was";
  EXPECT_NE(Picture(clone), clone_plain) << "Apply left the Clone window as it was";

  // "By chart point" with "Auto apply changes" on: the preview shows the Sun's aspects at once.
  ASSERT_TRUE(panel->findChild<QCheckBox*>("chkAutoApply")->isChecked());
  panel->findChild<QRadioButton*>("optFilter7")->click();
  EXPECT_NE(Picture(w.PreviewWheel()), preview_highlighted) << "the automatic apply left the preview as it was";

  // OK with "Switch filtering off after close": filtering is off and the preview shows it.
  ASSERT_TRUE(panel->findChild<QCheckBox*>("chkAutoReset")->isChecked());
  panel->findChild<QPushButton*>("btnOK")->click();
  EXPECT_EQ(MainSettings().FilterAlgorithm, 0);
  EXPECT_EQ(Picture(w.PreviewWheel()), preview_highlighted) << "after OK the preview still shows the filter";
}

TEST_F(FullLookFaultAspectPanelStartTest, SaveSettingsKeepsTheChosenAspectPattern) {
  MainWindow& w = Start();
  QDialog* panel = OpenPanel(w);
  ASSERT_NE(panel, nullptr);
  panel->findChild<QRadioButton*>("optFilter6")->click();
  auto* patterns = panel->findChild<QComboBox*>("cmbAspectPattern");
  ASSERT_GE(patterns->count(), 3);
  patterns->setCurrentIndex(2);
  emit patterns->activated(2);
  const int chosen = patterns->currentData().toInt();
  ASSERT_NE(chosen, 1);
  panel->findChild<QPushButton*>("btnOK")->click();
  EXPECT_EQ(MainSettings().FilterAspectPattern, chosen);

  // Preferences > Save Settings..., OK.
  w.Action("SaveDefaults")->trigger();
  EXPECT_EQ(ReadIniNumber("AspectFilter", "AspectPattern", -1, MainSettingsPath()), chosen);
  // The keys in their order, the pattern between the aspect and the point.
  std::ifstream in(MainSettingsPath(), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string file = text.str();
  const std::size_t section = file.find("[AspectFilter]");
  ASSERT_NE(section, std::string::npos);
  const std::size_t aspect = file.find("\nAspect=", section);
  const std::size_t pattern = file.find("\nAspectPattern=", section);
  const std::size_t point = file.find("\nPoint=", section);
  ASSERT_NE(pattern, std::string::npos) << file.substr(section, 200);
  EXPECT_LT(aspect, pattern);
  EXPECT_LT(pattern, point);

  // The next start reads it back.
  MainSettings().FilterAspectPattern = 1;
  ReadSettings("");
  EXPECT_EQ(MainSettings().FilterAspectPattern, chosen);
}

}  // namespace
}  // namespace hy
