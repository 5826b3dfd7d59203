#pragma once
// Clients from an address book: the 23 fields a contacts file's columns are mapped onto, the
// mapping by column headers, the import of the rows, and the address-book exchange form (vCard)
// read into the same column table and written from the client list.
#include <array>
#include <cstdint>
#include <string>

namespace hy {

class CSVImportClass;
class ClientListClass;

inline constexpr int kImportFieldCount = 23;
using ImportColumns = std::array<int, kImportFieldCount>;  // 0 = the field is not imported

// "Title", "First Name", ... "Notes"; "" out of range.
std::string ImportFieldName(int field);
// Cut at a NUL, trimmed, lower case, without blanks.
std::string NormalizeHeader(const std::string& header);
bool FieldMatchesHeader(int field, const std::string& header);
// Each field gets the first column whose header matches it.
ImportColumns AutoMapColumns(const CSVImportClass& table);
// A column box's text: a number rounded down, 0 for anything else or below 1.
int ColumnFromText(const std::string& text);

// The birthday text a client gets from a birth date (which may carry its time) and a birth time;
// empty when the date does not read. A date without a birth time that the date reader does not
// take is given back as it stands when the date test takes it.
std::string ImportedBirthday(const std::string& date_text, const std::string& time_text);

struct ContactImportResult {
  int imported = 0;
  std::int32_t last_row_id = 0;  // the id the last data row got (0: that row was not added)
  std::string first_name, last_name;  // of the client imported last
};
// Adds a client for every row with a first or a last name; the caller saves the list.
ContactImportResult ImportContacts(const CSVImportClass& table, const ImportColumns& columns,
                                   ClientListClass& clients);

// A vCard file (versions 2.1 to 4.0) as a table headed by the field names, one row a card.
bool ReadVCardFile(const std::string& path, CSVImportClass& table, std::string& error_message);
// Every client as a vCard 3.0 card (UTF-8, folded lines); false when the file could not be written.
bool ExportToVCard(const ClientListClass& clients, const std::string& path);

}  // namespace hy
