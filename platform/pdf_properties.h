#pragma once
// The document properties of the PDF files the program writes: the company, the program that made
// the file, a subject and a title. The writer keeps the title and the program in the document's
// information; all four go into its metadata, which is where readers look for the company and
// the subject.
#include <string>

class QByteArray;
class QPdfWriter;

namespace hy {

inline constexpr const char* kPdfCompany = "Corvanth Inc.";

// Call before painting on the writer. Empty texts are left out.
void SetPdfProperties(QPdfWriter& pdf, const std::string& company, const std::string& creator,
                      const std::string& subject, const std::string& title);

// The finished PDF with the author in its document information, where readers show it (the writer
// has no place for it): the information is given again in an update appended to the file, which
// leaves every byte before it as written. A file of another layout, or one that names an author
// already, comes back unchanged.
QByteArray PdfWithAuthor(const QByteArray& pdf, const std::string& author);

}  // namespace hy
