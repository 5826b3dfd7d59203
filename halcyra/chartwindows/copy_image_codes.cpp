#include "halcyra/chartwindows/copy_image_codes.h"

namespace hy {
namespace {

// [destination][type] -> code; 0 where the destination does not take the type.
constexpr int kCodes[3][kCopyImageTypeCount] = {
    {1, 2, 0, 0, 0},
    {3, 4, 5, 7, 9},
    {0, 0, 6, 8, 10},
};

int Valid(int code) { return code >= 1 && code <= 10 ? code : 1; }

}  // namespace

int CopyCodeFor(int destination, int type) {
  if (destination < 0 || destination > 2 || type < 0 || type >= kCopyImageTypeCount) return 0;
  return kCodes[destination][type];
}

int CopyDestinationOfCode(int code) {
  code = Valid(code);
  return code <= 2 ? kCopyToClipboard : (code == 6 || code == 8 || code == 10) ? kCopyToMail : kCopyToFile;
}

int CopyTypeOfCode(int code) {
  switch (Valid(code)) {
    case 1: case 3: return kCopyBitmap;
    case 2: case 4: return kCopyMetafile;
    case 5: case 6: return kCopyJpeg;
    case 7: case 8: return kCopyGif;
    default: return kCopyPdf;
  }
}

int LimitCopyCode(double stored) {
  if (!(stored >= 1.0 && stored <= 10.0)) return 1;
  return Valid(static_cast<int>(stored));
}

bool CopyTypeEnabled(int destination, int type) { return CopyCodeFor(destination, type) != 0; }

int CopyTypeAfterDestination(int destination, int type) {
  if (destination == kCopyToMail) return kCopyGif;
  return CopyTypeEnabled(destination, type) ? type : kCopyBitmap;
}

bool CopyTypeTakesDrawingOptions(int type) { return type == kCopyMetafile || type == kCopyPdf; }
bool CopyTypeTakesQuality(int type) { return type == kCopyJpeg; }

PageImageFormat CopyCodeFormat(int code) {
  switch (CopyTypeOfCode(code)) {
    case kCopyBitmap: return PageImageFormat::kBmp;
    // The vector picture is written as SVG ("Vector picture (*.svg)" in the dialog): the
    // metafile has no writer or common reader on this desktop, and SVG keeps the lines and text sharp
    // at any size as the metafile did.
    case kCopyMetafile: return PageImageFormat::kSvg;
    case kCopyJpeg: return PageImageFormat::kJpeg;
    case kCopyGif: return PageImageFormat::kGif;
    default: return PageImageFormat::kPdf;
  }
}

bool CopyCodeToClipboard(int code) { return CopyDestinationOfCode(code) == kCopyToClipboard; }
bool CopyCodeMails(int code) { return CopyDestinationOfCode(code) == kCopyToMail; }

}  // namespace hy
