#pragma once
// The column catalogues of the flexible points list (ids 1..63) and aspect list (ids 1..14), as
// the list boxes and the page-layout editor's definition files use them.
#include <string>

namespace hy {

struct ListColumnDef {
  int code = 0;              // the id for a known column, 0 otherwise
  std::string long_name;
  bool default_on = false;   // shown in a new list
  int width = 0;             // in characters
  std::string abbreviation;  // the column heading; "-" for an unknown id
};

ListColumnDef PointColumnDef(int id);
ListColumnDef AspectColumnDef(int id);

}  // namespace hy
