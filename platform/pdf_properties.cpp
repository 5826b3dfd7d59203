/*
 * Gives a PDF its document properties in two separate steps. SetPdfProperties fills in the
 * writer's own fields and a metadata packet before anything is painted; PdfWithAuthor works on the
 * finished bytes, finds the information object through the last cross-reference table and appends
 * a new version of that object with its own table and trailer. Each check that fails on the way
 * returns the input as it came.
 */
#include "platform/pdf_properties.h"

#include <QByteArray>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QString>

namespace hy {
namespace {

QString Escaped(const std::string& text) { return QString::fromStdString(text).toHtmlEscaped(); }

QString Alternative(const char* element, const std::string& text) {
  if (text.empty()) return {};
  return QString("<%1><rdf:Alt><rdf:li xml:lang='x-default'>%2</rdf:li></rdf:Alt></%1>").arg(element, Escaped(text));
}

// A PDF text string: plain ASCII in parentheses, anything else as UTF-16 with its byte-order mark.
QByteArray PdfString(const std::string& text) {
  const QString q = QString::fromStdString(text);
  bool ascii = true;
  for (QChar c : q) ascii = ascii && c.unicode() >= 32 && c.unicode() < 127;
  if (ascii) {
    QByteArray out = "(";
    for (QChar c : q) {
      if (c == '(' || c == ')' || c == '\\') out += '\\';
      out += static_cast<char>(c.unicode());
    }
    return out + ")";
  }
  QByteArray out = "<FEFF";
  // Each UTF-16 unit becomes four hex digits, so é is 00E9 and a character outside the basic plane
  // gives its two surrogates, eight digits.
  for (QChar c : q) out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
  return out + ">";
}

// The whole number that starts at `from` in `text`, after any blanks; -1 when there is none.
long long NumberAfter(const QByteArray& text, qsizetype from) {
  while (from < text.size() && (text[from] == ' ' || text[from] == '\r' || text[from] == '\n')) ++from;
  qsizetype end = from;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  // More than 15 digits is refused as well, which keeps the conversion far inside the range of
  // long long.
  if (end == from || end - from > 15) return -1;
  return text.mid(from, end - from).toLongLong();
}

}  // namespace

QByteArray PdfWithAuthor(const QByteArray& pdf, const std::string& author) {
  // Searching from the end finds the newest trailer, the one that counts when the file already has
  // updates appended.
  const qsizetype start_xref = pdf.lastIndexOf("startxref");
  const qsizetype trailer_at = start_xref < 0 ? -1 : pdf.lastIndexOf("trailer", start_xref);
  if (trailer_at < 0) return pdf;
  const long long previous = NumberAfter(pdf, start_xref + 9);
  const QString trailer = QString::fromLatin1(pdf.mid(trailer_at, start_xref - trailer_at));
  const QRegularExpressionMatch info = QRegularExpression(R"(/Info\s+(\d+)\s+(\d+)\s+R)").match(trailer);
  const QRegularExpressionMatch root = QRegularExpression(R"(/Root\s+(\d+)\s+(\d+)\s+R)").match(trailer);
  const QRegularExpressionMatch size = QRegularExpression(R"(/Size\s+(\d+))").match(trailer);
  if (previous < 0 || previous >= pdf.size() || !info.hasMatch() || !root.hasMatch() || !size.hasMatch()) return pdf;
  // The information object's place, from the cross-reference table the trailer belongs to.
  const qsizetype xref = static_cast<qsizetype>(previous);
  if (!pdf.mid(xref, 4).startsWith("xref")) return pdf;
  qsizetype line = pdf.indexOf('\n', xref) + 1;
  const qsizetype section_end = pdf.indexOf('\n', line);
  if (line <= 0 || section_end < 0) return pdf;
  const QList<QByteArray> section = pdf.mid(line, section_end - line).trimmed().split(' ');
  const long long object = info.captured(1).toLongLong();
  if (section.size() != 2) return pdf;
  const long long first = section[0].toLongLong(), count = section[1].toLongLong();
  if (object < first || object >= first + count) return pdf;
  // Table entries are exactly 20 bytes long, so they can be reached by arithmetic: in a section
  // starting at object 0, the entry of object 3 lies 60 bytes after the section line.
  const long long offset = NumberAfter(pdf, section_end + 1 + 20 * (object - first));
  const QByteArray opening = info.captured(1).toLatin1() + " " + info.captured(2).toLatin1() + " obj";
  // The object header has to stand at the offset read, which catches an entry that does not lead
  // to this object.
  if (offset < 0 || offset >= pdf.size() || !pdf.mid(static_cast<qsizetype>(offset)).startsWith(opening)) return pdf;
  const qsizetype dict_at = pdf.indexOf("<<", static_cast<qsizetype>(offset));
  const qsizetype end_obj = pdf.indexOf("endobj", static_cast<qsizetype>(offset));
  const qsizetype dict_end = end_obj < 0 ? -1 : pdf.lastIndexOf(">>", end_obj);
  if (dict_at < 0 || dict_end < dict_at || dict_at > end_obj) return pdf;
  const QByteArray entries = pdf.mid(dict_at + 2, dict_end - dict_at - 2);
  if (entries.contains("/Author")) return pdf;

  QByteArray out = pdf;
  if (!out.endsWith('\n')) out += '\n';
  const qsizetype object_at = out.size();
  // Same object number and generation as before: readers take the version in the newest table, and
  // the old entries are copied along so the title and the rest are kept.
  out += opening + "\n<<\n/Author " + PdfString(author) + entries + ">>\nendobj\n";
  const qsizetype table_at = out.size();
  // The entry must again be 20 bytes: 10 digits, a blank, 5 digits and four closing characters. An
  // offset of 5321 is written 0000005321.
  out += "xref\n" + QByteArray::number(object) + " 1\n" +
         QByteArray::number(static_cast<long long>(object_at)).rightJustified(10, '0') + " " +
         info.captured(2).toLatin1().rightJustified(5, '0') + " n \n";
  // No object number is added, so /Size stays; /Prev leads to the former table, where the other
  // objects are still found.
  out += "trailer\n<<\n/Size " + size.captured(1).toLatin1() + "\n/Info " + info.captured(1).toLatin1() + " " +
         info.captured(2).toLatin1() + " R\n/Root " + root.captured(1).toLatin1() + " " + root.captured(2).toLatin1() +
         " R\n/Prev " + QByteArray::number(previous) + "\n>>\nstartxref\n" +
         QByteArray::number(static_cast<long long>(table_at)) + "\n%%EOF\n";
  return out;
}

void SetPdfProperties(QPdfWriter& pdf, const std::string& company, const std::string& creator,
                      const std::string& subject, const std::string& title) {
  pdf.setCreator(QString::fromStdString(creator));
  pdf.setTitle(QString::fromStdString(title));
  QString description;
  if (!company.empty()) description += "<dc:creator><rdf:Seq><rdf:li>" + Escaped(company) + "</rdf:li></rdf:Seq></dc:creator>";
  description += Alternative("dc:title", title) + Alternative("dc:description", subject);
  if (!creator.empty()) description += "<xmp:CreatorTool>" + Escaped(creator) + "</xmp:CreatorTool>";
  // This packet takes the place of the metadata the writer would make itself, so title and creator
  // are repeated in it.
  pdf.setDocumentXmpMetadata(
      QString("<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>"
              "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
              "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/' "
              "xmlns:xmp='http://ns.adobe.com/xap/1.0/'>%1</rdf:Description></rdf:RDF></x:xmpmeta>"
              "<?xpacket end='w'?>")
          .arg(description)
          .toUtf8());
}

}  // namespace hy
