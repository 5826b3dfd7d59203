#pragma once
// A number box (a text box with its up-down arrows) that reads what was typed: any text may be
// typed, and when the box is left, Enter pressed or the value read, the window's rule turns the
// text into the value (a fraction rounded, a number beyond the range replaced as the window says,
// letters read as 0). A plain spin box would refuse the keys that take the text out of its range
// and keep its old value for a text it cannot read.
#include <QSpinBox>

#include <functional>
#include <string>

namespace hy {

// The number a text starts with, as the program's numeric fields read it: leading blanks, a sign,
// digits with at most one decimal point (and an exponent); 0 when the text starts with none.
double TypedLeadingNumber(const std::string& text);

// Rounds half to even, as the fields that take a whole number do.
double RoundHalfEven(double value);

class TypedNumberBox : public QSpinBox {
 public:
  // The rule gets the typed text (prefix and suffix removed) and gives the value; a value outside
  // the box's range is brought to its nearer end.
  using Rule = std::function<int(const std::string& typed)>;
  explicit TypedNumberBox(Rule rule, QWidget* parent = nullptr);

  // The value after reading the text still being typed (for a button pressed by its key, which
  // leaves the focus in the box).
  int TypedValue();

  // The arrows step the number shown by one even past the range ("301" above a maximum of 300),
  // and the range is applied when the box is next left. Off by default: the arrows stop at the ends.
  void SetArrowsPassRange(bool on) { arrows_pass_range_ = on; }

  void stepBy(int steps) override;

  // A number typed beyond the range is brought to its nearer end at once, on the key that took it
  // there, not when the box is left.
  void CorrectAsTyped();

 protected:
  StepEnabled stepEnabled() const override;
  void focusOutEvent(QFocusEvent* event) override;
  QValidator::State validate(QString& text, int& pos) const override;
  int valueFromText(const QString& text) const override;
  void fixup(QString& text) const override;

 private:
  Rule rule_;
  bool arrows_pass_range_ = false;
};

}  // namespace hy
