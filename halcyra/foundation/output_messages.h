#pragma once
// The boxes of an output (a printout, a written file) that could not be made, the same from every
// window.
#include <string>

namespace hy {

// A printout that cannot start: the printer, or the file printed to, could not be opened.
void ShowPrinterNotOpened();

// The text of the box for a PDF file that cannot be replaced or made (most often one a PDF viewer
// holds open), with the reason.
std::string PdfNotWrittenText(const std::string& path, const std::string& reason);

}  // namespace hy
