#pragma once
// The program-wide wheel objects (glyphs, fonts, nakshatras, display switches, colour schemes) made
// at start-up from the settings just read, and kept in step with the main settings record.
namespace hy {

void StartWheelObjects();

}  // namespace hy
