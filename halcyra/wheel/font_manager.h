#pragma once
// The program-wide font service: the screen and printer fonts and the font strategy, the mapping of
// the program's own font family names onto the fonts really used (Noto Sans for text, the glyph
// font stack for symbols), fonts made with the sizes the drawings rely on, a small font stack on one
// painter, the font catalogue of a drawing job and the glyph, font and colour of a chart point.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QFont>

#include "halcyra/wheel/font_record.h"

class QPainter;

namespace hy {

// What a drawing asks of the device it draws on.
struct FontDevice {
  double pixels_per_inch = 96.0;  // DevicePixelsPerInch
  double font_scale = 1.0;        // DeviceFontScale
  double page_font_scale = 1.0;   // PageFontScale
};
FontDevice& CurrentFontDevice();

class FontManagerClass {
 public:
  int FontStrategy() const { return strategy_; }
  // Stores the strategy (1 classic, 2 TrueType glyphs, 3 TrueType everywhere) in the settings.
  void SetFontStrategy(int strategy);
  bool ClassicFonts() const { return strategy_ == 1; }
  bool ForceTruetype() const { return strategy_ == 3; }
  static std::string StdScreenFont() { return "KV Sans Serif 3"; }
  static std::string StdTTFont() { return "KV Symbol 3"; }
  static std::string StdAstFont() { return "KV Asteroid 1a"; }
  static double StdFontSize() { return 9; }
  const std::string& ScreenFont() const { return screen_font_; }
  void SetScreenFont(const std::string& name) { screen_font_ = name; }
  const std::string& PrinterFont() const { return printer_font_; }
  void SetPrinterFont(const std::string& name) { printer_font_ = name; }
  const std::string& DeviceFont() const { return device_font_; }
  void SetDeviceFont(int device_kind) { device_font_ = device_kind == 1 ? screen_font_ : printer_font_; }
  static bool IsVeltraneFont(const std::string& name, bool loose);

  // Reads the strategy and "PreventFontSmoothing". Font smoothing is a rendering hint on our own
  // painting: the fonts made here ask for antialiasing unless the setting prevents it; nothing
  // changes settings of the desktop.
  void InitAll();
  bool FontSmoothing() const { return smoothing_; }
  // The start-up check: says so when the system has no fonts at all, or lacks the glyph fonts
  // (whose symbols would then be drawn as boxes). The stored font names are not changed.
  void TestInitialFonts();
  void ReadINISettings(const std::string& file);

  // Catalogue of one drawing job (entries 1..count).
  FontRecord& Catalog(int index);
  int CatalogCount() const { return static_cast<int>(catalog_.size()); }
  int CatalogCapacity() const { return capacity_; }
  int CatalogFont(const std::string& name, double size, bool bold, bool prevent_contraction);
  void ClearCatalog();
  void PrepareAllHandles(int device_kind);
  void ReleaseAllHandles();
  QFont PrepareHandle(int device_kind, int index);
  void ReleaseHandle(int index);
  void ScaleCatalogToMaxSize(double maximum);
  static double BitmapFontSizeForCatalog(double size);

  // The program font name turned into the one the device really uses.
  void GetActualFontName(int device_kind, std::string& name, double size, bool must_be_truetype) const;
  // The real font family list for a program font name.
  static QStringList FamiliesFor(const std::string& actual_name);

  // Makes a font; kind 2 the screen text font, 3 the glyph font, 4 the glyph font always TrueType,
  // 5 the device font, else the screen or printer font.
  QFont CreateFont(int device_kind, double size, bool bold, bool italic, double angle, double width_factor,
                   const std::string& name, bool force_truetype);
  void SetFont(QPainter* painter, int device_kind, int font_kind, double size, bool bold, bool italic,
               double angle, double width_factor, const std::string& text);
  void SetFontByName(QPainter* painter, int device_kind, const std::string& font_name, double size, bool bold,
                     bool italic, double angle, double width_factor, const std::string& text);
  void ReplaceCurrentFont(QPainter* painter, const QFont& font);
  void PushFont();
  void PopFont();
  int LastFontHeight() const { return last_font_height_; }
  // The angle of the current font, which the painter must turn for.
  double CurrentAngle() const { return current_angle_; }
  void ResetFont();
  int StackDepth() const { return static_cast<int>(stack_.size()); }
  bool HasSavedDeviceFont() const { return saved_.has_value(); }

  static int BitmapFontPixelHeight(double p);

  // The colour of point 0..100 and its glyph (or abbreviation) and glyph font name.
  std::uint32_t GetPointColor(int point) const;
  void GetPointInfo(int point, bool glyph, std::uint32_t& colour, std::string& text, std::string& font) const;

  // User-defined points 51..100: colour, glyph text, glyph font and abbreviation of point 51 + i.
  struct UserPointLook {
    std::uint32_t colour = 0;
    std::string glyph, glyph_font, abbreviation;
  };
  void SetUserPointSource(std::function<UserPointLook(int user_point)> source) { user_points_ = std::move(source); }

 private:
  int strategy_ = 1;
  bool smoothing_ = true;
  std::string screen_font_ = "KV Sans Serif 3";
  std::string printer_font_ = "KV Symbol 3";
  std::string device_font_;
  std::vector<FontRecord> catalog_;
  int capacity_ = 0;
  int last_font_height_ = 0;
  double current_angle_ = 0;
  QPainter* painter_ = nullptr;
  std::optional<QFont> saved_;
  std::optional<QFont> current_;
  std::vector<QFont> stack_;
  std::function<UserPointLook(int)> user_points_;
};

FontManagerClass& FontManager();
void ResetFontManager();

}  // namespace hy
