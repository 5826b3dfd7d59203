/*
 * Stores birthday reminders as sections of an ini file and decides which of them are due. The
 * section name, built from the cleaned name and the birth date, is a reminder's only key, so
 * adding, reading and deleting must all arrive at the same one. The daily check runs from
 * CheckBirthdaysDue through the list of sections to IsBirthdayDue, which weighs the distance in
 * days against the shared options. LoadBirthdayOptions fills those options from the file; until
 * then the defaults of the struct hold.
 */
#include "halcyra/chartfiles/birthday_reminders.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "halcyra/calc/time_scales.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/message_help_box.h"
#include "halcyra/foundation/text_utils.h"
#include "platform/profile.h"

namespace hy {
namespace {

constexpr const char* kOptions = "~Options~";

double JulianOf(const DateTimeRecord& d) { return JulianDayAt0h(d.Day, d.Month, d.Year); }

// The time of day is cleared because reminders are reckoned in whole days.
DateTimeRecord Today() {
  DateTimeRecord now = GetNowDateTime();
  now.Hour = now.Minute = now.Second = 0;
  return now;
}

}  // namespace

BirthdayOptions& BirthdaySettings() {
  static BirthdayOptions options;
  return options;
}

std::string BirthdayFilePath() { return FolderPath(kFolderSettings) + "Birthday.ini"; }

// 3 October 1980 gives "03101980". A minus sign counts towards the four places of the year, so
// year -44 gives "-044" and the key still has eight characters.
std::string BirthdayDateKey(const DateTimeRecord& date) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d%02d%04d", date.Day, date.Month, static_cast<int>(date.Year));
  return buf;
}

// Takes two digits of day, two of month and the rest as the year, so a sign or a longer year is
// read as well. Nothing is checked beyond the length; ParseBirthdaySection does the checking for
// section names.
DateTimeRecord ParseBirthdayDateKey(const std::string& key) {
  DateTimeRecord d;
  if (key.size() < 5) return d;
  d.Day = static_cast<std::uint8_t>(std::atoi(key.substr(0, 2).c_str()));
  d.Month = static_cast<std::uint8_t>(std::atoi(key.substr(2, 2).c_str()));
  d.Year = static_cast<std::int16_t>(std::atoi(key.substr(4).c_str()));
  return d;
}

// "Ann [twin]" born on 3 October 1980 gives "Ann (twin) 03101980". Changing these rules would cut
// existing reminders off from their sections, since rewriting and deleting work out the name
// afresh.
std::string BirthdaySectionName(const BirthdayEntry& entry) {
  // A chart name may hold characters that would end a section header or start a comment; they
  // are replaced so that one reminder can never spoil the others.
  std::string name;
  for (char c : entry.Name) {
    const auto u = static_cast<unsigned char>(c);
    // Control characters are dropped, as a line break would split the header.
    if (u < 0x20) continue;
    if (c == '[') c = '(';
    if (c == ']') c = ')';
    name += c;
  }
  name = TrimBlanks(name);
  while (!name.empty() && (name.front() == ';' || name.front() == '#')) name.erase(0, 1);
  if (name.empty()) name = "(No name)";
  return name + " " + BirthdayDateKey(entry.BirthDate);
}

BirthdayEntry MakeBirthdayEntry(const std::string& name, const DateTimeRecord& birth, const std::string& chart_file,
                                std::int32_t record_number) {
  BirthdayEntry e;
  e.Name = TrimBlanks(TrimNull(name));
  e.BirthDate = birth;
  e.ChartFile = TrimBlanks(chart_file);
  e.ChartRec = record_number;
  e.LastDismissed = DateTimeRecord{0, 1, 1, 0, 0, 0};
  return e;
}

// The whole file is loaded and saved again, so the other sections are carried over. Adding someone
// already listed also overwrites LastDismissed, which with a fresh entry from MakeBirthdayEntry
// brings a dismissed reminder back.
bool AddBirthdayReminder(const BirthdayEntry& entry, bool /*replace*/) {
  const std::string file = BirthdayFilePath();
  MakeFolderPath(FolderPath(kFolderSettings));
  ProfileDocument doc = ProfileDocument::Load(file);
  const std::string section = BirthdaySectionName(entry);
  doc.Set(section, "ChartFile", entry.ChartFile);
  doc.Set(section, "ChartRec", std::to_string(entry.ChartRec));
  doc.Set(section, "LastDismissed", BirthdayDateKey(entry.LastDismissed));
  return doc.Save(file);
}

bool ParseBirthdaySection(const std::string& section, std::string* name, DateTimeRecord* birth_date) {
  // The last blank divides name from date, since names hold blanks themselves: "Mary Ann 03101980"
  // gives "Mary Ann" and "03101980".
  const std::size_t blank = section.rfind(' ');
  if (blank == std::string::npos) return false;
  const std::string who = section.substr(0, blank);
  const std::string key = section.substr(blank + 1);
  if (TrimBlanks(who).empty() || key.size() < 8) return false;
  auto digits = [](const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
  };
  const std::string year = key.substr(4);
  if (!digits(key.substr(0, 4)) || !digits(year[0] == '-' ? year.substr(1) : year)) return false;
  const DateTimeRecord date = ParseBirthdayDateKey(key);
  if (date.Day < 1 || date.Day > 31 || date.Month < 1 || date.Month > 12) return false;
  // Both results are optional and are written only after every check has passed.
  if (name) *name = who;
  if (birth_date) *birth_date = date;
  return true;
}

// The outcome of the parse is not reported, so pass a section that ListBirthdayReminders returned;
// for another one the name and birth date keep their initial values.
BirthdayEntry ReadBirthdayEntry(const std::string& section) {
  BirthdayEntry e;
  const std::string file = BirthdayFilePath();
  ParseBirthdaySection(section, &e.Name, &e.BirthDate);
  e.ChartFile = ProfileReadString(file, section, "ChartFile", "");
  e.ChartRec = ProfileReadInt(file, section, "ChartRec", 0);
  // The default reads as 1 January of year 0, so long ago that the reminder counts as never
  // dismissed.
  e.LastDismissed = ParseBirthdayDateKey(ProfileReadString(file, section, "LastDismissed", "01010000"));
  return e;
}

std::vector<std::string> ListBirthdayReminders() {
  std::vector<std::string> names;
  // A section without a name or a birth date (a damaged or hand-edited file) is no reminder: it
  // is passed over and left in the file as it is.
  for (const std::string& section : ProfileSections(BirthdayFilePath())) {
    if (section != kOptions && ParseBirthdaySection(section, nullptr, nullptr)) names.push_back(section);
  }
  return names;
}

// The entry must still carry the name and birth date it was saved under, because the section is
// found through them alone.
bool DeleteBirthdayReminder(const BirthdayEntry& entry) {
  // The whole file is rewritten atomically without the section.
  const std::string file = BirthdayFilePath();
  ProfileDocument doc = ProfileDocument::Load(file);
  doc.RemoveSection(BirthdaySectionName(entry));
  return doc.Save(file);
}

// Changes the entry and its section together. Due and Dismissed keep their old values until
// IsBirthdayDue is called again.
void DismissBirthday(BirthdayEntry& entry, bool restore) {
  entry.LastDismissed = restore ? DateTimeRecord{0, 1, 1, 0, 0, 0} : Today();
  AddBirthdayReminder(entry, true);
}

// Positive means days still to come, negative days gone by. The birthday is first placed in
// today's year, then moved by whole years until it is at most OverdueReminder days past.
int BirthdayDaysAway(const DateTimeRecord& today, const BirthdayEntry& entry) {
  const int overdue = BirthdaySettings().OverdueReminder;
  const double t = JulianOf(today);
  DateTimeRecord a = entry.BirthDate;
  a.Year = today.Year;
  double d = t - JulianOf(a);
  // With 7 overdue days, on 28 December 2025 a birthday of 3 January lies 359 days back; moved to
  // 2026 it is 6 days ahead, and 6 is returned.
  for (int guard = 0; d > overdue && guard < 4; ++guard) {
    ++a.Year;
    d = t - JulianOf(a);
  }
  // The other way round, on 2 January 2026 a birthday of 30 December lies 362 days ahead, beyond
  // the limit of 358; moved to 2025 it is 3 days past, and -3 is returned.
  for (int guard = 0; d < overdue - 365 && guard < 4; ++guard) {
    --a.Year;
    d = t - JulianOf(a);
  }
  return -static_cast<int>(std::floor(d));
}

bool IsBirthdayDue(BirthdayEntry& entry, const DateTimeRecord& today) {
  const BirthdayOptions& o = BirthdaySettings();
  const int n = BirthdayDaysAway(today, entry);
  // With the defaults of 30 and 7 this holds from 30 days before to 7 days after, both ends
  // included; the day itself always counts.
  entry.Due = !((n >= 1 && n > o.LeadupReminder) || (n < 0 && -n > o.OverdueReminder));
  entry.Dismissed = false;
  if (!entry.Due) return false;
  // A dismissal lasts 90 days: longer than the default span of 38 days, so it silences this
  // birthday, yet over before next year's. A dismissed entry keeps Due set and returns false.
  if (JulianOf(today) - JulianOf(entry.LastDismissed) >= 90) return true;
  entry.Dismissed = true;
  return false;
}

void LoadBirthdayOptions() {
  const std::string file = BirthdayFilePath();
  BirthdayOptions& o = BirthdaySettings();
  o.LeadupReminder = ProfileReadInt(file, kOptions, "LeadupReminder", 30);
  o.OverdueReminder = ProfileReadInt(file, kOptions, "OverdueReminder", 7);
  o.DoPopups = ProfileReadBool(file, kOptions, "DoPopups", true);
  o.PopupDelaySecs = ProfileReadInt(file, kOptions, "PopupDelaySecs", 3);
  o.BirthdaysChecked = false;  // a new run checks again (once a day)
}

// Writes the two day limits alone; the popup options and LastChecked stay as they are in the file.
void SaveBirthdayOptions() {
  const std::string file = BirthdayFilePath();
  ProfileWriteInt(file, kOptions, "LeadupReminder", BirthdaySettings().LeadupReminder);
  ProfileWriteInt(file, kOptions, "OverdueReminder", BirthdaySettings().OverdueReminder);
}

void SetBirthdaysChecked() { ProfileWriteString(BirthdayFilePath(), kOptions, "LastChecked", BirthdayDateKey(Today())); }

bool BirthdaysCheckedToday() {
  const DateTimeRecord last = ParseBirthdayDateKey(ProfileReadString(BirthdayFilePath(), kOptions, "LastChecked", "01010000"));
  const DateTimeRecord today = Today();
  // Any other date counts as unchecked, even a later one left by a clock since set back.
  return last.Day == today.Day && last.Month == today.Month && last.Year == today.Year;
}

// Reads the file afresh and stops at the first reminder that is due and not dismissed.
bool AnyBirthdayDue() {
  const DateTimeRecord today = Today();
  for (const std::string& section : ListBirthdayReminders()) {
    BirthdayEntry e = ReadBirthdayEntry(section);
    if (IsBirthdayDue(e, today)) return true;
  }
  return false;
}

void CheckBirthdaysDue(const std::function<void()>& show_current) {
  BirthdayOptions& o = BirthdaySettings();
  if (BirthdaysCheckedToday()) {
    o.BirthdaysChecked = true;
    return;
  }
  SetBirthdaysChecked();
  o.BirthdaysChecked = true;
  // Without a callback nothing is shown, yet the day stays recorded as checked. DoPopups and
  // PopupDelaySecs are not consulted here, so honouring them is up to the caller.
  if (AnyBirthdayDue() && show_current) show_current();
}

void ReportBirthdaysAdded(int count) {
  ShowMessageWithHelp("You have added " + std::to_string(count) +
                          " charts to the birthday reminders list.\r\n\r\nUse the Help button to find out how to "
                          "view the reminders list.",
                      kMbOk, "Halcyra", "chart-menu.html#mnuBirthdays");
}

}  // namespace hy
