#pragma once
// Builds a small atlas from the checked-in fixture gazetteer (platform/atlas/testdata), for tests.
#include <string>

namespace hy::atlas {

// The fixture folder and the source tree's zone-code list.
std::string FixtureDir();
std::string ZoneCodesFile();

// Builds the fixture atlas at `out_path`; false with the reason in `error`.
bool BuildFixtureAtlas(const std::string& out_path, std::string* error = nullptr);

// One fixture atlas for the whole test run, built on first use in a temporary folder that lasts
// until the program ends. Empty, with the reason in `error`, when it could not be built.
const std::string& SharedFixtureAtlas(std::string* error = nullptr);

}  // namespace hy::atlas
