// The interpretations as a client's reading is made, through the real start-up on a fresh
// HALCYRA_HOME: a chart of 2000-01-01 12:00 UT London (Placidus) named A{b}\c; Reports >
// Interpretations... through every information type in both modes; the Sun's aspects; Reports >
// Full Report... writing the rich-text document, and its export as plain text; Reports > Synastry
// Report... with a second chart; AutoSpeak speaking each new text and stopping the last.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>
#include <QUrl>

#include <memory>

#include "halcyra/app/ui/chart_list_view.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/chartwindows/ui/multi_wheel_window.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/reports/report_window_hooks.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/system_services.h"
#include "halcyra/foundation/ui/url_opener.h"
#include "halcyra/interps/interp_files.h"
#include "halcyra/interps/interp_generator.h"
#include "halcyra/interps/ui/interp_document_window.h"
#include "halcyra/interps/ui/interp_report_dialog.h"
#include "halcyra/interps/ui/interps_install.h"
#include "halcyra/interps/ui/interps_window.h"
#include "halcyra/pagedraw/pagedraw_install.h"
#include "halcyra/pages/ui/pages_install.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/reports/ui/reports_install.h"
#include "platform/cp1252.h"

namespace hy::test {
namespace {

// The row of a named entry: the name alone, or after its glyph ("☉ Sun").
int NamedRow(const QComboBox* list, const QString& name) {
  // A glyph counts as one extra word, so "☉ Sun" matches "Sun" (one space against none), while "☊
  // North Node" does not match "Node" (two spaces against none). The first matching row wins, and
  // -1 means there is none.
  for (int i = 0; i < list->count(); ++i) {
    const QString t = list->itemText(i);
    if (t == name || (t.endsWith(" " + name) && !t.startsWith(" ") && t.count(' ') == name.count(' ') + 1)) return i;
  }
  return -1;
}

// Records what would be spoken, and each stop.
class RecordingSpeech : public SpeechEngine {
 public:
  // The log is borrowed, not owned: it must outlive the engine, which is why TearDown takes the
  // engine away while the fixture still holds the vector.
  explicit RecordingSpeech(std::vector<std::string>* log) : log_(log) {}
  std::int16_t Init() override { return 1; }
  std::int16_t Speak(const std::string& text) override {
    // Speech and stops go into one list with a prefix, so a test can check their order as well as
    // their number.
    log_->push_back("speak:" + text);
    return 1;
  }
  void Stop() override { log_->push_back("stop"); }

 private:
  std::vector<std::string>* log_;
};

// Runs the whole program with its outside edges replaced: the desktop's opener and the speech
// engine only record what reaches them, and dialogs are answered by runners instead of a user. The
// interpretation file state and the selection are process-wide, so they are reset both before and
// after the test.
class InterpretationsCompleteTest : public ProgramRunTest {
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
    // Returning true tells the program that the desktop took the document, so it does not fall
    // back on its own document window.
    SetUrlOpener([this](const QUrl& url) {
      opened_.push_back(url.toLocalFile().toStdString());
      return true;
    });
    SetSpeechEngine(std::make_unique<RecordingSpeech>(&speech_));
  }
  void TearDown() override {
    DestroyIntPrint();
    DestroyInterps();
    DestroyInterpDocument();
    // These hooks can hold lambdas that point into the fixture or into the test body's locals, so
    // none may stay installed once the test is over.
    SetIntPrintRunner({});
    SetExportPathChooser({});
    SetUrlOpener({});
    SetSpeechEngine(nullptr);
    SetInterpretationOpener({});
    SetInterpretationCloser({});
    SetInterpsCommand({});
    SetReportCommand({});
    SetReportFirdariaInterpsOpener({});
    SetSynastryInterpsOpener({});
    DestroyMultiWheel();
    ResetInterpFiles();
    InterpSelectionFields() = {};
    ProgramRunTest::TearDown();
  }
  static std::string FileText(const std::string& path) {
    QFile f(QString::fromStdString(path));
    // The reports are written in code page 1252 and are compared here as UTF-8. A file that cannot
    // be opened reads as empty, which also satisfies a check that some text is absent; such checks
    // therefore need one beside them for text that must be present.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return Cp1252ToUtf8(f.readAll().toStdString());
  }
  static void Cast(MainWindow& w, const QString& name, const QString& date, const QString& time) {
    // The runner takes the place of the modal loop, so it has to be installed before the action is
    // triggered; the trigger returns only when the entry is finished.
    SetAtlasModalRunner([=](QDialog& dialog) {
      dialog.show();
      dialog.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
      auto type = [&](const char* field, const QString& text) {
        QLineEdit* e = dialog.findChild<QLineEdit*>(field);
        e->setFocus(Qt::TabFocusReason);
        e->selectAll();
        // Clears whatever the dialog filled in beforehand; the new text then arrives as key
        // presses, so the field's own input handling takes part.
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, text);
      };
      type("ChartName", name);
      type("ChartDate", date);
      type("ChartTime", time);
      type("TimezoneEntry", "GMT 0:00");
      type("Latitude", "51N30");
      type("Longitude", "0W07");
      // Moving the focus on makes the last field typed in finish its editing before OK is pressed.
      dialog.findChild<QWidget*>("txtSource")->setFocus(Qt::TabFocusReason);
      QTest::mouseClick(dialog.findChild<QPushButton*>("OK_Command"), Qt::LeftButton);
      return 0;
    });
    w.Action("ChartCreate")->trigger();
    SetAtlasModalRunner({});
  }
  static void Choose(QComboBox* list, const QString& text) {
    const int row = NamedRow(list, text);
    // A failed assertion here leaves only this helper: the test body goes on with the old choice,
    // so later failures may stem from this one.
    ASSERT_GE(row, 0) << text.toStdString();
    list->setCurrentIndex(row);
    // Qt sends activated() only for a choice made by the user, not for setCurrentIndex(), so it is
    // emitted by hand for handlers that listen to it.
    emit list->activated(row);
  }
  std::vector<std::string> opened_;
  std::vector<std::string> speech_;
};

TEST_F(InterpretationsCompleteTest, EveryTypeTheFullAndSynastryReportsAndSpeech) {
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  const std::string folder = FolderPath(kFolderInterpretations);
  ASSERT_TRUE(QFile::exists(QString::fromStdString(folder + "standard.int")));
  ASSERT_TRUE(QFile::exists(QString::fromStdString(folder + "synastry.int")));
  EXPECT_FALSE(w.Action("InterpsFull")->isEnabled()) << "no chart yet";

  // The name holds the three characters that have a meaning of their own in rich text: both braces
  // and the backslash.
  Cast(w, "A{b}\\c", "1 Jan 2000", "12:00");
  ASSERT_EQ(w.GetChartCount(), 1);
  ASSERT_TRUE(w.Action("InterpsFull")->isEnabled());
  ASSERT_TRUE(w.Action("InterpsSyn")->isEnabled());

  // Every information type in both modes has a title and a text of its own.
  w.Action("HelpInterp")->trigger();
  ASSERT_TRUE(InterpsExists());
  Interps& win = TheInterps();
  ASSERT_TRUE(win.ModeChart()->isChecked());
  // General mode comes last on purpose: the checks after the loop rely on the window still being
  // in it.
  for (QAction* mode : {win.ModeChart(), win.ModeGeneral()}) {
    mode->trigger();
    for (int type = 1; type <= kInterpInfoTypeCount; ++type) {
      // A disabled action ignores trigger(), so its handler is called directly; that way the types
      // a mode leaves out are also shown to give no error text.
      if (win.InfoTypex(type)->isEnabled()) win.InfoTypex(type)->trigger();
      else win.InfoTypeClick(type);
      const QString text = win.InterpText()->toPlainText();
      SCOPED_TRACE(std::string(mode->objectName().toStdString()) + " type " + std::to_string(type));
      EXPECT_EQ(InterpSelectionFields().InterpInfoType, type);
      // Type 18 alone may have an empty title; for the others a title is required.
      if (!(type == 18 && win.TitleText()->text().isEmpty())) EXPECT_FALSE(win.TitleText()->text().isEmpty());
      EXPECT_FALSE(text.contains("does not assemble")) << text.toStdString();
      EXPECT_FALSE(text.startsWith("Error")) << text.toStdString();
    }
  }
  // General mode leaves out the chart's own types and the current-chart types; Prev from the
  // introduction wraps to the last one there is.
  EXPECT_FALSE(win.InfoTypex(16)->isEnabled());
  EXPECT_TRUE(win.InfoTypex(22)->isEnabled());
  win.InfoTypex(1)->trigger();
  win.InfoScrollClick(0);
  EXPECT_EQ(InterpSelectionFields().InterpInfoType, 22);
  // General Point's Aspects: the points and the file's aspect chosen in three lists.
  win.InfoTypex(18)->trigger();
  // isVisibleTo() asks whether the list itself is hidden within the window, whatever the state of
  // the window on the screen.
  ASSERT_TRUE(win.ItemName3()->isVisibleTo(&win));
  Choose(win.ItemName(), "Sun");
  Choose(win.ItemName3(), "Moon");
  // Only the two ends of the title are checked, because the aspect between them is whatever the
  // file's list has selected.
  EXPECT_TRUE(win.TitleText()->text().startsWith("Sun ")) << win.TitleText()->text().toStdString();
  EXPECT_TRUE(win.TitleText()->text().endsWith(" Moon")) << win.TitleText()->text().toStdString();
  win.resize(800, 600);
  Screenshot(win, "interps_complete_general_800x600.png");
  win.resize(420, 320);
  Screenshot(win, "interps_complete_general_small.png");

  // The chart's Sun (280°22') and Moon (223°19'): a sextile 2°57' wide, the faster Moon falling
  // behind.
  const std::string deg = AngleMarkGlyphs().Degree;
  // 280°22' - 223°19' = 57°03', which falls short of the sextile's 60° by 2°57'. The degree mark
  // comes from the program's own glyphs so that the comparison follows them.
  const QString orb = QString::fromStdString("Orb 2" + deg + "57' Separating");
  win.ModeChart()->trigger();
  win.InfoTypex(18)->trigger();
  Choose(win.ItemName(), "Sun");
  EXPECT_EQ(win.TitleText()->text(), "Aspects of Sun");
  EXPECT_TRUE(win.InterpText()->toPlainText().contains("SEXTILE MOON  " + orb)) << win.InterpText()->toPlainText().toStdString();
  // The single aspect must give the same orb as the Sun's list above, here at the start of the
  // text.
  win.InfoTypex(10)->trigger();
  Choose(win.ItemName(), "Sun");
  Choose(win.ItemName2(), "Moon");
  EXPECT_EQ(win.TitleText()->text(), "Sun Sextile Moon");
  EXPECT_TRUE(win.InterpText()->toPlainText().startsWith(orb)) << win.InterpText()->toPlainText().toStdString();
  Screenshot(win, "interps_complete_aspect.png");

  // AutoSpeak: each new text is spoken as title, "; ", text, and stops the one before.
  win.Action("OptionAutoSpeak")->trigger();
  EXPECT_TRUE(MainSettings().InterpAutoSpeak);
  // Drops anything logged while the option was switched on, so that the count below is exact.
  speech_.clear();
  win.InfoTypex(14)->trigger();
  win.InfoTypex(12)->trigger();
  // Two new texts give a stop and a speak each, the first stop coming even though no text precedes
  // it in the log. The assertion also guards the indexing that follows.
  ASSERT_EQ(speech_.size(), 4u);
  EXPECT_EQ(speech_[0], "stop");
  EXPECT_TRUE(speech_[1].rfind("speak:Sun; Position: ", 0) == 0) << speech_[1];
  EXPECT_EQ(speech_[2], "stop");
  // The Moon is 302°57' ahead of the Sun (223°19' - 280°22' + 360°); 302.95 / 45 = 6.73, so this
  // is the seventh of eight phases, from 270° to 315°.
  EXPECT_TRUE(speech_[3].rfind("speak:Lunar Phase: Third Quarter; ", 0) == 0) << speech_[3];
  win.Action("OptionAutoSpeak")->trigger();

  // Reports > Full Report... with every category, viewed.
  const std::string reports = FolderPath(kFolderReports);
  // Starts false and becomes true only inside the runner, so the check below also fails when the
  // dialog is never opened.
  bool all_boxes = false;
  // Stays installed for the synastry reports further down, which reach the same dialog through
  // RunInterpretationsReport; the caption check therefore follows the view setting instead of
  // expecting one fixed text.
  SetIntPrintRunner([&](IntPrint& dialog) {
    dialog.show();
    all_boxes = true;
    for (int i = 1; i <= 8; ++i) all_boxes = all_boxes && dialog.CheckCat[static_cast<std::size_t>(i)]->isChecked();
    Screenshot(dialog, "interps_report_dialog.png");
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Select Text for Report");
    EXPECT_EQ(dialog.OKButton->text(), InterpSelectionFields().InterpReportView ? "&View..." : "&Export...");
    dialog.OKButton->click();
    dialog.hide();
  });
  w.Action("InterpsFull")->trigger();
  EXPECT_TRUE(all_boxes) << "a fresh start holds every category";
  const std::string rtf = FileText(reports + "interps.rtf");
  ASSERT_EQ(rtf.rfind("{\\rtf1\\ansi\\deff0\\deftab720", 0), 0u) << rtf.substr(0, 200);
  // Rich text needs a backslash before each brace and backslash, so A{b}\c must be stored as
  // A\{b\}\\c; the literal here doubles every backslash once more for C++.
  for (const char* part : {"HALCYRA INTERPRETATIONS REPORT", "CHART POINTS", "THE HOUSES", "A\\{b\\}\\\\c",
                           "BACKGROUND INFORMATION", "SEXTILE SUN"})
    EXPECT_NE(rtf.find(part), std::string::npos) << part;
  EXPECT_EQ(rtf.find("A{b}\\c"), std::string::npos) << "the name unescaped breaks the document";
  ASSERT_FALSE(opened_.empty());
  EXPECT_EQ(opened_.back(), reports + "interps.rtf");

  // Export Text... of the window: the same report as plain text where the user chooses.
  const std::string exported = home() + "reading.txt";
  SetExportPathChooser([&](QWidget*, const std::string&) { return exported; });
  win.Action("SaveText")->trigger();
  const std::string text = FileText(exported);
  EXPECT_NE(text.find("HALCYRA INTERPRETATIONS REPORT"), std::string::npos);
  EXPECT_NE(text.find("A{b}\\c"), std::string::npos);
  EXPECT_EQ(text.find("\\par"), std::string::npos);
  // The chart's name cannot trip this check: its opening brace is followed by "b", not by a
  // backslash, so a match could only be leftover rich text.
  EXPECT_EQ(text.find("{\\"), std::string::npos);
  EXPECT_TRUE(MainSettings().RTFOn) << "the export leaves rich text on";

  // Reports > Synastry Report... with a second chart selected beside the current one.
  Cast(w, "Bea Second", "15 Jun 1990", "08:30");
  ASSERT_EQ(w.GetChartCount(), 2);
  QTreeWidget* list = w.ChartList();
  // With exactly two charts selected the command takes them as the pair at once, without the
  // multi-wheel selection.
  list->topLevelItem(0)->setSelected(true);
  list->topLevelItem(1)->setSelected(true);
  w.Action("InterpsSyn")->trigger();
  // RunInterpretationsReport sets 6 for a pair and 1 for a single chart, so this shows that both
  // charts got through.
  EXPECT_EQ(InterpFiles().CurrentInterpKind, 6);
  const std::string syn = FileText(reports + "interps.rtf");
  EXPECT_NE(syn.find("SYNASTRY CHART DETAILS"), std::string::npos);
  // The heading is in capitals, and the special characters of the name must still be escaped in
  // it.
  EXPECT_NE(syn.find("BEA SECOND'S PLANETS IN A\\{B\\}\\\\C'S HOUSES"), std::string::npos) << syn.substr(0, 3000);
  EXPECT_NE(syn.find("A\\{B\\}\\\\C'S PLANETS IN BEA SECOND'S HOUSES"), std::string::npos);
  EXPECT_NE(syn.find("ASPECTS FROM "), std::string::npos);
  // The running text uses only the first word of the name, "Bea", inside an italic group.
  EXPECT_NE(syn.find("{\\i Bea's "), std::string::npos) << "each person's points in the other's houses";

  // With one chart selected, the pair is chosen on the multi-wheel selection, whose View hands it to
  // the report dialog.
  list->clearSelection();
  list->topLevelItem(1)->setSelected(true);
  // The pair's report from the step above has the same file name; without removing it, the check
  // after View() could pass on the old document.
  QFile::remove(QString::fromStdString(reports + "interps.rtf"));
  w.Action("InterpsSyn")->trigger();
  MultiWheelWindow& wheels = MultiWheel();
  ASSERT_TRUE(wheels.isVisible());
  EXPECT_EQ(wheels.windowTitle().toStdString(), "Synastry Interpretations Reports");
  EXPECT_TRUE(wheels.SynastryInterpMode());
  ASSERT_TRUE(wheels.ClickChartId(ChartList().ListChartIds[0]));
  ASSERT_TRUE(wheels.ClickChartId(ChartList().ListChartIds[1]));
  EXPECT_FALSE(wheels.ReportButton()->isEnabled());
  wheels.View();
  EXPECT_TRUE(wheels.isVisible()) << "the selection stays open";
  EXPECT_NE(FileText(reports + "interps.rtf").find("A\\{B\\}\\\\C'S PLANETS IN BEA SECOND'S HOUSES"), std::string::npos);
  wheels.Quit();

  // The report window's firdaria "&Interps...": the lifetime periods of the current chart.
  ASSERT_TRUE(ReportFirdariaInterpsOpener());
  // The arguments after the parent are variant 0 and range 2, the lifetime; the chart is not
  // passed, as the opener reads the current one itself.
  ReportFirdariaInterpsOpener()(&w, 0, 2);
  const std::string periods = FileText(reports + "firdaria.rtf");
  EXPECT_NE(periods.find("Planetary Period: "), std::string::npos) << periods.substr(0, 500);
  EXPECT_EQ(opened_.back(), reports + "firdaria.rtf");
  win.close();
}

}  // namespace
}  // namespace hy::test
