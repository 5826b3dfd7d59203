/*
 * Keeps numbered texts in an English table and an optional language table, both in one shared
 * state, and answers requests from whichever applies. A table file is read whole, converted to
 * UTF-8, cut into lines and unescaped. A loaded language table hides the English one completely;
 * the English table is read by the first lookup that needs it. The form functions add a caller's
 * base to the number in a control's tag and write the text into Qt properties by name. The shared
 * tables have no lock, so use from several threads needs ordering by the callers.
 */
#include "halcyra/foundation/resource_strings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <cctype>
#include <functional>

#include "halcyra/foundation/folder_table.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/folders.h"

namespace hy {
namespace {

constexpr std::size_t kMaxLanguageChars = 254;
// Bounds table files, tags and lookups alike. Checking it while digits are still being read also
// keeps the running totals from overflowing.
constexpr int kMaxStringNumber = 32767;

// The three language fields change together: they are filled after a successful load and emptied
// by FreeLanguageDLL. english_loaded records an attempt, not a success.
struct StringTables {
  std::map<int, std::string> english;
  bool english_loaded = false;
  std::map<int, std::string> language;
  bool language_loaded = false;
  std::string language_path;
};

StringTables& Tables() {
  static StringTables tables;
  return tables;
}

// The folder table's entry takes precedence and ProgramDataDir() serves when it is empty.
// "strings/" is appended directly, so either folder must end with a slash.
std::string StringsFolder() {
  const std::string& program = FolderPath(kFolderProgram);
  return (program.empty() ? ProgramDataDir() : program) + "strings/";
}

// One pass from left to right, so an escaped backslash followed by "n" gives a backslash and an n,
// not a line break. An unknown escape, or a backslash at the very end, stays as written.
std::string Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      const char next = text[i + 1];
      if (next == 'n') { out += '\n'; ++i; continue; }
      if (next == 't') { out += '\t'; ++i; continue; }
      if (next == '\\') { out += '\\'; ++i; continue; }
    }
    out += text[i];
  }
  return out;
}

// Splits at "|" into at most 10 parts; a "|" at the very end starts no empty part.
std::vector<std::string> SplitParts(const std::string& s) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // The tenth part ends at its own bar and whatever follows is dropped: of eleven parts, part 10
  // is just the tenth.
  while (parts.size() < 10) {
    const auto bar = s.find('|', start);
    if (bar == std::string::npos) {
      if (start < s.size() || parts.empty()) parts.push_back(s.substr(start));
      break;
    }
    parts.push_back(s.substr(start, bar - start));
    start = bar + 1;
    if (start == s.size()) break;
  }
  return parts;
}

// Caption and tool-tip parts of a control text (tool tip: between the first and second "|").
void SplitCaption(const std::string& s, std::string& caption, std::string& tip) {
  // The text must hold a "|". Without one, bar + 1 wraps round to 0 and the tool tip would become
  // the whole text, so both callers test for the bar first. "Box|Box tip|ignored" gives "Box" and
  // "Box tip".
  const auto bar = s.find('|');
  caption = s.substr(0, bar);
  const auto rest = s.substr(bar + 1);
  tip = rest.substr(0, rest.find('|'));
}

// The positive whole number a tag begins with, or 0.
int TagNumber(const QObject* object) {
  const QVariant tag = object->property("tag");
  if (!tag.isValid()) return 0;
  const std::string text = tag.toString().trimmed().toStdString();
  long long n = 0;
  std::size_t i = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    n = n * 10 + (text[i] - '0');
    // Leaving at the first total above the limit keeps n small however long the digits run. "14
    // trailing text" gives 14, while "abc" and "0" both give 0, which callers take as no number.
    if (n > kMaxStringNumber) return 0;
  }
  return i == 0 ? 0 : static_cast<int>(n);
}

// Sees declared properties only; a dynamic one, made by setProperty on an undeclared name, is not
// found here.
bool HasProperty(const QObject* object, const char* name) {
  return object->metaObject()->indexOfProperty(name) >= 0;
}

// The property that holds an object's caption, or nullptr when it has none. Text boxes and lists
// hold data in "text", not a caption.
const char* CaptionProperty(const QObject* object, bool is_window) {
  if (is_window) return "windowTitle";
  if (object->inherits("QLineEdit") || object->inherits("QTextEdit") || object->inherits("QPlainTextEdit") ||
      object->inherits("QComboBox") || object->inherits("QAbstractSpinBox")) {
    return nullptr;
  }
  if (HasProperty(object, "title")) return "title";
  if (HasProperty(object, "text")) return "text";
  // Every QWidget declares "windowTitle", so it is tried last; asked earlier it would win over the
  // visible text of buttons and labels.
  if (HasProperty(object, "windowTitle")) return "windowTitle";
  return nullptr;
}

void SetCaption(QObject* object, const char* property, const std::string& text) {
  if (property) object->setProperty(property, QString::fromStdString(text));
}

void SetToolTip(QObject* object, const std::string& text) {
  if (HasProperty(object, "toolTip")) object->setProperty("toolTip", QString::fromStdString(text));
}

// The running program is the main program (not one of its companions).
bool IsMainProgram() {
  const QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
  return name.compare("halcyra", Qt::CaseInsensitive) == 0;
}

// A slash or a dot fails, which keeps the joined file name inside one folder. An empty text
// passes, so a prefix may be left out.
bool IsSafeNamePart(const std::string& s) {
  for (char c : s) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
  }
  return true;
}

}  // namespace

bool LoadStringTableFile(const std::string& path, std::map<int, std::string>& out) {
  // Cleared before the read, so a failed load leaves an empty table rather than the previous
  // content.
  out.clear();
  const auto bytes = ReadWholeFile(path);
  if (!bytes) return false;
  const std::string text = Cp1252ToUtf8(*bytes);
  std::size_t start = 0;
  while (start < text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    std::size_t i = 0;
    long long number = 0;
    // Reading stops once the number passes the limit, so a long run of digits cannot overflow; the
    // test after the loop then drops the line.
    while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])) && number <= kMaxStringNumber) {
      number = number * 10 + (line[i] - '0');
      ++i;
    }
    // A line needs digits, then a tab or a blank: "bad line" fails with i at 0, and a bare "20"
    // fails because nothing follows the number.
    if (i == 0 || i >= line.size() || (line[i] != '\t' && line[i] != ' ') || number > kMaxStringNumber) continue;
    // Exactly one separator is skipped; further blanks belong to the text.
    out.emplace(static_cast<int>(number), Unescape(line.substr(i + 1)));  // first definition wins
  }
  return true;
}

bool LoadEnglishStrings() {
  StringTables& t = Tables();
  // Set before the read, so a missing file is tried once and not again at every lookup. A direct
  // call still reads the file anew.
  t.english_loaded = true;
  return LoadStringTableFile(MatchFileNameNoCase(StringsFolder() + "english.txt"), t.english);
}

bool LoadLanguageDLL(int mode, const std::string& language, const std::string& prefix) {
  // The old language table goes first, so every false return below leaves lookups on the English
  // table.
  FreeLanguageDLL();
  if (mode == 1) return false;
  std::string code;
  // A mode other than 0, 1 or 2 leaves the code empty, and the file looked for is then just the
  // prefix plus ".txt".
  if (mode == 0) {
    code = LocaleLanguageCode();
  } else if (mode == 2) {
    code = language;
  }
  // The name only ever selects a file of the strings folder.
  if (!IsSafeNamePart(code) || !IsSafeNamePart(prefix)) return false;
  const std::string path = MatchFileNameNoCase(StringsFolder() + prefix + code + ".txt");
  // Filled apart from the shared state, which changes only when the file was readable and held at
  // least one usable line.
  std::map<int, std::string> table;
  if (!LoadStringTableFile(path, table) || table.empty()) {
    // A companion without a language file shows the main program's own table.
    if (prefix == "HY5" && !IsMainProgram()) LoadEnglishStrings();
    return false;
  }
  StringTables& t = Tables();
  t.language = std::move(table);
  t.language_loaded = true;
  t.language_path = path;
  return true;
}

void FreeLanguageDLL() {
  StringTables& t = Tables();
  t.language.clear();
  t.language_loaded = false;
  t.language_path.clear();
}

bool LanguageLoaded() { return Tables().language_loaded; }

std::string LanguageFilePath() { return Tables().language_path; }

std::string GetResString(int base, int id) {
  if (base == 0) return "ID: 0 " + std::to_string(id);
  const auto bad = [&] { return "Bad Res Request: " + std::to_string(base) + " " + std::to_string(id); };
  // Added in a wider type so that two large int values cannot overflow before the range check.
  const long long number = static_cast<long long>(base) + id;
  if (number < 0 || number > kMaxStringNumber) return bad();
  StringTables& t = Tables();
  // Once a language is loaded the English table is not consulted, even for a number the language
  // file lacks.
  if (t.language_loaded) {
    const auto it = t.language.find(static_cast<int>(number));
    return it == t.language.end() ? std::string() : Utf8Left(it->second, kMaxLanguageChars);
  }
  if (!t.english_loaded) LoadEnglishStrings();
  const auto it = t.english.find(static_cast<int>(number));
  return it == t.english.end() ? bad() : it->second;
}

std::string GetResStringPart(int base, int id, int part) {
  const std::string s = GetResString(base, id);
  // Without a bar the part number plays no role: even part 0 or 11 returns the whole string.
  if (s.find('|') == std::string::npos || part < 0) return s;
  if (part == 0 || part > 10) return {};
  const auto parts = SplitParts(s);
  return part <= static_cast<int>(parts.size()) ? parts[static_cast<std::size_t>(part - 1)] : std::string();
}

void SetCaptionFromRes(QObject* control, int base, int id) {
  if (control == nullptr) return;
  const std::string s = GetResString(base, id);
  const char* property = CaptionProperty(control, false);
  if (s.find('|') == std::string::npos) {
    SetCaption(control, property, s);
    return;
  }
  std::string caption, tip;
  SplitCaption(s, caption, tip);
  // Empty parts leave the control as it is, unlike in LocalizeForm. A text without a bar is set
  // even when empty.
  if (!caption.empty()) SetCaption(control, property, caption);
  if (!tip.empty()) SetToolTip(control, tip);
}

void LocalizeForm(QObject* window, int base) {
  if (window == nullptr) return;
  if (const int n = TagNumber(window); n > 0) SetCaption(window, "windowTitle", GetResString(base, n));
  // The window's own controls only: a dialog parented to this window has its own base and tags.
  QList<QObject*> controls;
  // The walk finishes before any text is set, so effects of a property change cannot disturb a
  // child list being iterated. It is a std::function because it calls itself.
  const std::function<void(QObject*)> collect = [&](QObject* parent) {
    for (QObject* child : parent->children()) {
      // Skipping the child also skips everything below it. The widget test comes first because
      // children may be plain QObjects, for which the cast would be invalid.
      if (child->isWidgetType() && static_cast<QWidget*>(child)->isWindow()) continue;
      controls.append(child);
      collect(child);
    }
  };
  collect(window);
  for (QObject* control : controls) {
    const int t = TagNumber(control);
    if (t <= 0) continue;
    const std::string s = GetResString(base, t);
    const char* property = CaptionProperty(control, false);
    if (s.find('|') == std::string::npos) {
      SetCaption(control, property, s);
      continue;
    }
    std::string caption, tip;
    SplitCaption(s, caption, tip);
    // Both parts are written even when empty: "Caption|" clears an old tool tip and "|Only a tip"
    // blanks the caption.
    SetCaption(control, property, caption);
    SetToolTip(control, tip);
  }
}

void FillArrayFromRes(int base, std::vector<std::string>& values, int count) {
  const int size = static_cast<int>(values.size());
  if (count == 0) count = size;
  // String numbers start at 1 and elements at 0: with base 440, element 0 receives string 441.
  // Elements past count keep their content.
  for (int i = 1; i <= count && i <= size; ++i) values[static_cast<std::size_t>(i - 1)] = GetResString(base, i);
}

std::string LocaleLanguageCode() {
  std::string code = GetLocaleString(3).substr(0, 2);
  for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return code;
}

std::string GetLocaleString(int item) {
  const QLocale locale = QLocale::system();
  switch (item) {
    case 3: {
      // Language letters and the first letter of the country, as "ENU" or "DED".
      QString name = locale.name();  // "de_DE"
      if (name.size() < 2 || name == "C") name = "en_US";  // the untranslated locale is English
      QString code = name.left(2).toUpper();
      const qsizetype underscore = name.indexOf('_');
      // "de_DE" gives "DE" plus "D", so "DED". A locale name without an underscore yields two
      // letters only.
      if (underscore >= 0 && underscore + 1 < name.size()) code += name.at(underscore + 1).toUpper();
      return code.toStdString();
    }
    case 33: {
      const QString format = locale.dateFormat(QLocale::ShortFormat);
      const qsizetype d = format.indexOf('d');
      const qsizetype m = format.indexOf('M');
      const qsizetype y = format.indexOf('y');
      // A letter that is missing has position -1 and counts as not coming first. "yyyy-MM-dd"
      // gives 2, "M/d/yy" gives 0, and "dd.MM.yy" falls through to 1.
      if (y >= 0 && (d < 0 || y < d) && (m < 0 || y < m)) return "2";
      if (m >= 0 && (d < 0 || m < d)) return "0";
      return "1";
    }
    case 35:
      // The search minds case: "HH:mm" gives 1 and "h:mm AP" gives 0.
      return locale.timeFormat(QLocale::ShortFormat).contains('H') ? "1" : "0";
    default:
      return {};
  }
}

// A fresh object also resets the flags; clearing only the maps would leave english_loaded set and
// the file would not be read again.
void ResetResourceStrings() { Tables() = StringTables(); }

}  // namespace hy
