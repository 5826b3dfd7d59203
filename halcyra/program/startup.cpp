#include "halcyra/program/startup.h"
#include "halcyra/program/first_start.h"

#include "platform/cp1252.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDate>
#include <QDateTime>
#include <functional>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "halcyra/aspects/aspect_set.h"
#include "halcyra/program/aspect_settings.h"
#include "halcyra/program/chart_commands.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/program/program_tables.h"
#include "halcyra/program/rays_table.h"
#include "halcyra/program/rulerships.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/extra_point_files.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/time_searches.h"
#include "halcyra/calc/user_points.h"
#include "halcyra/entry/personal_atlas.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/date_time_record.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/chartfiles/chart_disk_io.h"
#include "halcyra/chartfiles/chart_slot_files.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/entry/atlas_binding.h"
#include "halcyra/entry/atlas_calc_hook.h"
#include "halcyra/entry/place_lookup.h"
#include "halcyra/entry/country_ini.h"
#include "halcyra/entry/named_zone.h"
#include "halcyra/entry/place_file.h"
#include "halcyra/entry/remembered_places.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/resource_strings.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/user_files_setup.h"
#include "platform/file_io.h"
#include "halcyra/program/wheel_start.h"
#include "halcyra/wheel/font_manager.h"
#include "platform/folders.h"
#include "platform/atlas/atlas.h"
#include "platform/profile.h"
#include "platform/system_zone.h"

#ifndef HALCYRA_VERSION
#define HALCYRA_VERSION "0.0.0"
#endif

namespace hy {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The entry of `folder` whose name equals `name` without regard to case; empty when none.
std::string FindNoCase(const std::string& folder, const std::string& name) {
  const std::string match = MatchFileNameNoCase(folder + name);
  return QFileInfo(Q(match)).isFile() ? match : std::string();
}

void CopyIfMissing(const std::string& name) {
  const std::string target = FolderPath(kFolderSettings) + name;
  if (!FindNoCase(FolderPath(kFolderSettings), name).empty()) return;
  const std::string source = FindNoCase(FolderPath(kFolderProgram), name);
  if (!source.empty()) QFile::copy(Q(source), Q(target));
}

// The chart table answers the chart-slot forms of the house, lunar-phase and latitude texts.
bool SlotAngles(int slot, SlotAngleData& data) {
  if (!IsValidSlot(slot)) return false;
  const ChartSlot& chart = ChartTable(slot);
  for (int h = 1; h <= kHouseCount; ++h) data.Cusps[static_cast<std::size_t>(h - 1)] = chart.Cusps[static_cast<std::size_t>(h)];
  data.Moon = chart.Longitude[1];
  data.Sun = chart.Longitude[3];
  data.Latitude = chart.Record.Details.Latitude;
  data.GeocentricLat = chart.GeocentricLat;
  return true;
}

// The zone of the default place follows the atlas: the zone in force now becomes its zone and
// that of the first favourite place, and is written back to the settings.
void RefreshDefaultPlaceZone() {
  PlaceRecord& place = DefaultPlace();
  RememberedPlaceLists& lists = RememberedPlaces();
  if (lists.Count[kFavouritePlaces] >= 1) {
    PlaceRecord& first = lists.Places[kFavouritePlaces][0];
    if (TrimBlanks(first.Place) != TrimBlanks(place.Place)) {
      PlaceRecord copy = place;
      copy.PlaceZoneSource = 0;
      RememberPlace(copy, kFavouritePlaces, 1);
    }
  }
  FindPlaceInAtlas(TrimBlanks(place.Place), TrimBlanks(place.Country), place.FirstAtlasCode, place.SecondAtlasCode,
                   false);
  const DateTimeRecord now = GetNowDateTime();
  const double jd = datecalc::JulianDayEx(now.Day, now.Month, now.Year, false) + now.Second / 86400.0 + now.Minute / 1440.0 +
                    now.Hour / 24.0 + GetLocalZoneOffset() / 24.0;
  place.Zone = GetZoneAtDate(jd, place.FirstAtlasCode, place.SecondAtlasCode, now.Year + 1, place.Zone, place.Longitude);
  if (lists.Count[kFavouritePlaces] >= 1) lists.Places[kFavouritePlaces][0].Zone = place.Zone;
  SaveDefaultPlace();
}

// With the place files as the look-up source, the default place's zone-history table there gives
// the zone in force now (the moment taken first in the stored zone, then again in the zone found,
// so that a change between the two is settled). False when no place of the files has a table.
bool RefreshDefaultPlaceZoneFromPlaceFiles() {
  PlaceRecord& place = DefaultPlace();
  const QDateTime now = QDateTime::currentDateTimeUtc();
  ZoneRecord zone = place.Zone;
  bool found = false;
  for (int pass = 0; pass < 2; ++pass) {
    const QDateTime local = now.addSecs(-static_cast<qint64>(std::lround(zone.ZoneHours * 3600.0)));
    DateTimeRecord moment;
    SetDate(local.date().year(), local.date().month(), local.date().day(), moment);
    SetTime(local.time().hour(), local.time().minute(), 0, moment);
    if (!PlaceFileZoneInForce(place, moment, zone)) break;
    found = true;
  }
  if (!found) return false;
  place.Zone = zone;
  RememberedPlaceLists& lists = RememberedPlaces();
  if (lists.Count[kFavouritePlaces] >= 1 &&
      TrimBlanks(lists.Places[kFavouritePlaces][0].Place) == TrimBlanks(place.Place)) {
    lists.Places[kFavouritePlaces][0].Zone = zone;
  }
  SaveDefaultPlace();
  return true;
}

// A first start (no default place stored yet) takes the default place from the system's time zone:
// the most populous place of the atlas that bears the zone's city name and keeps its time. A zone
// that names no city (UTC and the fixed offsets) gives London. True when a place was chosen.
bool ChooseDefaultPlaceFromSystemZone() {
  const atlas::Atlas& book = atlas::TheAtlas();
  if (!book.IsOpen()) return false;
  std::string zone = SystemTimeZoneId();
  if (zone.find('/') == std::string::npos || zone.rfind("Etc/", 0) == 0) zone = "Europe/London";
  std::string city = zone.substr(zone.rfind('/') + 1);
  std::replace(city.begin(), city.end(), '_', ' ');
  // The shipped default already is the zone's city.
  if (AsciiLower(city) == AsciiLower(TrimBlanks(DefaultPlace().Place))) return false;
  const int code = book.ZoneCode(zone);
  for (const atlas::PlaceMatch& m : book.FindAllByName(city)) {
    if (m.first_code != code) continue;
    PlaceRecord& place = DefaultPlace();
    // Reading the lists put the shipped default among the favourites, the first start's only one:
    // the chosen place takes its position, so that no list offers a place the user never chose.
    RememberedPlaceLists& lists = RememberedPlaces();
    PlaceRecord& first = lists.Places[kFavouritePlaces][0];
    const bool seeded = lists.Count[kFavouritePlaces] == 1 && FindRememberedPlace(place, kFavouritePlaces) == 1;
    place.Place = m.name;
    place.Country = m.list_name;
    place.Latitude = static_cast<float>(m.latitude);
    place.Longitude = static_cast<float>(m.longitude);
    place.FirstAtlasCode = static_cast<std::int16_t>(m.first_code);
    place.SecondAtlasCode = static_cast<std::int16_t>(m.second_code);
    place.PlaceZoneSource = kZoneSourceLookUpAgain;
    if (seeded) first = place;
    SaveDefaultPlace();
    return true;
  }
  return false;
}

// The settings chose the atlas; one that cannot be opened leaves the place files in use, for this
// reading of the settings.
void ApplyAtlasSetting() {
  AtlasBindingState& binding = AtlasBinding();
  const bool atlas_ready = InitAtlas(binding.UseEmbeddedAtlas);
  binding.UseAtlas = binding.UseAtlas && atlas_ready;
}

// The user-defined points file of the settings decides the number of points in use before the
// point selections, which switch those points on, are read.
void ApplyPointSettings() {
  LoadUserDefinedPointCount(PointSelections().UDPFileName);
  // A user-files tree made before the default selections were shipped gets their copies.
  const PointSelectionState& names = PointSelections();
  for (const std::string& file : {TrimBlanks(names.PointFileName) + ".pts", TrimBlanks(names.AspPntFileName) + ".adp",
                                  TrimBlanks(names.WheelTransitFileName) + ".trp"}) {
    if (!IsInlinePointList(file)) EnsureUserFile(file, kFolderPointsColors);
  }
  LoadStandardPointFiles();
}

// What the start-up leaves to FinishStartupPlaceZone: whether it has run, and whether the settings
// held no default place when they were read (a first start).
struct PlaceZoneStep {
  bool pending = false;
  bool first_start = false;
};
PlaceZoneStep& StartupPlaceZone() {
  static PlaceZoneStep step;
  return step;
}

}  // namespace

void UpdateDefaultPlaceZone() { RefreshDefaultPlaceZone(); }

bool FinishStartupPlaceZone() {
  PlaceZoneStep& step = StartupPlaceZone();
  if (!step.pending) return false;
  step.pending = false;
  // Neither step wanted: the atlas (and its database library) stays closed.
  if (!step.first_start && !MainSettings().AutoTimezone) return false;
  // An atlas that fails at this first use has left the place files in use: nothing is refreshed,
  // as when it fails at start-up.
  if (!AtlasBinding().UseAtlas) return MainSettings().AutoTimezone && RefreshDefaultPlaceZoneFromPlaceFiles();
  if (!atlas::TheAtlas().IsOpen()) return false;
  const bool place_chosen = step.first_start && ChooseDefaultPlaceFromSystemZone();
  DefaultPlaceChosenFromZone() = place_chosen;
  if (!place_chosen && !MainSettings().AutoTimezone) return false;
  RefreshDefaultPlaceZone();
  return true;
}

bool& DefaultPlaceChosenFromZone() {
  static bool chosen = false;
  return chosen;
}

void LoadUserDefinedPointCount(const std::string& name) {
  std::vector<UserPointRecord> records;
  // The name comes from the settings file: one with a folder part names no points file.
  const std::string plain = TrimBlanks(name);
  const bool plain_name = plain.find_first_of("/\\") == std::string::npos && plain != "." && plain != "..";
  if (!plain.empty() && plain_name) {
    const std::string path = MatchFileNameNoCase(FolderPath(kFolderPointsColors) + TrimBlanks(name) + ".ptu");
    if (QFileInfo(Q(path)).isFile()) records = ReadUserPointFile(path).value_or(std::vector<UserPointRecord>{});
  }
  SetUserPointCount(static_cast<int>(records.size()));
  // Wheels draw points 51 on with the colour, symbol and font their records give.
  FontManager().SetUserPointSource([records](int user_point) {
    FontManagerClass::UserPointLook look;
    if (user_point < 1 || user_point > static_cast<int>(records.size())) return look;
    const UserPointRecord& r = records[static_cast<std::size_t>(user_point - 1)];
    look.colour = r.SymbolColour;
    // The record holds the glyph as Windows-1252 text; the glyph font draws its byte codes.
    look.glyph = Utf8ToCp1252(TrimBlanks(r.Symbol));
    look.glyph_font = TrimBlanks(r.SymbolFont);
    look.abbreviation = TrimBlanks(r.Abbreviation);
    return look;
  });
}

void ReloadUserDefinedPoints() {
  LoadUserDefinedPointCount(PointSelections().UDPFileName);
  // Points no longer in use leave the selections; those in use are switched on.
  PointSelectionState& selections = PointSelections();
  for (PointSelection* selection : {&selections.DisplayedPoints, &selections.AspectedPoints}) {
    SetDefaultPointSelection(-1, *selection);
    SetDefaultPointSelection(0, *selection);
  }
  for (int slot = 1; slot <= kChartSlotCount; ++slot) {
    if (IsTempSlot(slot) || ChartTable(slot).ChartId == 0) continue;
    LoadUserDefinedPoints({slot}, 0.0f);
  }
}

void InstallEngineServices() {
  SetSlotAngleSource(&SlotAngles);
  InstallExtraPointFileServices();
  UserPointHooks points = CurrentUserPointHooks();
  points.LoadAsteroidList = [](const std::string& path) {
    return ReadUserPointFile(MatchFileNameNoCase(path)).value_or(std::vector<UserPointRecord>{});
  };
  SetUserPointHooks(std::move(points));
  // A search step lets the progress window's Cancel be pressed. The window system runs every 20 ms
  // at most: often enough for Cancel and the growing results to be seen, and a search of thousands
  // of steps does not lay its window out again after each one.
  SetSearchYield([since = QElapsedTimer()]() mutable {
    if (since.isValid() && since.elapsed() < 20) return;
    QCoreApplication::processEvents();
    since.start();
  });
  // The folder the start-up finds reaches the library at once; the test calculation that proves it
  // runs once the main window is up (RunAfterFirstWindowSteps), none of the first window needing it.
  SetSwissEphPathHandler([](const std::string& folder) {
    CalcOptions().SwissEphemPath = folder;
    UseSwissEphPath(folder);
  });
}

namespace {
std::vector<std::function<void()>>& AfterFirstWindowSteps() {
  static std::vector<std::function<void()>> steps;
  return steps;
}
bool& AfterFirstWindowPending() {
  static bool pending = false;
  return pending;
}
}  // namespace

void AddAfterFirstWindowStep(std::function<void()> step) { AfterFirstWindowSteps().push_back(std::move(step)); }

bool AfterFirstWindowWorkPending() { return AfterFirstWindowPending(); }

void RunAfterFirstWindowSteps() {
  if (!AfterFirstWindowPending()) return;
  AfterFirstWindowPending() = false;
  // A start-up that did not stop found the ephemeris folder and set it.
  TestSwissEphPath(ChartPoint::kChiron);
  for (const auto& step : AfterFirstWindowSteps()) step();
}

StartupValues& Startup() {
  static StartupValues values;
  return values;
}
void ResetStartup() {
  Startup() = StartupValues{};
  AfterFirstWindowPending() = false;
}

std::string SettingsFileNameForCommandLine(const std::string& command_line) {
  if (command_line.size() >= 4 && AsciiUpper(command_line.substr(command_line.size() - 4)) == ".INI") {
    // Only a name: a command line must not point the settings elsewhere.
    const std::string name = FileNamePart(command_line);
    if (!name.empty() && name != "." && name != "..") return name;
  }
  return "Halcyra9.ini";
}

bool CopyOlderSettingsFile(const std::string& settings_folder) {
  if (!FindNoCase(settings_folder, "halcyra9.ini").empty()) return false;
  for (const char* older : {"halcyra8.ini", "halcyra7.ini"}) {
    const std::string found = FindNoCase(settings_folder, older);
    if (found.empty()) continue;
    // QFile::copy never replaces an existing file.
    return QFile::copy(Q(found), Q(settings_folder + "Halcyra9.ini"));
  }
  return false;
}

void MergeInstallationSettings(const std::string& settings_path, const std::string& installation_path) {
  const std::string path = MatchFileNameNoCase(settings_path);
  if (ReadIniNumber(kSecProduct, "FirstRun", -1.0, path) == 0.0) return;
  const ProfileDocument install = ProfileDocument::Load(MatchFileNameNoCase(installation_path));
  if (!install.exists()) return;
  ProfileDocument doc = ProfileDocument::Load(path);
  // The user's own values are kept: only keys the file lacks are taken from the installation copy.
  for (const std::string& section : install.Sections()) {
    for (const std::string& key : install.Keys(section)) {
      if (!doc.Get(section, key)) doc.Set(section, key, install.Get(section, key).value_or(""));
    }
  }
  doc.RemoveKey(kSecProduct, "SystemDataPath");
  doc.Save(path);
}

bool StartUserStartupScript(const std::string& program_folder) {
  // Only the program's own folder, the exact name and a file its owner made executable: a file that
  // merely lands in a folder the user writes to (a download, a copied settings tree) never runs.
  const QFileInfo script(Q(program_folder + "script_init.sh"));
  if (!script.isFile() || !script.isExecutable()) return false;
  return QProcess::startDetached(script.absoluteFilePath(), {}, Q(program_folder));
}

namespace {
// "0".."9": the highest digit d for which the shipped Settings defaults hold "Updates9<d>.ini";
// `fallback` when there is none.
std::string FindUpdatesListDigit(const std::string& fallback) {
  const std::string shipped = DefaultUserFilesFolder(kFolderSettings);
  for (int d = 9; d >= 0; --d) {
    const std::string digit = std::to_string(d);
    if (QFileInfo(Q(MatchFileNameNoCase(shipped + "Updates9" + digit + ".ini"))).isFile()) return digit;
  }
  return fallback;
}

std::vector<std::function<void()>>& LateStartupSteps() {
  static std::vector<std::function<void()>> steps;
  return steps;
}
}  // namespace

void AddLateStartupStep(std::function<void()> step) { LateStartupSteps().push_back(std::move(step)); }
void ClearLateStartupSteps() {
  LateStartupSteps().clear();
  AfterFirstWindowSteps().clear();
}

StartupResult RunStartupSteps(const std::string& command_line) {
  StartupValues& v = Startup();
  v.CommandLine = command_line;
  v.DebugMode = command_line == "/debug";
  v.VersionText = std::string("v") + HALCYRA_VERSION;
  v.EphemerisFailure = false;

  // Folders and the user-files tree.
  InitFolders(0);
  v.InitialUserFolder = FolderPath(kFolderUserFiles);
  // The shipped list with the highest digit is the one offered.
  const std::string digit = FindUpdatesListDigit("-1");
  UpdatedFilesListName() = "Updates9" + (digit == "-1" ? std::string("0") : digit) + ".ini";
  RetiredFilesListName() = UpdatedFilesListName() + ".ren";
  // A wait window the set-up showed stays up for its closing pause while the steps below run; the
  // caller closes it (FinishUserFilesWait) once the main window is ready to show.
  MigrateUserFiles();
  // Saves and copies killed before their rename leave their temporaries beside the user's files.
  for (int entry = kFolderAppDataRoaming; entry < kFolderCount; ++entry) {
    if (entry == kFolderTemporary) continue;
    const bool whole_tree = entry != kFolderUserFiles && entry != kFolderReports;
    RemoveSaveLeftoversIn(FolderPath(entry), whole_tree ? 1 : 0);
  }

  // The main settings file.
  // A settings file given as the one argument may hold blanks, and so come quoted.
  const std::string single = SingleCommandItem(command_line);
  v.SettingsFileName = SettingsFileNameForCommandLine(single);
  if (v.SettingsFileName != "Halcyra9.ini" ||
      (single.size() >= 4 && AsciiUpper(single.substr(single.size() - 4)) == ".INI")) {
    v.CommandLine.clear();
  }
  const std::string settings_folder = FolderPath(kFolderSettings);
  v.OlderSettingsCopied = CopyOlderSettingsFile(settings_folder);
  const std::string chosen = MatchFileNameNoCase(settings_folder + v.SettingsFileName);
  MergeInstallationSettings(chosen, SystemSettingsDir() + v.SettingsFileName);
  if (v.OlderSettingsCopied) {
    const std::string current = MatchFileNameNoCase(settings_folder + "Halcyra9.ini");
    WriteIniNumber(kSecProduct, "FirstRun", -1, current);
    WriteIniString(kSecProduct, "MainBackGraphicFile", FolderPath(kFolderProgram) + "HY9Back.jpg", current);
  }
  v.ProgramFolder = FolderPath(kFolderProgram);
  MainSettingsPath() = chosen;

  // Stale folder paths in the settings.
  if (ReadIniNumber(kSecProduct, "BypassINIRepair", 0.0) < 2) {
    int code = 0;
    RepairIniPaths(MainSettingsPath(), code);
    if (code > 0) {
      const char* what = code == kRepairNoUserFolder ? "The Halcyra User Files folder cannot be found, "
                         : code == kRepairBadLine   ? "A key in the INI file could not be extracted, "
                                                    : "A problem was detected in the 'auto repair' feature, ";
      return {StartupOutcome::kStop, std::string(what) + "contact Halcyra technical support."};
    }
  }

  LoadLanguageDLL(0, "", "HY5");
  InstallEngineServices();

  // The ephemeris files.
  const bool install_copy_missing = FindNoCase(SystemSettingsDir(), "Halcyra9.ini").empty();
  InitSwissEphPath();
  if (install_copy_missing) RecoverEphemerisFiles(1);
  const bool recovered = SwissEphFilesMissing() && RecoverEphemerisFiles(2);
  InitTables();
  // The files are looked for again (with another test pass of the library) only when a recovery
  // may have brought them; otherwise the first look stands.
  if (recovered) InitSwissEphPath();
  v.EphemerisFailure = SwissEphFilesMissing();
  if (v.EphemerisFailure) {
    std::string text = "Swiss Ephemeris files missing, contact Halcyra technical support.";
    const char* env = std::getenv("SE_EPHE_PATH");
    if (env && !TrimBlanks(env).empty()) {
      text += "\r\n\r\nEnvironment variable SE_EPHE_PATH detected!\r\nThis variable is most likely set incorrectly.";
    }
    return {StartupOutcome::kStop, text};
  }
  if (v.OlderSettingsCopied) {
    for (int i = 0; i < 10; ++i) WriteIniString(kSecProduct, "ViewMenu" + std::to_string(i), ViewPageFiles()[i]);
  }

  v.ScriptStarted = StartUserStartupScript(FolderPath(kFolderProgram));

  // The user-defined points file of the settings sets how many points are in use.
  LoadUserDefinedPointCount(ReadMainSetting("UDPFileName", ""));
  SetMenuState(false, false);

  // The global initialisation's tables and settings. Every reading of the settings, now and when
  // they are restored, loads the point selections they name.
  InitGlobalTables();
  for (int i = 8; i >= 1; --i) {
    const std::string page = ReadMainSetting("UserPage" + std::to_string(i), "");
    if (!page.empty()) AddRecentPage(page);
  }
  AddSettingsListener(&ApplyPointSettings);
  AddSettingsListener(&ApplyAtlasSetting);
  ResetMainSettings();
  InitAspectsAtStartup();  // the active aspect set is loaded when the settings have been read
  ReadSettings();
  StartWheelObjects();
  // The active aspect set was read with the settings, before the glyphs were set up: its aspects
  // take their glyph codes now, as a set read later does.
  if (const auto& glyph_of = AspectDisplay().AspectGlyph) {
    for (AspectDefinition& a : AspectTables().Active.Aspects) a.Glyph = glyph_of(a.ID);
  }
  ReadPersonalAtlas();
  if (!MainSettings().NoAutoReset) Superimposition().Mode = 0;
  LoadRememberedPlaces();
  // Places and zones: the shipped place files on first use, the named zones, the place-file index
  // and the atlas (whose absence is not an error: look-ups then use the place files alone).
  InstallDefaultPlaceFiles();
  LoadTimeZoneFile();
  RefreshAtlasFileList(false);
  RegisterAtlasCalcHook();
  // The default place's zone (and a first start's place) come from the atlas, which no part of the
  // first window needs: FinishStartupPlaceZone looks them up once the window is up.
  StartupPlaceZone() = {true, ProfileReadString(MainSettingsPath(), kSecProduct, "Place", "").empty()};
  DefaultPlaceChosenFromZone() = false;
  CopyIfMissing("dynsetup.fil");
  CopyIfMissing("ephsetup.fil");
  LoadRulerships();
  InitColourDefaults();
  // The research modifiers name the rulership sets loaded: "<set> Ruler of" for sets 1 to 4.
  const auto& sets = RulershipTables().Sets;
  for (std::size_t k = 0; k < 4 && k < sets.size(); ++k) {
    ProgramTables().ResearchModifierNames[k + 1] = sets[k].Name + " Ruler of";
  }
  if (!ClaimChartSlotFiles()) {
    // Another instance of this user runs but did not take the command line (busy or hung): this
    // one works beside it and leaves that one's recovery files alone.
    ShowMessage("Halcyra is already running for this user, but it does not answer (it may be busy or stopped)."
                "\r\n\r\nThis window starts on its own beside it. Its calculated charts are kept apart: "
                "nothing of the other window's is recovered or overwritten, and charts not saved to a chart "
                "file here are not recovered after a crash.",
                kMbOk | kMbIconExclamation, "Halcyra");
  }
  RegisterChartSlotFiles();
  SetChartFileCreator(&CreateChartFile);
  if (v.OlderSettingsCopied) {
    // An older version's fonts are not this version's: both start again from the standard ones.
    FontManager().SetScreenFont(FontManagerClass::StdScreenFont());
    FontManager().SetPrinterFont(FontManagerClass::StdTTFont());
    MainSettings().ScreenFont = FontManager().ScreenFont();
    MainSettings().PrinterFont = FontManager().PrinterFont();
    WriteIniString(kSecProduct, "ScreenFont", MainSettings().ScreenFont);
    WriteIniString(kSecProduct, "PrinterFont", MainSettings().PrinterFont);
  }
  for (const auto& step : LateStartupSteps()) step();
  AfterFirstWindowPending() = true;
  return {};
}

void RetrievePreviousCharts() {
  StartupValues& v = Startup();
  v.RetainedChartCount = 0;
  const std::string first_own = MakeChartSlotFileName(1, 1, false);
  if (ChartFileExists(first_own)) {
    // The previous run did not end normally.
    if (ShowMessage("Calculated charts exist from the previous session. Do you wish to attempt to retrieve them?",
                    kMbYesNo | kMbIconQuestion, "Halcyra") == kIdYes) {
      for (int id = 1; id <= 32767; ++id) {
        const std::string file = MakeChartSlotFileName(id, 1, false);
        if (ChartFileSize(file) != static_cast<std::int64_t>(kChartSlotStoredSize)) break;
        const int slot = NewChartSlot();
        if (!ReadChartSlotFile(file, ChartTable(slot), SlotComments(slot), SlotEvents(slot), 1)) break;
        ChartTable(slot).ChartId = static_cast<std::int16_t>(id);
        // A recovered chart keeps the retained mark it was stored with: one that was never retained
        // stays unsaved, so the shut-down asks about it instead of deleting it silently.
        AddChartToList(slot, false);
        LastChartId() = id;
      }
      auto& hooks = CurrentMainWindowHooks();
      const int rows = ChartList().NumListCharts();
      if (rows > 0) {
        if (hooks.SelectRow) hooks.SelectRow(rows);
        if (hooks.OnChartClick) hooks.OnChartClick(ChartList().ListChartIds.back());
      }
    }
  } else {
    const std::string retained = MakeChartSlotFileName(0, 0, false);
    const std::int64_t n = ChartFileSize(retained) / static_cast<std::int64_t>(kChartSlotStoredSize);
    for (int i = 1; i <= n && i <= 32767; ++i) {
      const int slot = NewChartSlot();
      if (!ReadChartSlotFile(retained, ChartTable(slot), SlotComments(slot), SlotEvents(slot), i)) break;
      ChartTable(slot).ChartId = static_cast<std::int16_t>(i);
      ChartTable(slot).Retained = true;
      SaveChartSlot(slot, 1, 1);
      AddChartToList(slot, false);
      LastChartId() = i;
      v.RetainedChartCount = i;
      RetainedCount() = i;
    }
    auto& hooks = CurrentMainWindowHooks();
    if (v.RetainedChartCount > 0) {
      if (hooks.SelectRow) hooks.SelectRow(ChartList().NumListCharts());
      if (hooks.OnChartClick) hooks.OnChartClick(ChartList().ListChartIds.back());
    }
  }
  SetMenuState(ChartTableState().ListedChartCount > 0, true);
}

}  // namespace hy
