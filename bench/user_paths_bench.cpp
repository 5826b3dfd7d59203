// What a user waits for: the program started as a user starts it (its windows offscreen, a fresh
// HALCYRA_HOME, the London chart of 1 January 2000 12:00 GMT cast through Chart > New), and each
// piece of work timed from the click on the button that starts it to the filled window, against the
// same work's engine alone (the model call the window makes, without the window) in the same run.
// The engine is timed in the state the path starts from: right after the windows have painted.
// The window the user clicks in is drawn before the click: what opening and filling it in left to
// paint, and what the round before left pending, is not timed as the path's.
// Goal for each: the user path within 1.5 times its engine plus 50 ms (what the window adds to the
// wait stays under 50 ms beyond half the engine's time). Times are processor time (the machine may
// be shared); the wall time of the path is shown beside it.
#include <benchmark/benchmark.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTreeView>
#include <QUrl>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_start.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calendar/calendar_request.h"
#include "halcyra/calendar/calendar_views.h"
#include "halcyra/calendar/ephemeris_generator.h"
#include "halcyra/calendar/ui/calendar_picture.h"
#include "halcyra/calendar/ui/calendar_window.h"
#include "halcyra/calendar/ui/ephemeris_windows.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/dynamic/ui/dynamic_events_window.h"
#include "halcyra/dynamicviews/graphic_ephemeris.h"
#include "halcyra/dynamicviews/ui/dynamic_entry_dialog.h"
#include "halcyra/dynamicviews/ui/graphic_ephemeris_window.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/ui/url_opener.h"
#include "halcyra/foundation/user_files_setup.h"
#include "halcyra/interps/interp_reports.h"
#include "halcyra/interps/ui/interp_document_window.h"
#include "halcyra/interps/ui/interp_report_dialog.h"
#include "halcyra/search/chart_search.h"
#include "halcyra/search/eclipse_search.h"
#include "halcyra/search/eclipse_set.h"
#include "halcyra/search/electional_search.h"
#include "halcyra/search/search_test_charts.h"
#include "halcyra/search/ui/chart_search_window.h"
#include "halcyra/search/ui/electional_results_window.h"
#include "halcyra/search/ui/find_eclipses_window.h"
#include "halcyra/search/ui/search_dialog.h"
#include "halcyra/wheel/graphic_ephemeris_page.h"
#include "platform/message_backend.h"
#include "platform/system_zone.h"

namespace {

using namespace hy;

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Every message box answered with its first button, as a user who clicks OK.
class AnsweringBackend : public RecordingMessageBackend {
 public:
  MessageAnswer Show(const MessageRequest& request) override {
    shown.push_back(request);
    return MessageAnswer{DefaultButtonOfStyle(request.style), !request.check_text.empty()};
  }
};

struct Program {
  QTemporaryDir home;
  std::unique_ptr<MainWindow> window;
  std::string daily_charts;  // the chart file of the chart search
};
Program* g_program = nullptr;

MainWindow& Main() { return *g_program->window; }

// The real start-up, then Chart > New typed in as a user does.
bool StartProgram(std::string& stop) {
  setenv("HALCYRA_HOME", g_program->home.path().toUtf8().constData(), 1);
  SetMessageBackend(std::make_unique<AnsweringBackend>());
  ResetProgramRun();
  MigrateFinalPauseMs() = 0;
  InstallFeatures();  // as main.cpp does
  // No desktop program is started for a document: the report is shown in the program's window.
  SetUrlOpener([](const QUrl&) { return false; });
  g_program->window = StartMainProgram("", nullptr, &stop, false);
  if (!g_program->window) return false;
  SetAtlasModalRunner([](QDialog& dialog) {
    dialog.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
    const std::pair<const char*, const char*> fields[] = {{"ChartName", "London 2000"}, {"ChartDate", "1 Jan 2000"},
                                                           {"ChartTime", "12:00 pm"},   {"TimezoneEntry", "GMT 0:00"},
                                                           {"Latitude", "51N30"},       {"Longitude", "0W07"}};
    for (const auto& [name, text] : fields) dialog.findChild<QLineEdit*>(name)->setText(text);
    dialog.findChild<QPushButton*>("OK_Command")->click();
    return 0;
  });
  Main().Action("ChartCreate")->trigger();
  SetAtlasModalRunner({});
  if (Main().GetChartCount() != 1) {
    stop = "the London chart was not cast";
    return false;
  }
  return true;
}

// One user path: `prepare` opens the window and fills it in (not timed); `click` presses the button
// that starts the work; `shown` counts what the window then shows; `engine` does the same work
// without the window and counts what it found.
struct UserPath {
  std::function<void()> prepare;
  std::function<void()> click;
  std::function<int()> shown;
  std::function<int()> engine;
};

struct Figures {
  double path_ms = 0, path_wall_ms = 0, engine_ms = 0;
  int shown = 0, found = 0;
};
std::map<std::string, Figures>& Results() {
  static std::map<std::string, Figures> results;
  return results;
}

double GoalMs(double engine_ms) { return 1.5 * engine_ms + 50; }

// The click, then the events it left behind (layouts, paints) until none is pending.
void ClickAndSettle(const std::function<void()>& click) {
  click();
  QCoreApplication::sendPostedEvents();
  QApplication::processEvents();
}

void Run(benchmark::State& state, const char* key, const UserPath& path) {
  // A first round outside the timing: files opened, caches and windows made.
  path.prepare();
  ClickAndSettle(path.click);
  path.engine();
  // The user clicks in a window that is drawn: what `prepare` opened and filled in is painted, and
  // what the round before left pending is done, before the click.
  auto settle = [] {
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
  };
  double path_cpu = 0, path_wall = 0, engine_cpu = 0;
  Figures f;
  for (auto _ : state) {
    state.PauseTiming();
    path.prepare();
    settle();
    state.ResumeTiming();
    const double c0 = CpuSeconds();
    const auto w0 = std::chrono::steady_clock::now();
    ClickAndSettle(path.click);
    path_cpu += CpuSeconds() - c0;
    path_wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    state.PauseTiming();
    f.shown = path.shown();
    // The windows paint what the path left pending, so that the engine starts where the path did.
    QApplication::processEvents();
    const double e0 = CpuSeconds();
    f.found = path.engine();
    engine_cpu += CpuSeconds() - e0;
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  f.path_ms = 1000 * path_cpu / n;
  f.path_wall_ms = 1000 * path_wall / n;
  f.engine_ms = 1000 * engine_cpu / n;
  Results()[key] = f;
  state.counters["path_ms"] = f.path_ms;
  state.counters["wall_ms"] = f.path_wall_ms;
  state.counters["engine_ms"] = f.engine_ms;
  state.counters["ratio"] = f.engine_ms > 0 ? f.path_ms / f.engine_ms : 0;
  state.counters["goal_ms"] = GoalMs(f.engine_ms);
  state.counters["shown"] = f.shown;
  state.counters["found"] = f.found;
}

// ---- The dynamic report ------------------------------------------------------------------------

// The event switches and transiting points of the selection dialog as a fresh start shows them.
struct DialogDefaults {
  bool events[18] = {};
  int transiting = 0;  // the row of the transiting points' file
};
DialogDefaults& Defaults() {
  static DialogDefaults d;
  return d;
}

void ChooseRowFile(DynamicEntryDialog& d, int row, const QString& name) {
  QComboBox* box = d.SelectionFile(row);
  int at = box->findText(name);
  if (at < 0) {
    box->addItem(name);
    at = box->count() - 1;
  }
  box->setCurrentIndex(at);
}

// A transiting-points file of the Moon and the Sun to Pluto, in the user's points folder.
void WriteTenBodies() {
  std::string bytes;
  const char* names[13] = {"", "Moon", "Earth", "Sun", "Vulcan", "Mercury", "Venus", "Mars", "Jupiter", "Saturn",
                           "Uranus", "Neptune", "Pluto"};
  for (int p = 1; p <= 50; ++p) {
    std::string name = p <= 12 ? names[p] : "Point " + std::to_string(p);
    name.resize(20, ' ');
    bytes += name;
    const bool on = p == 1 || p == 3 || (p >= 5 && p <= 12);
    bytes += on ? std::string("\xff\xff", 2) : std::string(2, '\0');
  }
  std::FILE* f = std::fopen((FolderPath(kFolderPointsColors) + "tenbodies.trp").c_str(), "wb");
  if (!f) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// Dynamic > Transits & Progressions with `events` switched on (the others as a fresh start has
// them), from 1 January 2025 for `years`.
DynamicEntryDialog& DynamicDialog(const char* action, int years) {
  Main().Action(action)->trigger();
  DynamicEntryDialog& d = *DynamicEntryInstance();
  d.ChartDate()->setText("1 Jan 2025");
  d.Period()->setText(QString::number(years));
  d.OptionYear()->setChecked(true);
  return d;
}

void SetEvents(DynamicEntryDialog& d, std::initializer_list<int> on, std::initializer_list<int> off) {
  for (int i = 1; i < 18; ++i)
    if (d.CheckDyn(i)) d.CheckDyn(i)->setChecked(Defaults().events[i]);
  for (int i : on) d.CheckDyn(i)->setChecked(true);
  for (int i : off) d.CheckDyn(i)->setChecked(false);
}

int ListedEvents() {
  DynamicEventsWindow* view = DynamicEventsWindowInstance();
  return view && view->isVisible() ? view->List()->count() : 0;
}

// The report's own run, without the window's progress display.
int DynamicEngine() {
  DynamicServices& hooks = DynamicHooks();
  const DynamicServices saved = hooks;
  hooks.ShowProgress = nullptr;
  hooks.RecordTaskStep = nullptr;
  CalcDynamic(0, 0, 0, false);
  hooks = saved;
  return DynamicReport(0).TranEvents();
}

UserPath DynamicPath(std::initializer_list<int> on, std::initializer_list<int> off, int years, bool moon) {
  std::vector<int> on_list(on), off_list(off);
  UserPath p;
  p.prepare = [=] {
    DynamicEntryDialog& d = DynamicDialog("DynTransits", years);
    SetEvents(d, {}, {});
    for (int i : on_list) d.CheckDyn(i)->setChecked(true);
    for (int i : off_list) d.CheckDyn(i)->setChecked(false);
    if (moon) ChooseRowFile(d, 0, "tenbodies");
    else d.SelectionFile(0)->setCurrentIndex(Defaults().transiting);
  };
  p.click = [] { DynamicEntryInstance()->OKButton()->click(); };
  p.shown = ListedEvents;
  p.engine = DynamicEngine;
  return p;
}

void BM_TransitsYear(benchmark::State& state) { Run(state, "a year of transits", DynamicPath({1}, {5}, 1, false)); }
void BM_ProgressionsFiveYears(benchmark::State& state) {
  Run(state, "five years of progressions", DynamicPath({5}, {1}, 5, false));
}
void BM_TransitsYearWithMoon(benchmark::State& state) {
  Run(state, "a year with the Moon", DynamicPath({1}, {5}, 1, true));
}

// ---- The graphic ephemeris -----------------------------------------------------------------------

void BM_GraphicEphemerisFiveYears(benchmark::State& state) {
  UserPath p;
  p.prepare = [] {
    delete GraphicEphemerisWindowInstance();
    DynamicEntryDialog& d = DynamicDialog("DynEphemeris", 5);
    d.OptionNatal()->setChecked(true);
    d.OptEphem(0)->setChecked(true);
    d.SelectionFile(0)->setCurrentIndex(Defaults().transiting);
  };
  p.click = [] { DynamicEntryInstance()->OKButton()->click(); };
  p.shown = [] {
    GraphicEphemerisWindow* g = GraphicEphemerisWindowInstance();
    return g && g->isVisible() ? GraphicEphemeris().PositionTableCount() : 0;
  };
  // The page calculated and drawn once, at the window's size.
  p.engine = [] {
    std::string error;
    CalcGraphicEphemerisForSlots(CurrentChart(), CurrentChart(), {}, error);
    GraphicEphemerisWindow* g = GraphicEphemerisWindowInstance();
    QImage image(g ? g->size() : QSize(800, 600), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawGraphicEphemeris(painter, kEphemScreen, 1, GraphicEphemeris());
    return GraphicEphemeris().PositionTableCount();
  };
  Run(state, "the graphic ephemeris, five years", p);
}

// ---- The eclipse search ------------------------------------------------------------------------

void BM_EclipsesTwentyYears(benchmark::State& state) {
  UserPath p;
  p.prepare = [] {
    Main().Action("DynEclipses")->trigger();
    EclFind().findChild<QLineEdit*>("txtDate0")->setText("1 Jan 2016");
    EclFind().findChild<QLineEdit*>("txtDate1")->setText("1 Jan 2036");
  };
  p.click = [] { EclFind().findChild<QPushButton*>("btnSearch")->click(); };
  p.shown = [] { return EclFind().isVisible() ? EclFind().Eclipses().Count() : 0; };
  p.engine = [] {
    EclFind().ReadSearchCriteria();
    EclipseSet set;
    RunEclipseSearch(EclFind().Criteria(), set, {});
    return set.Count();
  };
  Run(state, "the eclipse search, 20 years", p);
}

// ---- The searches ------------------------------------------------------------------------------

// A condition "`item1` In Sign `item2`" added on the dialog's "In Sign" tab.
void AddInSign(SearchDialog& d, int item1, int item2) {
  QTabBar* tabs = d.Tabs();
  for (int i = 0; i < tabs->count(); ++i)
    if (tabs->tabText(i) == "In Sign") tabs->setCurrentIndex(i);
  for (const auto& [name, code] : {std::pair("cmbItem1", item1), std::pair("cmbItem2", item2)}) {
    auto* box = d.findChild<QComboBox*>(name);
    const int at = box->findData(code);
    box->setCurrentIndex(at);
    emit box->activated(at);
  }
  d.findChild<QPushButton*>("btnAdd")->click();
}

void BM_ElectionalYear(benchmark::State& state) {
  UserPath p;
  p.prepare = [] {
    Main().Action("mnuElectionalSearch")->trigger();
    SearchDialog& d = TheSearchDialog();
    if (!TheElectionalRequest().Settings.UserSelectedSettings) {
      // Own settings: London, fixed zone GMT.
      SetAtlasModalRunner([](QDialog& settings) {
        settings.findChild<QRadioButton*>("optBaseSettings1")->click();
        settings.findChild<QComboBox*>("Placename")->setEditText("London");
        settings.findChild<QLineEdit*>("Country")->setText("England");
        settings.findChild<QLineEdit*>("Latitude")->setText("51N30");
        settings.findChild<QLineEdit*>("Longitude")->setText("0W07");
        settings.findChild<QLineEdit*>("TimezoneEntry")->setText("GMT 0:00");
        if (auto* dst = settings.findChild<QCheckBox*>("chkAutoDST"); dst->isChecked()) dst->click();
        settings.findChild<QPushButton*>("btnOK")->click();
        return settings.result();
      });
      d.findChild<QPushButton*>("btnSettings")->click();
      SetAtlasModalRunner({});
    }
    if (d.Conditions()->count() == 0) AddInSign(d, 1, 101);  // the Moon in the fire signs
    d.findChild<QLineEdit*>("StartDate")->setText("1 Jan 2025");
    d.findChild<QLineEdit*>("StartTime")->setText("0:00 am");
    d.findChild<QLineEdit*>("EndDate")->setText("1 Jan 2026");
    d.findChild<QLineEdit*>("EndTime")->setText("0:00 am");
  };
  p.click = [] { TheSearchDialog().findChild<QPushButton*>("btnOK")->click(); };
  p.shown = [] {
    return ElectionalResultsLoaded() && ElectionalResults().isVisible() ? ElectionalResults().List()->model()->rowCount()
                                                                        : 0;
  };
  p.engine = [] {
    ElectionalRequest request = TheElectionalRequest();
    request.Step = 30.0f;  // as the dialog asks
    SetElectionalWindowHooks({});
    SearchTimePeriods(request);
    InstallElectionalResultsWindow();
    return static_cast<int>(ElectionalEvents().size());
  };
  Run(state, "the electional search, a year", p);
}

constexpr int kSearchedCharts = 10000;

void BM_ChartSearchTenThousand(benchmark::State& state) {
  UserPath p;
  p.prepare = [] {
    Main().Action("mnuChartSearch")->trigger();
    SearchDialog& d = TheSearchDialog();
    if (d.Conditions()->count() == 0) {
      AddInSign(d, 3, 1);    // the Sun in Aries
      AddInSign(d, 1, 101);  // and the Moon in the fire signs
    }
    d.ChooseFileOption(2);
    d.AddChartFiles({g_program->daily_charts});
  };
  p.click = [] { TheSearchDialog().findChild<QPushButton*>("btnOK")->click(); };
  p.shown = [] {
    return ChartSearchResultsLoaded() && ChartSearchResults().isVisible()
               ? ChartSearchResults().findChild<QTreeView*>("ListView1")->model()->rowCount()
               : 0;
  };
  p.engine = [] {
    SetChartSearchWindowHooks({});
    SearchChartFiles({g_program->daily_charts}, "bench");
    InstallChartSearchWindow();
    return static_cast<int>(SearchState().FoundCharts.size());
  };
  Run(state, "the chart search, 10,000 charts", p);
}

// ---- The calendar, the ephemeris generator, the report ------------------------------------------

// The calendar open on its day view (as a fresh start opens it), then the month view chosen.
void BM_CalendarMonth(benchmark::State& state) {
  UserPath p;
  p.prepare = [] {
    if (!CalendarWindowInstance()) Main().Action("mnuCalendar")->trigger();
    CalendarWindowInstance()->SetView(0);
    ResetCalendarCache();
  };
  p.click = [] { CalendarWindowInstance()->Action("mnuView2")->trigger(); };
  p.shown = [] {
    CalendarWindow* cal = CalendarWindowInstance();
    return cal && cal->isVisible() && cal->View() == 2 ? DynamicReport(kCalendarRequestKind).TranEvents() : 0;
  };
  // The month calculated and drawn once, at the picture's size.
  p.engine = [] {
    CalendarWindow* cal = CalendarWindowInstance();
    ResetCalendarCache();
    QImage image(cal->Picture()->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    CalendarOutput out;
    out.Mode = kCalScreen;
    out.Painter = &painter;
    out.Area = image.rect();
    ShowCalendarView(kCalMonthView, CurrentChart(), cal->ViewDate(), out);
    return DynamicReport(kCalendarRequestKind).TranEvents();
  };
  Run(state, "the calendar's month", p);
}

void BM_EphemerisGeneratorYear(benchmark::State& state) {
  UserPath p;
  p.prepare = [] {
    Main().Action("UtilEGen")->trigger();
    EphemerisGeneratorDialog& d = EphemerisGenerator();
    d.findChild<QLineEdit*>("StartDate")->setText("1 Jan 2025");
    d.findChild<QLineEdit*>("EndDate")->setText("1 Jan 2026");
    d.findChild<QLineEdit*>("StartTime")->setText("0:00");
    d.findChild<QLineEdit*>("EndTime")->setText("0:00");
    d.findChild<QLineEdit*>("TimezoneEntry")->setText("GMT +0:00");
  };
  p.click = [] { EphemerisGenerator().findChild<QPushButton*>("btnView")->click(); };
  p.shown = [] {
    return EphemerisView().isVisible() ? EphemerisView().findChild<QTableWidget*>("Grid1")->rowCount() : 0;
  };
  p.engine = [] {
    const ChartSlot& chart = ChartTable(CurrentChart());
    EphemerisPlace place;
    place.Longitude = chart.Record.Details.Longitude;
    place.Latitude = chart.LatitudeUsed;
    EphemerisTable table;
    GenerateEphemeris(EphemerisGenerator().Settings(), place, table);
    return table.Rows();
  };
  Run(state, "the ephemeris generator, a year", p);
}

void BM_NatalReport(benchmark::State& state) {
  IntPrint* dialog = nullptr;
  SetIntPrintRunner([&dialog](IntPrint& d) {
    d.show();
    dialog = &d;  // the click is the timed part
  });
  UserPath p;
  p.prepare = [&dialog] {
    dialog = nullptr;
    Main().Action("InterpsFull")->trigger();
  };
  p.click = [&dialog] {
    if (dialog) dialog->OKButton->click();
  };
  p.shown = [] {
    return InterpDocumentExists() && TheInterpDocument().isVisible()
               ? static_cast<int>(TheInterpDocument().Text()->document()->characterCount())
               : 0;
  };
  p.engine = [] {
    std::string document;
    InterpretationsReport(CurrentChart(), false, InterpReportCategories{}, document);
    return static_cast<int>(document.size());
  };
  Run(state, "the full natal report", p);
  SetIntPrintRunner({});
  // Its windows are held where the program's end does not reach them.
  DestroyIntPrint();
  DestroyInterpDocument();
}

BENCHMARK(BM_TransitsYear)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ProgressionsFiveYears)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GraphicEphemerisFiveYears)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EclipsesTwentyYears)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ElectionalYear)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CalendarMonth)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ChartSearchTenThousand)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EphemerisGeneratorYear)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_NatalReport)->Unit(benchmark::kMillisecond)->Iterations(3);
// Last: its points file becomes the program's current transiting points, which the paths above
// take as a fresh start has them.
BENCHMARK(BM_TransitsYearWithMoon)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  hy::SetSystemTimeZoneId("Europe/London");  // the default place: London
  Program program;
  g_program = &program;
  std::string stop;
  if (!StartProgram(stop)) {
    std::fprintf(stderr, "The program did not start: %s\n", stop.c_str());
    return 1;
  }
  // What the selection dialog shows on a fresh start, kept for the paths that change it.
  Main().Action("DynTransits")->trigger();
  for (int i = 1; i < 18; ++i)
    if (DynamicEntryInstance()->CheckDyn(i)) Defaults().events[i] = DynamicEntryInstance()->CheckDyn(i)->isChecked();
  Defaults().transiting = DynamicEntryInstance()->SelectionFile(0)->currentIndex();
  DynamicEntryInstance()->hide();
  WriteTenBodies();
  program.daily_charts = FolderPath(kFolderCharts) + "Daily.HYcht";
  if (!hy::test::WriteDailyChartFile(program.daily_charts, kSearchedCharts)) {
    std::fprintf(stderr, "The chart file could not be written.\n");
    return 1;
  }

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::printf("\n%-36s %9s %9s %9s %7s %9s  %s\n", "user path", "path ms", "wall ms", "engine ms", "ratio",
              "goal ms", "shown / found");
  for (const auto& [name, f] : Results()) {
    const double goal = GoalMs(f.engine_ms);
    std::printf("%-36s %9.1f %9.1f %9.1f %7.2f %9.1f  %d / %d%s\n", name.c_str(), f.path_ms, f.path_wall_ms,
                f.engine_ms, f.engine_ms > 0 ? f.path_ms / f.engine_ms : 0.0, goal, f.shown, f.found,
                f.path_ms <= goal ? "" : "  MISSES");
  }
  benchmark::Shutdown();
  // The windows and the run's objects go before the application object, as after a start test.
  program.window->SkipUnsavedCheck = true;
  program.window.reset();
  ResetProgramRun();
  return 0;
}
