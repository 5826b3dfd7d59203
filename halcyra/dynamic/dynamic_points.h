#pragma once
// The points of a dynamic report: the radix list (fixed points with their radix positions), the
// dynamic list (points whose positions are computed at every step) and the position table that
// holds the dynamic points' positions at the two ends of a step and at a trial moment.
#include <memory>
#include <string>
#include <vector>

namespace hy {

struct UserPointRecord;

// Point types of DynamicPoint::PType.
enum DynamicPointType : int {
  kDynChartPoint = 0,
  kDynMidpoint = 1,
  kDynFixedPosition = 2,
  kDynFixedStar = 3,
  kDynArabicPart = 4,
  kDynAsteroid = 5,
  kDynExtraBody = 6,
  kDynHouseCusp = 7,
};

class DynamicPoint {
 public:
  void Initialize(int type, int p1, int p2, double longitude, double latitude, double ra, double decl,
                  const std::string& full_name, const std::string& abbr, const std::string& sym_chars);
  int PType() const { return type_; }
  int P1() const { return p1_; }
  int P2() const { return p2_; }
  // Signed: negative when the point was retrograde in the chart the list was built from.
  double Longitude() const { return longitude_; }
  double Latitude() const { return latitude_; }
  double RA() const { return ra_; }
  double Decl() const { return decl_; }
  const std::string& FullName() const { return full_name_; }
  void SetFullName(const std::string& name) { full_name_ = name; }
  const std::string& Abbr() const { return abbr_; }
  const std::string& SymChars() const { return sym_chars_; }
  // Fixed stars, Arabic parts, asteroids and extra bodies: the description their positions are
  // computed from at each moment (the source file and the entry in it); null for other points.
  const UserPointRecord* Source() const { return source_.get(); }
  void SetSource(std::shared_ptr<const UserPointRecord> source) { source_ = std::move(source); }
  int MaxDynPoint() const;
  int MinDynPoint() const;
  bool UsesAngle() const;

 private:
  int type_ = 0, p1_ = 0, p2_ = 0;
  double longitude_ = 0, latitude_ = 0, ra_ = 0, decl_ = 0;
  std::string full_name_, abbr_, sym_chars_;
  std::shared_ptr<const UserPointRecord> source_;
};

struct DynamicPointPos {
  double Longitude = 0;
  double Speed = 0;
  double Latitude = 0;
  double RA = 0;
  double Decl = 0;
  // Daily changes of latitude and declination (0 where the point's kind has none): the finders
  // split a step where one turns.
  double LatSpeed = 0;
  double DeclSpeed = 0;
};

// A position the ephemeris could not give (a body without its data file, a midpoint of one, an
// extra point that cannot be placed) has the longitude -1, as in a chart slot: no track is drawn
// and no event is looked for with it.
inline bool IsPlaced(const DynamicPointPos& pos) { return pos.Longitude >= 0; }

class DynamicPointSet {
 public:
  void Clear();
  void ClearRadix();
  void ClearDynamic();
  void ClearPos();
  // nullptr outside 1..count.
  DynamicPoint* RP(int i);
  DynamicPoint* DynP(int i);
  // nullptr for a column outside 0..2 or a negative point; a point above the table throws.
  DynamicPointPos* DynPos(int column, int point);
  DynamicPointPos* DynPos2(int point) { return DynPos(2, point); }
  int NumDPs() const { return num_dps_; }
  void SetNumDPs(int n) { num_dps_ = n; }
  int RadixPointCount() const { return radix_count_; }
  int DynPointCount() const { return dyn_count_; }
  int PointCount(bool radix) const { return radix ? radix_count_ : dyn_count_; }
  void RadixAlloc(int n, bool grow);
  void DynAlloc(int n, bool grow);
  int PositionCount() const;
  void SetPositionCount(int n);
  int RadixCapacity() const { return static_cast<int>(radix_.size()) - 1; }
  int DynCapacity() const { return static_cast<int>(dyn_.size()) - 1; }
  void AddRadixUserPoint(int type, int p1, int p2, double lon, double lat, double ra, double decl,
                         const std::string& name, const std::string& abbr, const std::string& sym);
  void AddDynamicUserPoint(int type, int p1, int p2, double lon, double lat, double ra, double decl,
                           const std::string& name, const std::string& abbr, const std::string& sym);
  // The second point of an event: radix point i for event types 1, 5 and 7, else dynamic point i.
  DynamicPoint& GetDynP2(int event_type, int i);
  std::string DynPntHdrTxt(int index, int first, bool radix);

 private:
  static void Alloc(std::vector<DynamicPoint>& list, bool& allocated, int n, bool grow);
  std::vector<DynamicPoint> radix_{}, dyn_{};  // element 0 unused
  bool radix_alloc_ = false, dyn_alloc_ = false, pos_alloc_ = false;
  int radix_count_ = 0, dyn_count_ = 0, num_dps_ = 0;
  std::vector<DynamicPointPos> pos_[3];
  int hdr_type_ = 0, hdr_len_ = 0;
};

}  // namespace hy
