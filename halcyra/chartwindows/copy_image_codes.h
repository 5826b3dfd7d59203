#pragma once
// The output codes of "Copy Image To...": where a picture goes (clipboard, file, e-mail
// attachment) and in which form. Codes 1 and 2 are the clipboard's bitmap and vector picture,
// 3 to 5, 7 and 9 files (bitmap, vector picture, JPEG, GIF, PDF), 6, 8 and 10 e-mail
// attachments (JPEG, GIF, PDF).
#include "halcyra/chartwindows/page_image_output.h"

namespace hy {

enum CopyImageDestination { kCopyToClipboard = 0, kCopyToFile = 1, kCopyToMail = 2 };
enum CopyImageType { kCopyBitmap = 0, kCopyMetafile = 1, kCopyJpeg = 2, kCopyGif = 3, kCopyPdf = 4 };
inline constexpr int kCopyImageTypeCount = 5;

// The code of a destination and type; 0 when the destination does not take that type.
int CopyCodeFor(int destination, int type);
// The destination and type of a code (1..10); a code outside counts as 1.
int CopyDestinationOfCode(int code);
int CopyTypeOfCode(int code);
// A stored code as the dialog takes it: outside 1..10 gives 1.
int LimitCopyCode(double stored);
// Whether the type can be chosen with the destination: the clipboard takes bitmap and vector
// picture, e-mail JPEG, GIF and PDF, a file all five.
bool CopyTypeEnabled(int destination, int type);
// The type selected after the user picks a destination: one the destination does not take becomes
// bitmap, and e-mail, which takes neither bitmap nor vector picture, selects GIF.
int CopyTypeAfterDestination(int destination, int type);
// Monochrome and captions apply to the vector picture and PDF; the quality to JPEG.
bool CopyTypeTakesDrawingOptions(int type);
bool CopyTypeTakesQuality(int type);

// What a code writes: the file format (the clipboard's bitmap counts as a bitmap), and whether it
// goes to the clipboard or is mailed after it is saved.
PageImageFormat CopyCodeFormat(int code);
bool CopyCodeToClipboard(int code);
bool CopyCodeMails(int code);

}  // namespace hy
