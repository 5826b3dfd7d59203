#pragma once
// Criteria texts on screen: they carry glyph codes (one byte each, as the glyph set hands them
// out) beside ordinary text, so they are drawn through the glyph font's mapping.
#include <QString>

#include <string>

namespace hy {

// Valid UTF-8 is shown as it is; any other text is taken as glyph codes and ASCII.
QString CriteriaDisplayText(const std::string& text);

}  // namespace hy
