#include "halcyra/pages/object_definitions.h"

#include <memory>
#include <optional>
#include <string_view>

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

std::string ColumnLine(const ListColumnRow& row) {
  return std::to_string(row.ColumnId) + "," + std::to_string(row.Width) + ",\"" + row.Name + "\"," +
         (row.DefaultOn ? "-1" : "0") + "\r\n";
}

std::vector<ListColumnRow> ColumnRows(ListColumnDef (*column)(int id)) {
  std::vector<ListColumnRow> rows;
  for (int id = 1;; ++id) {
    const ListColumnDef def = column(id);
    if (def.code < 1) break;
    rows.push_back({def.code, def.width, def.long_name, def.default_on});
  }
  return rows;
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

bool ReadObjectDefinitions(const std::string& path, PageObjectClasses& table, std::string* error) {
  const std::optional<std::string> bytes = ReadWholeFile(path, error);
  if (!bytes) return false;
  const std::size_t count = bytes->size() / kObjectDefinitionRecordSize;
  if (count == 0) {
    if (error) *error = "no whole record";
    return false;
  }
  table.SetCount(static_cast<int>(count));
  for (std::size_t i = 0; i < count; ++i) {
    RecordReader r(std::string_view(*bytes).substr(i * kObjectDefinitionRecordSize, kObjectDefinitionRecordSize));
    auto t = std::make_shared<PageObjectClass>();
    t->SetObjectType(r.I16());
    t->SetAbbreviation(TrimBlanks(r.FixedText(8)));
    t->SetFullName(TrimBlanks(r.FixedText(40)));
    t->SetDescription(TrimBlanks(r.FixedText(127)));
    t->SetGroup(TrimBlanks(r.FixedText(20)));
    t->SetOrder(r.I16());
    t->SetShape(r.I16());
    t->SetDefaultFixedLines(r.I16());
    t->SetDefaultTextLines(r.I16());
    t->SetDefaultHorizontalBlocks(r.I16());
    t->SetDefaultYRatio(r.Single());
    t->SetNumCharts(r.I16());
    t->SetDefaultFrameType(r.I16());
    t->SetOCUFlags(r.I32());
    t->SetClassID(static_cast<std::int16_t>(i + 1));
    table.SetClass(static_cast<int>(i + 1), t);
  }
  return true;
}

bool ReadListColumnFile(const std::string& path, std::vector<ListColumnRow>& rows, std::string* error) {
  const std::optional<std::string> bytes = ReadWholeFile(path, error);
  if (!bytes) return false;
  std::size_t start = 0;
  while (start < bytes->size()) {
    std::size_t end = bytes->find('\n', start);
    if (end == std::string::npos) end = bytes->size();
    std::string line = bytes->substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // id,width,"name",flag; the name may hold commas inside its quotes.
    const std::size_t q1 = line.find('"');
    const std::size_t q2 = q1 == std::string::npos ? q1 : line.find('"', q1 + 1);
    if (q2 == std::string::npos) continue;
    const std::string head = line.substr(0, q1);
    const std::size_t comma = head.find(',');
    if (comma == std::string::npos) continue;
    ListColumnRow row;
    try {
      row.ColumnId = std::stoi(head.substr(0, comma));
      row.Width = std::stoi(head.substr(comma + 1));
      const std::string tail = TrimBlanks(line.substr(q2 + 1));
      row.DefaultOn = tail.size() > 1 && std::stoi(tail.substr(tail.find(',') + 1)) != 0;
    } catch (...) {
      continue;
    }
    row.Name = line.substr(q1 + 1, q2 - q1 - 1);
    rows.push_back(row);
  }
  return true;
}

std::vector<int> ReadValueListFile(const std::string& path) {
  std::vector<int> values;
  const std::optional<std::string> bytes = ReadWholeFile(path);
  if (!bytes) return values;
  std::size_t start = 0;
  while (start < bytes->size()) {
    std::size_t end = bytes->find('\n', start);
    if (end == std::string::npos) end = bytes->size();
    const std::string line = TrimBlanks(bytes->substr(start, end - start));
    start = end + 1;
    try {
      std::size_t used = 0;
      const int v = std::stoi(line, &used);
      values.push_back(v);
    } catch (...) {
    }
  }
  return values;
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
  for (const ListColumnRow& row : PointColumnRows()) points += ColumnLine(row);
  if (!WriteFile(folder + "plist.dfn", points)) return;

  std::string aspects;
  for (const ListColumnRow& row : AspectColumnRows()) aspects += ColumnLine(row);
  if (!WriteFile(folder + "alist.dfn", aspects)) return;

  for (const DefaultColumnFile& file : DefaultColumnFiles()) WriteValueListFile(folder + file.Name, file.Columns);
}

std::vector<ListColumnRow> PointColumnRows() { return ColumnRows(PointColumnDef); }
std::vector<ListColumnRow> AspectColumnRows() { return ColumnRows(AspectColumnDef); }

const std::vector<DefaultColumnFile>& DefaultColumnFiles() {
  static const std::vector<DefaultColumnFile> files = {
      {"partlist.dfn", {28, 4, 11, 12}},
      {"starlist.dfn", {28, 4, 8, 9, 29, 30, 31, 32, 34, 35, 36}},
      {"ringlist.dfn", {1, 4, 8, 28}},
      {"astrlist.dfn", {28, 4, 8, 11, 12}},
  };
  return files;
}

}  // namespace hy
