#include "halcyra/app/ui/program_start.h"

#include "halcyra/pagedraw/placed_glyphs.h"

#include "halcyra/app/ui/news_links.h"
#include "halcyra/tasks/task_player.h"
#include "halcyra/tasks/task_recording.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/chartfiles/chart_slot_files.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/practice/ui/practice_windows.h"
#include "halcyra/program/program_tables.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_table.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>
#include <cmath>
#include <QPointer>

#include "halcyra/program/chart_commands.h"
#include "halcyra/program/instance_handover.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/program/startup.h"
#include "halcyra/app/ui/first_run_place.h"
#include "platform/ui/blocked_close.h"
#include "halcyra/app/ui/first_run_questions.h"
#include "halcyra/app/ui/program_run.h"
#include "halcyra/reports/ui/sabian_oracle_window.h"
#include "platform/message_help.h"
#include "halcyra/program/first_start.h"
#include "halcyra/app/ui/about_help.h"
#include "halcyra/foundation/file_kinds.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/print_routines.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/calc/user_points.h"
#include "platform/folders.h"
#include "halcyra/chartfiles/birthday_reminders.h"
#include "halcyra/chartfiles/chart_database.h"
#include "halcyra/chartfiles/chart_email.h"
#include "halcyra/chartfiles/save_calculated_chart.h"
#include "halcyra/userfiles/ui/updated_files_window.h"
#include "halcyra/chartfiles/ui/chart_database_dialog.h"
#include "halcyra/entry/ui/atlas_place_hooks.h"
#include "halcyra/entry/ui/chart_entry_dialog.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/ui/window_lifetime.h"
#include "halcyra/aspects/aspect_set.h"
#include "halcyra/calc/void_of_course.h"
#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/dynamic/dynamic_extra_points.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/dynamic/ui/dynamic_events_window.h"
#include "halcyra/primary/primary_directions.h"
#include "halcyra/primary/van_dam_directions.h"
#include "halcyra/entry/atlas_binding.h"
#include "halcyra/entry/remembered_places.h"
#include "halcyra/search/eclipse_files.h"
#include "halcyra/search/eclipse_services.h"
#include "halcyra/search/eclipse_columns.h"
#include "halcyra/search/eclipse_set.h"
#include "halcyra/aspects/aspect_finder.h"
#include "halcyra/aspects/aspect_manager.h"
#include "halcyra/aspects/aspect_set_file.h"
#include <QFileInfo>
#include "halcyra/subsidiary/subsidiary.h"
#include "halcyra/subsidiary/ui/subsidiary_dialog.h"
#include "halcyra/subsidiary/ui/return_select_window.h"
#include "halcyra/search/ui/find_eclipses_window.h"
#include "halcyra/wheel/display_options.h"
#include "halcyra/wheel/font_manager.h"
#include "halcyra/wheel/ui/scheme_name_window.h"
#include "halcyra/userfiles/ui/wait_window.h"
#include "halcyra/foundation/user_files_setup.h"

namespace hy {

namespace {
// The dynamic report reaches the eclipse files, the calendar's void-of-course search and the atlas's
// zone history and task recording through these.
void RegisterDynamicServices() {
  DynamicFullAccuracy() = MainSettings().DynFullAccuracyOn;
  DynamicServices services;
  services.FindEclipseInRange = [](double a, double b, bool& found, int& kind, double& jd) {
    FindEclipseInRange(a, b, found, kind, jd);
  };
  services.ZoneAtDate = [](double jd, int code1, int code2, int last_year, const ZoneRecord& zone,
                           double longitude) { return GetZoneAtDate(jd, code1, code2, last_year, zone, longitude); };
  services.ZoneInForce = [](double jd, const std::string& place, const std::string& country, double longitude,
                            int last_year, const ZoneRecord& zone) -> std::optional<ZoneRecord> {
    std::int16_t first = 0, second = -20000;
    FindPlaceInAtlas(place, country, first, second, false);
    if (second == -20000) return std::nullopt;
    return GetZoneAtDate(jd, first, second, last_year, zone, longitude);
  };
  services.PrimaryNames = [](int rate_key) {
    PrimaryDirectionsClass& primary = PrimaryDirections();
    return DynamicPrimaryNames{primary.PrimaryDirectionMethodName(), primary.PrimaryRateName(rate_key),
                               primary.ConverseMethodName(), primary.PrimaryRateKey};
  };
  // The calendar's void-of-course search; its aspect numbers (1 conjunction .. 5 sextile) become
  // positions in the active aspect set (0 when the set has no such aspect).
  services.FindVoidOfCourse = [](double jd, int zodiac, int& partner, int& aspect, double& moon_lon,
                                 double& partner_lon, double& start, double& ingress_lon, double& end) {
    VoidOfCourseType() = std::clamp<int>(MainSettings().VoidOfCourseType, 0, 2);
    int number = 0;
    if (!FindVoidOfCourseCached(jd, zodiac, partner, number, moon_lon, partner_lon, start, ingress_lon, end))
      return false;
    static constexpr double kAngleOfNumber[6] = {-1, 0, 180, 120, 90, 60};
    aspect = 0;
    const AspectSet& active = AspectTables().Active;
    for (int k = 1; k <= active.Count() && number >= 1 && number <= 5; ++k) {
      const AspectDefinition* def = active.At(k);
      if (def && std::fabs(def->Angle - kAngleOfNumber[number]) < 1e-9) {
        aspect = k;
        break;
      }
    }
    return true;
  };
  // A dynamic report calculated while recording is a "Dynamic Report" step.
  services.RecordTaskStep = [](const DynamicRequestRecord& request, int radix_id, int pos_id, bool merge) {
    // A start relative to now or to the radix chart, confirmed in the start-date dialog, is the
    // step's rule; a date as entered is the request's own start.
    const TaskDateRule* rule = StartRuleExchange().Kind >= 2 ? &StartRuleExchange() : nullptr;
    RecordDynamicStep(kTaskDynamicReport, kDestView, request, radix_id, pos_id, rule, merge, false);
  };
  services.PrimaryDirections = RunPrimaryDirectionsForReport;
  services.VanDamStep = VanDamDynamicStep;
  SetDynamicServices(std::move(services));
  // The event list's glyph, colour and bold switches live in the main settings.
  MainSettingsRecord& m = MainSettings();
  DynamicViewSwitches() = {m.DynGlyphsOn != 0, m.DynColorsOn != 0, m.DynBoldOn != 0,
                           m.DynSort >= 0 && m.DynSort <= 8 ? m.DynSort : 0};
  DynamicViewSwitchesSaver() = [](const DynamicViewSwitchesRecord& sw) {
    MainSettingsRecord& s = MainSettings();
    s.DynGlyphsOn = sw.GlyphsOn;
    s.DynColorsOn = sw.ColorsOn;
    s.DynBoldOn = sw.BoldOn;
    // The sign form: "-1" on, " 0" off, " 3" for sort key 3.
    WriteIniString(kSecProduct, "DynGlyphsOn", SignFormNumber(sw.GlyphsOn ? -1 : 0));
    WriteIniString(kSecProduct, "DynColorsOn", SignFormNumber(sw.ColorsOn ? -1 : 0));
    WriteIniString(kSecProduct, "DynBoldOn", SignFormNumber(sw.BoldOn ? -1 : 0));
    s.DynSort = sw.SortKey;
    WriteIniString(kSecProduct, "DynSort", SignFormNumber(sw.SortKey));
  };
}

// The subsidiary charts read their settings from the main settings and tell the main window
// about the charts they list.
void InstallSubsidiaryCharts() {
  auto copy_settings = [] {
    const MainSettingsRecord& m = MainSettings();
    SubsidiarySettings& s = SubsidiaryOptions();
    s.ProgAngles = m.ProgAngles;
    s.ProgDay = m.ProgDay;
    s.UserDirRate = m.UserDirRate;
    s.UserGeodeticOff = m.UserGeodeticOff;
    s.SidAyanamsa = m.SidAyanamsa;
    s.VedicWarnTropical = m.VedicWarnTropical;
    s.RelocateLatOnly = m.RelocateLatOnly;
    CompositeHouseAnchor() = m.BaseMPHouse;
    PrimaryDirectionsClass& primary = PrimaryDirections();
    primary.PrimaryRateKey = m.PrimRateMethod;
    primary.ConverseMethod = m.PrimRateConverse;
    primary.UserDirectionRate = m.UserDirRate;
  };
  copy_settings();
  AddSettingsListener(copy_settings);
  SubsidiaryHooks& hooks = SubsidiaryWindowHooks();
  hooks.select_new_chart = [](int row) {
    if (MainMenu()) MainMenu()->SelectSingleChart(row);
  };
  hooks.set_menu_state = [] { SetMenuState(true, false); };
  // Returns are cast in the zone in force at their moment at the return place (atlas history).
  hooks.zone_at_date = [](double jd, const std::string& place, const std::string& country, double longitude,
                          const ZoneRecord& fallback) {
    std::int16_t first = 0, second = kNoAtlasZoneCode;
    FindPlaceInAtlas(TrimBlanks(place), TrimBlanks(country), first, second, false);
    if (second == kNoAtlasZoneCode) return fallback;
    return GetZoneAtDate(jd, first, second, -1, fallback, longitude);
  };
  // The lunar phase lists remember their counts in the main settings.
  {
    const MainSettingsRecord& m = MainSettings();
    SubsidiarySettings& s = SubsidiaryOptions();
    s.ProgPhaseReturnsToFind = m.ProgPhaseReturnsToFind;
    s.TranPhaseReturnsToFind = m.TranPhaseReturnsToFind;
    s.PhaseReturnsToFind = m.PhaseReturnsToFind;
    s.EclipsesToFind = m.EclipsesToFind;
  }
  hooks.counts_changed = [] {
    const SubsidiarySettings& s = SubsidiaryOptions();
    MainSettingsRecord& m = MainSettings();
    m.ProgPhaseReturnsToFind = s.ProgPhaseReturnsToFind;
    m.TranPhaseReturnsToFind = s.TranPhaseReturnsToFind;
    m.PhaseReturnsToFind = s.PhaseReturnsToFind;
    m.EclipsesToFind = s.EclipsesToFind;
  };
  // Eclipse charts come from the eclipse files; the name puts the kind first ("Solar Total Eclipse").
  hooks.find_eclipse = [](double jd, int kind, bool before, double& found, std::string& name) {
    SolarEclipseRecord solar;
    LunarEclipseRecord lunar;
    std::int32_t number = 0, found_kind = kind;
    bool failed = false;
    if (kind == kSolarEclipseKind) FindSolarEclipseNear(jd, found, solar, number, failed, before);
    else if (kind == kLunarEclipseKind) FindLunarEclipseNear(jd, found, lunar, number, failed, before);
    else FindNearestEclipse(jd, found, found_kind, solar, lunar, number, failed, before);
    if (failed || (found_kind != kSolarEclipseKind && found_kind != kLunarEclipseKind)) return false;
    std::string suffix;
    name = (found_kind == kSolarEclipseKind ? SolarEclipseTypeText(solar.TypeCode, suffix, false)
                                            : LunarEclipseTypeText(lunar.TypeCode, suffix, true)) +
           " Eclipse" + suffix;
    return true;
  };
  InstallReturnSelectWindow(nullptr);
  SubsidiaryDialogHooks& dialog = SubsidiaryDialogWindowHooks();
  dialog.current_list_row = [] { return TheMainWindow() ? TheMainWindow()->GetChartListIndex() : -1; };
  dialog.main_selection_count = [] { return MainMenu() ? MainMenu()->GetChartSelCount() : 0; };
  dialog.main_row_selected = [](int row) { return MainMenu() && MainMenu()->ChartItemIsSelected(row); };
}
// The window the start's chart command opened (the chart page of "LOAD file /V"), if any: the
// user asked to see it, so it is brought to the front where the start would bring the main window
// (as the splash goes, after a first start's place question).
QPointer<QWidget>& CommandWindow() {
  static QPointer<QWidget> window;
  return window;
}
void RaiseCommandWindowOr(QWidget* main) {
  QWidget* front = CommandWindow() && CommandWindow()->isVisible() ? CommandWindow().data() : main;
  if (!front || !front->isVisible()) return;
  front->raise();
  front->activateWindow();
}

// The first-run questions come with the window's first activation: the place question waits until
// none of them is open, so two questions never stand over each other.
void AskDefaultPlaceWhenFree(QPointer<MainWindow> asker) {
  // A main window closed before the question came up has ended the program: nothing is asked.
  if (!asker || MainWindowShutDown()) return;
  if (QApplication::activeModalWidget() || MainWindowClosing()) {
    QTimer::singleShot(300, asker.data(), [asker] { AskDefaultPlaceWhenFree(asker); });
    return;
  }
  // Started with "LOADICON", the main window waits for the splash's OK: the question waits with it,
  // or it would stand hidden behind the splash and hold back the OK.
  if (!asker->isVisible()) {
    QTimer::singleShot(300, asker.data(), [asker] { AskDefaultPlaceWhenFree(asker); });
    return;
  }
  // A close box pressed while the start was busy is heard first: a question open over the window
  // would leave that close unheard (a blocked window's close goes nowhere).
  QApplication::processEvents();
  if (!asker || MainWindowShutDown() || MainWindowClosing() || !asker->isVisible()) return;
  // The close box pressed while the question is up (the question blocks the window, so the close
  // would go nowhere): the question is put away as Cancel, and the program ends as a close ends it.
  bool close_asked = false;
  {
    const BlockedCloseWatch watch(asker, [&close_asked] {
      close_asked = true;
      for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == "FirstRunPlace" && top->isVisible()) {
          if (auto* question = qobject_cast<QDialog*>(top)) question->reject();
        }
      }
    });
    AskDefaultPlaceOnFirstRun(asker);
  }
  if (asker && close_asked) {
    asker->close();
    return;
  }
  if (asker) asker->ShowDefaultPlaceAgain();
  if (CommandWindow() && CommandWindow()->isVisible()) RaiseCommandWindowOr(asker);
}

// Runs `step` once, right after `window` is first exposed (on a zero-time timer, so the first
// frame is not held back by it).
class AfterFirstExposure : public QObject {
 public:
  AfterFirstExposure(QWidget* window, std::function<void()> step) : QObject(window), step_(std::move(step)) {
    // The window's handle exists from its first showing on: its expose events are watched there.
    if (!Watch(window->windowHandle())) window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched == parent()) {
      parent()->removeEventFilter(this);
      Watch(static_cast<QWidget*>(parent())->windowHandle());
    } else if (event->type() == QEvent::Expose && watched == watched_ && watched_->isExposed()) {
      Run();
    }
    return false;
  }

 private:
  bool Watch(QWindow* handle) {
    if (!handle) return false;
    watched_ = handle;
    if (handle->isExposed()) Run();
    else handle->installEventFilter(this);
    return true;
  }
  void Run() {
    if (watched_) watched_->removeEventFilter(this);
    QTimer::singleShot(0, parent(), std::move(step_));
    deleteLater();
  }

  std::function<void()> step_;
  QPointer<QWindow> watched_;
};

}  // namespace

std::unique_ptr<MainWindow> StartMainProgram(const std::string& command_line, InstanceHandover* handover,
                                             std::string* stop_message, bool show) {
  // The hourglass while the program starts; a message of a step puts the arrow back for its answer.
  if (show) QApplication::setOverrideCursor(Qt::WaitCursor);
  // The steps and the main window read their settings key by key: each file is parsed once.
  std::optional<SettingsReadScope> reading(std::in_place);
  // The splash window is made now, its picture drawn while the program starts; it comes up once the
  // main window is built.
  std::unique_ptr<SplashWindow> splash;
  QElapsedTimer splash_clock;
  // "LOADICON": the splash stays up with an OK button that shows the main window.
  const bool load_icon = QString::fromStdString(command_line).trimmed().toUpper() == "LOADICON";
  if (show || load_icon) {
    splash = std::make_unique<SplashWindow>(SplashVersionText(QCoreApplication::applicationVersion().toStdString()));
  }
  // The folders of a first start (or of an older version) are made and filled under the wait window.
  if (show) SetUserFilesWaitWindow(MakeUserFilesWaitWindow());
  const StartupResult result = RunStartupSteps(command_line);
  if (result.outcome == StartupOutcome::kStop) {
    FinishUserFilesWait();  // the stop's message must not come up under the wait window
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    if (stop_message) *stop_message = result.message;
    return nullptr;
  }
  // The place look-up asks the atlas through its window, which lives above the start-up code.
  RegisterAtlasPlaceLookup();
  // A message's Help button opens its page in the program's help window.
  MessageHelpOpenerHook() = [](const std::string& page) { OpenHelpPage(page); };
  // The entry window's Now keeps the seconds when the settings say so, at every reading of them.
  NowButtonGiveSecs() = MainSettings().NowButtonGiveSecs;
  AddSettingsListener([] { NowButtonGiveSecs() = MainSettings().NowButtonGiveSecs; });
  DriverHooks hooks;
  AddChartEntryDriverHooks(hooks);
  hooks.SetMenuState = [] { SetMenuState(true, false); };
  AddEclipseDriverHooks(hooks);
  // Charts made for a moment take the zone in force then at their place (atlas history).
  hooks.ZoneAtLocalMoment = [](double local_jd, const ChartDetails& place) {
    std::int16_t first = 0, second = kNoAtlasZoneCode;
    FindPlaceInAtlas(TrimBlanks(place.Place), TrimBlanks(place.Country), first, second, false);
    if (second == kNoAtlasZoneCode) return place.Zone;
    return GetZoneAtDate(local_jd, first, second, -1, place.Zone, place.Longitude);
  };
  AddSubsidiaryDriverHooks(hooks);
  SetDriverHooks(std::move(hooks));
  InstallSubsidiaryCharts();
  RegisterEclipseServices();
  SetEclipseSearchCommand(ShowFindEclipses);
  // The eclipse finder tests aspects to its eclipses under a set of the user's choice.
  EclipseAspectHooks eclipse;
  eclipse.SetTempAspects = [](const std::string& file) {
    if (!QFileInfo(QString::fromStdString(AspectSetFilePath(file))).isFile()) return false;
    AspectManager().SetTempAspects(file, true);
    return true;
  };
  eclipse.ResetAspectFile = [] { AspectManager().ResetAspectFile(true); };
  eclipse.FindAspect = [](int slot_a, int slot_b, int point_a, int point_b, float& orb) {
    bool applying = false;
    return FindAspect(slot_a, slot_b, point_a, point_b, kOrbNatal, false, orb, applying);
  };
  SetEclipseAspectHooks(std::move(eclipse));
  RegisterDynamicServices();
  SetDynamicTransitsCommand(ShowDynamicTransits);
  // The eclipse finder's columns and sort key; its report style switches are the event list's.
  InitEclipseColumns();
  SetEclipseReportStyleObserver([] {
    const MainSettingsRecord& m = MainSettings();
    DynamicViewSwitches() = {m.DynGlyphsOn, m.DynColorsOn, m.DynBoldOn, DynamicViewSwitches().SortKey};
    DynamicEventsWindow* list = DynamicEventsWindowInstance();
    if (list && list->isVisible()) list->NotifyCheckboxChange();
  });
  DynamicViewSwitchesSaver() = [saver = DynamicViewSwitchesSaver()](const DynamicViewSwitchesRecord& sw) {
    if (saver) saver(sw);
    if (EclFindExists() && EclFind().isVisible()) EclFind().NotifyCheckboxChange();
  };

  // The chart database: its editors, the command line's chart commands and the settings it shares.
  RegisterChartDatabase();
  LoadBirthdayOptions();
  SetChartCommandProcessor(ProcessChartCommandLine);
  ChartDatabase().IsZarvexFile = MainSettings().IsZarvexFile;
  ChartDatabaseHooks& db = ChartDatabaseWindowHooks();
  db.recent_files = []() -> std::vector<std::string>& { return MainSettings().RecentChartFiles; };
  db.current_file_changed = [] {
    MainSettings().ChartFileName = ChartSaving().ChartFileName;
    MainSettings().ChartFileExt = ChartSaving().ChartFileExt;
    MainSettings().IsZarvexFile = ChartDatabase().IsZarvexFile;
  };
  // The e-mail options live in the main settings, written with the other settings.
  {
    const MainSettingsRecord& m = MainSettings();
    EmailOptionsRecord& o = EmailOptions();
    o.Attach = m.EmailAs0;
    o.Text = m.EmailAs1;
    o.Comments[0] = m.Comments0;
    o.Comments[1] = m.Comments1;
    o.Events[0] = m.Events0;
    o.Events[1] = m.Events1;
    o.FileVer = m.FileVer2;
    o.Prompt = m.PromptEachTime2;
  }
  db.email_options_changed = [] {
    MainSettingsRecord& m = MainSettings();
    const EmailOptionsRecord& o = EmailOptions();
    m.EmailAs0 = o.Attach;
    m.EmailAs1 = o.Text;
    m.Comments0 = o.Comments[0];
    m.Comments1 = o.Comments[1];
    m.Events0 = o.Events[0];
    m.Events1 = o.Events[1];
    m.FileVer2 = o.FileVer;
    m.PromptEachTime2 = o.Prompt;
  };
  db.refresh_main_window = [] {
    if (MainMenu()) MainMenu()->RefreshCurrentChart();
  };

  auto window = std::make_unique<MainWindow>();
  window->SetHandover(handover);
  // A display switch redraws the windows that show charts; scheme names are typed in a window.
  QPointer<MainWindow> main = window.get();
  DisplayOptions().SetRefresher(1, [main] {
    if (main) main->DisplayOptionRefresh();
  });
  InstallSchemeNameAsker();
  FontManager().TestInitialFonts();
  // Charts named by the list's selection get their user-defined points through the window.
  UserPointHooks points = CurrentUserPointHooks();
  points.LoadAsteroidList = [](const std::string& path) {
    return ReadUserPointFile(MatchFileNameNoCase(path)).value_or(std::vector<UserPointRecord>{});
  };
  points.GetSelectedChart = [](int& chart_id) { return MainMenu() && MainMenu()->GetChartIndex(chart_id); };
  SetUserPointHooks(std::move(points));
  RetrievePreviousCharts();
  reading.reset();
  // The main window was built while the set-up's finished wait window stayed up to be read; what is
  // left of that pause is waited out, and the wait window is gone before the splash comes up.
  FinishUserFilesWait();
  // The splash comes up once the main window is built (a few milliseconds on a warm start), its
  // picture drawn meanwhile on its surface by a thread of its own, and stays a second over it.
  if (splash) {
    if (show) splash->show();
    splash_clock.start();
  }
  if (load_icon) {
    SplashWindow* waiting = splash.release();
    QPointer<MainWindow> main = window.get();
    QObject::connect(window.get(), &QObject::destroyed, waiting, &QObject::deleteLater);
    waiting->ShowOkButton([main] {
      if (main) main->show();
    });
    if (show) {
      waiting->raise();
      waiting->activateWindow();
    }
  } else if (show) {
    window->show();
  }
  if (splash) {
    // The splash goes a second after it came up, or at once when the start-up took longer, and the
    // main window takes the keyboard. It is deleted outright rather than through deleteLater:
    // a deferred delete posted while start-up still runs before the event loop (a slow first start
    // makes the timer fire at once) is only carried out by a later nested loop, so the splash would
    // stay on top of the main window.
    QPointer<SplashWindow> going = splash.release();
    // A main window closed within that second takes the splash with it.
    QObject::connect(window.get(), &QObject::destroyed, [going] { delete going.data(); });
    QTimer::singleShot(std::max<qint64>(0, 1000 - splash_clock.elapsed()), window.get(), [going, main] {
      delete going.data();
      if (main && main->isVisible()) RaiseCommandWindowOr(main);
    });
  }
  // What the first window does not need (RunAfterFirstWindowSteps), and the default place's zone from
  // the atlas (and a first start's place), once the window is up: the atlas and its database library
  // are opened then, not before the first window. A first start that took the default place from
  // the system's zone asks the user about it once the splash has gone.
  const std::function<void()> after_first_window = [main, show, splash_clock] {
    RunAfterFirstWindowSteps();
    if (!FinishStartupPlaceZone()) return;
    if (main) main->ShowDefaultPlaceAgain();
    if (show && DefaultPlaceChosenFromZone() && main) {
      QPointer<MainWindow> asker = main;
      QTimer::singleShot(std::max<qint64>(0, 1200 - splash_clock.elapsed()), main.data(),
                         [asker] { AskDefaultPlaceWhenFree(asker); });
    }
  };
  if (show || load_icon) {
    new AfterFirstExposure(window.get(), after_first_window);
    // A window that is never exposed (started minimised) still gets the zone before long.
    QTimer::singleShot(1000, window.get(), after_first_window);
  } else {
    after_first_window();
  }
  QApplication::processEvents();

  // File names on this system are case-sensitive: the chart commands get the line as typed. A chart
  // cast here, or by the start-up task list, is cast in the default place's zone looked up afresh.
  const std::string line = TrimBlanks(Startup().CommandLine);
  QString upper = QString::fromStdString(line).toUpper();
  CommandWindow() = nullptr;
  if (!line.empty() && line != "/debug" && upper != "LOADICON") {
    after_first_window();
    std::vector<QWidget*> shown_before;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible()) shown_before.push_back(top);
    ProcessCommandLine(line);
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->isVisible() && !top->isModal() && top->windowType() != Qt::SplashScreen &&
          std::find(shown_before.begin(), shown_before.end(), top) == shown_before.end())
        CommandWindow() = top;
    }
  }
  // Shipped files that this release changed are offered once the window is up.
  OfferUpdatedFiles(window.get());
  // The start-up task list is replayed once the window is up; the last list is loaded after it.
  if (StartupTaskListNamed()) after_first_window();
  RunStartupTaskFiles();
  if (show) {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  }
  return window;
}

void ResetProgramRun() {
  MainWindowShutDown() = false;
  // The windows the last run kept (hidden between uses, or owned by no window) go with it, first,
  // while its settings still stand: a run begins without them, as a new program does.
  ReleaseRunWindows();
  ResetChartTable();
  ResetChartList();
  ResetMenuState();
  ResetMainSettings();
  ResetStartup();
  // The folders made and the updated-files list named belong to the start-up that found them: a
  // new run makes its own (the next start finds the tree already made).
  FolderCreatedFlags().fill(false);
  UpdatedFilesListName().clear();
  RetiredFilesListName().clear();
  ResetProgramTables();
  ResetOpenChartFiles();
  RetainedCount() = 0;
  ResetChartEntryWindow();
  EditedChart() = 0;
  ResetSwissEphState();
  ResetNews();
  ResetPracticeWindows();
  // The dynamic reports' current point selections are those a run last read.
  DynamicPointSelections() = DynamicPointTables();
  // The remembered places are those of the run's own home: a home without place files has none
  // but the default place the start-up adds.
  ResetRememberedPlaces();
  // The View menu's recent pages are those of the run that showed them.
  ResetRecentPages();
  // The main window's commands, the interpretation services and the file list window are
  // installed with the features, by the run that installs them.
  InstalledMainWindowCommands() = MainWindowCommands();
  InterpretationHooks() = InterpretationServices();
  ResetCurrentFile();
  // The printer's page, orientation and output file are the run's own choices.
  ResetProgramPrinter();
  // The wheels of the last run's pages and previews are gone with its windows.
  ClearDrawnWheels();
}

int RunProgram(MainWindow& window) {
  // Closed during the start: the shut-down has run, and the loop's end was asked for before the loop
  // was there to hear it.
  if (MainWindowShutDown()) return 0;
  InstallFirstRunQuestions(&window);
  MaybePopupSabianOracle(&window);  // the daily oracle, when the user asked for it
  return QApplication::exec();
}

}  // namespace hy
