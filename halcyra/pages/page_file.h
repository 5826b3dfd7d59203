#pragma once
// Page layout files (".pag"): a 349-byte header, then per format a 34-byte format record followed
// by its object records (212 bytes in version 2, 1195 in version 3, 1605 in version 4).
// Versions 2, 3 and 4 are read; version 4 is written, through a temporary file and a rename.
#include <cstdint>
#include <memory>
#include <string>

namespace hy {

class PageClass;
class PageObject;

inline constexpr int kPageHeaderSize = 349;
inline constexpr int kPageFormatRecordSize = 34;
inline constexpr int kPageObjectSizeV2 = 212;
inline constexpr int kPageObjectSizeV3 = 1195;
inline constexpr int kPageObjectSizeV4 = 1605;

// Reads a layout. format_index < 0 reads the objects of every format, k >= 1 those of format k
// only, 0 none. A missing file gives nullptr silently; any other failure gives nullptr and, when
// show_errors is set, the "Open Error" message.
std::shared_ptr<PageClass> ReadPageFile(const std::string& path, int format_index, bool show_errors);

// Writes a layout as version 4. The old file stays whole until the new one is complete. On failure
// shows "Save Error" and returns false.
bool WritePageFile(const std::string& path, const PageClass& page);

// The layout's chart count; 1 when the file cannot be read.
std::int16_t PageFileChartCount(const std::string& path);

// The record forms, for tests and the page-layout editor: the version-4 object record of an object,
// and the conversions of older records to version 4.
std::string ObjectToRecord(const PageObject& object, std::string* error = nullptr);
std::string ConvertObjectRecordV2(const std::string& v2);
std::string ConvertObjectRecordV3(const std::string& v3);
// Sets an object from a version-4 record; false when its chart count is above 5.
bool RecordToObject(const std::string& v4, PageObject& object);

}  // namespace hy
