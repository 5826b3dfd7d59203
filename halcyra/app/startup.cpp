#include "halcyra/app/startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cstdlib>

#include "halcyra/app/chart_commands.h"
#include "halcyra/app/main_settings.h"
#include "halcyra/app/program_tables.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/chartfiles/chart_disk_io.h"
#include "halcyra/chartfiles/chart_slot_files.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/entry/atlas_binding.h"
#include "halcyra/entry/atlas_calc_hook.h"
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
#include "platform/folders.h"
#include "platform/profile.h"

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

}  // namespace

StartupValues& Startup() {
  static StartupValues values;
  return values;
}
void ResetStartup() { Startup() = StartupValues{}; }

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

StartupResult RunStartupSteps(const std::string& command_line) {
  StartupValues& v = Startup();
  v.CommandLine = command_line;
  v.DebugMode = command_line == "/debug";
  v.VersionText = std::string("v") + HALCYRA_VERSION;
  v.EphemerisFailure = false;

  // Folders and the user-files tree.
  InitFolders(0);
  v.InitialUserFolder = FolderPath(kFolderUserFiles);
  UpdatedFilesListName() = "Updates90.ini";
  RetiredFilesListName() = UpdatedFilesListName() + ".ren";
  MigrateUserFiles();
  CurrentUserFilesWaitWindow().Close();

  // The main settings file.
  v.SettingsFileName = SettingsFileNameForCommandLine(command_line);
  if (v.SettingsFileName != "Halcyra9.ini" ||
      (command_line.size() >= 4 && AsciiUpper(command_line.substr(command_line.size() - 4)) == ".INI")) {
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

  // The ephemeris files.
  const bool install_copy_missing = FindNoCase(SystemSettingsDir(), "Halcyra9.ini").empty();
  InitSwissEphPath();
  if (install_copy_missing) RecoverEphemerisFiles(1);
  if (SwissEphFilesMissing()) RecoverEphemerisFiles(2);
  InitTables();
  InitSwissEphPath();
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

  // User-defined points wait for their editor; until then none are in use.
  SetUserPointCount(0);
  SetMenuState(false, false);

  // The global initialisation's tables and settings.
  InitGlobalTables();
  ResetMainSettings();
  ReadSettings();
  LoadRememberedPlaces();
  // Places and zones: the shipped place files on first use, the named zones, the place-file index
  // and the atlas (whose absence is not an error: look-ups then use the place files alone).
  InstallDefaultPlaceFiles();
  LoadTimeZoneFile();
  RefreshAtlasFileList(false);
  // The settings chose the atlas; one that cannot be opened leaves the place files in use.
  AtlasBindingState& binding = AtlasBinding();
  const bool atlas_ready = InitAtlas(binding.UseEmbeddedAtlas);
  binding.UseAtlas = binding.UseAtlas && atlas_ready;
  RegisterAtlasCalcHook();
  CopyIfMissing("dynsetup.fil");
  CopyIfMissing("ephsetup.fil");
  RegisterChartSlotFiles();
  SetChartFileCreator(&CreateChartFile);
  if (v.OlderSettingsCopied) {
    WriteIniString(kSecProduct, "ScreenFont", MainSettings().ScreenFont);
    WriteIniString(kSecProduct, "PrinterFont", MainSettings().PrinterFont);
  }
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
