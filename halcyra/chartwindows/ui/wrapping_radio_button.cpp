/*
 * Measures and paints a radio button whose caption breaks over several lines. Both size hints take
 * their height from heightForWidth, which lays the caption out in the same TextRect as paintEvent,
 * so the height a layout reserves fits the lines drawn. Checking and grouping stay with
 * QRadioButton.
 */
#include "halcyra/chartwindows/ui/wrapping_radio_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace hy {
namespace {
// Shared by measuring and painting: different flags could break the lines differently from the
// height reserved.
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
}  // namespace

int WrappingRadioButton::IndicatorRoom() const {
  return style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, this) +
         style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, this);
}

QRect WrappingRadioButton::TextRect(int width, int height) const {
  // Never narrower than one pixel: with 20 pixels of indicator room, a width of 15 gives 1, not
  // -5.
  return QRect(IndicatorRoom(), 0, std::max(1, width - IndicatorRoom()), height);
}

int WrappingRadioButton::heightForWidth(int width) const {
  const QRect lines = fontMetrics().boundingRect(TextRect(width, 10000), kTextFlags, text());
  const int indicator = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, nullptr, this);
  // The taller of the two decides: an indicator of 16 beside lines of 12 gives 18.
  return std::max(indicator, lines.height()) + 2;
}

QSize WrappingRadioButton::sizeHint() const {
  // One line where there is room for it.
  const int width = IndicatorRoom() + fontMetrics().horizontalAdvance(text()) + 2;
  return QSize(width, heightForWidth(width));
}

QSize WrappingRadioButton::minimumSizeHint() const {
  // The longest word on a line of its own.
  int widest = 0;
  for (const QString& word : text().split(' ', Qt::SkipEmptyParts)) {
    widest = std::max(widest, fontMetrics().horizontalAdvance(word));
  }
  const int width = IndicatorRoom() + widest + 2;
  // Wrapping is heaviest at this width, so the height can exceed sizeHint's.
  return QSize(width, heightForWidth(width));
}

void WrappingRadioButton::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  QStyleOptionButton indicator = option;
  indicator.rect = style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, this);
  // Centred on the caption's lines.
  indicator.rect.moveTop((height() - indicator.rect.height()) / 2);
  p.drawPrimitive(QStyle::PE_IndicatorRadioButton, indicator);
  const QRect text_rect = TextRect(width(), height());
  p.drawItemText(text_rect, kTextFlags, option.palette, isEnabled(), text(), QPalette::WindowText);
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    // Frames the wrapped lines rather than the whole text area.
    focus.rect = fontMetrics().boundingRect(text_rect, kTextFlags, text()).adjusted(-1, 0, 1, 0);
    p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}

}  // namespace hy
