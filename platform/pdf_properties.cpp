#include "platform/pdf_properties.h"

#include <QPdfWriter>
#include <QString>

namespace hy {
namespace {

QString Escaped(const std::string& text) { return QString::fromStdString(text).toHtmlEscaped(); }

QString Alternative(const char* element, const std::string& text) {
  if (text.empty()) return {};
  return QString("<%1><rdf:Alt><rdf:li xml:lang='x-default'>%2</rdf:li></rdf:Alt></%1>").arg(element, Escaped(text));
}

}  // namespace

void SetPdfProperties(QPdfWriter& pdf, const std::string& company, const std::string& creator,
                      const std::string& subject, const std::string& title) {
  pdf.setCreator(QString::fromStdString(creator));
  pdf.setTitle(QString::fromStdString(title));
  QString description;
  if (!company.empty()) description += "<dc:creator><rdf:Seq><rdf:li>" + Escaped(company) + "</rdf:li></rdf:Seq></dc:creator>";
  description += Alternative("dc:title", title) + Alternative("dc:description", subject);
  if (!creator.empty()) description += "<xmp:CreatorTool>" + Escaped(creator) + "</xmp:CreatorTool>";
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
