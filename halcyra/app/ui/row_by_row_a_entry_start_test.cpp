// Entry fields of the place database, the derived-chart dialog, the return options and the asteroid
// selection, on the real start-up with a fresh HALCYRA_HOME, driven as a user drives them with real
// message boxes: a double-click on a place selects it once; a date typed without month or year
// takes those shown when the field got the focus, and a mean-time zone shows its seconds; the
// number of returns reads the leading number typed; the asteroid range holds the number to 32000.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/wait_for.h"
#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/aspects/ui/asteroid_selection_editor.h"
#include "halcyra/entry/atlas_binding.h"
#include "halcyra/entry/place_lookup.h"
#include "halcyra/entry/remembered_places.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/prefs/ui/user_input.h"
#include "halcyra/subsidiary/subsidiary.h"
#include "halcyra/subsidiary/ui/subsidiary_dialog.h"
#include "halcyra/userfiles/ui/file_manager_dialog.h"
#include "platform/system_zone.h"
#include "tests/modal_box_backend.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class RowByRowAEntry : public test::ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    auto backend = std::make_unique<test::ModalBoxBackend>();
    modal_ = backend.get();
    SetMessageBackend(std::move(backend));
  }
  void TearDown() override {
    SetAtlasModalRunner({});
    SetUserInputModalRunner({});
    SetAsteroidEditorRunner({});
    SetFileManagerWindow({});
    DestroyFileManager();
    SetSystemTimeZoneId("Australia/Adelaide");
    ResetAtlasBindingForTests();
    ProgramRunTest::TearDown();
  }
  static void RunLoop(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
  }
  static void ShowActive(QWidget& window) {
    window.show();
    window.raise();
    QApplication::setActiveWindow(&window);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window, test::kWaitBoundMs)) << window.objectName().toStdString();
  }
  void Start() {
    SetAtlasModalRunner([this](QDialog& dialog) {
      const auto act = acts_.find(dialog.objectName().toStdString());
      if (act == acts_.end()) return 0;
      ShowActive(dialog);
      act->second(dialog);
      const int result = dialog.result();
      dialog.hide();
      return result;
    });
    InstallFeatures();
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    ASSERT_TRUE(window_) << stop;
  }
  // Clicks into `field`, types `text` over its text and presses `key`.
  static void TypeAndPress(QWidget* field, const QString& text, Qt::Key key = Qt::Key_Tab) {
    field->setFocus(Qt::MouseFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(field)) spin->selectAll();
    RunLoop(20);  // the click and the typing are apart, as a user's are
    QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : field;
    QTest::keyClicks(keys, text);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : field, key);
    RunLoop(150);
  }
  std::size_t BoxesTitled(const std::string& title) const {
    std::size_t n = 0;
    for (const MessageRequest& box : modal_->shown) n += box.title == title;
    return n;
  }
  // The derived-chart dialog on a chart cast through Chart > New, active.
  SubsidiaryDialog& OpenDerivedChartDialog() {
    test::CastThroughChartNew(*window_, {"Natal", "1 Jan 2000", "12:00", "GMT"});
    window_->Action("ChartProgressed")->trigger();
    SubsidiaryDialog& derived = SubsidEntry();
    EXPECT_TRUE(derived.isVisible());
    QApplication::setActiveWindow(&derived);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&derived, test::kWaitBoundMs));
    return derived;
  }
  test::ModalBoxBackend* modal_ = nullptr;
  std::map<std::string, std::function<void(QDialog&)>> acts_;
};

// Places from the place files; Chart > New, Place..., a double-click on "Adelaide": Select runs
// once (its zone step once, no box: Adelaide's table reaches the moment) and the dialog closes;
// Enter in the list does the same.
class RowByRowAPlaceDatabaseStartTest : public RowByRowAEntry {};

TEST_F(RowByRowAPlaceDatabaseStartTest, ADoubleClickOrEnterOnAPlaceSelectsItOnce) {
  ASSERT_NO_FATAL_FAILURE(Start());
  AtlasBinding().UseAtlas = false;
  enum class How { kDoubleClick, kEnter };
  How how = How::kDoubleClick;
  bool closed = false;
  acts_["PlaceDB"] = [&](QDialog& d) {
    auto* places = d.findChild<QTreeWidget*>("Places");
    ASSERT_NE(places, nullptr);
    QTreeWidgetItem* adelaide = nullptr;
    for (int i = 0; i < places->topLevelItemCount() && !adelaide; ++i)
      if (places->topLevelItem(i)->text(0).startsWith("Adelaide")) adelaide = places->topLevelItem(i);
    ASSERT_NE(adelaide, nullptr);
    places->scrollToItem(adelaide);
    if (how == How::kDoubleClick) {
      const QPoint at = places->visualItemRect(adelaide).center();
      QTest::mouseClick(places->viewport(), Qt::LeftButton, {}, at);
      QTest::mouseDClick(places->viewport(), Qt::LeftButton, {}, at);
    } else {
      places->setCurrentItem(adelaide);
      places->setFocus(Qt::MouseFocusReason);
      QTest::keyClick(places, Qt::Key_Return);
    }
    RunLoop(300);
    closed = !d.isVisible();
  };
  bool entry_seen = false;
  acts_["ChartEntry"] = [&](QDialog& d) {
    d.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
    for (How h : {How::kDoubleClick, How::kEnter}) {
      SCOPED_TRACE(h == How::kDoubleClick ? "double-click" : "Enter");
      how = h;
      closed = false;
      const std::size_t before = modal_->shown.size();
      int zone_steps = 0;
      SetZoneWarningFunction([&zone_steps](PlaceRecord& place, const DateTimeRecord&) {
        ++zone_steps;
        EXPECT_EQ(place.PlaceZoneTable, 1) << "Adelaide's own table";
      });
      d.findChild<QPushButton*>("PlaceButton")->click();
      RunLoop(100);
      SetZoneWarningFunction({});
      EXPECT_TRUE(closed) << "the Place Database stayed open";
      EXPECT_EQ(zone_steps, 1);
      EXPECT_EQ(modal_->shown.size() - before, 0u);
      EXPECT_EQ(TrimBlanks(d.findChild<QComboBox*>("Placename")->currentText().toStdString()), "Adelaide");
    }
    entry_seen = true;
    d.reject();
  };
  window_->Action("ChartCreate")->trigger();
  EXPECT_TRUE(entry_seen);
}

// The derived-chart dialog: "1 Jul 1990", Tab; "15 Mar", Tab is 15 Mar 1990 (the year shown when
// the field got the focus), and "15" alone then 15 Mar 1990. A longitude of 75W00 and the zone
// "lmt", Enter: "LMT +5:00:00"; 138E35: "LMT -9:14:20".
class RowByRowADerivedChartDatesStartTest : public RowByRowAEntry {};

TEST_F(RowByRowADerivedChartDatesStartTest, ADateWithoutYearTakesTheShownOneAndMeanTimeShowsSeconds) {
  ASSERT_NO_FATAL_FAILURE(Start());
  SubsidiaryDialog& derived = OpenDerivedChartDialog();
  auto* date = derived.findChild<QLineEdit*>("ChartDate");
  ASSERT_NE(date, nullptr);
  struct Typed {
    const char* text;
    const char* shown;
  };
  for (const Typed& t : {Typed{"1 Jul 1990", "1 Jul 1990"}, Typed{"15 Mar", "15 Mar 1990"}, Typed{"15", "15 Mar 1990"},
                         Typed{"20", "20 Mar 1990"}}) {
    SCOPED_TRACE(t.text);
    TypeAndPress(date, t.text);
    EXPECT_EQ(date->text(), t.shown);
  }
  EXPECT_EQ(BoxesTitled("Error in Date"), 0u);

  auto* longitude = derived.findChild<QLineEdit*>("Longitude");
  auto* zone = derived.findChild<QLineEdit*>("TimezoneEntry");
  for (const Typed& t : {Typed{"75W00", "LMT +5:00:00"}, Typed{"138E35", "LMT -9:14:20"}, Typed{"138E34", "LMT -9:14:16"},
                         Typed{"0E00", "LMT +0:00:00"}}) {
    SCOPED_TRACE(t.text);
    TypeAndPress(longitude, t.text);
    TypeAndPress(zone, "lmt", Qt::Key_Return);
    EXPECT_EQ(zone->text(), t.shown);
  }
  EXPECT_EQ(BoxesTitled("Error in Time Zone"), 0u);

  // Every text field selects its whole text when it gets the focus, by a click too.
  for (const char* name : {"ChartDate", "ChartTime", "Country", "TimezoneEntry", "Latitude", "Longitude"}) {
    SCOPED_TRACE(name);
    auto* field = derived.findChild<QLineEdit*>(name);
    ASSERT_NE(field, nullptr);
    derived.findChild<QPushButton*>("NowButton")->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
    RunLoop(50);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->selectedText(), field->text().trimmed());
  }
  derived.close();
}

// Returns & Ingresses, "Advanced & Ingress...", OK: in "Advanced Return Selections" the number of
// returns reads its leading number ("3abc" is 3), rounds a fraction (a half to the even one) and
// raises what is below 1 to 1.
class RowByRowAReturnCountStartTest : public RowByRowAEntry {};

TEST_F(RowByRowAReturnCountStartTest, TheNumberOfReturnsIsTheLeadingNumberTyped) {
  ASSERT_NO_FATAL_FAILURE(Start());
  test::CastThroughChartNew(*window_, {"Natal", "1 Jan 2000", "12:00", "GMT"});
  window_->Action("ChartReturn")->trigger();
  SubsidiaryDialog& dialog = SubsidEntry();
  ASSERT_TRUE(dialog.isVisible());
  auto* methods = dialog.findChild<QListWidget*>("MethodList");
  methods->setCurrentRow(4);
  ASSERT_EQ(methods->currentItem()->text(), "Advanced & Ingress...");
  dialog.findChild<QPushButton*>("OKButton")->click();
  RunLoop(100);
  QWidget* options = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "Returns" && w->isVisible()) options = w;
  ASSERT_NE(options, nullptr) << "no Advanced Return Selections";
  ShowActive(*options);
  auto* count = options->findChild<QSpinBox*>("NumReturns");
  ASSERT_NE(count, nullptr);
  struct Typed {
    const char* text;
    const char* shown;
  };
  for (const Typed& t : {Typed{"3abc", "3"}, Typed{"0", "1"}, Typed{"2.5", "2"}, Typed{"7 returns", "7"},
                         Typed{"abc", "1"}, Typed{"-4", "1"}, Typed{"3.5", "4"}}) {
    SCOPED_TRACE(t.text);
    TypeAndPress(count, t.text);
    EXPECT_EQ(count->text(), t.shown);
    EXPECT_EQ(count->value(), QString(t.shown).toInt());
  }
  options->hide();
  dialog.hide();
}

// Tran/Prog/Dirn, "User Arc", Apply: the one-line input offers the arc given before as an angle in
// degrees, minutes and seconds, which OK reads back as the same arc.
class RowByRowAUserArcStartTest : public RowByRowAEntry {};

TEST_F(RowByRowAUserArcStartTest, TheUserArcIsOfferedAsAnAngle) {
  ASSERT_NO_FATAL_FAILURE(Start());
  SubsidiaryDialog& derived = OpenDerivedChartDialog();
  auto* methods = derived.findChild<QListWidget*>("MethodList");
  ASSERT_NE(methods, nullptr);
  int row = -1;
  for (int i = 0; i < methods->count(); ++i)
    if (methods->item(i)->data(Qt::UserRole).toInt() == 10) row = i;
  ASSERT_GE(row, 0) << "no User Arc";
  methods->setCurrentRow(row);
  std::vector<std::string> offered;
  std::string typed = "5 30";
  SetUserInputModalRunner([&](UserInput& input) {
    offered.push_back(input.cmbUserText->currentText().toStdString());
    EXPECT_EQ(input.windowTitle().toStdString(), "User Direction Arc");
    if (!typed.empty()) input.cmbUserText->setEditText(QString::fromStdString(typed));
    input.OkClicked();
  });
  auto* apply = derived.findChild<QPushButton*>("ApplyButton");
  apply->click();
  RunLoop(100);
  typed.clear();  // the second time the offered text is taken as it stands
  apply->click();
  RunLoop(100);
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_EQ(offered[0], "0\u00B000'");
  EXPECT_EQ(offered[1], "5\u00B030'");
  EXPECT_NEAR(SubsidiaryOptions().UserDirArc, 5.5, 1e-6);
  // An arc with seconds keeps them, in the box and in the arc stored.
  offered.clear();
  typed = "5 30 15";
  apply->click();
  RunLoop(100);
  typed.clear();
  apply->click();
  RunLoop(100);
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_EQ(offered[1], "5\u00B030'15''");
  EXPECT_NEAR(SubsidiaryOptions().UserDirArc, 5.0 + 30.0 / 60 + 15.0 / 3600, 1e-6);
  EXPECT_EQ(BoxesTitled("Error in Angle"), 0u);
  derived.close();
}

// A remembered place is listed under the derived-chart dialog's place field when it opens, and
// picking it there fills the country, coordinates and zone.
class RowByRowADerivedChartPlacesStartTest : public RowByRowAEntry {};

TEST_F(RowByRowADerivedChartPlacesStartTest, RememberedPlacesAreListedAndAPickFillsThePlace) {
  ASSERT_NO_FATAL_FAILURE(Start());
  PlaceRecord paris;
  paris.Place = "Paris";
  paris.Country = "France";
  paris.Latitude = 48.85f;
  paris.Longitude = -2.35f;
  paris.Zone.ZoneHours = -1.0f;
  paris.Zone.ZoneAbbrev = "CET";
  paris.PlaceZoneSource = 0;
  RememberPlace(paris, kRecentPlaces, 1);
  SubsidiaryDialog& derived = OpenDerivedChartDialog();
  auto* place = derived.findChild<QComboBox*>("Placename");
  ASSERT_NE(place, nullptr);
  const int row = place->findText("Paris");
  ASSERT_GE(row, 0) << "the remembered place is not listed";
  place->setFocus(Qt::MouseFocusReason);
  place->setCurrentIndex(row);
  emit place->activated(row);
  RunLoop(50);
  EXPECT_EQ(place->currentText(), "Paris");
  EXPECT_EQ(derived.findChild<QLineEdit*>("Country")->text(), "France");
  // The place found again in the atlas gives all its fields: Paris's coordinates to the second.
  EXPECT_TRUE(derived.findChild<QLineEdit*>("Latitude")->text().startsWith(QString::fromUtf8("48°N51'")))
      << derived.findChild<QLineEdit*>("Latitude")->text().toStdString();
  EXPECT_TRUE(derived.findChild<QLineEdit*>("Longitude")->text().startsWith(QString::fromUtf8("002°E20'")))
      << derived.findChild<QLineEdit*>("Longitude")->text().toStdString();
  EXPECT_EQ(derived.findChild<QLineEdit*>("TimezoneEntry")->text(), "CET -1:00");
  derived.close();
}

// An asteroid selection in its editor, by number: To "999999", Tab is 32000, 40000 is 32000, a
// negative number 0 and a fraction its whole part.
class RowByRowAAsteroidRangeStartTest : public RowByRowAEntry {};

TEST_F(RowByRowAAsteroidRangeStartTest, TheRangeByNumberIsHeldTo32000WhenLeft) {
  ASSERT_NO_FATAL_FAILURE(Start());
  bool seen = false;
  SetAsteroidEditorRunner([&](AsteroidSelectionEditor& editor) {
    seen = true;
    ShowActive(editor);
    editor.findChild<QRadioButton*>("optOrder0")->click();
    auto* from = editor.findChild<QLineEdit*>("txtRange0");
    auto* to = editor.findChild<QLineEdit*>("txtRange1");
    EXPECT_EQ(to->text(), "999999");  // a new order shows no upper bound
    struct Typed {
      QLineEdit* field;
      const char* text;
      const char* shown;
    };
    for (const Typed& t : {Typed{to, "999999", "32000"}, Typed{to, "40000", "32000"}, Typed{from, "-5", "0"},
                           Typed{from, "12.7", "12"}, Typed{to, "31999", "31999"}}) {
      SCOPED_TRACE(t.text);
      TypeAndPress(t.field, t.text);
      EXPECT_EQ(t.field->text(), t.shown);
    }
    // A click into a range field selects its whole text.
    for (QLineEdit* field : {from, to}) {
      editor.findChild<QPushButton*>("btnCancel")->setFocus(Qt::TabFocusReason);
      QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
      RunLoop(50);
      EXPECT_EQ(field->selectedText(), field->text());
    }
    editor.reject();
    return editor.result();
  });
  test::AnswerFileManager("mine.ast", nullptr, [](FileManagerDialog& d) {
    QTimer::singleShot(0, [] {
      auto* create = dynamic_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_TRUE(create && create->objectName() == "FileCreate");
      create->findChild<QLineEdit*>("FileName")->setText("mine");
      create->findChild<QPushButton*>("OKButton")->click();
    });
    d.findChild<QPushButton*>("CreateButton")->click();
  });
  QAction* asteroids = window_->Action("SelectAst");
  ASSERT_TRUE(asteroids && asteroids->isEnabled());
  asteroids->trigger();
  EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace hy
