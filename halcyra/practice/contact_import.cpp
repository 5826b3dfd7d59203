/*
 * Brings contacts from tables and vCard files into the client list, and writes the clients out as
 * vCards. A vCard file is first turned into a table with one row per card and one column per
 * import field, so both kinds of source go through the same column mapping and the same import.
 * The field numbers tie the names, the keywords, the column map and the row values together.
 * Export and reading mirror each other in escaping, line folding and the places of name and
 * address parts. Importing changes only the list in memory; saving it is left to the caller.
 */
#include "halcyra/practice/contact_import.h"

#include <QString>
#include <QStringDecoder>

#include <cmath>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "halcyra/dynamicviews/csv_import.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/practice/client_records.h"
#include "halcyra/practice/kv_date_time.h"
#include "halcyra/practice/practice_text.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"

namespace hy {
namespace {

// The order is shared by kFieldNames, kKeywords, ImportColumns and the row arrays, all indexed by
// these numbers. A new field needs its place in each of them and in kImportFieldCount.
enum Field {
  kTitle, kFirst, kLast, kFull, kAddress1, kAddress2, kCity, kState, kZip, kCountry, kHomePhone, kWorkPhone,
  kMobile, kFax, kEmail, kWebsite, kSkype, kBirthDate, kBirthTime, kBirthCity, kBirthCountry, kReferredBy, kNotes
};

// Serve as headers of the vCard table too, and FieldMatchesHeader compares them normalized, so
// "Zip/Postal Code" matches "zip/postal code" but not "zip" alone; that is left to the keywords.
const char* const kFieldNames[kImportFieldCount] = {
    "Title",      "First Name", "Last Name", "Full Name",  "Address 1",  "Address 2",     "City",        "State/Province",
    "Zip/Postal Code", "Country", "Home Phone", "Work Phone", "Cell/Mobile", "Fax",       "Email",       "Website",
    "Skype",      "Birth Date", "Birth Time", "Birth City", "Birth Country", "Referred By", "Notes"};

// Other headers address books use for the first 22 fields. "phonework" is the Work Phone header of
// this program's own export.
const std::vector<std::vector<const char*>> kKeywords = {
    {},
    {"first"},
    {"last"},
    {"name"},
    {"address"},
    {},
    {},
    {"province", "state"},
    {"postalcode", "zipcode", "zip"},
    {},
    {"phone:home", "phonehome", "phone(home)", "home", "phone"},
    {"phone:work", "work", "phone(work)", "phonework"},
    {"phone:mobile", "phone:cell", "mobile", "cell"},
    {},
    {"emailaddress"},
    {"site", "web"},
    {"skypeaddress"},
    {"birthday"},
    {},
    {"birthplace"},
    {},
    {"referred", "referral"},
};

std::string Lower(std::string text) {
  // tolower is undefined for negative values, which bytes above 127 are where char is signed.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Gives UTF-8 whatever the file holds. After a byte order mark the rest is taken as it is; without
// one the bytes are tested, and a file that is not valid UTF-8 is converted from Cp1252. A lone
// byte E9 before a plain letter, for example, fails the test and becomes "é".
std::string Utf8Text(const std::string& bytes) {
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return bytes.substr(3);
  // Stateless makes a character cut off at the end count as an error instead of being kept for a
  // next call.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  // The text itself is not used, but storing it in a QString is what runs the decoder; hasError
  // has nothing to report before that.
  const QString decoded = decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  return decoder.hasError() ? Cp1252ToUtf8(bytes) : bytes;
}

}  // namespace

std::string ImportFieldName(int field) {
  return field >= 0 && field < kImportFieldCount ? kFieldNames[field] : "";
}

// Drops blanks inside the header as well as around it, so "Home Phone" and "HomePhone" both become
// "homephone". Keywords are compared with this form and must be written in lower case without
// blanks.
std::string NormalizeHeader(const std::string& header) {
  std::string text = Lower(TrimBlanks(TrimNull(header)));
  std::string out;
  for (char c : text) {
    if (c != ' ') out += c;
  }
  return out;
}

// Compares whole headers, never parts of them: "Phone" maps to the home phone, but "Phone 2" maps
// to nothing.
bool FieldMatchesHeader(int field, const std::string& header) {
  if (field < 0 || field >= kImportFieldCount) return false;
  const std::string h = NormalizeHeader(header);
  if (h.empty()) return false;
  if (h == NormalizeHeader(kFieldNames[field])) return true;
  // Notes is the last field and has no keyword row, so the index must be tested before kKeywords
  // is used.
  if (field >= static_cast<int>(kKeywords.size())) return false;
  for (const char* keyword : kKeywords[static_cast<std::size_t>(field)]) {
    if (h == keyword) return true;
  }
  return false;
}

// Columns count from 1, and 0 stays for a field that no header matches. When several columns fit a
// field, the leftmost is taken: with "Phone" before "Home", the home phone comes from "Phone".
ImportColumns AutoMapColumns(const CSVImportClass& table) {
  ImportColumns columns{};
  for (int i = 0; i < kImportFieldCount; ++i) {
    for (int c = 1; c <= table.NumColumns(); ++c) {
      if (FieldMatchesHeader(i, table.ColumnHeader(c))) {
        columns[static_cast<std::size_t>(i)] = c;
        break;
      }
    }
  }
  return columns;
}

int ColumnFromText(const std::string& text) {
  bool ok = false;
  const double value = QString::fromStdString(text).trimmed().toDouble(&ok);
  // The range is tested before the cast, since converting a double that does not fit an int is
  // undefined. "3.7" gives column 3; "0" and "abc" give 0, which means no column.
  if (!ok || !std::isfinite(value) || value < 1 || value > CSVImportClass::kMaxCount) return 0;
  return static_cast<int>(std::floor(value));
}

// Brings date and time into the form ComposeDateTimeString takes. "1990-12-25T08:05" is split at
// the T into "1990-12-25" and "08:05", and the date becomes "25 Dec 1990". An empty result leaves
// the client without a birthday.
std::string ImportedBirthday(const std::string& date_text, const std::string& time_text) {
  std::string date = TrimBlanks(date_text);
  std::string time = TrimBlanks(time_text);
  if (date.empty()) return {};
  const std::string given = date;
  // Noted before a time inside the date can fill the variable; the last step needs to know whether
  // a time came from its own field.
  const bool time_given = !time.empty();
  // A date that carries its time ("1990-12-25 08:05:00", "1990-12-25T08:05"): the time begins with
  // the word that holds the first colon.
  const std::size_t colon = date.find(':');
  if (colon != std::string::npos) {
    std::size_t word = date.find_last_of(" T", colon);
    if (word != std::string::npos && word > 0) {
      // A time from its own field wins over one inside the date, but the date is cut in both
      // cases.
      if (time.empty()) time = TrimBlanks(date.substr(word + 1));
      date = TrimBlanks(date.substr(0, word));
    }
  }
  // Year-month-day as the exchange formats and the program's own birthdays write it ("1990-03-04",
  // "1990/03/4"), in the form the date reader takes in any order of day and month.
  static const std::regex kYearFirst(R"(^(\d{4})[-/](\d{1,2})[-/](\d{1,2})$)");
  std::smatch ymd;
  if (std::regex_match(date, ymd, kYearFirst)) {
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The pattern allows two digits at most, so stoi cannot fail. A month such as 13 leaves the
    // date as it was.
    const int m = std::stoi(ymd[2].str());
    if (m >= 1 && m <= 12) date = ymd[3].str() + " " + kMonths[m - 1] + " " + ymd[1].str();
  }
  const std::string composed = ComposeDateTimeString(date, time);
  // Without a birth time of its own the file's text is the birthday whenever the date test reads
  // it: a date written year first with "/" (as the program writes a birthday) is in no order of
  // day and month that the date reader above knows.
  if (composed.empty() && !time_given && IsDateText(given)) return given;
  return composed;
}

// Adds one client per row, and skips rows for which ClientAdd finds no name. The result counts the
// clients added and keeps the names of the last of them.
ContactImportResult ImportContacts(const CSVImportClass& table, const ImportColumns& columns,
                                   ClientListClass& clients) {
  ContactImportResult result;
  for (int r = 1; r <= table.NumRows(); ++r) {
    // Fresh for each row, so a field without a column is empty and cannot carry over a value from
    // the row before.
    std::array<std::string, kImportFieldCount> v;
    for (int i = 0; i < kImportFieldCount; ++i) {
      const int c = columns[static_cast<std::size_t>(i)];
      if (c > 0) v[static_cast<std::size_t>(i)] = table.CellString(c, r);
    }
    auto f = [&v](Field i) -> std::string& { return v[static_cast<std::size_t>(i)]; };
    // Has to run before ClientAdd, which refuses a row with neither first nor last name. f returns
    // references, so the split names land in v.
    if (!f(kFull).empty()) SplitName(f(kFull), f(kFirst), f(kLast), false);
    const std::string birthday = ImportedBirthday(f(kBirthDate), f(kBirthTime));
    const std::int32_t id = clients.ClientAdd(
        f(kTitle), f(kFirst), f(kLast), f(kAddress1), f(kAddress2), f(kCity), f(kState), f(kCountry), f(kZip),
        f(kHomePhone), f(kWorkPhone), f(kMobile), f(kFax), f(kEmail), f(kWebsite), f(kNotes), birthday,
        f(kBirthCity), f(kBirthCountry), f(kSkype));
    // Set even when the row was refused, so 0 here tells that the last row added no client,
    // whatever the count says.
    result.last_row_id = id;
    ClientRecordClass* client = id > 0 ? clients.ClientByID(id) : nullptr;
    if (!client) continue;
    // ClientAdd has no parameter for this field, so it is set on the record afterwards.
    const std::string referred = TrimBlanks(f(kReferredBy));
    if (!referred.empty()) client->ReferredBy = referred;
    ++result.imported;
    result.first_name = client->Firstname;
    result.last_name = client->Lastname;
  }
  return result;
}

// ---- vCard ----

namespace {

// Splits at separators that no backslash escapes, then unescapes each part.
std::vector<std::string> SplitValue(const std::string& value, char separator) {
  // Starts with one empty part, so back() is valid at once and the result always has a first part,
  // even for an empty value.
  std::vector<std::string> parts(1);
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    // Splitting and unescaping share one pass, because afterwards an escaped separator would look
    // like a real one: a\;b;c split at ";" gives "a;b" and "c". A lone backslash at the end is
    // kept.
    if (c == '\\' && i + 1 < value.size()) {
      const char n = value[++i];
      parts.back() += (n == 'n' || n == 'N') ? '\n' : n;
    } else if (c == separator) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

// Uses the zero byte as a separator, which text does not normally contain, so the first part is
// the whole value.
std::string Unescape(const std::string& value) { return SplitValue(value, '\0').front(); }

std::string QuotedPrintable(const std::string& value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    // Both digits are checked before stoi, which would throw on others. "=41" becomes "A", while
    // an "=" without two hex digits after it stays as it is.
    if (value[i] == '=' && i + 2 < value.size() && std::isxdigit(static_cast<unsigned char>(value[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(value[i + 2]))) {
      out += static_cast<char>(std::stoi(value.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += value[i];
    }
  }
  return out;
}

// Cards may leave out trailing parts, so one that is missing reads as empty.
std::string Part(const std::vector<std::string>& parts, std::size_t i) {
  return i < parts.size() ? TrimBlanks(parts[i]) : std::string();
}

// Unfolded content lines: a line that starts with a blank or a tab continues the one before; a
// quoted-printable value ending in "=" continues on the next line.
std::vector<std::string> ContentLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  bool soft_break = false;
  while (pos <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    // A carriage return with its line feed is one break, so 2 characters are passed; either alone
    // is also a break.
    pos = end + (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);
    // Tested before the leading blank, because after a soft break a blank belongs to the text and
    // must be kept. pop_back takes off the "=" that marked the break.
    if (!lines.empty() && soft_break) {
      lines.back().pop_back();
      lines.back() += line;
    } else if (!lines.empty() && !line.empty() && (line[0] == ' ' || line[0] == '\t')) {
      lines.back() += line.substr(1);
    } else if (!line.empty()) {
      lines.push_back(line);
    }
    // Only the part before the colon is searched, so a note that mentions the encoding does not
    // join lines. "NOTE;ENCODING=QUOTED-PRINTABLE:a=" followed by "b" ends in ":ab".
    const std::string upper = lines.empty() ? "" : Lower(lines.back().substr(0, lines.back().find(':')));
    soft_break = !lines.empty() && upper.find("quoted-printable") != std::string::npos && !lines.back().empty() &&
                 lines.back().back() == '=';
    if (end >= text.size()) break;
  }
  return lines;
}

}  // namespace

// Reads the file card by card: BEGIN opens an empty row, the lines fill its cells and END adds it
// to the table. Lines outside a card are passed over, and so is a card that has no END.
bool ReadVCardFile(const std::string& path, CSVImportClass& table, std::string& error_message) {
  std::string why;
  const std::optional<std::string> bytes = ReadWholeFile(path, &why);
  if (!bytes) {
    error_message = "Cannot open the selected file, " + path + "\n" + why;
    return false;
  }
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> card;
  bool in_card = false;
  for (const std::string& line : ContentLines(Utf8Text(*bytes))) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string head = line.substr(0, colon);
    std::string value = line.substr(colon + 1);
    const std::size_t semi = head.find(';');
    std::string name = Lower(head.substr(0, semi));
    const std::string params = semi == std::string::npos ? "" : Lower(head.substr(semi));
    // Grouped lines such as "item1.TEL" lose the prefix, so they are read like any other.
    if (const std::size_t dot = name.find('.'); dot != std::string::npos) name = name.substr(dot + 1);  // a group
    // Decoded before the value is split, since separators and escapes may themselves be encoded.
    if (params.find("quoted-printable") != std::string::npos) value = QuotedPrintable(value);
    if (name == "begin" && Lower(TrimBlanks(value)) == "vcard") {
      in_card = true;
      card.assign(kImportFieldCount, "");
      continue;
    }
    if (!in_card) continue;
    if (name == "end") {
      rows.push_back(card);
      in_card = false;
      continue;
    }
    // The first value that is not empty wins, so a second e-mail address or home number does not
    // replace the first.
    auto set = [&card](Field f, const std::string& text) {
      std::string& cell = card[static_cast<std::size_t>(f)];
      if (cell.empty()) cell = text;
    };
    // Searches the parameters as text, so both "TEL;CELL" and "TEL;TYPE=CELL" are found.
    auto has = [&params](const char* type) { return params.find(type) != std::string::npos; };
    if (name == "n") {
      const std::vector<std::string> n = SplitValue(value, ';');
      set(kLast, Part(n, 0));
      // The middle name joins the first name, because the import fields have no place for it: the
      // parts "Last;First;Middle;Dr." give "First Middle" with the title "Dr.".
      const std::string middle = Part(n, 2);
      set(kFirst, Part(n, 1) + (middle.empty() || Part(n, 1).empty() ? middle : " " + middle));
      set(kTitle, Part(n, 3));
    } else if (name == "fn") {
      set(kFull, TrimBlanks(Unescape(value)));
    } else if (name == "adr") {
      const std::vector<std::string> a = SplitValue(value, ';');
      // The street is the third part. When it holds a line break, the text after it becomes
      // Address 2, but only if the second part is empty.
      const std::string street = Part(a, 2);
      const std::size_t br = street.find('\n');
      set(kAddress1, TrimBlanks(street.substr(0, br)));
      set(kAddress2, !Part(a, 1).empty() ? Part(a, 1) : br == std::string::npos ? "" : TrimBlanks(street.substr(br + 1)));
      set(kCity, Part(a, 3));
      set(kState, Part(a, 4));
      set(kZip, Part(a, 5));
      set(kCountry, Part(a, 6));
    } else if (name == "tel") {
      const std::string number = TrimBlanks(Unescape(value));
      // The order decides for numbers with several types: a work fax carries both "work" and "fax"
      // and must go to the fax field. A number with none of these types counts as the home phone.
      if (has("cell")) {
        set(kMobile, number);
      } else if (has("fax")) {
        set(kFax, number);
      } else if (has("work")) {
        set(kWorkPhone, number);
      } else {
        set(kHomePhone, number);
      }
    } else if (name == "email") {
      set(kEmail, TrimBlanks(Unescape(value)));
    } else if (name == "url") {
      set(kWebsite, TrimBlanks(Unescape(value)));
    } else if (name == "bday") {
      std::string b = TrimBlanks(Unescape(value));
      if (b.size() >= 8 && b.find('-') == std::string::npos && std::isdigit(static_cast<unsigned char>(b[0]))) {
        b = b.substr(0, 4) + "-" + b.substr(4, 2) + "-" + b.substr(6, 2) + b.substr(8);  // 19901225
      }
      // "1990-12-25T08:05:00Z" gives the date before the T and the eight characters "08:05:00"
      // after it, which leaves off the zone. Without a T the whole text is the date.
      const std::size_t t = b.find('T');
      set(kBirthDate, b.substr(0, t));
      if (t != std::string::npos) set(kBirthTime, b.substr(t + 1, 8));
    } else if (name == "note") {
      set(kNotes, Unescape(value));
    } else if (name == "x-skype" || name == "x-skype-username") {
      set(kSkype, TrimBlanks(Unescape(value)));
    } else if (name == "impp" && Lower(value).rfind("skype:", 0) == 0) {
      set(kSkype, TrimBlanks(Unescape(value.substr(6))));
    } else if (name == "x-birthplace" || name == "birthplace") {
      set(kBirthCity, TrimBlanks(Unescape(value)));
    } else if (name == "x-birthcountry") {
      set(kBirthCountry, TrimBlanks(Unescape(value)));
    } else if (name == "x-referred-by") {
      set(kReferredBy, TrimBlanks(Unescape(value)));
    }
  }
  std::vector<std::string> headers;
  // Using the field names as headers lets AutoMapColumns find each field without help from the
  // user.
  for (int i = 0; i < kImportFieldCount; ++i) headers.push_back(kFieldNames[i]);
  return table.SetTable(headers, rows, path, error_message);
}

namespace {

// The counterpart of SplitValue: what is escaped here comes back the same, except that each kind
// of line break returns as a single line feed.
std::string Escape(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += "\\n";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\\' || c == ',' || c == ';') {
      out += '\\';
      out += c;
    } else {
      out += c;
    }
  }
  return out;
}

// Content lines longer than 75 octets continue on lines that begin with a blank, never inside a
// character.
std::string Folded(const std::string& line) {
  std::string out;
  // Continuation lines hold 74 octets because their leading blank counts towards the 75. A line of
  // 160 plain characters is cut into 75, 74 and 11.
  std::size_t start = 0, limit = 75;
  while (line.size() - start > limit) {
    // If this position falls inside a UTF-8 character, it moves back to that character's first
    // byte. It is always within the line, since more than limit octets remain.
    std::size_t cut = start + limit;
    while (cut > start && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    // ContentLines removes exactly this one blank when it joins the lines again.
    out += line.substr(start, cut - start) + "\r\n ";
    start = cut;
    limit = 74;
  }
  return out + line.substr(start) + "\r\n";
}

}  // namespace

// Writes one card per client, with the parts in the places ReadVCardFile takes them from. The X-
// lines carry fields that vCard 3.0 has no property for.
bool ExportToVCard(const ClientListClass& clients, const std::string& path) {
  std::string text;
  for (int i = 1; i <= clients.Count(); ++i) {
    const ClientRecordClass& c = *clients.Client(i);
    auto line = [&text](const std::string& head, const std::string& value) {
      // Empty fields get no line at all; only N and FN are written regardless, as vCard 3.0
      // requires both.
      if (!value.empty()) text += Folded(head + ":" + value);
    };
    text += "BEGIN:VCARD\r\nVERSION:3.0\r\n";
    // The semicolons between the parts are structure and stay unescaped, so each part is escaped
    // on its own. The title goes into the fourth place, that of the prefixes.
    text += Folded("N:" + Escape(c.Lastname) + ";" + Escape(c.Firstname) + ";;" + Escape(c.Title) + ";");
    text += Folded("FN:" + Escape(c.FullName()));
    // Tested as one text, so a single filled part is enough for the address line, and a client
    // without any gets none.
    if (!(c.Address1 + c.Address2 + c.City + c.State + c.Zip + c.Country).empty()) {
      text += Folded("ADR;TYPE=HOME:;" + Escape(c.Address2) + ";" + Escape(c.Address1) + ";" + Escape(c.City) + ";" +
                     Escape(c.State) + ";" + Escape(c.Zip) + ";" + Escape(c.Country));
    }
    line("TEL;TYPE=HOME,VOICE", Escape(c.PhoneHome));
    line("TEL;TYPE=WORK,VOICE", Escape(c.PhoneWork));
    line("TEL;TYPE=CELL", Escape(c.Mobile));
    line("TEL;TYPE=FAX", Escape(c.Fax));
    line("EMAIL;TYPE=INTERNET", Escape(c.Email));
    line("URL", Escape(c.Website));
    if (const KVDateTimeClass* birth = c.Birthday()) {
      // A time of 00:00:00 is taken as no time known, and only the date is written. A birth at
      // exactly midnight therefore loses its time in the card.
      const bool midnight = birth->Hour == 0 && birth->Minute == 0 && birth->Second == 0;
      const std::string when = birth->UniformDateTimeString();  // "1990-12-25 08:05:00"
      // The blank becomes the T at which ReadVCardFile parts date and time again.
      line("BDAY", midnight ? when.substr(0, when.find(' ')) : ReplaceAll(" ", "T", when));
    }
    line("NOTE", Escape(c.Notes));
    line("X-SKYPE", Escape(c.Skype));
    line("X-BIRTHPLACE", Escape(c.Birthplace));
    line("X-BIRTHCOUNTRY", Escape(c.Birthcountry));
    line("X-REFERRED-BY", Escape(c.ReferredBy));
    text += "END:VCARD\r\n";
  }
  // Written as it stands, without the Cp1252 conversion of ExportToCSV, so characters outside that
  // code page are kept.
  return WriteFileAtomically(path, text);
}

}  // namespace hy
