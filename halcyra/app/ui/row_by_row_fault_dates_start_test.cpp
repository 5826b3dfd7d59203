// Dates typed into the entry windows on the real start-up with a fresh HALCYRA_HOME, driven as a
// user drives them with real message boxes that take the focus and give it back: a date whose
// year no field can hold is told once (the box does not come back at every return of the focus),
// a changed date looks the place's zone up again when the place and country are left, and a date
// typed whole into a date box is that date.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QEventLoop>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "tests/wait_for.h"
#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calendar/ui/calendar_window.h"
#include "halcyra/entry/atlas_binding.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/practice/appointment_records.h"
#include "halcyra/practice/client_records.h"
#include "halcyra/practice/kv_date_time.h"
#include "halcyra/practice/practice_store.h"
#include "halcyra/practice/ui/appointments_manager_window.h"
#include "halcyra/practice/ui/practice_windows.h"
#include "halcyra/subsidiary/ui/subsidiary_dialog.h"
#include "platform/atlas/atlas_fixture.h"
#include "platform/message_backend.h"
#include "platform/system_zone.h"
#include "tests/test_support.h"

namespace hy {
namespace {

// Real boxes, as the user meets them: each box comes up over the active window, takes the focus
// and is closed with its default button; the window under it gets the keyboard back a moment
// later, from the event loop, as the window manager gives it back (after the code that showed the
// box has gone on). Past a few, the boxes are only counted: a box that keeps coming back would
// otherwise hold the test for ever.
class LateActivationBoxBackend : public RecordingMessageBackend {
 public:
  static constexpr std::size_t kShownForReal = 6;
  MessageAnswer Show(const MessageRequest& request) override {
    shown.push_back(request);
    MessageAnswer answer;
    answer.button = DefaultButtonOfStyle(request.style);
    if (shown.size() > kShownForReal) return answer;
    QWidget* was_active = QApplication::activeWindow();
    QMessageBox box(was_active);
    box.setWindowTitle(QString::fromStdString(request.title));
    box.setText(QString::fromStdString(request.prompt));
    box.addButton(QMessageBox::Ok);
    QTimer::singleShot(30, &box, [&box] { box.accept(); });
    box.exec();
    if (was_active) {
      QPointer<QWidget> window(was_active);
      QTimer::singleShot(0, [window] {
        if (window) QApplication::setActiveWindow(window);
      });
    }
    return answer;
  }
};

class RowByRowFaultDates : public test::ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    auto backend = std::make_unique<LateActivationBoxBackend>();
    modal_ = backend.get();
    SetMessageBackend(std::move(backend));
  }
  void TearDown() override {
    SetAtlasModalRunner({});
    if (CalendarWindow* w = CalendarWindowInstance()) delete w;
    SetSystemTimeZoneId("Australia/Adelaide");
    ResetAtlasBindingForTests();
    if (window_) window_->SkipUnsavedCheck = true;
    ProgramRunTest::TearDown();
  }
  static void RunLoop(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
  }
  // Shows a window as its opening does and waits until it has the keyboard.
  static void ShowActive(QDialog& dialog) {
    dialog.show();
    dialog.raise();
    QApplication::setActiveWindow(&dialog);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog, test::kWaitBoundMs)) << dialog.objectName().toStdString();
  }
  // The program with the fixture atlas; each window opened modally is answered by `acts_`.
  void Start() {
    std::string error;
    const std::string& atlas = atlas::SharedFixtureAtlas(&error);
    ASSERT_FALSE(atlas.empty()) << error;
    ResetAtlasBindingForTests(atlas);
    SetSystemTimeZoneId("Europe/Paris");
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
    AtlasBinding().UseAtlas = true;
  }
  // Clicks into `field`, types `text` over its text and presses Tab.
  static void TypeAndTab(QWidget* field, const QString& text) {
    field->setFocus(Qt::MouseFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
    if (auto* combo = qobject_cast<QComboBox*>(field); combo && combo->lineEdit()) combo->lineEdit()->selectAll();
    RunLoop(20);  // the click and the typing are apart, as a user's are
    QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : field;
    QTest::keyClicks(keys, text);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : field, Qt::Key_Tab);
    RunLoop(400);
  }
  std::size_t BoxesTitled(const std::string& title) const {
    std::size_t n = 0;
    for (const MessageRequest& box : modal_->shown) n += box.title == title;
    return n;
  }
  // A year no date field can hold, typed and left: one "Date Error" box, and the field keeps the
  // focus and the text typed.
  // (The zone table editor puts the entry's stored date back instead.)
  void ExpectOneBoxForTheBadYear(QLineEdit* date, const char* window, bool text_kept = true) {
    SCOPED_TRACE(window);
    ASSERT_NE(date, nullptr);
    const std::size_t before = BoxesTitled("Date Error");
    TypeAndTab(date, "1/1/40000");
    EXPECT_EQ(BoxesTitled("Date Error") - before, 1u) << "the box came back with the focus";
    if (text_kept) EXPECT_EQ(date->text(), "1/1/40000");
    EXPECT_TRUE(date->hasFocus());
  }
  LateActivationBoxBackend* modal_ = nullptr;
  std::map<std::string, std::function<void(QDialog&)>> acts_;
};

// Chart > New, Date 1/1/40000, Tab: "Date Error" once, however often its closing gives the focus
// back to the date field (which parses its text on getting it). The same in the life events
// editor and the derived-chart dialog, whose date fields parse their text on getting the focus too.
class RowByRowFaultDateBoxStartTest : public RowByRowFaultDates {};

TEST_F(RowByRowFaultDateBoxStartTest, ABadYearShowsOneBoxInEveryDateFieldThatParsesOnTheFocus) {
  ASSERT_NO_FATAL_FAILURE(Start());
  bool entry_seen = false, events_seen = false, zone_table_seen = false;
  acts_["ZoneEdit"] = [&](QDialog& d) {
    zone_table_seen = true;
    d.findChild<QPushButton*>("btnAdd")->click();
    RunLoop(50);
    ExpectOneBoxForTheBadYear(d.findChild<QLineEdit*>("txtDate"), "zone table", false);
    d.reject();
  };
  acts_["ZoneTable"] = [&](QDialog& d) {
    d.findChild<QPushButton*>("btnNew")->click();
    d.reject();
  };
  acts_["PlaceDB"] = [&](QDialog& d) {
    d.findChild<QPushButton*>("btnZTable")->click();
    d.reject();
  };
  acts_["EventEntry"] = [&](QDialog& d) {
    events_seen = true;
    d.findChild<QPushButton*>("btnAdd")->click();
    RunLoop(50);
    ExpectOneBoxForTheBadYear(d.findChild<QLineEdit*>("ChartDate"), "life events");
    d.findChild<QLineEdit*>("ChartDate")->setText("1 Jan 2000");
    d.reject();
  };
  acts_["ChartEntry"] = [&](QDialog& d) {
    entry_seen = true;
    d.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
    ExpectOneBoxForTheBadYear(d.findChild<QLineEdit*>("ChartDate"), "chart entry");
    d.findChild<QLineEdit*>("ChartDate")->setText("1 Jan 2000");
    d.findChild<QPushButton*>("btnEvents")->click();
    // Place..., from the place files: Table.., Add New: the zone table editor's start date.
    AtlasBinding().UseAtlas = false;
    d.findChild<QPushButton*>("PlaceButton")->click();
    d.reject();
  };
  window_->Action("ChartCreate")->trigger();
  EXPECT_TRUE(entry_seen);
  EXPECT_TRUE(events_seen);
  EXPECT_TRUE(zone_table_seen);

  acts_.clear();
  test::CastThroughChartNew(*window_, {"Natal", "1 Jan 2000", "12:00", "GMT"});
  window_->Action("ChartProgressed")->trigger();
  SubsidiaryDialog& derived = SubsidEntry();
  ASSERT_TRUE(derived.isVisible());
  QApplication::setActiveWindow(&derived);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&derived, test::kWaitBoundMs));
  ExpectOneBoxForTheBadYear(derived.findChild<QLineEdit*>("ChartDate"), "derived chart");
  derived.findChild<QLineEdit*>("ChartDate")->setText("1 Jan 2010");
  derived.close();
}

// Paris, France, Tab: the winter zone of today (December). Then a July date, Tab, into Country and
// Tab: the place is looked up again for the new date, and the zone is the summer one. In chart
// entry, the life events editor and the derived-chart dialog, whose place looked-up flag the date
// sets.
class RowByRowFaultZoneFollowsDateStartTest : public RowByRowFaultDates {};

TEST_F(RowByRowFaultZoneFollowsDateStartTest, AChangedDateLooksThePlaceUpAgainWhenThePairIsLeft) {
  ASSERT_NO_FATAL_FAILURE(Start());
  // Place, country and the date of the window's fields; `time` is the field a Tab from the date
  // reaches.
  auto paris_then_july = [&](QWidget& w, const char* window) {
    SCOPED_TRACE(window);
    auto* place = w.findChild<QComboBox*>("Placename");
    auto* country = w.findChild<QLineEdit*>("Country");
    auto* date = w.findChild<QLineEdit*>("ChartDate");
    auto* zone = w.findChild<QLineEdit*>("TimezoneEntry");
    ASSERT_TRUE(place && country && date && zone);
    date->setText("15 Dec 2026");
    TypeAndTab(place, "Paris");
    TypeAndTab(country, "France");
    EXPECT_EQ(TrimBlanks(zone->text().toStdString()), "CET -1:00");
    TypeAndTab(date, "1 Jul 2026");
    country->setFocus(Qt::MouseFocusReason);
    RunLoop(50);
    QTest::keyClick(country, Qt::Key_Tab);
    RunLoop(200);
    EXPECT_EQ(TrimBlanks(zone->text().toStdString()), "CEST -2:00") << "the winter zone stayed";
  };
  bool entry_seen = false, events_seen = false;
  acts_["EventEntry"] = [&](QDialog& d) {
    events_seen = true;
    d.findChild<QPushButton*>("btnAdd")->click();
    RunLoop(50);
    paris_then_july(d, "life events");
    d.reject();
  };
  acts_["ChartEntry"] = [&](QDialog& d) {
    entry_seen = true;
    paris_then_july(d, "chart entry");
    d.findChild<QPushButton*>("btnEvents")->click();
    d.reject();
  };
  window_->Action("ChartCreate")->trigger();
  EXPECT_TRUE(entry_seen);
  EXPECT_TRUE(events_seen);

  acts_.clear();
  test::CastThroughChartNew(*window_, {"Natal", "1 Jan 2000", "12:00", "GMT"});
  window_->Action("ChartProgressed")->trigger();
  SubsidiaryDialog& derived = SubsidEntry();
  ASSERT_TRUE(derived.isVisible());
  QApplication::setActiveWindow(&derived);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&derived, test::kWaitBoundMs));
  paris_then_july(derived, "derived chart");
  derived.close();
}

// Paris, France looked up for a December date (CET). Then a date no one can read is typed over the
// date and OK pressed by its key, the focus still in the date field: the date's own message comes
// up once, the window stays open, and the zone, place, country and coordinates stay as they were
// (no look-up of the place at a moment that could not be read). In chart entry (OK and OK More,
// also with the place picked from the remembered places), the life events editor and the
// derived-chart dialog.
class RowByRowFaultBadDateAtOkStartTest : public RowByRowFaultDates {
 protected:
  struct Shown {
    std::string place, country, zone, latitude, longitude;
  };
  static Shown Fields(QWidget& w) {
    auto text = [&w](const char* name) { return w.findChild<QLineEdit*>(name)->text().toStdString(); };
    return {w.findChild<QComboBox*>("Placename")->currentText().toStdString(), text("Country"),
            text("TimezoneEntry"), text("Latitude"), text("Longitude")};
  }
  // Types Paris, France for a winter date, looked up when the pair is left; or, `typed_only`,
  // Berlin, Germany (no remembered place) with Auto Lookup off while they are typed and on again
  // for OK. Then types `bad_date` over the date and presses Alt+`key`.
  void BadDateThenOk(QDialog& w, const char* window, Qt::Key key, const QString& bad_date = "31 Foo 2026",
                     bool typed_only = false) {
    SCOPED_TRACE(window);
    auto* date = w.findChild<QLineEdit*>("ChartDate");
    ASSERT_NE(date, nullptr);
    date->setText("15 Dec 2026");
    auto* auto_lookup = w.findChild<QCheckBox*>("CheckAuto");
    if (typed_only) auto_lookup->setChecked(false);
    TypeAndTab(w.findChild<QComboBox*>("Placename"), typed_only ? "Berlin" : "Paris");
    TypeAndTab(w.findChild<QLineEdit*>("Country"), typed_only ? "Germany" : "France");
    if (typed_only) auto_lookup->setChecked(true);
    if (!typed_only) ASSERT_EQ(TrimBlanks(Fields(w).zone), "CET -1:00");
    date->setFocus(Qt::MouseFocusReason);
    date->selectAll();
    RunLoop(20);
    const Shown before = Fields(w);  // as the field left for the date wrote them
    QTest::keyClicks(date, bad_date);
    const std::size_t boxes = modal_->shown.size();
    const int charts = window_->GetChartCount();
    QTest::keyClick(date, key, Qt::AltModifier);
    RunLoop(400);
    EXPECT_EQ(modal_->shown.size() - boxes, 1u) << "one message, the date's";
    EXPECT_EQ(BoxesTitled("Error in Date"), date_boxes_ + 1);
    date_boxes_ = BoxesTitled("Error in Date");
    const Shown after = Fields(w);
    EXPECT_EQ(after.zone, before.zone) << "a date that cannot be read changed the zone";
    EXPECT_EQ(after.place, before.place);
    EXPECT_EQ(after.country, before.country);
    EXPECT_EQ(after.latitude, before.latitude);
    EXPECT_EQ(after.longitude, before.longitude);
    EXPECT_EQ(date->text(), bad_date);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(window_->GetChartCount(), charts);
    EXPECT_TRUE(date->hasFocus());
    date->setText("15 Dec 2026");
  }
  std::size_t date_boxes_ = 0;
};

TEST_F(RowByRowFaultBadDateAtOkStartTest, OkWithADateThatCannotBeReadShowsItsMessageAndChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(Start());
  bool entry_seen = false, events_seen = false;
  acts_["EventEntry"] = [&](QDialog& d) {
    events_seen = true;
    d.findChild<QPushButton*>("btnAdd")->click();
    RunLoop(50);
    BadDateThenOk(d, "life events, OK", Qt::Key_O);
    d.reject();
  };
  acts_["ChartEntry"] = [&](QDialog& d) {
    entry_seen = true;
    BadDateThenOk(d, "chart entry, OK, place typed", Qt::Key_O, "31 Foo 2026", true);
    BadDateThenOk(d, "chart entry, OK", Qt::Key_O);
    // Paris is now among the remembered places: typed again it is that entry of the list, whose
    // zone OK settles at the date, which cannot be read.
    BadDateThenOk(d, "chart entry, OK More, remembered place", Qt::Key_M, "1/1/x");
    d.findChild<QPushButton*>("btnEvents")->click();
    d.reject();
  };
  window_->Action("ChartCreate")->trigger();
  EXPECT_TRUE(entry_seen);
  EXPECT_TRUE(events_seen);

  acts_.clear();
  test::CastThroughChartNew(*window_, {"Natal", "1 Jan 2000", "12:00", "GMT"});
  window_->Action("ChartProgressed")->trigger();
  SubsidiaryDialog& derived = SubsidEntry();
  ASSERT_TRUE(derived.isVisible());
  QApplication::setActiveWindow(&derived);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&derived, test::kWaitBoundMs));
  BadDateThenOk(derived, "derived chart", Qt::Key_O);
  derived.close();
}

// A date typed whole over the selected text of a date box is that date, in every date box built on
// the platform's date editor: the appointment's date (stored as typed) and the calendar's date.
class RowByRowFaultTypedDateStartTest : public RowByRowFaultDates {};

TEST_F(RowByRowFaultTypedDateStartTest, ADateTypedInFullIsThatDateInEveryDateBox) {
  ASSERT_NO_FATAL_FAILURE(Start());
  DateOrderMonthFirst() = false;
  test::CastThroughChartNew(*window_, {"Natal", "1 Jan 2000", "12:00", "GMT"});
  InstallPracticeManagement();
  const std::int32_t client = Clients().ClientAdd("", "Client", "One", "", "", "", "", "", "", "", "", "", "", "",
                                                  "", "", "", "", "", "");
  ASSERT_TRUE(Clients().SaveClients());
  window_->Action("mnuAppointments")->trigger();
  AppointmentsManagerWindow& manager = AppointmentsManagerForm();
  ASSERT_TRUE(manager.isVisible());
  manager.CreateAppointmentFor(client);
  window_->Action("mnuCalendar")->trigger();
  CalendarWindow* calendar = CalendarWindowInstance();
  ASSERT_NE(calendar, nullptr);

  struct Box {
    const char* name;
    QWidget* window;
    QDateEdit* box;
  };
  for (const Box& b : {Box{"appointment", &manager, manager.findChild<QDateEdit*>("appDatePicker")},
                       Box{"calendar", calendar, calendar->DateField()}}) {
    SCOPED_TRACE(b.name);
    ASSERT_NE(b.box, nullptr);
    b.window->activateWindow();
    QApplication::setActiveWindow(b.window);
    b.box->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(b.box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(b.box, "14 Jan 2027");
    QTest::keyClick(b.box, Qt::Key_Tab);
    RunLoop(100);
    EXPECT_EQ(b.box->date(), QDate(2027, 1, 14));
  }
  EXPECT_EQ(BoxesTitled("Error in Date"), 0u);

  // Saved as typed.
  manager.findChild<QLineEdit*>("txbAppointmentTime")->setText("10:00");
  manager.findChild<QLineEdit*>("txbDuration")->setText("1 hr");
  manager.findChild<QPushButton*>("btnSave")->click();
  ASSERT_EQ(AppointmentList().Count(), 1);
  const KVDateTimeClass* when = AppointmentList().Appointment(1)->ADate();
  ASSERT_NE(when, nullptr);
  EXPECT_EQ(QDate(when->Year, when->Month, when->Day), QDate(2027, 1, 14));
  manager.close();
}

}  // namespace
}  // namespace hy
