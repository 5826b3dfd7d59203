#include "halcyra/subsidiary/ui/subsidiary_dialog.h"
#include "halcyra/subsidiary/ui/return_options_window.h"
#include <QSpinBox>
#include <QListWidget>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <vector>
#include <map>

#include <QGroupBox>
#include <QRadioButton>

#include <QCheckBox>
#include <QComboBox>
#include <QAbstractItemView>
#include <QFocusEvent>
#include <QApplication>
#include <QDateTime>
#include <QTimeZone>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "halcyra/calc/point_selection.h"
#include "halcyra/calc/calc_test_fixture.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/extra_points.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/subsidiary/subsidiary.h"
#include "halcyra/entry/atlas_binding.h"
#include "halcyra/entry/place_lookup.h"
#include "halcyra/entry/remembered_places.h"
#include "platform/atlas/atlas_fixture.h"
#include "halcyra/entry/ui/atlas_lookup_dialog.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/entry/ui/atlas_place_hooks.h"
#include <QTest>
#include <QApplication>
#include "halcyra/chartfiles/save_calculated_chart.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/ui/user_input_request.h"
#include "platform/message_backend.h"
#include "ui_subsidiary_dialog.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

class SubsidiaryDialogTest : public test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    ResetChartTable();
    ResetChartList();
    ResetPointNames();
    ResetExtraPointCache();
    // As after start-up, a selection is in force, so asteroids it does not ask for (whose files the
    // system's ephemeris package lacks) raise no message.
    ResetPointSelections();
    PointSelections().DisplayedPoints.Set(3, 1, true);
    SetDriverHooks({});
    SubsidiaryOptions() = SubsidiarySettings{};
    SubsidiaryDialogWindowHooks() = {};
    for (int k = 0; k <= 18; ++k) SelectedMethods()[k] = 0;
    // Every file the dialog writes (settings, AutoSave's chart file) lands under the test's home.
    ResetFolderTable();
    InitFolders(0);
    MakeFolderPath(FolderPath(kFolderSettings));
    MakeFolderPath(FolderPath(kFolderCharts));
  }
  void TearDown() override {
    SetUserInputRunner({});
    dialog_.reset();
    ResetFolderTable();
    ResetPointNames();
    CalcTest::TearDown();
  }
  static int Cast(const char* name, int year, int zodiac = 1) {
    ChartRecord r;
    r.ChartType = r.Method = 1;
    r.Details.Name = name;
    SetDate(year, 1, 1, r.Details.Moment);
    SetTime(12, 0, 0, r.Details.Moment);
    r.Details.Latitude = 51.5f;
    r.Zodiac = static_cast<std::uint8_t>(zodiac);
    r.HouseSystem = 5;
    r.Coordinates = 1;
    StoringNewChart() = true;
    return CalcAndStoreChart(r, "", {}, "", 0, 0, 0);
  }
  SubsidiaryDialog& Open(int kind, int method_row) {
    dialog_ = std::make_unique<SubsidiaryDialog>();
    SubsidiaryKind() = kind;
    dialog_->SetupSubsidEntry();
    dialog_->ui()->MethodList->setCurrentRow(method_row);
    dialog_->ui()->ChartDate->setText("1 Jan 2030");
    dialog_->ui()->ChartTime->setText("12:00");
    return *dialog_;
  }
  // Seconds between the moment the frame shows, read in a zone of `hours_west`, and the present.
  static qint64 SecondsFromThePresent(SubsidiaryDialog& d, double hours_west) {
    std::int16_t dd = 0, mm = 0, yy = 0, cal = 0, h = 0, mi = 0, sec = 0;
    bool bad_date = false, bad_time = false;
    ParseDate(d.ui()->ChartDate->text().toStdString(), dd, mm, yy, bad_date, cal, false, 0, 0);
    ParseTime(d.ui()->ChartTime->text().toStdString(), h, mi, sec, bad_time, false);
    EXPECT_FALSE(bad_date || bad_time);
    const QDateTime shown(QDate(yy, mm, dd), QTime(h, mi, sec), Qt::UTC);
    return shown.addSecs(static_cast<qint64>(std::lround(hours_west * 3600))).secsTo(QDateTime::currentDateTimeUtc());
  }
  std::unique_ptr<SubsidiaryDialog> dialog_;
};

// Now fills the present as a clock in the frame's zone shows it, whatever the computer's zone: the
// chart made then is cast for the present, and a typed mean time stays with Auto DST ticked.
TEST_F(SubsidiaryDialogTest, NowIsThePresentInTheFramesZone) {
  Cast("Base", 2000);
  SubsidiaryDialog& d = Open(ChartType::kSecondaryProgressed, 0);
  struct Case {
    const char* zone;
    double hours_west;
  } cases[] = {{"EST +5:00", 5.0}, {"AEDT -11:00", -11.0}, {"LMT -9:14:16", -(9 + 14 / 60.0 + 16 / 3600.0)}};
  for (const Case& c : cases) {
    d.ui()->chkAutoDST->setChecked(true);
    d.ui()->TimezoneEntry->setText(c.zone);
    Q_EMIT d.ui()->TimezoneEntry->textEdited(c.zone);
    d.ui()->NowButton->click();
    EXPECT_EQ(d.ui()->TimezoneEntry->text().toStdString(), c.zone);
    const qint64 off = SecondsFromThePresent(d, c.hours_west);
    EXPECT_LT(std::abs(off), 90) << c.zone << ": " << off << " s from the present";
  }
}

// The frame opens at the present told in the zone it shows: for a base born in Kolkata, India's
// clock now, not the computer's clock (nor the default place's) beside India's zone. Shown again,
// it keeps the moment the fields held when it was hidden.
TEST_F(SubsidiaryDialogTest, OpensAtThePresentToldInTheZoneItShows) {
  const ZoneRecord default_zone = DefaultPlaceZone();
  DefaultPlaceZone() = ZoneRecord{5.0f, "EST"};
  const int natal = Cast("Base", 2000);
  ChartTable(natal).Record.Details.Zone = ZoneRecord{-5.5f, "IST"};
  dialog_ = std::make_unique<SubsidiaryDialog>();
  SubsidiaryDialog& d = *dialog_;
  d.ui()->chkAutoDST->setChecked(false);
  for (int showing = 1; showing <= 2; ++showing) {
    SCOPED_TRACE(showing);
    SubsidiaryKind() = ChartType::kSecondaryProgressed;
    d.SetupSubsidEntry();
    d.show();
    EXPECT_TRUE(d.ui()->OptionNatal->isChecked());
    EXPECT_EQ(d.ui()->TimezoneEntry->text().toStdString(), "IST -5:30");
    if (showing == 1) {
      const qint64 off = SecondsFromThePresent(d, -5.5);
      EXPECT_LT(std::abs(off), 90) << off << " s from the present";
    } else {
      EXPECT_EQ(d.ui()->ChartDate->text().toStdString(), "1 Jan 2030");
      EXPECT_EQ(d.ui()->ChartTime->text().toStdString(), "3:00 am");
    }
    d.ui()->ChartDate->setText("1 Jan 2030");
    d.ui()->ChartTime->setText("3:00 am");
    d.ui()->CancelButton->click();
    EXPECT_FALSE(d.isVisible());
  }
  DefaultPlaceZone() = default_zone;
}

// At the natal place the chart is cast for the moment the frame shows, read in the frame's zone: a
// base born under summer time ("BST -1:00") and a frame on winter time ("GMT") give 12:00 UT for
// 12:00 in the frame, not 11:00 (the base's zone of its birth under the frame's clock time).
TEST_F(SubsidiaryDialogTest, TheNatalPlaceKeepsTheMomentReadInTheFramesZone) {
  const int natal = Cast("Base", 2000);
  ChartTable(natal).Record.Details.Zone = ZoneRecord{-1.0f, "BST"};
  SubsidiaryDialog& d = Open(ChartType::kSecondaryProgressed, 1);
  d.ui()->OptionNatal->setChecked(true);
  d.ui()->ChartList->clearSelection();
  d.ui()->ChartList->setCurrentRow(0);
  d.ui()->ChartList->item(0)->setSelected(true);
  d.ui()->chkAutoDST->setChecked(false);
  d.ui()->ChartDate->setText("1 Jan 2030");
  d.ui()->ChartTime->setText("12:00");
  d.ui()->TimezoneEntry->setText("GMT +0:00");
  Q_EMIT d.ui()->TimezoneEntry->textEdited("GMT +0:00");
  auto backend = std::make_unique<RecordingMessageBackend>();
  RecordingMessageBackend* boxes = backend.get();
  SetMessageBackend(std::move(backend));
  d.CreateSubsidiaryChart(true);
  for (const auto& m : boxes->shown) ADD_FAILURE() << m.prompt;
  ASSERT_NE(CurrentChart(), natal);
  const ChartDetails& made = ChartTable(CurrentChart()).Record.Details;
  EXPECT_EQ(ZoneText(made.Zone), "GMT +0:00");
  EXPECT_EQ(made.Moment.Hour, 12);
  EXPECT_EQ(made.Moment.Minute, 0);
  EXPECT_FLOAT_EQ(made.Latitude, ChartTable(natal).Record.Details.Latitude);
}

TEST_F(SubsidiaryDialogTest, ConverseIsReadOnlyWhereItsBoxIsShown) {
  const int natal = Cast("Base", 2000);
  // Harmonic Chart: the options frame is hidden, a ticked converse from an earlier use is ignored.
  SubsidiaryDialog& h = Open(ChartType::kHarmonic, 0);
  h.ui()->CheckConverse->setChecked(true);
  h.ui()->ReturnNumber->setText("2");
  h.CreateSubsidiaryChart(true);
  ASSERT_NE(CurrentChart(), natal);
  EXPECT_EQ(SubsidiaryRequest().Options, 0);
  EXPECT_NEAR(ChartTable(CurrentChart()).Longitude[3], std::fmod(ChartTable(natal).Longitude[3] * 2, 360.0), 1e-3);
  // Secondary progression: shown, so read.
  SubsidiaryDialog& p = Open(ChartType::kSecondaryProgressed, 1);
  p.ui()->ChartList->clearSelection();
  p.ui()->ChartList->setCurrentRow(0);
  p.ui()->ChartList->item(0)->setSelected(true);
  p.ui()->CheckConverse->setChecked(true);
  p.CreateSubsidiaryChart(true);
  EXPECT_EQ(SubsidiaryRequest().Options & ChartOption::kConverse, ChartOption::kConverse);
  EXPECT_LT(ChartTable(CurrentChart()).JulianDayET, ChartTable(natal).JulianDayET);
}

TEST_F(SubsidiaryDialogTest, PlaceButtonAsksTheAtlasWhenTheAtlasIsThePlaceSource) {
  Cast("Base", 2000);
  SubsidiaryDialog& d = Open(ChartType::kSecondaryProgressed, 1);
  d.ui()->Placename->setEditText("Paris");
  d.ui()->Country->setText("France");
  const bool use_atlas = AtlasBinding().UseAtlas;
  AtlasBinding().UseAtlas = true;
  int runs = 0;
  SetAtlasModalRunner([&](QDialog& dialog) {
    ++runs;
    auto& atlas = static_cast<AtlasLookupDialog&>(dialog);
    EXPECT_EQ(atlas.objectName(), "AtlasData");
    EXPECT_EQ(atlas.PlaceBox()->text(), "Paris, France");
    EXPECT_EQ(atlas.DateBox()->text(), "1 Jan 2030");
    EXPECT_EQ(atlas.TimeBox()->text(), "12:00");
    // The atlas gives its place back to the top-level window of its caller's name: this one.
    QWidget* caller = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName().toStdString() == atlas.CallerName()) caller = w;
    EXPECT_EQ(caller, &d);
    return 0;
  });
  d.ui()->PlaceButton->click();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(PlaceCallerName(), "SubsidEntry");
  SetAtlasModalRunner({});
  AtlasBinding().UseAtlas = use_atlas;
}

TEST_F(SubsidiaryDialogTest, UserRateInputCancelledMakesNothing) {
  Cast("Base", 2000);
  SubsidiaryDialog& d = Open(ChartType::kSecondaryProgressed, 9);  // User Rate Directed
  // The one-line input in its direction-rate mode; it stores the rate itself and answers "OK".
  SetUserInputRunner([](QWidget*, const UserInputRequest& request) {
    EXPECT_EQ(request.caption, "User Direction Rate");
    EXPECT_EQ(request.mode, kInputDirRate);
    return std::string();
  });
  d.show();
  d.CreateSubsidiaryChart(false);
  EXPECT_EQ(ChartList().NumListCharts(), 1);
  EXPECT_TRUE(d.isVisible());
  SetUserInputRunner([](QWidget*, const UserInputRequest&) {
    SubsidiaryOptions().UserDirRate = 2.0;
    return std::string("OK");
  });
  d.CreateSubsidiaryChart(false);
  SetUserInputRunner({});
  EXPECT_EQ(ChartList().NumListCharts(), 2);
  EXPECT_DOUBLE_EQ(ChartTable(CurrentChart()).Record.Rate, 2.0);
  EXPECT_FALSE(d.isVisible());
}

TEST_F(SubsidiaryDialogTest, LocalApparentTimeZoneIsComputedLikeMeanTime) {
  Cast("Base", 2000);
  SubsidiaryDialog& d = Open(ChartType::kSecondaryProgressed, 1);
  messages().shown.clear();
  d.ui()->Longitude->setText("138E34");
  d.ui()->TimezoneEntry->setText("LMT");
  ASSERT_TRUE(d.EvaluateZone());
  EXPECT_EQ(d.ui()->TimezoneEntry->text().toStdString().substr(0, 8), "LMT -9:1");
  d.ui()->TimezoneEntry->setText("lat");
  ASSERT_TRUE(d.EvaluateZone());
  // Apparent time differs from mean time by the equation of time, a few minutes on 1 January.
  EXPECT_EQ(d.ui()->TimezoneEntry->text().toStdString().substr(0, 7), "LAT -9:");
  for (const MessageRequest& m : messages().shown) ADD_FAILURE() << m.title << ": " << m.prompt;
}

TEST_F(SubsidiaryDialogTest, VedicNatalFirstUsesEachBaseChartsOwnNatalChart) {
  const int a = Cast("Alpha", 1990);
  Cast("Beta", 2000);
  SubsidiaryDialog& d = Open(ChartType::kVedic, 8);  // D9 Navamsha
  // Both charts selected, with the first one focused (the tropical current chart).
  d.ui()->ChartList->setCurrentRow(0);
  d.ui()->ChartList->item(0)->setSelected(true);
  d.ui()->ChartList->item(1)->setSelected(true);
  ASSERT_EQ(CurrentChart(), a);
  messages().QueueAnswer(kIdYes);
  d.CreateSubsidiaryChart(true);
  // Two natal Vedic charts and two navamshas, each navamsha made from its own person's chart.
  ASSERT_EQ(ChartList().NumListCharts(), 6);
  for (int row : {3, 5}) {
    const ChartSlot& natal_vedic = ChartTable(GetChartSlot(ChartList().ListChartIds[row - 1]));
    const ChartSlot& d9 = ChartTable(GetChartSlot(ChartList().ListChartIds[row]));
    EXPECT_EQ(natal_vedic.Record.Zodiac, SubsidiaryOptions().SidAyanamsa);
    EXPECT_EQ(d9.Record.ChartType, ChartType::kVedic);
    EXPECT_EQ(d9.Record.Details.Name, natal_vedic.Record.Details.Name);
    EXPECT_NEAR(d9.Longitude[3], std::fmod(natal_vedic.Longitude[3] * 9, 360.0), 1e-6);
  }
}

TEST_F(SubsidiaryDialogTest, AutoSaveSavesTheNewChartIntoTheCurrentChartFile) {
  Cast("Base", 2000);
  DriverOptions().AutoSave = true;
  SubsidiaryDialog& d = Open(ChartType::kSecondaryProgressed, 1);
  d.CreateSubsidiaryChart(true);
  DriverOptions().AutoSave = false;
  EXPECT_TRUE(ChartTable(CurrentChart()).Saved);
  EXPECT_EQ(CurrentChartFilePath().rfind(home(), 0), 0u) << CurrentChartFilePath();
}

TEST_F(SubsidiaryDialogTest, AutoSaveSavesEveryReturnEvenTheLastOfASearch) {
  Cast("Base", 2000);
  DriverOptions().AutoSave = true;
  // A single solar return, then three lunar returns in a row through the advanced options.
  SubsidiaryDialog& d = Open(ChartType::kReturn, 0);
  const int before = LastChartId();
  d.CreateSubsidiaryChart(true);
  ASSERT_EQ(LastChartId(), before + 1);
  EXPECT_TRUE(ChartTable(CurrentChart()).Saved);
  d.ui()->MethodList->setCurrentRow(4);
  // The new return became the selected chart; the natal chart is the base again.
  d.ui()->ChartList->clearSelection();
  d.ui()->ChartList->item(0)->setSelected(true);
  SubsidiaryDialogWindowHooks().run_return_options = [](ReturnOptionsWindow& w) {
    EXPECT_EQ(w.findChild<QGroupBox*>("FramePosition")->title(), "Return The Sun To");
    w.findChild<QListWidget*>("Planet1List")->setCurrentRow(1);  // the Moon
    EXPECT_EQ(w.findChild<QGroupBox*>("FramePosition")->title(), "Return The Moon To");
    w.findChild<QSpinBox*>("NumReturns")->setValue(3);
    return w.Apply();
  };
  d.CreateSubsidiaryChart(true);
  SubsidiaryDialogWindowHooks().run_return_options = {};
  DriverOptions().AutoSave = false;
  ASSERT_EQ(LastChartId(), before + 4);
  for (int id = before + 2; id <= before + 4; ++id) {
    const ChartSlot& c = ChartTable(GetChartSlot(id));
    EXPECT_EQ(c.Record.Method, ChartMethod::kLunar);
    EXPECT_TRUE(c.Saved) << id;
  }
}

TEST_F(SubsidiaryDialogTest, FamiliesAndTheirRememberedEntries) {
  Cast("Base", 2000);
  SubsidiaryDialog& d = Open(ChartType::kHarmonic, 3);
  EXPECT_EQ(d.windowTitle(), "Harmonics, Transforms & Analogues");
  EXPECT_EQ(d.ui()->MethodList->count(), 17);
  EXPECT_FALSE(d.ui()->lstPairs->isHidden());
  EXPECT_EQ(SelectedMethods()[6], 3);
  d.SaveSelectedMethods();
  SelectedMethods()[6] = 0;
  d.RestoreSelectedMethods();
  EXPECT_EQ(SelectedMethods()[6], 3);
  SubsidiaryKind() = ChartType::kLocality;
  d.SetupSubsidEntry();
  EXPECT_EQ(d.ui()->MethodList->count(), 7);
  EXPECT_EQ(d.ui()->MethodList->item(3)->text().toStdString().substr(0, 5), "User ");
  EXPECT_TRUE(d.ui()->OptionReloc->isChecked());
  SubsidiaryKind() = ChartType::kVedic;
  d.SetupSubsidEntry();
  EXPECT_EQ(d.ui()->MethodList->count(), 21);
  EXPECT_EQ(d.ui()->MethodList->item(0)->text(), "Vedic Natal");
}

}  // namespace
}  // namespace hy

namespace hy {
namespace {

TEST_F(SubsidiaryDialogTest, ChoosingALifeEventFillsTheTargetAndSwitchesToRelocated) {
  const int natal = Cast("Base", 2000);
  ChartEvent e;
  e.Details.Name = "Move abroad";
  SetDate(2012, 7, 1, e.Details.Moment);
  SetTime(9, 30, 0, e.Details.Moment);
  e.Details.Place = "Paris";
  e.Details.Country = "France";
  e.Details.Longitude = -2.3333f;
  e.Details.Latitude = 48.8667f;
  e.Details.Zone.ZoneHours = -1.0f;
  e.Details.Zone.ZoneAbbrev = "CET";
  SlotEvents(natal).push_back(e);
  SubsidiaryDialog& d = Open(ChartType::kSecondaryProgressed, 1);
  d.ui()->OptionNatal->setChecked(true);
  d.ChartListClick();
  ASSERT_EQ(d.ui()->cmbEventName->count(), 1);
  EXPECT_EQ(d.ui()->btnEvents->text(), "1 &Events...");
  d.ApplyLifeEvent(1);
  EXPECT_TRUE(d.ui()->OptionReloc->isChecked());
  EXPECT_EQ(d.ui()->Placename->currentText(), "Paris");
  EXPECT_EQ(d.ui()->cmbEventName->currentText(), "Move abroad");
  // Back to Natal: the natal place and zone, the same instant (09:30 CET is 08:30 GMT).
  d.ui()->OptionNatal->setChecked(true);
  EXPECT_EQ(d.ui()->ChartTime->text().toStdString().substr(0, 4), "8:30");
  EXPECT_EQ(d.ui()->Placename->currentText(), "");
  d.ApplyLifeEvent(1);
  d.CreateSubsidiaryChart(true);
  const ChartSlot& p = ChartTable(CurrentChart());
  EXPECT_EQ(p.Record.Details.Place, "Paris");
  EXPECT_EQ(p.Record.Details.Name, "Move abroad");
  EXPECT_EQ(p.Record.Details.Moment.Year, 2012);
}

// The event box is plain while its list is dropped, and bold again once an entry is chosen or the
// box is left.
TEST_F(SubsidiaryDialogTest, TheEventBoxIsPlainWhileDroppedAndBoldWhenLeftOrChosen) {
  const int natal = Cast("Base", 2000);
  ChartEvent e;
  e.Details.Name = "Wedding";
  SetDate(2010, 6, 1, e.Details.Moment);
  SlotEvents(natal).push_back(e);
  SubsidiaryDialog& d = Open(ChartType::kSecondaryProgressed, 1);
  d.ChartListClick();
  QComboBox* box = d.ui()->cmbEventName;
  ASSERT_EQ(box->count(), 1);
  EXPECT_TRUE(box->font().bold());
  auto drop = [box] {
    box->showPopup();
    return QTest::qWaitFor([box] { return box->view()->isVisible(); }, test::kWaitBoundMs);
  };
  // Chosen from the list.
  ASSERT_TRUE(drop());
  EXPECT_FALSE(box->font().bold());
  box->view()->setCurrentIndex(box->model()->index(0, 0));
  QTest::keyClick(box->view(), Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([box] { return !box->view()->isVisible(); }, test::kWaitBoundMs));
  EXPECT_TRUE(box->font().bold());
  EXPECT_EQ(box->currentText(), "Wedding");
  // Dropped and closed without a choice: plain until the box is left.
  ASSERT_TRUE(drop());
  box->hidePopup();
  EXPECT_FALSE(box->font().bold());
  QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(box, &leave);
  EXPECT_TRUE(box->font().bold());
}

TEST_F(SubsidiaryDialogTest, NumberBoxSpinStopsAtItsLimits) {
  Cast("Base", 2000);
  SubsidiaryDialog& d = Open(ChartType::kHarmonic, 0);
  struct Case {
    const char* typed;
    int step;
    const char* shown;
  };
  for (const Case c : {Case{"2", -1, "2"}, Case{"5", -1, "4"}, Case{"2.5", 1, "3"}, Case{"9999", 1, "9999"}}) {
    d.ui()->ReturnNumber->setText(c.typed);
    d.StepNumber(c.step);
    EXPECT_EQ(d.ui()->ReturnNumber->text().toStdString(), c.shown) << c.typed;
  }
  SubsidiaryKind() = ChartType::kLocality;
  d.ui()->ReturnNumber->setText("2.5");
  d.StepNumber(-1);
  EXPECT_EQ(d.ui()->ReturnNumber->text().toStdString(), "1");
  d.ui()->ReturnNumber->setText("0");
  d.StepNumber(-1);
  EXPECT_EQ(d.ui()->ReturnNumber->text().toStdString(), "0");
}

TEST_F(SubsidiaryDialogTest, CombinedChartsTakeTwoCompatibleCharts) {
  Cast("Ann Smith", 1990);
  const int b = Cast("Bob Jones", 1992);
  SubsidiaryDialog& d = Open(ChartType::kCombined, 0);  // Composite - Midpoints
  EXPECT_EQ(d.windowTitle(), "Combined Charts");
  EXPECT_FALSE(d.ui()->FrameCombinedTitle->isHidden());
  d.ui()->ChartList->clearSelection();
  d.ui()->ChartList->item(0)->setSelected(true);
  EXPECT_FALSE(d.ui()->OKButton->isEnabled());
  d.ui()->ChartList->item(1)->setSelected(true);
  EXPECT_TRUE(d.ui()->OKButton->isEnabled());
  EXPECT_EQ(d.ui()->ChartTit1->text(), "Ann Smith - Natal");
  EXPECT_EQ(d.ui()->ChartTit2->text(), "Bob Jones - Natal");
  // Different house systems: refused for the midpoint composite only.
  ChartTable(b).Record.HouseSystem = 2;
  d.CreateSubsidiaryChart(true);
  EXPECT_EQ(ChartList().NumListCharts(), 2);
  ASSERT_FALSE(messages().shown.empty());
  EXPECT_EQ(messages().shown.back().title, "Incompatible Charts");
  d.ui()->MethodList->setCurrentRow(3);  // Relationship - Davison
  d.CreateSubsidiaryChart(true);
  ASSERT_EQ(ChartList().NumListCharts(), 3);
  EXPECT_EQ(ChartTable(CurrentChart()).Record.ChartType, ChartType::kCombined);
  EXPECT_EQ(ChartTable(CurrentChart()).Record.Method, 15);
  EXPECT_EQ(ChartTable(CurrentChart()).Record.Details.Name, "Ann Smith - Natal");
}

// User-defined points worked out from their own chart (a fixed star here) cannot be combined from
// progressed or directed charts: the dialog says so and makes nothing. Plain points, or natal
// charts only, combine as usual.
TEST_F(SubsidiaryDialogTest, CombinedChartsOfProgressedChartsRefuseNonStandardUserPoints) {
  std::vector<UserPointRecord> records(1);
  records[0].PointType = UserPointType::kFixedStar;
  records[0].Name = "Star";
  ASSERT_TRUE(WriteUserPointFile(WriteFile("Points/mine.ptu", ""), records));
  SetFolderPath(kFolderPointsColors, home() + "/Points/");
  PointSelections().UDPFileName = "mine";
  SetUserPointCount(1);
  Cast("Ann Smith", 1990);
  const int b = Cast("Bob Jones", 1992);
  SubsidiaryDialog& d = Open(ChartType::kCombined, 0);
  d.ui()->ChartList->clearSelection();
  d.ui()->ChartList->item(0)->setSelected(true);
  d.ui()->ChartList->item(1)->setSelected(true);
  struct Case {
    int type;
    std::int16_t point_type;
    bool made;
  };
  const Case cases[] = {{ChartType::kSecondaryProgressed, UserPointType::kFixedStar, false},
                        {ChartType::kDirected, UserPointType::kArabicPart, false},
                        {ChartType::kSecondaryProgressed, UserPointType::kPoint, true},
                        {ChartType::kNatal, UserPointType::kFixedStar, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type * 100 + c.point_type);
    records[0].PointType = c.point_type;
    ASSERT_TRUE(WriteUserPointFile(home() + "/Points/mine.ptu", records));
    ChartTable(b).Record.ChartType = static_cast<std::uint8_t>(c.type);
    const int before = ChartList().NumListCharts();
    const std::size_t shown = messages().shown.size();
    d.CreateSubsidiaryChart(true);
    EXPECT_EQ(ChartList().NumListCharts(), before + (c.made ? 1 : 0));
    if (!c.made) {
      ASSERT_EQ(messages().shown.size(), shown + 1);
      EXPECT_EQ(messages().shown.back().title, "Combined Charts");
      EXPECT_NE(messages().shown.back().prompt.find("If you unselect the current User Defined Points"),
                std::string::npos);
    }
    d.ui()->ChartList->clearSelection();
    d.ui()->ChartList->item(0)->setSelected(true);
    d.ui()->ChartList->item(1)->setSelected(true);
  }
  SetUserPointCount(0);
}

TEST_F(SubsidiaryDialogTest, DateArrowsStepTheTargetDateAndTheTransitsTitle) {
  Cast("Base", 2000);
  SubsidiaryDialog& d = Open(ChartType::kSecondaryProgressed, 0);
  d.ui()->ChartDate->setText("31 Jan 2030");
  d.ui()->cmbEventName->setEditText("Transits 31 Jan 2030");
  d.StepDate(0, 1);  // day first in the default order
  EXPECT_EQ(d.ui()->ChartDate->text(), "1 Feb 2030");
  EXPECT_EQ(d.ui()->cmbEventName->currentText().left(9), "Transits ");
  EXPECT_TRUE(d.ui()->cmbEventName->currentText().contains("Feb 2030"));
  d.StepDate(2, -1);
  EXPECT_EQ(d.ui()->ChartDate->text(), "1 Feb 2029");
}

TEST_F(SubsidiaryDialogTest, CombinedFamilyTakesTheMainWindowsTwoSelectedCharts) {
  Cast("A", 1990);
  Cast("B", 1991);
  Cast("C", 1992);
  SubsidiaryDialog& d = Open(ChartType::kCombined, 0);
  int selected = 2;
  SubsidiaryDialogWindowHooks().main_selection_count = [&] { return selected; };
  SubsidiaryDialogWindowHooks().main_row_selected = [](int row) { return row != 2; };
  d.MirrorMainSelection();
  EXPECT_TRUE(d.ui()->ChartList->item(0)->isSelected());
  EXPECT_FALSE(d.ui()->ChartList->item(1)->isSelected());
  EXPECT_TRUE(d.ui()->ChartList->item(2)->isSelected());
  EXPECT_TRUE(d.ui()->OKButton->isEnabled());
  messages().shown.clear();
  selected = 3;
  d.MirrorMainSelection();
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].title, "Selection Limit");
}

// With no chart listed at all, rising and setting still works: the chart takes the defaults.
TEST_F(SubsidiaryDialogTest, RiseAndSetNeedNoBaseChart) {
  SubsidiaryDialog& d = Open(ChartType::kRiseSet, 0);
  ASSERT_EQ(d.ui()->ChartList->count(), 0);
  int sun_row = -1;
  for (int i = 0; i < d.ui()->MethodList->count(); ++i)
    if (d.ui()->MethodList->item(i)->data(Qt::UserRole).toInt() == 3) sun_row = i;
  ASSERT_GE(sun_row, 0);
  d.ui()->MethodList->setCurrentRow(sun_row);
  d.ui()->ChartDate->setText("1 Jan 2000");
  d.ui()->TimezoneEntry->setText("0:00");
  d.ui()->Latitude->setText("51N30");
  d.ui()->Longitude->setText("0W07");
  d.ui()->OptionMale->setChecked(true);  // the true horizon
  std::vector<int> picked = {0, 1, 2, 3};
  ReturnWindowHooks().choose_list = [&](const ChoiceListRequest&, std::vector<int>& chosen) {
    chosen = picked;
    return true;
  };
  d.CreateSubsidiaryChart(true);
  ReturnWindowHooks() = ReturnSearchHooks{};
  for (const auto& m : messages().shown)
    if (m.prompt.find("Ephemeris file") == std::string::npos) ADD_FAILURE() << m.title << ": " << m.prompt;
  EXPECT_EQ(LastChartId(), 4);
  const ChartSlot& c = ChartTable(CurrentChart());
  EXPECT_EQ(c.Record.ChartType, ChartType::kNatal);
  EXPECT_NE(c.Record.HouseSystem, 0);
  EXPECT_NE(c.Record.Details.Name.find("(True)"), std::string::npos) << c.Record.Details.Name;
}

// The prenatal family: the method list carries the method codes, the sex follows the base chart,
// and a lunar-cycle count outside a byte is refused with a message.
TEST_F(SubsidiaryDialogTest, PrenatalFamilyCodesSexAndCycles) {
  const int slot = Cast("Ada", 1990);
  ChartTable(slot).Record.EventType = 2;  // female
  SubsidiaryDialog& d = Open(ChartType::kPreNatal, 0);
  ASSERT_EQ(d.ui()->MethodList->count(), 21);
  EXPECT_EQ(d.ui()->MethodList->item(20)->data(Qt::UserRole).toInt(), 36);
  d.ChartListClick();
  EXPECT_TRUE(d.ui()->OptionFemale->isChecked());
  d.ui()->ReturnNumber->setText("300");
  messages().shown.clear();
  d.CreateSubsidiaryChart(true);
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].title, "Lunar Cycles");
  EXPECT_EQ(LastChartId(), 1);
  // Bailey Quickening counts five cycles; Jayne Isis has no count at all.
  d.ui()->MethodList->setCurrentRow(1);
  EXPECT_EQ(d.ui()->ReturnNumber->text().toStdString(), "5");
  d.ui()->MethodList->setCurrentRow(7);
  EXPECT_TRUE(d.ui()->FrameHarmonic->isHidden());
  EXPECT_TRUE(d.ui()->FrameSex->isHidden());
}

}  // namespace
}  // namespace hy

namespace hy {
namespace {

// Apply keeps the dialog open for the next chart: the base chart stays chosen, so a second Apply
// (or one after a cancelled choice) makes its chart too, and Apply with no base chart says why.
TEST_F(SubsidiaryDialogTest, ApplyWorksAgainWithTheSameBaseChart) {
  const int base = Cast("Base", 1960);
  const int base_id = ChartTable(base).ChartId;
  SubsidiaryDialog& d = Open(ChartType::kSecondaryProgressed, 1);
  d.show();
  d.ui()->ChartList->clearSelection();
  d.ui()->ChartList->setCurrentRow(0);
  d.ui()->ChartList->item(0)->setSelected(true);
  messages().shown.clear();
  std::vector<int> made;
  for (const char* date : {"3 Mar 1990", "3 Mar 1995"}) {
    d.ui()->ChartDate->setText(date);
    const int before = LastChartId();
    d.ui()->ApplyButton->click();
    ASSERT_EQ(LastChartId(), before + 1) << "Apply for " << date;
    made.push_back(LastChartId());
    ASSERT_GE(d.ui()->ChartList->count(), 1);
    EXPECT_TRUE(d.ui()->ChartList->item(0)->isSelected()) << "after " << date;
    EXPECT_EQ(d.ui()->ChartList->selectedItems().size(), 1);
  }
  EXPECT_TRUE(d.isVisible());
  ASSERT_EQ(made.size(), 2u);
  for (int id : made) {
    const ChartSlot& c = ChartTable(GetChartSlot(id));
    EXPECT_EQ(c.Record.BaseDetails.Name, ChartTable(GetChartSlot(base_id)).Record.Details.Name);
  }
  // Five years apart: the second progressed Sun about five days (degrees) on from the first.
  const double step = std::fmod(ChartTable(GetChartSlot(made[1])).Longitude[3] -
                                ChartTable(GetChartSlot(made[0])).Longitude[3] + 360.0, 360.0);
  EXPECT_NEAR(step, 5.0, 0.3);
  EXPECT_TRUE(messages().shown.empty());

  // Nothing chosen: Apply is off; reached all the same, it makes nothing and tells the user why.
  d.ui()->ChartList->clearSelection();
  EXPECT_FALSE(d.ui()->ApplyButton->isEnabled());
  const int before = LastChartId();
  d.CreateSubsidiaryChart(true);
  EXPECT_EQ(LastChartId(), before);
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].title, "No Base Chart");
}

TEST_F(SubsidiaryDialogTest, ApplyAfterACancelledRiseSetChoiceMakesTheChart) {
  Cast("Base", 2000);
  SubsidiaryDialog& d = Open(ChartType::kRiseSet, 0);
  for (int row = 0; row < d.ui()->MethodList->count(); ++row)
    if (d.ui()->MethodList->item(row)->data(Qt::UserRole).toInt() == 3) d.ui()->MethodList->setCurrentRow(row);
  d.show();
  d.ui()->ChartList->clearSelection();
  d.ui()->ChartList->setCurrentRow(0);
  d.ui()->ChartList->item(0)->setSelected(true);
  bool cancel = true;
  ReturnWindowHooks().choose_list = [&](const ChoiceListRequest&, std::vector<int>& chosen) {
    chosen = {0};
    return !cancel;
  };
  const int before = LastChartId();
  d.ui()->ApplyButton->click();
  EXPECT_EQ(LastChartId(), before);
  EXPECT_TRUE(d.isVisible());
  cancel = false;
  d.ui()->ApplyButton->click();
  ReturnWindowHooks().choose_list = {};
  EXPECT_EQ(LastChartId(), before + 1);
  EXPECT_EQ(ChartTable(CurrentChart()).Record.Details.Name, PointName(3) + " Culminating");
}

// A place the derived-chart window looks up by itself (Chart > Locality: the place and the country
// typed, Tab out of them) is the first of the recently used places, as in every entry window. The
// place source is set up as the entry windows' tests set it: the fixture atlas with the atlas
// look-up registered.
TEST_F(SubsidiaryDialogTest, APlaceLookedUpByTheWindowIsTheFirstRecentPlace) {
  std::string error;
  const std::string& atlas_file = atlas::SharedFixtureAtlas(&error);
  ASSERT_FALSE(atlas_file.empty()) << error;
  ResetAtlasBindingForTests(atlas_file);
  bool embedded = true;
  ASSERT_TRUE(InitAtlas(embedded));
  const bool use_atlas = AtlasBinding().UseAtlas;
  AtlasBinding().UseAtlas = true;
  RegisterAtlasPlaceLookup();
  std::vector<std::string> lists;
  SetAtlasModalRunner([&lists](QDialog& dialog) {
    lists.push_back(dialog.windowTitle().toStdString());
    dialog.reject();
    return static_cast<int>(QDialog::Rejected);
  });
  ResetRememberedPlaces();
  RememberPlace([] {
    PlaceRecord p;
    p.Place = "Paris";
    p.Country = "France";
    return p;
  }(), kRecentPlaces, 1);
  Cast("Base", 2000);
  SubsidiaryDialog& d = Open(ChartType::kLocality, 0);
  d.show();
  QApplication::setActiveWindow(&d);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d, test::kWaitBoundMs));
  QLineEdit* place = d.ui()->Placename->lineEdit();
  ASSERT_TRUE(place);
  place->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(place, "Tokyo");
  QTest::keyClick(place, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), d.ui()->Country);
  QTest::keyClicks(d.ui()->Country, "Japan");
  QTest::keyClick(d.ui()->Country, Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_TRUE(lists.empty()) << lists.front();
  EXPECT_TRUE(d.ui()->Latitude->text().startsWith(QString::fromUtf8("35\u00B0N41"))) << d.ui()->Latitude->text().toStdString();
  ASSERT_GE(RememberedPlaces().Count[kRecentPlaces], 2);
  EXPECT_EQ(TrimBlanks(RememberedPlaces().Places[kRecentPlaces][0].Place), "Tokyo");
  EXPECT_EQ(TrimBlanks(RememberedPlaces().Places[kRecentPlaces][1].Place), "Paris");
  SetAtlasModalRunner(nullptr);
  UnregisterAtlasPlaceLookup();
  AtlasBinding().UseAtlas = use_atlas;
  ResetRememberedPlaces();
  ResetAtlasBindingForTests();
}

// The atlas's standard-table mark of a look-up in another window is cleared when the window comes
// up and again when it goes.
TEST_F(SubsidiaryDialogTest, ShowingAndHidingClearTheAtlasStandardTableMark) {
  Cast("Base", 2000);
  SubsidiaryDialog& d = Open(ChartType::kSecondaryProgressed, 1);
  AtlasBinding().AtlasStdTableFlag = true;
  d.show();
  EXPECT_FALSE(AtlasBinding().AtlasStdTableFlag);
  AtlasBinding().AtlasStdTableFlag = true;
  d.hide();
  EXPECT_FALSE(AtlasBinding().AtlasStdTableFlag);
}

// The frame "&Which One" (current, nearest or next moment) is there for the searches that find one of
// several moments; the returns made for the date itself say so in the moment's frame. The rise/set
// entries name what rises.
TEST_F(SubsidiaryDialogTest, WhichOneFrameFollowsTheReturnAndPhaseEntries) {
  Cast("Base", 2000);
  SubsidiaryDialog& r = Open(ChartType::kReturn, 0);
  auto* frame = r.findChild<QGroupBox*>("RetFrame");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->title(), "&Which One");
  EXPECT_EQ(r.findChild<QRadioButton*>("OptionCurrent")->text(), "Current");
  EXPECT_EQ(r.findChild<QRadioButton*>("OptionNearest")->text(), "Nearest");
  EXPECT_EQ(r.findChild<QRadioButton*>("OptionNext")->text(), "Next");
  struct Case {
    int kind, row;
    bool shown;
    const char* moment_frame;  // nullptr: not checked
  };
  for (const Case& c : {Case{ChartType::kReturn, 0, true, "Return Search Start Date:"},
                        Case{ChartType::kReturn, 2, false, "Return Calculation Date:"},
                        Case{ChartType::kReturn, 3, false, "Return Calculation Date:"},
                        Case{ChartType::kReturn, 1, true, "Return Search Start Date:"},
                        Case{ChartType::kLunarPhase, 0, false, nullptr},
                        Case{ChartType::kLunarPhase, 5, false, nullptr},
                        Case{ChartType::kLunarPhase, 3, true, nullptr},
                        Case{ChartType::kLunarPhase, 9, true, nullptr}}) {
    SCOPED_TRACE(std::to_string(c.kind) + " row " + std::to_string(c.row));
    SubsidiaryDialog& d = Open(c.kind, c.row);
    EXPECT_EQ(!d.findChild<QGroupBox*>("RetFrame")->isHidden(), c.shown);
    if (c.moment_frame) EXPECT_EQ(d.ui()->FrameEvents->title().toStdString(), c.moment_frame);
    if (c.kind == ChartType::kLunarPhase) EXPECT_TRUE(d.ui()->FrameSpecial->isHidden());
  }
  SubsidiaryDialog& rise = Open(ChartType::kRiseSet, 0);
  std::map<int, QString> rise_items;
  for (int i = 0; i < rise.ui()->MethodList->count(); ++i) {
    const QListWidgetItem* item = rise.ui()->MethodList->item(i);
    rise_items[item->data(Qt::UserRole).toInt()] = item->text();
  }
  // Each point by its long name, or by its name where it has none.
  for (const auto& [point, text] : std::vector<std::pair<int, QString>>{
           {1, "Rise/Set of The Moon"}, {3, "Rise/Set of The Sun"}, {5, "Rise/Set of Mercury"}, {12, "Rise/Set of Pluto"}}) {
    EXPECT_EQ(rise_items[point], text) << point;
  }
}


// The chosen option of each group and every ticked special option show their captions bold, the
// others plain, whether the user or the window's set-up chose them.
TEST_F(SubsidiaryDialogTest, ChosenOptionsAndTickedBoxesAreBold) {
  Cast("Base", 2000);
  SubsidiaryDialog& d = Open(ChartType::kReturn, 0);
  auto bold = [&d](const char* name) { return d.findChild<QAbstractButton*>(name)->font().bold(); };
  // The set-up's choices: relocated for returns, the next return.
  EXPECT_TRUE(bold("OptionReloc"));
  EXPECT_FALSE(bold("OptionNatal"));
  EXPECT_TRUE(bold("OptionNext"));
  struct Case {
    const char* click;
    std::vector<const char*> bold, plain;
  };
  for (const Case& c :
       {Case{"OptionCurrent", {"OptionCurrent"}, {"OptionNearest", "OptionNext"}},
        Case{"OptionNearest", {"OptionNearest"}, {"OptionCurrent", "OptionNext"}},
        Case{"OptionNatal", {"OptionNatal"}, {"OptionReloc"}},
        Case{"CheckConverse", {"CheckConverse"}, {"CheckPrecessed"}},
        Case{"CheckConverse", {}, {"CheckConverse"}},  // a second click unticks it
        Case{"CheckPrecessed", {"CheckPrecessed"}, {}}}) {
    SCOPED_TRACE(c.click);
    d.findChild<QAbstractButton*>(c.click)->click();
    for (const char* name : c.bold) EXPECT_TRUE(bold(name)) << name;
    for (const char* name : c.plain) EXPECT_FALSE(bold(name)) << name;
  }
  SubsidiaryDialog& p = Open(ChartType::kPreNatal, 0);
  p.ui()->OptionFemale->click();
  EXPECT_TRUE(p.ui()->OptionFemale->font().bold());
  EXPECT_FALSE(p.ui()->OptionMale->font().bold());
}

}  // namespace
}  // namespace hy
