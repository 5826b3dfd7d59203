#include "halcyra/pagedraw/page_outputs.h"

#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSvgGenerator>

#include <png.h>

#include "halcyra/wheel/svg_fonts.h"

#include <algorithm>

#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/pages/page_output.h"
#include "halcyra/pages/page_render.h"
#include "platform/file_io.h"

namespace hy {

namespace {

std::string LowerExtension(const std::string& path) {
  return QFileInfo(QString::fromStdString(path)).suffix().toLower().toStdString();
}

bool Draw(QPaintDevice* device, int kind, const std::string& layout, const std::vector<int>& refs, int format_index,
          std::string& error) {
  std::string sizes;
  bool redraw = false, failed = true;
  RenderChartPage(kind, device, 0, layout, sizes, format_index, refs, redraw, false, failed, 2);
  if (failed) error = "The page " + layout + " could not be drawn.";
  return !failed;
}

}  // namespace

QImage RenderChartPageImage(const std::string& layout_file, const std::vector<int>& chart_refs, int width_px,
                            int height_px, std::string* error) {
  const int w = std::clamp(width_px, 16, 20000);
  const int h = height_px > 0 ? std::clamp(height_px, 16, 20000) : w * 3 / 4;
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  std::string e;
  if (!Draw(&image, kOutputFile, layout_file, chart_refs, 0, e)) {
    if (error) *error = e;
    return QImage();
  }
  return image;
}

PageOutputResult WriteChartPageFile(const PageFileRequest& request) {
  PageOutputResult result;
  const std::string ext = LowerExtension(request.Path);
  const bool image_kind = ext == "png" || ext == "jpg" || ext == "jpeg" || ext == "bmp";
  if (!image_kind && ext != "svg" && ext != "pdf") {
    result.Error = "Pages are written as PNG, JPEG, BMP, SVG or PDF files, not \"" + request.Path + "\".";
    return result;
  }
  // An existing file is replaced only when asked; otherwise the page goes to a new name beside it.
  std::string path = request.Path;
  if (FileExists(path) && !request.ReplaceExisting) path = UniqueFileName(path);
  const int w = std::clamp(request.WidthPx, 16, 20000);
  const int h = request.HeightPx > 0 ? std::clamp(request.HeightPx, 16, 20000) : w * 3 / 4;
  // Drawn into memory first and saved through the safe-write routine, so that a failed page never
  // leaves half a file in place of an old one and a full disk is reported, not passed over.
  QByteArray bytes;
  bool drawn = false;
  if (image_kind) {
    QImage image = RenderChartPageImage(request.LayoutFile, request.ChartRefs, w, h, &result.Error);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    drawn = !image.isNull() &&
            (ext == "png" ? WritePagePng(image, &buffer) : image.save(&buffer, ext == "jpeg" ? "jpg" : ext.c_str()));
    if (!image.isNull() && !drawn) result.Error = "The picture file " + path + " could not be written.";
  } else if (ext == "svg") {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
      QSvgGenerator svg;
      svg.setOutputDevice(&buffer);
      svg.setSize(QSize(w, h));
      svg.setViewBox(QRect(0, 0, w, h));
      svg.setTitle("Halcyra chart page");
      drawn = Draw(&svg, kOutputFile, request.LayoutFile, request.ChartRefs, request.FormatIndex, result.Error);
    }
    if (drawn) bytes = SvgWithGlyphFontFamilies(bytes);
  } else {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
      QPdfWriter pdf(&buffer);
      pdf.setResolution(std::clamp(request.Dpi, 72, 1200));
      pdf.setTitle("Halcyra chart page");
      pdf.setCreator("Halcyra");
      drawn = Draw(&pdf, kOutputPrinter, request.LayoutFile, request.ChartRefs, request.FormatIndex, result.Error);
    }
  }
  std::string why;
  if (!drawn || bytes.isEmpty() ||
      !WriteFileAtomically(path, std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())), &why)) {
    if (result.Error.empty()) {
      result.Error = "The file " + path + " could not be written." + (why.empty() ? "" : "\n" + why);
    }
    return result;
  }
  result.Ok = true;
  result.Written = path;
  return result;
}

namespace {

void WritePngBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* device = static_cast<QIODevice*>(png_get_io_ptr(png));
  if (device->write(reinterpret_cast<const char*>(data), static_cast<qint64>(length)) != static_cast<qint64>(length))
    png_error(png, "write failed");
}

void FlushPng(png_structp) {}

// A failed write is the caller's to report, in its own words: libpng's own lines stay off the terminal.
[[noreturn]] void PngFailed(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarning(png_structp, png_const_charp) {}

// The writing itself, apart: it returns through libpng's error jump, so it holds no object that
// needs destroying.
bool WriteRgbRows(const QImage& rgb, QIODevice* device) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, &PngFailed, &PngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_set_write_fn(png, device, &WritePngBytes, &FlushPng);
  png_set_IHDR(png, info, static_cast<png_uint_32>(rgb.width()), static_cast<png_uint_32>(rgb.height()), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (rgb.dotsPerMeterX() > 0 && rgb.dotsPerMeterY() > 0)
    png_set_pHYs(png, info, static_cast<png_uint_32>(rgb.dotsPerMeterX()), static_cast<png_uint_32>(rgb.dotsPerMeterY()),
                 PNG_RESOLUTION_METER);
  // The Sub filter alone: long runs of one colour become runs of zeros, which deflate at its
  // quickest level packs nearly as well as the best filter chosen row by row.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_compression_level(png, 1);
  png_write_info(png, info);
  for (int y = 0; y < rgb.height(); ++y) png_write_row(png, rgb.constScanLine(y));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePagePng(const QImage& image, QIODevice* device) {
  if (image.isNull() || !device) return false;
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  return WriteRgbRows(rgb, device);
}

PageOutputResult CopyChartPageToClipboard(const std::string& layout_file, const std::vector<int>& chart_refs,
                                          int width_px, int height_px) {
  PageOutputResult result;
  QImage image = RenderChartPageImage(layout_file, chart_refs, width_px, height_px, &result.Error);
  if (image.isNull()) return result;
  if (QClipboard* clipboard = QGuiApplication::clipboard()) {
    clipboard->setImage(image);
    result.Ok = true;
  } else {
    result.Error = "The clipboard cannot be reached.";
  }
  return result;
}

PageOutputResult PrintChartPage(QPrinter& printer, const std::string& layout_file, const std::vector<int>& chart_refs) {
  PageOutputResult result;
  if (!printer.isValid()) {
    result.Error = "The printer cannot be used.";
    return result;
  }
  // A job the printer refuses ends the painting at once; it is reported, never taken for a page.
  if (!Draw(&printer, kOutputPrinter, layout_file, chart_refs, 0, result.Error)) {
    if (result.Error.empty()) result.Error = "The printer could not start the page.";
    return result;
  }
  if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted) {
    result.Error = "The printer could not finish the page.";
    return result;
  }
  result.Ok = true;
  return result;
}

}  // namespace hy
