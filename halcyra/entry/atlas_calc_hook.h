#pragma once
// Connects the engine's atlas look-up to the program's atlas binding.

namespace hy {

// Called once at start-up, after the atlas binding is set up.
void RegisterAtlasCalcHook();

}  // namespace hy
