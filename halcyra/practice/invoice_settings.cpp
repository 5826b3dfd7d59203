/*
 * Turns a recorded appointment into a receipt, either rich text or aligned plain text, and loads
 * and saves the settings that shape it. GenerateRtfReceipt looks up the appointment and its
 * client, fills the keywords in the titles, sets the two address columns side by side, then works
 * out amount, tax and total and lays them out as three-cell rows. The rich text switch is read
 * once per receipt and picks the layout throughout. InvoiceSettings reads the settings on its
 * first call and hands out that same object until ResetInvoiceSettings drops it.
 */
#include "halcyra/practice/invoice_settings.h"

#include <QDate>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "halcyra/foundation/settings_files.h"
#include "halcyra/interps/rich_text.h"
#include "halcyra/practice/appointment_records.h"
#include "halcyra/practice/client_records.h"
#include "halcyra/practice/practice_store.h"
#include "halcyra/program/main_settings.h"
#include "platform/cp1252.h"

namespace hy {
namespace {

constexpr const char* kSection = "Appointment";
// The cellx numbers are the right edges of the cells in twips. Address and price rows differ only
// in the middle edge, 6000 against 6200, and both end at 9000 so their right-aligned cells line
// up.
const char* const kAddressRow =
    "\\trowd \\trqc\\trgaph108\\trrh280\\trleft36 \\clbrdrl\\cellx4000 \\cellx6000 \\cellx9000 \\pard \\intbl ";
const char* const kTableRow =
    "\\trowd \\trqc\\trgaph108\\trrh280\\trleft36 \\clbrdrl\\cellx4000 \\cellx6200 \\cellx9000 \\pard \\intbl ";

// Halves to the even neighbour, as the receipt's amounts are rounded.
double RoundCents(double value) { return std::nearbyint(value * 100.0) / 100.0; }

// Works byte by byte, so the result has the same length as the input; ReplaceNoCase relies on
// that. The cast to unsigned char is needed because tolower is undefined for negative values.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Searches a lower-case copy but cuts from the original text, so the same offsets must fit both
// and the rest keeps its case. The key must be lower case and not empty: an empty key would match
// without moving on. An inserted value is not searched again within the same call.
std::string ReplaceNoCase(const std::string& text, const std::string& key, const std::string& value) {
  const std::string lower = Lower(text);
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = lower.find(key); at != std::string::npos; at = lower.find(key, from)) {
    out += text.substr(from, at - from) + value;
    from = at + key.size();
  }
  return out + text.substr(from);
}

// Pads to a width in characters (plain receipts line their columns up with blanks).
std::string Pad(const std::string& text, std::size_t width) {
  const std::size_t length = Utf8Length(text);
  // Text that already fills the width still gets one blank, so it cannot run into the next column.
  return length >= width ? text + " " : text + std::string(width - length, ' ');
}

std::string PadLeft(const std::string& text, std::size_t width) {
  const std::size_t length = Utf8Length(text);
  return length >= width ? text : std::string(width - length, ' ') + text;
}

}  // namespace

// The fallbacks come from a freshly built object, not from the current values, so reading again
// does not carry over earlier edits as defaults.
void InvoiceSettingsClass::ReadFromIni() {
  const InvoiceSettingsClass d;
  CurrencySymbol = ReadIniString(kSection, "CurrencySymbol", d.CurrencySymbol);
  CurrencyName = ReadIniString(kSection, "CurrencyName", d.CurrencyName);
  HourlyRate = ReadIniNumber(kSection, "Rate", d.HourlyRate);
  TaxRate = ReadIniNumber(kSection, "TaxRate", d.TaxRate);
  Title1 = ReadIniString(kSection, "MainTitle", d.Title1);
  Title2 = ReadIniString(kSection, "Title2", d.Title2);
  BottomLeft = ReadIniString(kSection, "TextBottomLeft", d.BottomLeft);
  BottomRight = ReadIniString(kSection, "TextBottomRight", d.BottomRight);
  Column1 = ReadIniString(kSection, "TitleCol1", d.Column1);
  Column2 = ReadIniString(kSection, "TitleCol2", d.Column2);
  Column3 = ReadIniString(kSection, "TitleCol3", d.Column3);
  RowHourly = ReadIniString(kSection, "TextLine1", d.RowHourly);
  RowTax = ReadIniString(kSection, "TextLine2", d.RowTax);
  const double name_type = ReadIniNumber(kSection, "NameType", d.NameType);
  // Anything outside 1 to 3 falls back to the default of 3, and a fraction is cut off: 2.7 becomes
  // 2.
  NameType = name_type >= 1 && name_type <= 3 ? static_cast<std::int16_t>(name_type) : d.NameType;
}

// The entry names must stay the same as in ReadFromIni; several differ from their fields, such as
// MainTitle for Title1 and TextLine1 for RowHourly.
void InvoiceSettingsClass::SaveToIni() const {
  WriteIniString(kSection, "CurrencySymbol", CurrencySymbol);
  WriteIniString(kSection, "CurrencyName", CurrencyName);
  WriteIniNumber(kSection, "Rate", HourlyRate);
  WriteIniNumber(kSection, "TaxRate", TaxRate);
  WriteIniString(kSection, "MainTitle", Title1);
  WriteIniString(kSection, "Title2", Title2);
  WriteIniString(kSection, "TextBottomLeft", BottomLeft);
  WriteIniString(kSection, "TextBottomRight", BottomRight);
  WriteIniString(kSection, "TitleCol1", Column1);
  WriteIniString(kSection, "TitleCol2", Column2);
  WriteIniString(kSection, "TitleCol3", Column3);
  WriteIniString(kSection, "TextLine1", RowHourly);
  WriteIniString(kSection, "TextLine2", RowTax);
  WriteIniNumber(kSection, "NameType", NameType);
}

// Leftover seconds are dropped and a negative length counts as zero: 5459 gives 5459 / 3600 = 1
// and 1859 / 60 = 30, so "1 hour 30 min".
std::string InvoiceSettingsClass::LengthText(std::int32_t seconds) {
  const std::int32_t s = std::max<std::int32_t>(seconds, 0);
  return std::to_string(s / 3600) + " hour " + std::to_string(s % 3600 / 60) + " min";
}

std::string InvoiceSettingsClass::MoneyText(double amount) const {
  if (CurrencySymbol.empty()) return QLocale::system().toCurrencyString(amount).toStdString();
  // The digits are made from the absolute value so that the minus sign can stand before the
  // symbol: -5 with "$" gives "-$5.00". The decimal sign here is a point whatever the locale.
  const std::string digits = QString::number(std::fabs(amount), 'f', 2).toStdString();
  return (amount < 0 ? "-" : "") + CurrencySymbol + digits;
}

std::string InvoiceSettingsClass::GenerateRtfReceipt(std::int32_t appointment_id) const {
  const AppointmentClass* appointment = AppointmentList().AppointmentByID(appointment_id);
  if (!appointment) return {};
  const ClientRecordClass* client = Clients().ClientByID(appointment->ClientID);
  if (!client) return {};
  const bool rtf = MainSettings().RTFOn;
  const std::string nl = RtfLineEnd();

  // The keywords are put into the escaped text as escaped values.
  auto keywords = [&](const std::string& text) {
    // Escaping comes first, since escaping after the replacement would escape the inserted values
    // twice. The name goes in last, so a client name that happens to contain "_date_" is left as
    // it is. Without an appointment date the three date keywords simply vanish.
    std::string out = RtfEscape(text);
    const KVDateTimeClass* when = appointment->ADate();
    out = ReplaceNoCase(out, "_weekday_", when ? RtfEscape(when->WeekdayString()) : "");
    out = ReplaceNoCase(out, "_date_", when ? RtfEscape(when->LocalDateString()) : "");
    out = ReplaceNoCase(out, "_time_", when ? RtfEscape(when->LocalTimeString(false)) : "");
    return ReplaceNoCase(out, "_name_", RtfEscape(client->FullName()));
  };
  // Three cells: in rich text a table row, in plain text columns lined up with blanks.
  auto row = [&](const char* start, const std::string& a, const std::string& b, const std::string& c,
                 const std::string& c_markup) {
    // The plain columns take 28, 18 and 14 characters, 60 in all, with the last one flush right so
    // that amounts end at the same place.
    if (!rtf) return Pad(a, 28) + Pad(b, 18) + PadLeft(c, 14) + "\r\n";
    return start + a + " \\cell \\pard \\intbl  " + b + " \\cell \\pard \\intbl " + "\\qr " + c_markup +
           " \\cell \\pard \\intbl  \\row ";
  };

  // The Rtf helpers are called in both modes; only control words spelled out in this method need
  // the rtf test.
  std::string text = RtfDocStart(12) + RtfParaCentre() + RtfUnderline(RtfBold(keywords(Title1))) + nl;
  text += RtfBold(keywords(Title2)) + nl + RtfParaStart() + nl;
  const std::string today = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
  text += (rtf ? "\\qr " : "") + RtfItalic("Date of invoice: " + RtfEscape(today)) + nl + (rtf ? "\\pard \\par " : nl);

  // The consultant's lines beside the client's; blank lines are left out, seven at most a side.
  std::vector<std::string> left, right;
  // Blankness is judged on the trimmed line, but the line itself is stored untrimmed. Escaping
  // here means the loop below can insert the cells directly.
  auto add = [](std::vector<std::string>& column, const std::string& line) {
    const std::string trimmed = QString::fromStdString(line).trimmed().toStdString();
    if (!trimmed.empty() && column.size() < 7) column.push_back(RtfEscape(line));
  };
  for (const std::string& line : MainSettings().Compliments) add(left, line);
  const std::string client_name = client->ClientName();
  // The company also goes in when the client has no name, and the name when there is no company,
  // so NameType 1 or 2 does not leave the recipient out while the other one is known.
  if (client_name.empty() || NameType == 3 || NameType == 2) add(right, client->CompanyName);
  if (client->CompanyName.empty() || NameType == 3 || NameType == 1) add(right, client_name);
  add(right, client->Address1);
  add(right, client->Address2);
  // With city, state and zip all empty this is just two blanks, which add drops.
  add(right, client->City + " " + client->State + " " + client->Zip);
  add(right, client->Country);
  add(right, client->Email);
  // Runs to the longer side and fills the shorter one with empty cells.
  for (std::size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
    const std::string l = i < left.size() ? left[i] : "";
    const std::string r = i < right.size() ? right[i] : "";
    text += rtf ? kAddressRow + l + " \\cell \\pard \\intbl  " + " \\cell \\pard \\intbl " + "\\qr " + r +
                      " \\cell \\pard \\intbl  \\row "
                : Pad(l, 40) + r + "\r\n";
  }

  // Seconds as a 32-bit count: sessions longer than nine hours are charged in full.
  const double hours = std::max<std::int32_t>(appointment->Duration, 0) / 3600.0;
  // Each figure is rounded before the next is built on it, so the printed lines add up. For 5400
  // seconds at 60 an hour and 15 percent: 1.5 hours, 90.00, tax 13.50, total 103.50.
  const double amount = RoundCents(hours * HourlyRate);
  const double tax = TaxRate > 0 ? RoundCents(amount * TaxRate / 100.0) : 0.0;
  const double total = RoundCents(amount + tax);

  text += rtf ? "\\pard \\par " : "\r\n";
  const std::string c1 = RtfEscape(Column1), c2 = RtfEscape(Column2), c3 = RtfEscape(Column3);
  text += rtf ? std::string(kTableRow) + "{\\b " + c1 + "}" + " \\cell \\pard \\intbl  " + "{\\b " + c2 +
                    "}\\cell \\pard \\intbl " + "\\qr " + "{\\b " + c3 + "}" + " \\cell \\pard \\intbl  \\row "
              : row(kTableRow, c1, c2, c3, c3);
  const std::string money = RtfEscape(MoneyText(amount));
  text += row(kTableRow, RtfEscape(RowHourly), LengthText(appointment->Duration), money, money);
  if (TaxRate != 0) {
    const std::string percent = std::to_string(static_cast<long long>(std::nearbyint(TaxRate))) + "%";
    const std::string tax_text = RtfEscape(MoneyText(tax));
    text += rtf ? std::string(kTableRow) + RtfEscape(RowTax) + " (" + percent + ") \\cell \\pard \\intbl   \\cell " +
                      "\\pard \\intbl " + "\\qr " + tax_text + " \\cell \\pard \\intbl  \\row "
                : row(kTableRow, RtfEscape(RowTax) + " (" + percent + ")", "", tax_text, tax_text);
  }
  const std::string total_text = RtfEscape(MoneyText(total));
  text += rtf ? std::string(kTableRow) + " " + " \\cell \\pard \\intbl  {\\qr\\b TOTAL} \\cell \\pard \\intbl " +
                    "\\qr{\\b " + total_text + "} \\cell \\pard \\intbl  \\row "
              : row(kTableRow, "", "TOTAL", total_text, total_text);

  // The bottom texts go through the same keywords as the titles, so "_name_" works there too.
  text += (rtf ? "\\pard " : "") + nl + nl + nl + nl + nl + keywords(BottomLeft) + nl + nl + keywords(BottomRight) +
          (rtf ? "\\pard " : "") + RtfDocEnd();
  return text;
}

namespace {
// The static inside the function gives InvoiceSettings and ResetInvoiceSettings one shared
// pointer, empty until first use.
std::unique_ptr<InvoiceSettingsClass>& SettingsInstance() {
  static std::unique_ptr<InvoiceSettingsClass> settings;
  return settings;
}
}  // namespace

InvoiceSettingsClass& InvoiceSettings() {
  std::unique_ptr<InvoiceSettingsClass>& settings = SettingsInstance();
  if (!settings) {
    settings = std::make_unique<InvoiceSettingsClass>();
    settings->ReadFromIni();
  }
  return *settings;
}

// Destroys the object, so references obtained from InvoiceSettings earlier must not be used
// afterwards. Changes not written by SaveToIni are lost, and the next call reads the file again.
void ResetInvoiceSettings() { SettingsInstance().reset(); }

}  // namespace hy
