/*
 * Works out how large page formats and the objects on them are. Objects store their size as
 * fractions of the page, while measuring is done in whole pixels, so sizes are converted on the
 * way in and out. CreateInstance picks list columns, sizes the object through NewObjectSize and
 * centres it; AddPageSize measures existing objects again for another page size. Both rely on
 * GetTextObjectPixels for objects with text lines. List widths come from two column tables shared
 * by the whole program, which ReadListColumnTables has to fill before lists are created or
 * measured: while they are empty, no column is chosen or counted.
 */
#include "plattera/page/page_sizes.h"

#include <algorithm>
#include <cmath>

#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/pages/page_layout.h"
#include "halcyra/pages/page_math.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/pages/page_object_class.h"
#include "halcyra/pages/rect_class.h"
#include "plattera/editor/editor_shared.h"

namespace hy {
namespace {

bool IsPointsList(int type) { return type == 10 || (type >= 60 && type <= 64); }

std::string Size(int w, int h) { return "(" + std::to_string(w) + "x" + std::to_string(h) + ")"; }

// Height-to-width ratio of a list with n lines. The column widths plus 1 are divided by 3 to give
// the width in line heights: widths adding up to 29 give 30, so 10 lines have the ratio 3 * 10 /
// 30 = 1. Starting at 1 keeps the divisor from being 0 when no column is set. Counting ends at the
// first slot that is 0 or holds an id the table lacks, so used slots must follow each other
// without gaps.
float BoxWidth(const PageObject& object, const std::vector<ListColumnRow>& table, int n) {
  float total = 1;
  for (int slot = 1; slot <= static_cast<int>(table.size()) && slot <= 64; ++slot) {
    const int id = object.PL_Columns(slot);
    if (id == 0) break;
    auto it = std::find_if(table.begin(), table.end(), [id](const ListColumnRow& r) { return r.ColumnId == id; });
    if (it == table.end()) break;
    total += static_cast<float>(it->Width);
  }
  return 3.0f * static_cast<float>(n) / total;
}

void DefaultColumns(PageObject& object, const std::vector<ListColumnRow>& table) {
  int slot = 0;
  for (const ListColumnRow& r : table) {
    // Ids are stored in one byte and 0 marks the end of the list, so ids outside 1 to 255 are
    // passed over before a slot is used up.
    if (!r.DefaultOn || r.ColumnId < 1 || r.ColumnId > 255) continue;
    if (++slot > 63) break;
    object.SetPL_Columns(slot, static_cast<std::uint8_t>(r.ColumnId));
  }
}

// Returns a row number counted from 1, the same numbering as in the column default files, so that
// 0 can mean not found.
int Find(const std::vector<ListColumnRow>& table, int id) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i].ColumnId == id) return static_cast<int>(i + 1);
  }
  return 0;
}

}  // namespace

// The order of rows matters: PageSizeDescription takes the first row whose width fits, so among
// the three rows 1600 wide it names 1600 x 1200.
const std::vector<ScreenSize>& ScreenSizeTable() {
  static const std::vector<ScreenSize> table = {
      {"VGA", 640, 480},    {"SVGA", 800, 600},   {"XGA", 1024, 768},    {"SXGA", 1152, 864},
      {"SXGA", 1280, 1024}, {"SXGA", 1400, 1050}, {"UXGA", 1600, 1200},  {"WXGA", 1366, 768},
      {"WSXGA", 1600, 900}, {"WSXGA", 1600, 1024}, {"WUXGA", 1920, 1200}};
  return table;
}

std::string PageSizeDescription(const PageFormat& format) {
  if (format.ForPrinter()) return "Printer\t" + Size(format.XPixels(), format.YPixels());
  for (const ScreenSize& s : ScreenSizeTable()) {
    // Only the width is compared; a format 705 pixels wide reads as the 800 x 600 screen whatever
    // its height.
    if (s.Width - 95 == format.XPixels()) return "Screen\t" + Size(s.Width, s.Height);
  }
  return "User\t" + Size(format.XPixels(), format.YPixels());
}

bool IsScreenFormat(const PageFormat& format, int screen_width, int screen_height) {
  return format.XPixels() == screen_width - 95 && format.YPixels() == screen_height - 19;
}

// Must subtract the same 95 and 19 as IsScreenFormat, or a format set here would not be recognised
// there. An 800 x 600 screen gives 705 x 581 and a ratio of about 0.82.
void SetFormatToScreen(PageFormat& format, int screen_width, int screen_height, int log_pixels) {
  format.SetXPixels(static_cast<std::int16_t>(screen_width - 95));
  format.SetYPixels(static_cast<std::int16_t>(screen_height - 19));
  format.SetLogPixels(static_cast<std::int16_t>(log_pixels));
  if (format.XPixels() > 0) format.SetYRatio(static_cast<float>(format.YPixels()) / format.XPixels());
}

// Measures the object in pixels of this format. Without text lines, or without a shape to derive a
// width from, the result is the present size, with no frame added; otherwise it is the text block
// plus its frame.
void GetTextObjectPixels(const PageFormat& format, const PageObject& object, int& width, int& height,
                         const RectClass& area) {
  const int lines = object.TotalLines();
  const int present_w = RoundEven(format.XPixels() * static_cast<double>(object.Length(1)));
  const int present_h = RoundEven(format.YPixels() * static_cast<double>(object.Length(2)));
  if (lines < 1) {
    width = present_w;
    height = present_h;
    return;
  }
  const PageObjectClass* type = object.POClass();
  // The font size is in points, 72 to the inch: 12 points at 96 pixels an inch are 16 pixels, and
  // a quarter more for spacing makes a line of 20.
  const int line_height = RoundEven(RoundEven(object.FontSize() * format.LogPixels() / 72.0) * 1.25);
  height = line_height * object.BlockLines();
  const int kind = type ? type->ObjectType() : -1;
  if (IsPointsList(kind)) {
    // The ratio for a single line turns the line height into the width of one block; blocks stand
    // side by side, so the width grows with their number.
    width = RoundEven(line_height / GetPLBoxWidth(object, 1) * object.HorzBlocks());
  } else if (kind == 27) {
    width = RoundEven(line_height / GetALBoxWidth(object, 1) * object.HorzBlocks());
  } else {
    const int default_lines = type ? type->DefaultFixedLines() + type->DefaultTextLines() : 0;
    // The default ratio belongs to the default line count, so it is scaled to the present one.
    // With 10 default lines at ratio 0.5, 20 lines give k = 1. A missing type leaves default_lines
    // at 0, which also keeps type from being dereferenced here.
    const double k = default_lines > 0 ? lines * static_cast<double>(type->DefaultYRatio()) / default_lines : 0.0;
    if (k <= 0) {
      // A type without default lines or ratio gives no shape: the object keeps its present size.
      width = present_w;
      height = present_h;
      return;
    }
    if (object.BlockLines() > 0) {
      // Multiplying by lines / BlockLines restores the height the text would have in one block, so
      // a block's width does not depend on how the lines are split. With 20-pixel lines, 20 lines
      // in two blocks of 10 and k = 1: 200 / 1 * 20 / 10 * 2 = 800.
      width = RoundEven(height / k * lines / object.BlockLines() * object.HorzBlocks());
    } else {
      width = RoundEven(height / k);
    }
  }
  const int frame = format.GetFrameSize(&object, type, area, false);
  height += 2 * (frame + 1);
  width += 2 * (frame + 1);
}

float GetPLBoxWidth(const PageObject& object, int n) { return BoxWidth(object, PointColumns(), n); }
float GetALBoxWidth(const PageObject& object, int n) { return BoxWidth(object, AspectColumns(), n); }

// One table for the whole program, handed out by reference so that ReadListColumnTables can fill
// it in place; it is empty until then.
std::vector<ListColumnRow>& PointColumns() {
  static std::vector<ListColumnRow> table;
  return table;
}

std::vector<ListColumnRow>& AspectColumns() {
  static std::vector<ListColumnRow> table;
  return table;
}

void ReadListColumnTables() {
  const std::string folder = FolderPath(kFolderAppDataLocal);
  auto read = [&folder](const std::string& name, std::vector<ListColumnRow>& table,
                        std::vector<ListColumnRow> (*own)()) {
    table.clear();
    const std::string path = folder + name;
    std::string error;
    // A missing file is passed over silently; the message appears only for a file that exists but
    // could not be read.
    if (!ReadListColumnFile(path, table, &error) && FileExists(path)) {
      ShowEditorMessage("Error whilst reading file " + path + "\r\n\r\n" + error, kMbOk, "Plattera");
    }
    // Until the main program has first started here there are no column files (and a failed
    // write can leave one empty): the columns it writes into them are the catalogues this editor
    // shares, so the lists offer those rather than nothing.
    if (table.empty()) table = own();
  };
  read("plist.dfn", PointColumns(), PointColumnRows);
  read("alist.dfn", AspectColumns(), AspectColumnRows);
}

int FindPointColumnIndex(int id) { return Find(PointColumns(), id); }
int FindAspectColumnIndex(int id) { return Find(AspectColumns(), id); }

// The file holds row numbers of the points table, not column ids: a 3 selects the id found in the
// third row. Rejected numbers use up no slot, which keeps the slots free of gaps for BoxWidth.
// Slots after the last one written are left as they were.
void LoadListColumnDefaults(const std::string& file_name, PageObject& object) {
  const std::vector<ListColumnRow>& table = PointColumns();
  std::vector<int> rows = ReadValueListFile(FolderPath(kFolderAppDataLocal) + file_name);
  if (rows.empty()) {
    // No file yet (or nothing in it): the columns the main program writes into it.
    for (const DefaultColumnFile& file : DefaultColumnFiles()) {
      if (AsciiEqualNoCase(file.Name, file_name)) rows = file.Columns;
    }
  }
  int slot = 0;
  for (int v : rows) {
    // A number is a row of the points table; anything else names no column.
    if (v < 1 || v > static_cast<int>(table.size())) continue;
    const int id = table[static_cast<std::size_t>(v - 1)].ColumnId;
    if (id < 1 || id > 255) continue;
    if (++slot > 63) break;
    object.SetPL_Columns(slot, static_cast<std::uint8_t>(id));
  }
  if (slot == 0) DefaultColumns(object, table);
}

// Gives the size as fractions of the page. Both results start as the object's own lengths, so each
// early return leaves its size unchanged.
void NewObjectSize(const PageFormat& format, const PageObject& object, float ratio, float& width, float& height,
                   const RectClass& area) {
  width = object.Length(1);
  height = object.Length(2);
  if (format.XPixels() <= 0 || format.YPixels() <= 0) return;
  int w = 0, h = 0;
  if (object.TotalLines() != 0) {
    GetTextObjectPixels(format, object, w, h, area);
    // A box whose text would take more than the page is made smaller, its shape kept: a new object
    // lies on the page, inside the 0 to 1 range its anchor and size are given in.
    if (w > 0 && h > 0) {
      // The tighter side decides for both: text of 1600 x 900 on an 800 x 600 page gets the factor
      // 0.5 and becomes 800 x 450. The cap of 1.0 means small text is never enlarged.
      const double fit =
          std::min({1.0, format.XPixels() / static_cast<double>(w), format.YPixels() / static_cast<double>(h)});
      if (fit < 1.0) {
        w = std::min<int>(format.XPixels(), static_cast<int>(RoundEven(w * fit)));
        h = std::min<int>(format.YPixels(), static_cast<int>(RoundEven(h * fit)));
      }
    }
  } else {
    // Without a ratio there is no shape to size: the object keeps its size.
    if (!(ratio > 0)) return;
    // Starts from 60 % of the page height and falls back to 60 % of the width if that comes out
    // too wide. On 800 x 600, ratio 1 gives 360 x 360, stored as 0.45 and 0.6.
    h = RoundEven(format.YPixels() * 0.6);
    double wd = h / static_cast<double>(ratio);
    if (format.XPixels() * 0.6 < wd) {
      w = RoundEven(format.XPixels() * 0.6);
      h = RoundEven(w * static_cast<double>(ratio));
    } else {
      w = RoundEven(wd);
    }
  }
  width = static_cast<float>(w) / format.XPixels();
  height = static_cast<float>(h) / format.YPixels();
}

// The order of steps counts: columns are chosen before the list ratio is taken from them, lines
// and blocks are set before measuring, and lengths before the origin. Without a format the object
// keeps its initial size. The caller adds the object to a page.
std::shared_ptr<PageObject> CreateInstance(const PageObjectClass& type, const PageFormat* format,
                                           const RectClass& area) {
  auto o = std::make_shared<PageObject>();
  o->SetObjectClassID(type.ClassID());
  o->SetNumCharts(type.NumCharts());
  for (int i = 1; i <= type.NumCharts(); ++i) o->SetChartNum(i, static_cast<std::int16_t>(i));
  o->SetTextLines(type.DefaultTextLines());
  o->SetYRatio(type.DefaultYRatio());
  float ratio = type.DefaultYRatio();
  const int kind = type.ObjectType();
  switch (kind) {
    case 62: LoadListColumnDefaults("starlist.dfn", *o); break;
    case 64: LoadListColumnDefaults("ringlist.dfn", *o); break;
    case 60: LoadListColumnDefaults("astrlist.dfn", *o); break;
    case 61: LoadListColumnDefaults("partlist.dfn", *o); break;
    case 10: case 63: DefaultColumns(*o, PointColumns()); break;
    case 27: DefaultColumns(*o, AspectColumns()); break;
    case 82: o->SetRulerships(1); break;
    default: break;
  }
  if (IsPointsList(kind)) {
    ratio = GetPLBoxWidth(*o, o->TextLines());
    o->SetYRatio(ratio);
  } else if (kind == 27) {
    ratio = GetALBoxWidth(*o, o->TextLines());
    o->SetYRatio(ratio);
  }
  if (type.DefaultHorizontalBlocks() > 1) o->SetHorzBlocks(type.DefaultHorizontalBlocks());
  o->SetFrameType(static_cast<std::int16_t>(type.DefaultFrameType()));
  if (format) {
    float w = 0, h = 0;
    NewObjectSize(*format, *o, ratio, w, h, area);
    o->SetLength(1, w);
    o->SetLength(2, h);
  }
  for (int axis = 1; axis <= 2; ++axis) {
    // Shape 1 is anchored at its centre, other shapes at the corner: a length of 0.6 leaves 0.4
    // free, so the origin is 0.2.
    o->SetOrigin(axis, type.Shape() == 1 ? 0.5f : (1.0f - o->Length(axis)) * 0.5f);
  }
  return o;
}

// Returns the number, from 1, of the format with this size, or 0 for a size without pixels. If the
// page already has the size, nothing is added or measured. Otherwise the objects in working get
// new lengths in place, so they must not be shared with another format.
int AddPageSize(PageClass& page, std::shared_ptr<PageFormat> working, bool user_defined, const RectClass& area) {
  PageFormat& f = *working;
  if (f.XPixels() <= 0 || f.YPixels() <= 0) return 0;
  // Counts the page as 8 inches wide, so 800 pixels give 100 an inch. This must come before the
  // objects are measured, since line heights depend on it.
  if (user_defined) f.SetLogPixels(static_cast<std::int16_t>(RoundEven(f.XPixels() / 8.0)));
  f.SetYRatio(static_cast<float>(f.YPixels()) / f.XPixels());
  f.SetNoTextYRatio(f.YRatio());
  for (int i = 1; i <= page.NumFormats(); ++i) {
    if (auto existing = page.GetFormat(i); existing && existing->EqualSize(f)) return i;
  }
  for (int i = 1; i <= f.NumObjects(); ++i) {
    auto o = f.Object(i);
    if (!o) continue;
    int w = 0, h = 0;
    GetTextObjectPixels(f, *o, w, h, area);
    const PageObjectClass* type = o->POClass();
    if (type && !type->OCUFlag(kOcuFreeRatio) && w > 0 && h > 0) {
      const float ratio = o->YRatio();
      if (ratio > 0) {
        // Shrinks one side so that the object keeps its ratio inside the measured box. For 480 x
        // 160 and ratio 0.5, the box is too flat, so the width drops to 320; in a box that is too
        // tall, the height is cut instead.
        if (ratio <= static_cast<float>(h) / w) {
          h = RoundEven(w * static_cast<double>(ratio));
        } else {
          w = RoundEven(h / static_cast<double>(ratio));
        }
      }
    }
    o->SetLength(1, static_cast<float>(w) / f.XPixels());
    o->SetLength(2, static_cast<float>(h) / f.YPixels());
  }
  page.AddFormat(working);
  return page.NumFormats();
}

}  // namespace hy
