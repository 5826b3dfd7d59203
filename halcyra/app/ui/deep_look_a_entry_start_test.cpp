// The date arrows of the entry windows with a chart name typed in lower case, and the option frame
// the prenatal and rising/setting families share, on the real start-up with a fresh HALCYRA_HOME,
// driven as a user drives them: typing, Tab, clicks on the arrows and the options.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <functional>
#include <map>
#include <string>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/subsidiary/ui/subsidiary_dialog.h"
#include "tests/activate_window.h"
#include "tests/arrow_point.h"

namespace hy {
namespace {

using test::Activate;

class DeepLookAEntry : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    if (window_) window_->SkipUnsavedCheck = true;
    ProgramRunTest::TearDown();
  }
  void Start() {
    ASSERT_TRUE(StartInstalled());
    window_->show();
  }
  // Clicks into `field`, types `text` over what it holds and presses Tab.
  static void TypeAndTab(QWidget* field, const QString& text) {
    field->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus() || field->isAncestorOf(QApplication::focusWidget()); }, 10000));
    QWidget* keys = QApplication::focusWidget();
    if (auto* edit = qobject_cast<QLineEdit*>(keys)) edit->selectAll();
    QTest::keyClicks(keys, text);
    QTest::keyClick(keys, Qt::Key_Tab);
  }
  // A click on the up arrow of a date field: a spin box's upper half, or a button of its own.
  static void ClickUpArrow(QWidget* arrow) {
    ASSERT_NE(arrow, nullptr);
    QTest::mouseClick(arrow, Qt::LeftButton, Qt::NoModifier, test::DateArrowPoint(arrow));
  }
};

// A name typed in lower case that names a chart after its moment ("transits ...", "event of ..."),
// then the date stepped by an arrow: the name becomes "Transits " or "Event of " and the new date,
// as typing a new date does. In the derived-chart dialog (F4), Chart > New and the life events
// editor, whose list shows the event's new name.
class DeepLookALowerCaseTitleStartTest : public DeepLookAEntry {};

TEST_F(DeepLookALowerCaseTitleStartTest, ALowerCaseTitleFollowsTheDateArrows) {
  ASSERT_NO_FATAL_FAILURE(Start());
  // The name field, the date field and the arrow of one window; the name field as the user reads it.
  auto step_and_check = [](const char* window, QWidget* name_field, QLineEdit* date, QWidget* arrow,
                           const QString& typed, const QString& word) {
    SCOPED_TRACE(window);
    ASSERT_TRUE(name_field && date && arrow);
    auto name_text = [name_field] {
      if (auto* combo = qobject_cast<QComboBox*>(name_field)) return combo->currentText();
      return static_cast<QLineEdit*>(name_field)->text();
    };
    TypeAndTab(name_field, typed);
    ASSERT_EQ(name_text(), typed);
    const QString date_before = date->text();
    ClickUpArrow(arrow);
    ASSERT_TRUE(QTest::qWaitFor([&] { return date->text() != date_before; }, 10000));
    EXPECT_EQ(name_text(), word + " " + date->text());
  };

  std::map<std::string, std::function<void(QDialog&)>> acts;
  bool entry_seen = false, events_seen = false;
  acts["EventEntry"] = [&](QDialog& d) {
    events_seen = true;
    d.findChild<QPushButton*>("btnAdd")->click();
    auto* date = d.findChild<QLineEdit*>("ChartDate");
    step_and_check("life events", d.findChild<QLineEdit*>("ChartName"), date, d.findChild<QWidget*>("udDate2Up"),
                   "event of zz", "Event of");
    auto* list = d.findChild<QListWidget*>("lstEvents");
    ASSERT_NE(list->currentItem(), nullptr);
    const QString line = list->currentItem()->text();
    EXPECT_TRUE(line.contains("Event of " + date->text())) << line.toStdString();
    EXPECT_FALSE(line.contains("event of zz")) << line.toStdString();
    d.reject();
  };
  acts["ChartEntry"] = [&](QDialog& d) {
    entry_seen = true;
    d.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
    step_and_check("chart entry", d.findChild<QLineEdit*>("ChartName"), d.findChild<QLineEdit*>("ChartDate"),
                   d.findChild<QSpinBox*>("udDate0"), "transits xyz", "Transits");
    d.findChild<QLineEdit*>("ChartName")->setText("Kit");
    d.findChild<QPushButton*>("btnEvents")->click();
    d.reject();
  };
  SetAtlasModalRunner([&](QDialog& dialog) {
    const auto act = acts.find(dialog.objectName().toStdString());
    if (act == acts.end()) return 0;
    Activate(dialog);
    act->second(dialog);
    const int result = dialog.result();
    dialog.hide();
    return result;
  });
  window_->Action("ChartCreate")->trigger();
  SetAtlasModalRunner({});
  EXPECT_TRUE(entry_seen);
  EXPECT_TRUE(events_seen);

  test::CastThroughChartNew(*window_, {"Natal", "1 Jan 2000", "12:00", "0:00"});
  window_->Action("ChartProgressed")->trigger();
  SubsidiaryDialog& derived = SubsidEntry();
  ASSERT_TRUE(derived.isVisible());
  Activate(derived);
  step_and_check("derived chart", derived.findChild<QComboBox*>("cmbEventName"),
                 derived.findChild<QLineEdit*>("ChartDate"), derived.findChild<QSpinBox*>("udDate0"), "transits xyz",
                 "Transits");
  derived.close();
}

// Chart > Prenatal..., a sex clicked under "Sex of Subject"; Chart > Rising/Setting... in the same
// window, its own horizon shown in that frame; Chart > Prenatal... again: the sex clicked is still
// the one chosen, whichever horizon rising and setting showed.
class DeepLookAPrenatalSexFrameStartTest : public DeepLookAEntry {};

TEST_F(DeepLookAPrenatalSexFrameStartTest, RisingAndSettingLeaveTheSubjectsSexAlone) {
  ASSERT_NO_FATAL_FAILURE(Start());
  test::CastThroughChartNew(*window_, {"Natal", "1 Jan 2000", "12:00", "0:00"});
  SubsidiaryDialog& derived = SubsidEntry();
  auto frame = [&] { return derived.findChild<QGroupBox*>("FrameSex"); };
  auto male = [&] { return derived.findChild<QRadioButton*>("OptionMale"); };
  auto female = [&] { return derived.findChild<QRadioButton*>("OptionFemale"); };
  struct Case {
    const char* sex;      // the caption clicked in the prenatal family
    const char* horizon;  // the caption clicked in the rising/setting family, or none
  };
  const Case cases[] = {{"Male", nullptr}, {"Male", "Visual"}, {"Female", "True Altitude"}, {"Female", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sex) + " / " + (c.horizon ? c.horizon : "as shown"));
    window_->Action("ChartPreNatal")->trigger();
    ASSERT_TRUE(derived.isVisible());
    Activate(derived);
    ASSERT_EQ(frame()->title(), "&Sex of Subject");
    QRadioButton* sex = male()->text() == c.sex ? male() : female();
    ASSERT_EQ(sex->text(), c.sex);
    QTest::mouseClick(sex, Qt::LeftButton, Qt::NoModifier, QPoint(8, sex->height() / 2));
    ASSERT_TRUE(sex->isChecked());

    window_->Action("ChartRise")->trigger();
    ASSERT_EQ(frame()->title(), "&Rise/Set Type");
    ASSERT_EQ(male()->text(), "True Altitude");
    if (c.horizon) {
      QRadioButton* horizon = male()->text() == c.horizon ? male() : female();
      QTest::mouseClick(horizon, Qt::LeftButton, Qt::NoModifier, QPoint(8, horizon->height() / 2));
      ASSERT_TRUE(horizon->isChecked());
    }

    window_->Action("ChartPreNatal")->trigger();
    ASSERT_EQ(frame()->title(), "&Sex of Subject");
    EXPECT_EQ((male()->isChecked() ? male() : female())->text(), c.sex);
    EXPECT_NE(male()->isChecked(), female()->isChecked());
    derived.close();
  }
}

}  // namespace
}  // namespace hy
