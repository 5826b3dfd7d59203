// A user's road through the tabulations: the real start-up on a fresh HALCYRA_HOME with the chart
// pages, page drawing and report boxes installed as the program installs them; cast London
// 2000-01-01 12:00 UT, Reports > Current Chart, the Tabulations tab, the zodiacal releasing table
// (target date, a click on a period), the temperaments box, printing, copying and saving.
#include <gtest/gtest.h>

#include <cstdio>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTreeWidget>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QTabWidget>
#include <QTest>
#include <QFont>
#include <QFontMetrics>
#include <QImage>

#include "halcyra/chartwindows/ui/copy_image_dialog.h"
#include "halcyra/program/chart_commands.h"
#include "halcyra/reports/tabulation.h"
#include "halcyra/pages/page_output.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/chartfiles/chart_slot_files.h"
#include "halcyra/program/program_tables.h"
#include "halcyra/program/startup.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_start.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/chartwindows/ui/chart_selection_panel.h"
#include "halcyra/chartwindows/ui/multi_wheel_window.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/entry/ui/chart_entry_dialog.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/ui/print_wait_test_fixture.h"
#include "halcyra/foundation/user_files_setup.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/pagedraw/pagedraw_install.h"
#include "halcyra/pages/page_drawers.h"
#include "halcyra/pages/ui/pages_install.h"
#include "halcyra/reportboxes/report_boxes.h"
#include "halcyra/reportboxes/report_table.h"
#include "halcyra/reports/page_report_list.h"
#include "halcyra/reports/reports_test_fixture.h"
#include "halcyra/reports/zodiacal_releasing.h"
#include "halcyra/reports/ashtkoot.h"
#include "halcyra/reports/ui/chart_events_dialog.h"
#include "halcyra/reports/ui/report_box.h"
#include "halcyra/reports/ui/report_view.h"
#include "halcyra/reports/ui/reports_install.h"
#include "halcyra/wheel/glyph_fonts.h"
#include "tests/wait_for.h"

namespace hy::test {
namespace {

class TabulationsStartTest : public TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    ResetRun();
    MigrateFinalPauseMs() = 0;
    // As main() installs them.
    InstallChartPages();
    InstallPageDrawing();
    InstallReportBoxes();
    InstallChartWindows();
    InstallReports();
  }
  void TearDown() override {
    DestroyReportView();
    DestroyMultiWheel();
    SetAshtkootWheelsReports({});
    SetChartSelectionObserver(nullptr);
    window_.reset();
    SetReportCommand({});
    SetAshtkootCommand({});
    SetChartEventsRunner({});
    ClearAshtkootNames();
    DestroyPrintWait();
    SetPageObjectDrawers({});
    SetAtlasModalRunner({});
    ResetRun();
    TempHomeTest::TearDown();
  }
  static void ResetRun() {
    ResetChartTable();
    ResetChartList();
    ResetMenuState();
    ResetMainSettings();
    ResetStartup();
    ClearLateStartupSteps();
    ResetProgramTables();
    ResetOpenChartFiles();
    RetainedCount() = 0;
    ResetChartEntryWindow();
    EditedChart() = 0;
    ResetSwissEphState();
    ResetReportLineBuffer();
    ResetReportState();
    ResetReleasing();
    ReleasingTargetText().clear();
  }
  // Every text of the report table last filled, joined by "|".
  static std::string TableText() {
    const ReportTableStore& s = ReportTableData();
    std::string out;
    for (int c = 1; c <= s.CellCount; ++c) out += s.Cells[static_cast<std::size_t>(c)].Text + "|";
    return out;
  }
  void Shot(QWidget& w, const std::string& name) {
    const QByteArray folder = qgetenv("HY_SCREENSHOT_DIR");
    if (folder.isEmpty()) return;
    const QString scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qgetenv("QT_SCALE_FACTOR") : "1";
    QApplication::processEvents();
    w.grab().save(QString::fromUtf8(folder) + "/" + QString::fromStdString(name) + "_x" + scale + ".png");
  }
  int EntryNamed(const std::string& short_name) {
    for (std::size_t i = 0; i < PageReportList().size(); ++i)
      if (PageReportList()[i].ShortName == short_name) return static_cast<int>(i) + 1;
    return 0;
  }
  // London 2000-01-01 12:00 GMT typed into the chart-entry window.
  static void CastLondon(MainWindow& w) {
    SetAtlasModalRunner([](QDialog& dialog) {
      dialog.show();
      dialog.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
      auto type = [&](const char* field, const QString& text) {
        QLineEdit* e = dialog.findChild<QLineEdit*>(field);
        e->setFocus(Qt::TabFocusReason);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, text);
      };
      type("ChartName", "London 2000");
      type("ChartDate", "1 Jan 2000");
      type("ChartTime", "12:00");
      type("TimezoneEntry", "GMT 0:00");
      type("Latitude", "51N30");
      type("Longitude", "0W07");
      dialog.findChild<QWidget*>("txtSource")->setFocus(Qt::TabFocusReason);
      QTest::mouseClick(dialog.findChild<QPushButton*>("OK_Command"), Qt::LeftButton);
      return 0;
    });
    w.Action("ChartCreate")->trigger();
    SetAtlasModalRunner({});
  }
  // A second chart through Chart > New: London's data under another name, an hour later.
  static void CastPartner(MainWindow& w) {
    SetAtlasModalRunner([](QDialog& dialog) {
      dialog.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
      dialog.findChild<QLineEdit*>("ChartName")->setText("Partner");
      dialog.findChild<QPushButton*>("OK_Command")->click();
      return 0;
    });
    w.Action("ChartCreate")->trigger();
    SetAtlasModalRunner({});
  }
  static std::string ReportText() {
    std::string text;
    for (int c = 1; c <= ReportLineBuffer().CellCount; ++c) text += ReportLineBuffer().CellText[c] + "|";
    return text;
  }
  std::unique_ptr<MainWindow> window_;
};

TEST_F(TabulationsStartTest, CastLondonAndReadItsReleasingPeriodsAndTemperamentsFromTheTabulationsTab) {
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  // The start-up read the releasing start (the default) and wrote it back.
  EXPECT_EQ(ReleasingStartName(0), "Spirit");
  EXPECT_EQ(ReadIniString("Zodiacal Releasing", "StartSign", ""), "Spirit");

  SetAtlasModalRunner([](QDialog& dialog) {
    dialog.show();
    dialog.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
    auto type = [&](const char* field, const QString& text) {
      QLineEdit* e = dialog.findChild<QLineEdit*>(field);
      e->setFocus(Qt::TabFocusReason);
      e->selectAll();
      QTest::keyClick(e, Qt::Key_Backspace);
      QTest::keyClicks(e, text);
    };
    type("ChartName", "London 2000");
    type("ChartDate", "1 Jan 2000");
    type("ChartTime", "12:00");
    type("TimezoneEntry", "GMT 0:00");
    type("Latitude", "51N30");
    type("Longitude", "0W07");
    dialog.findChild<QWidget*>("txtSource")->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(dialog.findChild<QPushButton*>("OK_Command"), Qt::LeftButton);
    return 0;
  });
  w.Action("ChartCreate")->trigger();
  SetAtlasModalRunner({});
  ASSERT_EQ(w.GetChartCount(), 1);
  w.Action("ReportCurrent")->trigger();
  ASSERT_TRUE(ReportViewExists());
  ReportView& view = TheReportView();
  view.resize(1100, 760);
  QApplication::processEvents();

  // The Tabulations tab is open and shows its first entry with the chart's details box on top.
  auto* tabs = view.findChild<QTabWidget*>("TabStrip1");
  ASSERT_TRUE(tabs);
  ASSERT_TRUE(tabs->isTabEnabled(1));
  tabs->setCurrentIndex(1);
  QApplication::processEvents();
  EXPECT_TRUE(view.ShowsTabulations());
  EXPECT_EQ(view.SelectedTabulation(), 1);
  auto* box = view.findChild<ReportBox*>("ReportBox");
  ASSERT_TRUE(box);
  ASSERT_FALSE(box->Tabulation().isNull());
  Shot(view, "s4-29_tabulation_stations");
  // The first tabulation's points list: the station columns with their headings and the Sun's
  // relative speed word.
  std::string stations_text = TableText();
  EXPECT_NE(stations_text.find("|Last Stn|Next Stn|"), std::string::npos) << stations_text;
  EXPECT_NE(stations_text.find("|F/S|"), std::string::npos) << stations_text;
  EXPECT_TRUE(stations_text.find("|Fast|") != std::string::npos || stations_text.find("|Slow|") != std::string::npos)
      << stations_text;

  // Gauquelin sectors of London 2000-01-01 12:00 UT, sorted by sector: the Sun just east of the
  // meridian (swetest: Gauquelin position 88.54) is in sector 9, a plus zone; the Moon in 16.
  auto* objects = view.findChild<QListWidget*>("lstPageObjects");
  ASSERT_TRUE(objects);
  const int gauquelin = EntryNamed("Gauq. Sectors");
  ASSERT_GT(gauquelin, 0);
  objects->setCurrentRow(gauquelin - 1);
  QApplication::processEvents();
  const std::string sectors = TableText();
  EXPECT_NE(sectors.find("|G.S.|G+|"), std::string::npos) << sectors;
  EXPECT_NE(sectors.find("|9|+|"), std::string::npos) << sectors;
  EXPECT_NE(sectors.find("|16|.|"), std::string::npos) << sectors;
  Shot(view, "s7-pl_tabulation_gauquelin");
  const int rise_set = EntryNamed("Rise/Set Times");
  ASSERT_GT(rise_set, 0);
  objects->setCurrentRow(rise_set - 1);
  QApplication::processEvents();
  EXPECT_NE(TableText().find("|Rise|Culm|Set|ACulm|"), std::string::npos) << TableText();
  Shot(view, "s7-pl_tabulation_rise_set");
  // Modulus Sort (the report modulus, 90 by default, heads its column) and Declinations.
  objects->setCurrentRow(EntryNamed("Modulus Sort") - 1);
  QApplication::processEvents();
  Shot(view, "s7-pl_tabulation_modulus_sort");
  objects->setCurrentRow(EntryNamed("Declinations") - 1);
  QApplication::processEvents();
  Shot(view, "s7-pl_tabulation_declinations");
  objects->setCurrentRow(0);
  QApplication::processEvents();

  // The zodiacal releasing table: Spirit at 21 Gemini by day, so level 1 starts in Gemini; fifty
  // years on the Leo period (from 2044-05-09) is selected, with the levels below it.
  auto* list = view.findChild<QListWidget*>("lstPageObjects");
  ASSERT_TRUE(list);
  const int releasing = EntryNamed("Zodiacal Releasing");
  ASSERT_GT(releasing, 0);
  list->setCurrentRow(releasing - 1);
  QApplication::processEvents();
  EXPECT_TRUE(view.findChild<QComboBox*>("ZodiacalStart")->isVisible());
  EXPECT_TRUE(view.findChild<QLineEdit*>("targetDate")->isVisible());
  EXPECT_EQ(view.findChild<QComboBox*>("ZodiacalStart")->count(), 14);
  EXPECT_EQ(view.findChild<QComboBox*>("ZodiacalStart")->currentText(), "Spirit");
  std::string text = TableText();
  EXPECT_NE(text.find("Zodiacal Releasing Periods"), std::string::npos) << text;
  EXPECT_NE(text.find("Level 4"), std::string::npos);
  const ReleasingState& r = Releasing();
  EXPECT_EQ(r.Levels[1].Periods[1].Sign, 3);  // Gemini
  ASSERT_GE(r.Levels[1].Selected, 1);
  EXPECT_EQ(r.Levels[1].Periods[static_cast<std::size_t>(r.Levels[1].Selected)].Sign, 5);  // Leo
  EXPECT_GT(r.Levels[4].Count, 0);
  // The selected date cells are red and bold; the others link to their sub-periods.
  int red = 0;
  for (int c = 1; c <= ReportTableData().CellCount; ++c) red += ReportTableData().Cells[static_cast<std::size_t>(c)].Colour == 0x0000FF;
  EXPECT_EQ(red, 4);
  ASSERT_FALSE(box->Links().empty());
  Shot(view, "s4-29_tabulation_releasing");

  // A click on the first level-1 period (Gemini) selects it: level 2 opens inside it, nothing below.
  const ReportBox::Link* gemini = nullptr;
  for (const ReportBox::Link& link : box->Links())
    if (link.column == 2 && link.row == 3) gemini = &link;
  ASSERT_TRUE(gemini);
  QTest::mouseClick(box, Qt::LeftButton, {}, gemini->rect.center());
  QApplication::processEvents();
  EXPECT_EQ(Releasing().Levels[1].Selected, 1);
  EXPECT_EQ(Releasing().Levels[2].Periods[1].Sign, 3);
  EXPECT_EQ(Releasing().Levels[2].Selected, 0);
  EXPECT_EQ(Releasing().Levels[3].Count, 0);
  Shot(view, "s4-29_tabulation_releasing_clicked");

  // A target date of 1 Jan 2030 selects the Cancer period (2019-09-18 to 2044-05-09).
  auto* target = view.findChild<QLineEdit*>("targetDate");
  target->setFocus();
  target->setText("1 Jan 2030");
  QTest::keyClick(target, Qt::Key_Return);
  QApplication::processEvents();
  ASSERT_GE(Releasing().Levels[1].Selected, 1);
  EXPECT_EQ(Releasing().Levels[1].Periods[static_cast<std::size_t>(Releasing().Levels[1].Selected)].Sign, 4);

  // Fortune as the start is stored in the settings.
  auto* start = view.findChild<QComboBox*>("ZodiacalStart");
  const int fortune = start->findText("Fortune");
  ASSERT_GE(fortune, 0);
  start->setCurrentIndex(fortune);
  Q_EMIT start->activated(fortune);
  QApplication::processEvents();
  EXPECT_EQ(ReadIniString("Zodiacal Releasing", "StartSign", ""), "Fortune");
  EXPECT_EQ(Releasing().StartType, 1);

  // The temperaments box: Aries rising (hot, dry), its ruler Mars in Aquarius (hot, wet), the Moon
  // in Scorpio (cold, wet), in its third quarter (cold, wet) and aspecting Saturn in Capricorn (cold,
  // dry): Hot 2, Wet 3, Cold 3, Dry 2.
  const int temperaments = EntryNamed("Temperaments");
  ASSERT_GT(temperaments, 0);
  list->setCurrentRow(temperaments - 1);
  QApplication::processEvents();
  EXPECT_FALSE(view.findChild<QComboBox*>("ZodiacalStart")->isVisible());
  text = TableText();
  EXPECT_NE(text.find("Temperaments"), std::string::npos) << text;
  EXPECT_NE(text.find("Total Score....."), std::string::npos) << text;
  EXPECT_NE(text.find("Total Score.....|  |2|3|3|2|"), std::string::npos) << text;
  EXPECT_NE(text.find(" Third Qua...|"), std::string::npos) << text;  // a long description is cut at 9
  EXPECT_NE(text.find(" Phlegmatic - Cold and Wet"), std::string::npos) << text;
  Shot(view, "s4-29_tabulation_temperaments");

  // Print, copy and save the shown tabulation.
  const std::string pdf = home() + "temperaments_print.pdf";
  EXPECT_TRUE(test::PrintThroughDialog(pdf, [&] { view.findChild<QPushButton*>("PrintButton")->click(); }));
  EXPECT_TRUE(QFile::exists(QString::fromStdString(pdf)));
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<CopyImageDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->ChooseCode(1);  // the clipboard's bitmap
    dialog->findChild<QPushButton*>("btnOK")->click();
  });
  QApplication::clipboard()->clear();
  view.findChild<QPushButton*>("CopyButton")->click();
  EXPECT_FALSE(QApplication::clipboard()->image().isNull());
  const std::string vector = home() + "temperaments.svg";
  EXPECT_TRUE(view.CopyTabulation(4, vector));
  QFile svg(QString::fromStdString(vector));
  ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
  EXPECT_TRUE(svg.readAll().contains("Total Score"));
  const std::string saved = home() + "temperaments.pdf";
  // Copy's PDF file destination, the one the copy dialog's "PDF File" choice takes.
  EXPECT_TRUE(view.CopyTabulation(9, saved));
  ASSERT_TRUE(QFile::exists(QString::fromStdString(saved)));
  EXPECT_GT(QFile(QString::fromStdString(saved)).size(), 1000);
  if (!qgetenv("HY_SCREENSHOT_DIR").isEmpty())
    QFile::copy(QString::fromStdString(saved), QString::fromUtf8(qgetenv("HY_SCREENSHOT_DIR")) + "/s4-29_temperaments.pdf");

  // The dignity tabulations over the classical tables: the Sun in Capricorn is peregrine (Saturn's
  // sign, Mars' exaltation), the hyleg is the Sun of this day chart, and 1 Jan 2000 was a Saturday.
  list->setCurrentRow(EntryNamed("Essential Dignities") - 1);
  QApplication::processEvents();
  text = TableText();
  EXPECT_NE(text.find("ESSENTIAL DIGNITIES"), std::string::npos) << text;
  EXPECT_NE(text.find("Score"), std::string::npos);
  Shot(view, "s4-29_tabulation_dignities");
  list->setCurrentRow(EntryNamed("House Cusps") - 1);
  QApplication::processEvents();
  EXPECT_NE(TableText().find("Alm."), std::string::npos);
  Shot(view, "s4-29_tabulation_house_cusps");
  list->setCurrentRow(EntryNamed("Further Dignities") - 1);
  QApplication::processEvents();
  Shot(view, "s4-29_tabulation_further_dignities");
  list->setCurrentRow(EntryNamed("Planetary Hours") - 1);
  QApplication::processEvents();
  EXPECT_NE(TableText().find("PLANET HOURS"), std::string::npos);
  Shot(view, "s4-29_tabulation_planet_hours");
  list->setCurrentRow(EntryNamed("Chart Balances") - 1);
  QApplication::processEvents();
  EXPECT_NE(TableText().find("RAYS"), std::string::npos);  // the last box of the page
  Shot(view, "s4-29_tabulation_balances");
  list->setCurrentRow(EntryNamed("Aspects - Closest") - 1);
  QApplication::processEvents();
  EXPECT_NE(TableText().find("ASPECTS"), std::string::npos);
  Shot(view, "s4-29_tabulation_aspects");
  list->setCurrentRow(EntryNamed("Vedic Dasas") - 1);
  QApplication::processEvents();
  EXPECT_NE(TableText().find("DASAS & BHUKTIS"), std::string::npos);
  Shot(view, "s4-29_tabulation_dasas");
  list->setCurrentRow(EntryNamed("Firdaria") - 1);
  QApplication::processEvents();
  EXPECT_TRUE(view.findChild<QPushButton*>("btnFirdaria")->isVisibleTo(&view));
  Shot(view, "s4-29_tabulation_firdaria");
  list->setCurrentRow(EntryNamed("Nakshatras") - 1);
  QApplication::processEvents();
  EXPECT_NE(TableText().find("NAKSHATRAS"), std::string::npos);
  Shot(view, "s4-29_tabulation_nakshatras");
  list->setCurrentRow(EntryNamed("Arabic Mansions") - 1);
  QApplication::processEvents();
  EXPECT_NE(TableText().find("LUNAR MANSIONS"), std::string::npos);
  Shot(view, "s4-29_tabulation_arabic_mansions");
  list->setCurrentRow(EntryNamed("Midpoint Trees") - 1);
  QApplication::processEvents();
  EXPECT_TRUE(view.findChild<QComboBox*>("ModAng")->isEnabled());
  EXPECT_NE(TableText().find("Midpoint Trees"), std::string::npos) << TableText();
  Shot(view, "s4-29_tabulation_midpoint_trees");
  list->setCurrentRow(EntryNamed("Phases/Eclipses") - 1);
  QApplication::processEvents();
  EXPECT_NE(TableText().find("NEAREST ECLIPSES"), std::string::npos) << TableText();
  Shot(view, "s4-29_tabulation_phases_eclipses");
  list->setCurrentRow(EntryNamed("Miscellaneous") - 1);
  QApplication::processEvents();
  EXPECT_NE(TableText().find("Yin Earth - Rabbit"), std::string::npos) << TableText();  // before 5 Feb 2000

  // Back on the reports tab the text report is shown again.
  tabs->setCurrentIndex(0);
  QApplication::processEvents();
  EXPECT_TRUE(box->Tabulation().isNull());
  EXPECT_GT(ReportLineBuffer().RowCount, 10);

  // Reports > Ashtkoot Compatibility with one chart asks for a second.
  ASSERT_TRUE(w.Action("mnuAshtkoot")->isEnabled());
  w.Action("mnuAshtkoot")->trigger();
  ASSERT_FALSE(messages().shown.empty());
  EXPECT_EQ(messages().shown.back().prompt, "Ashtkoot Report requires two Charts");
  EXPECT_EQ(messages().shown.back().title, "Ashtkoot Report");

  // A second chart; both selected. Neither chart's event type names a gender, so Personal Details
  // asks: Female for London 2000 and Male for the second, then OK.
  SetAtlasModalRunner([](QDialog& dialog) {
    dialog.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
    dialog.findChild<QLineEdit*>("ChartName")->setText("Partner");
    dialog.findChild<QPushButton*>("OK_Command")->click();
    return 0;
  });
  w.Action("ChartCreate")->trigger();
  SetAtlasModalRunner({});
  ASSERT_EQ(w.GetChartCount(), 2);
  auto* charts = w.findChild<QTreeWidget*>("lvCharts");
  ASSERT_TRUE(charts);
  for (int i = 0; i < charts->topLevelItemCount(); ++i) charts->topLevelItem(i)->setSelected(true);
  bool asked = false;
  SetChartEventsRunner([&](ChartEvents& dialog) {
    asked = true;
    EXPECT_EQ(dialog.windowTitle(), "Personal Details");
    EXPECT_EQ(dialog.findChild<QGroupBox*>("Chart1")->title(), "London 2000");
    dialog.findChild<QRadioButton*>("optGenderF1")->setChecked(true);
    dialog.findChild<QPushButton*>("cmdOk")->click();  // one gender only: nothing happens
    EXPECT_EQ(dialog.result(), 0);
    dialog.findChild<QRadioButton*>("optGenderM2")->setChecked(true);
    dialog.show();
    QApplication::processEvents();
    Shot(dialog, "s4-29_personal_details");
    dialog.findChild<QPushButton*>("cmdOk")->click();
    return dialog.result();
  });
  // The compatibility page of the multi-wheel selection opens with both selected charts placed;
  // its Reports stands where View usually does.
  w.Action("mnuAshtkoot")->trigger();
  MultiWheelWindow& wheels = MultiWheel();
  ASSERT_TRUE(wheels.isVisible());
  EXPECT_EQ(wheels.windowTitle(), "Ashtkoot Reports / Wheels");
  EXPECT_TRUE(wheels.InAshtkootMode());
  EXPECT_EQ(wheels.PositionText(0).rfind("Chart1\tLondon 2000", 0), 0u) << wheels.PositionText(0);
  EXPECT_EQ(wheels.PositionText(1).rfind("Chart2\tPartner", 0), 0u) << wheels.PositionText(1);
  EXPECT_EQ(MultiWheelPageFile(), ViewMenuPage(4));
  ASSERT_TRUE(wheels.ReportButton()->isEnabled());
  QApplication::processEvents();
  EXPECT_GT(wheels.ReportButton()->x(), wheels.ViewButton()->x());
  EXPECT_TRUE(wheels.ReportButton()->isDefault());
  Shot(wheels, "s6-19_ashtkoot_wheels");
  EXPECT_FALSE(asked);  // nothing is asked before Reports
  wheels.ReportButton()->click();
  EXPECT_TRUE(asked);
  ASSERT_GT(AshtkootChartSlot(1), 0);
  EXPECT_EQ(ChartTable(AshtkootChartSlot(1)).Record.Details.Name, "Partner");
  EXPECT_EQ(ChartTable(AshtkootChartSlot(2)).Record.Details.Name, "London 2000");
  EXPECT_TRUE(view.ShowsAshtkootList());
  EXPECT_EQ(view.ShownReport(), 22);
  const ReportLineBufferRecord& b = ReportLineBuffer();
  std::string report;
  for (int c = 1; c <= b.CellCount; ++c) report += b.CellText[c] + "|";
  EXPECT_NE(report.find("*** Ashtkoot Summary Report ***"), std::string::npos) << report;
  Shot(view, "s4-29_ashtkoot_summary");

  // Cancelling the dialog runs no report and leaves no pair. (The page made its chart current,
  // which the main list now shows selected: both are selected again for the page.)
  for (int i = 0; i < charts->topLevelItemCount(); ++i) charts->topLevelItem(i)->setSelected(true);
  SetChartEventsRunner([](ChartEvents& dialog) {
    dialog.findChild<QPushButton*>("cmdCncl")->click();
    return dialog.result();
  });
  view.ShowReport(1, 0);
  EXPECT_FALSE(view.ShowsAshtkootList());
  wheels.Quit();
  w.Action("mnuAshtkoot")->trigger();
  ASSERT_TRUE(wheels.ReportButton()->isEnabled());
  wheels.ReportButton()->click();
  EXPECT_EQ(AshtkootChartSlot(1), 0);
  EXPECT_EQ(AshtkootChartSlot(2), 0);
  EXPECT_EQ(view.ShownReport(), 1);
  EXPECT_FALSE(view.ShowsAshtkootList());

  // The report window's Charts... with one chart shown: the chart selection panel, whose click makes
  // the other chart the current one and shows its report.
  const int before = CurrentChart();
  const std::string other_name = ChartTable(before).Record.Details.Name == "Partner" ? "London 2000" : "Partner";
  bool panel_shown = false;
  SetChartSelectionObserver([&](ChartSelectionPanel& panel) {
    panel_shown = true;
    EXPECT_EQ(panel.windowTitle(), "Chart Selection");
    ASSERT_EQ(panel.RowCount(), 2);
    ASSERT_GE(panel.CurrentRow(), 0);  // the shown chart
    // The main list's columns, row for row.
    QTreeWidget* rows = panel.List();
    ASSERT_EQ(rows->columnCount(), charts->columnCount());
    EXPECT_GE(rows->columnCount(), 3);
    for (int c = 0; c < rows->columnCount(); ++c) {
      EXPECT_EQ(rows->headerItem()->text(c), charts->headerItem()->text(c)) << c;
      for (int r = 0; r < 2; ++r) EXPECT_EQ(rows->topLevelItem(r)->text(c), charts->topLevelItem(r)->text(c)) << r << "," << c;
    }
    Shot(panel, "s6-19_report_chart_selection");
    panel.SetAutoApply(true);
    panel.ClickRow(1 - panel.CurrentRow());
    panel.reject();
  });
  view.findChild<QPushButton*>("btnCharts")->click();
  SetChartSelectionObserver(nullptr);
  EXPECT_TRUE(panel_shown);
  ASSERT_NE(CurrentChart(), before);
  EXPECT_EQ(ChartTable(CurrentChart()).Record.Details.Name, other_name);
  EXPECT_EQ(view.ShownReport(), 1);
  std::string redone;
  for (int c = 1; c <= ReportLineBuffer().CellCount; ++c) redone += ReportLineBuffer().CellText[c] + "|";
  EXPECT_NE(redone.find(other_name), std::string::npos);

  // With a pair shown, Charts... opens the pair page of the multi-wheel selection: View in its
  // place, Reports opening the ordinary report window.
  view.ShowReport(1, before);
  view.findChild<QPushButton*>("btnCharts")->click();
  ASSERT_TRUE(wheels.isVisible());
  EXPECT_EQ(wheels.windowTitle(), "Synastry Grid/Reports");
  EXPECT_EQ(wheels.PositionText(0).rfind("Chart Across\t", 0), 0u);
  EXPECT_FALSE(wheels.InAshtkootMode());
  QApplication::processEvents();
  EXPECT_LT(wheels.ReportButton()->x(), wheels.ViewButton()->x());
  EXPECT_TRUE(wheels.ViewButton()->isDefault());
  wheels.Quit();
}

// The graphs of the tabulations: the Chart Balances entry shows the quadrants of London 2000 as three
// black circles, not the grey placeholder.
TEST_F(TabulationsStartTest, CastLondonAndSeeItsQuadrantsInTheChartBalancesTabulation) {
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  SetAtlasModalRunner([](QDialog& dialog) {
    dialog.show();
    dialog.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
    auto type = [&](const char* field, const QString& text) {
      QLineEdit* e = dialog.findChild<QLineEdit*>(field);
      e->setFocus(Qt::TabFocusReason);
      e->selectAll();
      QTest::keyClick(e, Qt::Key_Backspace);
      QTest::keyClicks(e, text);
    };
    type("ChartName", "London 2000");
    type("ChartDate", "1 Jan 2000");
    type("ChartTime", "12:00");
    type("TimezoneEntry", "GMT 0:00");
    type("Latitude", "51N30");
    type("Longitude", "0W07");
    dialog.findChild<QWidget*>("txtSource")->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(dialog.findChild<QPushButton*>("OK_Command"), Qt::LeftButton);
    return 0;
  });
  w.Action("ChartCreate")->trigger();
  SetAtlasModalRunner({});
  ASSERT_EQ(w.GetChartCount(), 1);
  w.Action("ReportCurrent")->trigger();
  ASSERT_TRUE(ReportViewExists());
  ReportView& view = TheReportView();
  view.resize(1100, 760);
  QApplication::processEvents();
  auto* tabs = view.findChild<QTabWidget*>("TabStrip1");
  ASSERT_TRUE(tabs);
  tabs->setCurrentIndex(1);
  QApplication::processEvents();
  auto* list = view.findChild<QListWidget*>("lstPageObjects");
  ASSERT_TRUE(list);
  const int balances = EntryNamed("Chart Balances");
  ASSERT_GT(balances, 0);
  list->setCurrentRow(balances - 1);
  QApplication::processEvents();
  auto* box = view.findChild<ReportBox*>("ReportBox");
  ASSERT_TRUE(box);
  ASSERT_FALSE(box->Tabulation().isNull());
  Shot(view, "s7-gr_tabulation_balances");

  // The same tabulation drawn on an image: the quadrants object (the last, after the chart details
  // box and the six balances) holds black outlines whose horizontal diameters cross its middle row.
  QImage image(1000, 700, QImage::Format_RGB32);
  image.fill(Qt::white);
  std::vector<QRect> rects;
  ASSERT_TRUE(DrawTabulation(balances, kOutputScreen, &image, &rects));
  ASSERT_EQ(rects.size(), 8u);
  const QRect quads = rects.back().intersected(image.rect());
  ASSERT_FALSE(quads.isEmpty());
  // A diameter is one long unbroken run of ink; the placeholder's grey dashes and label are not.
  int longest = 0;
  const int mid = quads.center().y();
  for (int y = mid - 2; y <= mid + 2; ++y) {
    int run = 0;
    for (int x = quads.left(); x <= quads.right(); ++x) {
      run = qGray(image.pixel(x, y)) < 170 ? run + 1 : 0;  // antialiased 1-pixel lines
      longest = std::max(longest, run);
    }
  }
  EXPECT_GT(longest, quads.height() / 2) << quads.width() << "x" << quads.height();

  // The Declinations entry: the strip's scale is two long vertical lines, with the point glyphs in
  // their colours either side.
  const int declinations = EntryNamed("Declinations");
  ASSERT_GT(declinations, 0);
  list->setCurrentRow(declinations - 1);
  QApplication::processEvents();
  Shot(view, "s7-gr_tabulation_declinations");
  image.fill(Qt::white);
  ASSERT_TRUE(DrawTabulation(declinations, kOutputScreen, &image, &rects));
  const std::vector<PageReportPlacement>& placed = PageReportList()[static_cast<std::size_t>(declinations - 1)].Placements;
  std::size_t strip_index = placed.size();
  for (std::size_t i = 0; i < placed.size(); ++i)
    if (placed[i].ObjectType == 74) strip_index = i;
  ASSERT_LT(strip_index, rects.size());
  const QRect strip = rects[strip_index].intersected(image.rect());
  int vertical = 0, coloured = 0;
  for (int x = strip.left(); x <= strip.right(); ++x) {
    int run = 0, best = 0;
    for (int y = strip.top(); y <= strip.bottom(); ++y) {
      const QRgb c = image.pixel(x, y);
      run = qGray(c) < 170 ? run + 1 : 0;
      best = std::max(best, run);
      coloured += QColor(c).saturation() > 100;
    }
    vertical += best > strip.height() / 2;
  }
  EXPECT_GE(vertical, 2);
  EXPECT_GT(coloured, 50);
  // In the room the report window has on an 800x600 screen the strip keeps the width its numbers
  // and glyphs need at their size (four and a half text lines), not only its height's seventh.
  {
    QImage small(490, 480, QImage::Format_RGB32);
    small.fill(Qt::white);
    std::vector<QRect> small_rects;
    ASSERT_TRUE(DrawTabulation(declinations, kOutputScreen, &small, &small_rects));
    ASSERT_LT(strip_index, small_rects.size());
    QFont font(WheelTextFamily());
    font.setPointSizeF(9);
    const int line = QFontMetrics(font, &small).height() + 4;
    EXPECT_GE(small_rects[strip_index].width(), 4 * line) << small_rects[strip_index].width() << " px across";
    if (!qgetenv("HY_SCREENSHOT_DIR").isEmpty())
      small.save(QString::fromUtf8(qgetenv("HY_SCREENSHOT_DIR")) + "/s91_declinations_490x480.png");
  }

  // The Modulus Sort entry: the strip under the table folds the points onto its modulus, a scale
  // line across it with coloured glyphs above.
  const int modulus = EntryNamed("Modulus Sort");
  ASSERT_GT(modulus, 0);
  list->setCurrentRow(modulus - 1);
  QApplication::processEvents();
  Shot(view, "s7-gr_tabulation_modulus_sort");
  image.fill(Qt::white);
  ASSERT_TRUE(DrawTabulation(modulus, kOutputScreen, &image, &rects));
  const std::vector<PageReportPlacement>& sorted = PageReportList()[static_cast<std::size_t>(modulus - 1)].Placements;
  std::size_t sort_index = sorted.size();
  for (std::size_t i = 0; i < sorted.size(); ++i)
    if (sorted[i].ObjectType == 34) sort_index = i;
  ASSERT_LT(sort_index, rects.size());
  const QRect sort_strip = rects[sort_index].intersected(image.rect());
  ASSERT_FALSE(sort_strip.isEmpty());
  int across = 0;
  coloured = 0;
  for (int y = sort_strip.top(); y <= sort_strip.bottom(); ++y) {
    int run = 0, best = 0;
    for (int x = sort_strip.left(); x <= sort_strip.right(); ++x) {
      const QRgb c = image.pixel(x, y);
      run = qGray(c) < 170 ? run + 1 : 0;
      best = std::max(best, run);
      coloured += QColor(c).saturation() > 100;
    }
    // The frame's rules run the full width; the scale stops 3 % short of either side.
    across += best > sort_strip.width() * 0.8 && best < sort_strip.width() * 0.97;
  }
  EXPECT_GE(across, 1);
  EXPECT_GT(coloured, 50);

  // A page holding a square chart (as a user lays one out) draws it through the same renderer:
  // the points in their colours, not the grey placeholder.
  const QByteArray folder = qgetenv("HY_SCREENSHOT_DIR");
  for (int type = 55; type <= 58; ++type) {
    PageReportEntry squares;
    squares.LongName = squares.ShortName = "Square Chart";
    PageReportPlacement placement;
    FillReportPlacement(placement, type, 0, 0.0f, 0, 0, 0.0f, 0);
    squares.Placements.push_back(placement);
    PageReportList().push_back(squares);
    image.fill(Qt::white);
    const bool drawn = DrawTabulation(static_cast<int>(PageReportList().size()), kOutputScreen, &image, &rects);
    PageReportList().pop_back();
    ASSERT_TRUE(drawn);
    ASSERT_EQ(rects.size(), 1u);
    const QRect r = rects[0].intersected(image.rect());
    int colour = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) colour += QColor(image.pixel(x, y)).saturation() > 100;
    EXPECT_GT(colour, 300) << type;
    if (!folder.isEmpty())
      image.save(QString::fromUtf8(folder) + "/s7-gr_square_chart_page_" + QString::number(type) + ".png");
  }
}

// A new modulus or orb typed into the tabulation's own fields redraws the tabulation on show: its
// title stays, the fields stay open for the next value, no text report takes over.
TEST_F(TabulationsStartTest, ModulusAndOrbTypedOnTheTabulationsTabRedrawTheShownTabulation) {
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  CastLondon(w);
  ASSERT_EQ(w.GetChartCount(), 1);
  w.Action("ReportCurrent")->trigger();
  ASSERT_TRUE(ReportViewExists());
  ReportView& view = TheReportView();
  view.resize(1100, 760);
  QApplication::processEvents();
  view.findChild<QTabWidget*>("TabStrip1")->setCurrentIndex(1);
  QApplication::processEvents();
  auto* list = view.findChild<QListWidget*>("lstPageObjects");
  auto* box = view.findChild<ReportBox*>("ReportBox");
  auto* modulus = view.findChild<QComboBox*>("ModAng");
  auto* orb = view.findChild<QLineEdit*>("OrbAng");
  ASSERT_TRUE(list && box && modulus && orb);

  struct Case {
    const char* entry;
    bool orb_field;
    const char* typed;
  } cases[] = {{"Modulus Sort", false, "45"}, {"Modulus Sort", false, "360"}, {"Aspects - Closest", true, "0.5"}};
  for (const Case& c : cases) {
    const int entry = EntryNamed(c.entry);
    ASSERT_GT(entry, 0) << c.entry;
    list->setCurrentRow(entry - 1);
    QApplication::processEvents();
    const QString title = view.windowTitle();
    EXPECT_EQ(title, "Chart Reports & Tabulations");
    const QImage before = box->Tabulation().copy();
    QLineEdit* field = c.orb_field ? orb : modulus->lineEdit();
    ASSERT_TRUE(field->isEnabled()) << c.entry;
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, c.typed);
    QTest::keyClick(field, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(view.windowTitle(), title) << c.typed;
    EXPECT_TRUE(field->isEnabled()) << c.typed;
    EXPECT_NE(box->Tabulation(), before) << c.entry << " " << c.typed;
    if (c.orb_field) EXPECT_NEAR(MainSettings().RepOrb, 0.5, 1e-9);
    else EXPECT_NEAR(MainSettings().RepModulus, std::atof(c.typed), 1e-9);
  }
}

// With Orb 0°30' the nearest aspects box of Aspects - Closest holds fewer rows than it was laid out
// for: it shrinks to them, its rows keep their height (so its text keeps its size).
TEST_F(TabulationsStartTest, AspectsBoxWithASmallOrbShrinksToItsRows) {
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  CastLondon(*window_);
  ASSERT_EQ(window_->GetChartCount(), 1);
  window_->Action("ReportCurrent")->trigger();  // the tabulations are listed as the window opens
  ASSERT_TRUE(ReportViewExists());
  const int entry = EntryNamed("Aspects - Closest");
  ASSERT_GT(entry, 0);
  const PageReportEntry closest = PageReportList()[static_cast<std::size_t>(entry - 1)];
  ASSERT_EQ(closest.Placements.size(), 3u);
  ASSERT_EQ(closest.Placements[2].ObjectType, 23);
  const QByteArray folder = qgetenv("HY_SCREENSHOT_DIR");
  struct Drawn {
    QRect box;
    int rows = 0;
  };
  // The nearest aspects box alone, at an orb: its frame and the rows of its table.
  auto alone = [&](double orb) {
    MainSettings().RepOrb = orb;
    PageReportEntry only;
    only.LongName = only.ShortName = "Aspects alone";
    only.Placements = {closest.Placements[2]};
    PageReportList().push_back(only);
    QImage image(1000, 700, QImage::Format_RGB32);
    image.fill(Qt::white);
    std::vector<QRect> rects;
    const bool drawn = DrawTabulation(static_cast<int>(PageReportList().size()), kOutputScreen, &image, &rects);
    PageReportList().pop_back();
    Drawn d;
    EXPECT_TRUE(drawn);
    if (rects.size() == 1) d.box = rects[0];
    d.rows = ReportTableData().RowCount;
    if (!folder.isEmpty())
      image.save(QString::fromUtf8(folder) + "/s91_aspects_box_orb_" + QString::number(orb) + ".png");
    return d;
  };
  const Drawn full = alone(8.0);
  const Drawn small = alone(0.5);
  ASSERT_GT(full.rows, 0);
  ASSERT_GT(small.rows, 0);
  ASSERT_LT(small.rows, full.rows) << "Orb 0.5 should find fewer aspects than orb 8";
  const double full_row = static_cast<double>(full.box.height()) / full.rows;
  const double small_row = static_cast<double>(small.box.height()) / small.rows;
  EXPECT_LT(small_row, full_row * 1.25) << small.rows << " rows in " << small.box.height() << " px, "
                                        << full.rows << " rows in " << full.box.height() << " px";
  EXPECT_LT(small.box.height(), full.box.height());

  // The whole tabulation draws it so.
  MainSettings().RepOrb = 0.5;
  QImage image(1000, 700, QImage::Format_RGB32);
  image.fill(Qt::white);
  std::vector<QRect> rects;
  ASSERT_TRUE(DrawTabulation(entry, kOutputScreen, &image, &rects));
  ASSERT_EQ(rects.size(), 3u);
  if (!folder.isEmpty()) image.save(QString::fromUtf8(folder) + "/s91_aspects_closest_orb_0.5.png");
  EXPECT_EQ(rects[2].height(), small.box.height());
  MainSettings().RepOrb = 1.0;
}


// Reports > Current Chart after another chart was made current: the tab on show, tabulation or
// report, is made again for the chart now current, also when the window only comes to the front.
TEST_F(TabulationsStartTest, ReportWindowShowsTheChartMadeCurrentSinceItWasOpen) {
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  CastLondon(w);
  w.Action("ReportCurrent")->trigger();
  ReportView& view = TheReportView();
  view.resize(1100, 760);
  auto* tabs = view.findChild<QTabWidget*>("TabStrip1");
  tabs->setCurrentIndex(1);
  QApplication::processEvents();
  const QString title = view.windowTitle();
  auto* box = view.findChild<ReportBox*>("ReportBox");
  const QImage london = box->Tabulation().copy();
  ASSERT_FALSE(london.isNull());
  view.hide();

  CastPartner(w);
  ASSERT_EQ(ChartTable(CurrentChart()).Record.Details.Name, "Partner");
  w.Action("ReportCurrent")->trigger();
  EXPECT_TRUE(view.ShowsTabulations());
  EXPECT_EQ(view.windowTitle(), title);
  EXPECT_NE(box->Tabulation(), london) << "the tabulation is drawn again for the chart now current";

  // The reports tab; then the other chart is made current in the main list and the window is
  // brought to the front.
  tabs->setCurrentIndex(0);
  QApplication::processEvents();
  EXPECT_NE(ReportText().find("Partner"), std::string::npos);
  w.SelectSingleChart(1);
  ASSERT_EQ(ChartTable(CurrentChart()).Record.Details.Name, "London 2000");
  w.activateWindow();
  QTRY_VERIFY_WITH_TIMEOUT(w.isActiveWindow(), test::kWaitBoundMs);
  view.activateWindow();
  QTRY_VERIFY_WITH_TIMEOUT(view.isActiveWindow(), test::kWaitBoundMs);
  EXPECT_NE(ReportText().find("London 2000"), std::string::npos) << ReportText();
  EXPECT_EQ(ReportText().find("Partner"), std::string::npos) << ReportText();
}

// A chart changed in its own slot (the Chart menu's toggles keep its list row and slot) is reported
// as it now stands when Reports > Current Chart is given again, not as it stood when last shown.
using SecondLookReportAfterToggleStartTest = TabulationsStartTest;

TEST_F(SecondLookReportAfterToggleStartTest, ReportsTheChartAsTheToggleLeftIt) {
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  CastLondon(w);
  w.SelectSingleChart(1);
  const int slot = CurrentChart();
  w.Action("ReportCurrent")->trigger();
  ReportView& view = TheReportView();
  ASSERT_EQ(ReportText().find("Ayanamsa of date"), std::string::npos) << ReportText();
  view.hide();

  w.Action("ChartToggleZodiac")->trigger();
  ASSERT_EQ(CurrentChart(), slot);
  ASSERT_NE(ChartTable(slot).Record.Zodiac, 1);
  w.Action("ReportCurrent")->trigger();
  EXPECT_NE(ReportText().find("Ayanamsa of date"), std::string::npos) << "the sidereal chart is reported";

  // With the window left open: the chart toggled back, then the window brought to the front.
  w.activateWindow();
  QTRY_VERIFY_WITH_TIMEOUT(w.isActiveWindow(), test::kWaitBoundMs);
  w.Action("ChartToggleZodiac")->trigger();
  ASSERT_EQ(ChartTable(slot).Record.Zodiac, 1);
  view.activateWindow();
  QTRY_VERIFY_WITH_TIMEOUT(view.isActiveWindow(), test::kWaitBoundMs);
  EXPECT_EQ(ReportText().find("Ayanamsa of date"), std::string::npos) << "the tropical chart is reported again";
}

// The compatibility reports of a pair chosen on the Ashtkoot page: London 2000 taken as the
// female and Partner as the male in Personal Details.
class AshtkootReportListAndPairTest : public TabulationsStartTest {
 protected:
  // Starts the program with the two charts and runs Reports on the compatibility page.
  void ShowAshtkootOfThePair() {
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    ASSERT_TRUE(window_) << stop;
    MainWindow& w = *window_;
    CastLondon(w);
    CastPartner(w);
    ASSERT_EQ(w.GetChartCount(), 2);
    auto* charts = w.findChild<QTreeWidget*>("lvCharts");
    for (int i = 0; i < charts->topLevelItemCount(); ++i) charts->topLevelItem(i)->setSelected(true);
    SetChartEventsRunner([](ChartEvents& dialog) {
      dialog.findChild<QRadioButton*>("optGenderF1")->setChecked(true);
      dialog.findChild<QRadioButton*>("optGenderM2")->setChecked(true);
      dialog.findChild<QPushButton*>("cmdOk")->click();
      return dialog.result();
    });
    w.Action("mnuAshtkoot")->trigger();
    ASSERT_TRUE(MultiWheel().ReportButton()->isEnabled());
    MultiWheel().ReportButton()->click();
    ASSERT_TRUE(TheReportView().ShowsAshtkootList());
    ASSERT_EQ(TheReportView().ShownReport(), 22);
  }
  static std::vector<std::string> ListEntries() {
    std::vector<std::string> out;
    auto* list = TheReportView().findChild<QListWidget*>("Reports");
    for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
    return out;
  }
};

// Once the compatibility page is quit, the window's next activation brings the ordinary reports
// back with the first shown; while the page is open, the two entries stay.
TEST_F(AshtkootReportListAndPairTest, TheOrdinaryListComesBackWhenTheModeEnds) {
  ShowAshtkootOfThePair();
  MainWindow& w = *window_;
  ReportView& view = TheReportView();
  EXPECT_EQ(ListEntries(), (std::vector<std::string>{"Ashtkoot Summary", "Ashtkoot Detailed"}));
  EXPECT_FALSE(view.findChild<QPushButton*>("btnCharts")->isVisible());
  // Reports > Synastry for the two charts while the page is open: the list stays.
  auto* charts = w.findChild<QTreeWidget*>("lvCharts");
  for (int i = 0; i < charts->topLevelItemCount(); ++i) charts->topLevelItem(i)->setSelected(true);
  w.Action("ReportSynastry")->trigger();
  EXPECT_TRUE(view.ShowsAshtkootList());
  MultiWheel().close();  // the close box quits it
  w.Action("ReportCurrent")->trigger();
  EXPECT_FALSE(view.ShowsAshtkootList());
  ASSERT_GE(ListEntries().size(), 2u);
  EXPECT_EQ(ListEntries().front(), "Chart Analysis");
  EXPECT_EQ(view.ShownReport(), 1);
  EXPECT_NE(ReportText().find("*** CHART ANALYSIS REPORT ***"), std::string::npos);
  EXPECT_TRUE(view.findChild<QPushButton*>("btnCharts")->isVisible());
}

// The male and the female are the columns stored for the report, whichever charts are A and B; the
// chart made current by the page is the one the main window shows as current.
TEST_F(AshtkootReportListAndPairTest, ThePairComesFromItsColumns) {
  ShowAshtkootOfThePair();
  MainWindow& w = *window_;
  ReportView& view = TheReportView();
  int shown_id = 0;
  ASSERT_TRUE(w.GetChartIndex(shown_id));
  EXPECT_EQ(shown_id, ChartTable(CurrentChart()).ChartId);
  EXPECT_EQ(TrimBlanks(AshtkootChartData().At(13, 1)), "Partner");
  EXPECT_EQ(TrimBlanks(AshtkootChartData().At(13, 2)), "London 2000");
  const AshtkootScore expected = ScoreAshtkoot(AshtkootMoonOfColumn(1), AshtkootMoonOfColumn(2));
  ASSERT_TRUE(expected.Ok);
  // Chart A the female, chart B the male: the detailed report still has the male across.
  const int london = AshtkootChartSlot(2), partner = AshtkootChartSlot(1);
  CurrentChart() = london;
  view.ShowReport(kReportCount + 2, partner);
  const ReportLineBufferRecord& b = ReportLineBuffer();
  int partner_cell = 0, london_cell = 0;
  for (int c = 1; c <= b.CellCount; ++c) {
    if (b.CellText[c] == "Partner" && !partner_cell) partner_cell = c;
    if (b.CellText[c] == "London 2000" && !london_cell) london_cell = c;
  }
  ASSERT_GT(partner_cell, 0) << ReportText();
  ASSERT_GT(london_cell, 0) << ReportText();
  EXPECT_NEAR(b.CellX[partner_cell], 0.22f, 1e-6);
  EXPECT_NEAR(b.CellX[london_cell], 0.55f, 1e-6);
  char total[16];
  std::snprintf(total, sizeof total, "%.1f", expected.Total);
  EXPECT_EQ(b.CellText[b.CellCount - 2 >= 1 ? b.CellCount - 2 : 1], total) << ReportText();
  // With Full Headers the summary's title stands two blank lines under the headers, with the
  // sidereal note on the title line; male across, female down.
  view.findChild<QCheckBox*>("CheckHeader")->setChecked(true);
  view.ShowReport(kReportCount + 1, partner);
  const std::string text = ReportText();
  const auto across = text.find("CHART A - Across"), down = text.find("CHART B - Down");
  ASSERT_NE(across, std::string::npos) << text;
  ASSERT_NE(down, std::string::npos) << text;
  EXPECT_NE(text.substr(across, down - across).find("Partner"), std::string::npos) << text;
  EXPECT_NE(text.find("||*** Ashtkoot Summary Report ***          (sidereal Moon position)|"), std::string::npos) << text;
  view.findChild<QCheckBox*>("CheckHeader")->setChecked(false);
}

// Fewer than two charts chosen (Reports > Current Chart while the compatibility list is up): the
// report holds only its refusal.
TEST_F(AshtkootReportListAndPairTest, FewerThanTwoChartsAreRefusedInTheReport) {
  ShowAshtkootOfThePair();
  MainWindow& w = *window_;
  w.SelectSingleChart(1);
  w.Action("ReportCurrent")->trigger();
  ASSERT_TRUE(TheReportView().ShowsAshtkootList());
  EXPECT_EQ(ReportText(), " |Ashtkoot Compatibility requires two charts for comparision| ||*** END REPORT ***|");
}

}  // namespace
}  // namespace hy::test
