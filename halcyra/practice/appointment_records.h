#pragma once
// The appointment book: one appointment, and the list of all with its database file
// "myAppointments" (fixed records of 1370 bytes in the Databases folder).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "halcyra/practice/kv_date_time.h"

namespace hy {

class ClientListClass;
class RecordReader;
class RecordWriter;

class AppointmentClass {
 public:
  static constexpr int kRecordSize = 1370;

  std::int32_t ID = 0;
  std::int32_t ClientID = 0;
  std::int32_t Duration = 0;  // seconds
  std::string Notes;          // up to 1000 characters
  std::string RecordingPath;  // up to 150 characters

  const KVDateTimeClass* ADate() const { return date_ ? &*date_ : nullptr; }
  const KVDateTimeClass* Created() const { return created_ ? &*created_ : nullptr; }
  const KVDateTimeClass* Modified() const { return modified_ ? &*modified_ : nullptr; }
  // The empty text is the present moment; a text that is no date changes nothing (false).
  bool SetAppointmentTime(const std::string& text);
  void SetCreatedTime(const std::string& text);
  void SetModifiedTime(const std::string& text);

  // The client's full name (or "<MISSING CLIENT>") and the moment.
  std::string BriefDesc(const ClientListClass& clients) const;
  // "1 hr 30 mins" (to the nearest minute) or, with seconds, "1:30:15".
  std::string DurationString(bool show_seconds) const;
  // Reads "90", "90 mins", "1 hr 30 mins", "2 hrs", "1:30", "1:30:15"; 0 for what it cannot read.
  void SetDurationFromString(const std::string& text);

  int RecordSize() const { return kRecordSize; }
  void WriteToFile(RecordWriter& writer) const;
  void LoadFromFile(RecordReader& reader);

 private:
  std::optional<KVDateTimeClass> date_, created_, modified_;
};

class AppointmentListClass {
 public:
  int Count() const { return static_cast<int>(appointments_.size()); }
  AppointmentClass* Appointment(int index) const;  // 1..Count; nullptr outside
  void Clear();
  AppointmentClass& NewAppointment();
  AppointmentClass* AppointmentByID(std::int32_t id) const;
  std::string FilePath() const;
  // As the client list: a file that exists but cannot be read is never rewritten in this run.
  bool LoadAppointments();
  bool SaveAppointments();
  bool LoadFailed() const { return load_failed_; }
  void DeleteAppointment(std::int32_t id);
  void DeleteClientAppointments(std::int32_t client_id);
  bool CheckIDs();
  std::int32_t HighestID() const { return highest_id_; }

 private:
  std::vector<std::unique_ptr<AppointmentClass>> appointments_;
  std::int32_t highest_id_ = 0;
  bool load_failed_ = false;
};

// The ranges of the Appointment Manager's list: 0 the day, 1 its month, 2 from that day on,
// 3 before that day.
bool AppointmentInRange(const KVDateTimeClass& moment, int range, int year, int month, int day);

}  // namespace hy
