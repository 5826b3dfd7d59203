#include "halcyra/chartfiles/chart_database.h"
#include "halcyra/chartfiles/main_chart_list.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <algorithm>
#include <iterator>
#include <cmath>
#include <cstdlib>

#include <sys/stat.h>

#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/chartfiles/chart_comments.h"
#include "halcyra/chartfiles/chart_disk_io.h"
#include "halcyra/chartfiles/chart_events.h"
#include "halcyra/chartfiles/chart_file_convert.h"
#include "halcyra/chartfiles/chart_slot_files.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/chartfiles/save_calculated_chart.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/date_time_record.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "platform/cp1252.h"

namespace hy {
namespace {

constexpr const char* kMainSection = "Halcyra";

std::string ColumnsSection(const std::string& list_name) { return "Columns " + list_name; }

std::string CommentsFileOf(const std::string& path) { return PathWithoutExtension(path) + ".chm"; }

bool SameNoCase(const std::string& a, const std::string& b) { return AsciiLower(a) == AsciiLower(b); }

int Limit(double value, int low, int high) {
  const int v = static_cast<int>(value);
  return (v < low || v > high) ? low : v;
}

// A current-format file whose save at close failed stays open with its changes.
bool CloseFailed(const std::string& path) {
  const int open = FindOpenChartFile(path);
  return open > 0 && OpenChartFiles()[static_cast<std::size_t>(open - 1)].Changed;
}

std::string WeekdayName(const DateTimeRecord& moment) {
  const int weekday = datecalc::DayOfWeek(moment.Year, moment.Month, moment.Day);  // 0 Sunday
  return QLocale().dayName(weekday == 0 ? 7 : weekday, QLocale::LongFormat).toStdString();
}

}  // namespace

// ---- Column layouts ----

void SaveListColumns(const std::string& list_name, const ListColumnLayout& layout) {
  const std::string section = ColumnsSection(list_name);
  const std::string file = FormSettingsPath();
  WriteIniNumber(section, "NumColumns", layout.Count(), file);
  for (int n = 1; n <= layout.Count(); ++n) {
    const ListColumn& c = layout.Items[static_cast<std::size_t>(n - 1)];
    WriteIniNumber(section, "Col" + std::to_string(n) + "Type", c.Type, file);
    WriteIniNumber(section, "Col" + std::to_string(n) + "Width", c.Width, file);
  }
}

int& MainChartListWidth() {
  static int width = 0;
  return width;
}

int MainChartListNameWidth(double screen_scale) {
  if (MainChartListWidth() <= 0) return static_cast<int>(std::lround(ChartColumnDefaultWidth(1) * screen_scale));
  return std::max(5, static_cast<int>(std::lround(MainChartListWidth() - 91 * screen_scale)));
}

ListColumnLayout MainChartListColumns() { return MainChartListColumns(1.0, nullptr); }

ListColumnLayout MainChartListColumns(double screen_scale, bool* is_default) {
  ListColumnLayout stored;
  LoadListColumns("MainMenu", stored);
  ListColumnLayout layout;
  for (const ListColumn& c : stored.Items) {
    if (c.Type < 0 || c.Type > 18) continue;
    layout.Items.push_back({c.Type, c.Width > 0 ? c.Width : ChartColumnDefaultWidth(c.Type) * 4 / 3});
  }
  if (is_default) *is_default = layout.Items.empty();
  if (layout.Items.empty()) {
    layout.Items = {{0, static_cast<int>(std::lround(60 * screen_scale))},
                    {15, static_cast<int>(std::lround(25 * screen_scale))},
                    {1, MainChartListNameWidth(screen_scale)}};
  }
  return layout;
}

void LoadListColumns(const std::string& list_name, ListColumnLayout& layout) {
  const std::string section = ColumnsSection(list_name);
  const std::string file = FormSettingsPath();
  layout.Items.clear();
  const int count = Limit(ReadIniNumber(section, "NumColumns", 0.0, file), 0, 19);
  for (int n = 1; n <= count; ++n) {
    ListColumn c;
    c.Type = Limit(ReadIniNumber(section, "Col" + std::to_string(n) + "Type", 0.0, file), 0, 18);
    const int width = static_cast<int>(ReadIniNumber(section, "Col" + std::to_string(n) + "Width", 0.0, file));
    c.Width = (width < 5 || width > 500) ? 5 : width;
    layout.Items.push_back(c);
  }
}

bool DefaultListColumns(const std::string& list_name, double screen_scale, ListColumnLayout& layout) {
  std::vector<int> types;
  if (list_name == "ChartDB") types = {1, 2, 0};
  else if (list_name == "ChartSearch") types = {1, 0, 2, 13, 14};
  else return false;
  layout.Items.clear();
  for (int t : types) {
    layout.Items.push_back({t, static_cast<int>(std::lround(ChartColumnDefaultWidth(t) * screen_scale))});
  }
  return true;
}

std::vector<ColumnTypeRule> ChartDBColumnRules() {
  std::vector<ColumnTypeRule> rules(kChartColumnCount);
  rules[1].FixedPosition = true;  // Name
  rules[13].NotOffered = true;    // File and Folder are the same for every chart of one file
  rules[14].NotOffered = true;
  return rules;
}

// ---- State ----

ChartDatabaseState& ChartDatabase() {
  static ChartDatabaseState state;
  return state;
}
void ResetChartDatabase() {
  ChartDatabase() = ChartDatabaseState{};
  MainChartListWidth() = 0;
  ForgetListedChartFile();
}

ChartDatabaseHooks& ChartDatabaseWindowHooks() {
  static ChartDatabaseHooks hooks;
  return hooks;
}

std::vector<std::string>& RecentChartFiles() {
  if (ChartDatabaseWindowHooks().recent_files) return ChartDatabaseWindowHooks().recent_files();
  static std::vector<std::string> own;
  return own;
}

void ReadChartListOrderSettings() {
  ChartDatabaseState& s = ChartDatabase();
  s.NameOrder = Limit(ReadIniNumber(kMainSection, "NameOrder", 0.0), 0, 1);
  s.SortBy = Limit(ReadIniNumber(kMainSection, "SortBy", 1.0), -1, 18);
  s.SortOrder = Limit(ReadIniNumber(kMainSection, "SortOrder", 0.0), 0, 1);
}

// ---- Texts ----

std::string ChartNameOrDefault(const ChartRecord& record) {
  std::string name = TrimBlanks(TrimNull(record.Details.Name));
  if (name.empty()) name = TrimBlanks(TrimNull(record.BaseDetails.Name));
  return name.empty() ? "(No name)" : name;
}

std::string SecondDetailsName(const ChartRecord& record) {
  const std::string own = TrimBlanks(TrimNull(record.Details.Name));
  const std::string base = TrimBlanks(TrimNull(record.BaseDetails.Name));
  return (!base.empty() && !own.empty() && own != base) ? base : std::string();
}

std::string ChartRecordColumnText(int type, const ChartRecord& record, const std::string& name_text,
                                  const std::string& comment, const std::string& file_name,
                                  const std::string& folder, int record_number) {
  const ChartDetails& d = record.Details;
  switch (type) {
    case 0: return ChartKindName(record.ChartType, record.Method, record.EventType);
    case 1: return name_text;
    case 2: return DateText(d.Moment, d.CalendarFlag);
    case 3: return TimeText(d.Moment);
    case 4: return ZoneText(d.Zone);
    case 5: return TrimBlanks(d.Place);
    case 6: return TrimBlanks(d.Country);
    case 7: return FormatLatitude(d.Latitude);
    case 8: return FormatLongitude(d.Longitude);
    case 9: return record.Coordinates == CoordinateCode::kHeliocentric ? "Heliocentric" : "Geocentric";
    case 10: return std::string(ZodiacName(record.Zodiac));
    case 11: return std::string(HouseSystemName(record.HouseSystem));
    case 12: return TrimBlanks(record.Rating);
    case 13: return file_name;
    case 14: return folder;
    case 15: return std::to_string(record_number);
    case 16: return std::to_string(DaysToAnniversary(d.Moment, GetNowDateTime()));
    case 17: return comment;
    case 18: return WeekdayName(d.Moment);
    default: return "?";
  }
}

double ChartColumnValue(int type, const ChartRecord& record, int record_number) {
  const ChartDetails& d = record.Details;
  switch (type) {
    case 4: return d.Zone.ZoneHours;
    case 7: return d.Latitude;
    case 8: return d.Longitude;
    case 9: return record.Coordinates;
    case 10: return record.Zodiac;
    case 11: return record.HouseSystem;
    case 15: return record_number;
    case 16: return DaysToAnniversary(d.Moment, GetNowDateTime());
    default: return 0.0;
  }
}

bool IsValueSortedColumn(int type) {
  switch (type) {
    case 2: case 3: case 4: case 7: case 8: case 15: case 16: case 18: return true;
    default: return false;
  }
}

long long ChartColumnSortKey(int type, const ChartRecord& record, int record_number) {
  const DateTimeRecord& m = record.Details.Moment;
  switch (type) {
    case 2: {
      const long long key = std::abs(static_cast<long long>(m.Year)) * 10000 + m.Month * 100 + m.Day;
      return m.Year < 0 ? -key : key;
    }
    case 3: return m.Hour * 3600LL + m.Minute * 60LL + m.Second;
    case 4:
    case 7:
    case 8: return std::llround(ChartColumnValue(type, record, record_number) * 3600.0);
    case 15:
    case 16: return static_cast<long long>(ChartColumnValue(type, record, record_number));
    case 18: return datecalc::DayOfWeek(m.Year, m.Month, m.Day);
    default: return 0;
  }
}

// ---- The list ----

int ChartFileList::RecordAt(int position) const {
  if (position < 1 || position > Count()) return 0;
  const int e = ChartListOrder[static_cast<std::size_t>(position)];
  if (e < 1 || e >= static_cast<int>(ChartListRecord.size())) return 0;
  return ChartListRecord[static_cast<std::size_t>(e)];
}

int ChartFileList::PositionOf(int record) const {
  for (int p = 1; p <= Count(); ++p) {
    if (RecordAt(p) == record) return p;
  }
  return 0;
}

void ChartFileList::Clear() {
  ChartListRecord = {0};
  ChartListNames = {""};
  ChartListDateKeys = {0};
  ChartListOrder = {0};
  Rows.clear();
}

bool ConvertOldChartFile(int old_format, const std::string& path, std::string& new_extension) {
  new_extension.clear();
  if (old_format < ChartFileFormat::kV12 || old_format > ChartFileFormat::kV5) return false;
  static const char* const kBackupExt[] = {".ch2", ".ch4", ".ch5"};
  static const char* const kCommentsExt[] = {"", ".chm", ".cm5"};
  const std::string old_folder = FolderPath(kFolderCharts) + "OldChart/";
  MakeFolderPath(old_folder);
  const std::string base = StripExtension(FileNamePart(path));
  auto copy_over = [](const std::string& from, const std::string& to) {
    QFile::remove(QString::fromStdString(to));
    return QFile::copy(QString::fromStdString(from), QString::fromStdString(to));
  };
  if (!copy_over(path, old_folder + base + kBackupExt[old_format])) return false;
  const std::string comments = CommentsFileOf(path);
  if (old_format != ChartFileFormat::kV12 && ChartFileExists(comments) &&
      !copy_over(comments, old_folder + base + kCommentsExt[old_format])) {
    return false;
  }
  OpenChartFileEntry entry;
  if (!ReadWholeChartFile(path, entry)) return false;
  const std::string temp = PathWithoutExtension(path) + ".ch6";
  if (!SaveChartFile(temp, ChartFileFormat::kCurrent, entry)) return false;
  // The old file survives as its copy in "OldChart".
  QFile::remove(QString::fromStdString(path));
  new_extension = ".HYcht";
  const std::string target = PathWithoutExtension(path) + ".HYcht";
  // A file of the new name is never replaced: the converted charts then stay in the ".ch6" file.
  RenameChartFile(ChartFileFormat::kCurrent, temp, target);
  if (ChartFileExists(comments)) QFile::remove(QString::fromStdString(comments));
  return true;
}

bool LoadChartList(std::string& path, const ListColumnLayout& layout, ChartFileList& list) {
  const ChartDatabaseState& s = ChartDatabase();
  const bool reverse = s.NameOrder == 0;
  const int by = s.SortBy;
  const bool numeric = by == 2 || by == 3 || by == 4 || by == 7 || by == 8;
  const bool need_comments =
      by == 17 || std::any_of(layout.Items.begin(), layout.Items.end(), [](const ListColumn& c) { return c.Type == 17; });
  // Each chart is taken into the list as it is read: its entry, its key in the chosen order and its
  // row's texts (in file order until the order is known). Nothing else of it is kept, so a file of
  // many charts is read once and never held whole for the list.
  std::vector<double> number_keys;
  // Text keys lower-cased, one after another in one block (entry e's ends at key_ends[e - 1]).
  std::string key_chars;
  std::vector<std::size_t> key_ends;
  // The texts of entry e's row at (e - 1) * columns onwards: one block for all, each row made once
  // its place is known, so that the rows lie in memory in the order they are shown and freed.
  const std::size_t columns = layout.Items.size();
  std::vector<std::string> cells;
  std::string file_name, folder;
  auto start = [&](std::int32_t expected) {
    list.Clear();
    number_keys.clear();
    key_chars.clear();
    key_ends.clear();
    cells.clear();
    const auto n = static_cast<std::size_t>(std::max<std::int32_t>(0, expected)) + 1;
    list.ChartListRecord.reserve(n);
    list.ChartListNames.reserve(n);
    list.ChartListDateKeys.reserve(n);
    if (numeric) {
      number_keys.reserve(n);
    } else {
      key_ends.reserve(n);
      key_chars.reserve(n * 16);
    }
    cells.reserve(n * columns);
    file_name = FileNamePart(path);
    folder = FolderPath(kFolderCharts);
  };
  auto take = [&](int record_number, const ChartRecord& rec, const std::string& comment) {
    const std::string kind = ChartKindName(rec.ChartType, rec.Method, rec.EventType);
    const std::string name = ChartNameOrDefault(rec);
    const bool person = rec.EventType != EventType::kEvent && rec.EventType != EventType::kHorary;
    const std::string shown = (reverse && person && name.find(',') == std::string::npos) ? SurnameFirst(name) : name;
    std::string name_text = TrimBlanks(shown);
    list.ChartListRecord.push_back(record_number);
    std::string& names = list.ChartListNames.emplace_back();
    names.reserve(name_text.size() + 2 + kind.size());
    names += name_text;
    names += " \t";
    names += kind;
    list.ChartListDateKeys.push_back(DateRecordToNumber(rec.Details.Moment));
    // The name and kind are the entry's texts before and after its first tab: a name with a tab of
    // its own is split there.
    const auto tab = names.find('\t');
    const bool tab_in_name = tab < name_text.size();
    if (tab_in_name) name_text = TrimBlanks(names.substr(0, tab));
    const DateTimeRecord& m = rec.Details.Moment;
    if (numeric) {
      double k = 0;
      switch (by) {
        case 2: k = list.ChartListDateKeys.back(); break;
        case 3: k = m.Hour + m.Minute / 60.0 + m.Second / 3600.0; break;
        case 4: k = rec.Details.Zone.ZoneHours; break;
        case 7: k = rec.Details.Latitude; break;
        default: k = rec.Details.Longitude; break;
      }
      number_keys.push_back(k);
    } else if (by != -1) {
      std::string k;
      switch (by) {
        case 1: key_chars += names; break;
        case 13: k = file_name; break;
        case 14: k = folder; break;
        case 15: {
          char buf[16];
          std::snprintf(buf, sizeof buf, "%05d", record_number);
          k = buf;
          break;
        }
        case 16: {
          char buf[16];
          std::snprintf(buf, sizeof buf, "%03d", static_cast<int>(DaysToAnniversary(m, GetNowDateTime())));
          k = buf;
          break;
        }
        case 18: k = std::to_string(datecalc::DayOfWeek(m.Year, m.Month, m.Day) + 1); break;
        default: k = ChartRecordColumnText(by, rec, name_text, comment, file_name, folder, record_number);
      }
      key_chars += k;
      // AsciiLower's change, made where the key lies.
      for (std::size_t i = key_ends.empty() ? 0 : key_ends.back(); i < key_chars.size(); ++i) {
        char& c = key_chars[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      }
      key_ends.push_back(key_chars.size());
    }
    // The row's texts, dates in the default calendar.
    const bool use_default = UseDefault();
    UseDefault() = true;
    for (const ListColumn& c : layout.Items) {
      if (c.Type == 0) {
        cells.push_back(tab_in_name ? names.substr(tab + 1) : kind);
      } else if (c.Type == 1) {
        cells.push_back(name_text);
      } else if (c.Type == 2) {
        cells.push_back(DateText(DateRecordFromNumber(list.ChartListDateKeys.back()), 0));
      } else {
        cells.push_back(ChartRecordColumnText(c.Type, rec, name_text, comment, file_name, folder, record_number));
      }
    }
    UseDefault() = use_default;
  };
  auto finish = [&] {
    const int n = static_cast<int>(list.ChartListRecord.size()) - 1;
    std::vector<int> order(static_cast<std::size_t>(n));
    for (int p = 1; p <= n; ++p) order[static_cast<std::size_t>(p - 1)] = p;
    list.FirstHeader = "Name";
    if (by == -1) {
      list.FirstHeader = "Name (File order)";
    } else {
      if (by == 1) list.FirstHeader = "Name (Alphabetical order)";
      if (by == 2) list.FirstHeader = "Name (Date order)";
      // Keys of entry e at e - 1.
      if (numeric) {
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
          return number_keys[static_cast<std::size_t>(a - 1)] < number_keys[static_cast<std::size_t>(b - 1)];
        });
      } else {
        auto key = [&](int e) {
          const auto i = static_cast<std::size_t>(e - 1);
          const std::size_t from = i == 0 ? 0 : key_ends[i - 1];
          return std::string_view(key_chars).substr(from, key_ends[i] - from);
        };
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return key(a) < key(b); });
      }
    }
    if (s.SortOrder == 1) std::reverse(order.begin(), order.end());
    list.ChartListOrder.assign(1, 0);
    list.ChartListOrder.insert(list.ChartListOrder.end(), order.begin(), order.end());
    list.Rows.clear();
    list.Rows.reserve(order.size());
    for (int e : order) {
      const auto first = cells.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(e - 1) * columns);
      list.Rows.emplace_back(std::make_move_iterator(first),
                             std::make_move_iterator(first + static_cast<std::ptrdiff_t>(columns)));
    }
    ChartSaving().ChartListChanged = false;
  };

  // A current-format file that is not open is read straight from the disk.
  {
    std::string description;
    const bool scanned = ScanChartFile(
        path, description, start, [&](const ChartRecord& rec, std::string_view comment) {
          take(rec.CommentRecord, rec, need_comments && !comment.empty() ? TrimBlanks(TrimNull(Cp1252ToUtf8(comment)))
                                                                          : std::string());
        });
    if (scanned) {
      list.Path = path;
      list.Format = ChartFileFormat::kCurrent;
      list.Description = TrimBlanks(description);
      if (list.ChartListRecord.size() > 1) finish();
      return true;
    }
  }

  // The other formats, a file open for work, and a damaged file (whose open reports the damage).
  for (int attempt = 0; attempt < 2; ++attempt) {
    int count = 0;
    int handle = OpenChartFile(path, count);
    if (handle < 1) return false;
    const int format = CurrentFileFormat();
    list.Path = path;
    list.Format = format;
    list.Description = TrimBlanks(ReadChartFileDescription(format, handle));
    list.Clear();
    if (count == 0) {
      CloseChartFile(format, handle);
      return true;
    }
    if (attempt == 0 && format >= ChartFileFormat::kV12 && format <= ChartFileFormat::kV5) {
      const int status = static_cast<int>(ReadIniNumber(kMainSection, "ConversionStatus", 1.0));
      bool convert = status == 0;
      if (status == 1) {
        convert = ShowMessage("The selected file is not a v6/v7/v8 chart file:\r\n" + path +
                                  "\r\n\r\nDo you wish to convert it to v6/v7/v8 format?",
                              kMbYesNo | kMbIconExclamation, "Old Chart File Format") == kIdYes;
      }
      if (convert) {
        CloseChartFile(format, handle);
        std::string new_extension;
        const bool done = ConvertOldChartFile(format, path, new_extension);
        if (!new_extension.empty()) path = PathWithoutExtension(path) + new_extension;
        if (done) continue;
        handle = OpenChartFile(path, count);
        if (handle < 1) return false;
      }
    }
    start(count);
    auto comment_of = [&](int r, const ChartRecord& rec) {
      if (!need_comments || rec.CommentRecord <= 0) return std::string();
      const std::string text = format == ChartFileFormat::kCurrent
                                   ? ReadChartComments(format, path, r)
                                   : ReadChartComments(format, CommentsFileOf(path), rec.CommentRecord);
      return TrimBlanks(TrimNull(text));
    };
    // An open current-format file's records are read where the open file holds them, not copied.
    const OpenChartFileEntry* entry = format == ChartFileFormat::kCurrent ? OpenChartEntry(handle) : nullptr;
    for (int r = 1; r <= count; ++r) {
      if (entry && r <= static_cast<int>(entry->Charts.size())) {
        const ChartRecord& held = entry->Charts[static_cast<std::size_t>(r - 1)].Record;
        if (held.ChartType >= ChartType::kFirst && held.ChartType <= ChartType::kLast &&
            held.Method >= ChartMethod::kFirst && held.Method <= ChartMethod::kLast) {
          take(r, held, comment_of(r, held));
          continue;
        }
      }
      ChartRecord rec;
      if (!ReadChartRecord(format, handle, r, rec)) {
        ShowMessage("An error occurred whilst reading chart file record " + std::to_string(r) +
                        "\r\n\r\nThe record is not in the file or cannot be read.",
                    kMbOk | kMbIconExclamation, "Halcyra");
        break;
      }
      if (format == ChartFileFormat::kZarvex && rec.ChartType != ChartType::kNatal) continue;
      take(r, rec, comment_of(r, rec));
    }
    finish();
    CloseChartFile(format, handle);
    return true;
  }
  return false;
}

// ---- Recently used files ----

void AddToMRUFileList(std::vector<std::string>& files, const std::string& path) {
  if (path.empty()) return;
  auto it = std::find_if(files.begin(), files.end(), [&](const std::string& f) { return SameNoCase(f, path); });
  if (it != files.end()) files.erase(it);
  files.insert(files.begin(), path);
  if (files.size() > 10) files.resize(10);
}

std::vector<std::string> MRUMenuCaptions(const std::vector<std::string>& files, const std::string& chart_folder) {
  if (files.empty()) return {"[Empty]"};
  std::vector<std::string> captions;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string& f = files[i];
    const bool here = SameNoCase(FolderPart(f), chart_folder) || SameNoCase(FolderPart(f) + "/", chart_folder);
    captions.push_back(std::to_string(i + 1) + " " + (here ? FileNamePart(f) : f));
  }
  return captions;
}

// ---- Finding ----

std::vector<int> FindOrder(int count, int focused) {
  std::vector<int> order;
  if (count < 1) return order;
  const int start = focused + 1;
  for (int k = 1; k <= count; ++k) order.push_back(((start + k - 1) % count) + 1);
  return order;
}

std::vector<int> FindChartRows(const ChartFileList& list, int focused, const std::string& text, bool comments,
                               bool all) {
  std::vector<int> found;
  const QString wanted = QString::fromStdString(text).toUpper();
  if (wanted.isEmpty()) return found;
  int handle = 0;
  int format = list.Format;
  if (comments) {
    int count = 0;
    handle = OpenChartFile(list.Path, count);
    if (handle < 1) return found;
    format = CurrentFileFormat();
  }
  for (int p : FindOrder(list.Count(), focused)) {
    std::string hay;
    if (!comments) {
      const auto& row = list.Rows[static_cast<std::size_t>(p - 1)];
      if (!row.empty()) hay = row[0];
    } else {
      ChartRecord rec;
      const int record = list.RecordAt(p);
      if (ReadChartRecord(format, handle, record, rec) && rec.CommentRecord > 0) {
        hay = format == ChartFileFormat::kCurrent ? ReadChartComments(format, list.Path, record)
                                                  : ReadChartComments(format, CommentsFileOf(list.Path), rec.CommentRecord);
      }
    }
    if (QString::fromStdString(hay).toUpper().contains(wanted)) {
      found.push_back(p);
      if (!all) break;
    }
  }
  if (comments) CloseChartFile(format, handle);
  return found;
}

// ---- Commands ----

bool MultiChartEdit(const std::string& path, const std::vector<int>& records, int field, int value) {
  int count = 0;
  int handle = OpenChartFile(path, count);
  if (handle < 1) return false;
  const int format = CurrentFileFormat();
  bool ok = true;
  for (int r : records) {
    ChartRecord rec;
    if (!ReadChartRecord(format, handle, r, rec)) {
      ok = false;
      break;
    }
    if (field == 0) rec.EventType = static_cast<std::uint8_t>(value);
    ChartSaving().EditRecord = r;
    if (!WriteChartRecord(format, handle, r, rec)) {
      ok = false;
      break;
    }
  }
  CloseChartFile(format, handle);
  if (format == ChartFileFormat::kCurrent && CloseFailed(path)) ok = false;
  return ok;
}

namespace {

bool DetailsDuplicate(const ChartDetails& a, const ChartDetails& b) {
  return SameNoCase(TrimBlanks(a.Name), TrimBlanks(b.Name)) && SameNoCase(TrimBlanks(a.Place), TrimBlanks(b.Place)) &&
         SameNoCase(TrimBlanks(a.Country), TrimBlanks(b.Country)) && a.Longitude == b.Longitude &&
         a.Latitude == b.Latitude && a.Moment == b.Moment && a.Zone.ZoneHours == b.Zone.ZoneHours &&
         SameNoCase(TrimBlanks(a.Zone.ZoneAbbrev), TrimBlanks(b.Zone.ZoneAbbrev)) && a.CalendarFlag == b.CalendarFlag;
}

// Every chart of the file with its comment and events; false (reported) when one cannot be read.
bool ReadAllCharts(const std::string& path, OpenChartFileEntry& entry, int& format) {
  int count = 0;
  int handle = OpenChartFile(path, count);
  if (handle < 1) return false;
  format = CurrentFileFormat();
  CloseChartFile(format, handle);
  if (!ReadWholeChartFile(path, entry)) {
    ShowMessage("The chart file " + path + " could not be read whole; it has not been changed.",
                kMbOk | kMbIconExclamation, "Halcyra");
    return false;
  }
  CurrentFileFormat() = format;
  return true;
}

bool RewriteChartFile(const std::string& path, int format, OpenChartFileEntry& kept) {
  kept.Header.FormatCode = 3;
  for (std::size_t i = 0; i < kept.Charts.size(); ++i) kept.Charts[i].Record.CommentRecord = static_cast<std::int32_t>(i + 1);
  // An open entry of the file would be saved over the new one at its close.
  if (const int open = FindOpenChartFile(path)) {
    auto& e = OpenChartFiles()[static_cast<std::size_t>(open - 1)];
    if (e.OpenCount > 0) {
      ShowMessage("The chart file " + path + " is in use; it has not been changed.", kMbOk | kMbIconExclamation,
                  "Halcyra");
      return false;
    }
  }
  // SaveChartFile replaces the file only once the new one is written whole; the charts deleted are
  // meant to be gone, so no copy of the old file is kept beside it.
  return SaveChartFile(path, format, kept, false);
}

}  // namespace

bool ChartsAreDuplicates(const ChartRecord& a, const ChartRecord& b) {
  return a.ChartType == b.ChartType && a.Method == b.Method && DetailsDuplicate(a.Details, b.Details) &&
         a.EventType == b.EventType && SameNoCase(TrimBlanks(a.Rating), TrimBlanks(b.Rating)) &&
         SameNoCase(TrimBlanks(a.Source), TrimBlanks(b.Source)) && a.Reserved == b.Reserved &&
         a.HouseSystem == b.HouseSystem && a.Zodiac == b.Zodiac && a.SVP == b.SVP && a.Coordinates == b.Coordinates &&
         DetailsDuplicate(a.BaseDetails, b.BaseDetails) && a.TypeValue == b.TypeValue &&
         a.TypeParam1 == b.TypeParam1 && a.TypeParam2 == b.TypeParam2 && a.TypeParam3 == b.TypeParam3 &&
         a.Options == b.Options && a.Harmonic == b.Harmonic && a.Rate == b.Rate;
}

bool DeleteChartsFromFile(const std::string& path,
                          const std::function<int(int record, const ChartRecord& chart)>& decide, int& deleted) {
  deleted = 0;
  OpenChartFileEntry all;
  int format = 0;
  if (!ReadAllCharts(path, all, format)) return false;
  OpenChartFileEntry kept;
  kept.Header.Description = all.Header.Description;
  bool asking = true;
  for (std::size_t i = 0; i < all.Charts.size(); ++i) {
    const int answer = asking ? decide(static_cast<int>(i + 1), all.Charts[i].Record) : 0;
    if (answer == -1) asking = false;
    if (answer == 1) {
      ++deleted;
      continue;
    }
    kept.Charts.push_back(std::move(all.Charts[i]));
  }
  if (deleted == 0) return true;
  if (!RewriteChartFile(path, format, kept)) {
    deleted = 0;
    return false;
  }
  return true;
}

bool DeleteDuplicateCharts(const std::string& path, int& deleted, int& not_deleted) {
  deleted = not_deleted = 0;
  OpenChartFileEntry all;
  int format = 0;
  if (!ReadAllCharts(path, all, format)) return false;
  OpenChartFileEntry kept;
  kept.Header.Description = all.Header.Description;
  auto& charts = all.Charts;
  for (std::size_t i = 0; i < charts.size(); ++i) {
    bool dup = false;
    for (std::size_t j = i + 1; j < charts.size(); ++j) {
      if (!ChartsAreDuplicates(charts[i].Record, charts[j].Record)) continue;
      if (charts[i].Comments == charts[j].Comments || charts[i].Comments.empty()) {
        dup = true;
      } else if (charts[j].Comments.empty()) {
        charts[j].Comments = charts[i].Comments;
        dup = true;
      } else {
        ++not_deleted;
      }
      if (dup) {
        // The dropped chart's life events are kept with the chart that stays.
        EventList merged = charts[i].Events;
        for (const ChartEvent& ev : charts[j].Events) {
          if (std::none_of(merged.begin(), merged.end(), [&](const ChartEvent& k) { return CompareEvents(k, ev); })) {
            merged.push_back(ev);
          }
        }
        charts[j].Events = std::move(merged);
      }
      break;
    }
    if (dup) {
      ++deleted;
    } else {
      kept.Charts.push_back(charts[i]);
    }
  }
  if (deleted == 0) return true;
  if (!RewriteChartFile(path, format, kept)) {
    deleted = 0;
    return false;
  }
  return true;
}

bool CopyChartsToFile(const std::string& source, const std::string& destination, const std::vector<int>& records,
                      const std::function<int(const ChartRecord& chart)>& confirm, int& copied, std::string& error) {
  copied = 0;
  error.clear();
  int source_count = 0;
  int src = OpenChartFile(source, source_count);
  if (src < 1) {
    error = "The chart file " + source + " cannot be opened.";
    return false;
  }
  const int source_format = CurrentFileFormat();
  int dest_count = 0;
  int dst = OpenChartFile(destination, dest_count);
  if (dst < 1) {
    CloseChartFile(source_format, src);
    error = "The chart file " + destination + " cannot be opened.";
    return false;
  }
  const int dest_format = CurrentFileFormat();
  if (dest_format == ChartFileFormat::kV12) {
    CloseChartFile(dest_format, dst);
    CloseChartFile(source_format, src);
    error = "Destination file is not of correct type for saving charts.";
    return false;
  }
  bool ok = true;
  for (int r : records) {
    ChartRecord rec;
    if (!ReadChartRecord(source_format, src, r, rec)) {
      error = "Chart " + std::to_string(r) + " of " + source + " cannot be read.";
      ok = false;
      break;
    }
    EventList events;
    ReadChartEvents(source_format, src, r, events);
    if (dest_format < ChartFileFormat::kV5 && source_format >= ChartFileFormat::kV5 &&
        !IsMomentChart(rec.ChartType, rec.Method)) {
      continue;
    }
    if (confirm) {
      const int answer = confirm(rec);
      if (answer == -1) break;
      if (answer == 0) continue;
    }
    const int n = dest_count + copied + 1;
    std::string text;
    if (rec.CommentRecord != 0) {
      text = source_format == ChartFileFormat::kCurrent ? ReadChartComments(source_format, source, r)
                                                       : ReadChartComments(source_format, CommentsFileOf(source), rec.CommentRecord);
    }
    text = TrimBlanks(TrimNull(text));
    rec.CommentRecord = 0;
    bool written = true;
    if (dest_format == ChartFileFormat::kCurrent) {
      written = WriteChartRecord(dest_format, dst, n, rec) && WriteChartEvents(dest_format, dst, n, events);
      std::int32_t link = n;
      if (written && !text.empty()) written = WriteChartComments(dest_format, destination, link, text);
    } else {
      if (!text.empty() && dest_format != ChartFileFormat::kZarvex) {
        std::int32_t link = 0;
        written = WriteChartComments(dest_format, CommentsFileOf(destination), link, text);
        rec.CommentRecord = link;
      }
      written = written && WriteChartRecord(dest_format, dst, n, rec);
    }
    if (!written) {
      error = "Chart " + std::to_string(r) + " could not be written to " + destination + ".";
      ok = false;
      break;
    }
    ++copied;
  }
  CloseChartFile(dest_format, dst);
  CloseChartFile(source_format, src);
  if (dest_format == ChartFileFormat::kCurrent && CloseFailed(destination)) {
    error = "The chart file " + destination + " could not be saved.";
    ok = false;
  }
  return ok;
}

namespace {
// The file a row selection reads from, held in memory between selections: a click on a row of a
// list of ten thousand charts must not decode the whole file again. It is used only while the file
// on disk is the very one it was read from (same inode, size and modification time; every save
// replaces the file), and only while the file is not open for work, when the open file decides.
struct ListedFileCopy {
  std::string Path;
  struct stat Identity {};
  std::vector<ChartRecord> Records;  // as the reader gives them, chart n at n - 1
  std::vector<EventList> Events;
  std::vector<std::string> Comments;  // trimmed, empty without a comment
};
ListedFileCopy& ListedFile() {
  static ListedFileCopy copy;
  return copy;
}
bool DiskIdentity(const std::string& path, struct stat& st) { return ::stat(path.c_str(), &st) == 0; }
bool SameIdentity(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}
}  // namespace

void ForgetListedChartFile() { ListedFile() = ListedFileCopy{}; }

bool ReadListedChart(const std::string& path, int record, ChartRecord& chart, std::string& comment,
                     EventList& events, int& format) {
  struct stat before {};
  const bool open_for_work = FindOpenChartFile(path) != 0;
  const bool known = !open_for_work && DiskIdentity(path, before);
  ListedFileCopy& copy = ListedFile();
  if (known && copy.Path == path && SameIdentity(copy.Identity, before)) {
    if (record < 1 || record > static_cast<int>(copy.Records.size())) return false;
    const auto i = static_cast<std::size_t>(record - 1);
    chart = copy.Records[i];
    events = copy.Events[i];
    comment = copy.Comments[i];
    format = ChartFileFormat::kCurrent;
    CurrentFileFormat() = format;
    return true;
  }
  int count = 0;
  int handle = OpenChartFile(path, count);
  if (handle < 1) return false;
  format = CurrentFileFormat();
  auto comment_of = [&](int n, const ChartRecord& rec) {
    if (rec.CommentRecord <= 0) return std::string();
    const std::string text = format == ChartFileFormat::kCurrent
                                 ? ReadChartComments(format, path, n)
                                 : ReadChartComments(format, CommentsFileOf(path), rec.CommentRecord);
    return TrimBlanks(TrimNull(text));
  };
  ChartRecord rec;
  const bool read = ReadChartRecord(format, handle, record, rec);
  if (read) {
    events.clear();
    ReadChartEvents(format, handle, record, events);
    comment = comment_of(record, rec);
    chart = rec;
  }
  // A current-format file just decoded for this read alone is kept for the next selection.
  const OpenChartFileEntry* entry = OpenChartEntry(handle);
  if (read && known && format == ChartFileFormat::kCurrent && entry && entry->OpenCount == 1 && !entry->Changed &&
      !entry->Damaged) {
    ListedFileCopy fresh;
    fresh.Path = path;
    fresh.Identity = before;
    const int n = static_cast<int>(entry->Charts.size());
    fresh.Records.resize(static_cast<std::size_t>(n));
    fresh.Events.resize(static_cast<std::size_t>(n));
    fresh.Comments.resize(static_cast<std::size_t>(n));
    bool whole = true;
    for (int k = 1; k <= n && whole; ++k) {
      const auto i = static_cast<std::size_t>(k - 1);
      whole = ReadChartRecord(format, handle, k, fresh.Records[i]) && ReadChartEvents(format, handle, k, fresh.Events[i]);
      if (whole) fresh.Comments[i] = comment_of(k, fresh.Records[i]);
    }
    struct stat after {};
    if (whole && DiskIdentity(path, after) && SameIdentity(before, after)) copy = std::move(fresh);
  }
  CloseChartFile(format, handle);
  CurrentFileFormat() = format;
  return read;
}

bool WriteListedChartComment(const std::string& path, int record, const std::string& text) {
  int count = 0;
  int handle = OpenChartFile(path, count);
  if (handle < 1) return false;
  const int format = CurrentFileFormat();
  ChartRecord rec;
  if (format == ChartFileFormat::kZarvex || format == ChartFileFormat::kV12 ||
      !ReadChartRecord(format, handle, record, rec)) {
    CloseChartFile(format, handle);
    return false;
  }
  bool ok = true;
  if (format == ChartFileFormat::kCurrent) {
    std::int32_t link = record;
    ok = WriteChartComments(format, path, link, text);
  } else {
    const std::string comments = CommentsFileOf(path);
    std::int32_t link = rec.CommentRecord;
    if (link != 0) ok = WriteChartComments(format, comments, link, "");
    link = 0;
    if (ok && !text.empty()) ok = WriteChartComments(format, comments, link, text);
    rec.CommentRecord = link;
    ok = ok && WriteChartRecord(format, handle, record, rec);
  }
  CloseChartFile(format, handle);
  if (format == ChartFileFormat::kCurrent && CloseFailed(path)) ok = false;
  return ok;
}

bool WriteListedChartEvents(const std::string& path, int record, const EventList& events) {
  int count = 0;
  int handle = OpenChartFile(path, count);
  if (handle < 1) return false;
  const int format = CurrentFileFormat();
  bool ok = format == ChartFileFormat::kCurrent && WriteChartEvents(format, handle, record, events);
  CloseChartFile(format, handle);
  if (format == ChartFileFormat::kCurrent && CloseFailed(path)) ok = false;
  return ok;
}

bool FindLoadedChart(const std::string& file_name, int record_number, int& slot) {
  const std::string name = AsciiLower(TrimBlanks(file_name));
  for (std::int16_t id : ChartList().ListChartIds) {
    slot = GetChartSlot(id);
    if (!IsValidSlot(slot)) continue;
    const ChartSlot& s = ChartTable(slot);
    if (AsciiLower(TrimBlanks(s.FileName)) == name && s.RecordNumber == record_number) return true;
  }
  return false;
}

void SaveChartCommentsEvents(int slot, bool comments, bool events) {
  if (!comments && !events) return;
  if (!IsValidSlot(slot)) return;
  ChartSlot& s = ChartTable(slot);
  if (!s.Saved) return;
  s.Saved = false;
  const std::string path = TrimBlanks(s.FileName);
  if (path.empty() || !ChartFileExists(path)) return;
  int count = 0;
  int handle = OpenChartFile(path, count);
  if (handle < 1) return;
  const int format = CurrentFileFormat();
  const int n = s.RecordNumber;
  bool ok = n >= 1 && n <= count && format != ChartFileFormat::kZarvex && format != ChartFileFormat::kV12 &&
            !(events && !comments && format != ChartFileFormat::kCurrent);
  ChartRecord rec;
  if (ok) ok = ReadChartRecord(format, handle, n, rec) && EventDetailsEqual(rec.Details, s.Record.Details);
  if (ok && comments) {
    const std::string cfile = format == ChartFileFormat::kCurrent ? path : CommentsFileOf(path);
    std::int32_t link = format == ChartFileFormat::kCurrent ? n : rec.CommentRecord;
    if (format != ChartFileFormat::kCurrent) {
      if (link != 0) ok = WriteChartComments(format, cfile, link, "");
      link = 0;
    }
    if (ok && (!SlotComments(slot).empty() || format == ChartFileFormat::kCurrent)) {
      ok = WriteChartComments(format, cfile, link, SlotComments(slot));
    }
    ChartRecord written = s.Record;
    written.CommentRecord = link;
    ok = ok && WriteChartRecord(format, handle, n, written);
    if (ok) s.Record.CommentRecord = link;
  }
  if (ok && events && format == ChartFileFormat::kCurrent) ok = WriteChartEvents(format, handle, n, SlotEvents(slot));
  CloseChartFile(format, handle);
  if (format == ChartFileFormat::kCurrent && CloseFailed(path)) ok = false;
  if (ok) s.Saved = true;
}

int OpenChartsFromFile(const std::string& path, const std::vector<int>& records, int& last_record) {
  int opened = 0;
  ChartList().ChartListFull = false;
  const ChartDatabaseHooks& hooks = ChartDatabaseWindowHooks();
  for (int r : records) {
    ChartSaving().EditRecord = r;
    ChartRecord record;
    std::string comment;
    EventList events;
    int status = -1;
    ReadChartFromFile(path, r, record, comment, events, status);
    if (status != 0) continue;
    CalcChartFromDetails(record, comment, events, path, r, 0);
    last_record = r;
    ++opened;
    if (hooks.task_recording && hooks.task_recording() && hooks.record_open_step) {
      hooks.record_open_step(record, LastChartId(), r, path, ChartDatabase().IsZarvexFile);
    }
    if (ChartList().ChartListFull) break;
  }
  return opened;
}

}  // namespace hy
