// Entry fields on the running program from a fresh home, driven as a user drives them: a field that
// selects its whole text on entering does so for a click as for Tab (Find Eclipses' Saros and
// position boxes, the zone table editor, the search location); Tab in the search location goes from
// the place to its country without a look-up; the zone table editor's buttons check the field left
// alike by key and by click; an editable list box takes what is typed, with no
// completion from its list; a combined chart's stations are those of its own moment.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/chart_record.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/stations.h"
#include "halcyra/entry/atlas_binding.h"
#include "halcyra/entry/ui/zone_table_dialog.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/search/eclipse_columns.h"
#include "halcyra/search/eclipse_set.h"
#include "halcyra/search/search_criteria.h"
#include "halcyra/search/search_dialog_logic.h"
#include "halcyra/search/ui/find_eclipses_window.h"
#include "halcyra/search/ui/search_dialog.h"
#include "halcyra/subsidiary/ui/return_options_window.h"
#include "halcyra/subsidiary/ui/subsidiary_dialog.h"
#include "platform/atlas/atlas_fixture.h"
#include "platform/system_zone.h"
#include "tests/test_support.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

constexpr int kPatience = 20000;  // ms: the suite runs with every core busy

class DeepLookEntryFields : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    SetAtlasModalRunner({});
    SubsidiaryDialogWindowHooks().run_return_options = {};
    DestroySearchDialog();
    ResetSearchState();
    if (EclFindExists()) EclFind().close();
    SetSystemTimeZoneId("Australia/Adelaide");
    ResetAtlasBindingForTests();
    if (window_) window_->SkipUnsavedCheck = true;
    ProgramRunTest::TearDown();
  }
  static void ShowActive(QWidget& window) {
    window.show();
    window.raise();
    QApplication::setActiveWindow(&window);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window)) << window.objectName().toStdString();
  }
  // The program with the fixture atlas; each window opened modally is answered by `acts_`.
  void Start() {
    std::string error;
    const std::string& atlas = atlas::SharedFixtureAtlas(&error);
    ASSERT_FALSE(atlas.empty()) << error;
    ResetAtlasBindingForTests(atlas);
    SetAtlasModalRunner([this](QDialog& dialog) {
      opened_.push_back(dialog.objectName().toStdString());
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
  // The text box a user clicks into: the field's own, or the one inside a number or list box.
  static QLineEdit* TextBoxOf(QWidget* field) {
    if (auto* edit = qobject_cast<QLineEdit*>(field)) return edit;
    if (auto* combo = qobject_cast<QComboBox*>(field)) return combo->lineEdit();
    return field->findChild<QLineEdit*>();
  }
  // With the focus elsewhere, a click near the end of the field's text (where the caret would
  // land), then `typed` and Tab: the field's text once it has been left.
  static QString ClickTypeAndTab(QWidget* field, const QString& typed) {
    QLineEdit* box = TextBoxOf(field);
    EXPECT_NE(box, nullptr);
    if (!box) return {};
    const QString whole = box->text().trimmed();
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
    EXPECT_TRUE(QTest::qWaitFor([box] { return box->hasFocus(); }, kPatience));
    EXPECT_TRUE(QTest::qWaitFor([box, whole] { return box->selectedText() == whole; }, kPatience))
        << "after the click, selected: \"" << box->selectedText().toStdString() << "\" of \"" << whole.toStdString()
        << "\"";
    QTest::keyClicks(box, typed);
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_TRUE(QTest::qWaitFor([box] { return !box->hasFocus(); }, kPatience));
    return box->text();
  }
  std::map<std::string, std::function<void(QDialog&)>> acts_;
  std::vector<std::string> opened_;  // the modal windows opened, in order
};

// Find Eclipses with "All Saros Numbers" unticked: a click into the Saros box ("100") and 12.5
// typed give 12, not the 12.5 joined to the 100; a click into the position box and 15Le30 typed
// give 15°Le30'.
class DeepLookBSelectOnClickStartTest : public DeepLookEntryFields {};

TEST_F(DeepLookBSelectOnClickStartTest, FindEclipsesSarosAndPositionTakeWhatIsTypedAfterAClick) {
  ASSERT_NO_FATAL_FAILURE(Start());
  window_->Action("DynEclipses")->trigger();
  ASSERT_TRUE(EclFindExists());
  FindEclipsesWindow& ecl = EclFind();
  ShowActive(ecl);
  auto* all_saros = ecl.findChild<QCheckBox*>("chkAllSaros");
  if (all_saros->isChecked()) all_saros->click();
  auto* use_fixed = ecl.findChild<QCheckBox*>("chkUseFixed");
  if (!use_fixed->isChecked()) use_fixed->click();
  auto* saros = ecl.findChild<QSpinBox*>("txtSaros");
  auto* position = ecl.findChild<QLineEdit*>("txtFixedPos");
  ASSERT_TRUE(saros && saros->isEnabled() && position && position->isEnabled());

  all_saros->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(ClickTypeAndTab(saros, "12.5"), "12");
  EXPECT_EQ(saros->value(), 12);
  use_fixed->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(ClickTypeAndTab(position, "15Le30").toStdString(), "15°Le30'00''");
}

// Find Eclipses, the Saros number's arrows: the up arrow on "300" shows "301" until the field is
// left, then "300"; the down arrow on "0" shows "-1", then "0".
class FullLookBSarosArrowsStartTest : public DeepLookEntryFields {};

TEST_F(FullLookBSarosArrowsStartTest, ArrowsPassTheRangeUntilTheFieldIsLeft) {
  ASSERT_NO_FATAL_FAILURE(Start());
  window_->Action("DynEclipses")->trigger();
  ASSERT_TRUE(EclFindExists());
  FindEclipsesWindow& ecl = EclFind();
  ShowActive(ecl);
  auto* all_saros = ecl.findChild<QCheckBox*>("chkAllSaros");
  if (all_saros->isChecked()) all_saros->click();
  auto* saros = ecl.findChild<QSpinBox*>("txtSaros");
  ASSERT_TRUE(saros && saros->isEnabled());
  QLineEdit* box = TextBoxOf(saros);
  ASSERT_NE(box, nullptr);
  const struct {
    int start, step;
    const char* stepped;
    const char* left;
  } cases[] = {{300, 1, "301", "300"}, {0, -1, "-1", "0"}, {150, 1, "151", "151"}};
  for (const auto& c : cases) {
    saros->setValue(c.start);
    saros->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(QTest::qWaitFor([saros] { return saros->hasFocus(); }, kPatience));
    saros->stepBy(c.step);
    EXPECT_EQ(box->text().toStdString(), c.stepped) << c.start;
    EXPECT_TRUE(saros->hasFocus());
    all_saros->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(QTest::qWaitFor([saros] { return !saros->hasFocus(); }, kPatience));
    EXPECT_EQ(box->text().toStdString(), c.left) << c.start;
  }
}

// Place Database, Table.., Add New, Add Entry: a click into Date, Time or Time Zone selects the
// field's text, so that "75W00" typed into Time Zone is that meridian, not "EST75W00" and "Not
// Found".
class DeepLookASelectOnClickStartTest : public DeepLookEntryFields {};

TEST_F(DeepLookASelectOnClickStartTest, ZoneTableEditorFieldsTakeWhatIsTypedAfterAClick) {
  ASSERT_NO_FATAL_FAILURE(Start());
  bool edited = false;
  acts_["ZoneEdit"] = [&](QDialog& d) {
    edited = true;
    d.findChild<QPushButton*>("btnAdd")->click();
    auto* date = d.findChild<QLineEdit*>("txtDate");
    auto* time = d.findChild<QLineEdit*>("txtTime");
    auto* zone = d.findChild<QLineEdit*>("TimezoneEntry");
    ASSERT_TRUE(date && time && zone);
    EXPECT_TRUE(QTest::qWaitFor([date] { return date->hasFocus(); }, kPatience));
    const std::size_t boxes = boxes_->shown.size();
    ClickTypeAndTab(zone, "75W00");
    ClickTypeAndTab(time, "3:15 pm");
    ClickTypeAndTab(date, "1 Jan 2001");
    for (std::size_t i = boxes; i < boxes_->shown.size(); ++i)
      ADD_FAILURE() << boxes_->shown[i].title << ": " << boxes_->shown[i].prompt;
    // The entry holds what was typed: the meridian 75° west (its minutes after 6 hours west of
    // Greenwich's code), a quarter past three in the afternoon, 1 Jan 2001.
    auto& editor = static_cast<ZoneEditDialog&>(d);
    ASSERT_GE(editor.current(), 0);
    const ZoneChangeRecord& entry = editor.entries()[static_cast<std::size_t>(editor.current())];
    EXPECT_EQ(entry.zone_code, 75 * 60 - 21600);
    EXPECT_EQ(entry.hour_minute, 1515);
    EXPECT_EQ(entry.year, 2001);
    EXPECT_EQ(entry.month_day, 101);
    d.reject();
  };
  acts_["ZoneTable"] = [](QDialog& d) {
    d.findChild<QPushButton*>("btnNew")->click();
    d.reject();
  };
  acts_["PlaceDB"] = [](QDialog& d) {
    d.findChild<QPushButton*>("btnZTable")->click();
    d.reject();
  };
  acts_["ChartEntry"] = [](QDialog& d) {
    AtlasBinding().UseAtlas = false;
    d.findChild<QPushButton*>("PlaceButton")->click();
    d.reject();
  };
  window_->Action("ChartCreate")->trigger();
  EXPECT_TRUE(edited);
}

// Place Database, Table.., Add New, two entries added; a bad date typed and Add Entry or Delete
// Entry pressed by its access key or by a click: the same either way, as the date is left before
// the button acts. One box, the stored entry back in the fields, the focus in the date, and the
// button's work not done.
class DeepLookZoneTableAccessKeyStartTest : public DeepLookEntryFields {};

TEST_F(DeepLookZoneTableAccessKeyStartTest, AButtonByKeyOrClickChecksTheDateLeftAlike) {
  ASSERT_NO_FATAL_FAILURE(Start());
  struct Route {
    const char* name;
    std::function<void(QPushButton*)> press;
  };
  const Route routes[] = {
      {"key", [](QPushButton* b) {
         const QString text = b->text();
         const QChar letter = text.at(text.indexOf('&') + 1).toUpper();
         QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(letter.unicode()), Qt::AltModifier);
       }},
      {"click", [](QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }},
  };
  bool edited = false;
  acts_["ZoneEdit"] = [&](QDialog& d) {
    edited = true;
    auto& editor = static_cast<ZoneEditDialog&>(d);
    d.findChild<QPushButton*>("btnAdd")->click();
    d.findChild<QPushButton*>("btnAdd")->click();
    auto* date = d.findChild<QLineEdit*>("txtDate");
    for (const Route& route : routes) {
      for (const char* button : {"btnAdd", "btnDelete"}) {
        SCOPED_TRACE(std::string(route.name) + " " + button);
        const int entries = editor.List1->topLevelItemCount();
        const int current = editor.current();
        const QString stored = date->text();
        date->setFocus(Qt::MouseFocusReason);
        date->selectAll();
        QTest::keyClicks(date, "xx");
        const std::size_t boxes = boxes_->shown.size();
        route.press(d.findChild<QPushButton*>(button));
        test::RunQueued();
        ASSERT_EQ(boxes_->shown.size() - boxes, 1u);
        EXPECT_EQ(boxes_->shown.back().title, "Error in Date");
        EXPECT_EQ(editor.List1->topLevelItemCount(), entries);
        EXPECT_EQ(editor.current(), current);
        EXPECT_EQ(date->text(), stored);
        EXPECT_TRUE(date->hasFocus());
      }
    }
    d.reject();
  };
  acts_["ZoneTable"] = [](QDialog& d) {
    d.findChild<QPushButton*>("btnNew")->click();
    d.reject();
  };
  acts_["PlaceDB"] = [](QDialog& d) {
    d.findChild<QPushButton*>("btnZTable")->click();
    d.reject();
  };
  acts_["ChartEntry"] = [](QDialog& d) {
    AtlasBinding().UseAtlas = false;
    d.findChild<QPushButton*>("PlaceButton")->click();
    d.reject();
  };
  window_->Action("ChartCreate")->trigger();
  EXPECT_TRUE(edited);
}

// Electional Search, "..." beside Location and Settings, "Specify my own location and settings":
// "Paris" in Place, Tab: the focus is in Country and nothing has been looked up yet; every field
// selects its text on a click.
class DeepLookBSearchLocationTabStartTest : public DeepLookEntryFields {};

TEST_F(DeepLookBSearchLocationTabStartTest, TabGoesFromPlaceToCountryWithoutALookUp) {
  ASSERT_NO_FATAL_FAILURE(Start());
  bool shown = false;
  acts_["frmSearchSettings"] = [&](QDialog& d) {
    shown = true;
    d.findChild<QAbstractButton*>("optBaseSettings1")->click();
    auto* place = d.findChild<QComboBox*>("Placename");
    auto* country = d.findChild<QLineEdit*>("Country");
    auto* auto_dst = d.findChild<QCheckBox*>("chkAutoDST");
    for (const char* name : {"Country", "Latitude", "Longitude", "TimezoneEntry"}) {
      SCOPED_TRACE(name);
      auto* field = d.findChild<QLineEdit*>(name);
      const QString before = field->text().trimmed();
      auto_dst->setFocus(Qt::TabFocusReason);
      ClickTypeAndTab(field, before);
    }
    const std::size_t opened = opened_.size(), boxes = boxes_->shown.size();
    place->setFocus(Qt::TabFocusReason);
    place->lineEdit()->selectAll();
    QTest::keyClicks(place->lineEdit(), "Paris");
    QTest::keyClick(place->lineEdit(), Qt::Key_Tab);
    EXPECT_TRUE(QTest::qWaitFor([country] { return country->hasFocus(); }, kPatience))
        << "the focus is in " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
    EXPECT_EQ(opened_.size(), opened) << "a window opened: " << opened_.back();
    EXPECT_EQ(boxes_->shown.size(), boxes);
    EXPECT_EQ(place->currentText(), "Paris");
    // Shift+Tab back to the place: still nothing looked up.
    QTest::keyClick(country, Qt::Key_Backtab);
    EXPECT_TRUE(QTest::qWaitFor([place] { return place->hasFocus(); }, kPatience));
    EXPECT_EQ(opened_.size(), opened);
    d.reject();
  };
  window_->Action("mnuElectionalSearch")->trigger();
  ASSERT_TRUE(SearchDialogLoaded());
  TheSearchDialog().findChild<QPushButton*>("btnSettings")->click();
  EXPECT_TRUE(shown);
}

// Advanced & Ingress, Options...: after a return to 2° Aries, "0" typed into the position box is 0°
// Aries; the box does not complete it to the 02°Ar00'00'' it remembers, and OK finds the Aries
// ingress.
class DeepLookFaultTypedPositionStartTest : public DeepLookEntryFields {};

TEST_F(DeepLookFaultTypedPositionStartTest, APositionTypedIsNotCompletedFromTheList) {
  ASSERT_NO_FATAL_FAILURE(Start());
  test::CastThroughChartNew(*window_, {"Natal", "1 Jan 2000", "12:00", "GMT"});
  const struct {
    const char* typed;
    const char* shown;  // the box once left
    const char* name;   // the start of the chart's name
  } cases[] = {{"2", "02°Ar00'00''", ""}, {"0", "00°Ar00'00''", "Aries Ingress of "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    window_->Action("ChartReturn")->trigger();
    SubsidiaryDialog& dialog = SubsidEntry();
    ASSERT_TRUE(dialog.isVisible());
    auto* methods = dialog.findChild<QListWidget*>("MethodList");
    methods->setCurrentRow(4);
    ASSERT_EQ(methods->currentItem()->text(), "Advanced & Ingress...");
    auto* charts = dialog.findChild<QListWidget*>("ChartList");
    charts->clearSelection();
    charts->setCurrentRow(0);
    charts->item(0)->setSelected(true);
    dialog.findChild<QLineEdit*>("ChartDate")->setText("1 Mar 2000");
    bool asked = false;
    QString left;
    SubsidiaryDialogWindowHooks().run_return_options = [&](ReturnOptionsWindow& options) {
      asked = true;
      ShowActive(options);
      options.findChild<QRadioButton*>("OptionUserPosition")->click();
      auto* positions = options.findChild<QComboBox*>("Positions");
      positions->setFocus(Qt::TabFocusReason);
      positions->lineEdit()->selectAll();
      QTest::keyClicks(positions->lineEdit(), c.typed);
      EXPECT_EQ(positions->currentText(), c.typed) << "what was typed, as typed";
      QTest::keyClick(positions->lineEdit(), Qt::Key_Tab);
      EXPECT_TRUE(QTest::qWaitFor([positions] { return !positions->hasFocus(); }, kPatience));
      left = positions->currentText();
      options.hide();
      return options.Apply();
    };
    const int before = window_->GetChartCount();
    dialog.findChild<QPushButton*>("ApplyButton")->click();
    SubsidiaryDialogWindowHooks().run_return_options = {};
    dialog.hide();
    EXPECT_TRUE(asked);
    EXPECT_EQ(left.toStdString(), c.shown);
    ASSERT_EQ(window_->GetChartCount(), before + 1);
    const ChartSlot& made = ChartTable(CurrentChart());
    EXPECT_EQ(TrimBlanks(made.Record.Details.Name).rfind(c.name, 0), 0u) << made.Record.Details.Name;
    // The Sun stands at the position typed.
    const double wanted = c.typed[0] == '2' ? 2.0 : 0.0;
    EXPECT_NEAR(std::remainder(made.Longitude[3] - wanted, 360.0), 0.0, 1e-3) << made.Longitude[3];
  }
}

// A chart, a second one, then Combined > Relationship - Davison: the Davison chart's last station
// of each body lies before its moment and the next one after it, even when the first chart's
// stations had been looked at before (as its wheel and tabulations do).
class DeepLookFaultDavisonStationsStartTest : public DeepLookEntryFields {};

TEST_F(DeepLookFaultDavisonStationsStartTest, ACombinedChartFindsTheStationsOfItsOwnMoment) {
  ASSERT_NO_FATAL_FAILURE(Start());
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"First", "1 Jan 2026", "12:31", "GMT"});
  const int first = CurrentChart();
  test::CastThroughChartNew(w, {"Second", "8 Jan 2027", "12:00", "GMT"});
  const int second = CurrentChart();
  ASSERT_EQ(w.GetChartCount(), 2);
  const int kBodies[] = {5, 6, 7, 8, 9, 10, 11, 12, 13};  // Mercury to Pluto, Chiron
  for (int p : kBodies) FindStationNear(ChartTable(first), p, ChartTable(first).StationData[p], true);

  w.Action("ChartCombine")->trigger();
  SubsidiaryDialog& dialog = SubsidEntry();
  ASSERT_TRUE(dialog.isVisible());
  auto* methods = dialog.findChild<QListWidget*>("MethodList");
  methods->setCurrentRow(3);
  ASSERT_TRUE(methods->currentItem()->text().contains("Davison")) << methods->currentItem()->text().toStdString();
  auto* charts = dialog.findChild<QListWidget*>("ChartList");
  charts->clearSelection();
  charts->item(0)->setSelected(true);
  charts->item(1)->setSelected(true);
  dialog.findChild<QPushButton*>("OKButton")->click();
  ASSERT_EQ(w.GetChartCount(), 3);
  ChartSlot& davison = ChartTable(CurrentChart());
  ASSERT_EQ(davison.Record.ChartType, ChartType::kCombined);
  // Midway between the two moments: 5 Jul 2026 or so.
  EXPECT_NEAR(davison.JulianDayET, (ChartTable(first).JulianDayET + ChartTable(second).JulianDayET) / 2, 1.0);
  for (int p : kBodies) {
    SCOPED_TRACE(p);
    StationRecord& s = davison.StationData[p];
    FindStationNear(davison, p, s, true);
    ASSERT_TRUE(s.HasStations);
    EXPECT_LT(s.BeforeJD, davison.JulianDayET);
    EXPECT_GE(s.AfterJD, davison.JulianDayET);
    // The same stations as a chart of that moment calculated afresh finds.
    double before = 0, after = 0, before_lon = 0, after_lon = 0;
    FindStationsAround(p, davison.TrueNode, davison.Record.Zodiac, davison.JulianDayET, before, after, before_lon,
                       after_lon);
    EXPECT_NEAR(s.BeforeJD, before, 0.01);
    EXPECT_NEAR(s.AfterJD, after, 0.01);
  }
}

// Find Eclipses, 1 Jan 2024 to 31 Dec 2025 with aspects to 15Le30, every column shown, the window
// as wide as the screen, Include Aspects, Print: every heading and every cell is printed whole and
// inside the page, and the position of an aspect line stands clear of its "Orb".
class DeepLookFaultEclipsePrintStartTest : public DeepLookEntryFields {};

TEST_F(DeepLookFaultEclipsePrintStartTest, ThePrintoutHoldsEveryColumnAndAspectCellWhole) {
  ASSERT_NO_FATAL_FAILURE(Start());
  window_->Action("DynEclipses")->trigger();
  ASSERT_TRUE(EclFindExists());
  FindEclipsesWindow& ecl = EclFind();
  ShowActive(ecl);
  ecl.showMaximized();
  ecl.findChild<QLineEdit*>("txtDate0")->setText("1 Jan 2024");
  ecl.findChild<QLineEdit*>("txtDate1")->setText("31 Dec 2025");
  auto* use_fixed = ecl.findChild<QCheckBox*>("chkUseFixed");
  if (!use_fixed->isChecked()) use_fixed->click();
  ecl.findChild<QLineEdit*>("txtFixedPos")->setText("15Le30");
  EclipseColumnSet& columns = EclipseColumns();
  for (int c = 1; c <= columns.Count(); ++c) columns.Column(c)->SetShow(true);
  ecl.findChild<QPushButton*>("btnSearch")->click();
  ASSERT_TRUE(QTest::qWaitFor([&ecl] { return !ecl.Searching(); }, 120000));
  const EclipseSet& set = ecl.Eclipses();
  ASSERT_GT(set.Count(), 2);
  ecl.DrawReport(false, true);
  auto* with_aspects = ecl.findChild<QCheckBox*>("checkCopyAspects");
  ASSERT_TRUE(with_aspects->isEnabled());
  with_aspects->setChecked(true);

  const QString pdf = QString::fromStdString(home() + "eclipses.pdf");
  {
    QPdfWriter writer(pdf);
    writer.setPageSize(QPageSize(QPageSize::A4));
    ASSERT_TRUE(ecl.PrintEclipseReport(writer));
  }
  QProcess p;
  p.start("pdftotext", {"-layout", pdf, "-"});
  ASSERT_TRUE(p.waitForFinished(60000));
  const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n');
  const QString text = lines.join('\n');
  const bool has_lunar = ecl.ReportContext().has_lunar;
  for (int c = 1; c <= columns.Count(); ++c) {
    const EclipseColumn* column = columns.Column(c);
    EXPECT_TRUE(text.contains(QString::fromStdString(column->ShortDescription1())))
        << column->ShortDescription1() << " in:\n" << text.left(1500).toStdString();
    if (column->ColumnType() != 9 || has_lunar)
      EXPECT_TRUE(text.contains(QString::fromStdString(column->ShortDescription2()))) << column->ShortDescription2();
  }
  // Each eclipse's line holds every cell whole (the signs' glyphs aside, which the text reader
  // may not give back).
  int rows_seen = 0;
  for (int i = 1; i <= set.Count(); ++i) {
    const EclipseEntry& entry = set.Eclipse(i);
    const QString date = QString::fromStdString(entry.TextDataIn(3, false)).trimmed();
    const QString time = QString::fromStdString(entry.TextDataIn(4, false)).trimmed();
    for (const QString& line : lines) {
      if (!line.contains(date) || !line.contains(time)) continue;
      ++rows_seen;
      for (int c = 1; c <= columns.Count(); ++c) {
        const QString cell = QString::fromStdString(entry.TextDataIn(columns.Column(c)->ColumnType(), false)).trimmed();
        bool plain = true;
        for (QChar ch : cell) plain = plain && ch.unicode() < 128;
        if (plain && !cell.isEmpty())
          EXPECT_TRUE(line.contains(cell)) << "\"" << cell.toStdString() << "\" in: " << line.toStdString();
      }
    }
  }
  EXPECT_EQ(rows_seen, set.Count());
  // The aspect lines: the position, then "Orb" apart from it.
  int orbs = 0;
  for (const QString& line : lines) {
    const int at = line.indexOf("Orb ");
    if (at < 0) continue;
    ++orbs;
    EXPECT_TRUE(at > 0 && line.at(at - 1).isSpace()) << line.toStdString();
  }
  EXPECT_GT(orbs, 0);
}

}  // namespace
}  // namespace hy
