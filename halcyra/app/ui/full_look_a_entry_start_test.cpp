// The chart entry window on the real start-up with a fresh HALCYRA_HOME, driven as a user drives
// it: Enter in its fields, and the place and country pair typed with the place files as the
// look-up's source.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <map>
#include <string>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/entry/atlas_binding.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/foundation/text_utils.h"
#include "tests/activate_window.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

using test::Activate;

class FullLookAEntry : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    if (window_) window_->SkipUnsavedCheck = true;
    ProgramRunTest::TearDown();
  }
  void Start() {
    ASSERT_TRUE(StartInstalled());
    Activate(*window_);
    // Each window opened on the way is answered here, by its name, shown and active as it opens.
    SetAtlasModalRunner([this](QDialog& dialog) {
      const auto act = acts_.find(dialog.objectName().toStdString());
      if (act == acts_.end()) return 0;
      Activate(dialog);
      act->second(dialog);
      const int result = dialog.result();
      dialog.hide();
      return result;
    });
  }
  // Clicks into `field` and types `text` over what it holds.
  static void TypeOver(QWidget* field, const QString& text) {
    field->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(test::WaitFor([field] { return field->hasFocus() || field->isAncestorOf(QApplication::focusWidget()); }));
    QWidget* keys = QApplication::focusWidget();
    if (auto* combo = qobject_cast<QComboBox*>(keys); combo && combo->lineEdit()) combo->lineEdit()->selectAll();
    if (auto* edit = qobject_cast<QLineEdit*>(keys)) edit->selectAll();
    QTest::keyClicks(keys, text);
  }
  // The boxes shown since `before`, by title.
  std::string TitlesSince(std::size_t before) const {
    std::string titles;
    for (std::size_t i = before; i < boxes_->shown.size(); ++i) titles += " \"" + boxes_->shown[i].title + "\"";
    return titles;
  }
  std::map<std::string, std::function<void(QDialog&)>> acts_;
};

// Chart > New: Enter in a field presses OK, the window's default button, once the field has passed
// its check (a good name: the chart is cast and the window closes). A time that cannot be read and
// Enter: the time's one box, the window stays and nothing is cast.
class FullLookAChartEntryEnterStartTest : public FullLookAEntry {};

TEST_F(FullLookAChartEntryEnterStartTest, EnterInAFieldPressesOkOnceTheFieldPassesItsCheck) {
  ASSERT_NO_FATAL_FAILURE(Start());
  bool seen = false;
  acts_["ChartEntry"] = [&](QDialog& d) {
    seen = true;
    d.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
    auto* ok = d.findChild<QPushButton*>("OK_Command");
    EXPECT_TRUE(ok->isDefault()) << "OK is not the window's default button";
    auto* time = d.findChild<QLineEdit*>("ChartTime");
    const std::size_t boxes = boxes_->shown.size();
    TypeOver(time, "25:99");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    test::RunQueued();
    ASSERT_EQ(boxes_->shown.size() - boxes, 1u) << TitlesSince(boxes);
    EXPECT_EQ(boxes_->shown.back().title, "Error in Time");
    EXPECT_TRUE(d.isVisible()) << "Enter on a bad time pressed OK";
    EXPECT_EQ(window_->GetChartCount(), 0);
    time->setText("12:00");
    TypeOver(d.findChild<QLineEdit*>("ChartName"), "Enter Natal");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    test::RunQueued();
    EXPECT_FALSE(d.isVisible()) << "Enter did not press OK";
  };
  window_->Action("ChartCreate")->trigger();
  EXPECT_TRUE(seen);
  ASSERT_EQ(window_->GetChartCount(), 1);
}

// The place files as the look-up's source: a place typed in Place and Tab goes to Country and looks
// nothing up (no box, the country and coordinates as they were); "NT" typed there, Shift+Tab back
// to Place and Tab to Country again look nothing up either; Tab out of the pair looks it up, once.
// In Chart > New and in its life events editor (Add New), which share the rows.
class FullLookAPlaceThenCountryStartTest : public FullLookAEntry {};

TEST_F(FullLookAPlaceThenCountryStartTest, TabFromPlaceToCountryLooksNothingUpWithThePlaceFiles) {
  ASSERT_NO_FATAL_FAILURE(Start());
  AtlasBinding().UseAtlas = false;
  // A place no list holds yet (a remembered name would be picked from the list on leaving, as the
  // list's rows say), in the Northern Territory's place file, with its latitude's degrees.
  auto place_then_nt = [this](QDialog& d, const char* window, const QString& typed, const char* degrees) {
    SCOPED_TRACE(window);
    auto* place = d.findChild<QComboBox*>("Placename");
    auto* country = d.findChild<QLineEdit*>("Country");
    auto* latitude = d.findChild<QLineEdit*>("Latitude");
    ASSERT_TRUE(place && country && latitude);
    ASSERT_TRUE(d.findChild<QCheckBox*>("CheckAuto")->isChecked());
    country->setText("Nowhere Land");
    latitude->setText("10N00");
    const std::size_t boxes = boxes_->shown.size();
    TypeOver(place, typed);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    test::RunQueued();
    EXPECT_TRUE(country->hasFocus()) << "Tab from Place did not reach Country";
    EXPECT_EQ(boxes_->shown.size(), boxes) << "a box on the way to Country:" << TitlesSince(boxes);
    EXPECT_EQ(country->text(), "Nowhere Land") << "the place was looked up on the way to Country";
    EXPECT_EQ(latitude->text(), "10N00");
    // Back to the place (Shift+Tab) and on to the country again: still nothing looked up.
    TypeOver(country, "NT");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    test::RunQueued();
    EXPECT_TRUE(place->hasFocus() || place->isAncestorOf(QApplication::focusWidget())) << "Shift+Tab did not reach Place";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    test::RunQueued();
    EXPECT_TRUE(country->hasFocus());
    EXPECT_EQ(boxes_->shown.size(), boxes) << "a box between Place and Country:" << TitlesSince(boxes);
    EXPECT_EQ(latitude->text(), "10N00") << "the pair was looked up between its two fields";
    // The pair left: looked up, once.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    test::RunQueued();
    EXPECT_EQ(TrimBlanks(latitude->text().toStdString()).substr(0, 2), degrees) << latitude->text().toStdString() << TitlesSince(boxes) << " " << place->currentText().toStdString() << "/" << country->text().toStdString();
    std::size_t looked_up = 0;
    for (std::size_t i = boxes; i < boxes_->shown.size(); ++i)
      looked_up += boxes_->shown[i].title == "Time Zone Uncertain" || boxes_->shown[i].title == "Place Not Found";
    EXPECT_LE(looked_up, 1u) << TitlesSince(boxes);
  };
  bool entry_seen = false, events_seen = false;
  acts_["EventEntry"] = [&](QDialog& d) {
    events_seen = true;
    d.findChild<QPushButton*>("btnAdd")->click();
    test::RunQueued();
    place_then_nt(d, "life events", "Alice Springs", "23");
    d.reject();
  };
  acts_["ChartEntry"] = [&](QDialog& d) {
    entry_seen = true;
    place_then_nt(d, "chart entry", "Darwin", "12");
    d.findChild<QPushButton*>("btnEvents")->click();
    d.reject();
  };
  window_->Action("ChartCreate")->trigger();
  EXPECT_TRUE(entry_seen);
  EXPECT_TRUE(events_seen);
}

}  // namespace
}  // namespace hy
