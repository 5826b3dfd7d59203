/*
 * Starts a companion editor and supplies the helpers its windows call: messages, help, colours,
 * rulership sets, and the reading and writing of numbers. Main installs the message backend and
 * the window behaviours, sets up folders and the help path, settles the second-copy question,
 * loads the sets and then asks the editor for its window. The sets, the help path and the instance
 * lock live in function-local statics that last for the run. Their accessors hand out references,
 * which show empty contents until InitEditorGlobals and LoadRulershipSets have run.
 */
#include "plattera/editor/editor_shared.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QGuiApplication>
#include <QLocale>
#include <QLockFile>

#include <algorithm>
#include <charconv>
#include <cctype>
#include <clocale>
#include <cstdio>
#include <cmath>
#include <memory>
#include <optional>
#include <system_error>

#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/ui/help_window.h"
#include "listorel/companion/file_errors.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "platform/ui/qt_message_backend.h"
#include "platform/ui/modal_kept_shown.h"
#include "platform/ui/screen_fit.h"
#include "platform/ui/typed_text_guard.h"

namespace hy {
namespace {

constexpr int kRulershipRecord = 163;

std::vector<std::string>& RulershipRecords() {
  static std::vector<std::string> records;
  return records;
}

std::vector<std::string>& RulershipNames() {
  static std::vector<std::string> names;
  return names;
}

std::string& HelpFile() {
  static std::string file;
  return file;
}

std::unique_ptr<QLockFile>& InstanceLock() {
  static std::unique_ptr<QLockFile> lock;
  return lock;
}

// Goes through unsigned char because std::tolower is undefined for negative values, which the
// bytes of UTF-8 text can be where char is signed.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

constexpr std::uint32_t Rgb(int r, int g, int b) {
  return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) | (static_cast<std::uint32_t>(b) << 16);
}

// The order is that of ColourNames: an index found here names the colour there, so both lists must
// change together.
constexpr std::array<std::uint32_t, 16> kStandardColours = {
    Rgb(0, 0, 0),     Rgb(0, 0, 128),   Rgb(0, 128, 0),   Rgb(0, 128, 128), Rgb(128, 0, 0),   Rgb(128, 0, 128),
    Rgb(128, 128, 0), Rgb(192, 192, 192), Rgb(128, 128, 128), Rgb(0, 0, 255), Rgb(0, 255, 0), Rgb(0, 255, 255),
    Rgb(255, 0, 0),   Rgb(255, 0, 255), Rgb(255, 255, 0), Rgb(255, 255, 255)};

}  // namespace

// Returns 0 when the user declines a second copy and 1 when no main window came up; otherwise the
// event loop's result.
int Main(int argc, char** argv, const EditorStart& start) {
  QApplication app(argc, argv);
  // The application object takes the desktop's locale for the C library too; numbers in files are
  // read and written with a point whatever the desktop's decimal comma (the shown ones follow QLocale).
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName(QString::fromStdString(start.Title));
  // Comes before the steps that may show a box: the second-copy question and the report of a
  // missing rulership file both go through ShowMessage.
  SetMessageBackend(std::make_unique<QtMessageBackend>());
  InstallWindowFit();
  InstallWindowHandOver();
  InstallModalKeptShown();
  InstallTypedTextGuard();
  InitEditorGlobals(start.HelpPage);
  // With SingleInstance off the test stops at its first half, so no lock file is made. "Plattera"
  // gives the lock name "plattera.lock".
  if (start.SingleInstance && !ConfirmSingleInstance(start.Title, Lower(start.Title) + ".lock")) return 0;
  LoadRulershipSets();
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  QWidget* window = start.ShowMainWindow ? start.ShowMainWindow(arguments) : nullptr;
  if (!window) return 1;
  return QApplication::exec();
}

bool ConfirmSingleInstance(const std::string& title, const std::string& lock_name) {
  // Per user and per home, as the main program's hand-over: another user's copy is no reason to ask.
  const QString folder = QString::fromStdString(FolderRootPath(FolderRoot::kRuntime));
  QDir().mkpath(folder);
  auto lock = std::make_unique<QLockFile>(folder + "/" + QString::fromStdString(lock_name));
  // Zero turns off expiry by age. Qt would otherwise take a lock older than 30 seconds for a
  // leftover, while an editor holds its lock for hours.
  lock->setStaleLockTime(0);
  if (lock->tryLock(0)) {
    // QLockFile unlocks in its destructor, so the lock must move to the static; left in the local
    // variable it would be released on return.
    InstanceLock() = std::move(lock);
    return true;
  }
  const int answer = ShowEditorMessage("A copy of " + title + " is already running.\r\n\r\n"
                                       "Are you sure that you want to start another copy?",
                                       kMbYesNo | kMbIconQuestion, title);
  // A copy started with Yes runs without holding the lock.
  return answer == kIdYes;
}

void InitEditorGlobals(const std::string& help_page) {
  InitFolders(0);
  // A file the editor cannot open is reported in the editors' own form, also by the main program's
  // routines that they use.
  InstallCompanionOpenReport();
  // The main program's settings file ("Halcyra9.ini" of the Settings folder): the editors read the
  // user's colour files and other choices from its section "Halcyra".
  SetMainSettingsPathFromCommandLine("");
  HelpFile() = JoinFolderPath(FolderPath(kFolderProgram), "help/" + help_page);
}

const std::string& EditorHelpFile() { return HelpFile(); }

bool ShowEditorHelp(const std::string& title, const std::string& section) {
  const std::string& file = EditorHelpFile();
  if (!FileExists(file)) {
    ShowEditorMessage("The help page " + file + " is missing.", kMbIconExclamation, title);
    return false;
  }
  // The page name is the part after the last slash, and a section is added as an anchor:
  // ".../help/plattera.html" with section "grid" opens "plattera.html#grid".
  const std::string page = file.substr(file.find_last_of('/') + 1);
  SetHelpWindowNames(title + " Help", page);
  return ShowHelpWindow(section.empty() ? page : page + "#" + section) != nullptr;
}

// Entries 0 to 15 name the standard colours; entry 16, "Custom", matches the 16 that QBColorIndex
// returns for any other colour.
const std::array<std::string, 17>& ColourNames() {
  static const std::array<std::string, 17> names = {
      "Black", "Dark Blue", "Dark Green", "Dark Cyan", "Dark Red", "Dark Magenta", "Brown", "Light Grey", "Dark Grey",
      "Blue", "Green", "Cyan", "Red", "Magenta", "Yellow", "White", "Custom"};
  return names;
}

void LoadRulershipSets() {
  // Both lists are emptied before reading, so a second load does not append and a failed one
  // leaves no sets.
  RulershipNames().clear();
  RulershipRecords().clear();
  const std::string path = JoinFolderPath(FolderPath(kFolderSettings), "rulers2.fil");
  std::optional<std::string> bytes = ReadWholeFile(path);
  // Before the main program's first start has filled the Settings folder, the shipped copy serves.
  if (!bytes) bytes = ReadWholeFile(JoinFolderPath(DefaultUserFilesFolder(kFolderSettings), "rulers2.fil"));
  if (!bytes) {
    ShowEditorMessage(path, kMbOk, "Open Error");
    ShowFileError(53);
    return;
  }
  // The division drops an incomplete record at the end: 400 bytes give 2 records, and the last 74
  // bytes are ignored.
  const std::size_t count = bytes->size() / kRulershipRecord;
  for (std::size_t i = 0; i < count; ++i) {
    // Name and record are added in pairs, so one index serves both lists; set 1 is at index 0. The
    // name is the record's first 40 bytes without their padding.
    RulershipNames().push_back(TrimBlanks(bytes->substr(i * kRulershipRecord, 40)));
    RulershipRecords().push_back(bytes->substr(i * kRulershipRecord, kRulershipRecord));
  }
}

const std::vector<std::string>& RulershipSetTables() { return RulershipNames(); }
const std::vector<std::string>& RulershipSetRecords() { return RulershipRecords(); }

EditorCommandLine ParseEditorCommandLine(const std::vector<std::string>& arguments) {
  EditorCommandLine line;
  std::string file;
  for (const std::string& argument : arguments) {
    if (Lower(argument) == "/debug") {
      line.DebugSwitch = true;
      continue;
    }
    static const std::string kIndex = "/PageSizeIndex=";
    if (argument.rfind(kIndex, 0) == 0) {
      // Text that is no number counts as 0. Unlike "/debug", this switch is matched with its exact
      // case.
      line.PageSizeIndexSwitch = static_cast<int>(std::nearbyint(ParseLocaleNumber(TrimBlanks(argument.substr(kIndex.size())))));
      continue;
    }
    // A path given in several pieces (a caller that split it at its blanks) is joined again.
    if (!file.empty()) file += ' ';
    file += argument;
  }
  file = TrimBlanks(file);
  // The index is cleared only after the loop, because the file may come before or after the
  // switch.
  if (file.empty()) line.PageSizeIndexSwitch = 0;
  if (!file.empty() && file.front() == '"') {
    // Quotes are removed after joining, so a quoted path split at a blank loses both: "/work/a and
    // n.pag" become /work/a n.pag. A lone opening quote is dropped too.
    if (file.size() > 2 && file.back() == '"') {
      file = file.substr(1, file.size() - 2);
    } else {
      file.erase(0, 1);
    }
  }
  line.File = file;
  return line;
}

// The path keeps its case: on this system "MyPages" and "mypages" are two folders, and a caption
// in lower case would name the other one.
std::string ShortenPath(const std::string& path) {
  // The limit counts bytes. "/Data/Pages/abcd.pag1" has 21 and becomes "/Da.../abcd.pag1"; one
  // byte less and it would stay whole.
  if (path.size() < 21) return path;
  const std::size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos) return path;
  return path.substr(0, 3) + "..." + path.substr(slash);
}

int ShowEditorMessage(const std::string& prompt, int style, const std::string& title) {
  // Takes back one override cursor, such as an hourglass, so that the user can see where to click;
  // it is not set again afterwards. Without an application object there is no cursor to restore.
  if (QGuiApplication::instance()) QGuiApplication::restoreOverrideCursor();
  return ShowMessage(prompt, style, title);
}

bool PickColor(QWidget* parent, std::uint32_t& colour) {
  const QColor start(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
  const QColor chosen = QColorDialog::getColor(start, parent, "Select Color");
  // A cancelled dialog returns an invalid colour; the caller's value then stays as it was.
  if (!chosen.isValid()) return false;
  colour = Rgb(chosen.red(), chosen.green(), chosen.blue());
  return true;
}

// Compares the low 24 bits only. 0x0000FF is red, since red sits in the low byte, and gives 12;
// 0x123456 gives 16.
int QBColorIndex(std::uint32_t colour) {
  for (int i = 0; i < 16; ++i) {
    if (kStandardColours[static_cast<std::size_t>(i)] == (colour & 0xFFFFFF)) return i;
  }
  return 16;
}

std::uint32_t StandardColour(int index) {
  // An index outside 0 to 15, the 16 for "Custom" included, gives black.
  return index >= 0 && index < 16 ? kStandardColours[static_cast<std::size_t>(index)] : 0;
}

bool QuerySaveChanges(bool changed, const std::function<bool()>& save) {
  if (!changed) return false;
  const int answer = ShowEditorMessage("Changes have been made. Do you wish to save these changes?",
                                       kMbYesNoCancel | kMbIconExclamation, "Save Changes?");
  if (answer == kIdCancel) return true;
  if (answer == kIdNo) return false;
  // The result means "stop", so a successful save is turned into false. An empty `save` counts as
  // a save that did not happen.
  return !(save && save());
}

std::string FormatDegreesMinutes(double value) {
  // Adds half a minute before splitting, so that rounding carries into the degrees: 29.995 becomes
  // 30.0033 and shows 30°00´, where rounding the minutes alone would give 29°60´.
  const double v = value + 0.00833333;
  const int d = static_cast<int>(std::floor(v));
  const int m = static_cast<int>(std::floor((v - d) * 60.0));
  char minutes[8];
  std::snprintf(minutes, sizeof minutes, "%02d", std::clamp(m, 0, 59));
  return std::to_string(d) + "\xC2\xB0" + minutes + "\xC2\xB4";
}

double ParseLocaleNumber(const std::string& text) {
  std::string t = text;
  const QChar separator = QLocale::system().decimalPoint().at(0);
  if (separator != QChar('.')) {
    const char c = separator.toLatin1();
    // A point typed in a comma locale still works: "1,5" and "1.5" both read as 1.5. A separator
    // outside Latin-1 converts to 0 and is left alone.
    if (c != 0) std::replace(t.begin(), t.end(), c, '.');
  }
  // The leading number of the text; 0 when it starts with none. Read with "." whatever number
  // format the C library was given (the desktop's, where strtod would stop at the ".").
  const std::string trimmed = TrimBlanks(t);
  const char* first = trimmed.data();
  const char* last = first + trimmed.size();
  // std::from_chars accepts a minus sign but no plus sign, so "+3.25" would otherwise read as 0.
  if (first != last && *first == '+') ++first;
  double v = 0.0;
  const std::from_chars_result read = std::from_chars(first, last, v, std::chars_format::general);
  // from_chars also accepts "inf" and "nan"; the finite test turns them into 0, as happens to
  // numbers too large for a double.
  return read.ec != std::errc() || !std::isfinite(v) ? 0.0 : v;
}

std::string FormatUpToThreeDecimals(double value) {
  QString text = QLocale::system().toString(value, 'f', 3);
  const QChar separator = QLocale::system().decimalPoint().at(0);
  // Group separators must go, since ParseLocaleNumber would stop at one: "1,234.5" would be read
  // back as 1 in an English locale.
  text.remove(QLocale::system().groupSeparator());
  // Zeros are cut only behind a decimal separator, then the separator itself if nothing follows
  // it: "0.400" becomes "0.4" and "12.000" becomes "12".
  if (text.contains(separator)) {
    while (text.endsWith('0')) text.chop(1);
    if (text.endsWith(separator)) text.chop(1);
  }
  // A small negative value such as -0.0001 rounds to "-0.000" and arrives here as "-0".
  if (text == "-0") text = "0";
  return text.toStdString();
}

// Needs low <= high. A NaN fails both comparisons and comes back unchanged.
float ClampSingle(float x, float low, float high) { return x < low ? low : (x > high ? high : x); }

}  // namespace hy
