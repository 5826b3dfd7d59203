// Glyph sets: any bytes are read as the extra glyph file "AstGlyphs2.dat" (through a new glyph
// set) and as the nakshatra glyph file.
#include <cstdint>
#include <string>

#include "halcyra/chartfiles/fuzz/fuzz_support.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/wheel/glyph_set.h"
#include "halcyra/wheel/nakshatra_mgr.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  hy::fuzz::QuietMessages();
  const std::string bytes = hy::fuzz::Bytes(data, size);
  hy::fuzz::WriteInFolder(hy::kFolderPointsColors, "AstGlyphs2.dat", bytes);
  {
    hy::GlyphSet glyphs;
    for (int code = 128; code < 256; ++code) glyphs.GlyphSubstitute(code);
  }
  hy::NakshatraManager nakshatras;
  nakshatras.LoadGlyphFile(hy::fuzz::WriteInput("NakGlyphs.dat", bytes));
  return 0;
}
