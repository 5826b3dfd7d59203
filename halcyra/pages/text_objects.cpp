#include "halcyra/pages/text_objects.h"

#include <algorithm>
#include <cmath>

#include "halcyra/pages/page_object.h"
#include "halcyra/pages/page_object_class.h"

namespace hy {

float LayoutTextObject(PageObject& object, int rows_needed) {
  float y_ratio = object.YRatio();
  const PageObjectClass* type = object.POClass();
  if (object.TextLines() > 0) {
    int fixed = type ? type->DefaultFixedLines() : 0;
    if (type && type->OCUFlag(0x800) && !object.TitleOn()) --fixed;
    const int blocks = std::max<int>(1, object.HorzBlocks());  // 0 blocks would divide by zero
    const int n = static_cast<int>(std::floor(static_cast<double>(object.TextLines()) / blocks - 0.01)) + fixed + 1;
    if (rows_needed < n) {
      const float r = static_cast<float>((rows_needed + 0.5) / (n + 0.5));
      y_ratio = r * object.YRatio();
      object.SetYRatio(object.YRatio() * r);
      const float old_height = object.Length(2);
      object.SetLength(2, object.Length(2) * r);
      if (type && type->OCUFlag(0x40000) && object.AnchorBottom())
        object.SetOrigin(2, object.Origin(2) + old_height - object.Length(2));
    }
  }
  if (object.Length(1) > 1) object.SetLength(1, 1);
  if (object.Length(2) > 1) object.SetLength(2, 1);
  if (object.Origin(1) < 0) object.SetOrigin(1, 0);
  if (object.Origin(2) < 0) object.SetOrigin(2, 0);
  if (object.Origin(1) + object.Length(1) > 1.0f) object.SetOrigin(1, 1 - object.Length(1));
  if (object.Origin(2) + object.Length(2) > 1.0f) object.SetOrigin(2, 1 - object.Length(2));
  return y_ratio;
}

}  // namespace hy
