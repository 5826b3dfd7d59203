// Picture files placed on a page: any bytes are read as a bitmap, converted, scaled and drawn.
#include <cstdint>
#include <string>

#include "halcyra/chartfiles/fuzz/fuzz_support.h"
#include <QImage>
#include <QPainter>

#include "halcyra/pages/picture_files.h"
#include "halcyra/pages/rect_class.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  hy::fuzz::QuietMessages();
  const std::string bytes = hy::fuzz::Bytes(data, size);
  const std::string path = hy::fuzz::WriteInput("fuzz.bmp", bytes);
  hy::ReadCheckedBitmap(path);
  const std::string out = hy::fuzz::Folder() + "work.bmp";
  hy::LoadPictureFile(path, out, 1);
  hy::ScalePicture(path, out, 40, 30);
  QImage canvas(64, 48, QImage::Format_ARGB32);
  QPainter painter(&canvas);
  const hy::RectClass rect(0, 0, 64, 48);
  hy::DrawGraphicFile(painter, 1, path, rect);
  hy::DrawGraphicFile(painter, 1, hy::fuzz::WriteInput("fuzz.wmf", bytes), rect);
  return 0;
}
