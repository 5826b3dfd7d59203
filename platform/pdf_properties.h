#pragma once
// The document properties of the PDF files the program writes: the company, the program that made
// the file, a subject and a title. The writer keeps the title and the program in the document's
// information; all four go into its metadata, which is where readers look for the company and
// the subject.
#include <string>

class QPdfWriter;

namespace hy {

inline constexpr const char* kPdfCompany = "Corvanth Inc.";

// Call before painting on the writer. Empty texts are left out.
void SetPdfProperties(QPdfWriter& pdf, const std::string& company, const std::string& creator,
                      const std::string& subject, const std::string& title);

}  // namespace hy
