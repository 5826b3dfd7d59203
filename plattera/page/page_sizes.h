#pragma once
// Page sizes and object sizes in the page-layout editor: the standard screen sizes and the page
// size list's texts, an object's box in pixels on a page size, the widths of the flexible lists
// from their columns, the columns and size of a new object, and the adding of a page size.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "halcyra/pages/object_definitions.h"

namespace hy {

class PageClass;
class PageFormat;
class PageObject;
class PageObjectClass;
class RectClass;

struct ScreenSize {
  std::string Name;
  int Width;
  int Height;
};
const std::vector<ScreenSize>& ScreenSizeTable();
// "Printer\t(wxh)", "Screen\t(wxh)" of the first screen entry whose width less 95 matches, else "User\t(wxh)".
std::string PageSizeDescription(const PageFormat& format);
// The format fills a screen of that size (less the editor's frame: 95 by 19 pixels).
bool IsScreenFormat(const PageFormat& format, int screen_width, int screen_height);
void SetFormatToScreen(PageFormat& format, int screen_width, int screen_height, int log_pixels);

// The object's box in whole pixels of the format; a text object's box follows its font size and
// lines, with its frame. A type without default lines keeps the object's present size.
void GetTextObjectPixels(const PageFormat& format, const PageObject& object, int& width, int& height,
                         const RectClass& area);
// Height of n text lines over the list box's width (in thirds of a line height).
float GetPLBoxWidth(const PageObject& object, int n);
float GetALBoxWidth(const PageObject& object, int n);

// The column tables read at start-up (plist.dfn, alist.dfn of the local application-data folder);
// a table whose file is missing or gives no row is the catalogue the main program writes there. A
// file that is there but cannot be read is reported.
std::vector<ListColumnRow>& PointColumns();
std::vector<ListColumnRow>& AspectColumns();
void ReadListColumnTables();
int FindPointColumnIndex(int id);
int FindAspectColumnIndex(int id);
// Fills the columns of a new list object from a default-column file; only numbers that are rows of
// the points table count, at most 63 columns (slot 64 is the sort column). A file that is missing
// or holds no number gives the columns the main program writes into it; a file without a usable
// row, the table's default columns.
void LoadListColumnDefaults(const std::string& file_name, PageObject& object);

// The size of a new object as page fractions; a ratio of 0 keeps the object's present size.
void NewObjectSize(const PageFormat& format, const PageObject& object, float ratio, float& width, float& height,
                   const RectClass& area);
// A new object of a type with its defaults, sized for `format` when given, centred on the page area.
std::shared_ptr<PageObject> CreateInstance(const PageObjectClass& type, const PageFormat* format,
                                           const RectClass& area);

// Adds a page size to the page (the page size dialog's OK): a size the page has already is only
// chosen; otherwise the objects are refitted to the new size. Returns the 1-based index of the
// size to show.
int AddPageSize(PageClass& page, std::shared_ptr<PageFormat> working, bool user_defined, const RectClass& area);

}  // namespace hy
