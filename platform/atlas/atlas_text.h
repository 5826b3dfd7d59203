#pragma once
// Text helpers shared by the atlas builder and reader.
#include <string>

namespace hy::atlas {

// The search key of a name: letters without accents, lower case, inner blanks collapsed, so that
// "Sant Julià de Lòria" and "sant julia de loria" meet.
std::string FoldPlaceKey(const std::string& utf8);

// Removes control characters (NUL included) and trims: a stored name is whole and printable.
std::string CleanName(const std::string& utf8);

std::string Trim(const std::string& s);

}  // namespace hy::atlas
