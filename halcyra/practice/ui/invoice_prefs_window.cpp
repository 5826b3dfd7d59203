/*
 * Shows the receipt settings held by InvoiceSettings() for editing and writes them back on Save.
 * The text boxes are built from one table and found again by object name, so loading, storing and
 * the table must agree on those names. An edit goes through Changed, which enables Save;
 * StoreSettings checks both rates, then copies every value to the settings object and saves it to
 * the ini file. The settings_changed_ flag decides whether Save is enabled when the window is
 * shown.
 */
#include "halcyra/practice/ui/invoice_prefs_window.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>

#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/ui/window_services.h"
#include "halcyra/practice/invoice_settings.h"

namespace hy {
namespace {

constexpr const char* kWindowName = "frmInvoicePrefs";

// One line of the form: the object name Box looks up, the caption to its left and a greyed hint to
// its right. The hint is "" for none and must not be null, since the constructor reads its first
// character.
struct BoxRow {
  const char* name;
  const char* caption;
  const char* note;
};
// The order here is the order on screen. A name changed here must change in LoadSettings and
// StoreSettings too, or Box returns null there.
const BoxRow kBoxes[] = {
    {"txtCurrencySymbol", "Currency Symbol :", "(leave blank to use your system default value)"},
    {"txtCurrencyName", "Currency name :", "(leave blank to use your system default value)"},
    {"txtRate", "Your Hourly Rate :", ""},
    {"txtTaxRate", "Tax rate (%) :", "(leave blank to omit tax entry)"},
    {"txtReceiptTitle", "Title 1:", ""},
    {"txtReceiptTitle2", "Title 2:", ""},
    {"txtTitleCol1", "Column 1:", ""},
    {"txtTitleCol2", "Column 2:", ""},
    {"txtTitleCol3", "Column 3:", ""},
    {"txtReceiptLine1", "Main Entry", ""},
    {"txtReceiptLine2", "Tax Entry", ""},
    {"txtReceiptBottomLeftText", "Bottom text1:", ""},
    {"txtReceiptBottomRightText", "Bottom text2:", ""},
};

QString Q(const std::string& text) { return QString::fromStdString(text); }

// A rate typed by the user, in the user's number form or with a point; nothing for a text that is
// not a number (a blank one included).
std::optional<double> Rate(const QString& text) {
  // The user's number form is tried first and wins where both would fit: under German settings
  // "12,50" is 12.5 and "1.250" is 1250. The second try with a point is also what reads back the
  // rates LoadSettings fills in, which are written with a point in every locale.
  const QString t = text.trimmed();
  bool ok = false;
  double v = QLocale().toDouble(t, &ok);
  if (!ok) v = QLocale::c().toDouble(t, &ok);
  // QLocale also accepts texts such as "inf" and "nan", which are no use as a rate.
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return v;
}

// "0.##": at most two decimals, none that are zero.
QString UpToTwoDecimals(double value) {
  // The fixed two decimals guarantee a point, which stops the loop before it reaches the whole
  // digits: "20.00" becomes "20." and then "20", "7.50" becomes "7.5", and zero ends as "0".
  QString text = QString::number(value, 'f', 2);
  while (text.endsWith('0')) text.chop(1);
  if (text.endsWith('.')) text.chop(1);
  return text;
}

}  // namespace

InvoicePrefsWindow::InvoicePrefsWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(kWindowName);
  setWindowTitle("Receipt Settings");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  auto* grid = new QGridLayout;
  int row = 0;
  for (const BoxRow& b : kBoxes) {
    grid->addWidget(new QLabel(b.caption, this), row, 0);
    auto* box = new QLineEdit(this);
    box->setObjectName(b.name);
    grid->addWidget(box, row, 1);
    if (*b.note) {
      auto* note = new QLabel(b.note, this);
      note->setEnabled(false);
      grid->addWidget(note, row, 2);
    }
    // textEdited is sent for the user's typing but not for setText, so filling a box from code
    // does not count as a change.
    connect(box, &QLineEdit::textEdited, this, &InvoicePrefsWindow::Changed);
    ++row;
  }
  grid->setColumnStretch(1, 1);

  auto* frame = new QGroupBox("Receipt made out to", this);
  frame->setObjectName("frmReceiptName");
  auto* names = new QHBoxLayout(frame);
  auto* group = new QButtonGroup(this);
  const char* captions[] = {"Client Name", "Company Name", "Both"};
  for (int i = 0; i < 3; ++i) {
    optName_[i] = new QRadioButton(captions[i], frame);
    optName_[i]->setObjectName(QString("optName%1").arg(i));
    group->addButton(optName_[i], i);
    names->addWidget(optName_[i]);
    connect(optName_[i], &QRadioButton::clicked, this, &InvoicePrefsWindow::Changed);
  }

  auto* keywords = new QLabel(
      "Keyword list: The keywords _date_, _weekday_, _time_, and _name_ will be replaced with the appropriate "
      "appointment data in the title and bottom lines when generating the receipt.",
      this);
  keywords->setWordWrap(true);

  btnSave_ = new QPushButton("Save", this);
  btnSave_->setObjectName("btnSave");
  btnSave_->setAutoDefault(false);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("btnCancel");
  cancel->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnSave_);
  buttons->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(frame);
  layout->addWidget(keywords);
  layout->addLayout(buttons);

  connect(btnSave_, &QPushButton::clicked, this, &InvoicePrefsWindow::StoreSettings);
  connect(cancel, &QPushButton::clicked, this, [this] {
    settings_changed_ = false;
    close();
  });
  resize(640, 520);
  FormMinMaxHook(this, 560, 480, 0, 0);
  // Must come last: it fills the boxes and uses the radio buttons and btnSave_ made above.
  LoadSettings();
}

// Gives null for a name that no box has, and callers use the result unchecked, so pass only names
// from kBoxes.
QLineEdit* InvoicePrefsWindow::Box(const char* name) const { return findChild<QLineEdit*>(name); }

// Copies the settings into the form and ends in the unchanged state, with Save disabled. While
// loading_ is set, Changed ignores its calls.
void InvoicePrefsWindow::LoadSettings() {
  const InvoiceSettingsClass& s = InvoiceSettings();
  loading_ = true;
  Box("txtCurrencySymbol")->setText(Q(s.CurrencySymbol));
  Box("txtCurrencyName")->setText(Q(s.CurrencyName));
  Box("txtRate")->setText(QString::number(s.HourlyRate, 'f', 2));
  // No tax shows as "0", which saves as the same 0.0 as a blank box. The hourly rate above always
  // keeps two decimals, so 80 shows as "80.00".
  Box("txtTaxRate")->setText(UpToTwoDecimals(s.TaxRate));
  Box("txtReceiptTitle")->setText(Q(s.Title1));
  Box("txtReceiptTitle2")->setText(Q(s.Title2));
  Box("txtTitleCol1")->setText(Q(s.Column1));
  Box("txtTitleCol2")->setText(Q(s.Column2));
  Box("txtTitleCol3")->setText(Q(s.Column3));
  Box("txtReceiptLine1")->setText(Q(s.RowHourly));
  Box("txtReceiptLine2")->setText(Q(s.RowTax));
  Box("txtReceiptBottomLeftText")->setText(Q(s.BottomLeft));
  Box("txtReceiptBottomRightText")->setText(Q(s.BottomRight));
  // NameType counts from 1 and the buttons from 0. The clamp keeps a stored value outside 1 to 3
  // within the array: 0 picks "Client Name" and 7 picks "Both".
  optName_[std::clamp<int>(s.NameType, 1, 3) - 1]->setChecked(true);
  loading_ = false;
  settings_changed_ = false;
  btnSave_->setEnabled(false);
}

void InvoicePrefsWindow::Changed() {
  if (loading_) return;
  settings_changed_ = true;
  btnSave_->setEnabled(true);
}

// Tells an empty box from a wrong text, for example: "Tax rate (%)" must be a number, not "abc".
// The box then gets the focus with its text selected, so that typing replaces it.
void InvoicePrefsWindow::RateRefused(const char* name, const char* caption) {
  QLineEdit* box = Box(name);
  const std::string typed = box->text().trimmed().toStdString();
  ShowMessage(std::string("\"") + caption + "\" must be a number" +
                  (typed.empty() ? std::string(": the box is empty.") : ", not \"" + typed + "\".") +
                  "\nNothing was saved.",
              kMbOk | kMbIconExclamation, "Receipt Settings");
  box->setFocus(Qt::OtherFocusReason);
  box->selectAll();
}

void InvoicePrefsWindow::StoreSettings() {
  // Both rates are read before anything is stored, so that a refused one loses nothing. A blank
  // tax rate is "no tax", as its note says; a blank hourly rate is no rate at all.
  const std::optional<double> hourly = Rate(Box("txtRate")->text());
  if (!hourly) return RateRefused("txtRate", "Your Hourly Rate");
  // Blank has to be tested apart, because Rate returns nothing for a blank text and for a wrong
  // one alike.
  const bool no_tax = Box("txtTaxRate")->text().trimmed().isEmpty();
  const std::optional<double> tax = no_tax ? std::optional<double>(0.0) : Rate(Box("txtTaxRate")->text());
  if (!tax) return RateRefused("txtTaxRate", "Tax rate (%)");
  InvoiceSettingsClass& s = InvoiceSettings();
  // Texts are stored just as typed, outer spaces included; only the rates are trimmed.
  auto text = [this](const char* name) { return Box(name)->text().toStdString(); };
  s.CurrencySymbol = text("txtCurrencySymbol");
  s.CurrencyName = text("txtCurrencyName");
  s.HourlyRate = *hourly;
  s.TaxRate = *tax;
  s.Title1 = text("txtReceiptTitle");
  s.Title2 = text("txtReceiptTitle2");
  s.Column1 = text("txtTitleCol1");
  s.Column2 = text("txtTitleCol2");
  s.Column3 = text("txtTitleCol3");
  s.RowHourly = text("txtReceiptLine1");
  s.RowTax = text("txtReceiptLine2");
  s.BottomLeft = text("txtReceiptBottomLeftText");
  s.BottomRight = text("txtReceiptBottomRightText");
  for (int i = 0; i < 3; ++i) {
    // The reverse of the step in LoadSettings: "Both" is button 2 and is stored as 3.
    if (optName_[i]->isChecked()) s.NameType = static_cast<std::int16_t>(i + 1);
  }
  s.SaveToIni();
  // The window stays open after saving, so it goes back to the unchanged state until the next
  // edit.
  settings_changed_ = false;
  btnSave_->setEnabled(false);
}

void InvoicePrefsWindow::showEvent(QShowEvent* event) {
  // Only the first showing restores the stored placement; later ones leave the window as it was in
  // this run.
  if (!placed_) {
    placed_ = true;
    RestoreWindowPlacement(this, kWindowName, 0);
  }
  btnSave_->setEnabled(settings_changed_);
  QDialog::showEvent(event);
}

// Writes the window's placement only; the settings reach the ini file through StoreSettings alone.
void InvoicePrefsWindow::closeEvent(QCloseEvent* event) {
  SaveWindowPlacement(this, kWindowName);
  QDialog::closeEvent(event);
}

}  // namespace hy
