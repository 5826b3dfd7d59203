/*
 * Keeps the client records in memory, stores them as fixed-size records and writes them out as
 * comma-separated text. The list owns its clients and gives each a number that appointments refer
 * to, so numbers must stay unique and are checked before every save that goes ahead. A load that
 * finds an unreadable file leaves the list empty and sets a flag that blocks saving. Records reach
 * the list from that file, from NewClient or through ClientAdd, which the contact import uses.
 */
#include "halcyra/practice/client_records.h"

#include <algorithm>
#include <set>

#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/practice/database_files.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/record_io.h"

namespace hy {
namespace {

constexpr int kText = 50;
constexpr int kNotes = 1000;

std::string ReadText(RecordReader& reader, std::size_t width) { return TrimBlanks(reader.FixedText(width)); }

// An absent moment is stored as empty text. On loading, that means no birthday, but the present
// moment for the created and modified times.
std::string MomentText(const KVDateTimeClass* moment) { return moment ? moment->UniformDateTimeString() : ""; }

// Double quotes become apostrophes; a value holding a comma or a line break is quoted, so that a
// note of several lines stays one cell.
std::string CsvValue(const std::string& value) {
  if (value.empty()) return value;
  std::string text = value;
  // Done before the outer quotes are added, which must stay double. With none left inside, nothing
  // has to be doubled: a "big", old house becomes "a 'big', old house" in one quoted cell.
  std::replace(text.begin(), text.end(), '"', '\'');
  if (text.find_first_of(",\r\n") != std::string::npos) text = "\"" + text + "\"";
  return text;
}

}  // namespace

void ClientRecordClass::SetBirthday(const std::string& text) {
  KVDateTimeClass moment;
  // The empty text has to be caught here, because SetDateTime takes it as the present moment and
  // the client would be born today.
  if (!text.empty() && moment.SetDateTime(text)) {
    birthday_ = moment;
  } else {
    birthday_.reset();
  }
}

void ClientRecordClass::SetCreatedTime(const std::string& text) {
  // Parsed into a local moment, so a failing text leaves the former one in place.
  KVDateTimeClass moment;
  if (moment.SetDateTime(text)) created_ = moment;
}

void ClientRecordClass::SetModifiedTime(const std::string& text) {
  KVDateTimeClass moment;
  if (moment.SetDateTime(text)) modified_ = moment;
}

// Adds up to kRecordSize: three numbers (12), fifteen texts (750), the notes (1000), eight more
// texts (400) and 58 zeros make 2220. A field added, moved or widened here must change the same
// way in LoadFromFile, or every field after it is read from the wrong place.
void ClientRecordClass::WriteToFile(RecordWriter& w) const {
  w.I32(ID);
  w.I32(Reserved1);
  w.I32(Reserved2);
  for (const std::string* field : {&Title, &Firstname, &Lastname, &Address1, &Address2, &City, &State, &Country, &Zip,
                                   &PhoneHome, &PhoneWork, &Mobile, &Fax, &Email, &Website}) {
    w.FixedText(*field, kText);
  }
  w.FixedText(Notes, kNotes);
  w.FixedText(MomentText(Birthday()), kText);
  w.FixedText(Birthplace, kText);
  w.FixedText(Skype, kText);
  w.FixedText(MomentText(Created()), kText);
  w.FixedText(MomentText(Modified()), kText);
  w.FixedText(Birthcountry, kText);
  w.FixedText(ReferredBy, kText);
  w.FixedText(CompanyName, kText);
  w.Zeros(50 + 8);
}

// Reads the fields in the order WriteToFile puts them down. The moments wait in local texts until
// the whole record is read.
void ClientRecordClass::LoadFromFile(RecordReader& r) {
  ID = r.I32();
  Reserved1 = r.I32();
  Reserved2 = r.I32();
  for (std::string* field : {&Title, &Firstname, &Lastname, &Address1, &Address2, &City, &State, &Country, &Zip,
                             &PhoneHome, &PhoneWork, &Mobile, &Fax, &Email, &Website}) {
    *field = ReadText(r, kText);
  }
  Notes = ReadText(r, kNotes);
  const std::string birth = ReadText(r, kText);
  Birthplace = ReadText(r, kText);
  Skype = ReadText(r, kText);
  const std::string created = ReadText(r, kText);
  const std::string modified = ReadText(r, kText);
  Birthcountry = ReadText(r, kText);
  ReferredBy = ReadText(r, kText);
  CompanyName = ReadText(r, kText);
  r.Skip(50 + 8);
  SetBirthday(birth);
  // A blank moment becomes the moment of loading.
  created_.reset();
  modified_.reset();
  SetCreatedTime(created);
  if (!created_) SetCreatedTime("");
  SetModifiedTime(modified);
  if (!modified_) SetModifiedTime("");
}

// With one name missing the other is returned without a stray blank; with both missing the result
// is empty, which sends FullName to the company name.
std::string ClientRecordClass::ClientName() const {
  if (!Firstname.empty() && !Lastname.empty()) return Firstname + " " + Lastname;
  return Firstname.empty() ? Lastname : Firstname;
}

std::string ClientRecordClass::FullName() const {
  const std::string name = ClientName();
  return name.empty() ? CompanyName : name;
}

// ---- The list ----

ClientRecordClass* ClientListClass::Client(int index) const {
  if (index < 1 || index > Count()) return nullptr;
  return clients_[static_cast<std::size_t>(index - 1)].get();
}

void ClientListClass::Clear() {
  clients_.clear();
  highest_id_ = 0;
}

// Pointers and references to a client survive later additions, since the vector holds only owning
// pointers. They end with DeleteClient, Clear or a new load.
ClientRecordClass& ClientListClass::NewClient() {
  auto client = std::make_unique<ClientRecordClass>();
  client->ID = ++highest_id_;
  clients_.push_back(std::move(client));
  return *clients_.back();
}

// Takes the first match, so among repeated ids the later clients cannot be reached until CheckIDs
// renumbers them.
ClientRecordClass* ClientListClass::ClientByID(std::int32_t id) const {
  for (const auto& client : clients_) {
    if (client->ID == id) return client.get();
  }
  return nullptr;
}

std::string ClientListClass::FilePath() const { return FolderPath(kFolderDatabases) + "myClients"; }

bool ClientListClass::LoadClients() {
  Clear();
  load_failed_ = false;
  std::string bytes;
  const DatabaseRead read = ReadDatabaseFile(FilePath(), bytes);
  // Any other result goes on: with no bytes there are no records, and the load succeeds with an
  // empty list.
  if (read == DatabaseRead::kUnreadable) {
    load_failed_ = true;
    return false;
  }
  const std::size_t records = bytes.size() / ClientRecordClass::kRecordSize;  // a partial record is ignored
  for (std::size_t n = 0; n < records; ++n) {
    RecordReader reader(std::string_view(bytes).substr(n * ClientRecordClass::kRecordSize,
                                                       ClientRecordClass::kRecordSize));
    // The provisional id gives way to the stored one at once. Ids are taken as they stand,
    // repeated or below 1, and put right by CheckIDs on saving.
    ClientRecordClass& client = NewClient();
    client.LoadFromFile(reader);
    highest_id_ = std::max(highest_id_, client.ID);
  }
  return true;
}

bool ClientListClass::SaveClients() {
  // Must come first: the list is empty after a failed load, and going on would remove the file
  // that could not be read.
  if (load_failed_) {
    ShowMessage("The client database " + FilePath() +
                    " could not be read when it was opened, so it is not overwritten.\r\n\r\n"
                    "Your changes are not saved. Make the file readable and start the program again.",
                kMbIconExclamation, "Client Database Error");
    return false;
  }
  // Runs before writing so that the file gets the new numbers. The message only informs; the save
  // goes on.
  if (!CheckIDs()) {
    ShowMessage("Client database - duplicate IDs - fixing.", kMbIconExclamation, "Duplicate Client IDs");
  }
  std::string error;
  if (clients_.empty()) {
    if (RemoveDatabaseFile(FilePath(), &error)) return true;
  } else {
    RecordWriter writer;
    for (const auto& client : clients_) client->WriteToFile(writer);
    if (WriteDatabaseFile(FilePath(), writer.data(), &error)) return true;
  }
  ShowMessage("The client database " + FilePath() + " could not be saved: " + error, kMbIconExclamation,
              "Client Database Error");
  return false;
}

// Leaves the client's appointments alone; they are removed through DeleteClientAppointments. The
// counter stays up, so the next new client does not take over the number and with it any
// appointments left.
void ClientListClass::DeleteClient(std::int32_t id) {
  auto it = std::find_if(clients_.begin(), clients_.end(), [id](const auto& c) { return c->ID == id; });
  if (it != clients_.end()) clients_.erase(it);
}

std::int32_t ClientListClass::ClientAdd(const std::string& title, const std::string& firstname,
                                        const std::string& lastname, const std::string& address1,
                                        const std::string& address2, const std::string& city,
                                        const std::string& state, const std::string& country, const std::string& zip,
                                        const std::string& phone_home, const std::string& phone_work,
                                        const std::string& cell, const std::string& fax, const std::string& email,
                                        const std::string& website, const std::string& notes,
                                        const std::string& birthday, const std::string& birthplace,
                                        const std::string& birthcountry, const std::string& skype) {
  // Tested before NewClient, so a refused client uses up no number. 0 can mean "nothing added"
  // because the counter gives numbers from 1 up.
  if (firstname.empty() && lastname.empty()) return 0;
  ClientRecordClass& c = NewClient();
  c.Reserved1 = 0;
  c.Reserved2 = 0;
  c.Title = title;
  c.Firstname = firstname;
  c.Lastname = lastname;
  c.Address1 = address1;
  c.Address2 = address2;
  c.City = city;
  c.State = state;
  c.Country = country;
  c.Zip = zip;
  c.PhoneHome = phone_home;
  c.PhoneWork = phone_work;
  c.Mobile = cell;
  c.Fax = fax;
  c.Email = email;
  c.Website = website;
  c.Notes = notes;
  c.SetBirthday(birthday);
  c.Birthplace = birthplace;
  c.Birthcountry = birthcountry;
  c.Skype = skype;
  // The empty text stamps both times with the present moment. ReferredBy and CompanyName are no
  // parameters and stay empty for the caller to fill.
  c.SetCreatedTime("");
  c.SetModifiedTime("");
  return c.ID;
}

// The first holder keeps a repeated id, so appointments under that number stay with it. With the
// counter at 7, ids 3, 3 and -1 become 3, 8 and 9.
bool ClientListClass::CheckIDs() {
  bool unique = true;
  std::int32_t largest = highest_id_;
  for (const auto& client : clients_) largest = std::max(largest, client->ID);
  std::set<std::int32_t> seen;
  for (const auto& client : clients_) {
    // An id below 1 (a damaged file) is no id at all: it gets a new one like a repeated id.
    if (client->ID < 1 || !seen.insert(client->ID).second) {
      unique = false;
      client->ID = ++largest;
      seen.insert(client->ID);
    }
  }
  // New clients must never be given an id that a renumbered client now holds.
  highest_id_ = std::max(highest_id_, largest);
  return unique;
}

bool ClientListClass::ExportToCSV(const std::string& file_name, bool include_headers) const {
  std::string text;
  if (include_headers) {
    // The order must match the field list below. Apart from ID, each of these headers is one that
    // FieldMatchesHeader accepts, so an exported file maps its own columns when it is imported.
    text += "ID,Title,Firstname,Lastname,Address1,Address2,City,State,Country,Zip,PhoneHome,PhoneWork,Mobile,Fax,"
            "Email,Website,Skype,Birthdate,Birthplace,Birthcountry,Notes\r\n";
  }
  for (const auto& c : clients_) {
    std::string line = std::to_string(c->ID);
    // Held in a variable because the list below takes addresses, and the text must outlive the
    // loop over them.
    const std::string birth = MomentText(c->Birthday());
    for (const std::string* field : std::initializer_list<const std::string*>{&c->Title, &c->Firstname, &c->Lastname, &c->Address1, &c->Address2, &c->City,
                                     &c->State, &c->Country, &c->Zip, &c->PhoneHome, &c->PhoneWork, &c->Mobile,
                                     &c->Fax, &c->Email, &c->Website, &c->Skype, &birth, &c->Birthplace,
                                     &c->Birthcountry, &c->Notes}) {
      line += "," + CsvValue(*field);
    }
    text += line + "\r\n";
  }
  return WriteFileAtomically(file_name, Utf8ToCp1252(text));
}

}  // namespace hy
