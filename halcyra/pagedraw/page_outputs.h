#pragma once
// Writing a chart page to a picture file (PNG, JPEG, BMP, SVG, PDF), to the clipboard or to a
// printer. An existing file is never overwritten silently: the caller says so, or a new name is
// taken; a printer that cannot start the job or the page is reported.
#include <string>
#include <vector>

#include <QImage>

class QIODevice;
class QPrinter;

namespace hy {

struct PageFileRequest {
  std::string LayoutFile;     // the page (.pag)
  std::vector<int> ChartRefs;  // chart ids, or negated chart slots
  std::string Path;           // the file to write; its extension decides the format
  int WidthPx = 1600;          // picture size (images; SVG view box)
  int HeightPx = 0;            // 0: three quarters of the width
  int Dpi = 300;               // PDF resolution
  bool ReplaceExisting = false;
  int FormatIndex = 0;        // the page's format to use (0: the best for the output)
};

struct PageOutputResult {
  bool Ok = false;
  std::string Written;  // the file written (a new name when the asked one existed)
  std::string Error;
};

// "png", "jpg"/"jpeg", "bmp", "svg", "pdf"; anything else is refused.
PageOutputResult WriteChartPageFile(const PageFileRequest& request);
// The page as a picture of the given width (height by the page format's shape); null on failure.
QImage RenderChartPageImage(const std::string& layout_file, const std::vector<int>& chart_refs, int width_px,
                            int height_px,
                            std::string* error = nullptr);
// Puts the page on the clipboard as a picture.
PageOutputResult CopyChartPageToClipboard(const std::string& layout_file, const std::vector<int>& chart_refs,
                                          int width_px, int height_px);
// A page picture as PNG (RGB, its resolution kept), compressed lightly with one fixed row filter: a
// chart page, mostly one colour, is written in a fraction of the time the encoder's trial of every
// filter on every row takes, and comes out a little larger.
bool WritePagePng(const QImage& image, QIODevice* device);
// Prints the page; a printer that will not start is reported, not taken for success.
PageOutputResult PrintChartPage(QPrinter& printer, const std::string& layout_file, const std::vector<int>& chart_refs);

}  // namespace hy
