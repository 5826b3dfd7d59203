// The shipped interpretation texts as a user meets them, through the real start-up on a fresh
// HALCYRA_HOME: the London chart of 2000-01-01 12:00 UT (Placidus) cast from the chart dialog;
// Reports > Interpretations... shows a text of its own for each ray at each level and, from the
// chart's Sun sextile Moon, the sextile in general; Reports > Synastry Report... of that chart and
// the one an hour later reads each person's Venus in the partner's houses from the synastry file.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>
#include <QUrl>

#include <set>

#include "halcyra/app/ui/chart_list_view.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/house_systems.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/chartwindows/chart_window_hooks.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/ui/url_opener.h"
#include "halcyra/interps/interp_files.h"
#include "halcyra/interps/interp_generator.h"
#include "halcyra/interps/ui/interp_document_window.h"
#include "halcyra/interps/ui/interp_report_dialog.h"
#include "halcyra/interps/ui/interps_install.h"
#include "halcyra/interps/ui/interps_window.h"
#include "halcyra/pagedraw/pagedraw_install.h"
#include "halcyra/pages/ui/pages_install.h"
#include "halcyra/reports/report_window_hooks.h"
#include "halcyra/reports/ui/reports_install.h"
#include "platform/cp1252.h"
#include "platform/profile.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/subsidiary/ui/subsidiary_dialog.h"
#include <QListWidget>

namespace hy::test {
namespace {

// The row of a named entry: the name alone, or after its glyph ("☉ Sun").
int NamedRow(const QComboBox* list, const QString& name) {
  for (int i = 0; i < list->count(); ++i) {
    const QString t = list->itemText(i);
    if (t == name || (t.endsWith(" " + name) && !t.startsWith(" ") && t.count(' ') == name.count(' ') + 1)) return i;
  }
  return -1;
}

class InterpTextsStartTest : public ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    ResetInterpFiles();
    InterpSelectionFields() = {};
    InstallChartPages();
    InstallPageDrawing();
    InstallChartWindows();
    InstallReports();
    InstallInterpretations();
    SetUrlOpener([](const QUrl&) { return true; });
  }
  void TearDown() override {
    DestroyIntPrint();
    DestroyInterps();
    DestroyInterpDocument();
    SetIntPrintRunner({});
    SetUrlOpener({});
    SetInterpretationOpener({});
    SetInterpretationCloser({});
    SetInterpsCommand({});
    SetReportCommand({});
    SetReportFirdariaInterpsOpener({});
    SetSynastryInterpsOpener({});
    ResetInterpFiles();
    InterpSelectionFields() = {};
    ProgramRunTest::TearDown();
  }
  static void Cast(MainWindow& w, const QString& name, const QString& time) {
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
      type("ChartDate", "1 Jan 2000");
      type("ChartTime", time);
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
  static void Choose(QComboBox* list, const QString& text) {
    const int row = NamedRow(list, text);
    ASSERT_GE(row, 0) << text.toStdString();
    list->setCurrentIndex(row);
    emit list->activated(row);
  }
  static std::string FileText(const std::string& path) {
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return Cp1252ToUtf8(f.readAll().toStdString());
  }
};

TEST_F(InterpTextsStartTest, RaysTheSextileInGeneralAndVenusInThePartnersSeventhHouse) {
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  const std::string folder = FolderPath(kFolderInterpretations);
  for (const char* base : {"standard", "progress", "SolReturn", "synastry", "transits", "calendar", "firdaria", "midpoints"})
    EXPECT_TRUE(QFile::exists(QString::fromStdString(folder + base + ".int"))) << base << " ships to a new user";

  Cast(w, "Noon London", "12:00");
  ASSERT_EQ(w.GetChartCount(), 1);
  const ChartSlot& noon = ChartTable(CurrentChart());
  // The planets, Chiron and the node are listed; the Ascendant and Midheaven are the wheel's angles.
  for (int point : {1, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 20}) {
    bool shown = false;
    for (int i = 1; i <= noon.DisplayedCount; ++i) shown = shown || noon.DisplayList[static_cast<std::size_t>(i)] == point;
    EXPECT_TRUE(shown) << "point " << point << " is shown";
  }
  EXPECT_NEAR(noon.Longitude[22], noon.Cusps[1], 1e-9);
  EXPECT_NEAR(noon.Longitude[23], noon.Cusps[10], 1e-9);

  // General mode, Ray: each of the seven rays at each level reads a text of its own.
  w.Action("HelpInterp")->trigger();
  ASSERT_TRUE(InterpsExists());
  Interps& win = TheInterps();
  win.ModeGeneral()->trigger();
  win.InfoTypex(11)->trigger();
  ASSERT_EQ(win.ItemName()->count(), 7);
  ASSERT_EQ(win.ItemName2()->count(), 3);
  std::set<QString> ray_texts;
  for (int ray = 1; ray <= 7; ++ray) {
    for (int level = 0; level < 3; ++level) {
      win.ItemName()->setCurrentIndex(ray - 1);
      emit win.ItemName()->activated(ray - 1);
      win.ItemName2()->setCurrentIndex(level);
      emit win.ItemName2()->activated(level);
      const QString text = win.InterpText()->toPlainText();
      SCOPED_TRACE("ray " + std::to_string(ray) + " level " + std::to_string(level));
      EXPECT_TRUE(win.TitleText()->text().endsWith(" Ray")) << win.TitleText()->text().toStdString();
      EXPECT_FALSE(text.startsWith("No text available")) << text.toStdString();
      EXPECT_TRUE(text.contains(" ray ")) << text.toStdString();
      ray_texts.insert(text);
    }
  }
  EXPECT_EQ(ray_texts.size(), 21u);
  Screenshot(win, "interp_texts_ray.png");

  // Current Chart mode, Aspect: the chart's Sun and Moon form a sextile; in General mode the same
  // aspect reads its meaning in general.
  win.ModeChart()->trigger();
  win.InfoTypex(10)->trigger();
  Choose(win.ItemName(), "Sun");
  Choose(win.ItemName2(), "Moon");
  ASSERT_EQ(win.TitleText()->text(), "Sun Sextile Moon");
  win.ModeGeneral()->trigger();
  ASSERT_EQ(InterpSelectionFields().InterpInfoType, 10);
  EXPECT_EQ(win.ItemName()->currentIndex(), NamedRow(win.ItemName(), "Sextile"));
  EXPECT_EQ(win.TitleText()->text(), "Sextile Aspect");
  EXPECT_TRUE(win.InterpText()->toPlainText().startsWith("A sextile joins two points")) << win.InterpText()->toPlainText().toStdString();
  win.close();

  // Reports > Synastry Report... of the noon chart and the one an hour later, both selected.
  Cast(w, "Later London", "13:00");
  ASSERT_EQ(w.GetChartCount(), 2);
  QTreeWidget* list = w.ChartList();
  list->topLevelItem(0)->setSelected(true);
  list->topLevelItem(1)->setSelected(true);
  SetIntPrintRunner([](IntPrint& dialog) {
    dialog.show();
    dialog.OKButton->click();
    dialog.hide();
  });
  w.Action("InterpsSyn")->trigger();
  ASSERT_EQ(InterpFiles().CurrentInterpKind, 6);
  const std::string report = FileText(FolderPath(kFolderReports) + "interps.rtf");
  ASSERT_NE(report.find("SYNASTRY CHART DETAILS"), std::string::npos) << report.substr(0, 2000);
  // Venus (1 Sagittarius) falls in the later chart's 7th house.
  const std::size_t venus = report.find("Noon's Venus in Later's 7th House");
  ASSERT_NE(venus, std::string::npos) << report;
  const std::size_t next = report.find("{\\i ", venus);
  const std::string text = report.substr(venus, next - venus);
  EXPECT_NE(text.find("Later sees Noon as a loving, ideal partner"), std::string::npos) << text;
  EXPECT_EQ(text.find("%1"), std::string::npos) << text;

  // The noon chart's Venus picked on the wheel of the pair (the noon chart inside, the later one
  // outside): the window reads the synastry file and places Venus in the partner's houses.
  // The pair is taken in list order: the noon chart, listed first, is the first chart.
  const int first = InterpSelectionFields().InterpChart1, second = InterpSelectionFields().InterpChart2;
  ASSERT_NE(first, second);
  ASSERT_EQ(ChartTable(first).Record.Details.Name, "Noon London");
  ASSERT_TRUE(ChartWindowOpenerHooks().Interpretation);
  InterpSelectionRecord pick;
  pick.Kind = 1;
  pick.Point1 = 6;
  pick.Slot1 = first;
  pick.Slot2 = second;
  pick.Longitude = ChartTable(first).Longitude[6];
  pick.Sign = 9;
  pick.House = ChartTable(first).House[6];
  ChartWindowOpenerHooks().Interpretation(pick);
  ASSERT_TRUE(win.isVisible());
  EXPECT_EQ(InterpFiles().CurrentInterpKind, 6);
  win.InfoTypex(15)->trigger();
  EXPECT_EQ(win.TitleText()->text().toStdString(), "Venus in 7th House / Sagittarius");
  EXPECT_TRUE(win.InterpText()->toPlainText().contains("When Noon's Venus falls in Later's 7th house, Later sees Noon as a loving"))
      << win.InterpText()->toPlainText().toStdString();
  // A point whose own house differs from the partner's house it falls in is read in the partner's.
  int moved = 0;
  for (int p : {3, 1, 5, 7, 8, 9, 10, 11, 12}) {
    if (HouseOfLongitude(ChartTable(first).Longitude[p], ChartTable(second).Cusps) != ChartTable(first).House[p]) {
      moved = p;
      break;
    }
  }
  ASSERT_NE(moved, 0);
  const int partner_house = HouseOfLongitude(ChartTable(first).Longitude[moved], ChartTable(second).Cusps);
  Choose(win.ItemName(), QString::fromStdString(PointName(moved)));
  EXPECT_TRUE(win.TitleText()->text().contains(QString::fromStdString(" in " + OrdinalText(partner_house) + " House")))
      << win.TitleText()->text().toStdString() << " own house " << ChartTable(first).House[moved];
  win.InfoTypex(10)->trigger();
  EXPECT_EQ(win.windowTitle().toStdString(), "Synastry - Noon to Later");
  Screenshot(win, "interp_texts_synastry_pick.png");
  win.close();
}

// A point picked on a derived chart: the window's caption names the chart's person (a directed
// chart keeps its base chart's name), not " - Directed" alone. Escape closes the window, and
// closing it writes its place on the screen to the main settings file.
TEST_F(InterpTextsStartTest, ADerivedChartsCaptionNamesItAndEscapeClosesAndKeepsThePlacement) {
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  Cast(w, "Noon London", "12:00");
  ASSERT_EQ(w.GetChartCount(), 1);
  w.Action("ChartProgressed")->trigger();
  SubsidiaryDialog& dialog = SubsidEntry();
  auto* methods = dialog.findChild<QListWidget*>("MethodList");
  const auto solar_arc = methods->findItems("Solar Arc Directed", Qt::MatchStartsWith);
  ASSERT_FALSE(solar_arc.isEmpty());
  methods->setCurrentItem(solar_arc[0]);
  dialog.findChild<QLineEdit*>("ChartDate")->setText("1 Jan 2030");
  dialog.findChild<QLineEdit*>("ChartTime")->setText("12:00");
  dialog.findChild<QPushButton*>("OKButton")->click();
  ASSERT_EQ(w.GetChartCount(), 2);
  const int directed = CurrentChart();
  ASSERT_EQ(ChartTable(directed).Record.ChartType, ChartType::kDirected);

  ASSERT_TRUE(ChartWindowOpenerHooks().Interpretation);
  InterpSelectionRecord pick;
  pick.Kind = 1;
  pick.Point1 = 3;
  pick.Slot1 = pick.Slot2 = directed;
  pick.Longitude = ChartTable(directed).Longitude[3];
  pick.Sign = static_cast<int>(pick.Longitude / 30) + 1;
  pick.House = ChartTable(directed).House[3];
  ChartWindowOpenerHooks().Interpretation(pick);
  ASSERT_TRUE(InterpsExists());
  Interps& win = TheInterps();
  ASSERT_TRUE(win.isVisible());
  EXPECT_TRUE(win.windowTitle().startsWith("Noon London - ")) << win.windowTitle().toStdString();

  // Moved and sized by the user, then Escape: the window goes and its placement is in the file.
  win.move(123, 87);
  win.resize(611, 433);
  QTest::keyClick(&win, Qt::Key_Escape);
  EXPECT_FALSE(win.isVisible());
  const std::string file = MainSettingsPath();
  const MainSettingsRecord& m = MainSettings();
  EXPECT_GT(m.InterpWidth, 611 * 10.0);  // in twips
  EXPECT_NEAR(m.InterpWidth / 611, m.InterpHeight / 433, 1e-9);
  EXPECT_NEAR(std::stod(ProfileReadString(file, "Halcyra", "InterpLeft", "-1")), m.InterpLeft, 0.5);
  EXPECT_NEAR(std::stod(ProfileReadString(file, "Halcyra", "InterpTop", "-1")), m.InterpTop, 0.5);
  EXPECT_NEAR(std::stod(ProfileReadString(file, "Halcyra", "InterpWidth", "-1")), m.InterpWidth, 0.5);
  EXPECT_NEAR(std::stod(ProfileReadString(file, "Halcyra", "InterpHeight", "-1")), m.InterpHeight, 0.5);
}

}  // namespace
}  // namespace hy
