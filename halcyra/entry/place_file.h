#pragma once
// Place files (".plc" in the Places folder): fixed 73-byte records without a header, one place a
// record, and the program-wide state of the current place file with its sorted place list.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace hy {

constexpr std::size_t kPlaceFileRecordSize = 73;
constexpr int kMaxPlaceRecords = 32767;
constexpr std::size_t kPlaceNameWidth = 20;
constexpr std::size_t kPlaceCountryWidth = 20;
constexpr std::size_t kPlaceZoneWidth = 14;
constexpr std::size_t kPlaceLatitudeWidth = 8;
constexpr std::size_t kPlaceLongitudeWidth = 9;

// In memory the texts carry no trailing blanks; on disk they are padded to their widths.
struct PlaceFileRecord {
  std::string Placename;
  std::string Country;
  std::string TimezoneEntry;
  std::string Latitude;
  std::string Longitude;
  std::int16_t PlaceZoneTable = 0;  // zone-history table, 0 = none
  bool operator==(const PlaceFileRecord&) const = default;
};

std::string EncodePlaceFileRecord(const PlaceFileRecord& record);
PlaceFileRecord DecodePlaceFileRecord(const std::string& bytes);  // 73 bytes

// Path of a place file by its name without folder and extension; the scratch copy (".plx").
std::string PlaceFilePath(const std::string& name);
std::string PlaceScratchPath(const std::string& name);

// Records of a file: length / 73, an incomplete last record ignored. nullopt after the open error
// message when the file cannot be read. A missing file is created empty, as opening one does.
std::optional<int> PlaceFileCount(const std::string& path);
// Reads every record (up to 32,767; "Too Many Places" says so when there are more).
std::optional<std::vector<PlaceFileRecord>> ReadPlaceFile(const std::string& path, bool report = true);
// Reads record n (from 1); nullopt when the file cannot be read or n is out of range.
std::optional<PlaceFileRecord> ReadPlaceRecord(const std::string& path, int n);
// Rewrites record n in place (n = count + 1 appends). Crash-safe. False after a message.
bool WritePlaceRecord(const std::string& path, int n, const PlaceFileRecord& record);
// Appends a record; returns its number, or 0 after a message (the file is full or unwritable).
int AppendPlaceRecord(const std::string& path, const PlaceFileRecord& record);

// The zone text of a place's local mean time: "LMT " and the signed offset "+h:mm:ss" (west +).
std::string LocalMeanTimeText(double longitude);
// "Uses Table #n".
std::string UsesTableText(int table);
// The stored fields of a place, each at its full width, one a line: the body of the per-record
// questions of deleting and copying.
std::string PlaceRecordLines(const PlaceFileRecord& r);

enum class PlaceNameOrder { kCountryFirst, kCityFirst };

// Text of a sorted-list entry for a record in the given name order.
std::string PlaceListTextOf(const PlaceFileRecord& record, PlaceNameOrder order);

// The program-wide state of the current place file.
struct CurrentPlaceFileState {
  std::string file_name = "australi";  // the setting PlaceFileName
  int record_count = 0;
  int current_record = 0;
  PlaceFileRecord buffer;
  PlaceNameOrder order = PlaceNameOrder::kCityFirst;
  std::vector<std::string> PlaceListText;  // 0-based here: entry k of the list at k - 1
  std::vector<int> PlaceListIndex;         // record number of each entry
  std::string Path() const { return PlaceFilePath(file_name); }
};
CurrentPlaceFileState& CurrentPlaceFile();
void ResetCurrentPlaceFile();

// Builds the sorted list of the current place file in its name order. False (list unchanged)
// when the file cannot be opened.
bool BuildPlaceList();

// What to do with one marked record of a delete or copy.
enum class PlaceDecision { kTake, kSkip, kStop };
// Asked for each marked list position (0-based) with its record.
using PlaceDecider = std::function<PlaceDecision(int position, const PlaceFileRecord& record)>;

// Deletes the marked list positions (0-based) of the current place file: kTake drops a record,
// kSkip keeps it, kStop abandons the whole deletion. The kept records are rewritten in list order
// through the ".plx" scratch file, which then replaces the place file in one rename. Returns true
// when the file was rewritten. The list must be built again afterwards.
bool DeleteMarkedPlaces(const std::set<int>& marked, const PlaceDecider& decide);

// Appends the marked list positions of the current place file to another place file (kTake copies,
// kSkip skips, kStop ends with the copies so far kept). Returns the number copied, or -1 when a
// file could not be opened.
int AppendPlacesToFile(const std::string& destination_path, const std::set<int>& marked,
                       const PlaceDecider& decide);

// Places of every place file of the Places folder that refer to a zone-history table.
struct PlaceTableUse {
  std::string file_name;  // with extension
  int record = 0;
  PlaceFileRecord place;
};
std::vector<PlaceTableUse> PlacesUsingZoneTable(int table);

// Copies the shipped place files (data/places/) into the Places folder where they are missing.
void InstallDefaultPlaceFiles();

}  // namespace hy
