#include "platform/ui/typed_number_box.h"

#include <QLineEdit>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace hy {

double TypedLeadingNumber(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  std::size_t end = i;
  if (end < text.size() && (text[end] == '+' || text[end] == '-')) ++end;
  bool digits = false, point = false;
  for (; end < text.size(); ++end) {
    const char c = text[end];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return 0.0;
  // An exponent only when digits follow it ("1e" reads as 1).
  if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
    std::size_t e = end + 1;
    if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
    if (e < text.size() && std::isdigit(static_cast<unsigned char>(text[e]))) {
      while (e < text.size() && std::isdigit(static_cast<unsigned char>(text[e]))) ++e;
      end = e;
    }
  }
  const double value = std::strtod(text.substr(i, end - i).c_str(), nullptr);
  return std::isfinite(value) ? value : 0.0;
}

double RoundHalfEven(double value) { return std::nearbyint(value); }

TypedNumberBox::TypedNumberBox(Rule rule, QWidget* parent) : QSpinBox(parent), rule_(std::move(rule)) {
  // The rule runs on the whole text when the box is left, not on each key: "3000" must not pass
  // through 3, 30 and 300 on its way.
  setKeyboardTracking(false);
  setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

int TypedNumberBox::TypedValue() {
  interpretText();
  return value();
}

void TypedNumberBox::CorrectAsTyped() {
  connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
    QString typed = text;
    if (!prefix().isEmpty() && typed.startsWith(prefix())) typed.remove(0, prefix().size());
    if (!suffix().isEmpty() && typed.endsWith(suffix())) typed.chop(suffix().size());
    // An emptied box, or a sign with no digit yet, is still being typed; it is read when it is left.
    const QString bare = typed.trimmed();
    if (bare.isEmpty() || bare == "-" || bare == "+") return;
    const double number = TypedLeadingNumber(typed.toStdString());
    if (number >= minimum() && number <= maximum()) return;
    const int value = valueFromText(text);
    setValue(value);
    lineEdit()->setText(textFromValue(value));
  });
}

QValidator::State TypedNumberBox::validate(QString& /*text*/, int& /*pos*/) const {
  return QValidator::Acceptable;
}

int TypedNumberBox::valueFromText(const QString& text) const {
  QString typed = text;
  if (!prefix().isEmpty() && typed.startsWith(prefix())) typed.remove(0, prefix().size());
  if (!suffix().isEmpty() && typed.endsWith(suffix())) typed.chop(suffix().size());
  const int value = rule_ ? rule_(typed.toStdString()) : static_cast<int>(RoundHalfEven(TypedLeadingNumber(typed.toStdString())));
  return std::clamp(value, minimum(), maximum());
}

void TypedNumberBox::fixup(QString& /*text*/) const {}

void TypedNumberBox::stepBy(int steps) {
  if (!arrows_pass_range_) {
    QSpinBox::stepBy(steps);
    return;
  }
  // The number shown, rounded, one up or down; the value itself follows when the text is read.
  QString typed = text();
  if (!prefix().isEmpty() && typed.startsWith(prefix())) typed.remove(0, prefix().size());
  if (!suffix().isEmpty() && typed.endsWith(suffix())) typed.chop(suffix().size());
  const double shown = RoundHalfEven(TypedLeadingNumber(typed.toStdString()));
  const long long stepped = static_cast<long long>(std::clamp(shown, -2e9, 2e9)) + steps;
  lineEdit()->setText(prefix() + QString::number(stepped) + suffix());
  setFocus();
  selectAll();
}

QAbstractSpinBox::StepEnabled TypedNumberBox::stepEnabled() const {
  if (arrows_pass_range_ && isEnabled() && !isReadOnly()) return StepUpEnabled | StepDownEnabled;
  return QSpinBox::stepEnabled();
}

void TypedNumberBox::focusOutEvent(QFocusEvent* event) {
  QSpinBox::focusOutEvent(event);
  // The text read shows as the value it gave ("301" becomes "300"), even when the value is the one
  // the box already held.
  if (arrows_pass_range_) lineEdit()->setText(textFromValue(value()));
}

}  // namespace hy
