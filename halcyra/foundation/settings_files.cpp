/*
 * Reads and writes settings in ini files, falling back on defaults where a value is missing or a
 * number is damaged. Names are resolved first: an empty one means the main settings file, a bare
 * one lies in the system settings folder, one with a slash is taken as given. String, number and
 * array reads go through LoadSettings, which reuses parsed files while a SettingsReadScope is open
 * on the thread. Array and placement writers load the whole document, change it and save once.
 * Trouble with a file is shown once per path, and the last part keeps recent-value lists in order.
 */
#include "halcyra/foundation/settings_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "platform/profile.h"

namespace hy {
namespace {

constexpr std::size_t kMaxValueChars = 254;
// Marks an array element without a number. Reading stores it for a missing or damaged key and
// writing skips it, so the value -999 itself cannot be saved through the arrays.
constexpr double kEmptyNumber = -999;

bool EndsWithIniNoCase(const std::string& s) {
  if (s.size() < 4) return false;
  std::string tail = s.substr(s.size() - 4);
  std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::toupper(c); });
  return tail == ".INI";
}

// Each settings file's trouble is told once a run: windows save their sizes at every close and
// would otherwise repeat it.
std::set<std::string>& ReportedFiles() {
  static std::set<std::string> files;
  return files;
}

void ReportOnce(const std::string& path, const std::string& text) {
  // The path alone is the key, so a write failure after a reported read failure of the same file
  // shows no second message.
  if (!ReportedFiles().insert(path).second) return;
  ShowMessage(text, kMbOk | kMbIconExclamation, "Settings");
}

// A settings file kept by an open read scope, with what identified the file when it was read.
struct KeptSettings {
  // Device and inode notice a file that was replaced by another; size and the two times notice one
  // changed in place.
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};
  // The result of FilesWrittenSoFar() from before the load. Once it returns another value the
  // entry is not used, even if size and times still match.
  unsigned long files_written = 0;
  // Shared, so a caller can go on using the document after the entry is replaced or the scope has
  // closed.
  std::shared_ptr<const ProfileDocument> doc;
};

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool StillTheFileRead(const KeptSettings& kept, const struct stat& st) {
  return kept.device == st.st_dev && kept.inode == st.st_ino && kept.size == st.st_size &&
         SameTime(kept.modified, st.st_mtim) && SameTime(kept.changed, st.st_ctim) &&
         kept.files_written == FilesWrittenSoFar();
}

// The files kept by the read scope open on this thread; none when no scope is open.
thread_local std::unique_ptr<std::map<std::string, KeptSettings>> t_kept_settings;

// Loads a settings file; one that is there but cannot be read is reported (once), and reads as
// empty so that defaults apply. It is then never written (ProfileDocument::Save refuses).
std::shared_ptr<const ProfileDocument> LoadSettings(const std::string& path) {
  struct stat st{};
  // Only an existing regular file is kept. The test uses the name exactly as given, so a file that
  // is found only by ignoring case is loaded again at each read.
  const bool keep = t_kept_settings && !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  if (keep) {
    const auto it = t_kept_settings->find(path);
    if (it != t_kept_settings->end() && StillTheFileRead(it->second, st)) return it->second.doc;
  }
  // Taken before the load, like the file's status above. A write that happens during the load then
  // makes the entry stale instead of passing as already seen.
  const unsigned long files_written = FilesWrittenSoFar();
  auto doc = std::make_shared<const ProfileDocument>(ProfileDocument::Load(MatchFileNameNoCase(path)));
  // An unreadable document is not kept, so the next read tries the file again even inside a scope.
  if (doc->unreadable()) {
    ReportOnce(path, "The settings file " + path + " cannot be read (" + doc->read_error() +
                         ").\nHalcyra uses its defaults where it reads this file, and writes nothing into it "
                         "while it runs, so that what the file holds is kept.");
  } else if (keep) {
    (*t_kept_settings)[path] =
        KeptSettings{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim, files_written, doc};
  }
  return doc;
}

void ReportWriteFailure(const std::string& path, const std::string& error) {
  ReportOnce(path, "Settings could not be saved to " + path + (error.empty() ? "" : " (" + error + ")") +
                       ".\nThe file is left as it was.");
}

std::string ReadFrom(const std::string& path, const std::string& section, const std::string& key,
                     const std::string& default_value) {
  std::optional<std::string> stored;
  // An empty path loads nothing and leaves only the default.
  if (!path.empty()) stored = LoadSettings(path)->Get(section, key);
  // Trimming and the cut apply to the default as well, so a default of " x " comes back as "x". A
  // key that is present with an empty text gives that empty text, not the default.
  return Utf8Left(TrimBlanksAndTabs(stored ? *stored : default_value), kMaxValueChars);
}

double ParseOr(const std::string& text, double fallback) { return ParseProfileNumber(text).value_or(fallback); }

}  // namespace

SettingsReadScope::SettingsReadScope() {
  // An inner scope shares the files of the outer one and leaves outermost_ alone, so its end does
  // not drop what the outer scope still uses.
  if (t_kept_settings) return;
  t_kept_settings = std::make_unique<std::map<std::string, KeptSettings>>();
  outermost_ = true;
}

SettingsReadScope::~SettingsReadScope() {
  if (!outermost_) return;
  // Forgets all files kept on this thread. The map is thread-local, so a scope must end on the
  // thread that opened it, and the outermost one must end last.
  t_kept_settings.reset();
}

std::string& MainSettingsPath() {
  static std::string path;
  return path;
}

void SetMainSettingsPathFromCommandLine(const std::string& command_line) {
  // The whole command line is taken as one name, so a path containing blanks needs no quotes.
  const std::string arg = TrimBlanksAndTabs(command_line);
  if (EndsWithIniNoCase(arg)) {
    // A bare name lies in the Settings folder; a name with a folder is taken as given.
    MainSettingsPath() = arg.find('/') == std::string::npos ? FolderPath(kFolderSettings) + arg : arg;
  } else {
    MainSettingsPath() = FolderPath(kFolderSettings) + "Halcyra9.ini";
  }
}

std::string ResolveSettingsFile(const std::string& file) {
  if (file.empty()) return MainSettingsPath();
  // A bare name goes to the system settings folder here, not to the Settings folder as a bare name
  // on the command line does.
  if (file.find('/') == std::string::npos) return SystemSettingsDir() + file;
  return file;
}

std::string ReadIniString(const std::string& section, const std::string& key, const std::string& default_value,
                          const std::string& file) {
  return ReadFrom(ResolveSettingsFile(file), section, key, default_value);
}

std::string ReadIniStringFile(const std::string& section, const std::string& key,
                              const std::string& default_value, const std::string& file) {
  // An empty file name means no file here and gives the default, where ReadIniString would turn to
  // the main settings file.
  return ReadFrom(file.empty() ? std::string() : ResolveSettingsFile(file), section, key, default_value);
}

double ReadIniNumber(const std::string& section, const std::string& key, double default_value,
                     const std::string& file) {
  const std::string path = ResolveSettingsFile(file);
  // With no path there is nothing to load. The default is returned unchanged here and below, as it
  // is already a number.
  if (path.empty()) return default_value;
  const auto stored = LoadSettings(path)->Get(section, key);
  if (!stored) return default_value;
  // A damaged value (empty, letters) gives the default rather than a number nobody chose.
  return ParseOr(*stored, default_value);
}

double ReadIniNumber(const std::string& section, const std::string& key, const std::string& default_text,
                     const std::string& file) {
  // A default text that is not a number counts as 0.
  return ReadIniNumber(section, key, ParseOr(default_text, 0.0), file);
}

bool WriteIniString(const std::string& section, const std::string& key, const std::string& value,
                    const std::string& file) {
  const std::string path = ResolveSettingsFile(file);
  if (path.empty()) return false;
  std::string error;
  // The result is false at every failure, though the message appears only at the first one for the
  // path.
  if (ProfileWriteString(path, section, key, value, &error)) return true;
  ReportWriteFailure(path, error);
  return false;
}

bool WriteIniNumber(const std::string& section, const std::string& key, double value, const std::string& file) {
  return WriteIniString(section, key, FormatProfileNumber(value), file);
}

bool SaveSettingsDocument(const ProfileDocument& doc, const std::string& path, bool report_every_time) {
  std::string error;
  if (doc.Save(path, &error)) return true;
  // Forgetting the path first makes the report below appear again, for callers that must tell the
  // user about each failed save.
  if (report_every_time) ReportedFiles().erase(path);
  ReportWriteFailure(path, error);
  return false;
}

void ResetSettingsFileReports() { ReportedFiles().clear(); }

bool GetIniSections(const std::string& file, int& count, std::vector<std::string>& names) {
  const std::string path = ResolveSettingsFile(file);
  // The names are replaced, not added to. Without a path the list is empty, the count 0 and the
  // result false.
  names = path.empty() ? std::vector<std::string>() : ProfileSections(path);
  count = static_cast<int>(names.size());
  return count > 0;
}

void ReadIniNumArray(const std::string& section, const std::string& prefix, std::vector<double>& values) {
  // Loaded once for the whole array, so all elements come from the same state of the file.
  const auto doc = LoadSettings(MainSettingsPath());
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Keys count from 1: element 0 with prefix "P" is read from "P1".
    const auto stored = doc->Get(section, prefix + std::to_string(i + 1));
    values[i] = stored ? ParseOr(*stored, kEmptyNumber) : kEmptyNumber;
  }
}

void ReadIniStrArray(const std::string& section, const std::string& prefix, std::vector<std::string>& values) {
  const auto doc = LoadSettings(MainSettingsPath());
  for (std::size_t i = 0; i < values.size(); ++i) {
    const auto stored = doc->Get(section, prefix + std::to_string(i + 1));
    // The text is cut to the limit but not trimmed here, unlike in ReadFrom, and a missing key
    // gives an empty text.
    values[i] = stored ? Utf8Left(*stored, kMaxValueChars) : std::string();
  }
}

void WriteIniNumArray(const std::string& section, const std::string& prefix, const std::vector<double>& values) {
  if (MainSettingsPath().empty()) return;
  const std::string path = MatchFileNameNoCase(MainSettingsPath());
  // The file's present content is loaded first, so sections and keys outside this array survive
  // the save.
  ProfileDocument doc = ProfileDocument::Load(path);
  for (std::size_t i = 0; i < values.size(); ++i) {
    // The marker writes nothing, so a number stored earlier under that key stays in the file. The
    // exact comparison works because the marker is assigned and not calculated.
    if (values[i] == kEmptyNumber) continue;
    doc.Set(section, prefix + std::to_string(i + 1), FormatProfileNumber(values[i]));
  }
  SaveSettingsDocument(doc, path);
}

void WriteIniStrArray(const std::string& section, const std::string& prefix,
                      const std::vector<std::string>& values) {
  if (MainSettingsPath().empty()) return;
  const std::string path = MatchFileNameNoCase(MainSettingsPath());
  ProfileDocument doc = ProfileDocument::Load(path);
  for (std::size_t i = 0; i < values.size(); ++i) {
    // An empty element likewise leaves an earlier text under its key untouched.
    if (values[i].empty()) continue;
    doc.Set(section, prefix + std::to_string(i + 1), values[i]);
  }
  SaveSettingsDocument(doc, path);
}

// --- Per-window settings -------------------------------------------------------------------------

std::string FormSection(const std::string& window, const std::string& suffix) { return "Form " + window + suffix; }

std::string FormSettingsPath() { return FolderPath(kFolderSettings) + "HYSettings.ini"; }

std::string FormDesktopPath() { return FolderPath(kFolderAppDataLocal) + "HYDesktop.ini"; }

void SaveFormString(const std::string& window, const std::string& key, const std::string& value,
                    const std::string& suffix) {
  WriteIniString(FormSection(window, suffix), key, value, FormSettingsPath());
}

void SaveFormNumber(const std::string& window, const std::string& key, double value, const std::string& suffix) {
  WriteIniNumber(FormSection(window, suffix), key, value, FormSettingsPath());
}

std::string ReadFormString(const std::string& window, const std::string& key, const std::string& default_value,
                           const std::string& suffix) {
  return ReadIniString(FormSection(window, suffix), key, default_value, FormSettingsPath());
}

double ReadFormNumber(const std::string& window, const std::string& key, const std::string& suffix,
                      double default_value) {
  return ReadIniNumber(FormSection(window, suffix), key, default_value, FormSettingsPath());
}

// --- Window placements ---------------------------------------------------------------------------

void SaveFormPosition(const std::string& window, const std::string& suffix, const FormPlacement& placement,
                      bool sizable) {
  // Nothing is written in state 1, so the placement saved before remains the one to restore.
  if (placement.state == 1) return;
  const std::string path = MatchFileNameNoCase(FormDesktopPath());
  ProfileDocument doc = ProfileDocument::Load(path);
  const std::string section = FormSection(window, suffix);
  // Only the state is stored here; Left, Top, Width and Height keep the values last saved in state
  // 0, ready for the window's return to that state.
  if (placement.state == 2) {
    doc.Set(section, "State", "2");
  } else {
    doc.Set(section, "State", "0");
    doc.Set(section, "Left", FormatProfileNumber(placement.left));
    doc.Set(section, "Top", FormatProfileNumber(placement.top));
    // A window of fixed size stores its position only, and RestoreFormPosition then takes the size
    // from the window itself.
    if (sizable) {
      doc.Set(section, "Width", FormatProfileNumber(placement.width));
      doc.Set(section, "Height", FormatProfileNumber(placement.height));
    }
  }
  doc.Save(path);
}

FormPlacement RestoreFormPosition(const std::string& window, const std::string& suffix, int default_state,
                                  bool sizable, const FormPlacement& present, const ScreenInfo& screen) {
  const ProfileDocument doc = ProfileDocument::Load(MatchFileNameNoCase(FormDesktopPath()));
  const std::string section = FormSection(window, suffix);
  // A missing key and a damaged number both give the fallback, so each value is replaced on its
  // own.
  const auto number = [&](const char* key, double fallback) {
    const auto stored = doc.Get(section, key);
    return stored ? ParseOr(*stored, fallback) : fallback;
  };

  // Starts from the window as it is now, so the early return for state 1 hands back the present
  // position and size.
  FormPlacement out = present;
  int state = 0;
  // A window of fixed size comes back in state 0, whatever is stored and whatever default_state
  // says.
  if (sizable) {
    const double stored = number("State", default_state);
    // A state the program never writes counts as damaged.
    state = (stored == 0 || stored == 1 || stored == 2) ? static_cast<int>(stored) : default_state;
  }
  out.state = state;
  if (state == 1) return out;

  // -1 stands for a position that was not stored.
  out.left = number("Left", -1);
  out.top = number("Top", -1);
  out.width = sizable ? number("Width", present.width) : present.width;
  out.height = sizable ? number("Height", present.height) : present.height;

  const auto centred = [](double screen_size, double size) {
    // The difference is rounded and then halved as a whole number: 1920 - 801 = 1119 gives 559. A
    // window larger than the screen gets a negative position.
    return static_cast<double>(static_cast<long long>(std::llround(screen_size - size)) / 2);
  };
  // Both values must be -1 to count as unsaved, and the window is then centred both ways.
  if (out.left == -1 && out.top == -1) {
    out.left = centred(screen.width, out.width);
    out.top = centred(screen.height, out.height);
  } else if ((out.left < 0 || out.left > screen.width) && screen.monitor_count == 1) {
    // With one monitor a left edge off the screen is centred and Top is kept: for Left 2500,
    // screen width 1920 and window width 800 the result is 560. With several monitors such a
    // position may lie on another screen and is left alone.
    out.left = centred(screen.width, out.width);
  }
  return out;
}

// --- Most-recently-used arrays -------------------------------------------------------------------

namespace {

template <typename T, typename Refill>
bool MoveToFront(const T& value, std::vector<T>& values, const Refill& refill) {
  // The list never changes its length, so an empty one cannot take a value.
  if (values.empty()) return false;
  std::size_t p = static_cast<std::size_t>(std::find(values.begin(), values.end(), value) - values.begin());
  // The value is already in front: nothing moves, refill is not called and the result is false.
  if (p == 0) return false;
  if (p >= values.size()) p = values.size() - 1;  // a new value: the last one falls off
  // Moves the entries before p back by one. For a, b, c, moving c gives c, a, b, and a new d gives
  // d, a, b. The value must be a separate object: a reference into the list would be overwritten
  // here before it is stored in front.
  for (std::size_t i = p; i > 0; --i) values[i] = values[i - 1];
  values[0] = value;
  // An empty function is allowed and skipped; otherwise it sees the finished order.
  if (refill) refill(values);
  return true;
}

}  // namespace

// Numbers match only when exactly equal, so two that differ in the last digit are separate
// entries.
bool AddRecentValue(double value, std::vector<double>& values,
                    const std::function<void(const std::vector<double>&)>& refill) {
  return MoveToFront(value, values, refill);
}

// The comparison minds case, so two spellings of one path take two places. The text is passed on
// by reference and must not be an element of the list.
bool AddRecentText(const std::string& text, std::vector<std::string>& values,
                   const std::function<void(const std::vector<std::string>&)>& refill) {
  return MoveToFront(text, values, refill);
}

}  // namespace hy
