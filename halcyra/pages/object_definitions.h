#pragma once
// The definition files the page-layout editor reads at its start: objects.dfn (one 219-byte record
// per page-object type, record number = class id), the points-list and aspect-list column tables
// (plist.dfn, alist.dfn) and the default columns of four list kinds.
#include <cstdint>
#include <string>
#include <vector>

namespace hy {

class PageObjectClass;
class PageObjectClasses;

inline constexpr int kObjectDefinitionRecordSize = 219;

struct ObjectDefinitionRecord {
  std::int16_t ObjectType = 0;
  std::string Abbreviation;  // 8 characters
  std::string FullName;      // 40
  std::string Description;   // 127
  std::string Group;         // 20
  std::int16_t Order = 0;
  std::int16_t Shape = 0;
  std::int16_t DefaultFixedLines = 0;
  std::int16_t DefaultTextLines = 0;
  std::int16_t DefaultHorizontalBlocks = 0;
  float DefaultYRatio = 0;
  std::int16_t NumCharts = 0;
  std::int16_t DefaultFrameType = 0;
  std::int32_t OCUFlags = 0;
};

void ObjectClassToRecord(const PageObjectClass& type, ObjectDefinitionRecord& record);
// The 219 bytes of a record.
std::string ObjectDefinitionBytes(const ObjectDefinitionRecord& record);

// Reads objects.dfn into a type table: one type per whole 219-byte record (class id = record
// number); a cut-off last record is no type. False, with the table untouched, when the file is
// missing, cannot be read or holds no whole record (the caller keeps the built-in types).
bool ReadObjectDefinitions(const std::string& path, PageObjectClasses& table, std::string* error = nullptr);

// One row of plist.dfn or alist.dfn: id, width, name, shown in a new list.
struct ListColumnRow {
  int ColumnId = 0;
  int Width = 0;
  std::string Name;
  bool DefaultOn = false;
};
// The rows of a column file; rows that are not four fields with a number first are skipped. False
// when the file cannot be read; `error` then says why.
bool ReadListColumnFile(const std::string& path, std::vector<ListColumnRow>& rows, std::string* error = nullptr);
// The numbers of a default-column file, one a line; lines without a number are skipped.
std::vector<int> ReadValueListFile(const std::string& path);

// What the column files hold: the rows of the points-list and aspect-list column catalogues, and
// the columns of a new list of each kind that has a default-column file of its own.
std::vector<ListColumnRow> PointColumnRows();
std::vector<ListColumnRow> AspectColumnRows();
struct DefaultColumnFile {
  std::string Name;
  std::vector<int> Columns;  // rows of the points-list table, in the order shown
};
const std::vector<DefaultColumnFile>& DefaultColumnFiles();

// Writes the seven files into the local application-data folder; reports its own failures.
void WriteObjectDefinitionFiles();

// One value per line (CR LF); reports a failure with "Cannot Write". False when it failed.
bool WriteValueListFile(const std::string& path, const std::vector<int>& values);

}  // namespace hy
