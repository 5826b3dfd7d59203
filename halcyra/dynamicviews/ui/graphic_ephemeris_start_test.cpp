// The graphic ephemeris as a user meets it: the real start-up on a fresh HALCYRA_HOME, a chart cast
// through Chart > New, Dynamic > Graphic Ephemeris, a year of transits in longitude on a 45 degree
// dial with the radix lines and aspects and the lunations, the read-out, stepping, a broker's price
// file over the page, and the copies.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QPrinter>
#include <QTimer>
#include <QTreeWidget>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <map>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/aspects/extra_point_files.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/chartwindows/chart_window_hooks.h"
#include "halcyra/chartwindows/ui/copy_image_dialog.h"
#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/print_routines.h"
#include "halcyra/foundation/ui/print_queue.h"
#include "halcyra/foundation/ui/print_wait.h"
#include "halcyra/pages/page_browser_hook.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/reports/report_window_hooks.h"
#include "halcyra/tasks/task_player.h"
#include "halcyra/tasks/task_recording.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/dynamic/ui/dynamic_events_window.h"
#include "halcyra/dynamicviews/graphic_ephemeris.h"
#include "halcyra/dynamicviews/ui/dynamic_entry_dialog.h"
#include "halcyra/dynamicviews/ui/dynamicviews_install.h"
#include "halcyra/dynamicviews/ui/financial_data_dialog.h"
#include "halcyra/dynamicviews/ui/graphic_ephemeris_window.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/wheel/graphic_ephemeris_page.h"
#include "platform/file_io.h"

namespace hy {
namespace {

class GraphicEphemerisStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    delete GraphicEphemerisWindowInstance();
    delete FinancialDataDialogIfMade();
    delete DynamicEntryInstance();
    DynamicSelectionOpener() = nullptr;
    FinancialFileChooser() = nullptr;
    PrintQueue().Clear(false);
    DestroyPrintWait();
    ResetTaskList();
    ProgramPrinter().setOutputFileName(QString());
    ProgramRunTest::TearDown();
    // What InstallFeatures installed, so that later tests start as they expect.
    InstalledMainWindowCommands() = {};
    ChartWindowOpenerHooks() = {};
    ChartWindowServiceHooks() = {};
    PageBrowserOpener() = {};
    SetReportSuperimpositionOpener({});
    SetReportColourSchemeOpener({});
    EventChartPageOpener() = {};
    TimeMapOpener() = nullptr;
    SetPrintQueueServices({});
    SetTaskPlayerServices({});
    SetGraphicEphemerisTaskHooks({});
  }
  // Acts on the first visible top-level window of type T as soon as one shows (modal dialogs).
  template <typename T>
  static void WhenShown(std::function<bool(T&)> act) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        T* dialog = qobject_cast<T*>(w);
        if (!dialog) dialog = dynamic_cast<T*>(w);
        if (!dialog || !w->isVisible() || !act(*dialog)) continue;
        poll->stop();
        poll->deleteLater();
        return;
      }
    });
    poll->start();
  }
  static void WhenSaveDialogShows(const std::string& path) {
    WhenShown<QFileDialog>([path](QFileDialog& dialog) {
      return dialog.objectName() == "SaveImageDialog" && test::ChooseFileAndAccept(dialog, path);
    });
  }
  // The Sun's ecliptic longitude at a universal moment.
  static double SunAt(double jd_ut) {
    double xx[6] = {};
    SwissCalc(jd_ut + GetDeltaT(jd_ut), 0, 2, xx, true);
    return xx[0];
  }
  // A point row of the selection dialog set to a file by name.
  static void ChooseRowFile(DynamicEntryDialog& d, int row, const QString& name) {
    QComboBox* box = d.SelectionFile(row);
    if (name.isEmpty()) {
      box->setCurrentIndex(0);  // the program's own
      return;
    }
    int at = box->findText(name);
    if (at < 0) {
      box->addItem(name);
      at = box->count() - 1;
    }
    box->setCurrentIndex(at);
  }
  // The local calendar date of a Julian day, as "yyyy-mm-dd".
  static std::string Day(double jd) {
    double d = 0;
    int m = 0, y = 0;
    JulianDayToDate(jd, d, m, y, false);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, static_cast<int>(d));
    return buf;
  }
  static int Entry(const GraphicEphemerisState& s, const std::string& name) {
    for (int j = 0; j < s.PlotPointCount(); ++j)
      if (s.PlotPoints[static_cast<std::size_t>(j)].PType == 0 && PointName(s.PlotPoints[static_cast<std::size_t>(j)].P1) == name)
        return j + 1;
    return 0;
  }
  static int Radix(const GraphicEphemerisState& s, const std::string& name) {
    for (std::size_t i = 0; i < s.RadixPoints.size(); ++i)
      if (s.RadixPoints[i].Point.PType == 0 && PointName(s.RadixPoints[i].Point.P1) == name) return static_cast<int>(i);
    return -1;
  }
};

TEST_F(GraphicEphemerisStartTest, YearOfTransitsOnTheFortyFiveDegreeDial) {
  InstallDynamicWindows();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  // 2000-01-01 12:00 UT in London, typed into Chart > New.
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
    type("ChartName", "Millennium Baby");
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
  const ChartSlot& chart = ChartTable(CurrentChart());
  ASSERT_NEAR(chart.Record.Details.Latitude, 51.5, 0.01);  // the default place: London
  ASSERT_NEAR(std::fabs(chart.Record.Details.Longitude), 7.0 / 60, 0.01);

  // Dynamic > "&Graphic Ephemeris..." opens the selection dialog in its graphic mode.
  QAction* item = w.Action("DynEphemeris");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text(), "&Graphic Ephemeris...");
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  DynamicEntryDialog* d = DynamicEntryInstance();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->windowTitle(), "Graphic Ephemeris Selection");
  EXPECT_EQ(d->Mode(), 1);
  EXPECT_FALSE(d->CheckDyn(1)->isVisibleTo(d));  // the event switches are hidden
  EXPECT_TRUE(d->OptEphem(0)->isVisibleTo(d));
  EXPECT_EQ(d->ModAng()->count(), 13);
  // The six drawing options start checked on a first run; "&Lunations" does not.
  for (int i = 0; i <= 5; ++i) EXPECT_TRUE(d->ChkEph(i)->isChecked()) << i;
  EXPECT_FALSE(d->ChkEph(6)->isChecked());
  // Unchecking "Deg &GridLines" is remembered under "GE_Check2"; "&Lunations" has no key.
  d->ChkEph(2)->setChecked(false);
  EXPECT_EQ(ReadIniNumber("Halcyra", "GE_Check2", -1.0, MainSettingsPath()), 0);
  d->ChkEph(2)->setChecked(true);
  EXPECT_EQ(ReadIniNumber("Halcyra", "GE_Check2", 0.0, MainSettingsPath()), -1);
  // Declination changes the modulus into an extent; Directions bring Longitude back.
  d->EphemType()->setCurrentIndex(1);
  EXPECT_EQ(d->ModAngLabel()->text(), "Angle &Extent");
  d->OptEphem(2)->setChecked(true);
  EXPECT_EQ(d->EphemType()->currentText(), "Longitude");
  EXPECT_EQ(d->ModAngLabel()->text(), "&Modulus Angle");
  // A modulus of 720 keeps ten minutes, not nothing; 400 gives 40 degrees.
  for (const auto& [typed, expected] : std::map<QString, double>{{"720", 1.0 / 6}, {"400", 40}, {"0", 1.0 / 6}}) {
    d->ModAng()->setCurrentText(typed);
    d->ModAngLeft();
    EXPECT_NEAR(d->ModAngValue(), expected, 1e-3) << typed.toStdString();
  }
  test::Screenshot(*d, "graphic_ephemeris_selection.png");

  // 2025, transits, longitude, 45 degrees, radix positions and aspects, lunations.
  d->ChartDate()->setText("1 Jan 2025");
  d->Period()->setText("1");
  d->OptionYear()->setChecked(true);
  d->OptionNatal()->setChecked(true);  // the chart's own place and zone (GMT)
  d->OptEphem(0)->setChecked(true);
  d->EphemType()->setCurrentIndex(0);
  EXPECT_EQ(d->ModAngLabel()->text(), "&Modulus Angle");
  d->ModAng()->setCurrentIndex(5);
  EXPECT_NEAR(d->ModAngValue(), 45, 1e-9);
  d->ChkEph(0)->setChecked(true);
  d->ChkEph(1)->setChecked(true);
  d->ChkEph(6)->setChecked(true);
  d->OKButton()->click();
  GraphicEphemerisWindow* g = GraphicEphemerisWindowInstance();
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(g->isVisible());
  EXPECT_EQ(g->windowTitle(), "Graphic Ephemeris");
  EXPECT_EQ(g->QuitButton()->text(), "&Quit");
  EXPECT_TRUE(g->PrintButton()->isEnabled());
  g->resize(1200, 800);
  QApplication::processEvents();
  g->Redraw();
  test::Screenshot(*g, "graphic_ephemeris.png");
  g->resize(800, 600);
  QApplication::processEvents();
  EXPECT_GE(g->width(), 730);
  EXPECT_GE(g->height(), 500);
  test::Screenshot(*g, "graphic_ephemeris_800.png");

  const GraphicEphemerisState& s = GraphicEphemeris();
  EXPECT_FLOAT_EQ(s.Modulus, 45);
  ASSERT_GT(s.PlotPointCount(), 5);
  const int jupiter = Entry(s, "Jupiter"), saturn = Entry(s, "Saturn");
  const int sun = Radix(s, "Sun"), mercury = Radix(s, "Mercury");
  ASSERT_GT(jupiter, 0);
  ASSERT_GT(saturn, 0);
  ASSERT_GE(sun, 0);
  ASSERT_GE(mercury, 0);
  EXPECT_NEAR(std::fmod(s.RadixPoints[static_cast<std::size_t>(sun)].Longitude, 45), 10 + 22 / 60.0, 1 / 60.0);
  EXPECT_NEAR(std::fmod(s.RadixPoints[static_cast<std::size_t>(mercury)].Longitude, 45), 1 + 53 / 60.0, 1 / 60.0);

  // Jupiter meets the natal Sun's line once, on 25 July, under an opposition; Saturn never meets
  // it but meets Mercury's on 5 and 20 July under squares.
  std::vector<EphemerisAspectCrossing> jupiter_sun, saturn_sun, saturn_mercury;
  for (const EphemerisAspectCrossing& c : FindRadixAspectCrossings(s)) {
    if (c.Entry == jupiter && c.Radix == sun) jupiter_sun.push_back(c);
    if (c.Entry == saturn && c.Radix == sun) saturn_sun.push_back(c);
    if (c.Entry == saturn && c.Radix == mercury) saturn_mercury.push_back(c);
  }
  ASSERT_EQ(jupiter_sun.size(), 1u);
  EXPECT_EQ(Day(jupiter_sun[0].Time), "2025-07-25");
  EXPECT_NEAR(s.Aspects[static_cast<std::size_t>(jupiter_sun[0].Aspect)].Angle, 180, 1e-6);
  EXPECT_FALSE(s.Aspects[static_cast<std::size_t>(jupiter_sun[0].Aspect)].Glyph.empty());  // drawn as a glyph
  EXPECT_TRUE(saturn_sun.empty());
  ASSERT_EQ(saturn_mercury.size(), 2u);
  EXPECT_EQ(Day(saturn_mercury[0].Time), "2025-07-05");
  EXPECT_EQ(Day(saturn_mercury[1].Time), "2025-07-20");
  for (const auto& c : saturn_mercury) EXPECT_NEAR(s.Aspects[static_cast<std::size_t>(c.Aspect)].Angle, 90, 1e-6);

  // The read-out at those crossings gives their dates within a day.
  auto readout_near = [&](const EphemerisAspectCrossing& c) {
    const QRect r = s.PlotRect;
    const double x = r.left() + (c.Time - s.JulDayStart) / s.Duration * r.width();
    const double y = r.top() + std::fmod(c.RadixValue, 45.0) / 45.0 * r.height();
    const QString text = g->ReadoutAt(QPoint(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))));
    bool found = false;
    for (int delta = -1; delta <= 1; ++delta) {
      double day = 0;
      int m = 0, y0 = 0;
      JulianDayToDate(c.Time + delta, day, m, y0, false);
      found = found || text.startsWith(QString::fromStdString(FormatDate(static_cast<int>(day), m, y0, 0, false)));
    }
    return found ? std::string() : text.toStdString();
  };
  EXPECT_EQ(readout_near(jupiter_sun[0]), "");
  for (const auto& c : saturn_mercury) EXPECT_EQ(readout_near(c), "");
  EXPECT_TRUE(g->ReadoutAt(QPoint(s.PlotRect.left(), s.PlotRect.center().y())).isEmpty());
  // The value reads as degrees and minutes, with nothing between the number and its degree sign.
  const QString centre = g->ReadoutAt(s.PlotRect.center());
  EXPECT_TRUE(QRegularExpression(QString::fromUtf8(" ;  \\d+\u00b0\\d\\d'$")).match(centre).hasMatch())
      << centre.toStdString();

  // Lunations: twelve new and twelve full moons, lunar eclipses on 14 March and 7 September,
  // solar on 29 March and 21 September.
  int news = 0, fulls = 0;
  std::vector<std::string> lunar, solar;
  std::string all;
  for (const EphemerisLunation& l : s.Lunations) {
    all += Day(l.Time) + "/" + std::to_string(l.Kind) + " ";
    if (l.Kind == 0 || l.Kind == 2) ++news;
    else ++fulls;
    if (l.Kind == 2) solar.push_back(Day(l.Time));
    if (l.Kind == 3) lunar.push_back(Day(l.Time));
  }
  EXPECT_EQ(news, 12);
  EXPECT_EQ(fulls, 12) << all;
  EXPECT_EQ(lunar, (std::vector<std::string>{"2025-03-14", "2025-09-07"}));
  EXPECT_EQ(solar, (std::vector<std::string>{"2025-03-29", "2025-09-21"}));

  // A broker's file: byte-order mark, newest first, a "null" row. The Date column is found and
  // Open..Close are drawn in date order.
  QTemporaryDir dir;
  const std::string prices = dir.filePath("prices.csv").toStdString();
  ASSERT_TRUE(WriteFileAtomically(prices,
                                  "\xEF\xBB\xBF" "Date,Open,High,Low,Close,Adj Close,Volume\n"
                                  "2025-09-01,110,115,108,112,112,1000\n"
                                  "2025-06-02,null,null,null,null,null,null\n"
                                  "2025-03-03,100,104,98,101,101,1200\n"
                                  "2025-01-02,90,95,88,94,94,900\n"));
  std::string chosen = prices;
  FinancialFileChooser() = [&chosen](QWidget*, const std::string&) { return chosen; };
  d->FinancialImportButton()->click();
  frmImportCSVfinance* fin = FinancialDataDialogIfMade();
  ASSERT_NE(fin, nullptr);
  EXPECT_TRUE(fin->DataStepShown());
  EXPECT_EQ(fin->DateColumnLabel()->text(), "Current Date Column: \"Date\"");
  EXPECT_EQ(fin->SelectedColumnLabel()->text(), "Display List: \"Open\", \"High\", \"Low\", \"Close\"");
  EphemerisFinancialData overlay;
  EXPECT_FALSE(fin->FinancialOverlay(overlay));  // nothing is drawn before Import
  test::Screenshot(*fin, "financial_data.png");
  // The file step's wrapped second instruction gets the height of its lines.
  fin->ShowFileStep(false);
  QApplication::processEvents();
  if (auto* second = fin->findChild<QLabel*>("Label27")) {
    EXPECT_GE(second->height(), second->heightForWidth(second->width())) << second->height();
  } else {
    ADD_FAILURE() << "no second instruction";
  }
  test::Screenshot(*fin, "financial_data_file_step.png");
  fin->ShowDataStep();
  ASSERT_TRUE(fin->ImportData());
  ASSERT_TRUE(fin->FinancialOverlay(overlay));
  ASSERT_EQ(overlay.Columns.size(), 4u);
  const auto& open = overlay.Columns[0];
  ASSERT_EQ(open.Dates.size(), 4u);
  EXPECT_TRUE(std::is_sorted(open.Dates.begin(), open.Dates.end()));
  EXPECT_EQ(open.Values[0], 90);
  EXPECT_TRUE(std::isnan(open.Values[2]));  // the "null" row: no number, no break
  EXPECT_EQ(open.Values[3], 110);
  EXPECT_DOUBLE_EQ(fin->MinValue, 88);
  EXPECT_DOUBLE_EQ(fin->MaxValue, 115);
  g->Redraw();
  EXPECT_TRUE(GraphicEphemeris().HasFinancial);
  test::Screenshot(*g, "graphic_ephemeris_financial.png");

  // A header-only file is refused, naming the file.
  const std::string header_only = dir.filePath("empty.csv").toStdString();
  ASSERT_TRUE(WriteFileAtomically(header_only, "Date,Open,High,Low,Close\n"));
  boxes_->shown.clear();
  EXPECT_FALSE(fin->LoadCsvFile(header_only));
  ASSERT_EQ(boxes_->shown.size(), 1u);
  const std::string& said = boxes_->shown[0].prompt;
  EXPECT_NE(said.find(header_only), std::string::npos) << said;
  EXPECT_EQ(said, "The selected file, " + header_only + ", is empty or not in the right format");
  // Until Import runs again the page draws no prices from the refused file.
  g->Redraw();
  EXPECT_FALSE(GraphicEphemeris().HasFinancial);
  chosen = prices;
  ASSERT_TRUE(fin->LoadCsvFile(prices));
  ASSERT_TRUE(fin->ImportData());

  // Copies: BMP, SVG, GIF, JPEG and PDF files open.
  for (const auto& [name, format] : std::vector<std::pair<std::string, PageImageFormat>>{
           {"HYEphem.bmp", PageImageFormat::kBmp},
           {"HYEphem.jpg", PageImageFormat::kJpeg},
           {"HYEphem.gif", PageImageFormat::kGif},
           {"HYEphem.svg", PageImageFormat::kSvg},
           {"HYEphem.pdf", PageImageFormat::kPdf}}) {
    const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
    std::string error;
    ASSERT_TRUE(g->SaveCopy(path, format, false, true, 90, error)) << name << ": " << error;
    if (format == PageImageFormat::kSvg) {
      QSvgRenderer svg(QString::fromStdString(path));
      EXPECT_TRUE(svg.isValid()) << name;
    } else if (format == PageImageFormat::kPdf) {
      QFile pdf(QString::fromStdString(path));
      ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
      const QByteArray bytes = pdf.readAll();
      EXPECT_TRUE(bytes.startsWith("%PDF")) << name;
      EXPECT_TRUE(bytes.contains("Corvanth Inc.")) << name;  // the author, in the document's metadata
      // The subject is the page's method line, the title the radix chart's details line.
      const QString chart_line = QString::fromStdString(GraphicEphemerisRunInfo().ChartLine1).toHtmlEscaped();
      ASSERT_FALSE(chart_line.isEmpty());
      EXPECT_TRUE(bytes.contains(("<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>" + chart_line + "<").toUtf8()))
          << name;
      EXPECT_TRUE(bytes.contains("<dc:description><rdf:Alt><rdf:li xml:lang='x-default'>")) << name;
      EXPECT_FALSE(bytes.contains(("<dc:description><rdf:Alt><rdf:li xml:lang='x-default'>" + chart_line + "<").toUtf8()))
          << name;
    } else {
      QImage image(QString::fromStdString(path));
      EXPECT_FALSE(image.isNull()) << name;
      EXPECT_EQ(image.size(), g->Picture().size()) << name;
    }
  }
  // A copy into a folder that does not exist is reported, not sounded as done.
  std::string error;
  EXPECT_FALSE(g->SaveCopy(dir.filePath("missing/HYEphem.bmp").toStdString(), PageImageFormat::kBmp, false, true, 90,
                           error));
  EXPECT_FALSE(error.empty());
  // A PDF copy that cannot be made (its folder a file) says why and what to do, as the other
  // windows' PDF copies do.
  const std::string blocker = dir.filePath("a-file").toStdString();
  ASSERT_TRUE(WriteFileAtomically(blocker, "x"));
  const std::string unwritable = blocker + "/HYEphem.pdf";
  error.clear();
  EXPECT_FALSE(g->SaveCopy(unwritable, PageImageFormat::kPdf, false, true, 90, error));
  EXPECT_EQ(error.rfind("Unable to write to file: " + unwritable + "\r\n\r\nReason: ", 0), 0u) << error;
  EXPECT_TRUE(error.ends_with("\r\n\r\nPlease make sure you have closed your PDF viewer before trying again."))
      << error;

  // A month back from January gives December of the year before.
  d->Period()->setText("1");
  d->OptionMonth()->setChecked(true);
  d->OKButton()->click();
  g->StepButton(0)->click();
  EXPECT_EQ(DynamicRequest(1).StartDate.Month, 12);
  EXPECT_EQ(DynamicRequest(1).StartDate.Year, 2024);
  EXPECT_EQ(Day(GraphicEphemeris().JulDayStart), "2024-12-01");

  // Quit closes the window.
  g->QuitButton()->click();
  QApplication::processEvents();
  EXPECT_EQ(GraphicEphemerisWindowInstance(), nullptr);
}


// Recording the graphic ephemeris as a task and replaying it, a queued ephemeris printed without
// its window, the fixed positions of the extra-point files, the financial list's marks, and the
// period that starts at local midnight under summer time.
TEST_F(GraphicEphemerisStartTest, RecordedReplayedQueuedAndInSummerTime) {
  const std::string pdf = home() + "printer.pdf";
  ProgramPrinter().setOutputFormat(QPrinter::PdfFormat);
  ProgramPrinter().setOutputFileName(QString::fromStdString(pdf));
  InstallFeatures();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Millennium Baby", "1 Jan 2000", "12:00", "GMT"});
  ASSERT_EQ(w.GetChartCount(), 1);
  const int chart_id = ChartTable(CurrentChart()).ChartId;

  // One fixed position (100.5 degrees) in a transiting and in a progressed extra-point file.
  ExtraPointFile fixed;
  fixed.Positions = {100.5};
  const std::string folder = FolderTable().paths[kFolderPointsColors];
  ASSERT_TRUE(WriteExtraPointFile(folder + "fixed.etp", fixed));
  ASSERT_TRUE(WriteExtraPointFile(folder + "fixed.epp", fixed));
  auto fixed_points = [] {
    int n = 0;
    for (const EphemerisPlotPoint& p : GraphicEphemeris().PlotPoints) n += p.PType == 2 && p.SymChars == "f1";
    return n;
  };

  // Recording: a year of transits opened, copied to a GIF file, the window closed.
  StartTaskRecording();
  w.Action("DynEphemeris")->trigger();
  DynamicEntryDialog* d = DynamicEntryInstance();
  ASSERT_NE(d, nullptr);
  d->ChartDate()->setText("1 Jan 2025");
  d->Period()->setText("1");
  d->OptionYear()->setChecked(true);
  d->OptionNatal()->setChecked(true);
  d->OptEphem(0)->setChecked(true);
  d->ModAng()->setCurrentIndex(5);
  ChooseRowFile(*d, 5, "fixed");  // extra transiting points
  d->OKButton()->click();
  GraphicEphemerisWindow* g = GraphicEphemerisWindowInstance();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(fixed_points(), 0);  // a fixed place does not transit
  const std::string gif = home() + "recorded.gif";
  WhenShown<CopyImageDialog>([](CopyImageDialog& dialog) {
    dialog.ChooseCode(7);  // a GIF file
    dialog.findChild<QPushButton*>("btnOK")->click();
    return true;
  });
  WhenSaveDialogShows(gif);
  g->CopyButton()->click();
  ASSERT_TRUE(QFile::exists(QString::fromStdString(gif)));
  g->QuitButton()->click();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(GraphicEphemerisWindowInstance(), nullptr);
  StopTaskRecording();
  ASSERT_EQ(TaskList().Header.StepCount, 2);
  const TaskStepRecord& opened = TaskList().Step(1);
  const TaskStepRecord& copied = TaskList().Step(2);
  EXPECT_EQ(opened.StepKind, kTaskGraphicEphemeris);
  EXPECT_EQ(opened.Destination, kDestView);
  EXPECT_EQ(copied.StepKind, kTaskGraphicEphemeris);
  EXPECT_EQ(copied.Destination, kDestDiskGif);
  EXPECT_EQ(copied.OptionC, 1);  // Quit: the replay closes the window after the step
  EXPECT_EQ(copied.DateRule.BaseDate.Year, 2025);
  EXPECT_EQ(TaskList().Header.BaseChartCount, 1);

  // The replay, for the same chart, after the request was changed: the step's own request and
  // date come back, the page is written again and the window closed afterwards.
  DynamicRequest(1).StartDate.Year = 1990;
  const std::string replayed = home() + "replayed.gif";
  WhenSaveDialogShows(replayed);
  EXPECT_TRUE(RunTask({0, chart_id}));
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(QFile::exists(QString::fromStdString(replayed)));
  const QImage first(QString::fromStdString(gif)), again(QString::fromStdString(replayed));
  EXPECT_FALSE(again.isNull());
  EXPECT_EQ(again.size(), first.size());
  EXPECT_EQ(DynamicRequest(1).StartDate.Year, 2025);
  EXPECT_EQ(GraphicEphemerisWindowInstance(), nullptr);

  // The queue: progressions with the progressed extra file, queued from the dialog, then the
  // dialog changed back to transits; the queue prints the page as queued, without its window.
  d->OptEphem(1)->setChecked(true);
  ChooseRowFile(*d, 6, "fixed");  // extra progressed points
  ASSERT_TRUE(d->QueueButton()->isEnabled());
  d->QueueButton()->click();
  EXPECT_EQ(boxes_->shown.back().title, "Add to Print Queue?");
  ASSERT_EQ(PrintQueue().JobCount(), 1);
  EXPECT_TRUE(PrintQueue().Job(1).IsEphemeris());
  d->OptEphem(0)->setChecked(true);
  QFile::remove(QString::fromStdString(pdf));
  const int documents = PrintedDocumentCount();
  w.Action("PrintQueue")->trigger();
  EXPECT_EQ(PrintedDocumentCount() - documents, 1);
  EXPECT_TRUE(QFile::exists(QString::fromStdString(pdf)));
  EXPECT_EQ(PrintQueue().QueueSize(), 0);
  EXPECT_EQ(GraphicEphemerisWindowInstance(), nullptr);  // printed without the window
  EXPECT_NE(GraphicEphemeris().TitleMethod.find("Progressions"), std::string::npos);
  EXPECT_EQ(fixed_points(), 1);  // a progressed file's fixed position is drawn
  for (const auto& said : boxes_->shown) EXPECT_EQ(said.title.find("Corrupt"), std::string::npos) << said.prompt;
  EXPECT_TRUE(d->OptEphem(0)->isChecked());  // the user's own choices are back

  // Summer time at the chart's place, Adelaide (the entry dialog's default place; the chart was
  // cast on GMT): without "Auto DST" a week starts at midnight of the chart's zone; with it at
  // midnight of the zone Adelaide keeps then, daylight time (10:30 east) in January and standard
  // time (9:30 east) in July.
  ASSERT_EQ(ChartTable(CurrentChart()).Record.Details.Place, "Adelaide");
  d->Period()->setText("7");
  d->OptionDay()->setChecked(true);
  ChooseRowFile(*d, 5, "");
  struct Week {
    const char* start;
    int month;
    bool auto_dst;
    double zone_east;
  };
  for (const Week& week : {Week{"1 Jul 2025", 7, false, 0}, Week{"1 Jul 2025", 7, true, 9.5},
                           Week{"1 Jan 2025", 1, true, 10.5}}) {
    d->ChartDate()->setText(week.start);
    d->AutoDST()->setChecked(week.auto_dst);
    d->OKButton()->click();
    const GraphicEphemerisState& s = GraphicEphemeris();
    const int sun = Entry(s, "Sun");
    ASSERT_GT(sun, 0);
    EXPECT_EQ(Day(s.JulDayStart), week.month == 1 ? "2025-01-01" : "2025-07-01");
    // An hour moves the Sun by 0.041 degrees.
    const double start_ut = JulianDayAt0h(1, week.month, 2025) - week.zone_east / 24;
    EXPECT_NEAR(s.PositionTable[static_cast<std::size_t>(sun - 1)], SunAt(start_ut), 0.005)
        << week.start << (week.auto_dst ? " with Auto DST" : "");
  }
  test::Screenshot(*GraphicEphemerisWindowInstance(), "graphic_ephemeris_week.png");

  // The financial list marks the columns it draws and the column of dates.
  QTemporaryDir dir;
  const std::string prices = dir.filePath("prices.csv").toStdString();
  ASSERT_TRUE(WriteFileAtomically(prices, "Date,Open,High,Low,Close,Adj Close,Volume\n"
                                          "2025-07-01,100,104,98,101,101,1200\n"
                                          "2025-07-02,101,105,99,103,103,1100\n"));
  FinancialFileChooser() = [prices](QWidget*, const std::string&) { return prices; };
  d->FinancialImportButton()->click();
  frmImportCSVfinance* fin = FinancialDataDialogIfMade();
  ASSERT_NE(fin, nullptr);
  for (int c = 1; c <= 7; ++c) EXPECT_EQ(fin->HeaderMarked(c), c >= 2 && c <= 5) << c;
  EXPECT_TRUE(fin->ListView()->headerItem()->font(1).italic());  // the dates
  fin->HeaderClicked(3);  // High left out, Volume taken
  fin->HeaderClicked(7);
  EXPECT_FALSE(fin->HeaderMarked(3));
  EXPECT_TRUE(fin->HeaderMarked(7));
  test::Screenshot(*fin, "financial_data_marked.png");
  fin->CancelDialog();
}

}  // namespace
}  // namespace hy
