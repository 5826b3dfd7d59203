/*
 * Keeps the appointments of the practice in memory and moves them to and from a database file of
 * fixed-size records. The list owns its appointments and hands out ids from one counter, which
 * loading and CheckIDs raise so that a new appointment gets an unused number. Loading has to come
 * before saving: a failed load sets a flag that makes every later save refuse until a load
 * succeeds. Each appointment names its client by number only, so the client's name is looked up in
 * the client list at the moment of display. Durations are held in seconds and turned into text and
 * back here.
 */
#include "halcyra/practice/appointment_records.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>

#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/practice/client_records.h"
#include "halcyra/practice/database_files.h"
#include "platform/record_io.h"

namespace hy {
namespace {

std::string ReadText(RecordReader& reader, std::size_t width) { return TrimBlanks(reader.FixedText(width)); }
std::string MomentText(const KVDateTimeClass* moment) { return moment ? moment->UniformDateTimeString() : ""; }

// A plain decimal number ("." or ","), nothing else around it.
bool ReadNumber(const std::string& text, double& value) {
  // Reads "1,5" as 1.5 by turning the comma into a point. An empty text fails before value is
  // touched, and the end pointer must reach the closing zero, so "90x" fails too. isfinite turns
  // away "inf" and "nan", which strtod accepts.
  std::string t = TrimBlanks(text);
  if (t.empty()) return false;
  std::replace(t.begin(), t.end(), ',', '.');
  char* end = nullptr;
  value = std::strtod(t.c_str(), &end);
  return end && *end == '\0' && std::isfinite(value);
}

// A term of whole seconds, halves to the even neighbour.
long long Seconds(double value) { return static_cast<long long>(std::nearbyint(value)); }

// Only text is lowered, so word must be given in lower case.
std::size_t FindNoCase(const std::string& text, const std::string& word) {
  return AsciiLower(text).find(word);
}

}  // namespace

// Parses into a local moment first, so a text that fails leaves the date the appointment already
// had.
bool AppointmentClass::SetAppointmentTime(const std::string& text) {
  KVDateTimeClass moment;
  if (!moment.SetDateTime(text)) return false;
  date_ = moment;
  return true;
}

void AppointmentClass::SetCreatedTime(const std::string& text) {
  KVDateTimeClass moment;
  if (moment.SetDateTime(text)) created_ = moment;
}

void AppointmentClass::SetModifiedTime(const std::string& text) {
  KVDateTimeClass moment;
  if (moment.SetDateTime(text)) modified_ = moment;
}

// The client is looked up anew on each call, so a changed name shows at once. An appointment
// without a date leaves the part after the name blank.
std::string AppointmentClass::BriefDesc(const ClientListClass& clients) const {
  const std::string when = date_ ? date_->LocalDateTimeString(false) : std::string();
  if (const ClientRecordClass* client = clients.ClientByID(ClientID)) return client->FullName() + " " + when;
  return "<MISSING CLIENT> " + when;
}

// Without seconds the minute is rounded before the hours are split off, so that a carry reaches
// the hour: 3599 seconds are 59 minutes and 59 seconds, rounded to 60 minutes, and give "1 hr 0
// mins".
std::string AppointmentClass::DurationString(bool show_seconds) const {
  const long long total = Duration;
  const long long seconds = total % 60;
  long long minutes = total / 60;
  if (!show_seconds && seconds >= 30) ++minutes;
  const long long hours = minutes / 60;
  minutes %= 60;
  if (show_seconds) {
    auto two = [](long long v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    return std::to_string(hours) + ":" + two(minutes) + ":" + two(seconds);
  }
  std::string text = std::to_string(minutes) + " mins";
  if (hours == 1) text = "1 hr " + text;
  if (hours > 1) text = std::to_string(hours) + " hrs " + text;
  return text;
}

// Sorts the text into three forms: a bare number or "mins" is minutes, "hr" or "hrs" splits hours
// from minutes, and colons split hours, minutes and seconds. Duration is zeroed first, so the
// early return for a text with both "hr" and a colon leaves 0.
void AppointmentClass::SetDurationFromString(const std::string& given) {
  Duration = 0;
  const std::string text = TrimNull(given);
  const std::size_t colon = text.find(':');
  std::size_t hr = FindNoCase(text, "hrs");
  if (hr == std::string::npos) hr = FindNoCase(text, "hr");
  std::size_t min = FindNoCase(text, "mins");
  if (min == std::string::npos) min = FindNoCase(text, "min");
  const bool has_colon = colon != std::string::npos, has_hr = hr != std::string::npos;
  const bool has_min = min != std::string::npos;

  // Seconds are counted in 32 bits: "10 hrs 0 mins", which DurationString writes, reads back.
  long long total = 0;
  double number = 0;
  if (!has_colon && !has_hr) {
    const std::string minutes = has_min ? TrimBlanks(text.substr(0, min)) : text;
    if (ReadNumber(minutes, number)) total = Seconds(number * 60);
  } else if (has_hr && has_colon) {
    return;
  } else {
    std::string hours_text, minutes_text, seconds_text;
    if (has_hr) {
      hours_text = TrimBlanks(text.substr(0, hr));
      // Three characters are skipped from "hr", which covers both "hrs" and "hr" with its blank:
      // in "1 hr 30 mins" hr is 2 and min is 8, so the part from 5 to 8 gives "30". Minutes count
      // here only when "min" follows them.
      if (has_min && hr + 3 < min) minutes_text = TrimBlanks(text.substr(hr + 3, min - hr - 3));
    } else {
      hours_text = TrimBlanks(text.substr(0, colon));
      const std::size_t second_colon = text.find(':', colon + 1);
      if (second_colon != std::string::npos) {
        minutes_text = TrimBlanks(text.substr(colon + 1, second_colon - colon - 1));
        seconds_text = TrimBlanks(text.substr(second_colon + 1));
      } else {
        minutes_text = TrimBlanks(text.substr(colon + 1));
      }
    }
    // Seconds lose their fraction while minutes and hours are rounded to whole seconds. "1:30:15"
    // adds 15, 1800 and 3600 to 5415.
    if (ReadNumber(seconds_text, number)) total = static_cast<long long>(number);
    if (ReadNumber(minutes_text, number)) total += Seconds(number * 60);
    if (ReadNumber(hours_text, number)) total += Seconds(number * 3600);
  }
  // The sum is made in 64 bits and held to the 32-bit field: 1000000 hours are 3600000000 seconds
  // and are stored as 2147483647.
  constexpr long long kMax = std::numeric_limits<std::int32_t>::max();
  Duration = static_cast<std::int32_t>(std::clamp(total, -kMax, kMax));
}

// The order and widths must stay those of LoadFromFile. They add up to 4 + 4 + 50 + 4 + 1000 + 50
// + 50 + 150 = 1312 bytes, and the 58 zeros fill the record to kRecordSize.
void AppointmentClass::WriteToFile(RecordWriter& w) const {
  w.I32(ID);
  w.I32(ClientID);
  w.FixedText(MomentText(ADate()), 50);
  w.I32(Duration);
  w.FixedText(Notes, 1000);
  w.FixedText(MomentText(Created()), 50);
  w.FixedText(MomentText(Modified()), 50);
  w.FixedText(RecordingPath, 150);
  w.Zeros(50 + 8);
}

void AppointmentClass::LoadFromFile(RecordReader& r) {
  ID = r.I32();
  ClientID = r.I32();
  const std::string date = ReadText(r, 50);
  Duration = r.I32();
  Notes = ReadText(r, 1000);
  const std::string created = ReadText(r, 50);
  const std::string modified = ReadText(r, 50);
  RecordingPath = ReadText(r, 150);
  r.Skip(50 + 8);
  // A blank (or unreadable) moment becomes the moment of loading.
  date_.reset();
  created_.reset();
  modified_.reset();
  if (!SetAppointmentTime(date)) SetAppointmentTime("");
  SetCreatedTime(created);
  if (!created_) SetCreatedTime("");
  SetModifiedTime(modified);
  if (!modified_) SetModifiedTime("");
}

// ---- The list ----

AppointmentClass* AppointmentListClass::Appointment(int index) const {
  if (index < 1 || index > Count()) return nullptr;
  return appointments_[static_cast<std::size_t>(index - 1)].get();
}

void AppointmentListClass::Clear() {
  appointments_.clear();
  highest_id_ = 0;
}

// The list owns the object through a pointer, so the reference stays good while the vector grows
// and ends when the appointment is deleted or the list cleared.
AppointmentClass& AppointmentListClass::NewAppointment() {
  auto appointment = std::make_unique<AppointmentClass>();
  appointment->ID = ++highest_id_;
  appointments_.push_back(std::move(appointment));
  return *appointments_.back();
}

AppointmentClass* AppointmentListClass::AppointmentByID(std::int32_t id) const {
  for (const auto& a : appointments_) {
    if (a->ID == id) return a.get();
  }
  return nullptr;
}

std::string AppointmentListClass::FilePath() const { return FolderPath(kFolderDatabases) + "myAppointments"; }

bool AppointmentListClass::LoadAppointments() {
  Clear();
  load_failed_ = false;
  std::string bytes;
  if (ReadDatabaseFile(FilePath(), bytes) == DatabaseRead::kUnreadable) {
    load_failed_ = true;
    return false;
  }
  // Whole division drops an incomplete record at the end: 2840 bytes give 2 records.
  const std::size_t records = bytes.size() / AppointmentClass::kRecordSize;
  for (std::size_t n = 0; n < records; ++n) {
    RecordReader reader(std::string_view(bytes).substr(n * AppointmentClass::kRecordSize,
                                                       AppointmentClass::kRecordSize));
    // The provisional id is overwritten by the stored one but has already raised the counter, so
    // highest_id_ can end above the largest id: records 5 and 2 leave it at 6.
    AppointmentClass& a = NewAppointment();
    a.LoadFromFile(reader);
    if (a.ID == 0) {
      // This destroys the object that a refers to, so the loop must go on at once without touching
      // it.
      appointments_.pop_back();  // an empty place
      continue;
    }
    highest_id_ = std::max(highest_id_, a.ID);
  }
  return true;
}

bool AppointmentListClass::SaveAppointments() {
  // Tested before anything else, because the list is empty after a failed load and saving it would
  // remove the file.
  if (load_failed_) {
    ShowMessage("The appointment database " + FilePath() +
                    " could not be read when it was opened, so it is not overwritten.\r\n\r\n"
                    "Your changes are not saved. Make the file readable and start the program again.",
                kMbIconExclamation, "Appointment Database Error");
    return false;
  }
  std::string error;
  if (appointments_.empty()) {
    if (RemoveDatabaseFile(FilePath(), &error)) return true;
  } else {
    RecordWriter writer;
    for (const auto& a : appointments_) {
      // An appointment without an id keeps its place as zero bytes: an empty place when loading.
      if (a->ID > 0) {
        a->WriteToFile(writer);
      } else {
        writer.Zeros(AppointmentClass::kRecordSize);
      }
    }
    if (WriteDatabaseFile(FilePath(), writer.data(), &error)) return true;
  }
  ShowMessage("The appointment database " + FilePath() + " could not be saved: " + error, kMbIconExclamation,
              "Appointment Database Error");
  return false;
}

// The counter is not lowered, so the id of a deleted appointment is not given out again until the
// list is cleared or reloaded.
void AppointmentListClass::DeleteAppointment(std::int32_t id) {
  auto it = std::find_if(appointments_.begin(), appointments_.end(), [id](const auto& a) { return a->ID == id; });
  if (it != appointments_.end()) appointments_.erase(it);
}

// Belongs with removing a client; appointments left behind would show as "<MISSING CLIENT>" in
// BriefDesc.
void AppointmentListClass::DeleteClientAppointments(std::int32_t client_id) {
  std::erase_if(appointments_, [client_id](const auto& a) { return a->ClientID == client_id; });
}

// The largest id is found before any change, so a new number cannot meet one further down the
// list. With the counter at 4, ids 4, 4 and 0 become 4, 5 and 6; the first holder keeps its
// number.
bool AppointmentListClass::CheckIDs() {
  bool unique = true;
  std::int32_t largest = highest_id_;
  for (const auto& a : appointments_) largest = std::max(largest, a->ID);
  std::set<std::int32_t> seen;
  for (const auto& a : appointments_) {
    if (a->ID < 1 || !seen.insert(a->ID).second) {
      unique = false;
      a->ID = ++largest;
      seen.insert(a->ID);
    }
  }
  highest_id_ = std::max(highest_id_, largest);
  return unique;
}

// A part given as -1 is left out of the comparison. Ranges 2 and 3 are exact opposites, so a
// moment falls into one or the other, and an unknown range matches nothing.
bool AppointmentInRange(const KVDateTimeClass& moment, int range, int year, int month, int day) {
  switch (range) {
    case 0: return moment.Matches(year, month, day, -1, -1, -1);
    case 1: return moment.Matches(year, month, -1, -1, -1, -1);
    case 2: return moment.IsOnOrAfter(year, month, day, -1, -1, -1);
    case 3: return !moment.IsOnOrAfter(year, month, day, -1, -1, -1);
    default: return false;
  }
}

}  // namespace hy
