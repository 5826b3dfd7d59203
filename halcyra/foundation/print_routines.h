#pragma once
// The routines every printout of the program shares: the program's printer (chosen in the print
// dialog's Setup), its preparation for one document, the page header of text printouts, the page
// progress text, the colour depth the chosen print mode allows and the beep that ends an output.
#include <functional>
#include <string>

class QPainter;
class QPrinter;

namespace hy {

// The program's printer. It starts as the system's default printer; the print dialog's Setup
// changes it, and a test may point it at a PDF file (setOutputFileName).
QPrinter& ProgramPrinter();
// The system's default printer again, as at the program's start: what a run chose (the page, the
// orientation, an output file) goes with it.
void ResetProgramPrinter();
// True when there is a printer to print on (a system printer or an output file).
bool PrinterIsAvailable();

// Readies the program's printer for one document: orientation 1 portrait, 2 landscape (0 keeps
// the current one); the document is named "Halcyra - " + kind, cut to 31 characters. Null when
// there is no printer.
QPrinter* SetPrinterDevice(int orientation, const std::string& kind);
// The document name SetPrinterDevice gives.
std::string PrintDocumentName(const std::string& kind);

// Colours the chosen print mode allows: 2 black only, 16 colour; 0 until the print dialog was
// first shown. Cell and wheel colours are printed only when it is above 2.
float& PrintColourDepth();

// Prints the header line at the top of the current page: the date at the left, "Halcyra" and the
// version centred, "Page " and the number at the right, in bold at `point_size`, across `width`
// device units from x = `left`, top at `top`. Returns the height of one header line; the body
// starts two lines below the top.
double PrintPageHeader(QPainter& painter, int page, double left, double top, double width, double point_size);

// "Printing page n..." in the print dialog's status box, when the dialog has installed its box.
void ShowStatusText(const std::string& text);
std::string PageProgressText(int page);
// The print dialog installs where status texts go.
void SetPrintStatusSink(std::function<void(const std::string&)> sink);

// The information beep that confirms a finished print, copy or image, when the sound option is on.
void InfoBeepIfEnabled();

// Documents started on the program's printer in this run (each copy is a document of its own).
int& PrintedDocumentCount();

// A printer that writes a file (a PDF file named in place of a missing printer, or a printer set up
// to print to a file) holds one document: the next document started on it would replace the file.
// Where several documents go to it in one go (the copies of a printout, the items of the print
// queue), each gets a file of its own, as each is a printout of its own on paper: the first the
// file named, the n-th that name with " (n)" before its extension. A printer that prints on paper
// is left as it is.
class PrintFileDocuments {
 public:
  // Takes the printer's output file as it is now; the printer writes that file again afterwards.
  PrintFileDocuments();
  ~PrintFileDocuments();
  PrintFileDocuments(const PrintFileDocuments&) = delete;
  PrintFileDocuments& operator=(const PrintFileDocuments&) = delete;
  // Points the printer at the file of the n-th document (1 the file named).
  void PointAt(int n);

 private:
  std::string file_;
};
// The file of the n-th document of a run of documents to `path`: "out.pdf", "out (2).pdf", ...
std::string NumberedDocumentFile(const std::string& path, int n);

}  // namespace hy
