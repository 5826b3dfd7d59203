#pragma once
// One object placed on a page format: its type, place and size as fractions of the drawing area,
// the page charts it shows, its text and frame options and the data files it uses.
#include <array>
#include <cstdint>
#include <string>

#include "halcyra/pages/rect_class.h"

namespace hy {

class PageObjectClass;

class PageObject {
 public:
  // The type from the program-wide table; nullptr when the table holds no such class id.
  PageObjectClass* POClass() const;

  std::int16_t ObjectClassID() const { return class_id_; }
  std::int16_t NumCharts() const { return num_charts_; }
  // k = 1 (x) or 2 (y); other indexes are ignored on set and read as 0.
  float Origin(int k) const { return InAxis(k) ? origin_[k - 1] : 0.0f; }
  float Length(int k) const { return InAxis(k) ? length_[k - 1] : 0.0f; }
  std::int16_t TextJustify() const { return text_justify_; }
  bool TextBottomUp() const { return text_bottom_up_; }
  std::int16_t TextLines() const { return text_lines_; }
  std::int16_t HorzBlocks() const { return horz_blocks_; }
  float YRatio() const { return y_ratio_; }
  std::int16_t FrameType() const { return frame_type_; }
  std::uint8_t PL_Columns(int k) const { return k >= 1 && k <= 64 ? columns_[k - 1] : 0; }
  std::int16_t Rulerships() const { return rulerships_; }
  float Modulus() const { return modulus_; }
  float Orb() const { return orb_; }
  float FontSize() const { return font_size_; }
  bool Weighted() const { return weighted_; }
  bool TitleOn() const { return title_on_; }
  const std::string& UserCaption() const { return user_caption_; }
  bool AnchorBottom() const { return anchor_bottom_; }
  std::int16_t Zodiac() const { return zodiac_; }
  std::int16_t ForceLineColor() const { return force_line_color_; }
  const std::string& WheelFile() const { return wheel_file_; }
  const std::string& GenericFile() const { return generic_file_; }
  const std::string& AspectsFile() const { return aspects_file_; }
  // Chart places 1..5; other indexes read as 0 / empty.
  std::int16_t ChartNum(int i) const { return InPlace(i) ? chart_num_[i - 1] : 0; }
  const std::string& PointsFile(int i) const;

  void SetObjectClassID(std::int16_t v) { class_id_ = v; }
  void SetNumCharts(std::int16_t v) { num_charts_ = v; }
  void SetOrigin(int k, float v) { if (InAxis(k)) origin_[k - 1] = v; }
  void SetLength(int k, float v) { if (InAxis(k)) length_[k - 1] = v; }
  void SetTextJustify(std::int16_t v) { text_justify_ = v; }
  void SetTextBottomUp(bool v) { text_bottom_up_ = v; }
  void SetTextLines(std::int16_t v) { text_lines_ = v; }
  void SetHorzBlocks(std::int16_t v) { horz_blocks_ = v; }
  void SetYRatio(float v) { y_ratio_ = v; }
  void SetFrameType(std::int16_t v) { frame_type_ = v; }
  void SetPL_Columns(int k, std::uint8_t v) { if (k >= 1 && k <= 64) columns_[k - 1] = v; }
  void SetRulerships(std::int16_t v) { rulerships_ = v; }
  void SetModulus(float v) { modulus_ = v; }
  void SetOrb(float v) { orb_ = v; }
  void SetFontSize(float v) { font_size_ = v; }
  void SetWeighted(bool v) { weighted_ = v; }
  void SetTitleOn(bool v) { title_on_ = v; }
  void SetUserCaption(const std::string& v) { user_caption_ = v; }
  void SetAnchorBottom(bool v) { anchor_bottom_ = v; }
  void SetZodiac(std::int16_t v) { zodiac_ = v; }
  void SetForceLineColor(std::int16_t v) { force_line_color_ = v; }
  void SetWheelFile(const std::string& v) { wheel_file_ = v; }
  void SetGenericFile(const std::string& v) { generic_file_ = v; }
  void SetAspectsFile(const std::string& v) { aspects_file_ = v; }
  void SetChartNum(int i, std::int16_t v) { if (InPlace(i)) chart_num_[i - 1] = v; }
  void SetPointsFile(int i, const std::string& v) { if (InPlace(i)) points_file_[i - 1] = v; }

  PageObject Clone() const { return *this; }
  bool IsEqual(const PageObject& other) const;
  // A one-chart object no larger than 0.55 x 0.55.
  bool IsSmallWheel() const;
  // Keeps a top-left-anchored object inside the drawing area (changes Origin and Length).
  void ForceInsideFrame();
  RectClass GetRect(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) const;
  std::int16_t ActualFixedLines() const;
  std::int16_t TotalLines() const;
  std::int16_t BlockLines() const;
  // The object's rectangle on a page picture, moved back inside area when it pokes out.
  RectClass FitObjectOnPage(const RectClass& area) const;

  // Gives the defaults of a type to a new object of it.
  void InitFromType(const PageObjectClass& type);

 private:
  // An index outside its range reads 0 (or empty) and writes nothing rather than stopping the
  // drawing of the page: a damaged page file must still open in the editor to be mended.
  static bool InAxis(int k) { return k == 1 || k == 2; }
  static bool InPlace(int i) { return i >= 1 && i <= 5; }

  std::int16_t class_id_ = 0;
  std::int16_t num_charts_ = 1;
  std::array<float, 2> origin_{0.3f, 0.3f};
  std::array<float, 2> length_{0.4f, 0.4f};
  std::int16_t text_justify_ = 0;
  bool text_bottom_up_ = false;
  std::int16_t text_lines_ = 0;
  std::int16_t horz_blocks_ = 1;
  float y_ratio_ = 0;
  std::int16_t frame_type_ = 1;
  std::array<std::uint8_t, 64> columns_{};
  std::int16_t rulerships_ = 0;
  float modulus_ = 90;
  float orb_ = 5;
  float font_size_ = 9;
  bool weighted_ = false;
  bool title_on_ = true;
  std::string user_caption_;
  bool anchor_bottom_ = false;
  std::int16_t zodiac_ = 0;
  std::int16_t force_line_color_ = 0;
  std::string wheel_file_, generic_file_, aspects_file_;
  std::array<std::int16_t, 5> chart_num_{1, 0, 0, 0, 0};
  std::array<std::string, 5> points_file_;
};

}  // namespace hy
