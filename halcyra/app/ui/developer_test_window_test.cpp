// The developer's test window: its conversions, and the window opened from the Debug menu of a
// program started with "/debug".
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <QAction>
#include <QKeySequence>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "halcyra/program/main_settings.h"
#include "halcyra/program/startup.h"
#include "halcyra/app/ui/developer_test_window.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/foundation/system_services.h"
#include "halcyra/wheel/font_manager.h"
#include "platform/registry.h"

namespace hy {
namespace {

TEST(TestDateConversionTest, DatesAndJulianDaysConvertBothWays) {
  // Julian days of 0 hours from the civil calendar (2000-01-01 = 2451544.5, counted in days).
  struct Case {
    const char* date;
    const char* jd;
  } const cases[] = {
      {"2014.01.09", "2456666.5"},
      {"1975.6.8", "2442571.5"},
      {"2000.1.1.5", "2451545"},     // the day's fraction is half a day: noon
      {"1582.10.15", "2299160.5"},   // the first Gregorian day
      {"2014.01.09xyz", "2456666.5"},  // only the number at the start of a part counts
  };
  for (const Case& c : cases) EXPECT_EQ(TestDateToJulianDay(c.date), c.jd) << c.date;
  // The day keeps its point when it has no fraction ("##.###"), and the text reads back.
  EXPECT_EQ(TestJulianDayToDate("2456666.5"), "2014.1.9.");
  EXPECT_EQ(TestDateToJulianDay(TestJulianDayToDate("2456666.5")), "2456666.5");
  EXPECT_EQ(TestJulianDayToDate("2451545"), "2000.1.1.5");
  EXPECT_EQ(TestJulianDayToDate("2451545.25"), "2000.1.1.75");
  // Text that is no date or number gives a result, never a crash.
  EXPECT_FALSE(TestDateToJulianDay("").empty());
  EXPECT_FALSE(TestDateToJulianDay("99999999999.99999999.1e300").empty());
  EXPECT_FALSE(TestJulianDayToDate("nonsense").empty());
}

class SpeechRecorder : public SpeechEngine {
 public:
  explicit SpeechRecorder(std::vector<std::string>* spoken) : spoken_(spoken) {}
  std::int16_t Init() override { return 1; }
  std::int16_t Speak(const std::string& text) override {
    spoken_->push_back(text);
    return 1;
  }

 private:
  std::vector<std::string>* spoken_;
};

class DeveloperWindowStartTest : public test::ProgramRunTest {};

TEST_F(DeveloperWindowStartTest, TheDebugMenuOpensTheTestWindowAndEachTestRuns) {
  std::vector<std::string> spoken;
  SetSpeechEngine(std::make_unique<SpeechRecorder>(&spoken));
  std::string stop;
  window_ = StartMainProgram("/debug", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  QMenu* debug = w.menuBar()->findChild<QMenu*>("mnuDebug");
  ASSERT_TRUE(debug);
  EXPECT_TRUE(debug->menuAction()->isVisible());
  // Shown, it has an access letter of its own among the menu bar's titles.
  const QKeySequence debug_key = QKeySequence::mnemonic(debug->title());
  EXPECT_FALSE(debug_key.isEmpty());
  for (QAction* top : w.menuBar()->actions()) {
    if (top != debug->menuAction() && top->isVisible())
      EXPECT_NE(QKeySequence::mnemonic(top->text()), debug_key) << top->text().toStdString();
  }
  QAction* launch = w.Action("TesslarTestFormLaunch");
  ASSERT_TRUE(launch);
  EXPECT_TRUE(launch->isEnabled());

  MainSettings().ForceWebEmail = true;
  const int strategy = FontManager().FontStrategy();
  launch->trigger();
  auto* form = w.findChild<TesslarTestForm*>("TesslarTestForm");
  ASSERT_TRUE(form);
  EXPECT_FALSE(form->isModal());
  EXPECT_EQ(form->windowTitle(), "Tesslar Test");
  // Opening shows the date, its Julian day, the current strategy and the mail switch, and changes nothing.
  EXPECT_EQ(form->Input2()->text(), "2014.01.09");
  EXPECT_EQ(form->InputText()->text(), "2456666.5");
  EXPECT_EQ(form->FontStrategy()->count(), 3);
  EXPECT_EQ(form->FontStrategy()->currentRow(), strategy - 1);
  EXPECT_EQ(FontManager().FontStrategy(), strategy);
  EXPECT_TRUE(form->ChkForceWebEmail()->isChecked());

  // The mail switch sets the running value only.
  form->ChkForceWebEmail()->click();
  EXPECT_FALSE(MainSettings().ForceWebEmail);

  // A Julian day typed in becomes a date when the field is left.
  form->InputText()->setText("2451545.25");
  form->JulianDayLostFocus();
  EXPECT_EQ(form->Input2()->text(), "2000.1.1.75");
  form->Input2()->setText("1975.6.8");
  form->DateLostFocus();
  EXPECT_EQ(form->InputText()->text(), "2442571.5");

  // Registry reads: a value that is there, and the missing ones printed empty.
  ASSERT_TRUE(RegistryReader().SetRegVal(kHiveLocalMachine, "SOFTWARE\\7-Zip", "Path", "/opt/sevenzip"));
  form->Button("RegCheck")->click();
  EXPECT_EQ(form->Picture1()->TestLineCount(), 6);
  form->show();
  test::Screenshot(*form, "developer-test-registry.png");

  form->Button("Speak")->click();
  EXPECT_EQ(form->Picture1()->TestLineCount(), 1);
  ASSERT_EQ(spoken.size(), 1u);
  EXPECT_EQ(spoken[0], "This is a test of our Speech Synthesizer.  Pretty cool, huh? ");

  // The position run leaves no work slot taken.
  form->Button("Command1")->click();
  int slot = AllocTempChartSlot();
  EXPECT_EQ(slot, 102);
  FreeTempChartSlot(slot);

  // A new strategy is stored and the picture cleared.
  const int other = strategy == 2 ? 3 : 2;
  form->FontStrategy()->setCurrentRow(other - 1);
  EXPECT_EQ(FontManager().FontStrategy(), other);
  EXPECT_EQ(form->Picture1()->TestLineCount(), 0);

  form->Button("ShowGlyphs")->click();
  const QImage& picture = form->Picture1()->Image();
  int dark = 0;
  for (int y = 0; y < picture.height(); y += 2) {
    for (int x = 0; x < picture.width(); x += 2) {
      if (qGray(picture.pixel(x, y)) < 128) ++dark;
    }
  }
  EXPECT_GT(dark, 200);  // the glyph table was drawn
  // Each extra point's glyph of the first column (Ceres, Pallas, Juno, Vesta, Chiron ...) is drawn
  // about as tall as the tallest: none a few pixels high.
  {
    const int column_width = picture.width() / 5;
    std::vector<int> heights;
    for (int row = 0; row < 12 && 5 + 33 * row + 33 <= picture.height(); ++row) {
      int first = -1, last = -1;
      for (int y = 5 + 33 * row; y < 5 + 33 * row + 33; ++y)
        for (int x = column_width - 45; x < column_width; ++x)
          if (qGray(picture.pixel(x, y)) < 160) {
            if (first < 0) first = y;
            last = y;
          }
      heights.push_back(first < 0 ? 0 : last - first + 1);
    }
    ASSERT_GE(heights.size(), 4u);
    const int tallest = *std::max_element(heights.begin(), heights.end());
    for (std::size_t row = 0; row < heights.size(); ++row)
      EXPECT_GE(heights[row], tallest * 0.6) << "the glyph of row " << row + 1 << " is " << heights[row]
                                             << " px high, the tallest " << tallest;
  }
  form->show();
  test::Screenshot(*form, "developer-test-window.png");
  form->close();
  SetSpeechEngine(nullptr);
}

TEST_F(DeveloperWindowStartTest, WithoutDebugTheMenuStaysHidden) {
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  QMenu* debug = window_->menuBar()->findChild<QMenu*>("mnuDebug");
  ASSERT_TRUE(debug);
  EXPECT_FALSE(debug->menuAction()->isVisible());
}

}  // namespace
}  // namespace hy
