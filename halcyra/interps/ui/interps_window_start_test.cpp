// The Interpretations window on a user's road through the real start-up (fresh HALCYRA_HOME):
// Reports > Interpretations... without a chart shows the shipped natal file's introduction; with
// the London chart cast it opens on the chart's first point in its house and sign, a point chosen
// in the list gives that point's texts, and a double-click on the Moon's glyph in View Chart opens the
// window on the Moon of the chart.
#include <gtest/gtest.h>

#include "halcyra/wheel/glyph_fonts.h"
#include "halcyra/wheel/glyph_set.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDevice>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/extra_points.h"
#include "halcyra/foundation/system_services.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/point_order.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/interps/interp_files.h"
#include "halcyra/interps/interp_generator.h"
#include "halcyra/interps/ui/interps_install.h"
#include "halcyra/interps/ui/interps_window.h"
#include "halcyra/pagedraw/pagedraw_install.h"
#include "halcyra/pagedraw/placed_glyphs.h"
#include "halcyra/pages/ui/pages_install.h"
#include "halcyra/userfiles/ui/file_manager_dialog.h"
#include "platform/program_file_dir.h"
#include "tests/wait_for.h"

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

class InterpsWindowStartTest : public ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    ResetInterpFiles();
    InterpSelectionFields() = {};
    InstallChartPages();
    InstallPageDrawing();
    InstallChartWindows();
    InstallInterpretations();
    InstallUserFiles();
  }
  void TearDown() override {
    DestroyInterps();
    OverrideProgramFileDir("");
    SetInterpretationOpener({});
    SetInterpretationCloser({});
    SetInterpsCommand({});
    ResetInterpFiles();
    InterpSelectionFields() = {};
    ProgramRunTest::TearDown();
  }
  static void Shot(QWidget& w, const char* name) {
    const QByteArray dir = qgetenv("HY_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    QApplication::processEvents();
    const QString scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qgetenv("QT_SCALE_FACTOR") : "1";
    w.grab().save(QString::fromUtf8(dir) + "/" + name + "_x" + scale + ".png");
  }
};

TEST_F(InterpsWindowStartTest, OpensFromTheMenuAndFromAClickedPlanetAndReadsTheNatalTexts) {
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  ASSERT_TRUE(QFile::exists(QString::fromStdString(FolderPath(kFolderInterpretations) + "standard.int")));
  ASSERT_TRUE(w.Action("HelpInterp")->isEnabled());

  // No chart: general mode, the file's introduction.
  w.Action("HelpInterp")->trigger();
  ASSERT_TRUE(InterpsExists());
  Interps& win = TheInterps();
  EXPECT_TRUE(win.isVisible());
  // The File menu holds its six entries and nothing more.
  QStringList file_items;
  for (QAction* a : win.menuBar()->actions().first()->menu()->actions())
    file_items << (a->isSeparator() ? QString("-") : a->text());
  EXPECT_EQ(file_items, QStringList({"&Open...", "&Edit Interpretations...", "-", "&Speak Interpretations",
                                     "&View Full Report...", "Export &Text...", "-", "E&xit"}));
  // The text in the stored colour (purple by default).
  EXPECT_EQ(win.InterpText()->palette().color(QPalette::Text), QColor(0x80, 0, 0x80));
  EXPECT_TRUE(win.ModeGeneral()->isChecked());
  EXPECT_FALSE(win.ModeChart()->isEnabled());
  EXPECT_EQ(win.TitleText()->text(), "Introduction");
  EXPECT_TRUE(win.InterpText()->toPlainText().startsWith("Natal Interpretations")) << win.InterpText()->toPlainText().toStdString();
  // Next steps to the next type (Degree); Sign has its list of signs.
  win.InfoScrollClick(1);
  EXPECT_EQ(InterpSelectionFields().InterpInfoType, 2);
  win.InfoTypeClick(4);
  EXPECT_EQ(InterpSelectionFields().InterpInfoType, 4);
  EXPECT_EQ(win.ItemName()->count(), 12);
  win.ItemName()->setCurrentIndex(4);
  emit win.ItemName()->activated(4);
  EXPECT_EQ(win.TitleText()->text(), "Sign Leo");
  EXPECT_TRUE(win.InterpText()->toPlainText().startsWith("Leo is fixed fire")) << win.InterpText()->toPlainText().toStdString();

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

  // With the chart: Current Chart mode, point in house and sign; the Sun chosen in the list is in
  // Capricorn (280°22').
  w.Action("HelpInterp")->trigger();
  EXPECT_TRUE(win.ModeChart()->isChecked());
  EXPECT_EQ(InterpSelectionFields().InterpInfoType, 15);
  const int sun_row = NamedRow(win.ItemName(), "Sun");
  ASSERT_GE(sun_row, 0);
  // The point lists show each point's glyph before its name.
  EXPECT_EQ(win.ItemName()->itemText(sun_row), GlyphText(Glyphs().Point(ChartPoint::kSun)).trimmed() + " Sun");
  win.ItemName()->setCurrentIndex(sun_row);
  emit win.ItemName()->activated(sun_row);
  const QString sun_title = win.TitleText()->text();
  EXPECT_TRUE(sun_title.startsWith("Sun in ") && sun_title.endsWith(" House / Capricorn")) << sun_title.toStdString();
  EXPECT_TRUE(win.InterpText()->toPlainText().contains("The Sun in Capricorn builds a life step by step"))
      << win.InterpText()->toPlainText().toStdString();
  Shot(win, "interps_window_chart");
  // The Sun's aspects in this chart: the trine to Saturn (10°Ta24') with the file's text.
  win.InfoTypeClick(18);
  EXPECT_EQ(win.TitleText()->text(), "Aspects of Sun");
  EXPECT_TRUE(win.InterpText()->toPlainText().contains("TRINE SATURN  Orb ")) << win.InterpText()->toPlainText().toStdString();
  EXPECT_TRUE(win.InterpText()->toPlainText().contains("Ambition and patience are well matched."))
      << win.InterpText()->toPlainText().toStdString();
  Shot(win, "interps_window_aspects");
  // The chart's balance of elements: scores of the four, then the weak or strong ones' texts.
  win.InfoTypeClick(5);
  EXPECT_EQ(win.TitleText()->text(), "Balance of Elements");
  EXPECT_FALSE(win.ItemName()->isVisibleTo(&win));
  const QString balance = win.InterpText()->toPlainText();
  EXPECT_TRUE(balance.startsWith("Scores: Fire ") && balance.contains("; Water ")) << balance.toStdString();
  EXPECT_TRUE(balance.contains(" WEAK\n") || balance.contains(" STRONG\n") || balance.contains("The elements are balanced"))
      << balance.toStdString();
  Shot(win, "interps_window_balance");
  // The chart's lunar phase: Moon 223°19' less Sun 280°22' is 303°, the Third Quarter (after the last
  // quarter of 29 December 1999).
  win.InfoTypeClick(12);
  EXPECT_EQ(win.TitleText()->text(), "Lunar Phase: Third Quarter");
  EXPECT_TRUE(win.InterpText()->toPlainText().contains("Born at the Third Quarter")) << win.InterpText()->toPlainText().toStdString();
  // The sign on the 10th house cusp: the Midheaven near the noon Sun, in Capricorn.
  win.InfoTypeClick(13);
  const int tenth = win.ItemName()->findText("10th House");
  ASSERT_GE(tenth, 0);
  win.ItemName()->setCurrentIndex(tenth);
  emit win.ItemName()->activated(tenth);
  EXPECT_EQ(win.TitleText()->text(), "Capricorn on 10th House Cusp");
  EXPECT_TRUE(win.InterpText()->toPlainText().contains("Capricorn on the 10th house cusp is a strong placement for a career"))
      << win.InterpText()->toPlainText().toStdString();
  win.InfoTypeClick(15);

  // Back to general mode and the Chart Point type.
  win.ModeGeneralClick();
  EXPECT_FALSE(win.InfoTypex(16)->isEnabled()) << "the houses a point rules belong to a chart";
  win.InfoTypeClick(14);
  EXPECT_EQ(win.TitleText()->text(), "Sun");
  EXPECT_TRUE(win.InterpText()->toPlainText().startsWith("The Sun is the centre of the chart")) << win.InterpText()->toPlainText().toStdString();
  // Its placement goes back into the main settings when it closes (twips).
  win.move(120, 80);
  win.resize(600, 450);
  // General Point in House/Sign: the house and the sign are chosen in their own lists.
  win.InfoTypeClick(15);
  ASSERT_TRUE(win.ItemName2()->isVisibleTo(&win));
  win.ItemName2()->setCurrentIndex(3);
  emit win.ItemName2()->activated(3);
  win.ItemName3()->setCurrentIndex(1);
  emit win.ItemName3()->activated(1);
  EXPECT_EQ(win.TitleText()->text(), "Sun in 4th House / Taurus");
  EXPECT_TRUE(win.InterpText()->toPlainText().contains("home and family are the heart of the life")) << win.InterpText()->toPlainText().toStdString();
  // General Element: the element of the chosen sign.
  win.InfoTypeClick(5);
  win.ItemName()->setCurrentIndex(2);
  emit win.ItemName()->activated(2);
  EXPECT_EQ(win.TitleText()->text(), "Air Element");
  EXPECT_TRUE(win.InterpText()->toPlainText().contains("Air is the element of Gemini, Libra and Aquarius")) << win.InterpText()->toPlainText().toStdString();
  Shot(win, "interps_window_general");
  win.close();
  EXPECT_EQ(MainSettings().InterpWidth, 600.0 * ScreenTwips().x);
  EXPECT_EQ(MainSettings().InterpHeight, 450.0 * ScreenTwips().y);

  // A double-click on the Moon's glyph in View Chart opens the window on the Moon of this chart.
  w.Action("ViewChart")->trigger();
  ChartView& view = ChartViewWindow();
  const int e = view.SelectedEntry();
  ASSERT_GE(e, 1);
  const PlacedGlyph* glyph = nullptr;
  for (const DrawnWheelRecord& r : DrawnWheels())
    for (const PlacedGlyph& g : r.Glyphs)
      if (r.PageSlot == e && g.Point == 1) glyph = &g;
  ASSERT_NE(glyph, nullptr);
  const PageHitResult hit = view.DoubleClickPicture(glyph->Centre / view.EntryImage(e).devicePixelRatio());
  ASSERT_EQ(hit.Point1, 1);
  EXPECT_TRUE(win.isVisible());
  EXPECT_TRUE(win.ModeChart()->isChecked());
  EXPECT_EQ(InterpSelectionFields().InterpPointA, 1);
  EXPECT_EQ(win.ItemName()->currentIndex(), NamedRow(win.ItemName(), "Moon"));
  // The type last chosen (Point in House/Sign) is kept: the Moon's own house and sign.
  EXPECT_TRUE(win.TitleText()->text().startsWith("Moon in 7th House / Scorpio")) << win.TitleText()->text().toStdString();
  EXPECT_TRUE(win.InterpText()->toPlainText().contains("In Scorpio the Moon feels everything")) << win.InterpText()->toPlainText().toStdString();
  // Chart Point: the Moon's data sheet, 223°19' (13°Sc19') in the 7th house for London at noon.
  win.InfoTypeClick(14);
  EXPECT_EQ(win.TitleText()->text(), "Moon");
  EXPECT_TRUE(win.InterpText()->toPlainText().contains("Sc19' in the 7th House")) << win.InterpText()->toPlainText().toStdString();
  EXPECT_TRUE(win.InterpText()->toPlainText().contains("The Moon stands for")) << win.InterpText()->toPlainText().toStdString();
  Shot(win, "interps_window_moon_click");

  // A wheel with an extra ring (Wheel Style: "unixtra.wh1"): the ring's points follow the chart's own
  // in the list, and Regulus (29°Le50' in 2000) reads in its house and sign.
  bool chooser_shown = false;
  AnswerFileManager("unixtra.wh1", &chooser_shown);
  view.findChild<QPushButton*>("btnWheel")->click();
  ASSERT_TRUE(chooser_shown);
  ASSERT_EQ(MainSettings().WheelFile[0], "unixtra.wh1");
  const std::vector<ExtraRingPoint> ring = ExtraRingPointsOf(InterpSelectionFields().InterpChart1);
  ASSERT_FALSE(ring.empty());
  EXPECT_EQ(ring[0].Name, "Regulus");
  win.InfoTypeClick(15);
  const int regulus = win.ItemName()->findText("   Regulus");
  ASSERT_GT(regulus, NamedRow(win.ItemName(), "Moon")) << "after the chart's own points";
  win.ItemName()->setCurrentIndex(regulus);
  emit win.ItemName()->activated(regulus);
  EXPECT_EQ(InterpSelectionFields().InterpPointA, kFirstExtraRingPoint);
  EXPECT_EQ(win.TitleText()->text().toStdString(),
            "Regulus in " + OrdinalText(ring[0].House) + " House / Leo");
  EXPECT_TRUE(win.InterpText()->toPlainText().contains("REGULUS IN LEO")) << win.InterpText()->toPlainText().toStdString();
  Shot(win, "interps_window_extra_ring");
  // A double click on a ring point's glyph opens that very point, whatever places of the chart's
  // point list the window leaves out of its list.
  const int shown = view.ShownEntry();
  const qreal ring_dpr = view.EntryImage(shown).devicePixelRatio();
  std::vector<std::pair<QPointF, int>> ring_glyphs;  // taken first: a click may draw the page again
  for (const DrawnWheelRecord& r : DrawnWheels())
    if (r.PageSlot == shown)
      for (const PlacedGlyph& g : r.RingGlyphs) ring_glyphs.emplace_back(g.Box.center() / ring_dpr, g.RingEntry);
  ASSERT_FALSE(ring_glyphs.empty());
  for (const auto& [at, entry] : ring_glyphs) {
    ASSERT_EQ(view.DoubleClickPicture(at).Point1, entry + 100);
    const std::vector<ExtraRingPoint> now = ExtraRingPointsOf(InterpSelectionFields().InterpChart1);
    ASSERT_LE(entry, static_cast<int>(now.size()));
    const std::string name = now[static_cast<std::size_t>(entry - 1)].Name;
    SCOPED_TRACE(name);
    EXPECT_EQ(win.ItemName()->currentText().toStdString(), "   " + name);
    EXPECT_EQ(win.TitleText()->text().toStdString().rfind(name + " in ", 0), 0u) << win.TitleText()->text().toStdString();
  }

  // Quitting View Chart hides the window with it.
  view.Quit();
  EXPECT_FALSE(win.isVisible());
}


// File > Edit Interpretations... starts the interpretation editor beside the program on the open
// file, at the editor's section of the chosen information type, with its arguments as a list; the
// interpretation file is closed for the editor. An editor that cannot start is a task error.
TEST_F(InterpsWindowStartTest, EditInterpretationsStartsTheEditorOnTheFileAtTheTypesSection) {
  const std::string bin = home() + "bin/";
  const std::string editor = bin + "lexora", written = bin + "arguments.txt";
  OverrideProgramFileDir(bin);
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  window_->Action("HelpInterp")->trigger();
  ASSERT_TRUE(InterpsExists());
  Interps& win = TheInterps();
  QAction* edit = win.findChild<QAction*>("EditInterp");
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(edit->isEnabled());

  // The editor: a script that writes each argument it was given on a line of its own.
  WriteFile("bin/lexora", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.tmp\"\n"
                          "mv \"$0.tmp\" \"" + written + "\"\n");
  QFile::setPermissions(QString::fromStdString(editor), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                            QFileDevice::ExeOwner);
  const struct {
    int type;
    const char* section;
  } cases[] = {{1, "1"}, {4, "14"}, {10, "11"}, {19, "10"}, {20, "0"}, {22, "0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    QFile::remove(QString::fromStdString(written));
    win.InfoTypeClick(c.type);
    ASSERT_TRUE(InterpFiles().InterpFile.IsOpen());
    const std::string file = InterpFiles().InterpFileName;
    EXPECT_EQ(file, FolderPath(kFolderInterpretations) + "standard.int");
    boxes_->shown.clear();
    edit->trigger();
    EXPECT_TRUE(boxes_->shown.empty());
    EXPECT_FALSE(InterpFiles().InterpFile.IsOpen());
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(QString::fromStdString(written)); }));
    QFile args(QString::fromStdString(written));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(args.readAll()).split('\n', Qt::SkipEmptyParts),
              QStringList({QString::fromStdString(file), c.section, "1", "1", "1"}));
  }

  // The next text shown reads the file again.
  win.InfoTypeClick(4);
  EXPECT_TRUE(InterpFiles().InterpFile.IsOpen());

  // An editor that may not be run, and one that is not there: a task error each, naming the
  // command; the file is closed all the same.
  QFile::setPermissions(QString::fromStdString(editor), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  for (const char* error : {"Error 70: Permission denied", "Error 53: File not found"}) {
    SCOPED_TRACE(error);
    boxes_->shown.clear();
    win.InfoTypeClick(4);
    ASSERT_TRUE(InterpFiles().InterpFile.IsOpen());
    edit->trigger();
    ASSERT_EQ(boxes_->shown.size(), 1u);
    EXPECT_EQ(boxes_->shown[0].title, "Task Error");
    EXPECT_NE(boxes_->shown[0].prompt.find(error), std::string::npos) << boxes_->shown[0].prompt;
    EXPECT_NE(boxes_->shown[0].prompt.find("Unable to execute command."), std::string::npos);
    EXPECT_FALSE(InterpFiles().InterpFile.IsOpen());
    QFile::remove(QString::fromStdString(editor));
  }
}

}  // namespace
}  // namespace hy::test
