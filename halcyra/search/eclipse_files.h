#pragma once
// The solar and lunar eclipse files ("SEclipse.bin", "LEclipse.bin" in the program data folder):
// one fixed-size record per eclipse in time order, read by number. The eclipse nearest a date is
// found by an interpolating walk through a file; every call opens, reads and closes the file.
#include <cstdint>
#include <fstream>
#include <string>

namespace hy {

inline constexpr const char* kSolarEclipseFileName = "SEclipse.bin";
inline constexpr const char* kLunarEclipseFileName = "LEclipse.bin";
inline constexpr int kSolarEclipseRecordSize = 27;
inline constexpr int kLunarEclipseRecordSize = 26;
inline constexpr int kEclipseHeaderSize = 12;
inline constexpr int kSolarEclipseKind = 1;
inline constexpr int kLunarEclipseKind = 2;

struct EclipseFileHeader {
  std::int32_t RecordCount = 0;
  std::int32_t FirstDay = 0;  // Day of the first record
  std::int32_t LastDay = 0;   // Day of the last record
};

struct SolarEclipseRecord {
  std::int32_t Day = 0;         // Day + 0.5 is the Julian date of 0 h UT of the eclipse's date
  std::uint8_t Hour = 0;        // of the maximum, UT
  std::uint8_t Minute = 0;
  std::uint8_t TypeCode = 0;    // 0 partial, 1 annular, 2 total, 3 hybrid
  std::int16_t SarosTimesTen = 0;
  float Gamma = 0;
  float Magnitude = 0;
  std::int16_t Duration = 0;    // central duration at greatest eclipse, seconds
};

struct LunarEclipseRecord {
  std::int32_t Day = 0;
  std::uint8_t Hour = 0;
  std::uint8_t Minute = 0;
  std::uint8_t TypeCode = 0;    // 0 penumbral ("Appulse"), 1 partial, 2 total
  std::int16_t SarosTimesTen = 0;
  float Gamma = 0;
  float PenumbralMagnitude = 0;
  float UmbralMagnitude = 0;
  std::int16_t SemiDurationPartial = 0;  // minutes
  std::int16_t SemiDurationTotal = 0;    // minutes
};

// Byte forms of the header and the records (little-endian, field by field).
std::string EncodeEclipseHeader(const EclipseFileHeader& header);
std::string EncodeSolarEclipseRecord(const SolarEclipseRecord& record);
std::string EncodeLunarEclipseRecord(const LunarEclipseRecord& record);
bool DecodeEclipseHeader(const std::string& bytes, EclipseFileHeader& header);
bool DecodeSolarEclipseRecord(const std::string& bytes, SolarEclipseRecord& record);
bool DecodeLunarEclipseRecord(const std::string& bytes, LunarEclipseRecord& record);

// Program-wide: eclipse times are the exact new or full moon (true) or the tabulated maximum.
bool& EclipsePhaseTimes();

// The full path of an eclipse file: the program data folder's copy, else the one the build made.
std::string EclipseFilePath(int kind);
// Tests and portable set-ups may point the files elsewhere (empty: the usual places).
void SetEclipseFolderOverride(const std::string& folder);

// One eclipse file held open for reading records by number (the search reads many). A file that
// cannot be opened is reported once a run: the main window's timer asks every two seconds.
class EclipseFile {
 public:
  explicit EclipseFile(int kind);
  bool ok() const { return in_.is_open(); }
  const EclipseFileHeader& header() const { return header_; }
  // The whole records the file holds (the header is not trusted for it).
  std::int32_t Records() const;
  // Record n of the file's kind into the matching record; false outside 1..Records or on a read error.
  bool Read(std::int32_t n, SolarEclipseRecord& solar, LunarEclipseRecord& lunar);
  double ReadJD(std::int32_t n, SolarEclipseRecord& solar, LunarEclipseRecord& lunar, bool& ok);

 private:
  int kind_;
  std::ifstream in_;
  EclipseFileHeader header_;
  std::int64_t size_ = 0;
};

double SolarEclipseRecordJD(const SolarEclipseRecord& record);
double LunarEclipseRecordJD(const LunarEclipseRecord& record);
// 0 for a kind other than 1 or 2.
double EclipseRecordJD(int kind, const SolarEclipseRecord& solar, const LunarEclipseRecord& lunar);

void ReadSolarEclipseRecord(std::int32_t n, SolarEclipseRecord& record, bool& failed);
void ReadLunarEclipseRecord(std::int32_t n, LunarEclipseRecord& record, bool& failed);
// Any other kind does nothing and leaves `failed` as it was.
void ReadEclipseRecord(std::int32_t n, int kind, SolarEclipseRecord& solar, LunarEclipseRecord& lunar, bool& failed);

// The eclipse next to `target`: with `before` the latest at or before it, else the earliest at or
// after it. `failed` when there is none on that side or a file cannot be read.
void FindSolarEclipseNear(double target, double& found_jd, SolarEclipseRecord& record, std::int32_t& number,
                          bool& failed, bool before);
void FindLunarEclipseNear(double target, double& found_jd, LunarEclipseRecord& record, std::int32_t& number,
                          bool& failed, bool before);
// Either kind; at equal moments the solar eclipse on the side before and the lunar one after.
void FindNearestEclipse(double target, double& found_jd, std::int32_t& kind, SolarEclipseRecord& solar,
                        LunarEclipseRecord& lunar, std::int32_t& number, bool& failed, bool before);
// Whether the walk towards the middle of start..end meets an eclipse inside the range.
void FindEclipseInRange(double start, double end, bool& found, int& kind, double& found_jd);
// An eclipse of `kind` lies within one day of `jd`.
bool IsEclipseNearDate(double jd, int kind);

// "Total Solar" (type_first) or "Solar Total"; suffix " (NM)" when eclipse times are new moons.
std::string SolarEclipseTypeText(int type_code, std::string& suffix, bool type_first);
// "Lunar Total" (lunar_first) or "Total Lunar"; suffix " (FM)".
std::string LunarEclipseTypeText(int type_code, std::string& suffix, bool lunar_first);
std::string SolarEclipseDescription(const SolarEclipseRecord& record, bool one_line);
std::string LunarEclipseDescription(const LunarEclipseRecord& record, bool one_line);
std::string EclipseDescription(int kind, const SolarEclipseRecord& solar, const LunarEclipseRecord& lunar,
                               bool one_line);
void EclipseDateTimeText(double jd, std::string& date_text, std::string& time_text);
// Longitude of the Moon (point 1) or the Sun (point 3) at jd (UT) in the default zodiac.
double EclipsePosition(double jd, int point);
// A single-precision value in the general number format ("0.5062", "1.029488").
std::string GeneralNumberText(double value);
// "1 North" for van den Bergh series 145, "-" for a series without a Jansky/Brady number.
std::string SarosSeriesText(int series);

}  // namespace hy
