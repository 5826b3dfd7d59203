#pragma once
// Birthday reminders: "Birthday.ini" in the Settings folder holds one section per reminder (the
// person's name and the birth date key) with its chart file, record and last dismissal, and the
// section "~Options~" with the reminder window's options.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "halcyra/foundation/date_time_record.h"

namespace hy {

struct BirthdayEntry {
  std::string Name;
  DateTimeRecord BirthDate;
  std::string ChartFile;
  std::int32_t ChartRec = 0;
  DateTimeRecord LastDismissed{0, 1, 1, 0, 0, 0};
  bool Due = false;
  bool Dismissed = false;
};

struct BirthdayOptions {
  int LeadupReminder = 30;
  int OverdueReminder = 7;
  bool DoPopups = true;
  int PopupDelaySecs = 3;
  bool BirthdaysChecked = false;
};
BirthdayOptions& BirthdaySettings();

std::string BirthdayFilePath();
// DDMMYYYY (the year with at least four digits).
std::string BirthdayDateKey(const DateTimeRecord& date);
DateTimeRecord ParseBirthdayDateKey(const std::string& key);
// The section name of an entry: the name made safe for a section header, a blank and the date key.
std::string BirthdaySectionName(const BirthdayEntry& entry);

BirthdayEntry MakeBirthdayEntry(const std::string& name, const DateTimeRecord& birth, const std::string& chart_file,
                                std::int32_t record_number);
// Writes the entry's section (an existing one of the same name and date is rewritten).
bool AddBirthdayReminder(const BirthdayEntry& entry, bool replace);
// The name and birth date a reminder's section names ("Name DDMMYYYY"); false when the section
// has no name or no valid date key.
bool ParseBirthdaySection(const std::string& section, std::string* name, DateTimeRecord* birth_date);
BirthdayEntry ReadBirthdayEntry(const std::string& section);
// The reminders' sections, in file order: those that name a person and a birth date.
std::vector<std::string> ListBirthdayReminders();
bool DeleteBirthdayReminder(const BirthdayEntry& entry);
void DismissBirthday(BirthdayEntry& entry, bool restore);
int BirthdayDaysAway(const DateTimeRecord& today, const BirthdayEntry& entry);
bool IsBirthdayDue(BirthdayEntry& entry, const DateTimeRecord& today);
void LoadBirthdayOptions();
void SaveBirthdayOptions();
void SetBirthdaysChecked();
bool BirthdaysCheckedToday();
bool AnyBirthdayDue();
// The daily check: once a day (the day is recorded first) shows the reminders window through
// `show_current` when a reminder is due. Sets BirthdaysChecked.
void CheckBirthdaysDue(const std::function<void()>& show_current);
// Tells how many charts were just added to the reminders, with the way to the guide's page on them.
void ReportBirthdaysAdded(int count);

}  // namespace hy
