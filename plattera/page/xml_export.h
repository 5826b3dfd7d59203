#pragma once
// The page being edited written as an XML file beside its page file, for inspection: the page sizes
// with their objects, one element per field; texts are escaped, so any caption gives valid XML.
#include <string>

namespace hy {

class PageClass;

// "x.pag" gives "x.xml"; any other name gets ".xml" appended.
std::string XmlPathFor(const std::string& page_file);
// The file's text.
std::string PageXmlBytes(const PageClass& page);
// Writes the file (atomically: the old file stays whole until the new one is); false after
// "Could not write to file ..." when it cannot be written.
bool WriteToXML(const std::string& path, const PageClass& page);
// The Debug menu's command: "No current file loaded" without a page, else WriteToXML of the page
// file's name; a page never saved is written to ".xml" in the current folder.
bool TranslateCurrentPageToXml();
// The "#.##" pattern: at most two decimals, no leading zero, the point kept (0.25 ".25", 1 "1.").
std::string FormatHashTwoDecimals(double value);

}  // namespace hy
