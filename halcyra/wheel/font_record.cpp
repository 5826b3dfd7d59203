/*
 * Turns a catalogued font description into a real font for one kind of device and keeps it until
 * it is released. InitTo stores the description, Matches lets a catalogue find an equal entry, and
 * PrepareHandle asks the font manager for the actual face before it builds the font. The width
 * factor is a by-product of that step.
 */
#include "halcyra/wheel/font_record.h"

#include <cmath>

#include "halcyra/wheel/font_manager.h"
#include "halcyra/wheel/glyph_fonts.h"

namespace hy {

void FontRecord::InitTo(const std::string& name, double size, bool bold, bool prevent_contraction) {
  name_ = name;
  size_ = size;
  bold_ = bold;
  prevent_contraction_ = prevent_contraction;
}

bool FontRecord::Matches(const std::string& name, double size, bool bold, bool prevent_contraction) const {
  return name_ == name && size_ == size && bold_ == bold && prevent_contraction_ == prevent_contraction;
}

QFont FontRecord::PrepareHandle(int device_kind) {
  if (handle_ && device_kind_ != device_kind) ReleaseHandle();
  // A kept font is returned as it is, so a size changed by ScaleFont shows only after
  // ReleaseHandle.
  if (handle_) return *handle_;
  device_kind_ = device_kind;
  std::string name = name_;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  while (!name.empty() && name.front() == ' ') name.erase(name.begin());
  // Scaled before the name mapping, because the mapping chooses the face by size.
  double size = CurrentFontDevice().page_font_scale * size_;
  bool must_be_truetype = false;
  if (name == "KvForceTrueType") {
    name = FontManagerClass::StdTTFont();
    must_be_truetype = true;
  }
  FontManager().GetActualFontName(device_kind, name, size, must_be_truetype);
  width_factor_ = 0;
  if (name == FontManagerClass::StdScreenFont()) {
    size = FontManagerClass::BitmapFontSizeForCatalog(size);
  } else if (name != FontManagerClass::StdAstFont() && name != FontManagerClass::StdTTFont() &&
             !prevent_contraction_) {
    // Ordinary text fonts are drawn narrowed to 40 % of their height, as report tables expect.
    width_factor_ = 0.4;
  }
  QFont font;
  font.setFamilies(FontManagerClass::FamiliesFor(name));
  // Rounds to the nearest whole pixel, and at least 1 because Qt refuses a pixel size of zero or
  // less.
  font.setPixelSize(std::max(1, static_cast<int>(std::lrint(size))));
  font.setBold(bold_);
  if (width_factor_ > 0) font.setStretch(QFont::Condensed);
  font.setStyleStrategy(QFont::PreferAntialias);
  handle_ = font;
  return font;
}

void FontRecord::ReleaseHandle() {
  handle_.reset();
  device_kind_ = 0;
}

}  // namespace hy
