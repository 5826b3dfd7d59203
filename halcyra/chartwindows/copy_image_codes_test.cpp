// Which picture types each destination of "Copy Image To..." takes, and what its codes write.
#include "halcyra/chartwindows/copy_image_codes.h"

#include <gtest/gtest.h>

namespace hy {
namespace {

// Lists all fifteen pairs of three destinations and five types, so the code table is checked cell
// by cell. Each code from 1 to 10 appears once, which is what lets a code be turned back into its
// pair.
TEST(CopyImageCodes, EachDestinationTakesOnlyItsTypes) {
  struct Case {
    int destination, type, code;
  };
  const Case cases[] = {
      {kCopyToClipboard, kCopyBitmap, 1}, {kCopyToClipboard, kCopyMetafile, 2}, {kCopyToClipboard, kCopyJpeg, 0},
      {kCopyToClipboard, kCopyGif, 0},    {kCopyToClipboard, kCopyPdf, 0},      {kCopyToFile, kCopyBitmap, 3},
      {kCopyToFile, kCopyMetafile, 4},    {kCopyToFile, kCopyJpeg, 5},          {kCopyToFile, kCopyGif, 7},
      {kCopyToFile, kCopyPdf, 9},         {kCopyToMail, kCopyBitmap, 0},        {kCopyToMail, kCopyMetafile, 0},
      {kCopyToMail, kCopyJpeg, 6},        {kCopyToMail, kCopyGif, 8},           {kCopyToMail, kCopyPdf, 10},
  };
  for (const Case& c : cases) {
    // A failed EXPECT does not stop the loop, so the trace tells which row it came from.
    SCOPED_TRACE(testing::Message() << "destination " << c.destination << " type " << c.type);
    EXPECT_EQ(CopyCodeFor(c.destination, c.type), c.code);
    EXPECT_EQ(CopyTypeEnabled(c.destination, c.type), c.code != 0);
    // A refused pair has no way back: code 0 is out of range and reads as 1, so mail with bitmap
    // would return as clipboard with bitmap.
    if (c.code == 0) continue;
    // Every code leads back to its own destination and type.
    EXPECT_EQ(CopyDestinationOfCode(c.code), c.destination);
    EXPECT_EQ(CopyTypeOfCode(c.code), c.type);
  }
}

// Mail gives GIF even for PDF and JPEG, which it does take, because CopyTypeAfterDestination
// returns before it asks CopyTypeEnabled. The other two destinations keep a type they take and
// fall back to bitmap otherwise.
TEST(CopyImageCodes, ATypeTheNewDestinationRefusesIsReplaced) {
  struct Case {
    int destination, type_before, type_after;
  };
  const Case cases[] = {
      {kCopyToClipboard, kCopyJpeg, kCopyBitmap},  {kCopyToClipboard, kCopyGif, kCopyBitmap},
      {kCopyToClipboard, kCopyPdf, kCopyBitmap},   {kCopyToClipboard, kCopyMetafile, kCopyMetafile},
      {kCopyToFile, kCopyPdf, kCopyPdf},           {kCopyToFile, kCopyMetafile, kCopyMetafile},
      {kCopyToMail, kCopyPdf, kCopyGif},           {kCopyToMail, kCopyBitmap, kCopyGif},
      {kCopyToMail, kCopyJpeg, kCopyGif},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CopyTypeAfterDestination(c.destination, c.type_before), c.type_after)
        << "destination " << c.destination << " type " << c.type_before;
  }
}

// The format comes from the code's type and both flags from its destination, so a file code has
// both flags false. Code 8 is GIF by mail: kGif, clipboard false, mails true.
TEST(CopyImageCodes, CodesWriteTheirFormatAndGoWhereTheySay) {
  struct Case {
    int code;
    PageImageFormat format;
    bool clipboard, mails;
  };
  const Case cases[] = {
      {1, PageImageFormat::kBmp, true, false},   {2, PageImageFormat::kSvg, true, false},
      {3, PageImageFormat::kBmp, false, false},  {4, PageImageFormat::kSvg, false, false},
      {5, PageImageFormat::kJpeg, false, false}, {6, PageImageFormat::kJpeg, false, true},
      {7, PageImageFormat::kGif, false, false},  {8, PageImageFormat::kGif, false, true},
      {9, PageImageFormat::kPdf, false, false},  {10, PageImageFormat::kPdf, false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CopyCodeFormat(c.code), c.format) << c.code;
    EXPECT_EQ(CopyCodeToClipboard(c.code), c.clipboard) << c.code;
    EXPECT_EQ(CopyCodeMails(c.code), c.mails) << c.code;
  }
  // Monochrome and captions belong to the drawn-again forms, the quality to JPEG.
  EXPECT_TRUE(CopyTypeTakesDrawingOptions(kCopyMetafile));
  EXPECT_TRUE(CopyTypeTakesDrawingOptions(kCopyPdf));
  EXPECT_FALSE(CopyTypeTakesDrawingOptions(kCopyBitmap));
  EXPECT_FALSE(CopyTypeTakesDrawingOptions(kCopyJpeg));
  EXPECT_TRUE(CopyTypeTakesQuality(kCopyJpeg));
  EXPECT_FALSE(CopyTypeTakesQuality(kCopyGif));
}

// LimitCopyCode compares the double before casting it, since 1e12 does not fit a 32-bit int and
// such a cast is undefined. 0.5 fails the lower bound and gives 1 as well.
TEST(CopyImageCodes, AStoredCodeOutsideTheRangeIsTheClipboardBitmap) {
  for (double stored : {0.0, -3.0, 11.0, 1e12, 0.5}) EXPECT_EQ(LimitCopyCode(stored), 1) << stored;
  EXPECT_EQ(LimitCopyCode(10), 10);
  EXPECT_EQ(LimitCopyCode(3), 3);
  // These two take an int directly and apply the same fallback themselves: 99 becomes 1, the
  // clipboard's bitmap.
  EXPECT_EQ(CopyDestinationOfCode(99), kCopyToClipboard);
  EXPECT_EQ(CopyTypeOfCode(99), kCopyBitmap);
}

}  // namespace
}  // namespace hy
