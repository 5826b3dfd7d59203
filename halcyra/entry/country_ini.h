#pragma once
// "Country.INI", the index of the place files by country, and "State.INI", the alternative
// country names, both in the Places folder.
#include <string>
#include <vector>

namespace hy {

std::string CountryIniPath();
std::string StateIniPath();

// A country name as it stands in Country.INI: characters that would break the file ("[", "]",
// "%", control characters) are written as %XX, so that any country typed into a place file makes
// a valid section and is found again under the same escaping.
std::string CountrySectionName(const std::string& country);

// True when a place-file name can stand in the index (no control characters).
bool IsIndexablePlaceFileName(const std::string& file_name);

// Checks the index against the place files of the Places folder and rebuilds it when it is out of
// date, or always when force is set. Returns true when it rebuilt.
bool RefreshAtlasFileList(bool force);

// The place files (names with extension) indexed under a country, in index order.
std::vector<std::string> CountryPlaceFiles(const std::string& country);

// The alternative names of a country in State.INI, split at the commas, used as written; at
// most 75.
std::vector<std::string> CountryAlternates(const std::string& country);

// Set when places were changed so that the next close of the Place Database rebuilds the index.
bool& PlaceDataModified();

}  // namespace hy
