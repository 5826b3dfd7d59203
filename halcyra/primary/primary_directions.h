#pragma once
// Primary directions: the speculum of a chart point, the arc engine (Placidus and Regiomontanus,
// mundane and zodiacal), the rate keys that turn arcs into dates and back, and the searches that
// store directions and directed ingresses as lines of a dynamic report.
#include <array>
#include <memory>
#include <optional>
#include <string>

namespace hy {

class DynamicReportClass;
class DynamicPointSet;

// Equatorial and mundane coordinates of one point of one chart.
class Speculum {
 public:
  void Init(double right_ascension, double declination, double latitude, double ramc);
  // A tropical ecliptic degree (zero latitude) placed in the frame of chart slot `chart`.
  void InitToZodiacPt(double longitude, int chart);
  // Point 1..100 of chart slot `chart`, its ecliptic latitude included.
  void InitToChart(int chart, int point);

  double Declination() const { return decl_; }
  double Latitude() const { return lat_; }
  double RightAscension() const { return ra_; }
  double RAMC() const { return ramc_; }
  double AscensionalDifference();
  double ObliqueAscension();
  double ObliqueDescension();
  double DaySemiArc();
  double NightSemiArc();
  double UpperMeridianDistance();
  double LowerMeridianDistance();
  double MeridianDistance();
  double PlacidusMundanePosition();
  bool CrossesHorizon();
  double ZenithDistance();
  double Pole();
  double AscensionalDifferenceUnderPole();
  double ObliqueAscensionUnderPole();
  double RegioMundanePosition() { return ObliqueAscensionUnderPole(); }

 private:
  void Compute();
  void Ensure() { if (!computed_) Compute(); }
  double decl_ = 0, lat_ = 0, ra_ = 0, ramc_ = 90;
  double ad_ = 0, oa_ = 0, od_ = 0, dsa_ = 90, nsa_ = 90, umd_ = 0, placidus_ = 0;
  bool circumpolar_ = false, computed_ = false;
  double zd_ = 999.0, pole_ = 999.0, ad_pole_ = 999.0, oa_pole_ = 999.0;
};

// Degrees of arc per year of the Naibod key.
inline constexpr double kPrimaryYearLength = 365.24219907;

class PrimaryDirectionsClass {
 public:
  PrimaryDirectionsClass();
  ~PrimaryDirectionsClass();

  DynamicReportClass* DRC = nullptr;

  static constexpr int NumRateMethods = 7;
  int PrimaryRateKey = 1;
  static int PrimaryRateKeyOrder(int position);
  static int LookupKeyOrderIndex(int key);
  std::string PrimaryRateName(int key = 0);
  static constexpr int NumDirectionTypes = 2;
  int PrimaryDirectionType = 1;  // 1 mundane, 2 zodiacal
  std::string PrimaryDirectionTypeName(int type = 0);
  int PrimaryDirectionMethod = 1;  // 1 Placidus, 2 Regiomontanus
  std::string PrimaryDirectionMethodName(int method = 0);
  static constexpr int NumConverseMethods = 2;
  int ConverseMethod = 1;  // 1 classical, 2 modern
  std::string ConverseMethodName(int method = 0);
  bool Converse = false;
  bool MakranskyZodiacal = false;
  // Degrees a year of rate key 6 ("UserDirRate").
  double UserDirectionRate = 1.0;

  int Chart() const { return chart_; }
  void SetChart(int slot);
  Speculum& SpeculumOf(int point);
  void ClearSpecula();

  // Time keys. Key 0: the current key. `ok` false when the key cannot be used (a user rate of 0).
  double DirectedDegreeToDate(double arc, int key, bool* ok = nullptr);
  double YearsToDirectedDegree(double years, int key);
  void DateRangeToArcs(double date1, double date2, double& arc1, double& arc2);

  // The RAMC turn that brings the Ascendant to tropical-or-zodiac degree `target` (the chart's
  // own zodiac), and its date.
  void DirectAscendant(int chart, double target, double& arc, double& date, bool& failed);

  // Directed points FirstDirected..LastDirected of the report's point set, radix points
  // FirstRadix..LastRadix.
  struct RunPoints {
    int FirstDirected = 1, LastDirected = 0, FirstRadix = 1, LastRadix = 0;
  };
  void GetDirectionsToRadix(DynamicReportClass& report, bool orb_events);
  void GetIngresses(DynamicReportClass& report, bool signs, bool houses);

  void MundanePositionToLongitude(double mundane, int method, double& longitude);
  void ComputeDirectionalPlace(int point, double arc, double start_longitude, int method, int type,
                               double& longitude);
  void ArcToLongitude(int point, double target, double& position, int& method, int& type, double& arc);
  void ComputeArc(int promissor, int significator, double aspect, double& position, int& method, int& type,
                  double& arc);
  void ZodiacalArc(int promissor, int significator, double aspect, int method, double& arc);
  double LongitudeToLongitudeArc(double promissor_longitude, double significator_longitude, int method);
  double LongitudeToArc(double promissor_longitude, int point, int method);

  bool ClassicalConverseOn() const { return Converse && ConverseMethod == 1; }
  bool ModernConverseOn() const { return Converse && ConverseMethod == 2; }
  static double LongitudeToRA(double longitude, double obliquity);
  static double RAToLongitude(double ra, double obliquity);
  // Tropical longitude of a chart point (the slot's zodiac offset removed).
  double Tropical(int point) const;

 private:
  double NatalSolarRateRA();
  double NatalSolarRateLong();
  double SunLongitudeToDate(double target);
  void SunAt(double jd_et, double& longitude, double& speed) const;
  friend void RunPrimaryDirectionsForReport(DynamicReportClass&, int, bool, bool, bool);
  RunPoints PointsToSearch(DynamicPointSet& set) const;
  std::optional<RunPoints> run_points_;
  void StoreDirection(int p, int s, int a, double arc, double position, int code);
  void StoreIngress(int p, int second, double arc, double position, double boundary, bool house, int h);
  double PlaceOf(double position);
  double MundaneStartLongitude(double mundane, int method);
  void PlacidusPointArc(int promissor, int significator, double offset, double& position, double& arc);
  void PlacidusLongitudeArc(int point, double target, double& position, double& arc);
  static double PlacidusArc(double ra, double ad, double mundane, double ramc);
  void RegioArc(Speculum& promissor, Speculum& significator, double offset, double& position, double& arc);

  // A directed or radix point of a search: a chart point, or (point 0) a bare degree such as a
  // midpoint, given as a tropical longitude.
  struct Src {
    int point = 0;
    double trop = 0;
  };
  Src SrcOf(int type, int p1, double longitude) const;
  Speculum SpecOf(const Src& s);
  double ArcFromLongitude(double lp, Speculum& sig, int method);
  void ComputeArcSrc(Src prom, Src sig, double aspect, double& position, int method, int type, double& arc);
  void ArcToLongitudeSrc(const Src& pt, double target, double& position, int method, int type, double& arc);

  int chart_ = 0;
  double rate_ra_ = 0, rate_long_ = 0;
  std::array<std::unique_ptr<Speculum>, 101> specula_{};
};

// The program-wide engine.
PrimaryDirectionsClass& PrimaryDirections();

// Runs the directions pass of a dynamic report (methods "Primary Mundane" 5 and "Primary
// Zodiacal" 8) on the radix slot; installed as the dynamic engine's primary-directions service.
void RunPrimaryDirectionsForReport(DynamicReportClass& report, int radix_slot, bool enter_leave, bool signs,
                                   bool houses);
// Installs the service above into the dynamic report engine.
void InstallPrimaryDirections();

}  // namespace hy
