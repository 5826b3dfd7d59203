/*
 * Keeps the program's settings in one record in memory: reads them from a settings file, passes
 * them on to the modules that use them, and writes them back. A single table built from
 * HY_MAIN_SETTINGS ties keys to record fields, default texts and range rules; building the
 * defaults, reading and writing all walk it in the same order. ReadSettings fills the record,
 * repairs what the table's rules cannot express, publishes the values and then calls the
 * listeners. ApplySettings does the publishing and calling alone, for values changed in memory.
 * The record is created with its defaults on first use.
 */
#include "halcyra/program/main_settings.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <memory>
#include <limits>
#include <map>
#include <set>
#include <variant>

#include "halcyra/program/program_tables.h"
#include "halcyra/aspects/aspect_manager.h"
#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/calc/stations.h"
#include "halcyra/calc/void_of_course.h"
#include "halcyra/calc/zodiac.h"
#include "halcyra/chartfiles/save_calculated_chart.h"
#include "halcyra/entry/atlas_binding.h"
#include "halcyra/entry/place_file.h"
#include "halcyra/entry/remembered_places.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/degree_math.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/system_services.h"
#include "halcyra/foundation/text_utils.h"
#include "platform/folders.h"
#include "platform/profile.h"

namespace hy {
namespace {

// The general template has no body, so a table row with a field type other than these four stops
// the build instead of getting a wrong code.
template <class T> struct TypeCode;
template <> struct TypeCode<SettingText> { static constexpr char value = 'T'; };
template <> struct TypeCode<SettingFlag> { static constexpr char value = 'F'; };
template <> struct TypeCode<SettingInt> { static constexpr char value = 'I'; };
template <> struct TypeCode<SettingReal> { static constexpr char value = 'R'; };

using Member = std::variant<SettingText MainSettingsRecord::*, SettingFlag MainSettingsRecord::*,
                            SettingInt MainSettingsRecord::*, SettingReal MainSettingsRecord::*>;

// The member pointer's type decides how a value is converted: the std::visit calls below test for
// string, bool and int, and treat what remains as a real number.
struct Binding {
  SettingDef def;
  Member member;
};

// The order of the rows matters. A default of the form "@Key" can only take the value of a row
// that stands earlier in the same section, and the numbered keys are read and written when their
// neighbouring row comes up.
const std::vector<Binding>& Bindings() {
  static const std::vector<Binding> bindings = {
#define HY_SETTING_BINDING(section, field, key, type, def, rule, lo, hi, form)                              \
  Binding{SettingDef{section, key, TypeCode<type>::value, def, SettingRule::rule, double(lo), double(hi), \
                     SettingForm::form},                                                                     \
          Member(&MainSettingsRecord::field)},
      HY_MAIN_SETTINGS(HY_SETTING_BINDING)
#undef HY_SETTING_BINDING
  };
  return bindings;
}

// Index 0 is the default of the key numbered 1. The fifth entry has to keep the extension wh5,
// because ReadSettings puts this same name in when the file gives another kind there.
const char* const kWheelDefaults[7] = {"uni2.wh1", "bi2.wh2", "tri2.wh3", "quad1.wh4",
                                       "quin1.wh5", "uni2.wh1", "uni2.wh1"};
const char* const kDialDefaults[7] = {"dial90b.di1", "dial90.di2", "dial90.di3", "dial90.di4",
                                      "dial90.di5", "dial90b.di1", "dial90b.di1"};
const char* const kInterpDefaults[12] = {"standard", "progress", "SolReturn", "standard", "standard", "synastry",
                                         "transits", "progress", "progress", "calendar", "firdaria", "midpoints"};

// The list lives inside the function so that it exists on the first call, even if that call comes
// from the initialisation of a static object elsewhere.
std::vector<void (*)()>& Listeners() {
  static std::vector<void (*)()> listeners;
  return listeners;
}

// The settings file read once into memory; keys are looked up with the file's own rules.
class SettingsReader {
 public:
  explicit SettingsReader(const std::string& path) : doc_(ProfileDocument::Load(MatchFileNameNoCase(path))) {}

  // Only a missing key gives the default. A key that is present but blank gives an empty text, so
  // a user can clear a setting; a value read is trimmed and then cut to 254 bytes.
  std::string Text(const std::string& section, const std::string& key, const std::string& def) const {
    auto value = doc_.Get(section, key);
    if (!value) return def;
    std::string text = TrimBlanks(*value);
    if (text.size() > 254) text.resize(254);
    return text;
  }
  // A missing key gives the default; a present key that is no number reads as 0.
  double Number(const std::string& section, const std::string& key, const std::string& def) const {
    auto value = doc_.Get(section, key);
    if (!value) return ParseProfileNumber(def).value_or(0.0);
    return ParseProfileNumber(*value).value_or(0.0);
  }

 private:
  ProfileDocument doc_;
};

std::string NumberText(double v) { return FormatProfileNumber(v); }

// The six compliments lines as read: when none has a text (no keys, or all six written empty) the
// maker's credit stands in their place; one line of the user's own keeps the others as written.
void ReadComplimentsLines(const SettingsReader& in, MainSettingsRecord& s) {
  bool any = false;
  for (int i = 0; i < 6; ++i) {
    s.Compliments[i] = in.Text(kSecProduct, "Compliments" + std::to_string(i + 1), "");
    any = any || !s.Compliments[i].empty();
  }
  if (!any) s.Compliments = DefaultComplimentsLines();
}

// Works out a default written as "@Name"; the name starts after the "@". A few names are computed
// or taken from the record as it stands, the others are looked up in the same section among the
// values handled so far. With the year 2030, "@DefCentury" gives "1938". A name not met yet gives
// an empty text.
std::string ResolveSpecialDefault(const SettingDef& def, const MainSettingsRecord& s,
                                  const std::map<std::string, std::string>& read_now) {
  const std::string name = def.default_text + 1;
  if (name == "DefCentury") return std::to_string(QDate::currentDate().year() - 92);
  if (name == "MainBackGraphicFile") return FolderPath(kFolderProgram) + "HY9Back.jpg";
  if (name == "ScreenFont") return s.ScreenFont;
  // A file without the key keeps the colour in use (a restore must not repaint the window white).
  if (name == "BackColor") return std::to_string(s.BackColor);
  auto it = read_now.find(std::string(def.section) + "|" + name);
  return it == read_now.end() ? std::string() : it->second;
}

// Rounds to the nearest integer, halves away from zero: 2.5 gives 3 and -2.5 gives -3. The range
// test comes first because converting a number that does not fit has no defined result; the
// fallback is not tested, so it must fit itself.
int ToInt(double v, double fallback) {
  // A number that no 32-bit integer holds is treated like any value outside its range.
  if (!std::isfinite(v) || v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min()) {
    v = fallback;
  }
  return static_cast<int>(std::lround(v));
}

// With the bounds 0 and 10, a value of 12 becomes 0 under kLimit, 10 under kClamp and 10 under
// kMax; a value of -3 becomes 0, 0 and stays -3. So kLimit treats a value outside as damaged and
// does not move it to the nearer bound. Rows with another rule pass unchanged, and some of those
// are repaired at the end of ReadSettings.
double ApplyRule(const SettingDef& def, double v) {
  switch (def.rule) {
    case SettingRule::kLimit: return v >= def.lo && v <= def.hi ? v : def.lo;
    case SettingRule::kClamp: return v < def.lo ? def.lo : (v > def.hi ? def.hi : v);
    case SettingRule::kMax: return v > def.hi ? def.hi : v;
    default: return v;
  }
}

// Copies the record into the state the other modules work from; nothing flows back here. A change
// to the record therefore has no effect on them until ReadSettings or ApplySettings comes through
// this function.
void PublishSettings(const MainSettingsRecord& s) {
  CalcSettings& c = CalcOptions();
  c.GeocentricLatitude = s.Geocentric;
  c.TrueNodeFlag = s.TrueNode;
  c.ParallaxMoonFlag = s.Parallax;
  c.UseTrueObliquity = s.UseTrueObliquity;
  c.TrueBlackMoon = s.TrueBlackMoon;
  c.VulcanCalc = s.VulcanCalc;
  c.MCAlwaysAbove = s.MCAlwaysAbove;
  c.DayPartOnly = s.DayPartOnly;
  c.Ayanamsa = s.Ayanamsa;
  c.UserSVP = s.UserSVP;
  c.UserProgRate = s.UserProgRate;
  c.RADecMPMethod = s.RADecMPMethod;
  c.HighlightOOBPoints = s.HighlightOOBPoints;
  c.HighlightOOBColor = static_cast<std::uint32_t>(s.HighlightOOBColor);
  c.AlwaysShowAsc = s.AlwaysShowAsc;
  c.AlwaysShowMC = s.AlwaysShowMC;
  VoidOfCourseType() = std::clamp(s.VoidOfCourseType, 0, 2);
  SoundOption() = s.Sound;
  Rounding() = s.Rounding;
  // Limited before the narrowing cast, here and for the year range below: 40000 in YearRange0
  // becomes 32767, where the bare cast would turn it into -25536.
  DefCentury() = static_cast<std::int16_t>(std::clamp(s.DefCentury, 1, 9999));
  UseDefault() = s.UseDefault;
  YearRange0() = static_cast<std::int16_t>(std::clamp(s.YearRange0, -32768, 32767));
  YearRange1() = static_cast<std::int16_t>(std::clamp(s.YearRange1, -32768, 32767));
  ShowOverride() = s.ShowOverride;
  Superimposition().Mode = s.SuperType;
  Superimposition().FirstPoint = s.SuperPoint;
  Superimposition().SecondPoint = s.SuperPoint2;
  DriverSettings& d = DriverOptions();
  // The house systems count from 1 here, one more than the number in the settings file.
  d.HouseSystem = s.HouseSystem;
  d.HouseSystemSid = s.HouseSystemSid;
  d.SidAyanamsa = s.SidAyanamsa;
  d.Coords = s.Coords;
  d.AutoSave = s.AutoSave;
  CurrentPlaceFile().file_name = s.PlaceFileName;
  ChartSaveState& saving = ChartSaving();
  saving.ChartFileName = s.ChartFileName;
  saving.ChartFileExt = s.ChartFileExt;
  saving.OverrideZodiac = s.OverrideZodiac;
  saving.OverrideCoords = s.OverrideCoords;
  saving.OverrideHouses = s.OverrideHouses;
  d.UseRadixPoint = s.UseRadixPoint;
  // The point selections are read by name; the names reach them here and the files are loaded by
  // whoever listens to the settings (start-up registers the loader).
  PointSelectionState& points = PointSelections();
  points.PointFileName = s.PointFileName;
  points.AspPntFileName = s.AspPntFileName;
  points.WheelTransitFileName = s.WheelTransitFileName;
  points.UDPFileName = s.UDPFileName;
  StationSettings& stations = StationOptions();
  stations.Method = s.StationMethod;
  stations.TimeOrbDays = s.StationTimeOrbDays;
  stations.AngleOrbDegs = s.StationAngleOrbDegs;
  stations.MinAbsDailyRate = s.StationMinAbsDailyRate;
  stations.RatioOfAvgSpeed = s.StationRatioOfAvgSpeed;
  // Has to follow the five assignments above, since it limits the values just copied.
  LimitStationSettings(stations);
  // Start-up opens the atlas with these and turns UseAtlas off when it is not ready.
  AtlasBinding().UseEmbeddedAtlas = s.EmbeddedAtlas;
  AtlasBinding().UseAtlas = s.UseAtlas;
  // The place comes from its own store and not from the record, which is why ReadSettings loads
  // the default place before it publishes.
  const PlaceRecord& place = DefaultPlace();
  d.DefaultPlace = ChartPlace{place.Place, place.Country, place.Longitude, place.Latitude};
  BackgroundColour() = static_cast<std::uint32_t>(s.BackColor);
  SetContrastColour();
  ParsePlanetOrder(s.PlanetOrder);
}

// Builds a record from the table's defaults alone, with no file. The range rules are not applied,
// so a default text in the table must itself lie within its row's range.
MainSettingsRecord DefaultRecord() {
  MainSettingsRecord s;
  s.BackColor = 16777215;  // white until a settings file says otherwise
  std::map<std::string, std::string> values;
  for (const Binding& b : Bindings()) {
    std::string text = b.def.default_text;
    if (!text.empty() && text[0] == '@') text = ResolveSpecialDefault(b.def, s, values);
    // Kept as text so that a later row with an "@Key" default can take it over.
    values[std::string(b.def.section) + "|" + b.def.key] = text;
    std::visit(
        [&](auto member) {
          using T = std::remove_cvref_t<decltype(s.*member)>;
          if constexpr (std::is_same_v<T, std::string>) {
            s.*member = text;
          } else if constexpr (std::is_same_v<T, bool>) {
            s.*member = ParseProfileNumber(text).value_or(0.0) != 0.0;
          } else if constexpr (std::is_same_v<T, int>) {
            s.*member = ToInt(ParseProfileNumber(text).value_or(0.0), 0.0);
          } else {
            s.*member = ParseProfileNumber(text).value_or(0.0);
          }
        },
        b.member);
  }
  // The table's defaults count house systems from 0 as the file does, the record from 1;
  // ReadSettings makes the same shift.
  s.HouseSystem += 1;
  s.HouseSystemSid += 1;
  for (int i = 0; i < 12; ++i) s.InterpFile[i] = kInterpDefaults[i];
  for (int i = 0; i < 7; ++i) {
    s.WheelFile[i] = kWheelDefaults[i];
    s.DialFile[i] = kDialDefaults[i];
  }
  // Copies the shipped page names as they are at this moment. If they are filled in only after the
  // record is made, the entries stay empty and ViewMenuPage falls back to the list itself.
  for (int i = 0; i < 10; ++i) s.ViewMenuPages[i] = ViewPageFiles()[i];
  const std::array<std::string, 6> credit = DefaultComplimentsLines();
  for (int i = 0; i < 6; ++i) s.Compliments[i] = credit[static_cast<std::size_t>(i)];
  s.UseTrueObliquity = true;  // see the reading of "UseTrueObliquity"
  return s;
}

std::unique_ptr<MainSettingsRecord>& Holder() {
  static std::unique_ptr<MainSettingsRecord> record;
  return record;
}

// Settings that name a file inside one of the program's folders. Such a name is a bare name: one
// that would leave its folder ("../../x", "/tmp/x") takes the default instead.
bool NamesAFileInAFolder(const SettingDef& d) {
  static const std::set<std::string> kNames = {"AspectStarName", "AspectAstName", "AspectPartName",
                                                "ChartFileExt", "ChineseMansions"};
  const std::string key = d.key;
  if (std::string(d.section) != kSecProduct) return false;
  // The length test asks for something in front of the ending: "PointFileName" counts, a key that
  // is just "FileName" does not.
  return kNames.count(key) > 0 || (key.size() > 8 && key.compare(key.size() - 8, 8, "FileName") == 0);
}

bool IsBareFileName(const std::string& name) {
  const std::string t = TrimBlanks(name);
  // An empty name passes, so a file setting that was left blank stays blank. The comparison with
  // the dot names uses the trimmed text, so blanks around ".." do not hide it.
  return t != "." && t != ".." && name.find('/') == std::string::npos && name.find('\\') == std::string::npos;
}

// A relative folder in the settings is taken from the user-files folder, never the working directory.
std::string FolderFromSettings(const std::string& path) {
  // An empty path is returned as it is, and the callers take that as no folder given. The
  // user-files folder is joined on without a separator, so its path has to end in one.
  if (path.empty() || path[0] == '/') return path;
  return FolderPath(kFolderUserFiles) + path;
}

}  // namespace

std::array<std::string, 10>& ViewPageFiles() {
  static std::array<std::string, 10> files;
  return files;
}

// The reference stays valid until ResetMainSettings; ReadSettings changes the record in place and
// does not replace it.
MainSettingsRecord& MainSettings() {
  if (!Holder()) Holder() = std::make_unique<MainSettingsRecord>(DefaultRecord());
  return *Holder();
}

// References obtained from MainSettings before this call must not be used afterwards. The next
// call builds a record from the defaults; values already published to other modules and the
// registered listeners stay as they are.
void ResetMainSettings() { Holder().reset(); }

const std::vector<SettingDef>& MainSettingDefs() {
  static const std::vector<SettingDef> defs = [] {
    std::vector<SettingDef> out;
    for (const Binding& b : Bindings()) out.push_back(b.def);
    return out;
  }();
  return defs;
}

// Goes to the file directly, past the record, the table's default and its range rule, so the
// caller gets the text as ReadIniString returns it.
std::string ReadMainSetting(const std::string& key, const std::string& default_value, const std::string& file) {
  return ReadIniString(kSecProduct, key, default_value, file);
}

// A listener registered twice is still called once per change. Listeners run in the order of
// registration, and registering does not call them. One that is running must not register another,
// because the loops that call them are walking this same vector.
void AddSettingsListener(void (*listener)()) {
  for (auto* l : Listeners()) {
    if (l == listener) return;
  }
  Listeners().push_back(listener);
}

// Puts a blank where a minus sign would stand and drops the zero before a decimal point: 3 gives "
// 3", -1 gives "-1", and a 0.5 formatted as "0.5" gives ".5" after the blank. A plain "0" is too
// short for the test and keeps its digit.
std::string SignFormNumber(double value) {
  std::string text = FormatProfileNumber(std::fabs(value));
  if (text.size() > 1 && text[0] == '0' && text[1] == '.') text.erase(0, 1);
  return (value < 0 ? "-" : " ") + text;
}

// Each table row is read, checked and stored in turn, then come the repairs that involve more than
// one rule or setting. A key the file lacks goes back to its default and does not keep the value
// in memory, apart from the special defaults that refer to the record. The steps at the end have a
// fixed order: default place, publishing, listeners.
void ReadSettings(const std::string& file) {
  const std::string path = ResolveSettingsFile(file);
  SettingsReader in(path);
  MainSettingsRecord& s = MainSettings();
  std::map<std::string, std::string> read_now;  // section|key -> value read, for "@Key" defaults

  for (const Binding& b : Bindings()) {
    const SettingDef& d = b.def;
    std::string def = d.default_text;
    if (!def.empty() && def[0] == '@') def = ResolveSpecialDefault(d, s, read_now);
    std::string shown;
    std::visit(
        [&](auto member) {
          using T = std::remove_cvref_t<decltype(s.*member)>;
          if constexpr (std::is_same_v<T, std::string>) {
            s.*member = in.Text(d.section, d.key, def);
            // A name that would leave its folder gives way to the default, and if the default is
            // not a bare name either, to an empty text.
            if (NamesAFileInAFolder(d) && !IsBareFileName(s.*member)) s.*member = IsBareFileName(def) ? def : "";
            shown = s.*member;
          } else if constexpr (std::is_same_v<T, bool>) {
            const double v = in.Number(d.section, d.key, def);
            s.*member = v != 0.0;
            shown = s.*member ? "-1" : "0";
          } else if constexpr (std::is_same_v<T, int>) {
            // The fallback for a number beyond the integer range matches the row's rule: the lower
            // bound under kLimit, the default otherwise.
            const double fallback = d.rule == SettingRule::kLimit ? d.lo : ParseProfileNumber(def).value_or(0.0);
            double v = in.Number(d.section, d.key, def);
            // Tested before the rule is applied, so an absurd number is not mistaken for a large
            // one. Under kClamp with an upper bound of 10, a 12 becomes 10, but 3000000000 becomes
            // the default.
            if (!std::isfinite(v) || std::fabs(v) > 2147483647.0) v = fallback;
            s.*member = ToInt(ApplyRule(d, v), fallback);
            shown = std::to_string(s.*member);
          } else {
            s.*member = ApplyRule(d, in.Number(d.section, d.key, def));
            shown = NumberText(s.*member);
          }
        },
        b.member);
    // Stored after the repair, so an "@Key" default further down inherits the value in use and not
    // the damaged text from the file.
    read_now[std::string(d.section) + "|" + d.key] = shown;

    // Numbered keys are read where the file's order has them.
    const std::string key = d.key;
    // These keys serve as anchors for the numbered groups, and WriteSettings tests for the same
    // names. Renaming or removing such a row in the table would silently drop its group from
    // reading and writing.
    if (key == "UDPFileName") {
      for (int i = 0; i < 12; ++i) {
        s.InterpFile[i] = in.Text(kSecProduct, "InterpFile" + std::to_string(i + 1), kInterpDefaults[i]);
        if (!IsBareFileName(s.InterpFile[i])) s.InterpFile[i] = kInterpDefaults[i];
      }
    } else if (key == "PartsFileName") {
      for (int i = 0; i < 7; ++i) {
        // Any folder in front of the name is dropped here, where the interpretation files above
        // take their default instead.
        s.WheelFile[i] = FileNamePart(in.Text(kSecProduct, "WheelFile" + std::to_string(i + 1), kWheelDefaults[i]));
        s.DialFile[i] = FileNamePart(in.Text(kSecProduct, "DialFile" + std::to_string(i + 1), kDialDefaults[i]));
      }
      if (ExtensionPart(s.WheelFile[4]) != "wh5") s.WheelFile[4] = "quin1.wh5";
    } else if (key == "OverrideCoords") {
      for (int i = 0; i < 10; ++i) {
        s.ViewMenuPages[i] = in.Text(kSecProduct, "ViewMenu" + std::to_string(i), ViewPageFiles()[i]);
      }
    } else if (key == "UseTrueObliquity") {
      // The houses use the true sidereal time, so they take the true obliquity too unless the file
      // asks for the mean one: mixing the two models moves the Ascendant by seconds of arc.
      s.UseTrueObliquity = in.Number(kSecProduct, "UseTrueObliquity", "-1") != 0.0;
      // Replaces the entry made from the table's own default, since a missing key counts as on
      // here.
      read_now[std::string(d.section) + "|" + d.key] = s.UseTrueObliquity ? "-1" : "0";
    } else if (key == "DoCompliments") {
      ReadComplimentsLines(in, s);
    } else if (key == "NumAbsOrbs" && std::string(d.section) == kSecHighlight) {
      // Repaired before it sizes the tables: a damaged count would otherwise ask for gigabytes.
      if (s.NumAbsOrbs < 0 || s.NumAbsOrbs > 255) s.NumAbsOrbs = 0;
      // A count of 0 leaves both tables as they were. Otherwise they are sized before the loop
      // indexes them, and the file's numbering from 1 is shifted: "MaxOrb1" fills index 0.
      if (s.NumAbsOrbs > 0) {
        s.HighlightMaxOrb.assign(static_cast<std::size_t>(s.NumAbsOrbs), 1.0);
        s.HighlightStepMultiplier.assign(static_cast<std::size_t>(s.NumAbsOrbs), 1);
        for (int i = 0; i < s.NumAbsOrbs; ++i) {
          const std::string n = std::to_string(i + 1);
          s.HighlightMaxOrb[i] = in.Number(kSecHighlight, "MaxOrb" + n, "1");
          s.HighlightStepMultiplier[i] = ToInt(in.Number(kSecHighlight, "Multiplier" + n, "1"), 1);
        }
      }
    }
  }

  // Repairs the table marks as custom.
  if (const std::string charts = FolderFromSettings(s.ChartDataPath); !charts.empty() && FolderExists(charts)) {
    // Only a folder that exists replaces the one in force; with a path that cannot be found the
    // program goes on using the folder it had.
    SetFolderPath(kFolderCharts, JoinFolderPath(charts, "/"));
  }
  if (const std::string images = FolderFromSettings(s.SavedImagePath); !images.empty() && FolderExists(images)) {
    SetFolderPath(kFolderReports, JoinFolderPath(images, "/"));
  }
  // The file's 0 to 31 becomes 1 to 32 in the record. The shift is right only because the loop
  // above has just stored the file's number again; repeated on a record already shifted, it would
  // move to another house system.
  s.HouseSystem = LimitToRange(s.HouseSystem, 0, 31) + 1;
  s.HouseSystemSid = LimitToRange(s.HouseSystemSid, 0, 31) + 1;
  if (!IsSiderealZodiac(s.SidAyanamsa)) s.SidAyanamsa = 3;
  if (s.WordProcessor.empty()) s.UseDefaultWP = true;
  s.BaseMPHouse = LimitToRange(s.BaseMPHouse, 0, 10);
  // A 2 is stored as 10, so the other code never meets a 2 from the file.
  if (s.BaseMPHouse == 2) s.BaseMPHouse = 10;
  // The fraction goes before the range test: 14.7 becomes 14 and is accepted. A size outside 6 to
  // 14 becomes 6, also when it is too large.
  s.RepFontSize = std::trunc(s.RepFontSize);
  if (s.RepFontSize < 6 || s.RepFontSize > 14) s.RepFontSize = 6;
  if (s.NumAbsOrbs < 0 || s.NumAbsOrbs > 255) s.NumAbsOrbs = 0;
  s.VernalPointFlag = false;
  if (s.ParanFlag == 0) s.ParanFlag = 1;  // no paran angle at all: rising only
  ProgramTables().ZodiacNames[10] = "SVP " + FormatZodiacPosSecs(s.UserSVP + 0.00001);

  // The default place (its own reader shows the coordinate messages).
  if (file.empty()) LoadDefaultPlace();

  // Reads up to ten numbered entries and stops at the first that is missing or empty: with File1,
  // File2 and File4 in the file, only the first two are taken.
  auto read_list = [&](const char* section, const char* prefix, std::vector<std::string>& list) {
    std::vector<std::string> values;
    for (int i = 1; i <= 10; ++i) {
      std::string v = in.Text(section, prefix + std::to_string(i), "");
      if (v.empty()) break;
      values.push_back(v);
    }
    // A file without such a list does not empty the one in memory.
    if (!values.empty()) list = values;
  };
  read_list(kSecChartsMru, "File", s.RecentChartFiles);
  read_list(kSecFoldersMru, "Folder", s.RecentFolders);

  // Publishing comes before the listeners because they load files by the names it has just handed
  // over.
  PublishSettings(s);
  for (auto* listener : Listeners()) listener();
}

// Entries run from 0 to 9, and any other number gives an empty name. An entry with no page of its
// own uses the shipped one.
std::string ViewMenuPage(int entry) {
  if (entry < 0 || entry > 9) return std::string();
  const std::string& chosen = MainSettings().ViewMenuPages[static_cast<std::size_t>(entry)];
  // A shipped page the user changed was saved in his own copy, which is the one opened from then on.
  return FileInForce(chosen.empty() ? ViewPageFiles()[static_cast<std::size_t>(entry)] : chosen, kFolderPages);
}

// For settings changed in memory. The record is taken as it stands: range rules, folder paths and
// the shift of the house systems belong to ReadSettings and are not repeated here.
void ApplySettings() {
  MainSettingsRecord& s = MainSettings();
  ProgramTables().ZodiacNames[10] = "SVP " + FormatZodiacPosSecs(s.UserSVP + 0.00001);
  PublishSettings(s);
  for (auto* listener : Listeners()) listener();
}

// Sets its keys in the document loaded from the existing file, so entries it does not touch are
// carried along. The file changes only when the whole document is saved at the end.
bool WriteSettings(const std::string& file) {
  const std::string path = MatchFileNameNoCase(ResolveSettingsFile(file));
  ProfileDocument doc = ProfileDocument::Load(path);
  // Values their own windows change after start-up are written as they stand now, not as read.
  MainSettingsRecord s = MainSettings();
  // The changes go into a copy, so saving does not alter the record that MainSettings returns.
  s.PlaceFileName = CurrentPlaceFile().file_name;
  s.PointFileName = PointSelections().PointFileName;
  s.AspPntFileName = PointSelections().AspPntFileName;
  s.WheelTransitFileName = PointSelections().WheelTransitFileName;
  auto put = [&](const char* section, const std::string& key, const std::string& value) {
    doc.Set(section, key, value);
  };
  auto put_number = [&](const char* section, const std::string& key, double v, SettingForm form) {
    switch (form) {
      case SettingForm::kSign: put(section, key, SignFormNumber(v)); break;
      // Written as a whole number, so 2.6 goes out as 3.
      case SettingForm::kDecimal: put(section, key, std::to_string(static_cast<long long>(std::llround(v)))); break;
      default: put(section, key, NumberText(v)); break;
    }
  };

  put(kSecProduct, "Last Updated",
      QLocale().toString(QDateTime::currentDateTime(), "d MMM yy ").toStdString() +
          QLocale().toString(QTime::currentTime(), QLocale::LongFormat).toStdString());
  put_number(kSecProduct, "VersionMark", 9008, SettingForm::kFormat);
  // Both paths come from the folder table, which ReadSettings changes only for folders that exist.
  put(kSecProduct, "ChartDataPath", FolderPath(kFolderCharts));
  put(kSecProduct, "SavedImagePath", FolderPath(kFolderReports));

  for (const Binding& b : Bindings()) {
    const SettingDef& d = b.def;
    const std::string key = d.key;
    // Takes back the shift made on reading: 6 in the record is written as " 5". The table rows of
    // both house systems need the form kNone, or the general write below would put the unreduced
    // number over this one.
    if (key == "HouseSystem") put_number(kSecProduct, key, s.HouseSystem - 1, SettingForm::kSign);
    if (key == "HouseSystemSid") put_number(kSecProduct, key, s.HouseSystemSid - 1, SettingForm::kSign);
    if (key == "NumAbsOrbs") {
      put_number(kSecHighlight, key, s.NumAbsOrbs, SettingForm::kFormat);
      // Stops at the shorter of the two tables, so that each MaxOrb has its Multiplier.
      for (std::size_t i = 0; i < s.HighlightMaxOrb.size() && i < s.HighlightStepMultiplier.size(); ++i) {
        put_number(kSecHighlight, "MaxOrb" + std::to_string(i + 1), s.HighlightMaxOrb[i], SettingForm::kFormat);
        put_number(kSecHighlight, "Multiplier" + std::to_string(i + 1), s.HighlightStepMultiplier[i],
                   SettingForm::kFormat);
      }
    }
    // Rows marked kNone are left out of the general write; those that need saving have a branch of
    // their own in this loop.
    if (d.form != SettingForm::kNone) {
      std::visit(
          [&](auto member) {
            using T = std::remove_cvref_t<decltype(s.*member)>;
            if constexpr (std::is_same_v<T, std::string>) {
              put(d.section, key, s.*member);
            } else if constexpr (std::is_same_v<T, bool>) {
              put_number(d.section, key, s.*member ? -1 : 0, d.form);
            } else {
              put_number(d.section, key, static_cast<double>(s.*member), d.form);
            }
          },
          b.member);
    }
    if (key == "UDPFileName") {
      for (int i = 0; i < 12; ++i) put(kSecProduct, "InterpFile" + std::to_string(i + 1), s.InterpFile[i]);
    } else if (key == "PartsFileName") {
      for (int i = 0; i < 7; ++i) {
        put(kSecProduct, "WheelFile" + std::to_string(i + 1), s.WheelFile[i]);
        put(kSecProduct, "DialFile" + std::to_string(i + 1), s.DialFile[i]);
      }
    } else if (key == "AutoSave") {
      // Not a field of the record: it is worked out from the contrast in force at the time of
      // saving.
      put_number(kSecProduct, "Reverse", Contrast().dark_background ? -1 : 0, SettingForm::kSign);
    } else if (key == "OverrideCoords") {
      for (int i = 0; i < 10; ++i) put(kSecProduct, "ViewMenu" + std::to_string(i), s.ViewMenuPages[i]);
    } else if (key == "PlanetOrder") {
      put(kSecProduct, key, PlanetOrderText());  // the order in force, not the text last read
    }
  }
  // A refused write leaves the file and the values in memory as they were, and says so each time:
  // the user asked for this save.
  if (!SaveSettingsDocument(doc, path, true)) return false;
  // Has to come after the save: the document was loaded at the start, so saving it later would put
  // the earlier contents back over what SaveIni wrote to the same file.
  AspectManager().SaveIni(path);
  return true;
}

}  // namespace hy
