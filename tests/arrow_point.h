#pragma once
// Where a user clicks an up or down arrow beside a field.
#include <QAbstractSpinBox>
#include <QPoint>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QWidget>

namespace hy::test {

// Where a user clicks a date's up (or down) arrow: a spin box's upper (or lower) half, or the middle
// of a button of its own.
inline QPoint DateArrowPoint(QWidget* arrow, bool up = true) {
  auto* spin = qobject_cast<QSpinBox*>(arrow);
  if (!spin) return arrow->rect().center();
  QStyleOptionSpinBox option;
  option.initFrom(spin);
  option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame;
  option.buttonSymbols = spin->buttonSymbols();
  option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
  option.frame = spin->hasFrame();
  const QStyle::SubControl half = up ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown;
  return spin->style()->subControlRect(QStyle::CC_SpinBox, &option, half, spin).center();
}

}  // namespace hy::test
