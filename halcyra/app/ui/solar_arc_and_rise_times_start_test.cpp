// Two results checked by hand on the real start-up with a fresh HALCYRA_HOME: the progressed angles
// of the dynamic report (Shift+F3, progressions to the radix), which move by the solar arc of the
// progressed Sun, and the rise and set times of the report window's tabulation, which show seconds.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/aspects/aspect_set.h"
#include "halcyra/calendar/calendar_request.h"
#include "halcyra/calendar/ui/calendar_options_dialog.h"
#include "halcyra/calendar/ui/calendar_window.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/library_calls.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/calc/time_searches.h"
#include "halcyra/chartwindows/chart_window_hooks.h"
#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/dynamic/ui/dynamic_events_window.h"
#include "halcyra/dynamicviews/ui/dynamic_entry_dialog.h"
#include "halcyra/dynamicviews/ui/graphic_ephemeris_window.h"
#include "halcyra/dynamicviews/ui/time_map_window.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/degree_math.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/pages/page_browser_hook.h"
#include "halcyra/prefs/ui/preferences_dialog.h"
#include "halcyra/primary/primary_directions.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/reportboxes/report_table.h"
#include "halcyra/reports/page_report_list.h"
#include "halcyra/reports/report_window_hooks.h"
#include "halcyra/reports/ui/report_view.h"
#include "halcyra/subsidiary/subsidiary.h"
#include "halcyra/wheel/graphic_ephemeris_page.h"

namespace hy {
namespace {

// London, typed into Chart > New as a user does.
constexpr double kLondonLatitude = 51.5, kLondonEast = -7.0 / 60.0;

class CalculatedWindowsStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    delete TimeMapWindowInstance();
    delete GraphicEphemerisWindowInstance();
    delete CalendarWindowInstance();
    delete DynamicEntryInstance();
    delete DynamicEventsWindowInstance();
    DestroyReportView();
    SetPreferencesModalRunner({});
    test::ProgramRunTest::TearDown();
    InstalledMainWindowCommands() = {};
    ChartWindowOpenerHooks() = {};
    ChartWindowServiceHooks() = {};
    PageBrowserOpener() = {};
    SetReportSuperimpositionOpener({});
    SetReportColourSchemeOpener({});
    EventChartPageOpener() = nullptr;
    DynamicSelectionOpener() = nullptr;
    TimeMapOpener() = nullptr;
  }
  MainWindow& Start() {
    InstallFeatures();
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    EXPECT_TRUE(window_) << stop;
    return *window_;
  }
  // Chart > New in London, each field typed.
  static void CastLondon(MainWindow& w, const char* name, const char* date, const char* time, const char* zone) {
    SetAtlasModalRunner([=](QDialog& dialog) {
      dialog.show();
      dialog.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
      auto type = [&](const char* field, const QString& text) {
        QLineEdit* e = dialog.findChild<QLineEdit*>(field);
        e->setFocus(Qt::TabFocusReason);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, text);
      };
      type("ChartName", name);
      type("ChartDate", date);
      type("ChartTime", time);
      type("TimezoneEntry", zone);
      type("Latitude", "51N30");
      type("Longitude", "0W07");
      dialog.findChild<QWidget*>("txtSource")->setFocus(Qt::TabFocusReason);
      QTest::mouseClick(dialog.findChild<QPushButton*>("OK_Command"), Qt::LeftButton);
      return 0;
    });
    w.Action("ChartCreate")->trigger();
    SetAtlasModalRunner({});
  }
};

// ---- Progressed angles ---------------------------------------------------------------------------

class RowByRowFaultProgressedAnglesStartTest : public CalculatedWindowsStartTest {};

// The ecliptic longitude of the library's Sun at ephemeris time `et`.
double SunAt(double et) {
  double xx[6];
  char err[AS_MAXCH];
  swe::Calc(et, SE_SUN, 0, xx, err);
  return xx[0];
}

// The progressed Ascendant and Midheaven by hand at report moment `ut`: the radix Midheaven
// advanced by the progressed Sun minus the radix Sun, the Ascendant from the RAMC of that
// Midheaven under the obliquity of the progressed moment.
struct HandAngles {
  double ascendant, midheaven;
};
HandAngles SolarArcAngles(double birth_ut, double ut, double direction) {
  const double birth_et = birth_ut + swe::DeltaT(birth_ut);
  const double et = ut + swe::DeltaT(ut);
  const double progressed = birth_et + (et - birth_et) / 365.24219907 * direction;  // a day for a year
  double cusps[13], ascmc[10];
  swe::Houses(birth_ut, kLondonLatitude, kLondonEast, 'P', cusps, ascmc);
  const double mc = Norm360(ascmc[1] + SunAt(progressed) - SunAt(birth_et));
  double nut[6];
  char err[AS_MAXCH];
  swe::Calc(progressed, SE_ECL_NUT, 0, nut, err);
  const double eps = nut[0] * M_PI / 180.0, m = mc * M_PI / 180.0;
  const double ramc = Norm360(std::atan2(std::sin(m) * std::cos(eps), std::cos(m)) * 180.0 / M_PI);
  swe::HousesArmc(ramc, kLondonLatitude, nut[0], 'P', cusps, ascmc);
  return {ascmc[0], mc};
}

double AspectAngleOfId(int id) {
  const AspectSet& set = AspectTables().Active;
  for (int k = 1; k <= set.Count(); ++k)
    if (set.At(k) && set.At(k)->ID == id) return set.At(k)->Angle;
  return -1;
}

// Shift+F3 on a natal chart, Progs to Radix by secondary progressions for a year from 31 Jan 2027,
// forward and converse: every exact aspect of the progressed Ascendant or Midheaven stands where
// the solar arc computed by hand puts that angle in the aspect.
TEST_F(RowByRowFaultProgressedAnglesStartTest, AngleAspectsAreExactWhereTheSolarArcPutsThem) {
  MainWindow& w = Start();
  CastLondon(w, "Angles Client", "14 Mar 1947", "9:25", "GMT 0:00");
  ASSERT_EQ(w.GetChartCount(), 1);
  ASSERT_EQ(SubsidiaryOptions().ProgAngles, 1) << "the angles are progressed as \"SA in Long\"";
  ASSERT_NE(SubsidiaryOptions().ProgDay, 1) << "a day of the tropical year for a year";
  const double birth_ut = swe::JulDay(1947, 3, 14, 9 + 25 / 60.0, SE_GREG_CAL);

  for (const bool converse : {false, true}) {
    SCOPED_TRACE(converse ? "converse" : "forward");
    QKeySequence keys(Qt::SHIFT | Qt::Key_F3);
    ASSERT_TRUE(w.Action("DynTransits")->shortcuts().contains(keys));
    w.Action("DynTransits")->trigger();
    DynamicEntryDialog* d = DynamicEntryInstance();
    ASSERT_NE(d, nullptr);
    d->ChartDate()->setText("31 Jan 2027");
    d->Period()->setText("1");
    d->OptionYear()->setChecked(true);
    d->OptionNatal()->setChecked(true);
    d->CheckDyn(1)->setChecked(false);  // Transits to Radix
    d->CheckDyn(5)->setChecked(true);   // Progs to Radix
    d->CheckDyn(15)->setChecked(false);  // no precession correction: the tropical zodiac of each moment
    d->CheckDyn(16)->setChecked(converse);
    d->CheckDyn(13)->setChecked(false);  // no eclipses: the lines of the selected points alone
    d->Progs()->setCurrentIndex(d->Progs()->findText("Secondary"));
    ASSERT_TRUE(d->ViewReport()) << (boxes_->shown.empty() ? "" : boxes_->shown.back().prompt);

    DynamicReportClass& report = DynamicReport(0);
    DynamicPointSet& set = report.PointSet();
    int checked = 0;
    for (int i = 1; i <= report.TranEvents(); ++i) {
      const DynamicEvent& e = report.Event(i);
      const DynamicPoint* p = set.DynP(e.TranPoint);
      if (e.TrType != 5 || e.TrEventSym != 'X' || !p || p->PType() != kDynChartPoint) continue;
      if (p->P1() != 22 && p->P1() != 23) continue;
      const double angle = AspectAngleOfId(e.TrAspect);
      ASSERT_GE(angle, 0) << e.TrAspect;
      const HandAngles hand = SolarArcAngles(birth_ut, e.TrJulDay, converse ? -1 : 1);
      const double progressed = p->P1() == 22 ? hand.ascendant : hand.midheaven;
      const double radix = std::fabs(set.RP(e.TrRaPoint)->Longitude());
      EXPECT_NEAR(std::fabs(Norm180(progressed - radix)), angle, 0.01)
          << (p->P1() == 22 ? "AC" : "MC") << " aspect " << angle << " to radix point at " << radix << " on JD "
          << e.TrJulDay << ": the report's angle " << e.TranPos << ", by hand " << progressed;
      // The line's own place of the angle is the angle's place at its moment.
      EXPECT_NEAR(std::fabs(Norm180(e.TranPos - progressed)), 0.0, 0.01);
      ++checked;
    }
    // As many as the hand computation meets: the angles sampled daily over the year, each radix
    // point's aspects counted where the angle passes them.
    std::vector<double> targets;
    const AspectSet& aspects = AspectTables().Active;
    for (int r = 1; r <= set.RadixPointCount(); ++r)
      for (int k = 1; k <= aspects.Count() - 2; ++k)
        if (const AspectDefinition* def = aspects.At(k); def && def->Enabled) {
          const double R = std::fabs(set.RP(r)->Longitude());
          targets.push_back(Norm360(R + def->Angle));
          if (def->Angle != 0 && def->Angle != 180) targets.push_back(Norm360(R - def->Angle));
        }
    const double start = swe::JulDay(2027, 1, 31, 0, SE_GREG_CAL);
    int expected = 0;
    HandAngles before = SolarArcAngles(birth_ut, start, converse ? -1 : 1);
    for (int day = 1; day <= 365; ++day) {
      const HandAngles after = SolarArcAngles(birth_ut, start + day, converse ? -1 : 1);
      for (const double T : targets)
        for (const auto& [a, b] : {std::pair{before.ascendant, after.ascendant}, std::pair{before.midheaven, after.midheaven}})
          if ((Norm180(a - T) < 0) != (Norm180(b - T) < 0) && std::fabs(Norm180(a - T)) < 10) ++expected;
      before = after;
    }
    EXPECT_EQ(checked, expected) << "aspects of the progressed angles";
    EXPECT_GT(checked, 0);
    if (converse) test::Screenshot(*DynamicEventsWindowInstance(), "progressed_angles_converse.png");
    DynamicEventsWindowInstance()->hide();
  }
}

// ---- The method of the progressed angles -------------------------------------------------------

class RowByRowFaultProgressedAngleMethodStartTest : public CalculatedWindowsStartTest {
 protected:
  // Preferences > Progs/Dirns > Chart Angle Progression, OK.
  static void ChooseAngleMethod(MainWindow& w, const QString& name) {
    bool shown = false;
    SetPreferencesModalRunner([&](PreferencesDialog& d) {
      shown = true;
      d.tabs->setCurrentIndex(PreferencesDialog::kProgsDirns);
      const int index = d.cmbAngProgs->findText(name);
      ASSERT_GE(index, 0);
      d.cmbAngProgs->setCurrentIndex(index);
      QTest::mouseClick(d.ok, Qt::LeftButton);
    });
    w.Action("mnuPrefs")->trigger();
    SetPreferencesModalRunner({});
    EXPECT_TRUE(shown) << "Preferences did not open";
  }
};

// The apparent right ascension of the library's Sun at ephemeris time `et`.
double SunRightAscensionAt(double et) {
  double xx[6];
  char err[AS_MAXCH];
  swe::Calc(et, SE_SUN, SEFLG_EQUATORIAL, xx, err);
  return xx[0];
}

// The progressed angles by hand by the solar arc in right ascension: the radix RAMC advanced by the
// progressed Sun's right ascension minus the radix Sun's, the Midheaven and Ascendant of that RAMC
// under the true obliquity of the progressed moment.
HandAngles SolarArcInRightAscension(double birth_ut, double ut, double direction) {
  const double birth_et = birth_ut + swe::DeltaT(birth_ut);
  const double et = ut + swe::DeltaT(ut);
  const double progressed = birth_et + (et - birth_et) / 365.24219907 * direction;
  double cusps[13], ascmc[10];
  swe::Houses(birth_ut, kLondonLatitude, kLondonEast, 'P', cusps, ascmc);
  const double ramc = Norm360(ascmc[2] + SunRightAscensionAt(progressed) - SunRightAscensionAt(birth_et));
  double nut[6];
  char err[AS_MAXCH];
  swe::Calc(progressed, SE_ECL_NUT, 0, nut, err);
  swe::HousesArmc(ramc, kLondonLatitude, nut[0], 'P', cusps, ascmc);
  return {ascmc[0], ascmc[1]};
}

// Preferences > Progs/Dirns > Chart Angle Progression "SA in RA", then Shift+F3 on a natal chart,
// Progs to Radix by secondary progressions for four years: the header names the method, and every exact
// aspect of the progressed Ascendant or Midheaven stands where the solar arc in right ascension
// puts that angle, which in these years is some way from where the solar arc in longitude puts it.
TEST_F(RowByRowFaultProgressedAngleMethodStartTest, SolarArcInRightAscensionMovesTheAnglesTheHeaderNames) {
  MainWindow& w = Start();
  CastLondon(w, "Angles Client", "14 Mar 1947", "9:25", "GMT 0:00");
  ASSERT_EQ(w.GetChartCount(), 1);
  ChooseAngleMethod(w, "SA in RA");
  ASSERT_EQ(SubsidiaryOptions().ProgAngles, 2) << "the angles are progressed as \"SA in RA\"";
  ASSERT_NE(SubsidiaryOptions().ProgDay, 1) << "a day of the tropical year for a year";
  const double birth_ut = swe::JulDay(1947, 3, 14, 9 + 25 / 60.0, SE_GREG_CAL);
  const double start = swe::JulDay(2027, 1, 31, 0, SE_GREG_CAL);
  // The two methods part by more than the events' tolerance, so the events tell them apart.
  EXPECT_GT(std::fabs(Norm180(SolarArcInRightAscension(birth_ut, start, 1).midheaven -
                              SolarArcAngles(birth_ut, start, 1).midheaven)),
            0.1);

  w.Action("DynTransits")->trigger();
  DynamicEntryDialog* d = DynamicEntryInstance();
  ASSERT_NE(d, nullptr);
  d->ChartDate()->setText("31 Jan 2027");
  d->Period()->setText("4");
  d->OptionYear()->setChecked(true);
  d->OptionNatal()->setChecked(true);
  d->CheckDyn(1)->setChecked(false);   // Transits to Radix
  d->CheckDyn(5)->setChecked(true);    // Progs to Radix
  d->CheckDyn(15)->setChecked(false);  // no precession correction
  d->CheckDyn(16)->setChecked(false);
  d->CheckDyn(13)->setChecked(false);  // no eclipses
  d->Progs()->setCurrentIndex(d->Progs()->findText("Secondary"));
  ASSERT_TRUE(d->ViewReport()) << (boxes_->shown.empty() ? "" : boxes_->shown.back().prompt);
  ASSERT_NE(DynamicEventsWindowInstance(), nullptr);
  const QString header = DynamicEventsWindowInstance()->Header()->toPlainText();
  EXPECT_TRUE(header.contains("Progression Type: Secondary Q2 SA in RA")) << header.toStdString();

  DynamicReportClass& report = DynamicReport(0);
  DynamicPointSet& set = report.PointSet();
  int checked = 0;
  for (int i = 1; i <= report.TranEvents(); ++i) {
    const DynamicEvent& e = report.Event(i);
    const DynamicPoint* p = set.DynP(e.TranPoint);
    if (e.TrType != 5 || e.TrEventSym != 'X' || !p || p->PType() != kDynChartPoint) continue;
    if (p->P1() != 22 && p->P1() != 23) continue;
    const double angle = AspectAngleOfId(e.TrAspect);
    ASSERT_GE(angle, 0) << e.TrAspect;
    const HandAngles hand = SolarArcInRightAscension(birth_ut, e.TrJulDay, 1);
    const double progressed = p->P1() == 22 ? hand.ascendant : hand.midheaven;
    const double radix = std::fabs(set.RP(e.TrRaPoint)->Longitude());
    EXPECT_NEAR(std::fabs(Norm180(progressed - radix)), angle, 0.01)
        << (p->P1() == 22 ? "AC" : "MC") << " aspect " << angle << " to radix point at " << radix << " on JD "
        << e.TrJulDay << ": the report's angle " << e.TranPos << ", by hand " << progressed;
    EXPECT_NEAR(std::fabs(Norm180(e.TranPos - progressed)), 0.0, 0.01);
    ++checked;
  }
  // As many as the hand computation meets, the angles sampled daily over the four years.
  std::vector<double> targets;
  const AspectSet& aspects = AspectTables().Active;
  for (int r = 1; r <= set.RadixPointCount(); ++r)
    for (int k = 1; k <= aspects.Count() - 2; ++k)
      if (const AspectDefinition* def = aspects.At(k); def && def->Enabled) {
        const double R = std::fabs(set.RP(r)->Longitude());
        targets.push_back(Norm360(R + def->Angle));
        if (def->Angle != 0 && def->Angle != 180) targets.push_back(Norm360(R - def->Angle));
      }
  int expected = 0;
  HandAngles before = SolarArcInRightAscension(birth_ut, start, 1);
  for (int day = 1; day <= 4 * 365 + 1; ++day) {
    const HandAngles after = SolarArcInRightAscension(birth_ut, start + day, 1);
    for (const double T : targets)
      for (const auto& [a, b] :
           {std::pair{before.ascendant, after.ascendant}, std::pair{before.midheaven, after.midheaven}})
        if ((Norm180(a - T) < 0) != (Norm180(b - T) < 0) && std::fabs(Norm180(a - T)) < 10) ++expected;
    before = after;
  }
  EXPECT_EQ(checked, expected) << "aspects of the progressed angles";
  EXPECT_GT(checked, 0);
  test::Screenshot(*DynamicEventsWindowInstance(), "progressed_angles_sa_in_ra.png");
}

// The graphic ephemeris of secondary progressions, drawn after the same choice: its second title line
// names "SA in RA", and its progressed Midheaven starts the page where that method puts it.
TEST_F(RowByRowFaultProgressedAngleMethodStartTest, TheGraphicEphemerisDrawsTheMethodItNames) {
  MainWindow& w = Start();
  CastLondon(w, "Angles Client", "14 Mar 1947", "9:25", "GMT 0:00");
  ASSERT_EQ(w.GetChartCount(), 1);
  ChooseAngleMethod(w, "SA in RA");
  ASSERT_EQ(SubsidiaryOptions().ProgAngles, 2);
  const double birth_ut = swe::JulDay(1947, 3, 14, 9 + 25 / 60.0, SE_GREG_CAL);

  w.Action("DynEphemeris")->trigger();
  DynamicEntryDialog* d = DynamicEntryInstance();
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(d->Mode(), 1);
  d->ChartDate()->setText("31 Jan 2027");
  d->Period()->setText("1");
  d->OptionYear()->setChecked(true);
  d->OptionNatal()->setChecked(true);  // London in January: Greenwich time
  d->AutoDST()->setChecked(false);
  d->OptEphem(1)->setChecked(true);  // progressions
  d->Progs()->setCurrentIndex(d->Progs()->findData(1));
  d->OKButton()->click();
  GraphicEphemerisWindow* g = GraphicEphemerisWindowInstance();
  ASSERT_NE(g, nullptr);
  const QStringList lines = g->findChild<QLabel*>("lblType")->text().split('\n');
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[1].toStdString(), "Secondary Q2 SA in RA") << lines[0].toStdString();

  const GraphicEphemerisState& s = GraphicEphemeris();
  int mc = 0;
  for (int j = 0; j < s.PlotPointCount() && !mc; ++j)
    if (s.PlotPoints[static_cast<std::size_t>(j)].PType == 0 && s.PlotPoints[static_cast<std::size_t>(j)].P1 == 23)
      mc = j + 1;
  ASSERT_GT(mc, 0) << "the progressed Midheaven is drawn";
  const double start = swe::JulDay(2027, 1, 31, 0, SE_GREG_CAL);
  const double hand = SolarArcInRightAscension(birth_ut, start, 1).midheaven;
  EXPECT_NEAR(std::fabs(Norm180(s.PositionTable[static_cast<std::size_t>(mc - 1)] - hand)), 0.0, 0.01)
      << "by hand " << hand << "; by the solar arc in longitude " << SolarArcAngles(birth_ut, start, 1).midheaven;
  test::Screenshot(*g, "progressed_angles_sa_in_ra_graphic_ephemeris.png");
}

// The calendar's month of February 2029 with progressions of the bodies and angles to the radix,
// after the same choice: the progressed Midheaven squares a radix point on 5 February by the solar
// arc in right ascension (the solar arc in longitude brings that square more than two years later),
// and the month's events of the progressed angles stand where that method puts the angles.
TEST_F(RowByRowFaultProgressedAngleMethodStartTest, TheCalendarsMonthHoldsTheAnglesOfTheMethod) {
  MainWindow& w = Start();
  CastLondon(w, "Angles Client", "14 Mar 1947", "9:25", "GMT 0:00");
  ASSERT_EQ(w.GetChartCount(), 1);
  ChooseAngleMethod(w, "SA in RA");
  ASSERT_EQ(SubsidiaryOptions().ProgAngles, 2);
  const double birth_ut = swe::JulDay(1947, 3, 14, 9 + 25 / 60.0, SE_GREG_CAL);
  // The user's selection of progressed points, the bodies with the Ascendant and Midheaven (the
  // calendar's own "planets" holds the bodies alone).
  ASSERT_TRUE(WritePointFile(FolderTable().paths[kFolderPointsColors] + "bodies and angles.prp",
                             BuiltInDynamicPoints(".prp")));

  w.Action("mnuCalendar")->trigger();
  CalendarWindow* cal = CalendarWindowInstance();
  ASSERT_NE(cal, nullptr);
  cal->Action("mnuView2")->trigger();  // the month
  bool answered = false;
  QTimer::singleShot(0, [&answered] {
    auto* dialog = qobject_cast<CalendarOptionsDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->EventBox(1)->setChecked(false);       // Transits to Radix
    dialog->EventBox(3)->setChecked(true);        // Progs to Radix
    dialog->LocationOption(1)->setChecked(true);  // the chart's own place, London
    // Point Selection, Progs: the user's own selection of the bodies and the angles.
    bool listed = false;
    test::AnswerFileManager("bodies and angles.prp", &listed);
    QTest::mouseClick(dialog->PointFiles(), Qt::LeftButton, {}, dialog->PointFiles()->RowRect(1).center());
    EXPECT_TRUE(listed);
    EXPECT_EQ(dialog->PointFiles()->FileName(1), "bodies and angles");
    answered = true;
    QTest::mouseClick(dialog->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
  });
  cal->Action("mnuOptSettings")->trigger();
  ASSERT_TRUE(answered);
  cal->DateField()->setFocus();
  cal->DateField()->setDate(QDate(2029, 2, 1));
  ASSERT_FALSE(cal->Busy());
  ASSERT_EQ(DynamicRequest(kCalendarRequestKind).StartDate.Month, 2);

  DynamicReportClass& report = DynamicReport(kCalendarRequestKind);
  DynamicPointSet& set = report.PointSet();
  int angles = 0, midheaven_squares = 0;
  for (int i = 1; i <= report.TranEvents(); ++i) {
    const DynamicEvent& e = report.Event(i);
    const DynamicPoint* p = set.DynP(e.TranPoint);
    if (e.TrType != 5 || !p || p->PType() != kDynChartPoint || (p->P1() != 22 && p->P1() != 23)) continue;
    const double angle = AspectAngleOfId(e.TrAspect);
    const HandAngles hand = SolarArcInRightAscension(birth_ut, e.TrJulDay, 1);
    const double progressed = p->P1() == 22 ? hand.ascendant : hand.midheaven;
    EXPECT_NEAR(std::fabs(Norm180(e.TranPos - progressed)), 0.0, 0.01)
        << (p->P1() == 22 ? "AC" : "MC") << " on JD " << e.TrJulDay << ": the calendar's angle " << e.TranPos
        << ", by hand " << progressed;
    if (p->P1() == 23 && angle == 90 && std::fabs(e.TrJulDay - swe::JulDay(2029, 2, 5, 6.8, SE_GREG_CAL)) < 0.5)
      ++midheaven_squares;
    ++angles;
  }
  EXPECT_EQ(midheaven_squares, 1) << angles << " events of the progressed angles";
  test::Screenshot(*cal, "progressed_angles_sa_in_ra_calendar.png");
}

// ---- Preferences changed while a run goes on -----------------------------------------------------

// The report's run yields to the window system at every step, so the main menu's Preferences can be
// opened and confirmed while the passes go on. The run keeps the rates and methods it started with,
// the ones its header names; the new ones are for the next run.
class RowByRowFaultRunRatesStartTest : public CalculatedWindowsStartTest {
 protected:
  void TearDown() override {
    SetSearchYield({});
    CalculatedWindowsStartTest::TearDown();
  }
  // At the run's first step the user opens Preferences > Progs/Dirns, makes `change` and presses OK.
  void ChangePreferencesAtTheFirstStep(MainWindow& w, std::function<void(PreferencesDialog&)> change) {
    changed_ = false;
    SetSearchYield([this, &w, change] {
      if (!changed_ && DynamicRunActive()) {
        changed_ = true;
        SetPreferencesModalRunner([&](PreferencesDialog& d) {
          d.tabs->setCurrentIndex(PreferencesDialog::kProgsDirns);
          change(d);
          QTest::mouseClick(d.ok, Qt::LeftButton);
        });
        w.Action("mnuPrefs")->trigger();
        SetPreferencesModalRunner({});
      }
      QCoreApplication::processEvents();
    });
  }
  // Shift+F3 on the chart: four years from 31 Jan 2027, the one event kind `check` (5 Progs to
  // Radix, 7 Dirns to Radix) with nothing else.
  DynamicEntryDialog* Entry(MainWindow& w, int check) {
    w.Action("DynTransits")->trigger();
    DynamicEntryDialog* d = DynamicEntryInstance();
    if (!d) return nullptr;
    d->ChartDate()->setText("31 Jan 2027");
    d->Period()->setText("4");
    d->OptionYear()->setChecked(true);
    d->OptionNatal()->setChecked(true);
    for (int i = 1; i <= 16; ++i)
      if (i != 13) d->CheckDyn(i)->setChecked(i == check);
    d->CheckDyn(13)->setChecked(false);
    return d;
  }
  QString Header() const { return DynamicEventsWindowInstance()->Header()->toPlainText(); }
  bool changed_ = false;
};

double BodyAt(double et, int body) {
  double xx[6];
  char err[AS_MAXCH];
  swe::Calc(et, body, 0, xx, err);
  return xx[0];
}

// Bija (Q1) chosen while a run of secondary progressions started as Standard (Q2) goes on: the
// header says Q2 and the progressed Moon and Sun of every event stand where a day of the tropical
// year for a year puts them, some degrees from where Q1 puts the Moon at eighty; the next run is Q1.
TEST_F(RowByRowFaultRunRatesStartTest, TheDayTypeChosenDuringARunIsForTheNextRun) {
  MainWindow& w = Start();
  CastLondon(w, "Rates Client", "14 Mar 1947", "9:25", "GMT 0:00");
  ASSERT_EQ(w.GetChartCount(), 1);
  ASSERT_EQ(SubsidiaryOptions().ProgDay, 0) << "Standard (Q2)";
  ChangePreferencesAtTheFirstStep(w, [](PreferencesDialog& d) { d.optProgDayType->button(1)->click(); });
  DynamicEntryDialog* d = Entry(w, 5);
  ASSERT_NE(d, nullptr);
  d->Progs()->setCurrentIndex(d->Progs()->findText("Secondary"));
  ASSERT_TRUE(d->ViewReport()) << (boxes_->shown.empty() ? "" : boxes_->shown.back().prompt);
  ASSERT_TRUE(changed_) << "the run did not let Preferences be opened";
  ASSERT_EQ(SubsidiaryOptions().ProgDay, 1) << "Bija (Q1) was chosen";
  EXPECT_TRUE(Header().contains("Progression Type: Secondary Q2 ")) << Header().toStdString();

  const double birth_ut = swe::JulDay(1947, 3, 14, 9 + 25 / 60.0, SE_GREG_CAL);
  const double birth_et = birth_ut + swe::DeltaT(birth_ut);
  DynamicReportClass& report = DynamicReport(0);
  DynamicPointSet& set = report.PointSet();
  int checked = 0, moon = 0;
  for (int i = 1; i <= report.TranEvents(); ++i) {
    const DynamicEvent& e = report.Event(i);
    const DynamicPoint* p = set.DynP(e.TranPoint);
    if (e.TrType != 5 || e.TrEventSym != 'X' || !p || p->PType() != kDynChartPoint) continue;
    if (p->P1() != 1 && p->P1() != 3) continue;
    const double et = e.TrJulDay + swe::DeltaT(e.TrJulDay);
    const double progressed = birth_et + (et - birth_et) / 365.24219907;
    const double hand = BodyAt(progressed, p->P1() == 1 ? SE_MOON : SE_SUN);
    EXPECT_NEAR(std::fabs(Norm180(std::fabs(e.TranPos) - hand)), 0.0, 0.02)
        << (p->P1() == 1 ? "Moon" : "Sun") << " on JD " << e.TrJulDay << ": the report's " << e.TranPos
        << ", by hand (Q2) " << hand;
    ++checked;
    if (p->P1() == 1) ++moon;
  }
  EXPECT_GT(moon, 0) << "events of the progressed Moon";
  EXPECT_GT(checked, moon);

  // The next run is calculated as Preferences now say.
  SetSearchYield({});
  d = Entry(w, 5);
  ASSERT_NE(d, nullptr);
  d->Progs()->setCurrentIndex(d->Progs()->findText("Secondary"));
  ASSERT_TRUE(d->ViewReport());
  EXPECT_TRUE(Header().contains("Progression Type: Secondary Q1 ")) << Header().toStdString();
}

// Directions by the user arc, Preferences' rate 2° a year, changed to 3° while the run goes on:
// the header names 2°00' a year and every directed Sun stands 2° a year of age from the radix Sun.
TEST_F(RowByRowFaultRunRatesStartTest, TheUserArcMovesByTheRateTheHeaderNames) {
  MainWindow& w = Start();
  CastLondon(w, "Arc Client", "14 Mar 1947", "9:25", "GMT 0:00");
  ASSERT_EQ(w.GetChartCount(), 1);
  bool shown = false;
  SetPreferencesModalRunner([&](PreferencesDialog& d) {
    shown = true;
    d.tabs->setCurrentIndex(PreferencesDialog::kProgsDirns);
    d.cmbUserDirRate->setEditText("2");
    QTest::mouseClick(d.ok, Qt::LeftButton);
  });
  w.Action("mnuPrefs")->trigger();
  SetPreferencesModalRunner({});
  ASSERT_TRUE(shown);
  ASSERT_NEAR(SubsidiaryOptions().UserDirRate, 2.0, 1e-9);

  ChangePreferencesAtTheFirstStep(w, [](PreferencesDialog& d) { d.cmbUserDirRate->setEditText("3"); });
  DynamicEntryDialog* d = Entry(w, 7);
  ASSERT_NE(d, nullptr);
  const int arc = d->Dirns()->findText("User Arc", Qt::MatchStartsWith);
  ASSERT_GE(arc, 0);
  d->Dirns()->setCurrentIndex(arc);
  ASSERT_TRUE(d->ViewReport()) << (boxes_->shown.empty() ? "" : boxes_->shown.back().prompt);
  ASSERT_TRUE(changed_) << "the run did not let Preferences be opened";
  ASSERT_NEAR(SubsidiaryOptions().UserDirRate, 3.0, 1e-9);
  EXPECT_TRUE(Header().contains(QString::fromStdString(": " + FormatDegMin(2.00007) + "/yr")))
      << Header().toStdString();

  const double birth_ut = swe::JulDay(1947, 3, 14, 9 + 25 / 60.0, SE_GREG_CAL);
  const double birth_et = birth_ut + swe::DeltaT(birth_ut);
  const double radix_sun = BodyAt(birth_et, SE_SUN);
  DynamicReportClass& report = DynamicReport(0);
  DynamicPointSet& set = report.PointSet();
  int checked = 0;
  for (int i = 1; i <= report.TranEvents(); ++i) {
    const DynamicEvent& e = report.Event(i);
    const DynamicPoint* p = set.DynP(e.TranPoint);
    if (e.TrType != 7 || e.TrEventSym != 'X' || !p || p->PType() != kDynChartPoint || p->P1() != 3) continue;
    const double et = e.TrJulDay + swe::DeltaT(e.TrJulDay);
    const double hand = Norm360(radix_sun + 2.0 * (et - birth_et) / 365.24219907);
    EXPECT_NEAR(std::fabs(Norm180(std::fabs(e.TranPos) - hand)), 0.0, 0.02)
        << "directed Sun on JD " << e.TrJulDay << ": the report's " << e.TranPos << ", by hand " << hand;
    ++checked;
  }
  EXPECT_GT(checked, 0) << "events of the directed Sun";
}

// A run of secondary progressions made with "SA in Long", then Preferences > "SA in RA": View on a
// line of the progressed Moon makes the event's chart with the angles of the run, the one its
// header names, and the Moon where the event has it.
TEST_F(RowByRowFaultRunRatesStartTest, TheChartOfAnEventTakesTheRunsAngleMethod) {
  MainWindow& w = Start();
  CastLondon(w, "Chart Client", "14 Mar 1947", "9:25", "GMT 0:00");
  ASSERT_EQ(w.GetChartCount(), 1);
  ASSERT_EQ(SubsidiaryOptions().ProgAngles, 1) << "SA in Long";
  DynamicEntryDialog* d = Entry(w, 5);
  ASSERT_NE(d, nullptr);
  d->Progs()->setCurrentIndex(d->Progs()->findText("Secondary"));
  ASSERT_TRUE(d->ViewReport()) << (boxes_->shown.empty() ? "" : boxes_->shown.back().prompt);
  EXPECT_TRUE(Header().contains("Progression Type: Secondary Q2 SA in Long")) << Header().toStdString();

  SetPreferencesModalRunner([](PreferencesDialog& p) {
    p.tabs->setCurrentIndex(PreferencesDialog::kProgsDirns);
    p.cmbAngProgs->setCurrentIndex(p.cmbAngProgs->findText("SA in RA"));
    QTest::mouseClick(p.ok, Qt::LeftButton);
  });
  w.Action("mnuPrefs")->trigger();
  SetPreferencesModalRunner({});
  ASSERT_EQ(SubsidiaryOptions().ProgAngles, 2) << "SA in RA";

  DynamicEventsWindow* events = DynamicEventsWindowInstance();
  DynamicReportClass& report = DynamicReport(0);
  int line = 0;
  for (int l = 1; l <= report.TranLines() && !line; ++l) {
    const int i = report.TrIndex(l);
    if (i <= 0) continue;
    const DynamicEvent& e = report.Event(i);
    const DynamicPoint* p = report.PointSet().DynP(e.TranPoint);
    if (e.TrType == 5 && e.TrEventSym == 'X' && p && p->PType() == kDynChartPoint && p->P1() == 1) line = l;
  }
  ASSERT_GT(line, 0) << "a line of the progressed Moon";
  const DynamicEvent& e = report.Event(report.TrIndex(line));
  events->List()->setCurrentRow(line - 1);
  const int before = LastChartId();
  QTest::mouseClick(events->ViewButton(), Qt::LeftButton);
  ASSERT_GT(LastChartId(), before) << "the chart of the event";
  const ChartSlot& chart = ChartTable(GetChartSlot(LastChartId()));
  EXPECT_EQ(chart.Record.Method, 1) << "the progressed angles by SA in Long";
  EXPECT_NEAR(std::fabs(Norm180(chart.Longitude[1] - std::fabs(e.TranPos))), 0.0, 0.02);
}

// The user progression rate changed from its 0.002737909 to 0.0028 while a run of "User Prog Rate"
// progressions goes on: every progressed Moon stands where the rate the run started with puts it
// (the new rate would put it some twenty degrees on at eighty).
TEST_F(RowByRowFaultRunRatesStartTest, TheUserProgressionRateChosenDuringARunIsForTheNextRun) {
  MainWindow& w = Start();
  CastLondon(w, "Rate Client", "14 Mar 1947", "9:25", "GMT 0:00");
  ASSERT_EQ(w.GetChartCount(), 1);
  const double rate = CalcOptions().UserProgRate > 0 ? CalcOptions().UserProgRate : 0.002737909;
  ChangePreferencesAtTheFirstStep(w, [](PreferencesDialog& d) { d.cmbUserProgRate->setEditText("0.0028"); });
  DynamicEntryDialog* d = Entry(w, 5);
  ASSERT_NE(d, nullptr);
  d->Progs()->setCurrentIndex(d->Progs()->findText("User Prog Rate"));
  ASSERT_TRUE(d->ViewReport()) << (boxes_->shown.empty() ? "" : boxes_->shown.back().prompt);
  ASSERT_TRUE(changed_) << "the run did not let Preferences be opened";
  ASSERT_NEAR(CalcOptions().UserProgRate, 0.0028, 1e-12);

  const double birth_ut = swe::JulDay(1947, 3, 14, 9 + 25 / 60.0, SE_GREG_CAL);
  const double birth_et = birth_ut + swe::DeltaT(birth_ut);
  DynamicReportClass& report = DynamicReport(0);
  DynamicPointSet& set = report.PointSet();
  int moon = 0;
  for (int i = 1; i <= report.TranEvents(); ++i) {
    const DynamicEvent& e = report.Event(i);
    const DynamicPoint* p = set.DynP(e.TranPoint);
    if (e.TrType != 5 || e.TrEventSym != 'X' || !p || p->PType() != kDynChartPoint || p->P1() != 1) continue;
    const double et = e.TrJulDay + swe::DeltaT(e.TrJulDay);
    const double hand = BodyAt(birth_et + (et - birth_et) * rate, SE_MOON);
    EXPECT_NEAR(std::fabs(Norm180(std::fabs(e.TranPos) - hand)), 0.0, 0.02)
        << "Moon on JD " << e.TrJulDay << ": the report's " << e.TranPos << ", by hand " << hand;
    ++moon;
  }
  EXPECT_GT(moon, 0) << "events of the progressed Moon";
}

// Transits and primary mundane directions to the radix, the primary rate changed in Preferences
// while the transits pass goes on: the header names the rate the run started with, and the
// directions come out as a run that was left alone times them.
TEST_F(RowByRowFaultRunRatesStartTest, ThePrimaryRateChosenDuringARunIsForTheNextRun) {
  MainWindow& w = Start();
  CastLondon(w, "Primary Client", "14 Mar 1947", "9:25", "GMT 0:00");
  ASSERT_EQ(w.GetChartCount(), 1);
  auto run = [&](std::vector<double>& times) {
    DynamicEntryDialog* d = Entry(w, 7);
    ASSERT_NE(d, nullptr);
    d->CheckDyn(1)->setChecked(true);  // Transits to Radix: a pass of steps before the directions
    const int primary = d->Dirns()->findText("Primary Mundane");
    ASSERT_GE(primary, 0);
    d->Dirns()->setCurrentIndex(primary);
    ASSERT_TRUE(d->ViewReport()) << (boxes_->shown.empty() ? "" : boxes_->shown.back().prompt);
    DynamicReportClass& report = DynamicReport(0);
    for (int i = 1; i <= report.TranEvents(); ++i)
      if (report.Event(i).TrType == 7) times.push_back(report.Event(i).TrJulDay);
    std::sort(times.begin(), times.end());
  };
  const int key = PrimaryDirections().PrimaryRateKey;
  const std::string name = PrimaryDirections().PrimaryRateName(key);
  std::vector<double> left_alone, changed;
  run(left_alone);
  ASSERT_FALSE(HasFailure());
  ASSERT_FALSE(left_alone.empty()) << "primary directions in the period";
  EXPECT_TRUE(Header().contains(QString::fromStdString("Rate = " + name))) << Header().toStdString();

  int other = 0;
  ChangePreferencesAtTheFirstStep(w, [&](PreferencesDialog& d) {
    const int at = d.cmbPrimaryRate->currentIndex() == 0 ? 1 : 0;
    d.cmbPrimaryRate->setCurrentIndex(at);
    other = d.cmbPrimaryRate->currentData().toInt();
  });
  run(changed);
  ASSERT_TRUE(changed_) << "the run did not let Preferences be opened";
  ASSERT_NE(other, key);
  ASSERT_EQ(PrimaryDirections().PrimaryRateKey, other) << "the rate chosen stays chosen";
  EXPECT_TRUE(Header().contains(QString::fromStdString("Rate = " + name))) << Header().toStdString();
  ASSERT_EQ(changed.size(), left_alone.size());
  for (std::size_t i = 0; i < changed.size(); ++i) EXPECT_NEAR(changed[i], left_alone[i], 1e-6) << i;
}

// ---- Rise and set times ------------------------------------------------------------------------

class RowByRowFaultRiseSetTimesStartTest : public CalculatedWindowsStartTest {};

// The cells of the report table last filled, by row.
std::map<int, std::vector<std::string>> TableRows() {
  const ReportTableStore& s = ReportTableData();
  std::map<int, std::vector<std::string>> rows;
  for (int c = 1; c <= s.CellCount; ++c) rows[s.Cells[static_cast<std::size_t>(c)].Row].push_back(s.Cells[static_cast<std::size_t>(c)].Text);
  return rows;
}

// A chart cast at 1:00 pm BST: Tabulations > Rise/Set Times shows the Ascendant rising and the
// Midheaven culminating at the chart's own moment, to the second.
TEST_F(RowByRowFaultRiseSetTimesStartTest, TheAnglesRiseAndCulminateAtTheChartsOwnSecond) {
  MainWindow& w = Start();
  CastLondon(w, "Rise Client", "29 Jun 2026", "1:00 pm", "BST -1:00");
  ASSERT_EQ(w.GetChartCount(), 1);
  w.Action("ReportCurrent")->trigger();
  ASSERT_TRUE(ReportViewExists());
  ReportView& view = TheReportView();
  auto* tabs = view.findChild<QTabWidget*>("TabStrip1");
  ASSERT_NE(tabs, nullptr);
  tabs->setCurrentIndex(1);
  auto* objects = view.findChild<QListWidget*>("lstPageObjects");
  ASSERT_NE(objects, nullptr);
  const QList<QListWidgetItem*> found = objects->findItems("Rise/Set Times", Qt::MatchFixedString);
  ASSERT_EQ(found.size(), 1);
  objects->setCurrentItem(found.front());
  view.resize(1100, 760);
  QApplication::processEvents();
  test::Screenshot(view, "rise_set_times_to_the_second.png");

  const std::map<int, std::vector<std::string>> rows = TableRows();
  // The heading names the columns; the rows of the two angles follow it.
  int rise = -1;
  for (const auto& [row, cells] : rows)
    for (std::size_t i = 0; i < cells.size(); ++i)
      if (cells[i] == "Rise" && i + 1 < cells.size() && cells[i + 1] == "Culm") rise = static_cast<int>(i);
  ASSERT_GE(rise, 0) << "no Rise/Culm heading";
  // The angles' rows by their longitudes, as the Long. column shows them (degrees, sign, minutes).
  const ChartSlot& chart = ChartTable(CurrentChart());
  auto shown = [](double lon) {
    static const char* const signs[12] = {"♈", "♉", "♊", "♋", "♌", "♍", "♎", "♏", "♐", "♑", "♒", "♓"};
    char text[32];
    const double in_sign = std::fmod(lon, 30.0);
    std::snprintf(text, sizeof text, "%02d°%s%02d", static_cast<int>(in_sign), signs[static_cast<int>(lon / 30.0)],
                  static_cast<int>((in_sign - std::floor(in_sign)) * 60.0));
    return std::string(text);
  };
  const std::string ascendant = shown(chart.Longitude[22]), midheaven = shown(chart.Longitude[23]);
  std::string all;
  int angles = 0;
  for (const auto& [row, cells] : rows) {
    for (const std::string& c : cells) all += c + "|";
    all += "\n";
    if (cells.size() <= static_cast<std::size_t>(rise + 1)) continue;
    std::string place = cells[static_cast<std::size_t>(rise - 1)];
    place.erase(0, place.find_first_not_of(' '));
    if (place.find(ascendant) == 0) {
      EXPECT_EQ(cells[static_cast<std::size_t>(rise)], "1:00:00 pm") << "the Ascendant's rise";
      ++angles;
    } else if (place.find(midheaven) == 0) {
      EXPECT_EQ(cells[static_cast<std::size_t>(rise + 1)], "1:00:00 pm") << "the Midheaven's culmination";
      ++angles;
    }
  }
  EXPECT_EQ(angles, 2) << ascendant << " " << midheaven << "\n" << all;
}

}  // namespace
}  // namespace hy
