#pragma once
// Tests that need companion programs beside "the running program" point ProgramFileDir() at a
// folder of theirs (an empty path returns to the real one). The program data folder is still found
// from the real program file.
#include <string>

namespace hy {

void OverrideProgramFileDir(const std::string& path);

}  // namespace hy
