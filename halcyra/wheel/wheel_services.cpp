/*
 * Fills the program-wide wheel objects at start-up and hands the foundation its glyph hooks. The
 * glyph set is initialised first because the angle marks are read from it. PlainTextOfSymbol goes
 * in as the hook that turns a drawn character back into text, and the reset takes it out again.
 */
#include "halcyra/wheel/wheel_services.h"

#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/wheel/display_options.h"
#include "halcyra/wheel/font_manager.h"
#include "halcyra/wheel/glyph_fonts.h"
#include "halcyra/wheel/grid_settings.h"
#include "halcyra/wheel/glyph_set.h"
#include "halcyra/wheel/nakshatra_mgr.h"
#include "halcyra/wheel/wheel_design.h"

namespace hy {
namespace {

// The plain text of a drawn symbol: the text equivalent of the glyph code it stands for.
std::string PlainTextOfSymbol(char32_t c) {
  static const auto table = [] {
    std::vector<std::pair<char32_t, int>> out;
    for (int code = 127; code <= 255; ++code) {
      const QString text = GlyphCodeText(code);
      if (GlyphCodeIsSymbol(code) && text.size() >= 1) {
        const char32_t u = text.toUcs4().value(0);
        // Characters up to 127 stay out of the table, so an ordinary letter matches nothing and
        // comes back unchanged.
        if (u > 127) out.emplace_back(u, code);
      }
    }
    return out;
  }();
  // Codes that share a character are tried in ascending order, and the first with a non-empty text
  // wins.
  for (const auto& [u, code] : table) {
    if (u != c) continue;
    const std::string text = Glyphs().GlyphToText(std::string(1, static_cast<char>(code)));
    if (!text.empty()) return text;
  }
  return QString::fromUcs4(&c, 1).toStdString();
}

}  // namespace

void InitWheelServices(const WheelStartSettings& settings, const std::string& settings_file) {
  Glyphs().InitAll();
  AngleMarks& marks = AngleMarkGlyphs();
  marks.Degree = GlyphText(Glyphs().Degree()).toStdString();
  marks.Minute = Glyphs().Minute();
  marks.Second = Glyphs().Second();
  // Looked up at each call, whereas the degree mark is turned into text once, here.
  marks.Sign = [](int sign) { return GlyphText(Glyphs().Sign(sign)).toStdString(); };
  SetGlyphToText(&PlainTextOfSymbol);

  NakshatraMgr().Initialize();

  FontManager().InitAll();
  FontManager().ReadINISettings(settings_file);

  DisplayOptions().ReadINISettings(settings_file);

  CurrentColours() = settings.colours;
  LoadColourSchemes(settings.scheme_names);
  // Has to follow the assignment of settings.colours, which replaces the whole record and would
  // overwrite this palette.
  CurrentColours().Palette = ColourSchemes()[0].Palette;
  ApplyColourScheme(ColourSchemes()[0], 0);

  DesignDefaults& defaults = CurrentDesignDefaults();
  defaults.WheelFile = settings.wheel_files;
  defaults.DialFile = settings.dial_files;
}

void ResetWheelServices() {
  ResetGlyphs();
  ResetNakshatraMgr();
  ResetFontManager();
  ResetDisplayOptions();
  ResetColourFiles();
  CurrentDesignDefaults() = DesignDefaults{};
  SetGlyphToText(nullptr);
  GridSettingsSaved() = false;
}

}  // namespace hy
