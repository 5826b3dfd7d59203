/*
 * Keeps a page layout in memory: a page holds a list of formats and a format a list of objects,
 * both numbered from 1. SetCountIn grows either list, where a count runs beside storage that may
 * be longer, so loops go to the count and not to the end of the vector. A slot may be null, and
 * the walks over formats and objects allow for that. Copying and comparing go down from page to
 * format to object. ValidatePage clears file names that an object's type does not use and then
 * sets a flag shared by the whole program.
 */
#include "halcyra/pages/page_layout.h"

#include <algorithm>
#include <cmath>

#include "halcyra/foundation/text_utils.h"
#include "halcyra/pages/page_math.h"
#include "halcyra/pages/page_object_class.h"

namespace hy {
namespace {

std::string FlagText(bool v) { return v ? "True" : "False"; }

// Grows storage to count + 5 when a count passes the capacity (the storage never shrinks).
template <typename T>
void SetCountIn(std::vector<std::shared_ptr<T>>& storage, std::int16_t& count, int n, bool create) {
  if (n < 0) n = 0;
  if (n == count) return;
  if (n > count) {
    if (n > static_cast<int>(storage.size())) storage.resize(n + 5);
    if (create) {
      for (int i = count + 1; i <= n; ++i) {
        auto item = std::make_shared<T>();
        storage[i - 1] = item;
      }
    }
  } else {
    // Releases the items beyond the new count, so that a later growth without create does not
    // bring them back.
    for (int i = n + 1; i <= count; ++i) storage[i - 1].reset();
  }
  count = static_cast<std::int16_t>(n);
}

}  // namespace

// One flag for the whole program, handed out by reference so that callers can set it. It is false
// until a ValidatePage has run to its end, and it tells nothing about which format that was.
bool& PageValid() {
  static bool valid = false;
  return valid;
}

// ---- PageFormat ----

float PageFormat::Margin(int axis, int side) const {
  if (axis < 1 || axis > 2 || side < 1 || side > 2) return 0;
  // The array is ordered by side first: (1,1), (2,1), (1,2), (2,2). Axis 1 therefore uses entries
  // 0 and 2, axis 2 entries 1 and 3. SetMargin must keep the same mapping.
  return margins_[axis == 1 ? (side == 1 ? 0 : 2) : (side == 1 ? 1 : 3)];
}

void PageFormat::SetMargin(int axis, int side, float v) {
  if (axis < 1 || axis > 2 || side < 1 || side > 2) return;
  margins_[axis == 1 ? (side == 1 ? 0 : 2) : (side == 1 ? 1 : 3)] = v;
}

// Reaches the same four values by their place in the array, counted from 1, so NewMargin(3) is
// Margin(1, 2). Numbers 1 and 3 reduce the width, 2 and 4 the height.
float PageFormat::NewMargin(int k) const { return k >= 1 && k <= 4 ? margins_[k - 1] : 0; }
void PageFormat::SetNewMargin(int k, float v) {
  if (k >= 1 && k <= 4) margins_[k - 1] = v;
}

std::shared_ptr<PageObject> PageFormat::Object(int i) const {
  // The limit is the storage, not the count, so a spare slot past the count can be asked for
  // without reading outside the vector.
  if (i < 1 || i > static_cast<int>(objects_.size())) return nullptr;
  return objects_[i - 1];
}

void PageFormat::SetObject(int i, std::shared_ptr<PageObject> object) {
  if (i < 1 || i > static_cast<int>(objects_.size())) return;
  objects_[i - 1] = std::move(object);
}

PageObjectClass* PageFormat::POClass(int i) const {
  auto o = Object(i);
  return o ? o->POClass() : nullptr;
}

// Resets size and margins only; objects already in the format stay. The ratio matches the pixels:
// 600 / 800 = 0.75.
void PageFormat::InitNewFormat() {
  for_printer_ = false;
  x_pixels_ = 800;
  y_pixels_ = 600;
  log_pixels_ = 96;
  y_ratio_ = 0.75f;
  SetAllMargins(0.01f);
}

void PageFormat::SetAllMargins(float m) { margins_.fill(m); }

std::shared_ptr<PageFormat> PageFormat::Clone(bool with_objects) const {
  auto f = std::make_shared<PageFormat>();
  f->y_ratio_ = y_ratio_;
  f->no_text_y_ratio_ = no_text_y_ratio_;
  f->x_pixels_ = x_pixels_;
  f->y_pixels_ = y_pixels_;
  f->log_pixels_ = log_pixels_;
  f->for_printer_ = for_printer_;
  f->margins_ = margins_;
  if (with_objects) {
    // The count has to be set first, since SetObject ignores numbers outside the storage. Null
    // slots stay null, so object numbers are the same in the copy.
    f->SetNumObjects(count_, false);
    for (int i = 1; i <= count_; ++i) {
      if (auto o = Object(i)) f->SetObject(i, std::make_shared<PageObject>(o->Clone()));
    }
  }
  return f;
}

bool PageFormat::IsEqual(const PageFormat& o) const {
  // Floats are compared exactly, so a ratio or margin that was recalculated may make two formats
  // differ.
  if (y_ratio_ != o.y_ratio_ || no_text_y_ratio_ != o.no_text_y_ratio_ || x_pixels_ != o.x_pixels_ ||
      y_pixels_ != o.y_pixels_ || log_pixels_ != o.log_pixels_ || for_printer_ != o.for_printer_ ||
      count_ != o.count_ || margins_ != o.margins_) {
    return false;
  }
  for (int i = 1; i <= count_; ++i) {
    auto a = Object(i);
    auto b = o.Object(i);
    if (!a || !b) {
      // At least one of the two is null here, so they match only if both are.
      if (a != b) return false;
      continue;
    }
    if (!a->IsEqual(*b)) return false;
  }
  return true;
}

void PageFormat::SetNumObjects(int n, bool create) { SetCountIn(objects_, count_, n, create); }

void PageFormat::AddObject(std::shared_ptr<PageObject> object) {
  // No object is created because the new slot is filled at once. A null object still counts.
  SetNumObjects(count_ + 1, false);
  objects_[count_ - 1] = std::move(object);
}

void PageFormat::DeleteObject(int i) {
  if (i < 1 || i > count_) return;
  for (int j = i; j < count_; ++j) objects_[j - 1] = objects_[j];
  // After the shift the last object is held twice. Without this reset the slot past the count
  // would keep it alive and Object would still return it.
  objects_[count_ - 1].reset();
  --count_;
}

// Takes one object out and closes the gap, keeping the others in order; it is not a swap. In A B C
// D, moving 4 to 2 gives A D B C, and moving 1 to 3 gives B C A D. Equal or outside numbers change
// nothing.
void PageFormat::MoveObject(int from, int to) {
  if (from == to || from < 1 || to < 1 || from > count_ || to > count_) return;
  auto taken = objects_[from - 1];
  if (from > to) {
    // Each loop runs from the gap towards the target, so that every slot is read before it is
    // overwritten.
    for (int j = from; j > to; --j) objects_[j - 1] = objects_[j - 2];
  } else {
    for (int j = from; j < to; ++j) objects_[j - 1] = objects_[j];
  }
  objects_[to - 1] = taken;
}

void PageFormat::ValidatePage() {
  PageValid() = false;
  for (int i = 1; i <= count_; ++i) {
    auto o = Object(i);
    if (!o) continue;
    const PageObjectClass* t = o->POClass();
    // An object without a known type has no flags, so all its points, aspects and generic names
    // are cleared below. The type table therefore has to be ready before this runs. The wheel name
    // is not touched.
    const std::int32_t flags = t ? t->OCUFlags() : 0;
    if (!(flags & kOcuPointsFile)) {
      for (int k = 1; k <= 5; ++k) o->SetPointsFile(k, "");
    }
    if (!(flags & kOcuAspectFile)) o->SetAspectsFile("");
    if (!(flags & kOcuAnyDataFile)) o->SetGenericFile("");
    if (o->HorzBlocks() < 1) o->SetHorzBlocks(1);
  }
  PageValid() = true;
}

// Gives the highest chart number used, not how many charts there are: an object showing only chart
// 3 gives 3. Without objects the result is 0.
std::int16_t PageFormat::MaxNumCharts() const {
  int best = 0;
  for (int i = 1; i <= count_; ++i) {
    auto o = Object(i);
    if (!o) continue;
    // An object has five chart slots, so a larger count is cut to 5.
    for (int k = 1; k <= std::min<int>(o->NumCharts(), 5); ++k) best = std::max<int>(best, o->ChartNum(k));
  }
  return static_cast<std::int16_t>(best);
}

bool PageFormat::EqualSize(const PageFormat& o) const {
  return for_printer_ == o.for_printer_ && x_pixels_ == o.x_pixels_ && y_pixels_ == o.y_pixels_;
}

std::int16_t PageFormat::GetFrameSize(const PageObject* object, const PageObjectClass* type, const RectClass& area,
                                      bool for_preview) const {
  // The object's own frame type goes before the default of its type; with neither the kind stays 0
  // and there is no frame.
  int kind = 0;
  if (object) {
    kind = object->FrameType();
  } else if (type) {
    kind = type->DefaultFrameType();
  }
  // The page without its margins, in pixels. A new format gives 0.98 x 800 = 784 by 0.98 x 600 =
  // 588. Margins that leave nothing must end here, because w and h are divisors below.
  const int w = RoundEven((1.0 - NewMargin(1) - NewMargin(3)) * x_pixels_);
  const int h = RoundEven((1.0 - NewMargin(2) - NewMargin(4)) * y_pixels_);
  if (w <= 0 || h <= 0) return 0;
  switch (kind) {
    case 1:
      // Two pixels on the full page, scaled with the area: an area 392 wide on a page of 784 gives
      // 1.
      return static_cast<std::int16_t>(for_preview ? 0 : RoundEven(2.0 * area.Width() / w));
    case 2: {
      const bool by_height = w >= h;
      const int s = by_height ? h : w;
      const int a = by_height ? area.Height() : area.Width();
      // The shorter side sets the width: for 588 the floor is 2, and 3.5 goes into the rounding.
      // The value is a whole number plus a half each time, so the rounding rule of RoundEven
      // decides it. It is then scaled by the area's share of that side.
      const int n = RoundEven(std::floor(s * 0.002 + 1) + 1.5);
      return static_cast<std::int16_t>(RoundEven(static_cast<double>(n) * a / s));
    }
    default:
      return 0;
  }
}

// Finds the size at which the object's lines fill its height. For 600 pixels, a length of 0.5, no
// frame and 10 lines: 300 - 2 = 298, a line of 30, text of 24, and 24 x 72 / 96 = 18 points. No
// lines means the whole height is one line.
float PageFormat::NearestFontSize(const PageObject& object, const RectClass& area, float min_size,
                                  float max_size) const {
  const int h = RoundEven(static_cast<double>(y_pixels_) * object.Length(2));
  const int f = GetFrameSize(&object, object.POClass(), area, false);
  const int available = h - (f + 1) * 2;
  const int block_lines = object.BlockLines();
  const int line = block_lines == 0 ? available : RoundEven(static_cast<double>(available) / block_lines);
  const int size = RoundEven(line * 0.8);
  float points = log_pixels_ > 0 ? static_cast<float>(size) * 72.0f / log_pixels_ : min_size;
  if (points < min_size) points = min_size;
  // The upper limit is applied last, so it wins if min_size is above max_size.
  if (points > max_size) points = max_size;
  return points;
}

// ---- PageClass ----

const std::string& PageClass::ChartPlacementDesc(int i) const {
  // The result is a reference, so an outside number needs a text that outlives the call.
  static const std::string empty;
  return i >= 1 && i <= 12 ? placements_[i - 1] : empty;
}

void PageClass::SetChartPlacementDesc(int i, const std::string& v) {
  if (i >= 1 && i <= 12) placements_[i - 1] = v;
}

std::shared_ptr<PageFormat> PageClass::GetFormat(int i) const {
  if (i < 1 || i > static_cast<int>(formats_.size())) return nullptr;
  return formats_[i - 1];
}

void PageClass::SetFormat(int i, std::shared_ptr<PageFormat> format) {
  if (i < 1 || i > static_cast<int>(formats_.size())) return;
  formats_[i - 1] = std::move(format);
}

void PageClass::SetNumFormats(int n, bool create) { SetCountIn(formats_, count_, n, create); }

void PageClass::AddFormat(std::shared_ptr<PageFormat> format) {
  SetNumFormats(count_ + 1, true);
  formats_[count_ - 1] = std::move(format);
}

void PageClass::DeleteFormat(int i) {
  // The last format cannot be deleted this way; ClearFormats is what empties the list.
  if (i < 1 || i > count_ || count_ == 1) return;
  for (int j = i; j < count_; ++j) formats_[j - 1] = formats_[j];
  formats_[count_ - 1].reset();
  --count_;
}

void PageClass::ClearFormats() {
  for (int i = 1; i <= count_; ++i) formats_[i - 1].reset();
  count_ = 0;
}

void PageClass::InitNewPage() {
  description_ = "New Page";
  list_abbreviation_ = "New";
  num_charts_ = 1;
  for (int i = 1; i <= 12; ++i) placements_[i - 1] = "Chart " + std::to_string(i);
  // Needed before the count is set to 1: a page that already had one format would otherwise keep
  // it with its objects, since SetCountIn does nothing when the count is unchanged.
  ClearFormats();
  SetNumFormats(1, true);
  formats_[0]->InitNewFormat();
}

// The copy shares no format or object with the original. read_version_ is not carried over.
std::shared_ptr<PageClass> PageClass::Clone() const {
  auto p = std::make_shared<PageClass>();
  p->description_ = description_;
  p->list_abbreviation_ = list_abbreviation_;
  p->num_charts_ = num_charts_;
  p->placements_ = placements_;
  p->SetNumFormats(count_, false);
  for (int i = 1; i <= count_; ++i) {
    if (auto f = GetFormat(i)) p->SetFormat(i, f->Clone(true));
  }
  return p;
}

bool PageClass::IsEqual(const PageClass* o) const {
  if (!o) return false;
  if (list_abbreviation_ != o->list_abbreviation_ || description_ != o->description_ ||
      num_charts_ != o->num_charts_ || count_ != o->count_ || placements_ != o->placements_) {
    return false;
  }
  for (int i = 1; i <= count_; ++i) {
    auto a = GetFormat(i);
    auto b = o->GetFormat(i);
    if (!a || !b) {
      if (a != b) return false;
      continue;
    }
    if (!a->IsEqual(*b)) return false;
  }
  return true;
}

std::int16_t PageClass::MaxNumCharts() const {
  int best = 0;
  for (int i = 1; i <= count_; ++i) {
    if (auto f = GetFormat(i)) best = std::max<int>(best, f->MaxNumCharts());
  }
  return static_cast<std::int16_t>(best);
}

// Adds to what the caller passes in and clears nothing, so a fresh list has to start with count 0.
void PageClass::PageReferences(std::int16_t& count, std::vector<std::string>& list) const {
  for (int i = 1; i <= count_; ++i) {
    auto f = GetFormat(i);
    if (!f) continue;
    for (int j = 1; j <= f->NumObjects(); ++j) {
      auto o = f->Object(j);
      if (!o) continue;
      if (!o->WheelFile().empty()) {
        // The chart count is part of the extension: "uni2" on an object with two charts becomes
        // "uni2.wh2".
        AddToStringList(o->WheelFile() + ".wh" + std::to_string(o->NumCharts()), count, list, true);
      }
      if (!TrimBlanks(o->AspectsFile()).empty()) AddToStringList(o->AspectsFile() + ".asp", count, list, true);
      if (!o->GenericFile().empty()) {
        std::string ext;
        if (const PageObjectClass* t = o->POClass()) {
          // The tests are not exclusive, and the last flag that is set decides. With none set the
          // name goes in as it is, as with "logo.bmp", which has its own extension.
          if (t->OCUFlag(kOcuDignityFile)) ext = ".alm";
          if (t->OCUFlag(kOcuStarFile)) ext = ".fst";
          if (t->OCUFlag(kOcuPartsFile)) ext = ".arp";
          if (t->OCUFlag(kOcuAsteroidFile)) ext = ".ast";
          if (t->OCUFlag(kOcuBodiesFile)) ext = ".dat";
          if (t->OCUFlag(kOcuExtraRingFile)) ext = ".pte";
        }
        AddToStringList(o->GenericFile() + ext, count, list, true);
      }
      for (int k = 1; k <= 5; ++k) {
        if (!o->PointsFile(k).empty()) AddToStringList(o->PointsFile(k) + ".pts", count, list, true);
      }
    }
  }
}

std::string PageClass::PageSummary(const std::string& path) const {
  const std::string nl = "\r\n";
  std::string s = "File   : " + path + nl;
  s += "Vers   : " + std::to_string(read_version_) + nl;
  s += "Abbr   : " + list_abbreviation_ + " - Desc : " + description_ + nl;
  s += "Charts : " + std::to_string(num_charts_) + " - ";
  // There are only 12 placement texts, while the chart count comes from the file and may be
  // larger.
  for (int i = 1; i <= std::min<int>(num_charts_, 12); ++i) s += (i == 1 ? " " : ", ") + placements_[i - 1];
  s += nl;
  for (int i = 1; i <= count_; ++i) {
    auto f = GetFormat(i);
    if (!f) continue;
    s += "  Pixels : " + std::to_string(f->XPixels()) + "x" + std::to_string(f->YPixels()) +
         "  LogPixs=" + std::to_string(f->LogPixels()) + "  Printer=" + FlagText(f->ForPrinter()) + nl;
    // Each entry names the object's type (its short name), which says more than the layout's own.
    s += "    Objects : " + std::to_string(f->NumObjects()) + " - ";
    for (int j = 1; j <= f->NumObjects(); ++j) {
      auto o = f->Object(j);
      const PageObjectClass* t = o ? o->POClass() : nullptr;
      s += (j == 1 ? "  " : ", ") + (t ? t->Abbreviation() : std::string("?"));
    }
    s += nl;
  }
  std::int16_t count = 0;
  std::vector<std::string> files;
  PageReferences(count, files);
  // The line break goes first, which leaves an empty line before the first name and no break after
  // the last.
  for (int i = 0; i < count; ++i) s += nl + "File: " + files[i];
  return s;
}

}  // namespace hy
