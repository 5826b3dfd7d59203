#include "halcyra/program/wheel_start.h"

#include "halcyra/program/main_settings.h"
#include "halcyra/calc/user_points.h"
#include "halcyra/wheel/colour_files.h"
#include "halcyra/wheel/display_options.h"
#include "halcyra/wheel/glyph_set.h"
#include "halcyra/wheel/wheel_services.h"
#include "platform/cp1252.h"

namespace hy {

void StartWheelObjects() {
  MainSettingsRecord& s = MainSettings();
  WheelStartSettings start;
  start.colours.ColSgnFileName = s.ColSgnFileName;
  start.colours.ColSgnFillFileName = s.ColSgnFillFileName;
  start.colours.ColNakFileName = s.ColNakFileName;
  start.colours.ColNakFillFileName = s.ColNakFillFileName;
  start.colours.ColPntFileName = s.ColPntFileName;
  start.colours.ColAspFileName = s.ColAspFileName;
  start.colours.BackColor = static_cast<std::uint32_t>(s.BackColor);
  start.colours.BackGraphic = s.BackGraphic;
  start.colours.TileBackGraphic = s.TileBackGraphic != 0;
  start.colours.Palette = s.Palette;
  start.scheme_names = {s.ColSchemeScreen, s.ColSchemePrinter, s.ColSchemeLight, s.ColSchemeDark};
  start.wheel_files = s.WheelFile;
  start.dial_files = s.DialFile;
  InitWheelServices(start);

  // The screen scheme chose the colour files and background: the settings record keeps them.
  const CurrentColourSettings& c = CurrentColours();
  s.ColSgnFileName = c.ColSgnFileName;
  s.ColSgnFillFileName = c.ColSgnFillFileName;
  s.ColNakFileName = c.ColNakFileName;
  s.ColNakFillFileName = c.ColNakFillFileName;
  s.ColPntFileName = c.ColPntFileName;
  s.ColAspFileName = c.ColAspFileName;
  s.BackColor = static_cast<int>(c.BackColor);
  s.BackGraphic = c.BackGraphic;
  s.TileBackGraphic = c.TileBackGraphic ? -1 : 0;
  s.Palette = c.Palette;

  // Loading the user-defined points gives points 51 to 100 their glyphs.
  UserPointHooks user_points = CurrentUserPointHooks();
  // The record's symbol is text (UTF-8 in memory); the glyph set keeps the one-byte glyph code of
  // the files, so a code above 127 is turned back into its byte rather than cut to its first byte.
  user_points.SetPointGlyph = [](int point, const std::string& symbol) {
    Glyphs().SetPoint(point, Utf8ToCp1252(symbol));
  };
  SetUserPointHooks(std::move(user_points));

  // The display switches are written with the other settings.
  DisplayOptions().SetChangeListener([](int n, bool on) {
    MainSettingsRecord& m = MainSettings();
    switch (n) {
      case 1: m.NonPropHouses = !on; break;
      case 2: m.ExpandHouses = on; break;
      case 3: m.AspectLines = on; break;
      case 4: m.AspectGlyphs = on; break;
      case 5: m.ShowNodalOpposition = on; break;
      default: break;
    }
  });
}

}  // namespace hy
