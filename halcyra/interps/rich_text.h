#pragma once
// The pieces documents for the word processor are built from: with RTFOn a rich-text document,
// otherwise plain text with CR LF line breaks, from the same calls.
#include <string>

namespace hy {

std::string ReportFileExt();  // ".rtf" or ".txt"
// The document header: font table, paper size (the printer's page, A4 when it cannot be asked) and
// the text font size in points.
std::string RtfDocStart(int font_size);
std::string RtfParaStart();
std::string RtfParaCentre();
std::string RtfLineEnd();
std::string RtfBold(const std::string& text);
std::string RtfItalic(const std::string& text);
std::string RtfUnderline(const std::string& text);
// Text as rich text shows it literally: backslashes and braces quoted, characters that Windows-1252
// cannot hold written as \uN? (rich text only; plain text is returned unchanged). Every piece of
// outside text (names, places, topic texts) goes through it before markup is put around it.
std::string RtfEscape(const std::string& text);
// Escapes the text (RtfEscape) and makes every CR LF a paragraph mark (rich text only).
void RtfText(std::string& text);
// Only the paragraph marks, for text that is already escaped and may hold markup.
void RtfLineBreaks(std::string& text);
std::string RtfDocEnd();

// The printer's page in twips; installed by the windows (a printer can be asked only there).
// Unset, or returning false, gives A4 portrait (11907 x 16840).
using PaperSizeSource = bool (*)(int& width_twips, int& height_twips);
void SetPaperSizeSource(PaperSizeSource source);

// Rich text as this program writes it, as HTML for a text view (bold, italic, underline, centred
// paragraphs, \'hh characters); other control words are dropped.
std::string RtfToHtml(const std::string& rtf);

}  // namespace hy
