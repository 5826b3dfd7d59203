#pragma once
// The practitioner's clients: one record, and the list of all records with its database file
// "myClients" (fixed records of 2220 bytes in the Databases folder).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "halcyra/practice/kv_date_time.h"

namespace hy {

class RecordReader;
class RecordWriter;

class ClientRecordClass {
 public:
  static constexpr int kRecordSize = 2220;

  std::int32_t ID = 0;
  std::int32_t Reserved1 = 0;
  std::int32_t Reserved2 = 0;
  std::string Title, Firstname, Lastname;
  std::string Address1, Address2, City, State, Country, Zip;
  std::string PhoneHome, PhoneWork, Mobile, Fax;
  std::string Email, Website;
  std::string Notes;  // up to 1000 characters
  std::string Birthplace, Birthcountry, Skype, ReferredBy, CompanyName;

  // None when the record has no such moment.
  const KVDateTimeClass* Birthday() const { return birthday_ ? &*birthday_ : nullptr; }
  const KVDateTimeClass* Created() const { return created_ ? &*created_ : nullptr; }
  const KVDateTimeClass* Modified() const { return modified_ ? &*modified_ : nullptr; }
  // A text that is no date (the empty text too) leaves the client without a birth date.
  void SetBirthday(const std::string& text);
  // The empty text is the present moment; a text that is no date changes nothing.
  void SetCreatedTime(const std::string& text);
  void SetModifiedTime(const std::string& text);

  int RecordSize() const { return kRecordSize; }
  void WriteToFile(RecordWriter& writer) const;
  void LoadFromFile(RecordReader& reader);

  // "First Last", or the one that is given; FullName falls back on the company name.
  std::string ClientName() const;
  std::string FullName() const;

 private:
  std::optional<KVDateTimeClass> birthday_, created_, modified_;
};

class ClientListClass {
 public:
  int Count() const { return static_cast<int>(clients_.size()); }
  // Index 1..Count; nullptr outside.
  ClientRecordClass* Client(int index) const;
  void Clear();
  ClientRecordClass& NewClient();
  ClientRecordClass* ClientByID(std::int32_t id) const;
  std::string FilePath() const;

  // False when the file exists but cannot be read: the list stays empty and the file is never
  // rewritten from it (SaveClients refuses with a message). A missing file is an empty list.
  bool LoadClients();
  // Renumbers duplicate ids (telling the user), then rewrites the file atomically; an empty list
  // removes it. False, after a message, when nothing was written.
  bool SaveClients();
  bool LoadFailed() const { return load_failed_; }

  void DeleteClient(std::int32_t id);
  // 0 (nothing added) when both names are empty.
  std::int32_t ClientAdd(const std::string& title, const std::string& firstname, const std::string& lastname,
                         const std::string& address1, const std::string& address2, const std::string& city,
                         const std::string& state, const std::string& country, const std::string& zip,
                         const std::string& phone_home, const std::string& phone_work, const std::string& cell,
                         const std::string& fax, const std::string& email, const std::string& website,
                         const std::string& notes, const std::string& birthday, const std::string& birthplace,
                         const std::string& birthcountry, const std::string& skype);
  // Gives every repeated (or impossible) id the next free number; false when some were renumbered.
  bool CheckIDs();
  std::int32_t HighestID() const { return highest_id_; }
  // Comma-separated text of all clients; false when the file could not be written.
  bool ExportToCSV(const std::string& file_name, bool include_headers) const;

 private:
  std::vector<std::unique_ptr<ClientRecordClass>> clients_;
  std::int32_t highest_id_ = 0;
  bool load_failed_ = false;
};

}  // namespace hy
