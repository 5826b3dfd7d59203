#pragma once
// Copies of a shown chart page: picture files (PNG, BMP, JPEG and GIF from the picture the window
// drew; SVG and PDF drawn again), the clipboard data (a bitmap and SVG), and e-mail of a saved file.
#include <functional>
#include <string>
#include <vector>

class QImage;
class QMimeData;
class QPainter;
class QRect;

namespace hy {

enum class PageImageFormat { kPng, kBmp, kJpeg, kGif, kSvg, kPdf, kUnknown };

// By the file name's extension, any letter case.
PageImageFormat ImageFormatOfPath(const std::string& path);
const char* ImageFormatExtension(PageImageFormat format);

// Whether GIF files can be written here (the GIF library loads); false with the reason when not.
bool GifWritable(std::string& reason);
// Writes a GIF (giflib) of the picture reduced to 256 colours; false with `error` when it fails.
bool WriteGifFile(const QImage& image, const std::string& path, std::string& error);

// Draws a window's picture again for the drawn-again formats (SVG, PDF): `area` is the box to fill
// in the device's units; `pdf` is true on a PDF page, false on an SVG picture. False when nothing
// could be drawn.
using PageRedrawer = std::function<bool(QPainter& painter, const QRect& area, bool pdf)>;

struct PageImageRequest {
  int entry = 0;              // the page entry (its page file and charts)
  const QImage* shown = nullptr;  // the picture the window shows, for the bitmap formats
  int jpeg_quality = 90;
  bool monochrome = false;    // drawn-again formats in black on white
  // A window that is not a chart page (the calendar) draws itself again here instead of the
  // entry's page; the title names the SVG picture and the PDF document, and a landscape PDF page
  // suits a wide picture.
  PageRedrawer redraw;
  std::string title;
  bool landscape = false;
};

// Saves the entry's page as `path` in `format`. The file is written through a temporary file of
// its own next to it, so an old file stays whole when the new one cannot be made. False with
// `error` when nothing could be written.
bool SavePageImage(const PageImageRequest& request, const std::string& path, PageImageFormat format,
                   std::string& error);

// The page drawn again as SVG text at the shown picture's size; empty when it could not be drawn.
std::string PageSvgText(int entry, int width, int height);

// The clipboard data of a page: the shown picture as an image and the page as SVG.
QMimeData* PageClipboardData(int entry, const QImage& shown);
// The same for a request (a window that draws itself again through `redraw`).
QMimeData* PageClipboardData(const PageImageRequest& request);

// Hands the files to the desktop's mail program (xdg-email) as attachments. The launcher can be
// replaced (tests).
using MailLauncher = bool (*)(const std::vector<std::string>& arguments, std::string& error);
void SetMailLauncher(MailLauncher launcher);
bool SendFilesByMail(const std::string& subject, const std::string& body, const std::vector<std::string>& files,
                     std::string& error);

}  // namespace hy
