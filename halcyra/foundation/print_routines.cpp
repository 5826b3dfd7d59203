/*
 * Keeps the program's one printer, made on first use, and the shared steps of a printout:
 * preparing and counting a document, drawing the page header and passing on status texts. The
 * printer, status sink, colour depth and document count are function-local statics reached by
 * reference. For several documents printed to a file, a PrintFileDocuments object remembers the
 * output file, PointAt redirects the printer before each document, and the destructor puts the
 * file back.
 */
#include "halcyra/foundation/print_routines.h"

#include <QCoreApplication>
#include <QDate>
#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <memory>

#include "halcyra/foundation/message_box.h"

namespace hy {

namespace {
std::function<void(const std::string&)>& StatusSink() {
  static std::function<void(const std::string&)> sink;
  return sink;
}
}  // namespace

namespace {
std::unique_ptr<QPrinter>& PrinterInstance() {
  static std::unique_ptr<QPrinter> printer;
  return printer;
}
}  // namespace

QPrinter& ProgramPrinter() {
  std::unique_ptr<QPrinter>& printer = PrinterInstance();
  // Made on demand rather than at program start, since a QPrinter needs the application object to
  // exist.
  if (!printer) printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *printer;
}

// Destroys the printer, so references from ProgramPrinter and pointers from SetPrinterDevice must
// not be used afterwards; the next ProgramPrinter call makes a new one.
void ResetProgramPrinter() { PrinterInstance().reset(); }

bool PrinterIsAvailable() {
  QPrinter& printer = ProgramPrinter();
  if (!printer.outputFileName().isEmpty()) return true;
  return !QPrinterInfo::availablePrinterNames().isEmpty();
}

// The prefix takes 10 of the 31 characters, which leaves 21 for the kind.
std::string PrintDocumentName(const std::string& kind) { return ("Halcyra - " + kind).substr(0, 31); }

QPrinter* SetPrinterDevice(int orientation, const std::string& kind) {
  if (!PrinterIsAvailable()) return nullptr;
  QPrinter& printer = ProgramPrinter();
  if (orientation == 1) printer.setPageOrientation(QPageLayout::Portrait);
  else if (orientation == 2) printer.setPageOrientation(QPageLayout::Landscape);
  printer.setDocName(QString::fromStdString(PrintDocumentName(kind)));
  // Counted when the document is prepared, and only once a printer is known to be there.
  ++PrintedDocumentCount();
  return &printer;
}

float& PrintColourDepth() {
  static float depth = 0;
  return depth;
}

double PrintPageHeader(QPainter& painter, int page, double left, double top, double width, double point_size) {
  painter.save();
  QFont font = painter.font();
  font.setPointSizeF(point_size);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::black);
  // Measured for the painter's device, so the height is in the printer's units and not the
  // screen's.
  const QFontMetricsF metrics(font, painter.device());
  const double height = metrics.height();
  const QRectF line(left, top, width, height);
  const QString date = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
  QString product = "Halcyra";
  const QString version = QCoreApplication::applicationVersion();
  if (!version.isEmpty()) product += " " + version;
  // The three texts share one rectangle and are kept apart by alignment alone.
  painter.drawText(line, Qt::AlignLeft | Qt::AlignTop, date);
  painter.drawText(line, Qt::AlignHCenter | Qt::AlignTop, product);
  painter.drawText(line, Qt::AlignRight | Qt::AlignTop, QString("Page %1").arg(page));
  painter.restore();
  // Set after restore, which would otherwise undo it, so it stays in force for the caller's body
  // text.
  painter.setBackgroundMode(Qt::TransparentMode);
  return height;
}

std::string PageProgressText(int page) { return "Printing page " + std::to_string(page) + "..."; }

void ShowStatusText(const std::string& text) {
  if (StatusSink()) StatusSink()(text);
}

void SetPrintStatusSink(std::function<void(const std::string&)> sink) { StatusSink() = std::move(sink); }

void InfoBeepIfEnabled() { BeepIfEnabled(); }

int& PrintedDocumentCount() {
  static int count = 0;
  return count;
}

std::string NumberedDocumentFile(const std::string& path, int n) {
  if (n <= 1) return path;
  const std::size_t slash = path.find_last_of('/');
  const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
  // The last point may belong to a folder: in "/a.b/out" it is at 2, before the name at 5, so the
  // number goes at the end. For "/tmp/out.pdf" and 2 it is at 8, giving "/tmp/out (2).pdf".
  std::size_t dot = path.rfind('.');
  // A name that starts with its only point ("/tmp/.pdf") has no extension to keep.
  if (dot == std::string::npos || dot <= name) dot = path.size();
  return path.substr(0, dot) + " (" + std::to_string(n) + ")" + path.substr(dot);
}

PrintFileDocuments::PrintFileDocuments() : file_(ProgramPrinter().outputFileName().toStdString()) {}

PrintFileDocuments::~PrintFileDocuments() {
  if (!file_.empty()) ProgramPrinter().setOutputFileName(QString::fromStdString(file_));
}

void PrintFileDocuments::PointAt(int n) {
  // An empty name means the printer had no output file when this object was made.
  if (file_.empty()) return;
  // Built from the remembered name, not the printer's current one, so 3 after 2 gives "out
  // (3).pdf" and numbers do not pile up.
  ProgramPrinter().setOutputFileName(QString::fromStdString(NumberedDocumentFile(file_, n)));
}

}  // namespace hy
