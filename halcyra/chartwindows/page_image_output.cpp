/*
 * Turns a chart page or a window's picture into a PNG, BMP, JPEG, GIF, SVG or PDF file, into
 * clipboard data, or into attachments of a mail. Bitmap formats are encoded from the picture
 * already shown, while SVG and PDF are drawn again, either by the request's own redrawer or by
 * rendering the page of a view entry. Each file format is built completely in memory and reaches
 * the disk through one common writing step, so a failed drawing leaves the target alone. Failures
 * come back as false with an error text, or as an empty result from the helpers that return SVG or
 * PDF data. The mail launcher is a replaceable function shared by the whole program.
 */
#include "halcyra/chartwindows/page_image_output.h"

#include "platform/desktop_opener.h"

#include <gif_lib.h>

#include <functional>

#include <QBuffer>
#include <QByteArray>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include "platform/file_io.h"
#include <QStandardPaths>
#include <QSvgGenerator>

#include "halcyra/wheel/svg_fonts.h"

#include <algorithm>
#include <cctype>

#include "halcyra/chartfiles/chart_email.h"
#include "halcyra/chartwindows/page_entries.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/output_messages.h"
#include "halcyra/pagedraw/page_outputs.h"
#include "halcyra/pages/page_output.h"
#include "halcyra/pages/page_render.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/program/startup.h"
#include "platform/pdf_properties.h"
#include "platform/deferred_library.h"

namespace hy {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Copies only the charts in use; the places behind NumCharts may hold zeros or old ids.
std::vector<int> EntryCharts(const ChartViewEntry& e) {
  return std::vector<int>(e.ChartIds.begin(), e.ChartIds.begin() + e.NumCharts);
}

// giflib's output callback: the byte array travels in UserData as given to EGifOpen. Returning the
// full length tells giflib that the write succeeded; a smaller count would count as an error.
int WriteToByteArray(GifFileType* gif, const GifByteType* data, int length) {
  auto* out = static_cast<QByteArray*>(gif->UserData);
  out->append(reinterpret_cast<const char*>(data), length);
  return length;
}

// The last step for every picture file. For a PDF the finished bytes pass through PdfWithAuthor
// first, and a failed write gets its own message.
bool CommitBytes(const QByteArray& drawn, const std::string& path, std::string& error, bool pdf = false) {
  const QByteArray bytes = pdf ? PdfWithAuthor(drawn, kPdfCompany) : drawn;
  std::string why;
  if (!WriteFileAtomically(path, std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())), &why)) {
    // A PDF that cannot be replaced is most often one a viewer holds open.
    error = pdf ? PdfNotWrittenText(path, why) : "Unable to write to file: " + path + " (" + why + ")";
    return false;
  }
  return true;
}

// Success means that the arguments were handed over; whether the mail was written or sent is not
// reported back.
bool LaunchXdgEmail(const std::vector<std::string>& arguments, std::string& error) {
  const QString program = QStandardPaths::findExecutable("xdg-email");
  if (program.isEmpty()) {
    error = "No mail program was found (xdg-email is missing).";
    return false;
  }
  HandToMailProgram(arguments);
  return true;
}

// Holds the launcher in use, LaunchXdgEmail until SetMailLauncher puts another in its place.
MailLauncher& Launcher() {
  static MailLauncher launcher = &LaunchXdgEmail;
  return launcher;
}

// SVG text of what `draw` paints on a generator of the given size, with the glyph fonts named by
// family; empty when the drawing fails.
std::string SvgText(int width, int height, const QString& title, const std::function<bool(QSvgGenerator&)>& draw,
                    int dpi = 0) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  bool drawn = false;
  {
    // The generator lives in an inner scope so that it is gone before the bytes are read, while
    // the buffer it writes to outlives it.
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    // At the page's own pixels per inch the picture's frame is the page's size on paper.
    if (dpi > 0) svg.setResolution(dpi);
    svg.setSize(QSize(width, height));
    svg.setViewBox(QRect(0, 0, width, height));
    svg.setTitle(title);
    drawn = draw(svg);
  }
  // A drawing that failed may still have left part of an SVG in the buffer; returning nothing
  // keeps callers from using it.
  if (!drawn) return std::string();
  return SvgWithGlyphFontFamilies(bytes).toStdString();
}

// SVG text of a window's picture drawn again by its redrawer at the given size.
std::string RedrawnSvgText(const PageImageRequest& request, int width, int height) {
  return SvgText(width, height, Q(request.title), [&](QSvgGenerator& svg) {
    QPainter p;
    if (!p.begin(&svg)) return false;
    const bool drawn = request.redraw(p, QRect(0, 0, width, height), false);
    // The painter is ended first, whatever the redrawer returned, and both must succeed.
    return p.end() && drawn;
  });
}

// PDF bytes of a window's picture drawn again on an A4 page; empty when it could not be drawn.
QByteArray RedrawnPdfBytes(const PageImageRequest& request) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  bool drawn = false;
  {
    QPdfWriter pdf(&buffer);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    // Size, orientation and resolution are set before the painter begins, because the drawing area
    // below is worked out from them.
    pdf.setPageOrientation(request.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    pdf.setResolution(150);
    // The window's own name is both subject and title: a PDF reader shows the title.
    SetPdfProperties(pdf, kPdfCompany, "Halcyra " + Startup().VersionText, request.title, request.title);
    QPainter p;
    if (p.begin(&pdf)) {
      // The printable area at 150 dots per inch, without the margins. The painter's origin is
      // already at its top left corner, so the redrawer gets a rectangle starting at 0, 0.
      const QRect page = pdf.pageLayout().paintRectPixels(pdf.resolution());
      drawn = request.redraw(p, QRect(0, 0, page.width(), page.height()), true);
      drawn = p.end() && drawn;
    }
  }
  // Bytes count only when the redrawer succeeded and the painter ended properly; a painter that
  // could not begin leaves drawn false.
  return drawn ? bytes : QByteArray();
}

}  // namespace

// Goes by what follows the last dot, in any case: "a.b.JPEG" is a JPEG. A name without a known
// ending gives kUnknown, which SavePageImage refuses.
PageImageFormat ImageFormatOfPath(const std::string& path) {
  std::string ext = QFileInfo(Q(path)).suffix().toLower().toStdString();
  if (ext == "png") return PageImageFormat::kPng;
  if (ext == "bmp") return PageImageFormat::kBmp;
  if (ext == "jpg" || ext == "jpeg") return PageImageFormat::kJpeg;
  if (ext == "gif") return PageImageFormat::kGif;
  if (ext == "svg") return PageImageFormat::kSvg;
  if (ext == "pdf") return PageImageFormat::kPdf;
  return PageImageFormat::kUnknown;
}

// The reverse of ImageFormatOfPath with one ending per format: "jpeg" reads as kJpeg but comes
// back as "jpg". kUnknown gives an empty text.
const char* ImageFormatExtension(PageImageFormat format) {
  switch (format) {
    case PageImageFormat::kPng: return "png";
    case PageImageFormat::kBmp: return "bmp";
    case PageImageFormat::kJpeg: return "jpg";
    case PageImageFormat::kGif: return "gif";
    case PageImageFormat::kSvg: return "svg";
    case PageImageFormat::kPdf: return "pdf";
    default: return "";
  }
}

// The GIF library's functions, bound when a GIF is first written.
#define HY_GIF_FUNCTIONS(X) \
  X(GifMakeMapObject) X(GifFreeMapObject) X(EGifOpen) X(EGifPutScreenDesc) X(EGifPutImageDesc) X(EGifPutLine) X(EGifCloseFile)
// Gif() returns the bound functions as members together with an error text. The error must be
// looked at before a member is called, since it is set when the library could not be used.
HY_DEFERRED_FUNCTIONS(GifLibrary, Gif, "The GIF library (giflib)", "libgif.so.7", HY_GIF_FUNCTIONS)

bool GifWritable(std::string& reason) {
  // Asking already tries to bind the library, so a caller can learn the reason before offering or
  // starting a GIF.
  reason = Gif().error;
  return reason.empty();
}

bool WriteGifFile(const QImage& image, const std::string& path, std::string& error) {
  if (image.isNull()) {
    error = "There is no picture to write.";
    return false;
  }
  const GifLibrary& lib = Gif();
  if (!lib.error.empty()) {
    error = lib.error;
    return false;
  }
  // The first step drops the alpha channel, the second reduces the picture to one byte per pixel
  // that indexes a table of at most 256 colours. ThresholdDither takes the nearest colour instead
  // of spreading dots.
  const QImage indexed = image.convertToFormat(QImage::Format_RGB32)
                             .convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
  QVector<QRgb> table = indexed.colorTable();
  // Doubles from 2 until the table fits: 5 colours need 8 places, 200 need 256, and a table of one
  // colour still gets 2.
  int colours = 2;
  while (colours < table.size()) colours *= 2;  // giflib wants a power of two
  ColorMapObject* map = lib.GifMakeMapObject(colours, nullptr);
  if (!map) {
    error = "Out of memory making the GIF palette.";
    return false;
  }
  for (int i = 0; i < colours; ++i) {
    // Places added by the rounding up are filled with black; no pixel refers to them.
    const QRgb c = i < table.size() ? table[i] : qRgb(0, 0, 0);
    map->Colors[i] = {static_cast<GifByteType>(qRed(c)), static_cast<GifByteType>(qGreen(c)),
                      static_cast<GifByteType>(qBlue(c))};
  }
  QByteArray bytes;
  int status = 0;
  GifFileType* gif = lib.EGifOpen(&bytes, &WriteToByteArray, &status);
  // From here on, failures only clear ok and skip the steps that follow, so that the file handle
  // and the palette are released below on every path.
  bool ok = gif != nullptr;
  if (ok) ok = lib.EGifPutScreenDesc(gif, indexed.width(), indexed.height(), 8, 0, map) != GIF_ERROR;
  // No palette of its own is given for the image, so its pixels use the one passed with the screen
  // description.
  if (ok) ok = lib.EGifPutImageDesc(gif, 0, 0, indexed.width(), indexed.height(), false, nullptr) != GIF_ERROR;
  for (int y = 0; ok && y < indexed.height(); ++y) {
    // Rows are passed one at a time because QImage pads each scan line to a multiple of four
    // bytes, so the pixels are not one unbroken block.
    ok = lib.EGifPutLine(gif, const_cast<GifByteType*>(indexed.constScanLine(y)), indexed.width()) != GIF_ERROR;
  }
  // Closing writes the end of the GIF and releases the handle, so it is done even after an error,
  // and its own failure spoils the result too.
  if (gif) {
    int close_error = 0;
    if (lib.EGifCloseFile(gif, &close_error) == GIF_ERROR) ok = false;
  }
  lib.GifFreeMapObject(map);
  if (!ok) {
    error = "The GIF picture could not be made.";
    return false;
  }
  return CommitBytes(bytes, path, error);
}

// Gives an empty text for an unknown entry, an entry without a page file, a size that is not
// positive, or a page that failed to draw.
std::string PageSvgText(int entry, int width, int height) {
  const ChartViewEntry* e = ViewEntry(entry);
  if (!e || e->PageFile.empty() || width <= 0 || height <= 0) return std::string();
  PageRenderOptions options;
  options.target = ScreenTargetForPicture(width, height);
  // The picture is the page format's: its layout pixels, framed at its pixels per inch (the shown
  // picture's size only when the format cannot be read).
  int x = width, y = height, dpi = 0;
  // All three values are set back on failure, in case the call had changed some of them. A dpi of
  // 0 then leaves the generator's own resolution in place.
  if (!PageFormatSize(kOutputFile, e->PageFile, 0, options, x, y, dpi)) x = width, y = height, dpi = 0;
  return SvgText(
      x, y, "Halcyra chart page",
      [&](QSvgGenerator& svg) {
        std::string sizes;
        bool redraw = false, failed = false;
        // Margin mode 0: the format is chosen by the picture file's rules, the same format that
        // sized the picture above, so nothing is drawn stretched into another format's frame.
        RenderChartPage(kOutputFile, &svg, entry, e->PageFile, sizes, 0, EntryCharts(*e), redraw, false, failed, 0,
                        options);
        // Only the failed flag decides the outcome; the sizes and redraw values the renderer also
        // fills in are not used here.
        return !failed;
      },
      dpi);
}

bool SavePageImage(const PageImageRequest& request, const std::string& path, PageImageFormat format,
                   std::string& error) {
  // A request with a redrawer does not use its entry at all, so e is null for it. The code further
  // down that reads e runs only for requests without one.
  const ChartViewEntry* e = request.redraw ? nullptr : ViewEntry(request.entry);
  if (!request.redraw && (!e || e->PageFile.empty())) {
    error = "There is no page to copy.";
    return false;
  }
  const bool bitmap = format == PageImageFormat::kPng || format == PageImageFormat::kBmp ||
                      format == PageImageFormat::kJpeg || format == PageImageFormat::kGif;
  // These formats encode the shown picture and never draw again, so they need one even when the
  // request has a redrawer. SVG and PDF can do without.
  if (bitmap && (!request.shown || request.shown->isNull())) {
    error = "The page has not been drawn.";
    return false;
  }
  switch (format) {
    case PageImageFormat::kGif:
      // WriteGifFile makes its bytes in memory and commits them itself, so nothing is left to do
      // here.
      return WriteGifFile(*request.shown, path, error);
    case PageImageFormat::kPng:
    case PageImageFormat::kBmp:
    case PageImageFormat::kJpeg: {
      QByteArray bytes;
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      const char* kind = format == PageImageFormat::kPng ? "PNG" : format == PageImageFormat::kBmp ? "BMP" : "JPEG";
      // JPEG quality is held within 1..100, so 0 becomes 1 and 250 becomes 100. For the others, -1
      // asks Qt for its default.
      const int quality = format == PageImageFormat::kJpeg ? std::clamp(request.jpeg_quality, 1, 100) : -1;
      // PNG keeps the picture as it is, with any transparency; BMP and JPEG get a version without
      // an alpha channel.
      const QImage picture = format == PageImageFormat::kPng ? *request.shown
                                                             : request.shown->convertToFormat(QImage::Format_RGB32);
      const bool saved =
          format == PageImageFormat::kPng ? WritePagePng(picture, &buffer) : picture.save(&buffer, kind, quality);
      if (!saved) {
        error = std::string("The ") + kind + " picture could not be made.";
        return false;
      }
      return CommitBytes(bytes, path, error);
    }
    case PageImageFormat::kSvg: {
      // The shown picture gives the size, or 800 by 600 when there is none. A redrawer draws at
      // exactly this size; for a page it is the starting size that PageSvgText replaces with the
      // page format's own.
      const int w = request.shown && !request.shown->isNull() ? request.shown->width() : 800;
      const int h = request.shown && !request.shown->isNull() ? request.shown->height() : 600;
      const std::string svg = request.redraw ? RedrawnSvgText(request, w, h) : PageSvgText(request.entry, w, h);
      if (svg.empty()) {
        error = "The page could not be drawn as SVG.";
        return false;
      }
      return CommitBytes(QByteArray::fromStdString(svg), path, error);
    }
    case PageImageFormat::kPdf: {
      // The redrawer's PDF follows the request's landscape setting; a page entry below is drawn on
      // A4 without setting an orientation.
      if (request.redraw) {
        const QByteArray bytes = RedrawnPdfBytes(request);
        if (bytes.isEmpty()) {
          error = "The picture could not be drawn as PDF.";
          return false;
        }
        return CommitBytes(bytes, path, error, true);
      }
      // Drawn on the printer's page layout, into memory first so a failed page never replaces a file.
      QByteArray bytes;
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      bool failed = false;
      {
        // The writer must be gone before the bytes are examined, hence the inner scope. The
        // subject is the entry's caption and the title its page file name.
        QPdfWriter pdf(&buffer);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setResolution(150);
        SetPdfProperties(pdf, kPdfCompany, "Halcyra " + Startup().VersionText, e->Caption, FileNamePart(e->PageFile));
        std::string sizes;
        bool redraw = false;
        RenderChartPage(kOutputFile, &pdf, request.entry, e->PageFile, sizes, 0, EntryCharts(*e), redraw, false,
                        failed, 2);
      }
      if (failed || bytes.isEmpty()) {
        error = "The page could not be drawn as PDF.";
        return false;
      }
      return CommitBytes(bytes, path, error, true);
    }
    default:
      error = "Unknown picture format: " + path;
      return false;
  }
}

// Offers the bitmap and, when the page can be drawn again, an SVG beside it, so the receiving
// program can choose. The object is new and belongs to the caller. A null picture has no width, so
// PageSvgText returns nothing and no SVG is added.
QMimeData* PageClipboardData(int entry, const QImage& shown) {
  auto* data = new QMimeData;
  data->setImageData(shown);
  const std::string svg = PageSvgText(entry, shown.width(), shown.height());
  if (!svg.empty()) data->setData("image/svg+xml", QByteArray::fromStdString(svg));
  return data;
}

QMimeData* PageClipboardData(const PageImageRequest& request) {
  // Without a redrawer the request is a page entry and goes to the overload above; a missing
  // picture becomes a null one.
  if (!request.redraw) return PageClipboardData(request.entry, request.shown ? *request.shown : QImage());
  auto* data = new QMimeData;
  if (request.shown) data->setImageData(*request.shown);
  const int w = request.shown && !request.shown->isNull() ? request.shown->width() : 800;
  const int h = request.shown && !request.shown->isNull() ? request.shown->height() : 600;
  // The redrawn SVG does not need a shown picture: without one it is drawn at 800 by 600 and may
  // be the only content.
  const std::string svg = RedrawnSvgText(request, w, h);
  if (!svg.empty()) data->setData("image/svg+xml", QByteArray::fromStdString(svg));
  return data;
}

// An empty launcher brings back the standard one, so Launcher() always holds something that can be
// called.
void SetMailLauncher(MailLauncher launcher) { Launcher() = launcher ? launcher : &LaunchXdgEmail; }

bool SendFilesByMail(const std::string& subject, const std::string& body, const std::vector<std::string>& files,
                     std::string& error) {
  // Each file adds a pair of arguments: one file "a.pdf" gives --subject, the subject, --body, the
  // body, --attach, a.pdf. Texts stay separate list items, so blanks in them need no quoting here.
  std::vector<std::string> args{"--subject", subject, "--body", body};
  for (const std::string& f : files) {
    // Files are checked while the list is built, before the launcher runs, so one missing file
    // stops the whole mail and not just its own attachment.
    if (!QFileInfo::exists(Q(f))) {
      error = "The file to send is missing: " + f;
      return false;
    }
    args.push_back("--attach");
    args.push_back(f);
  }
  return Launcher()(args, error);
}

}  // namespace hy
