#pragma once
// Receipts for appointments: the user's receipt texts, hourly rate, tax rate and currency (section
// "Appointment" of the main settings file), and the receipt document made from them, rich text or
// plain text as the program's report output is set.
#include <cstdint>
#include <string>

namespace hy {

class InvoiceSettingsClass {
 public:
  std::string CurrencySymbol;  // empty: the locale's currency format
  std::string CurrencyName;    // kept for the user; the receipt does not show it
  double HourlyRate = 60;
  double TaxRate = 15;  // percent; 0 or less omits the tax line
  std::string Title1 = "RECEIPT - APPOINTMENT OF _Weekday_, _date_";
  std::string Title2;
  std::string BottomLeft = "by check, Mastercard or Visa";
  std::string BottomRight = "Thank you!";
  std::string Column1 = "Object";
  std::string Column2 = "Time";
  std::string Column3 = "Price";
  std::string RowHourly = "Astrology Meeting";
  std::string RowTax = "Tax";
  std::int16_t NameType = 3;  // made out to: 1 the client's name, 2 the company, 3 both

  void ReadFromIni();
  void SaveToIni() const;
  // The whole document for the appointment; empty when the appointment or its client is missing.
  // Every text from the user or a client is escaped, so no name can break the document.
  std::string GenerateRtfReceipt(std::int32_t appointment_id) const;

  // Parts of the receipt that are worth checking on their own.
  static std::string LengthText(std::int32_t seconds);  // "1 hour 30 min"
  std::string MoneyText(double amount) const;
};

// The program-wide settings: read from the settings file on first use and kept for the run.
InvoiceSettingsClass& InvoiceSettings();
void ResetInvoiceSettings();

}  // namespace hy
