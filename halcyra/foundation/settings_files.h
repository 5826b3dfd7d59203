#pragma once
// Settings files: the main settings file, the per-window settings "HYSettings.ini" in the Settings
// folder and the window placements "HYDesktop.ini" in the local application-data folder.
//
// A file argument that is empty means the main settings file; a bare file name without a folder
// names the file of that name in the system settings folder (as the installation settings file
// "Halcyra9.ini" is passed). Settings never fail loudly: a missing file, a missing key or a
// damaged file gives the default, and an unwritable file is left as it was.
#include <functional>
#include <string>
#include <vector>

namespace hy {

class ProfileDocument;

// While one is open, each settings file this thread reads key by key is read and parsed once, and
// again only when the file is no longer the one read (another file, size or change time) or this
// process has written a file since: start-up reads several hundred keys from a few files. A file
// that is not there under the name asked for is looked for afresh at every read. Scopes nest.
class SettingsReadScope {
 public:
  SettingsReadScope();
  ~SettingsReadScope();
  SettingsReadScope(const SettingsReadScope&) = delete;
  SettingsReadScope& operator=(const SettingsReadScope&) = delete;

 private:
  bool outermost_ = false;
};

// Full path of the main settings file; set once at start-up (SetMainSettingsPathFromCommandLine).
std::string& MainSettingsPath();
// The Settings folder + the command line when that ends in ".INI" (any case, a name only),
// otherwise + "Halcyra9.ini". Needs the folder table.
void SetMainSettingsPathFromCommandLine(const std::string& command_line);

// The path a file argument stands for (see above).
std::string ResolveSettingsFile(const std::string& file);

// Value of the key, or the default when the key is missing; blanks around it removed; at most
// 254 characters.
std::string ReadIniString(const std::string& section, const std::string& key, const std::string& default_value,
                          const std::string& file = std::string());
// The same with an explicit file: an empty file argument is not replaced by the main settings file
// (and so reads nothing).
std::string ReadIniStringFile(const std::string& section, const std::string& key,
                              const std::string& default_value, const std::string& file);
// The stored number, or the default when the key is missing. A key that is present with an empty
// value, or with a value that is not a number, reads as 0.
double ReadIniNumber(const std::string& section, const std::string& key, double default_value,
                     const std::string& file = std::string());
// The default given as text: a text that is not a number counts as 0.
double ReadIniNumber(const std::string& section, const std::string& key, const std::string& default_text,
                     const std::string& file = std::string());

// Writes the key; an empty key deletes the whole section. False when the file could not be
// written; the first failure of each file in a run is reported to the user, the old file stays whole.
bool WriteIniString(const std::string& section, const std::string& key, const std::string& value,
                    const std::string& file = std::string());
bool WriteIniNumber(const std::string& section, const std::string& key, double value,
                    const std::string& file = std::string());

// Saves a whole settings document as WriteIniString does one key: a failure is reported once per
// file and run, or every time when the user asked for this save.
bool SaveSettingsDocument(const ProfileDocument& doc, const std::string& path, bool report_every_time = false);

// Forgets which files' troubles were told (a new run, or a test).
void ResetSettingsFileReports();

// Section names in file order into names (exactly count entries; entry 1 of the original is
// names[0]). False with count 0 when the file has no sections or does not exist.
bool GetIniSections(const std::string& file, int& count, std::vector<std::string>& names);

// Numbered keys of the main settings file: element i is key prefix + (i + 1).
// A missing key reads as -999 (numbers) or an empty text; an element of -999 (or empty) is not
// written, so its key keeps what the file holds.
void ReadIniNumArray(const std::string& section, const std::string& prefix, std::vector<double>& values);
void ReadIniStrArray(const std::string& section, const std::string& prefix, std::vector<std::string>& values);
void WriteIniNumArray(const std::string& section, const std::string& prefix, const std::vector<double>& values);
void WriteIniStrArray(const std::string& section, const std::string& prefix,
                      const std::vector<std::string>& values);

// --- Per-window settings ("HYSettings.ini", section "Form " + window name + suffix) -------------

std::string FormSection(const std::string& window, const std::string& suffix);
std::string FormSettingsPath();  // Settings folder + "HYSettings.ini"
std::string FormDesktopPath();   // local application-data folder + "HYDesktop.ini"

void SaveFormString(const std::string& window, const std::string& key, const std::string& value,
                    const std::string& suffix = std::string());
void SaveFormNumber(const std::string& window, const std::string& key, double value,
                    const std::string& suffix = std::string());
std::string ReadFormString(const std::string& window, const std::string& key, const std::string& default_value,
                           const std::string& suffix = std::string());
// Note the order: suffix before default.
double ReadFormNumber(const std::string& window, const std::string& key, const std::string& suffix,
                      double default_value);

// --- Window placements ("HYDesktop.ini"), in twips and screen coordinates ------------------------

// State: 0 normal, 1 minimised, 2 maximised.
struct FormPlacement {
  int state = 0;
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
};

// Minimised: nothing is written. Maximised: only State = 2. Normal: State = 0, Left, Top and, for
// a sizable window, Width and Height.
void SaveFormPosition(const std::string& window, const std::string& suffix, const FormPlacement& placement,
                      bool sizable);

// The screen a placement is restored onto.
struct ScreenInfo {
  double width = 0;   // twips
  double height = 0;  // twips
  int monitor_count = 1;
};

// Where a window goes: the stored placement, centred when none is stored, and brought back to the
// screen when its left edge lies off a single monitor. `present` is the window's present size
// (its left/top are not used). A window that is not sizable keeps its present size and state 0.
// A stored state of 1 gives the present placement with state 1 (nothing is to be done).
FormPlacement RestoreFormPosition(const std::string& window, const std::string& suffix, int default_state,
                                  bool sizable, const FormPlacement& present, const ScreenInfo& screen);

// --- Most-recently-used arrays ---------------------------------------------------------------

// Moves `value` to the front of the array (the last element falls off when it is new). When the
// value is already first nothing happens and the result is false; otherwise `refill` (when given)
// is called with the new array so that the caller refills and selects its list, and the result is
// true. -999 marks an empty number entry, an empty text an empty text entry.
bool AddRecentValue(double value, std::vector<double>& values,
                    const std::function<void(const std::vector<double>&)>& refill = {});
bool AddRecentText(const std::string& text, std::vector<std::string>& values,
                   const std::function<void(const std::vector<std::string>&)>& refill = {});

}  // namespace hy
