/*
 * Turns the fractional place and size of a page object into whole-number rectangles and works out
 * its line counts. The object stores only a class ID; POClass looks the type up in the
 * program-wide table at each call, so shape and fixed lines come from there. A missing type counts
 * as a plain rectangle without fixed lines. InitFromType copies the type's defaults once, and
 * later changes to the object leave the type alone.
 */
#include "halcyra/pages/page_object.h"

#include <algorithm>
#include <cmath>

#include "halcyra/pages/page_math.h"
#include "halcyra/pages/page_object_class.h"

namespace hy {

PageObjectClass* PageObject::POClass() const { return PageObjectTypes().Class(class_id_); }

const std::string& PageObject::PointsFile(int i) const {
  // The caller gets a reference, so the empty answer must outlive the call.
  static const std::string empty;
  return InPlace(i) ? points_file_[i - 1] : empty;
}

bool PageObject::IsEqual(const PageObject& o) const {
  // Floats are compared exactly, and a new field has to be added here or a difference in it goes
  // unnoticed.
  return class_id_ == o.class_id_ && num_charts_ == o.num_charts_ && text_justify_ == o.text_justify_ &&
         text_bottom_up_ == o.text_bottom_up_ && text_lines_ == o.text_lines_ && horz_blocks_ == o.horz_blocks_ &&
         frame_type_ == o.frame_type_ && rulerships_ == o.rulerships_ && weighted_ == o.weighted_ &&
         title_on_ == o.title_on_ && anchor_bottom_ == o.anchor_bottom_ && zodiac_ == o.zodiac_ &&
         force_line_color_ == o.force_line_color_ && origin_ == o.origin_ && length_ == o.length_ &&
         y_ratio_ == o.y_ratio_ && modulus_ == o.modulus_ && orb_ == o.orb_ && font_size_ == o.font_size_ &&
         user_caption_ == o.user_caption_ && wheel_file_ == o.wheel_file_ && generic_file_ == o.generic_file_ &&
         aspects_file_ == o.aspects_file_ && columns_ == o.columns_ && chart_num_ == o.chart_num_ &&
         points_file_ == o.points_file_;
}

bool PageObject::IsSmallWheel() const {
  return num_charts_ == 1 && length_[0] <= 0.55f && length_[1] <= 0.55f;
}

void PageObject::ForceInsideFrame() {
  for (int k = 0; k < 2; ++k) {
    if (length_[k] > 1) length_[k] = 1;
    // Written as a negation so that NaN also becomes 0. The length was cut to 1 first, which keeps
    // 1 - length from going below 0.
    if (!(origin_[k] >= 0)) origin_[k] = 0;
    if (static_cast<float>(origin_[k] + length_[k]) > 1) origin_[k] = 1 - length_[k];
  }
}

RectClass PageObject::GetRect(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) const {
  return RectClass(RoundEven(left + static_cast<double>(width) * origin_[0]),
                   RoundEven(top + static_cast<double>(height) * origin_[1]),
                   RoundEven(static_cast<double>(width) * length_[0]),
                   RoundEven(static_cast<double>(height) * length_[1]));
}

std::int16_t PageObject::ActualFixedLines() const {
  const PageObjectClass* t = POClass();
  if (!t) return 0;
  int lines = t->DefaultFixedLines();
  if (t->OCUFlag(kOcuTitleLine) && !title_on_) --lines;
  return static_cast<std::int16_t>(lines);
}

std::int16_t PageObject::TotalLines() const {
  const PageObjectClass* t = POClass();
  // Counts the type's default text lines, whereas BlockLines works from the object's own.
  return static_cast<std::int16_t>((t ? t->DefaultTextLines() : 0) + ActualFixedLines());
}

std::int16_t PageObject::BlockLines() const {
  const int blocks = std::max<int>(horz_blocks_, 1);
  // Taking off 0.01 keeps an exact division from gaining a line: 12 lines in 4 blocks give 2.99,
  // then 2 + 1 = 3, while 13 lines give 4.
  return static_cast<std::int16_t>(std::floor(static_cast<double>(text_lines_) / blocks - 0.01) + 1 +
                                    ActualFixedLines());
}

RectClass PageObject::FitObjectOnPage(const RectClass& area) const {
  const double w = std::min(length_[0], 1.0f);
  const double h = std::min(length_[1], 1.0f);
  const PageObjectClass* t = POClass();
  RectClass r;
  if (t && t->Shape() == 1) {
    // Shape 1 is placed by its centre, other shapes by their top-left corner.
    const int cx = RoundEven(origin_[0] * static_cast<double>(area.Width()) + area.Left());
    const int cy = RoundEven(origin_[1] * static_cast<double>(area.Height()) + area.Top());
    const int d = std::min(RoundEven(w * area.Width()), RoundEven(h * area.Height()));
    const int half = d / 2;
    r.InitTo(cx - half, cy - half, d, d);
  } else {
    r.InitTo(RoundEven(origin_[0] * static_cast<double>(area.Width()) + area.Left()),
             RoundEven(origin_[1] * static_cast<double>(area.Height()) + area.Top()), RoundEven(w * area.Width()),
             RoundEven(h * area.Height()));
  }
  // Both fractions were capped at 1, so the rectangle is no larger than the area and one move per
  // axis brings it inside.
  int dx = 0;
  if (r.Left() < area.Left()) dx = area.Left() - r.Left();
  if (r.Right() > area.Right()) dx = area.Right() - r.Right();
  int dy = 0;
  if (r.Top() < area.Top()) dy = area.Top() - r.Top();
  if (r.Bottom() > area.Bottom()) dy = area.Bottom() - r.Bottom();
  if (dx != 0 || dy != 0) r.Move(dx, dy);
  return r;
}

void PageObject::InitFromType(const PageObjectClass& type) {
  class_id_ = type.ClassID();
  num_charts_ = type.NumCharts();
  text_lines_ = type.DefaultTextLines();
  horz_blocks_ = std::max<std::int16_t>(type.DefaultHorizontalBlocks(), 1);
  y_ratio_ = type.DefaultYRatio();
  frame_type_ = static_cast<std::int16_t>(type.DefaultFrameType());
  // Places beyond the type's charts keep their initial values, which the page file does not store.
  for (int i = 1; i <= std::min<int>(num_charts_, 5); ++i) chart_num_[i - 1] = static_cast<std::int16_t>(i);
}

}  // namespace hy
