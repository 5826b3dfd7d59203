#include "halcyra/pages/object_definitions.h"

#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/pages/list_columns.h"
#include "halcyra/pages/page_object_class.h"
#include "platform/file_io.h"
#include "platform/record_io.h"

namespace hy {
namespace {

constexpr int kStyleStop = 16;

void ReportWriteFailure(const std::string& path, const std::string& error) {
  ShowMessage("Unable to write file " + path + "\r\n\r\n" + error, kStyleStop, "Cannot Write");
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::string error;
  if (WriteFileAtomically(path, bytes, &error)) return true;
  ReportWriteFailure(path, error.empty() ? "Path/File access error" : error);
  return false;
}

std::string ColumnLine(const ListColumnDef& def) {
  return std::to_string(def.code) + "," + std::to_string(def.width) + ",\"" + def.long_name + "\"," +
         (def.default_on ? "-1" : "0") + "\r\n";
}

}  // namespace

void ObjectClassToRecord(const PageObjectClass& t, ObjectDefinitionRecord& r) {
  r.ObjectType = t.ObjectType();
  r.Abbreviation = FixWidth(t.Abbreviation(), 8);
  r.FullName = FixWidth(t.FullName(), 40);
  r.Description = FixWidth(t.Description(), 127);
  r.Group = FixWidth(t.Group(), 20);
  r.Order = t.Order();
  r.Shape = t.Shape();
  r.DefaultFixedLines = t.DefaultFixedLines();
  r.DefaultTextLines = t.DefaultTextLines();
  r.DefaultHorizontalBlocks = t.DefaultHorizontalBlocks();
  r.DefaultYRatio = t.DefaultYRatio();
  r.NumCharts = t.NumCharts();
  r.DefaultFrameType = static_cast<std::int16_t>(t.DefaultFrameType());
  r.OCUFlags = t.OCUFlags();
}

std::string ObjectDefinitionBytes(const ObjectDefinitionRecord& r) {
  RecordWriter w;
  w.I16(r.ObjectType);
  w.FixedText(r.Abbreviation, 8);
  w.FixedText(r.FullName, 40);
  w.FixedText(r.Description, 127);
  w.FixedText(r.Group, 20);
  w.I16(r.Order);
  w.I16(r.Shape);
  w.I16(r.DefaultFixedLines);
  w.I16(r.DefaultTextLines);
  w.I16(r.DefaultHorizontalBlocks);
  w.Single(r.DefaultYRatio);
  w.I16(r.NumCharts);
  w.I16(r.DefaultFrameType);
  w.I32(r.OCUFlags);
  return w.Take();
}

bool WriteValueListFile(const std::string& path, const std::vector<int>& values) {
  std::string text;
  for (int v : values) text += std::to_string(v) + "\r\n";
  return WriteFile(path, text);
}

void WriteObjectDefinitionFiles() {
  const std::string folder = FolderPath(kFolderAppDataLocal);
  if (folder.empty()) return;
  MakeFolderPath(folder);

  std::string objects;
  const PageObjectClasses& types = PageObjectTypes();
  for (int i = 1; i <= types.Count(); ++i) {
    const PageObjectClass* t = types.Class(i);
    if (!t) break;
    ObjectDefinitionRecord r;
    ObjectClassToRecord(*t, r);
    if (TrimBlanks(r.Abbreviation) == "Unknown") break;
    objects += ObjectDefinitionBytes(r);
  }
  if (!WriteFile(folder + "objects.dfn", objects)) return;

  std::string points;
  for (int id = 1;; ++id) {
    const ListColumnDef def = PointColumnDef(id);
    if (def.code < 1) break;
    points += ColumnLine(def);
  }
  if (!WriteFile(folder + "plist.dfn", points)) return;

  std::string aspects;
  for (int id = 1;; ++id) {
    const ListColumnDef def = AspectColumnDef(id);
    if (def.code < 1) break;
    aspects += ColumnLine(def);
  }
  if (!WriteFile(folder + "alist.dfn", aspects)) return;

  WriteValueListFile(folder + "partlist.dfn", {28, 4, 11, 12});
  WriteValueListFile(folder + "starlist.dfn", {28, 4, 8, 9, 29, 30, 31, 32, 34, 35, 36});
  WriteValueListFile(folder + "ringlist.dfn", {1, 4, 8, 28});
  WriteValueListFile(folder + "astrlist.dfn", {28, 4, 8, 11, 12});
}

}  // namespace hy
