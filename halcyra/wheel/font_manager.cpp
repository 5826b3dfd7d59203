/*
 * Chooses, builds and installs the fonts of a chart drawing, keeps a numbered catalogue of font
 * records, and looks up the colour and text of points. SetFont and SetFontByName both go through
 * CreateFont, which resolves the name with GetActualFontName, and then through ReplaceCurrentFont,
 * which puts the font on the painter. The first of these calls remembers the painter and its own
 * font. PushFont and PopFont set fonts aside in between, and ResetFont ends the sequence by
 * restoring the painter.
 */
#include "halcyra/wheel/font_manager.h"

#include <QFontDatabase>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>

#include "halcyra/calc/point_names.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/user_files_setup.h"
#include "halcyra/wheel/colour_files.h"
#include "halcyra/wheel/glyph_fonts.h"
#include "halcyra/wheel/glyph_set.h"

namespace hy {
namespace {

std::unique_ptr<FontManagerClass>& Holder() {
  static auto manager = std::make_unique<FontManagerClass>();
  return manager;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && AsciiEqualNoCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

// One device description is shared by the whole program and handed out by reference. CreateFont
// reads its scale and resolution on each call, so a change affects only fonts made afterwards.
FontDevice& CurrentFontDevice() {
  static FontDevice device;
  return device;
}

FontManagerClass& FontManager() { return *Holder(); }
void ResetFontManager() { Holder() = std::make_unique<FontManagerClass>(); }

// The value is stored and saved without a range check; InitAll is where a saved value outside 1 to
// 3 falls back to 1.
void FontManagerClass::SetFontStrategy(int strategy) {
  strategy_ = strategy;
  WriteIniNumber(kMainSection, "ScreenFontStrategy", strategy);
}

bool FontManagerClass::IsVeltraneFont(const std::string& name, bool loose) {
  // The strict form takes three exact names, case included. The loose form accepts any version
  // number and any case for the first two families, but still wants the asteroid font's exact
  // name.
  if (!loose) return name == "KV Symbol 3" || name == "KV Sans Serif 3" || name == "KV Asteroid 1a";
  return StartsWithNoCase(name, "KV Sans Serif") || StartsWithNoCase(name, "KV Symbol") || name == "KV Asteroid 1a";
}

void FontManagerClass::InitAll() {
  // The setting says "prevent", so its default of 0 leaves smoothing on.
  smoothing_ = ReadIniNumber(kMainSection, "PreventFontSmoothing", 0.0) == 0.0;
  const double strategy = ReadIniNumber(kMainSection, "ScreenFontStrategy", 1.0);
  strategy_ = strategy >= 1 && strategy <= 3 ? static_cast<int>(strategy) : 1;
}

void FontManagerClass::ReadINISettings(const std::string& file) {
  auto read = [&file](const char* key, const char* def) {
    std::string value = ReadIniString(kMainSection, key, def, file);
    // The cut to 80 bytes comes before trimming, so leading blanks count towards the 80.
    if (value.size() > 80) value.resize(80);
    return TrimBlanks(value);
  };
  screen_font_ = read("ScreenFont", "KV Sans Serif 3");
  printer_font_ = read("PrinterFont", "KV Symbol 3");
}

void FontManagerClass::TestInitialFonts() {
  const QStringList installed = QFontDatabase::families();
  if (installed.isEmpty()) {
    // "The system", not a named one: the fonts come from the desktop's font configuration. Printing
    // draws with the same fonts, so one message covers screen and printer.
    ShowMessage("The system has no fonts loaded.\r\nPlease add some fonts and restart the program.",
                kMbIconExclamation, "Invalid Font Name");
    // With no fonts at all, a second message listing the missing glyph families would add nothing.
    return;
  }
  QStringList missing;
  for (const QString& family : GlyphFontFamilies()) {
    if (!installed.contains(family)) missing << family;
  }
  if (!missing.isEmpty()) {
    ShowMessage("These fonts, which draw the astrological symbols, are not installed: " +
                    missing.join(", ").toStdString() +
                    ".\r\nSymbols will show as boxes until the package fonts-noto-core is installed.",
                kMbIconExclamation, "Invalid Font Name");
  }
}

// ---- Catalogue ----

FontRecord& FontManagerClass::Catalog(int index) {
  // There is always a record to return a reference to: an empty catalogue gets a blank one, which
  // then counts as entry 1, and an index out of range gives entry 1.
  if (catalog_.empty()) catalog_.emplace_back();
  if (index < 1 || index > CatalogCount()) index = 1;
  return catalog_[static_cast<std::size_t>(index - 1)];
}

// Returns a number counted from 1. An equal font is found again instead of added, so repeated
// calls with the same values give the same number until the catalogue is cleared.
int FontManagerClass::CatalogFont(const std::string& name, double size, bool bold, bool prevent_contraction) {
  for (int i = 0; i < CatalogCount(); ++i) {
    if (catalog_[static_cast<std::size_t>(i)].Matches(name, size, bold, prevent_contraction)) return i + 1;
  }
  // This only keeps the nominal capacity in steps of 20; the new record itself is added by
  // emplace_back.
  if (CatalogCount() == capacity_) capacity_ += 20;
  catalog_.emplace_back();
  catalog_.back().InitTo(name, size, bold, prevent_contraction);
  return CatalogCount();
}

void FontManagerClass::ClearCatalog() {
  catalog_.clear();
  if (capacity_ > 20) capacity_ = 20;
}

void FontManagerClass::PrepareAllHandles(int device_kind) {
  for (FontRecord& r : catalog_) r.PrepareHandle(device_kind);
}

void FontManagerClass::ReleaseAllHandles() {
  for (FontRecord& r : catalog_) r.ReleaseHandle();
}

QFont FontManagerClass::PrepareHandle(int device_kind, int index) {
  // Unlike Catalog, an index out of range gives a default QFont here and does not fall back to
  // entry 1.
  if (index < 1 || index > CatalogCount()) return QFont();
  return catalog_[static_cast<std::size_t>(index - 1)].PrepareHandle(device_kind);
}

void FontManagerClass::ReleaseHandle(int index) {
  if (index >= 1 && index <= CatalogCount()) catalog_[static_cast<std::size_t>(index - 1)].ReleaseHandle();
}

void FontManagerClass::ScaleCatalogToMaxSize(double maximum) {
  double largest = 0;
  for (const FontRecord& r : catalog_) {
    if (r.FSize() > largest) largest = r.FSize();
  }
  // With no entries, or no positive size among them, there is nothing to scale by, and the
  // division below would be by zero.
  if (largest <= 0) return;
  // One factor for all entries keeps their proportions: with sizes 8, 12 and 20 and a maximum of
  // 10 it is 0.5. A maximum above the largest size enlarges them.
  const double factor = maximum / largest;
  for (FontRecord& r : catalog_) r.ScaleFont(factor);
}

double FontManagerClass::BitmapFontSizeForCatalog(double size) {
  // Each limit belongs to the lower step: 11.5 gives 11 and 11.6 gives 13. Sizes above 19 all give
  // 20.
  if (size <= 9) return 9;
  if (size <= 11.5) return 11;
  if (size <= 13.5) return 13;
  if (size <= 16.5) return 16;
  if (size <= 19) return 18;
  return 20;
}

// ---- Fonts ----

void FontManagerClass::GetActualFontName(int device_kind, std::string& name, double size,
                                         bool must_be_truetype) const {
  if (name.empty() || name == "Default") name = device_kind == 1 ? screen_font_ : printer_font_;
  const bool sans = StartsWithNoCase(name, "KV Sans Serif");
  const bool symbol = StartsWithNoCase(name, "KV Symbol");
  // Names outside these two families are used as given.
  if (!sans && !symbol) return;
  if (strategy_ != 3 && device_kind == 1 && !must_be_truetype) {
    const double twips_per_pixel = 15.0;  // 96 pixels per inch
    // The pixel terms cancel out, so the range is simply sizes between 6.25 and 16, both ends
    // excluded.
    const bool in_range = size > twips_per_pixel * 6.25 / 15 && size < twips_per_pixel * 16 / 15;
    if (symbol) {
      // A symbol font outside the range, or under strategy 2, keeps its name in this branch. A
      // sans font keeps its name inside the range and is replaced outside it.
      if (strategy_ == 1 && in_range) name = StdScreenFont();
    } else if (!in_range) {
      name = StdTTFont();
    }
    return;
  }
  // Reached for the printer, for strategy 3 and whenever the caller insists on TrueType.
  name = StdTTFont();
}

QStringList FontManagerClass::FamiliesFor(const std::string& actual_name) {
  if (actual_name == "KV Sans Serif 3") return {WheelTextFamily(), "Noto Sans Symbols", "Noto Sans Symbols2"};
  if (actual_name == "KV Symbol 3" || actual_name == "KV Asteroid 1a") return GlyphFontFamilies();
  // Qt goes through the families in order, so the glyph fonts at the end supply symbols that the
  // named font lacks.
  QStringList families{QString::fromStdString(actual_name)};
  families += GlyphFontFamilies();
  return families;
}

int FontManagerClass::BitmapFontPixelHeight(double p) {
  // Heights from 5 up to 22 snap to fixed steps, and the rest are rounded. For example, 10 points
  // at 96 pixels per inch are 13.3 pixels, which gives 13.
  if (p < 5) return static_cast<int>(std::lrint(p));
  if (p < 7) return 6;
  if (p < 8) return 7;
  if (p < 10) return 9;
  if (p < 12) return 11;
  if (p < 15) return 13;
  if (p < 18) return 16;
  if (p < 20) return 18;
  if (p < 22) return 20;
  return static_cast<int>(std::lrint(p));
}

QFont FontManagerClass::CreateFont(int device_kind, double size, bool bold, bool italic, double angle,
                                   double width_factor, const std::string& name_in, bool force_truetype) {
  std::string name = name_in;
  if (name.empty() || name == "Default") name = device_kind == 1 ? screen_font_ : printer_font_;
  const FontDevice& device = CurrentFontDevice();
  const double scaled = size * device.font_scale;
  // Points become pixels at 72 points per inch: 12 points at 96 pixels per inch and scale 1 give
  // 16.
  int h = static_cast<int>(std::lrint(scaled * device.pixels_per_inch / 72.0));
  // Any strategy other than 1 forces TrueType here, so the special case for strategy 2 in
  // GetActualFontName is not reached through this method.
  const bool must_be_truetype = angle != 0 || strategy_ != 1 || force_truetype;
  GetActualFontName(device_kind, name, scaled, must_be_truetype);
  if (name == StdScreenFont()) {
    h = BitmapFontPixelHeight(device.pixels_per_inch * scaled / 72.0);
  } else if ((name == StdAstFont() || name == StdTTFont()) && size > 10) {
    // The glyph fonts' large sizes were cut by two pixels so that glyphs sit inside their rings.
    h -= 2;
  }
  // Tiny sizes can round to 0, and QFont accepts only pixel sizes above 0.
  h = std::max(h, 1);
  QFont font;
  font.setFamilies(FamiliesFor(name));
  font.setPixelSize(h);
  font.setBold(bold);
  font.setItalic(italic);
  font.setStyleStrategy(smoothing_ ? QFont::PreferAntialias : QFont::NoAntialias);
  if (width_factor > 0 && width_factor != 1.0) {
    // QFont takes the stretch in percent from 1 to 4000, so a factor of 1.25 becomes 125. Factors
    // of 1, 0 or less leave the font's width alone.
    font.setStretch(std::clamp(static_cast<int>(std::lrint(width_factor * 100)), 1, 4000));
  }
  last_font_height_ = static_cast<int>(std::lrint(h * 1.1));
  // The angle is only recorded, not applied to the QFont; a caller who wants turned text must
  // rotate the painter.
  current_angle_ = angle;
  return font;
}

void FontManagerClass::SetFont(QPainter* painter, int device_kind, int font_kind, double size, bool bold,
                               bool italic, double angle, double width_factor, const std::string& text) {
  std::string name;
  // Kinds not listed leave the name empty, which CreateFont reads as the default font of the
  // screen or printer. Kinds 3 and 4 share a name, but 4 also forces TrueType.
  switch (font_kind) {
    case 2: name = StdScreenFont(); break;
    case 3: case 4: name = StdTTFont(); break;
    case 5: name = device_font_; break;
    default: break;
  }
  const bool force = Glyphs().ForceTrueTypeForGlyph(text) || font_kind == 4;
  ReplaceCurrentFont(painter, CreateFont(device_kind, size, bold, italic, angle, width_factor, name, force));
}

void FontManagerClass::SetFontByName(QPainter* painter, int device_kind, const std::string& font_name, double size,
                                     bool bold, bool italic, double angle, double width_factor,
                                     const std::string& text) {
  const bool force = Glyphs().ForceTrueTypeForGlyph(text);
  ReplaceCurrentFont(painter, CreateFont(device_kind, size, bold, italic, angle, width_factor, font_name, force));
}

void FontManagerClass::ReplaceCurrentFont(QPainter* painter, const QFont& font) {
  // Only the first call takes the painter; until ResetFont, a different painter passed in is
  // ignored and the font goes to the remembered one. A null painter saves nothing, so the next
  // call tries again.
  if (!saved_) {
    painter_ = painter;
    if (painter_) saved_ = painter_->font();
  }
  if (painter_) painter_->setFont(font);
  current_ = font;
}

void FontManagerClass::PushFont() {
  if (!current_) return;
  stack_.push_back(*current_);
  // The font moves to the stack while the painter keeps using it. With no current font nothing is
  // pushed, so a second push in a row does nothing.
  current_.reset();
}

void FontManagerClass::PopFont() {
  if (stack_.empty()) return;
  current_ = stack_.back();
  stack_.pop_back();
  // The popped font replaces any font set since the push and is put back on the painter.
  if (painter_) painter_->setFont(*current_);
}

void FontManagerClass::ResetFont() {
  // The painter must still exist at this point. Its own font is restored before the state that
  // remembers it is cleared.
  if (saved_ && painter_) painter_->setFont(*saved_);
  saved_.reset();
  current_.reset();
  stack_.clear();
  painter_ = nullptr;
  current_angle_ = 0;
}

std::uint32_t FontManagerClass::GetPointColor(int point) const {
  // Points above 50 belong to the user and are numbered from 1 in the callback, so point 60 asks
  // for user point 10. Without a callback, and for negative points, the colour is 0.
  if (point > 50) return user_points_ ? user_points_(point - 50).colour : 0;
  return point >= 0 ? ColourTables().PointColours[static_cast<std::size_t>(point)] : 0;
}

void FontManagerClass::GetPointInfo(int point, bool glyph, std::uint32_t& colour, std::string& text,
                                    std::string& font) const {
  // The font is filled in only for the glyph of a user point. An empty one makes SetFontByName use
  // the default font.
  font.clear();
  if (point > 50 && point <= 100) {
    const UserPointLook look = user_points_ ? user_points_(point - 50) : UserPointLook{};
    colour = look.colour;
    if (glyph) {
      text = TrimBlanks(look.glyph);
      font = TrimBlanks(look.glyph_font);
    } else {
      text = TrimBlanks(look.abbreviation);
    }
    return;
  }
  colour = GetPointColor(point);
  text = glyph ? Glyphs().Point(point) : PointAbbreviation(point);
}

}  // namespace hy
