#pragma once
// Where the atlas file is found.
#include <string>

namespace hy::atlas {

// HALCYRA_ATLAS when set; else the file the build made, when present; else
// atlas/halcyra_atlas.sqlite in the program's data folder. The file need not exist.
std::string DefaultAtlasFile();

// The credit that goes with the atlas data (shown in the About window).
std::string AtlasCreditText();

}  // namespace hy::atlas
