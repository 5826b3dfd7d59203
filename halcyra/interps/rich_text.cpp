/*
 * Builds the pieces of a report as rich text or plain text, reading RTFOn afresh at each call, and
 * turns rich text into HTML. A document is joined from RtfDocStart, then paragraphs of escaped and
 * styled text, then RtfDocEnd, which closes the group the start opened. Escaping has to come
 * before styling, or the braces and backslashes of the markup would be quoted too. RtfToHtml does
 * not look at RTFOn; it reads its input as rich text either way.
 */
#include "halcyra/interps/rich_text.h"

#include <cctype>
#include <cstdint>
#include <vector>

#include "halcyra/program/main_settings.h"
#include "halcyra/foundation/text_utils.h"
#include "platform/cp1252.h"

namespace hy {
namespace {

bool RtfOn() { return MainSettings().RTFOn; }

// Holds the one installed source; it stays null until SetPaperSizeSource is called, and
// RtfDocStart tests for that.
PaperSizeSource& PaperSource() {
  static PaperSizeSource source = nullptr;
  return source;
}

// Works in a single pass, so the ampersand of an entity just written is not escaped again.
std::string HtmlEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Encodes one code point as one to four UTF-8 bytes: 0x20AC takes the three-byte branch and gives
// E2 82 AC.
std::string Utf8Of(std::uint32_t code) {
  std::string out;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

}  // namespace

void SetPaperSizeSource(PaperSizeSource source) { PaperSource() = source; }

std::string ReportFileExt() { return RtfOn() ? ".rtf" : ".txt"; }

std::string RtfDocStart(int font_size) {
  if (!RtfOn()) return {};
  int width = 11907, height = 16840;
  // Kept apart from width and height so that a source that fails, or reports a zero or negative
  // size, leaves the A4 values untouched.
  int w = 0, h = 0;
  if (PaperSource() && PaperSource()(w, h) && w > 0 && h > 0) {
    width = w;
    height = h;
  }
  // \fs counts half points, so a font size of 12 is written as \fs24. The first brace stays open
  // until RtfDocEnd.
  return "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss\\fprq2 Univers;}}"
         "\r\n\\paperw" + std::to_string(width) + "\\paperh" + std::to_string(height) +
         "\r\n\\pard\\plain\\f0\\fs" + std::to_string(2 * font_size) + " ";
}

// The space ends the control word; without it the text "abc" would be read as part of the word
// \pardabc.
std::string RtfParaStart() { return RtfOn() ? "\\pard " : ""; }
std::string RtfParaCentre() { return RtfOn() ? "\\pard\\qc " : ""; }
std::string RtfLineEnd() { return RtfOn() ? "\\par \r\n" : "\r\n"; }
// The group confines the style to this text, so no \b0 is needed afterwards.
std::string RtfBold(const std::string& text) { return RtfOn() ? "{\\b " + text + "}" : text; }
std::string RtfItalic(const std::string& text) { return RtfOn() ? "{\\i " + text + "}" : text; }
std::string RtfUnderline(const std::string& text) { return RtfOn() ? "{\\ul " + text + "}" : text; }

std::string RtfEscape(const std::string& text) {
  if (!RtfOn()) return text;
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    // One UTF-8 character; an invalid lead byte is taken alone (as Latin-1 by the saving).
    std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    // A character cut off by the end of the text is taken byte by byte, which keeps substr and the
    // decoding below within bounds.
    if (i + len > text.size()) len = 1;
    const std::string ch = text.substr(i, len);
    i += len;
    // The converter's "?" is taken to mean that Windows-1252 lacks the character; a real question
    // mark is below 0x80 and was copied above.
    if (len == 1 || Utf8ToCp1252(ch) != "?") {
      out += ch;  // saved as its Windows-1252 byte
      continue;
    }
    // Keeps the payload bits of the lead byte; each continuation byte then adds six more.
    std::uint32_t code = len == 2 ? (c & 0x1Fu) : len == 3 ? (c & 0x0Fu) : (c & 0x07u);
    for (std::size_t k = 1; k < len; ++k) code = (code << 6) | (static_cast<unsigned char>(ch[k]) & 0x3Fu);
    // Rich text numbers \u as signed 16-bit values; characters beyond them as surrogate pairs.
    auto put = [&out](std::uint32_t unit) {
      out += "\\u" + std::to_string(static_cast<std::int16_t>(static_cast<std::uint16_t>(unit))) + "?";
    };
    if (code > 0xFFFF) {
      code -= 0x10000;
      put(0xD800 + (code >> 10));
      put(0xDC00 + (code & 0x3FF));
    } else {
      put(code);
    }
  }
  return out;
}

void RtfText(std::string& text) {
  if (!RtfOn()) return;
  // Escaping must come first, or the backslash of each \par would be doubled and show as text.
  text = RtfEscape(text);
  RtfLineBreaks(text);
}

void RtfLineBreaks(std::string& text) {
  // The CR LF is kept after the mark, so a second call on the same text would double every
  // paragraph mark.
  if (RtfOn()) text = ReplaceAll("\r\n", "\\par \r\n", text);
}

std::string RtfDocEnd() { return RtfOn() ? "\\par }\r\n" : ""; }

// Scans the input once. Text gathers in run while its style is unchanged, moves to para wrapped in
// its tags, and reaches html when a paragraph or cell ends.
std::string RtfToHtml(const std::string& rtf) {
  struct Style {
    bool bold = false, italic = false, underline = false, skip = false;
  };
  std::vector<Style> stack{Style{}};
  // Not part of Style, so a closing brace does not restore it; it lasts across paragraphs until
  // \pard or another alignment word.
  int align = 0;  // 0 left, 1 centre, 2 right
  bool in_table = false, in_row = false;
  std::uint32_t pending_high = 0;
  std::string html = "<html><body>";
  std::string para;  // the open paragraph's HTML
  std::string run;   // text of the current style, not yet wrapped
  Style run_style;
  auto flush_run = [&] {
    if (run.empty()) return;
    std::string t = HtmlEscaped(run);
    if (run_style.bold) t = "<b>" + t + "</b>";
    if (run_style.italic) t = "<i>" + t + "</i>";
    if (run_style.underline) t = "<u>" + t + "</u>";
    para += t;
    run.clear();
  };
  auto put = [&](const std::string& text) {
    const Style& s = stack.back();
    if (s.skip) return;
    // Style words alone do not split a run; only text arriving in a different style does.
    if (!run.empty() && (s.bold != run_style.bold || s.italic != run_style.italic || s.underline != run_style.underline))
      flush_run();
    run_style = s;
    run += text;
  };
  auto align_attribute = [&] {
    return std::string(align == 1 ? " align=\"center\"" : align == 2 ? " align=\"right\"" : "");
  };
  auto close_table = [&] {
    if (!in_table) return;
    if (in_row) html += "</tr>";
    html += "</table>";
    in_table = in_row = false;
  };
  auto end_para = [&] {
    flush_run();
    // A paragraph after the last row ends the table.
    if (in_table && !in_row) close_table();
    // The &nbsp; gives an empty paragraph a line's height, so blank lines stay visible.
    html += std::string("<p style=\"margin:0\"") + align_attribute() + ">" + (para.empty() ? "&nbsp;" : para) + "</p>";
    para.clear();
  };
  // Table rows (\trowd ... \cell ... \row) become the rows of an HTML table, each cell aligned as
  // its paragraph asks.
  auto start_row = [&] {
    flush_run();
    if (!in_table) {
      if (!para.empty()) end_para();
      html += "<table cellspacing=\"0\" cellpadding=\"2\" width=\"100%\">";
      in_table = true;
    }
    if (!in_row) html += "<tr>";
    in_row = true;
  };
  auto end_cell = [&] {
    if (!in_row) start_row();
    flush_run();
    html += "<td" + align_attribute() + ">" + para + "</td>";
    para.clear();
  };
  auto end_row = [&] {
    flush_run();
    // Text left after the last \cell becomes a cell of its own.
    if (!para.empty()) end_cell();
    if (in_row) html += "</tr>";
    in_row = false;
  };
  for (std::size_t i = 0; i < rtf.size();) {
    const char c = rtf[i];
    if (c == '{') {
      // The inner group starts with a copy of the outer style, skip included, so groups nested in
      // a font table are dropped too.
      stack.push_back(stack.back());
      ++i;
    } else if (c == '}') {
      // The base style is never popped, so stack.back() stays valid even with surplus closing
      // braces.
      if (stack.size() > 1) stack.pop_back();
      ++i;
    } else if (c == '\r' || c == '\n') {
      ++i;
    } else if (c == '\\') {
      ++i;
      if (i >= rtf.size()) break;
      if (rtf[i] == '\'' && i + 2 < rtf.size() && std::isxdigit(static_cast<unsigned char>(rtf[i + 1])) &&
          std::isxdigit(static_cast<unsigned char>(rtf[i + 2]))) {
        const std::string hex = rtf.substr(i + 1, 2);
        i += 3;
        const char byte = static_cast<char>(std::stoi(hex, nullptr, 16));
        put(Cp1252ToUtf8(std::string(1, byte)));
        continue;
      }
      if (!std::isalpha(static_cast<unsigned char>(rtf[i]))) {  // \\, \{, \}
        put(std::string(1, rtf[i]));
        ++i;
        continue;
      }
      std::string word;
      while (i < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[i]))) word += rtf[i++];
      std::string number;
      while (i < rtf.size() && (std::isdigit(static_cast<unsigned char>(rtf[i])) || rtf[i] == '-')) number += rtf[i++];
      // One space belongs to the control word as its end; a second one is text.
      if (i < rtf.size() && rtf[i] == ' ') ++i;
      Style& s = stack.back();
      if (word == "u" && !number.empty()) {
        // A character by its number, followed by its one-character stand-in, which is skipped.
        int unit = std::stoi(number);
        // Undoes the signed form: -10179 becomes 55357, which is 0xD83D.
        if (unit < 0) unit += 65536;
        if (unit >= 0xD800 && unit < 0xDC00) {
          pending_high = unit;
        } else {
          std::uint32_t code = static_cast<std::uint32_t>(unit);
          if (unit >= 0xDC00 && unit < 0xE000 && pending_high) code = 0x10000 + ((pending_high - 0xD800) << 10) + (unit - 0xDC00);
          pending_high = 0;
          put(Utf8Of(code));
        }
        if (i < rtf.size() && rtf[i] == '?') ++i;
        continue;
      }
      // \b0 switches bold off, while \b without a number switches it on.
      const bool off = number == "0";
      if (word == "b") s.bold = !off;
      else if (word == "i") s.italic = !off;
      else if (word == "ul") s.underline = !off;
      else if (word == "ulnone") s.underline = false;
      else if (word == "par") end_para();
      else if (word == "pard") align = 0;
      else if (word == "qc") align = 1;
      else if (word == "qr") align = 2;
      else if (word == "ql" || word == "qj") align = 0;
      else if (word == "trowd") start_row();
      else if (word == "cell") end_cell();
      else if (word == "row") end_row();
      else if (word == "fonttbl" || word == "colortbl" || word == "stylesheet" || word == "info") s.skip = true;
      else if (word == "plain") s.bold = s.italic = s.underline = false;
    } else {
      std::size_t j = i;
      while (j < rtf.size() && rtf[j] != '{' && rtf[j] != '}' && rtf[j] != '\\' && rtf[j] != '\r' && rtf[j] != '\n') ++j;
      put(rtf.substr(i, j - i));
      i = j;
    }
  }
  // Input may end without \par, \row or a closing brace, so what is still open is written out
  // here, text first and the table last.
  flush_run();
  if (in_row) end_row();
  if (!para.empty()) end_para();
  close_table();
  return html + "</body></html>";
}

}  // namespace hy
